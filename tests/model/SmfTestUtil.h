#pragma once
// Small builders for the event list and Standard MIDI File tests.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "model/MemStream.h"
#include "model/MidiEvent.h"
#include "model/VarLen.h"

namespace smftest {

using Bytes = std::vector<uint8_t>;

inline void AppendLong(Bytes& out, uint32_t v)
{
    out.insert(out.end(), {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)});
}

// A format-0 file: header with the division, "MTrk" with trackLength (the
// size of the events when -1) and the events.
inline Bytes Smf(const Bytes& events, int64_t trackLength = -1, uint16_t division = 480)
{
    Bytes out = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, uint8_t(division >> 8), uint8_t(division)};
    out.insert(out.end(), {'M', 'T', 'r', 'k'});
    AppendLong(out, trackLength < 0 ? uint32_t(events.size()) : uint32_t(trackLength));
    out.insert(out.end(), events.begin(), events.end());
    return out;
}

inline Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The data block of a meta or SysEx event: length prefix and body.
inline Bytes Block(const Bytes& body)
{
    uint8_t prefix[4];
    const int n = EncodeVarLen(uint32_t(body.size()), prefix);
    return Bytes(prefix, prefix + n) + body;
}

inline Bytes TextBytes(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

inline MIDI_EVENT* AddShort(MIDI_EVENT_LIST& list, uint8_t status, uint8_t d1, uint8_t d2 = 0, int32_t delta = 0)
{
    MIDI_EVENT* e = list.Add();
    e->Delta = delta;
    e->Status = status;
    e->Data1 = d1;
    e->Data2 = d2;
    return e;
}

inline MIDI_EVENT* AddMeta(MIDI_EVENT_LIST& list, uint8_t type, const Bytes& body, int32_t delta = 0)
{
    MIDI_EVENT* e = list.Add();
    e->Delta = delta;
    e->Status = 0xFF;
    e->Data1 = type;
    const Bytes block = Block(body);
    e->SetData(block.data(), uint32_t(block.size()));
    return e;
}

inline MIDI_EVENT* AddMarker(MIDI_EVENT_LIST& list, const std::string& text)
{
    return AddMeta(list, 0x06, TextBytes(text));
}

inline MIDI_EVENT* AddSysEx(MIDI_EVENT_LIST& list, const Bytes& body)
{
    MIDI_EVENT* e = list.Add();
    e->Status = 0xF0;
    const Bytes block = Block(body);
    e->SetData(block.data(), uint32_t(block.size()));
    return e;
}

inline Bytes Written(const MIDI_EVENT_LIST& list)
{
    TMemStream stream;
    list.SaveToStream(stream);
    return stream.Bytes();
}

}  // namespace smftest
