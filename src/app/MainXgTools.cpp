#include "app/MainXgTools.h"
#include "app/UMain.h"
#include "model/EventText.h"
#include "model/MidiEvent.h"
#include "services/Xg.h"
#include "xg/UFXg.h"
#include "xg/XgWindows.h"

#include <QComboBox>

bool TMainXgTools::ShowSysExInTool(QWidget* owner, MIDI_EVENT_LIST& list, int row)
{
    // Only a grid whose window takes XG messages shows them in the XG
    // windows: a template of the catalogue or an XG memory item in the SysEx
    // message window, else an XG parameter change in the XG effects window.
    const MIDI_EVENT* event = list.Get(row);
    if (!dynamic_cast<TXgOwner*>(owner) || !event || event->Status != 0xF0)
        return false;
    uint8_t body[256];
    const uint32_t length = event->GetSysExData(body, sizeof body);
    if (length == 0)
        return false;
    if (ShowInSysExWindow(owner, body, length))
        return true;
    if (length < 6 || !IsXgParamChange(body, length))
        return false;
    const int device = body[1] & 0x0F;
    const uint32_t address = PackXgAddress(body[3], body[4], body[5]);
    XGEFFECT* block = XgData.FindEffectByAddress(address);
    if (block) {
        XGEFFECT_TYPE* type = length >= 8 ? block->FindTypeByValue(uint16_t(body[6] << 8 | body[7])) : nullptr;
        if (type)
            block->CurrentType = type;
        TFormXg* window = ShowXgWindowFor(owner);
        window->ComboBoxDevice->setCurrentIndex(device);
        window->ShowEffectEvent(block, type);
    } else {
        XGPARAM_REF ref;
        ref.Clear();
        if (!XgData.Effects.FindParamByAddress(address, ref) || !ref.Effect)
            return false;
        block = ref.Effect;
        ShowXgWindowFor(owner)->ShowEffectEvent(block, ref.Type);
    }
    ShowXgParamValues(owner, list, device, block);
    return true;
}

void TMainXgTools::ShowXgParamValues(QWidget* /*owner*/, MIDI_EVENT_LIST& list, int device, XGEFFECT* block)
{
    if (!FormXg || !block)
        return;
    std::vector<TYPE_PARAM*> params;
    block->GetCurrentParams(params);
    for (TYPE_PARAM* param : params) {
        const MIDI_EVENT* event = list.Get(list.FindXgParam(uint8_t(device), param->PackedAddress(), 0));
        if (!event)
            continue;
        uint8_t body[256];
        const uint32_t length = event->GetSysExData(body, sizeof body);
        // 43 1n 4C H M L data F7: one data byte in 8 bytes, two in 9.
        if (length < 7)
            continue;
        const uint16_t value = length < 9 ? body[6] : uint16_t(body[6] * 128 + body[7]);
        FormXg->ShowParamEvent(param, value);
    }
}

void TMainXgTools::PostXgReload(bool reopen)
{
    if (Main)
        Main->PostXgReload(reopen ? 1 : 0);
}

QWidget* TMainXgTools::MainWindow() const
{
    return Main;
}
