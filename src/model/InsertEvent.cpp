/*
 * Builds one new MIDI_EVENT from the insert dialog's choice, either as a text meta event, a
 * channel message, a SysEx or sequencer-specific event carrying the typed bytes, or a meta event
 * with a fixed body size. BuildInsertedEvent first checks the choice with InsertChoiceFits and
 * InsertChoiceFault and leaves the event untouched if either rejects it. It then turns the hex
 * text into a zero-filled byte array and hands that array to the builder for the kind. Every data
 * block is written through SetBlock, which puts the variable-length prefix in front of the body,
 * the form the file stores.
 */
#include "model/InsertEvent.h"

#include "model/HexFunc.h"
#include "model/MidiEvent.h"
#include "model/SysExData.h"
#include "model/VarLen.h"

#include <array>
#include <cstring>
#include <vector>

const char* const InsertEventTypeNames[kInsertEventTypeCount] = {
    "Text",
    "Key after-touch",
    "Control change",
    "Program (patch) change",
    "Chanel after-toch",
    "Pitch wheel change",
    "F0 System Exclusive Event",
    "MIDI Channel",
    "MIDI Port",
    "Track end",
    "Tempo",
    "Time Signature",
    "SMTPE Offset",
    "Key Signature",
    "Sequencer specific information",
};

const char* const InsertTextKindNames[kTextKindCount] = {
    "Text", "Copyright info", "Track name", "Track instrument", "Lyric", "Marker", "Cue point",
};

namespace {

// Indexed by InsertEventType like the name table, so each entry must stay in the enum's order.
const char* const kProposals[kInsertEventTypeCount] = {
    "",                         // text
    "3C,7F",                    // note, pressure
    "07,7F",                    // controller, value
    "00",                       // program
    "40",                       // pressure
    "00,00",                    // low and high 7 bits
    "43,10,4C,00,00,7E,00,F7",  // XG System On
    "0F",                       // MIDI channel
    "0F",                       // MIDI port
    "",                         // track end
    "09,27,C0",                 // 600000 us a quarter: 100 BPM
    "04,02,60,08",              // 4/4, 96 clocks a click, 8 32nds a quarter
    "00,00,00,00,00",           // SMPTE offset
    "00,00",                    // C major
    "00",                       // sequencer-specific
};

// The meta type and the body size of the meta kinds with a fixed body.
struct FIXED_META {
    int Type;
    uint8_t MetaType;
    uint8_t Size;
};
// Covers exactly the kinds ieMidiChannel to ieKeySignature (7..13); BuildInsertedEvent relies on
// this to dereference FindFixedMeta's result without a null check.
constexpr std::array<FIXED_META, 7> kFixedMetas{{
    {ieMidiChannel, 0x20, 1},
    {ieMidiPort, 0x21, 1},
    {ieTrackEnd, 0x2F, 0},
    {ieTempo, 0x51, 3},
    {ieTimeSignature, 0x58, 4},
    {ieSmpteOffset, 0x54, 5},
    {ieKeySignature, 0x59, 2},
}};

// Linear search over the seven entries; null for every kind without a fixed body.
const FIXED_META* FindFixedMeta(int type)
{
    for (const FIXED_META& meta : kFixedMetas)
        if (meta.Type == type)
            return &meta;
    return nullptr;
}

// The data block: length prefix and body.
void SetBlock(MIDI_EVENT& event, const uint8_t* body, size_t size)
{
    // Four spare bytes leave room for the longest variable-length prefix, so prefix and body
    // always fit.
    std::vector<uint8_t> block(4 + size);
    // EncodeVarLen returns how many prefix bytes it wrote; the body starts right after them.
    const int prefix = EncodeVarLen(static_cast<uint32_t>(size), block.data());
    if (size > 0)
        std::memcpy(block.data() + prefix, body, size);
    event.SetData(block.data(), static_cast<uint32_t>(prefix + size));
}

// The text's first bytes up to the limit, ending before a cut UTF-8 character.
size_t StoredTextLength(const std::string& text)
{
    // Texts within the limit are stored whole.
    if (text.size() <= kMaxInsertTextBytes)
        return text.size();
    size_t length = kMaxInsertTextBytes;
    // text[length] is the first byte left out; while it is a UTF-8 continuation byte (10xxxxxx)
    // the cut would split a character, so the cut moves back. Example: a three-byte character
    // starts at 4089, so bytes 4090 and 4091 are continuations; the length goes 4091, 4090, 4089
    // and the whole character is dropped.
    while (length > 0 && (static_cast<uint8_t>(text[length]) & 0xC0) == 0x80)
        --length;
    return length;
}

void BuildText(const INSERT_EVENT_CHOICE& choice, MIDI_EVENT& event)
{
    event.Status = 0xFF;
    const bool chosen = choice.TextKind >= 0 && choice.TextKind < kTextKindCount;
    // TextKind 0..6 becomes meta type 1..7, so the default 5 gives a marker (06); any other value
    // falls back to meta type 1.
    event.Data1 = static_cast<uint8_t>(chosen ? choice.TextKind + 1 : 1);
    SetBlock(event, reinterpret_cast<const uint8_t*>(choice.Text.data()), StoredTextLength(choice.Text));
}

void BuildChannelMessage(const INSERT_EVENT_CHOICE& choice, const uint8_t* b, MIDI_EVENT& event)
{
    static const uint8_t kStatus[] = {0, 0xA0, 0xB0, 0xC0, 0xD0, 0xE0};
    // Dialog channels 1..16 become 0..15; the mask keeps any other value inside the low nibble.
    const int channel = (choice.Channel - 1) & 0x0F;
    // kStatus is indexed by the kind (1..5), so for example a control change on channel 3 gives B0
    // | 2 = B2.
    event.Status = static_cast<uint8_t>(kStatus[choice.Type] | channel);
    event.Data1 = b[0] & 0x7F;
    // Program change and channel after-touch carry one data byte, so Data2 is left 0 for them.
    const bool twoBytes = choice.Type != ieProgramChange && choice.Type != ieChannelAfterTouch;
    event.Data2 = twoBytes ? (b[1] & 0x7F) : 0;
}

void BuildFixedMeta(const FIXED_META& meta, const uint8_t* b, MIDI_EVENT& event)
{
    event.Status = 0xFF;
    event.Data1 = meta.MetaType;
    uint8_t body[5];
    // body holds five bytes, the largest Size in kFixedMetas, and b always holds
    // kMaxInsertBodyBytes, so the copy stays in range.
    std::memcpy(body, b, meta.Size);
    // MIDI Channel keeps only 0..15 and MIDI Port only 0..7F.
    if (meta.Type == ieMidiChannel)
        body[0] &= 0x0F;
    else if (meta.Type == ieMidiPort)
        body[0] &= 0x7F;
    SetBlock(event, body, meta.Size);
    // A track end gets a delta of 1 tick, not the 0 that BuildInsertedEvent set.
    if (meta.Type == ieTrackEnd)
        event.Delta = 1;
}

}  // namespace

const char* InsertEventProposal(int type)
{
    // Any kind outside the list gets "" rather than an out-of-range read.
    return type >= 0 && type < kInsertEventTypeCount ? kProposals[type] : "";
}

bool InsertEventHasChannel(int type)
{
    // Relies on the enum's order: kinds 1..5 are the channel messages.
    return type >= ieKeyAfterTouch && type <= iePitchWheel;
}

bool InsertEventTakesAllBytes(int type)
{
    return type == ieSysEx || type == ieSequencerSpecific;
}

bool InsertChoiceFits(const INSERT_EVENT_CHOICE& choice)
{
    // Only the two kinds that take every typed byte can be too long; a text is cut to size
    // instead.
    return !InsertEventTakesAllBytes(choice.Type) || HexTextByteCount(choice.HexData) <= kMaxInsertBodyBytes;
}

std::string InsertChoiceFault(const INSERT_EVENT_CHOICE& choice)
{
    // A text event has no hex text to check.
    if (choice.Type == ieText)
        return {};
    if (const auto fault = FindHexTextFault(choice.HexData))
        return HexTextFaultText(*fault);
    // Only a SysEx is checked further, and only when it fits; an oversize one is rejected by
    // InsertChoiceFits anyway.
    if (choice.Type != ieSysEx || !InsertChoiceFits(choice))
        return {};
    std::vector<uint8_t> body(HexTextByteCount(choice.HexData));
    // The buffer is cut to the number of bytes actually read.
    body.resize(HexTextToBytes(choice.HexData, body.data(), body.size()));
    if (const auto index = FindNonDataSysExByte(body.data(), body.size()))
        return NonDataSysExByteText(body.data(), *index);
    return {};
}

bool BuildInsertedEvent(const INSERT_EVENT_CHOICE& choice, MIDI_EVENT& event)
{
    // All three checks come before anything is written, which keeps the promise that a rejected
    // choice leaves the event as it was.
    if (choice.Type < 0 || choice.Type >= kInsertEventTypeCount || !InsertChoiceFits(choice) ||
        !InsertChoiceFault(choice).empty())
        return false;
    event.Delta = 0;
    // Cleared here because the meta and SysEx builders never set Data2.
    event.Data2 = 0;
    if (choice.Type == ieText) {
        BuildText(choice, event);
        return true;
    }
    // Zeroed, so bytes the text does not supply read 0.
    std::vector<uint8_t> bytes(kMaxInsertBodyBytes, 0);
    // count is how many bytes the text supplied; only the SysEx and sequencer-specific bodies use
    // it, while the other builders read fixed positions of the zeroed array.
    const size_t count = HexTextToBytes(choice.HexData, bytes.data(), bytes.size());
    if (InsertEventHasChannel(choice.Type)) {
        BuildChannelMessage(choice, bytes.data(), event);
        // Channel messages carry no data block, so an existing one is released.
        event.SetData(nullptr, 0);
    } else if (InsertEventTakesAllBytes(choice.Type)) {
        event.Status = choice.Type == ieSysEx ? 0xF0 : 0xFF;
        // Sequencer-specific events are meta type 7F; a SysEx has no meta type.
        event.Data1 = choice.Type == ieSysEx ? 0 : 0x7F;
        SetBlock(event, bytes.data(), count);
    } else {
        BuildFixedMeta(*FindFixedMeta(choice.Type), bytes.data(), event);
    }
    return true;
}
