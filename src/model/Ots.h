#pragma once
// The OTS tracks of a style: the "OTSc" chunk, one raw "MTrk" chunk per One
// Touch Setting. The track data is kept as stored and never parsed here.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TMemStream;
class MIDI_EVENT_LIST;

class OTS_Track {
public:
    uint32_t DataSize() const { return uint32_t(data_.size()); }
    uint32_t ChunkSize() const { return DataSize() + 8; }
    const std::vector<uint8_t>& Data() const { return data_; }
    void Clear() { data_.clear(); }
    void SetData(const uint8_t* bytes, size_t n) { data_.assign(bytes, bytes + n); }

    // "MTrk", the data size, the data.
    void Write(TMemStream& out) const;
    // One "MTrk" chunk; the bytes consumed, 0 when it is not whole.
    uint32_t Read(TMemStream& in);
    // A format-0 Standard MIDI File of one track: "MThd" (format 0, one
    // track, the division) and the track's "MTrk". Nothing for an empty track.
    void SaveAsSMF(TMemStream& out, uint16_t division) const;
    // The first track of a Standard MIDI File; the bytes consumed, 0 when the
    // header or the track is not whole.
    uint32_t LoadFromSMF(TMemStream& in);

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
    void Write(TMemStream& out) const;
    // A whole "OTSc" chunk (the list is cleared first).
    bool Read(TMemStream& in);

private:
    std::vector<std::unique_ptr<OTS_Track>> tracks_;
};

// The loaded style's OTS tracks.
extern OTS_Track_LIST OtsTrackList;

// The track read as events (through its format-0 Standard MIDI File with
// the given division, the style's MIDI_EVENT_LIST::Division): an SmfResult,
// SMF_MISSING_BYTE for an empty track. The event list editor edits an OTS
// track this way.
int OtsTrackToEventList(const OTS_Track& track, uint16_t division, MIDI_EVENT_LIST& list);
// The events back into the track's raw data ("MTrk" body).
void EventListToOtsTrack(const MIDI_EVENT_LIST& list, OTS_Track& track);

// The track as a format-0 Standard MIDI File of the given division (the
// style's), written through a temporary file. False for an empty track or a
// failed write (the old file then stays whole).
bool ExportOtsTrack(const OTS_Track& track, const std::string& fileName, uint16_t division);
// The first track of a Standard MIDI File into track, its bytes as stored.
// Answers an SmfResult: SMF_CANNOT_OPEN when the file cannot be read, the
// reader's code when the header or the track's events are damaged. Only on
// SMF_OK does the track change, so a bad file never replaces a good track.
int ImportOtsTrack(OTS_Track& track, const std::string& fileName);
// The same for a file already read into memory.
int ReadOtsTrackFile(const std::vector<uint8_t>& bytes, OTS_Track& track);
