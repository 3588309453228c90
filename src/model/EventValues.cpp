#include "model/EventValues.h"

#include "model/MidiEvent.h"
#include "model/VarLen.h"

#include <algorithm>
#include <vector>

namespace {

constexpr uint32_t kMicrosPerMinute = 60000000;
constexpr uint32_t kMaxTempo = 0xFFFFFF;
constexpr int kSmpteHourBits = 0x1F;

bool IsChannelKind(const MIDI_EVENT& event, uint8_t kind)
{
    return (event.Status & 0xF0) == kind;
}

// The body byte at index, 0 past the end.
int BodyByte(const MIDI_EVENT& event, uint32_t index)
{
    return index < event.BodyLength() ? event.Body()[index] : 0;
}

// Runs a setter and tells whether it changed the event.
template <typename Setter>
bool Changes(MIDI_EVENT& event, Setter setter)
{
    const uint8_t before = event.Modified;
    event.Modified = 0;
    setter();
    const bool changed = event.Modified != 0;
    event.Modified = before | event.Modified;
    return changed;
}

// Writes the body bytes that differ; true when one did.
bool ChangeBodyBytes(MIDI_EVENT& event, const std::vector<std::pair<uint32_t, int>>& changes)
{
    const uint8_t* block = event.Block();
    if (!block)
        return false;
    std::vector<uint8_t> bytes(block, block + event.BlockLength());
    const uint32_t start = event.DataStart();
    for (const auto& [index, value] : changes)
        if (start + index < bytes.size())
            bytes[start + index] = static_cast<uint8_t>(value);
    return Changes(event, [&] { event.ChangeData(bytes.data(), static_cast<uint32_t>(bytes.size())); });
}

bool ChangeBodyByte(MIDI_EVENT& event, uint32_t index, int value)
{
    return ChangeBodyBytes(event, {{index, value}});
}

}  // namespace

int ClampDataByte(int value)
{
    return std::clamp(value, 0, 127);
}

// ------------------------------------------------------------ channel messages

AFTER_TOUCH_VALUES AfterTouchValues(const MIDI_EVENT& event)
{
    if (IsChannelKind(event, 0xD0))
        return {event.Data1, -1};
    return {event.Data2, event.Data1};
}

bool ApplyAfterTouch(MIDI_EVENT& event, const AFTER_TOUCH_VALUES& values)
{
    const auto value = static_cast<uint8_t>(ClampDataByte(values.Value));
    if (IsChannelKind(event, 0xD0))
        return Changes(event, [&] { event.SetPressure(value); });
    const auto note = static_cast<uint8_t>(ClampDataByte(values.Note));
    return Changes(event, [&] {
        event.SetNote(note);
        event.SetVelocity(value);
    });
}

bool ApplyControlChange(MIDI_EVENT& event, int controller, int value)
{
    return Changes(event, [&] {
        event.SetController(static_cast<uint8_t>(ClampDataByte(controller)));
        event.SetControllerValue(static_cast<uint8_t>(ClampDataByte(value)));
    });
}

int PitchPosition(const MIDI_EVENT& event)
{
    return (event.Data2 & 0x7F) * 128 + (event.Data1 & 0x7F);
}

bool ApplyPitchPosition(MIDI_EVENT& event, int position)
{
    if (position == PitchPosition(event))
        return false;
    position = std::clamp(position, 0, 16383);
    return Changes(event, [&] {
        event.SetPitchLsb(static_cast<uint8_t>(position % 128));
        event.SetPitchMsb(static_cast<uint8_t>(position / 128));
    });
}

int TickPlusMaximum(const MIDI_EVENT& event)
{
    return std::max(kTickPlusMaximum, event.Delta);
}

bool ApplyDeltaTime(MIDI_EVENT& event, int delta)
{
    delta = std::max(0, delta);
    if (delta == event.Delta)
        return false;
    event.Delta = delta;
    event.Modified = 1;
    return true;
}

int ChannelPosition(const MIDI_EVENT& event)
{
    return (event.Status & 0x0F) + 1;
}

bool ApplyChannelPosition(MIDI_EVENT& event, int position)
{
    if (event.Status >= 0xF0)
        return false;
    return Changes(event, [&] { event.SetChannel(static_cast<uint8_t>(std::clamp(position, 1, 16) - 1)); });
}

// ------------------------------------------------------------------ meta events

bool IsMetaOfLength(const MIDI_EVENT& event, uint8_t type, uint32_t length)
{
    return event.Status == 0xFF && event.Data1 == type && event.Block() && event.BodyLength() == length &&
           event.DataLength() == length;
}

int MetaChannelPosition(const MIDI_EVENT& event)
{
    return BodyByte(event, 0) + 1;
}

bool ApplyMetaChannelPosition(MIDI_EVENT& event, int position)
{
    if (position == MetaChannelPosition(event))
        return false;
    return ChangeBodyByte(event, 0, std::clamp(position - 1, 0, 127));
}

uint32_t MetaTempo(const MIDI_EVENT& event)
{
    return uint32_t(BodyByte(event, 0)) << 16 | uint32_t(BodyByte(event, 1)) << 8 | uint32_t(BodyByte(event, 2));
}

int TempoBpm(const MIDI_EVENT& event)
{
    const uint32_t tempo = MetaTempo(event);
    if (tempo == 0)
        return kBpmForNoTempo;
    return std::clamp(int(kMicrosPerMinute / tempo), kMinBpm, kMaxBpm);
}

uint32_t TempoFromBpm(int bpm)
{
    return std::min(kMicrosPerMinute / uint32_t(std::clamp(bpm, kMinBpm, kMaxBpm)), kMaxTempo);
}

bool ApplyTempoBpm(MIDI_EVENT& event, int bpm)
{
    if (bpm == TempoBpm(event))
        return false;
    const uint32_t tempo = TempoFromBpm(bpm);
    return ChangeBodyBytes(event, {{0, int(tempo >> 16) & 0xFF}, {1, int(tempo >> 8) & 0xFF}, {2, int(tempo) & 0xFF}});
}

TIME_SIGNATURE_VALUES TimeSignatureValues(const MIDI_EVENT& event)
{
    const int code = BodyByte(event, 1);
    return {std::clamp(BodyByte(event, 0), 1, 32), code > kMaxDenominatorCode ? 32 : std::max(2, 1 << code),
            std::clamp(BodyByte(event, 2), 1, 128), std::max(1, BodyByte(event, 3))};
}

int DenominatorCode(int denominator)
{
    int code = 0;
    while (denominator > 1) {
        denominator /= 2;
        ++code;
    }
    return code;
}

bool ApplyTimeSignature(MIDI_EVENT& event, const TIME_SIGNATURE_VALUES& values)
{
    // Each byte is written only when its own control was changed, so bytes
    // the controls cannot show (a numerator of 0, a code above 5) survive.
    const TIME_SIGNATURE_VALUES preset = TimeSignatureValues(event);
    std::vector<std::pair<uint32_t, int>> changes;
    if (values.Numerator != preset.Numerator)
        changes.push_back({0, std::clamp(values.Numerator, 0, 255)});
    if (values.Denominator != preset.Denominator)
        changes.push_back({1, DenominatorCode(values.Denominator)});
    if (values.Metronome != preset.Metronome)
        changes.push_back({2, std::clamp(values.Metronome, 0, 255)});
    if (values.ThirtySeconds != preset.ThirtySeconds)
        changes.push_back({3, std::clamp(values.ThirtySeconds, 0, 255)});
    return !changes.empty() && ChangeBodyBytes(event, changes);
}

KEY_SIGNATURE_VALUES KeySignatureValues(const MIDI_EVENT& event)
{
    const int sharps = static_cast<int8_t>(BodyByte(event, 0));
    const int mode = BodyByte(event, 1);
    return {sharps >= -7 && sharps <= 7 ? sharps + 7 : -1, mode <= 1 ? mode : -1};
}

bool ApplyKeySignature(MIDI_EVENT& event, const KEY_SIGNATURE_VALUES& values)
{
    const KEY_SIGNATURE_VALUES preset = KeySignatureValues(event);
    std::vector<std::pair<uint32_t, int>> changes;
    if (values.KeyItem >= 0 && values.KeyItem <= 14 && values.KeyItem != preset.KeyItem)
        changes.push_back({0, (values.KeyItem - 7) & 0xFF});
    if ((values.Mode == 0 || values.Mode == 1) && values.Mode != preset.Mode)
        changes.push_back({1, values.Mode});
    return !changes.empty() && ChangeBodyBytes(event, changes);
}

SMPTE_VALUES SmpteValues(const MIDI_EVENT& event)
{
    return {BodyByte(event, 0) & kSmpteHourBits, BodyByte(event, 1), BodyByte(event, 2), BodyByte(event, 3),
            BodyByte(event, 4)};
}

bool ApplySmpte(MIDI_EVENT& event, const SMPTE_VALUES& values)
{
    const SMPTE_VALUES preset = SmpteValues(event);
    std::vector<std::pair<uint32_t, int>> changes;
    if (values[0] != preset[0])
        changes.push_back({0, (BodyByte(event, 0) & ~kSmpteHourBits) | (values[0] & kSmpteHourBits)});
    for (uint32_t i = 1; i < values.size(); ++i)
        if (values[i] != preset[i])
            changes.push_back({i, std::clamp(values[i], 0, 127)});
    return !changes.empty() && ChangeBodyBytes(event, changes);
}

int TextKindItem(const MIDI_EVENT& event)
{
    return event.Data1 - 1;
}

std::string TextEventBytes(const MIDI_EVENT& event)
{
    if (!event.Body())
        return {};
    return std::string(reinterpret_cast<const char*>(event.Body()), event.BodyLength());
}

bool ApplyTextEvent(MIDI_EVENT& event, int kindItem, const std::string& text)
{
    const int type = kindItem + 1;
    if (type < kMetaText || type > kMetaCuePoint)
        return false;
    return Changes(event, [&] {
        event.SetMetaType(static_cast<uint8_t>(type));
        if (text == TextEventBytes(event) || text.size() > kMaxTextEventBytes)
            return;
        uint8_t block[4 + kMaxTextEventBytes];
        const int prefix = EncodeVarLen(static_cast<uint32_t>(text.size()), block);
        std::copy(text.begin(), text.end(), block + prefix);
        event.ChangeData(block, static_cast<uint32_t>(prefix + text.size()));
    });
}
