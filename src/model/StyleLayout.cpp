#include "model/StyleLayout.h"

#include <cstring>

#include "model/MidiEvent.h"

namespace {

bool HoldsCasmAt(const std::vector<uint8_t>& file, size_t at)
{
    return at <= file.size() && file.size() - at >= 4 && std::memcmp(file.data() + at, "CASM", 4) == 0;
}

}  // namespace

size_t MidiPartEnd(const std::vector<uint8_t>& file, size_t eventsEnd, const MIDI_EVENT_LIST& events)
{
    if (events.BytesLeft == 0 || eventsEnd > file.size() || file.size() - eventsEnd < events.BytesLeft)
        return eventsEnd;
    const size_t chunkEnd = eventsEnd + events.BytesLeft;
    if (HoldsCasmAt(file, eventsEnd) && !HoldsCasmAt(file, chunkEnd))
        return eventsEnd;
    return chunkEnd;
}
