#pragma once
// The Select Events filter: which events of a list are marked (or unmarked)
// in one step by kind, channel and data ranges. Both event grids apply it
// with ApplySelection to their own row marks.
#include <cstdint>
#include <string>
#include <vector>

class MIDI_EVENT;
class MIDI_EVENT_LIST;

// One row of the dialog's kind list.
struct SELECT_EVENT_TYPE {
    const char* Name;
    uint8_t Status;       // compared with the event's status
    uint8_t MetaType;     // meta rows: compared with data 1
    uint8_t Kind;         // 1 channel or System Exclusive row, 2 meta row
    bool MaskChannel;     // the status's channel nibble is cleared before comparing
    uint8_t DataBytes;    // data bytes tested against the ranges: 0, 1 or 2
};

constexpr int kSelectEventTypeCount = 24;
extern const SELECT_EVENT_TYPE SelectEventTypes[kSelectEventTypeCount];

struct SELECT_EVENTS_FILTER {
    bool Unselect = false;  // matching rows are unmarked instead of marked
    int SelectChan = 1;     // 1..16
    bool AnyChan = true;    // the channel is not tested
    int EventType = 0;      // row of SelectEventTypes
    uint8_t Data1L = 0;
    uint8_t Data1H = 255;
    uint8_t Data2L = 0;
    uint8_t Data2H = 255;
    bool DataInHex = false;  // the bounds are shown and typed in hex

    bool operator==(const SELECT_EVENTS_FILTER&) const = default;
};

// True when the event passes the filter. Data 1 and data 2 are the event's
// fields as the list keeps them: a meta event's data 1 is its meta type and
// its data 2 is 0. A kind row outside the table matches nothing.
bool MatchesSelection(const MIDI_EVENT& event, const SELECT_EVENTS_FILTER& filter);
// Marks (or, with Unselect, unmarks) the row of every matching event; event i
// is row i. Rows of other events keep their marks; rows beyond the marks
// vector are left alone. Returns the number of matching events.
int ApplySelection(const MIDI_EVENT_LIST& list, std::vector<uint8_t>& marks, const SELECT_EVENTS_FILTER& filter);

// A typed bound kept to its low 8 bits: in hex every character is a digit
// (anything but 0-9, A-F, a-f counts 0); in decimal the leading number.
uint8_t ParseSelectBound(const std::string& text, bool hex);
// The text reads as typed: in hex only hex digits, in decimal a number with
// at most a sign before it, blanks around either; an empty text is 0. A
// text with any other character would read as a bound that was not typed.
bool SelectBoundReadsAsTyped(const std::string& text, bool hex);
// A bound as the dialog shows it: "%02X" in hex, else "%03d".
std::string SelectBoundText(uint8_t value, bool hex);
