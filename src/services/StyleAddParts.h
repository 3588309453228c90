#pragma once
// The add-on parts of the loaded style (OTS tracks, MDB records, MH data)
// taken from and written to files of their own, and the summaries the
// style structure window shows of them.
//
// An import reads into a part of its own and replaces the style's part only
// when the file read cleanly, so a file of the wrong kind never empties
// what the style holds.
#include <cstdint>
#include <string>
#include <vector>

class MIDI_EVENT_LIST;
class OTS_Track;

enum class PartImport {
    Taken,       // the style's part was replaced
    EmptyFile,   // an empty file: ignored
    CannotOpen,  // the file could not be read
    Unknown,     // not a chunk of the expected kind: the part is as it was
};

// ".ots" ("OTSc"), ".mdb" ("FNRc") and ".mh" ("MHhd"/"MHtr") files into
// OtsTrackList, FnrpList and MhSection.
PartImport ImportOtsFile(const std::string& path);
PartImport ImportMdbFile(const std::string& path);
PartImport ImportMhFile(const std::string& path);

enum class PartExport {
    Written,
    Nothing,  // the part holds no data: no file is written
    Failed,   // the write failed; a file of that name is as it was
};

// The part's chunk written through a temporary file renamed over the
// target. reason receives why a write failed.
PartExport ExportOtsFile(const std::string& path, std::string* reason);
PartExport ExportMdbFile(const std::string& path, std::string* reason);
PartExport ExportMhFile(const std::string& path, std::string* reason);
// One track as a format-0 Standard MIDI File of the division.
PartExport ExportOtsTrackFile(const OTS_Track& track, uint16_t division, const std::string& path,
                              std::string* reason);
// A Standard MIDI File's track appended to OtsTrackList (index -1) or put
// into the track at index; nothing changes unless the file reads whole.
PartImport ImportOtsTrackFile(int index, const std::string& path);
// The same from bytes already read (an external edit read back).
PartImport TakeOtsTrackBytes(int index, const std::vector<uint8_t>& bytes);

// A new track holding delta 0 and End of Track (00 FF 2F 00).
void CreateOtsTrack();
// Empties the MH part so that a save writes no "MHhd"/"MHtr" at all.
void DeleteMhPart();

// What the structure window's OTS list shows of a track: its note count
// and channels, "err" and "" when it cannot be read as events, both empty
// for a track without data. scratch receives the track's events.
struct OTS_TRACK_SUMMARY {
    std::string Notes;
    std::string Channels;
};
OTS_TRACK_SUMMARY SummariseOtsTrack(const OTS_Track& track, uint16_t division, MIDI_EVENT_LIST& scratch);

// Puts the events the editor gave back into the track. When they write the
// same track as the events the editor was given, the track keeps its bytes
// as stored (nothing was edited); an empty result changes nothing.
void StoreEditedOtsTrack(OTS_Track& track, const MIDI_EVENT_LIST& given, const MIDI_EVENT_LIST& edited);
