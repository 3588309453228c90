#include "model/SelectEvents.h"

#include "model/HexFunc.h"
#include "model/MidiEvent.h"

#include <cstdio>

const SELECT_EVENT_TYPE SelectEventTypes[kSelectEventTypeCount] = {
    {"Note Off", 0x80, 0, 1, true, 2},
    {"Note On", 0x90, 0, 1, true, 2},
    {"Key after-touch", 0xA0, 0, 1, true, 2},
    {"Control change", 0xB0, 0, 1, true, 2},
    {"Program (patch) change", 0xC0, 0, 1, true, 1},
    {"Chanel after-toch", 0xD0, 0, 1, true, 1},
    {"Pitch wheel change", 0xE0, 0, 1, true, 2},
    {"F0 Sysex Event", 0xF0, 0, 1, false, 2},
    {"F7 Sysex Event", 0xF7, 0, 1, false, 2},
    {"Text", 0xFF, 0x01, 2, false, 0},
    {"Copyright info", 0xFF, 0x02, 2, false, 0},
    {"Track name", 0xFF, 0x03, 2, false, 0},
    {"Track instrument", 0xFF, 0x04, 2, false, 0},
    {"Lyric", 0xFF, 0x05, 2, false, 0},
    {"Marker", 0xFF, 0x06, 2, false, 0},
    {"Cue point", 0xFF, 0x07, 2, false, 0},
    {"MIDI Channel", 0xFF, 0x20, 2, false, 1},
    {"MIDI Port", 0xFF, 0x21, 2, false, 1},
    {"Track end", 0xFF, 0x2F, 2, false, 0},
    {"Tempo", 0xFF, 0x51, 2, false, 2},
    {"Time Signature", 0xFF, 0x58, 2, false, 2},
    {"SMTPE Offset", 0xFF, 0x54, 2, false, 2},
    {"Key Signature", 0xFF, 0x59, 2, false, 2},
    {"Sequencer specific information", 0xFF, 0x7F, 2, false, 2},
};

namespace {

bool InRange(uint8_t value, uint8_t low, uint8_t high)
{
    return low <= value && value <= high;
}

bool DataInRanges(const MIDI_EVENT& event, const SELECT_EVENT_TYPE& row, const SELECT_EVENTS_FILTER& filter)
{
    if (row.DataBytes >= 1 && !InRange(event.Data1, filter.Data1L, filter.Data1H))
        return false;
    return row.DataBytes < 2 || InRange(event.Data2, filter.Data2L, filter.Data2H);
}

}  // namespace

bool MatchesSelection(const MIDI_EVENT& event, const SELECT_EVENTS_FILTER& filter)
{
    if (filter.EventType < 0 || filter.EventType >= kSelectEventTypeCount)
        return false;
    const SELECT_EVENT_TYPE& row = SelectEventTypes[filter.EventType];
    const uint8_t status = row.MaskChannel ? (event.Status & 0xF0) : event.Status;
    if (status != row.Status)
        return false;
    uint8_t channel = 0;
    if (!filter.AnyChan && event.GetChannel(channel) && channel + 1 != filter.SelectChan)
        return false;
    if (row.Kind == 2 && event.Data1 != row.MetaType)
        return false;
    return DataInRanges(event, row, filter);
}

int ApplySelection(const MIDI_EVENT_LIST& list, std::vector<uint8_t>& marks, const SELECT_EVENTS_FILTER& filter)
{
    int matched = 0;
    for (int i = 0; i < list.Count(); ++i) {
        if (!MatchesSelection(*list.Get(i), filter))
            continue;
        ++matched;
        if (static_cast<size_t>(i) < marks.size())
            marks[static_cast<size_t>(i)] = filter.Unselect ? 0 : 1;
    }
    return matched;
}

uint8_t ParseSelectBound(const std::string& text, bool hex)
{
    unsigned value = 0;
    if (hex) {
        for (char c : text)
            value = (value * 16 + HexCharToInt(c)) & 0xFF;
        return static_cast<uint8_t>(value);
    }
    size_t pos = 0;
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t'))
        ++pos;
    const bool negative = pos < text.size() && text[pos] == '-';
    if (pos < text.size() && (text[pos] == '-' || text[pos] == '+'))
        ++pos;
    for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos)
        value = (value * 10 + unsigned(text[pos] - '0')) & 0xFF;
    return static_cast<uint8_t>(negative ? (256 - value) & 0xFF : value);
}

bool SelectBoundReadsAsTyped(const std::string& text, bool hex)
{
    return NumberTextReadsAsTyped(text, hex);
}

std::string SelectBoundText(uint8_t value, bool hex)
{
    char text[8];
    std::snprintf(text, sizeof text, hex ? "%02X" : "%03d", value);
    return text;
}
