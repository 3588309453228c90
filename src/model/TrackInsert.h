#pragma once
// Events brought into a track from elsewhere (a MIDI file, the event
// clipboard). A reader stops at a track's first End of Track (FF 2F), so
// one in the middle would hide every event after it: the events come in
// without theirs, and the track keeps the one at its end.
class MIDI_EVENT;
class MIDI_EVENT_LIST;

// An End of Track meta event (FF 2F).
bool IsEndOfTrack(const MIDI_EVENT& event);

// Where events brought in at index go: index itself when it names an event;
// beyond the list, before the list's own End of Track when it ends with one
// (nothing may follow it), else at the end.
int TrackInsertionPoint(const MIDI_EVENT_LIST& list, int index);

// The number of events InsertIntoTrack puts into a list, with atEnd telling
// whether its insertion point is the list's end.
int CountIntoTrack(const MIDI_EVENT_LIST& source, bool atEnd);

// Copies of source's events at TrackInsertionPoint(list, index), its End of
// Track events left out. The delta time of one left out
// passes on to the event after it (the next copy, else the list's event at
// index), so every later event keeps the time the source's length gives it.
// Only the source's last event, appended at the list's end, comes in when it
// is an End of Track: it then ends the track. When nothing but End of Track
// would come in, the list stays as it was. Returns the number inserted.
int InsertIntoTrack(MIDI_EVENT_LIST& list, int index, const MIDI_EVENT_LIST& source);
