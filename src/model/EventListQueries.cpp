// The questions the windows put to an event list: bank selects, channel
// summaries of the whole track or of one style section, marker and text
// search, and the XG parameter changes among the SysEx events.
#include <algorithm>
#include <cstring>

#include "model/MidiEvent.h"
#include "model/StyleParts.h"
#include "model/SysExData.h"
#include "model/VarLen.h"
#include "model/XgLookup.h"

namespace {

constexpr uint8_t kControlChange = 0xB0;
constexpr uint8_t kProgramChange = 0xC0;
constexpr uint8_t kNoteOn = 0x90;
constexpr uint8_t kBankMsb = 0;
constexpr uint8_t kBankLsb = 32;
constexpr uint32_t kMaxXgBody = 256;

// The first marker of a style names its format; it opens no section.
bool IsFormatMarker(const std::string& text)
{
    return text == "SFF1" || text == "SInt" || text == "SFF2";
}

bool IsMarkerEvent(const MIDI_EVENT& e)
{
    return e.Status == 0xFF && e.Data1 == 0x06;
}

uint8_t Kind(const MIDI_EVENT& e)
{
    return e.Status & 0xF0;
}

// The body of an XG parameter change: F0 event, body of at most 256 bytes
// beginning 43, 1n, 4C, H, M, L. Gives n and the packed address H M L.
bool ReadXgParamChange(const MIDI_EVENT& e, uint8_t& device, uint32_t& address)
{
    if (e.Status != 0xF0) return false;
    const uint32_t n = e.BodyLength();
    if (n < 6 || n > kMaxXgBody) return false;
    const uint8_t* b = e.Body();
    if (b[0] != 0x43 || (b[1] & 0xF0) != 0x10 || b[2] != 0x4C) return false;
    device = b[1] & 0x0F;
    address = uint32_t(b[3]) | (uint32_t(b[4]) << 8) | (uint32_t(b[5]) << 16);
    return true;
}

void ResetItems(CHANNEL_INFO items[16])
{
    for (int ch = 0; ch < 16; ++ch) items[ch].Reset();
}

}  // namespace

bool MIDI_EVENT_LIST::FindBank(int index, uint8_t& msb, uint8_t& lsb) const
{
    msb = 0;
    lsb = 0;
    const MIDI_EVENT* program = Get(index);
    if (!program || Kind(*program) != kProgramChange) return false;
    const uint8_t channel = program->Channel();
    bool foundMsb = false, foundLsb = false;
    for (int i = index - 1; i >= 0; --i) {
        const MIDI_EVENT& e = *events_[static_cast<size_t>(i)];
        if (Kind(e) != kControlChange || e.Channel() != channel) continue;
        if (e.Data1 == kBankMsb) {
            msb = e.Data2;
            if (foundLsb) return true;
            foundMsb = true;
        } else if (e.Data1 == kBankLsb) {
            lsb = e.Data2;
            if (foundMsb) return true;
            foundLsb = true;
        }
    }
    return false;
}

void MIDI_EVENT_LIST::SetBank(int index, uint16_t bank)
{
    const MIDI_EVENT* target = Get(index);
    if (!target || target->Channel() == 255) return;
    const uint8_t channel = target->Channel();
    const uint8_t msb = static_cast<uint8_t>((bank >> 7) & 0x7F);
    const uint8_t lsb = static_cast<uint8_t>(bank & 0x7F);
    bool foundMsb = false, foundLsb = false;
    for (int i = index - 1; i >= 0 && !(foundMsb && foundLsb); --i) {
        MIDI_EVENT& e = *events_[static_cast<size_t>(i)];
        if (Kind(e) != kControlChange || e.Channel() != channel) continue;
        if (e.Data1 == kBankMsb) {
            e.SetControllerValue(msb);
            foundMsb = true;
        } else if (e.Data1 == kBankLsb) {
            e.SetControllerValue(lsb);
            foundLsb = true;
        }
    }
    // Each insertion lands directly before the program change, so a fully
    // inserted pair reads controller 32, controller 0, program change.
    const uint8_t status = static_cast<uint8_t>(kControlChange | channel);
    if (!foundMsb) {
        MIDI_EVENT* e = Insert(index);
        e->Status = status;
        e->Data1 = kBankMsb;
        e->Data2 = msb;
    }
    if (!foundLsb) {
        MIDI_EVENT* e = Insert(index);
        e->Status = status;
        e->Data1 = kBankLsb;
        e->Data2 = lsb;
    }
}

void MIDI_EVENT_LIST::NoteHistogram(uint8_t channel, NOTE_STAT& stat, CHANNEL_SET& set) const
{
    stat.Clear();
    set.Clear();
    for (const MIDI_EVENT* e : events_) {
        const uint8_t ch = e->Channel();
        if (ch == 255) continue;
        set.Set(ch);
        if (Kind(*e) == kNoteOn && e->Data1 < 128 && (channel == 255 || ch == channel)) ++stat.Count[e->Data1];
    }
}

void MIDI_EVENT_LIST::GetChannelInfo(CHANNEL_INFO items[16]) const
{
    ResetItems(items);
    for (const MIDI_EVENT* e : events_) {
        const uint8_t ch = e->Channel();
        if (ch == 255) continue;
        CHANNEL_INFO& item = items[ch];
        switch (Kind(*e)) {
        case kProgramChange:
            item.Program = e->Data1;
            break;
        case kControlChange:
            if (e->Data1 == kBankMsb) item.BankMsb = e->Data2;
            if (e->Data1 == kBankLsb) item.BankLsb = e->Data2;
            break;
        case kNoteOn:
            ++item.NoteOns;
            break;
        default:
            break;
        }
    }
    NOTE_STAT stat;
    CHANNEL_SET set;
    for (uint8_t ch = 0; ch < 16; ++ch) {
        CHANNEL_INFO& item = items[ch];
        if (item.NoteOns == 0) continue;
        item.Used = 1;
        NoteHistogram(ch, stat, set);
        item.MeanHits = stat.MeanHits();
        item.MaxHits = stat.MaxHits();
        uint32_t weighted = 0;
        for (uint32_t n = 0; n < 128; ++n) weighted += stat.Count[n] * (n + 1);
        const uint32_t total = stat.Total();
        // A channel whose note-ons all have data bytes above 127 has no
        // counted note and so no mean note.
        if (total > 0) item.MeanNote = static_cast<uint8_t>(weighted / total - 1);
    }
}

void MIDI_EVENT_LIST::GetSectionChannelInfo(CHANNEL_INFO items[16], const std::string& name) const
{
    ResetItems(items);
    int start = 0;
    if (!IsFormatMarker(name)) {
        const int marker = FindMarker(name);
        if (marker < 0) return;
        start = marker + 1;
    }
    for (int i = start; i < Count(); ++i) {
        const MIDI_EVENT& e = *events_[static_cast<size_t>(i)];
        if (IsMarkerEvent(e)) {
            const std::string text = e.BodyText();
            if (!IsFormatMarker(text) && IsStandardSectionName(text)) break;
            continue;
        }
        const uint8_t ch = e.Channel();
        if (ch == 255) continue;
        CHANNEL_INFO& item = items[ch];
        switch (Kind(e)) {
        case kProgramChange:
            item.Program = e.Data1;
            item.Used = 1;
            item.ProgramIndex = static_cast<uint32_t>(i);
            break;
        case kControlChange:
            if (e.Data1 == kBankMsb) {
                item.BankMsb = e.Data2;
                item.BankMsbIndex = static_cast<uint32_t>(i);
            } else if (e.Data1 == kBankLsb) {
                item.BankLsb = e.Data2;
                item.BankLsbIndex = static_cast<uint32_t>(i);
            }
            break;
        case kNoteOn:
            ++item.NoteOns;
            item.Used = 1;
            break;
        default:
            break;
        }
    }
}

bool MIDI_EVENT_LIST::GetSectionChannels(CHANNEL_INFO items[16], const std::string& name) const
{
    ResetItems(items);
    const int marker = FindMarker(name);
    if (marker < 0) return false;
    for (int i = marker + 1; i < Count(); ++i) {
        const MIDI_EVENT& e = *events_[static_cast<size_t>(i)];
        if (IsMarkerEvent(e)) break;
        const uint8_t ch = e.Channel();
        if (ch != 255) items[ch].Used = 1;
    }
    return true;
}

int MIDI_EVENT_LIST::FindMarker(const std::string& text) const
{
    for (int i = 0; i < Count(); ++i)
        if (events_[static_cast<size_t>(i)]->IsMarker(text)) return i;
    return -1;
}

int MIDI_EVENT_LIST::FindText(const std::string& text) const
{
    for (int i = 0; i < Count(); ++i) {
        const MIDI_EVENT& e = *events_[static_cast<size_t>(i)];
        if (e.Status == 0xFF && e.Data1 >= 1 && e.Data1 <= 7 && e.BodyText() == text) return i;
    }
    return -1;
}

int MIDI_EVENT_LIST::DeleteForeignMarkers()
{
    int deleted = 0;
    for (int i = 0; i < Count();) {
        const MIDI_EVENT& e = *events_[static_cast<size_t>(i)];
        if (IsMarkerEvent(e)) {
            const std::string text = e.BodyText();
            if (!IsFormatMarker(text) && !IsStandardSectionName(text)) {
                Delete(i);
                ++deleted;
                continue;
            }
        }
        ++i;
    }
    return deleted;
}

int MIDI_EVENT_LIST::FindXgParam(uint8_t device, uint32_t address, int from) const
{
    for (int i = std::max(from, 0); i < Count(); ++i) {
        uint8_t dev;
        uint32_t addr;
        if (ReadXgParamChange(*events_[static_cast<size_t>(i)], dev, addr) && dev == (device & 0x0F) &&
            addr == address)
            return i;
    }
    return -1;
}

int MIDI_EVENT_LIST::DeleteXgParams(const XGEFFECT* effect, uint8_t device)
{
    if (!effect) return 0;
    const XgLookup& lookup = CurrentXgLookup();
    int deleted = 0;
    for (int i = 0; i < Count();) {
        uint8_t dev;
        uint32_t addr;
        if (ReadXgParamChange(*events_[static_cast<size_t>(i)], dev, addr) && (device == 255 || dev == device) &&
            lookup.EffectOwnsAddress(effect, addr)) {
            Delete(i);
            ++deleted;
            continue;
        }
        ++i;
    }
    return deleted;
}

int MIDI_EVENT_LIST::DeleteXgParamsAt(uint8_t device, uint32_t address)
{
    int deleted = 0;
    for (int at = FindXgParam(device, address, 0); at >= 0; at = FindXgParam(device, address, at)) {
        Delete(at);
        ++deleted;
    }
    return deleted;
}

bool MIDI_EVENT_LIST::InsertSysEx(const uint8_t* bytes, uint32_t n, int index)
{
    if (n == 0 || !bytes || !IsSysExBodySendable(bytes, n)) return false;
    const int prefix = VarLenSize(n);
    if (size_t(prefix) + n > DataBufferSize) return false;
    EncodeVarLen(n, DataBuffer);
    std::memmove(DataBuffer + prefix, bytes, n);
    MIDI_EVENT* event = Insert(index);
    event->Status = 0xF0;
    event->SetData(DataBuffer, uint32_t(prefix) + n);
    return true;
}
