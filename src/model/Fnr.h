#pragma once
// The music-database records of a style: the "FNRc" chunk with its "FNRP"
// records (tempo, time signature, song title, genre, two keywords).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TMemStream;

// Longest text a record's reader takes.
constexpr size_t kFnrpMaxText = 4095;

// A tagged text ("Mnam", "Gnam", "Kwd1", "Kwd2"): id, length, bytes.
// available: bytes the text may take, header included. consumed: the bytes
// read (8 once the header was read, 8 + length when the text was read).
bool ReadTaggedText(TMemStream& in, int64_t available, const char* id, std::string& text, uint32_t& consumed);

class FNRP {
public:
    uint32_t Tempo = 0;     // microseconds per quarter note (3 bytes in the file)
    uint16_t TimeSig = 0;   // numerator in the high byte, denominator in the low byte
    std::string SongTitle;  // "Mnam"
    std::string Genre;      // "Gnam"
    std::string Keyword1;   // "Kwd1"
    std::string Keyword2;   // "Kwd2"

    uint8_t Numerator() const { return uint8_t(TimeSig >> 8); }
    uint8_t Denominator() const { return uint8_t(TimeSig); }
    void SetTimeSig(uint8_t numerator, uint8_t denominator) { TimeSig = uint16_t(numerator << 8 | denominator); }

    uint32_t Size() const;
    uint32_t ChunkSize() const { return Size() + 8; }
    void Assign(const FNRP& other) { *this = other; }
    // "3/4".
    std::string GetTimeSigText() const;
    // 60000000 / tempo, 0 for tempo 0.
    uint32_t GetBPM() const;
    // Empty for tempo 0.
    std::string GetBPMText() const;
    // bpm 0 is ignored.
    void SetBPM(uint32_t bpm);

    static void WriteText(TMemStream& out, const char* id, const std::string& text);
    void Write(TMemStream& out) const;
    // One "FNRP" chunk whose length is just its fields; the bytes read, 0 on failure.
    uint32_t Read(TMemStream& in);
};

class FNRP_LIST {
public:
    FNRP_LIST() = default;
    FNRP_LIST(const FNRP_LIST&) = delete;
    FNRP_LIST& operator=(const FNRP_LIST&) = delete;

    int Count() const { return int(records_.size()); }
    void Clear() { records_.clear(); }
    FNRP* Get(int index) const;
    void Delete(int index);
    FNRP* Add();
    void Assign(const FNRP_LIST& other);

    uint32_t DataSize() const;
    // The "FNRc" chunk.
    void Write(TMemStream& out) const;
    // A whole "FNRc" chunk (the list is cleared first).
    bool Read(TMemStream& in);

private:
    std::vector<std::unique_ptr<FNRP>> records_;
};

// The loaded style's music-database records.
extern FNRP_LIST FnrpList;
