#include "events/EventListXg.h"

#include "model/EventText.h"
#include "model/MidiEvent.h"
#include "services/Xg.h"
#include "ui/EventListHost.h"

#include <vector>

namespace {

constexpr uint32_t kMaxShownBody = 256;

// An XG parameter change: the effect block whose type address it writes,
// its type chosen by the value; else the effect of the parameter at its
// address.
bool ShowXgParamChange(TEventListOwner& owner, const uint8_t* body, uint32_t length, TXgWindowsHost& host)
{
    const uint32_t address = PackXgAddress(body[3], body[4], body[5]);
    const int device = body[1] & 0x0F;
    if (XGEFFECT* effect = XgData.FindEffectByAddress(address)) {
        XGEFFECT_TYPE* type = length > 7 ? effect->FindTypeByValue(uint16_t(body[6] << 8 | body[7])) : nullptr;
        if (type)
            effect->CurrentType = type;
        host.ShowEffectEvent(owner, effect, type, device, true);
        owner.ShowEffectParams(device, effect);
        return true;
    }
    XGPARAM_REF ref;
    if (!XgData.Effects.FindParamByAddress(address, ref) || !ref.Effect)
        return false;
    host.ShowEffectEvent(owner, ref.Effect, ref.Type, -1, false);
    owner.ShowEffectParams(device, ref.Effect);
    return true;
}

// A template of the SysEx catalogue, else an item of the XG memory list,
// goes to the SysEx message window.
bool ShowInSysExWindow(TEventListOwner& owner, const uint8_t* body, uint32_t length, TXgWindowsHost& host)
{
    const XG::SysExWindowItem item = XgData.FindSysExWindowItem(body, length);
    if (item.kind == XG::SysExWindowItem::Template)
        host.ShowSysExMsg(owner, item.index);
    else if (item.kind == XG::SysExWindowItem::MemoryItem)
        host.ShowXgMemoryItem(owner, item.index);
    return item.kind != XG::SysExWindowItem::None;
}

}  // namespace

bool ShowSysExInXgWindows(TEventListOwner& owner, const MIDI_EVENT& event, TXgWindowsHost& host)
{
    if (!host.HasXgWindows() || event.Status != 0xF0 || !event.Body())
        return false;
    const uint8_t* body = event.Body();
    const uint32_t length = event.BodyLength();
    if (length < 1 || length > kMaxShownBody)
        return false;
    if (host.HasSysExWindow() && ShowInSysExWindow(owner, body, length, host))
        return true;
    // A body too short to hold an address names nothing.
    if (!IsXgParamChange(body, length) || length < 6)
        return false;
    return ShowXgParamChange(owner, body, length, host);
}

void ShowEffectParamValues(const MIDI_EVENT_LIST& list, int device, XGEFFECT* effect, TXgWindowsHost& host)
{
    if (!effect || device < 0 || device > 15)
        return;
    std::vector<TYPE_PARAM*> params;
    effect->GetCurrentParams(params);
    for (TYPE_PARAM* param : params) {
        const int row = list.FindXgParam(uint8_t(device), param->PackedAddress(), 0);
        const MIDI_EVENT* event = list.Get(row);
        if (!event || !event->Body())
            continue;
        const uint32_t length = event->BodyLength();
        if (length <= 6 || length > kMaxShownBody)
            continue;
        const uint8_t* body = event->Body();
        const int value = length <= 8 ? body[6] : body[6] * 128 + body[7];
        host.ShowParamEvent(param, value);
    }
}
