#pragma once
// The MH data of a style: "MHhd" (8 raw bytes) and "MHtr" (raw bytes).
#include <cstddef>
#include <cstdint>
#include <vector>

class TMemStream;

class MH_Section {
public:
    uint8_t Header[8] = {};

    uint32_t DataSize() const { return uint32_t(data_.size()); }
    bool HasData() const { return !data_.empty(); }
    const std::vector<uint8_t>& Data() const { return data_; }
    void SetData(const uint8_t* bytes, size_t n) { data_.assign(bytes, bytes + n); }
    // Empties the "MHtr" body; the header bytes stay.
    void Clear() { data_.clear(); }

    // "MHhd", 8, the header, "MHtr", the data size, the data.
    void Write(TMemStream& out) const;
    // The "MHhd"/"MHtr" pair; the bytes consumed or 0.
    uint32_t Read(TMemStream& in);
    // The same for a caller that has read the "MHhd" id.
    uint32_t ReadAfterId(TMemStream& in);
    uint32_t ReadBody(TMemStream& in);

private:
    std::vector<uint8_t> data_;
};

// The loaded style's MH data.
extern MH_Section MhSection;
