#pragma once
// The OTS tracks of a style: the "OTSc" chunk, one raw "MTrk" chunk per One
// Touch Setting. The track data is kept as stored and never parsed here.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ChunkReader;
class ChunkWriter;

class OTS_Track {
public:
    uint32_t DataSize() const { return uint32_t(data_.size()); }
    uint32_t ChunkSize() const { return DataSize() + 8; }
    const std::vector<uint8_t>& Data() const { return data_; }
    void Clear() { data_.clear(); }
    void SetData(const uint8_t* bytes, size_t n) { data_.assign(bytes, bytes + n); }

    // "MTrk", the data size, the data.
    void Write(ChunkWriter& out) const;
    // One "MTrk" chunk; the bytes consumed, 0 when it is not whole.
    uint32_t Read(ChunkReader& in);
    // A format-0 Standard MIDI File of one track: "MThd" (format 0, one
    // track, the division) and the track's "MTrk". Nothing for an empty track.
    void SaveAsSMF(ChunkWriter& out, uint16_t division) const;
    // The first track of a Standard MIDI File; the bytes consumed, 0 when the
    // header or the track is not whole.
    uint32_t LoadFromSMF(ChunkReader& in);

private:
    std::vector<uint8_t> data_;
};

class OTS_Track_LIST {
public:
    int Count() const { return int(tracks_.size()); }
    void Clear() { tracks_.clear(); }
    OTS_Track* Get(int index) const;
    int IndexOf(const OTS_Track* track) const;
    void Delete(int index);
    void Remove(const OTS_Track* track) { Delete(IndexOf(track)); }
    // A new empty track appended.
    OTS_Track* Add();

    // The sum of the tracks' chunk sizes.
    uint32_t DataSize() const;
    // The "OTSc" chunk.
    void Write(ChunkWriter& out) const;
    // A whole "OTSc" chunk (the list is cleared first).
    bool Read(ChunkReader& in);

private:
    std::vector<std::unique_ptr<OTS_Track>> tracks_;
};

// The loaded style's OTS tracks.
extern OTS_Track_LIST OtsTrackList;

// The track as a format-0 Standard MIDI File of the given division, written
// through a temporary file. False for an empty track or a failed write (the
// old file then stays whole).
bool ExportOtsTrack(const OTS_Track& track, const std::string& fileName, uint16_t division);
// The first track of a Standard MIDI File into track. False when the file
// cannot be read or holds no whole header and track; the track is then
// unchanged.
bool ImportOtsTrack(OTS_Track& track, const std::string& fileName);
