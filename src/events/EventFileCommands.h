#pragma once
// Exchanging events of an event grid with format-0 Standard MIDI Files:
// loading a list, saving it, saving the marked rows, inserting a file's
// events. A file that does not read cleanly changes nothing and its
// reader's message is handed back; a save replaces the file only once it
// is written whole.
#include <string>

class MIDI_EVENT_LIST;
class TEventGridModel;

enum class EventFileResult {
    Done,     // read or written
    Nothing,  // nothing to read or write: no file touched, no list changed
    Failed,   // the file did not read cleanly or could not be written
};

// The file's events, division, tempo and numerator replace the list's. An
// empty file gives Nothing; a damaged one gives Failed with the reader's
// text in message, the list unchanged.
EventFileResult LoadEventsFromFile(MIDI_EVENT_LIST& list, const std::string& fileName, std::string& message);
// The list as a format-0 file. An empty list writes nothing and leaves an
// existing file as it was (Nothing).
EventFileResult SaveEventsToFile(const MIDI_EVENT_LIST& list, const std::string& fileName);
// Copies of the events of the marked rows, top to bottom, into out, with
// the list's division, tempo and numerator.
void CopyMarkedRowEvents(const TEventGridModel& grid, MIDI_EVENT_LIST& out);
// Those copies as a format-0 file with the list's division, ended by an
// end-of-track event (delta 0) unless the last copy is one; Nothing when no
// row that shows an event is marked.
EventFileResult SaveMarkedEvents(const TEventGridModel& grid, const std::string& fileName);
// Copies of the file's events before row (the first at row; appended past
// the end), its End of Track left behind (InsertIntoTrack). A file that does
// not read cleanly inserts nothing (Failed, with the reader's text in
// message); one without other events gives Nothing.
EventFileResult InsertEventsFromFile(MIDI_EVENT_LIST& list, int row, const std::string& fileName,
                                     std::string& message);
