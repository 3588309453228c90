#pragma once
// A growable byte stream in memory with a read/write position, the stream
// every chunk reader and writer works on. Reads past the end read nothing;
// writes past the end grow the stream.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class TMemStream {
public:
    TMemStream() = default;
    explicit TMemStream(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
    TMemStream(const void* data, size_t n);

    size_t Size() const { return bytes_.size(); }
    size_t Position() const { return pos_; }
    // Positions beyond the end are allowed; reads there give nothing and a
    // write there fills the gap with zeros.
    void SetPosition(size_t position) { pos_ = position; }
    // Bytes from the position to the end (0 when standing at or past it).
    size_t Remaining() const { return pos_ < bytes_.size() ? bytes_.size() - pos_ : 0; }

    // Copies up to n bytes from the position; returns how many were copied.
    size_t Read(void* buffer, size_t n);
    // True and one byte when one is left.
    bool ReadByte(uint8_t& value);
    // True when all four bytes were there: a big-endian 32-bit value.
    bool ReadLongBE(uint32_t& value);

    void Write(const void* data, size_t n);
    void WriteByte(uint8_t value) { Write(&value, 1); }
    void WriteLongBE(uint32_t value);
    // Makes room for n bytes at the position, moves the position past them
    // and returns where they start, for writers that fill bytes in place.
    uint8_t* Reserve(size_t n);

    // Empties the stream; the position goes back to 0.
    void Clear();
    // Cuts or zero-extends the stream; the position stays.
    void SetSize(size_t n) { bytes_.resize(n); }

    const uint8_t* Data() const { return bytes_.data(); }
    uint8_t* Data() { return bytes_.data(); }
    const std::vector<uint8_t>& Bytes() const { return bytes_; }

    // The whole file into the stream, position 0; false when it cannot be read.
    bool LoadFromFile(const std::string& path);

private:
    std::vector<uint8_t> bytes_;
    size_t pos_ = 0;
};
