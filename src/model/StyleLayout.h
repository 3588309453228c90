#pragma once
// Where the parts of a style file lie: the Standard MIDI File part (header
// and one track chunk), then the "CASM" chunk, then the add-on chunks.
#include <cstddef>
#include <cstdint>
#include <vector>

class MIDI_EVENT_LIST;

// Where the chunks after the MIDI part begin in file, whose MIDI part events
// read (MIDI_EVENT_LIST::LoadFromStream) from the file's first byte and left
// the stream at eventsEnd. The track chunk's length decides, so bytes a
// writer left after End of Track do not hide the CASM: the chunks begin
// where the length ends. A length that cannot be right is not followed and
// the chunks begin right after End of Track, as before: one that runs past
// the file, and one that runs past a "CASM" chunk standing right after End
// of Track to a place that holds none.
size_t MidiPartEnd(const std::vector<uint8_t>& file, size_t eventsEnd, const MIDI_EVENT_LIST& events);
