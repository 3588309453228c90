#pragma once
// The section player's events: one message each, due at an absolute tick.
#include <cstdint>
#include <memory>
#include <vector>

struct TMidiEvent {
    int32_t Delta = 0;     // delta time of the MIDI_EVENT it was made from
    uint32_t Message = 0;  // status + data1 * 256 + data2 * 65536; F0 for a long message
    int32_t Tick = 0;      // absolute tick at which it is due
    int16_t BlockLength = 0;
    std::unique_ptr<uint8_t[]> Block;  // a long message (F0 and its body), or none

    // A short message: no block.
    void SetShort(int32_t delta, int32_t tick, uint8_t status, uint8_t data1, uint8_t data2);
    // A long message: message = status, block = a copy of n bytes (none for
    // n = 0). A message longer than a block can count is refused (no block).
    void SetLong(int32_t delta, int32_t tick, uint8_t status, uint32_t n, const uint8_t* bytes);
};

using TMidiEventList = std::vector<TMidiEvent>;

// The tick of the last event; 0 for an empty list.
int32_t MidiEventsEndTime(const TMidiEventList& list);
