#pragma once
// Note Ons of velocity 0 end a note as a Note Off does; some instruments
// and editors want real Note Offs.
class MIDI_EVENT_LIST;

// Every Note On (90..9F) with velocity 0 becomes a Note Off of its channel;
// note and velocity stay. Returns the number of events changed.
int ReplaceZeroVelocityNoteOns(MIDI_EVENT_LIST& events);
