#pragma once
// A new event of one of the fifteen kinds the insert dialog offers, built
// from the dialog's choices. Both event grids build their new events here.
#include <cstddef>
#include <cstdint>
#include <string>

class MIDI_EVENT;

constexpr int kInsertEventTypeCount = 15;
// The kinds, in the order of the dialog's list.
enum InsertEventType : int {
    ieText = 0,
    ieKeyAfterTouch = 1,
    ieControlChange = 2,
    ieProgramChange = 3,
    ieChannelAfterTouch = 4,
    iePitchWheel = 5,
    ieSysEx = 6,
    ieMidiChannel = 7,
    ieMidiPort = 8,
    ieTrackEnd = 9,
    ieTempo = 10,
    ieTimeSignature = 11,
    ieSmpteOffset = 12,
    ieKeySignature = 13,
    ieSequencerSpecific = 14,
};

// The dialog's item texts, index = InsertEventType.
extern const char* const InsertEventTypeNames[kInsertEventTypeCount];
// The seven text kinds, index = meta type - 1.
constexpr int kTextKindCount = 7;
extern const char* const InsertTextKindNames[kTextKindCount];

// The hex data the dialog proposes for a kind ("" for text and track end).
const char* InsertEventProposal(int type);
// Kinds that carry a channel (key after-touch to pitch wheel).
bool InsertEventHasChannel(int type);
// Kinds whose whole hex text becomes the event's body (SysEx, sequencer-specific).
bool InsertEventTakesAllBytes(int type);

// The longest text a text event stores, and the longest body of a SysEx or
// sequencer-specific event: with its length prefix a data block fits the
// 4,096 bytes that the file reader and every block editor work with.
constexpr size_t kMaxInsertTextBytes = 4091;
constexpr size_t kMaxInsertBodyBytes = 4094;

struct INSERT_EVENT_CHOICE {
    int Type = ieText;
    int Channel = 1;         // 1..16
    int TextKind = 5;        // 0..6 (meta type - 1); -1 when none is chosen
    std::string Text;        // the text of a text event, as bytes
    std::string HexData;     // two digits and one separator a byte ("3C,7F")
};

// False when the hex text holds more bytes than a SysEx or sequencer-specific
// event can store (kMaxInsertBodyBytes); every other choice fits.
bool InsertChoiceFits(const INSERT_EVENT_CHOICE& choice);
// Why the hex text cannot become the event as typed: the first item that is
// not hex (HexTextFaultText), or for a SysEx the first byte above 7F before
// its closing F7 (NonDataSysExByteText). Empty for a text event and for a
// hex text that reads as typed.
std::string InsertChoiceFault(const INSERT_EVENT_CHOICE& choice);

// Fills a new event from the choice: status, data bytes, data block and
// delta time (1 for a track end, else 0). Bytes the hex text does not supply
// read 0; a text longer than kMaxInsertTextBytes keeps its first bytes (never
// splitting a UTF-8 character). False, and the event untouched, for a choice
// that does not fit, has a fault, or a kind outside the list.
bool BuildInsertedEvent(const INSERT_EVENT_CHOICE& choice, MIDI_EVENT& event);
