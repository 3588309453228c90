#pragma once
// Events for the dialog tests: a meta event with its body, a channel message.
#include "model/MidiEvent.h"
#include "model/VarLen.h"

#include <string>

inline MIDI_EVENT* AddMetaEvent(MIDI_EVENT_LIST& list, uint8_t type, const std::string& body)
{
    MIDI_EVENT* e = list.Add();
    e->Status = 0xFF;
    e->Data1 = type;
    uint8_t block[4 + 256];
    const int prefix = EncodeVarLen(uint32_t(body.size()), block);
    std::copy(body.begin(), body.end(), block + prefix);
    e->SetData(block, uint32_t(prefix + body.size()));
    return e;
}

inline MIDI_EVENT* AddShortEvent(MIDI_EVENT_LIST& list, uint8_t status, uint8_t d1, uint8_t d2 = 0)
{
    MIDI_EVENT* e = list.Add();
    e->Status = status;
    e->Data1 = d1;
    e->Data2 = d2;
    return e;
}
