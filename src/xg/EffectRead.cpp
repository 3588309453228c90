/*
 * Reads an effect's current parameter values back from the instrument and shows them in the "XG
 * Device" column. A read sends the selected type's type change, then asks for the effect's type;
 * that answer selects the matching type in the editor. From then on each answer or timeout stores
 * one value and requests the next parameter, first through the selected type's list and then the
 * common list, until none is left. The reader's state (phase, item index, last requested address)
 * is shared by all the handlers and decides where each value goes.
 */
#include "xg/EffectRead.h"
#include "services/Lang.h"
#include "services/MidiOut.h"
#include "services/Xg.h"
#include "services/XgText.h"
#include "ui/WindowSettings.h"
#include "xg/EffectEditorHost.h"
#include "xg/EffectParams.h"

#include <QAction>
#include <QTreeWidget>

TEffectReader::TEffectReader(QWidget* owner, TEffectEditorHost& host, TEffectParamPanel& params)
    : owner_(owner), host_(host), params_(params)
{
    Reader.Device = 0;
    // Answers and timeouts come back through these two handlers, which drive the read one
    // parameter at a time.
    Reader.OnValue = [this](uint16_t value) { HandleValue(value); };
    Reader.OnTimeout = [this] { HandleTimeout(); };
}

TEffectReader::~TEffectReader()
{
    // Stops a read still running; both callbacks capture this.
    if (Reading())
        StopRead();
}

XGEFFECT* TEffectReader::Effect() const
{
    return params_.Effect;
}

void TEffectReader::ShowError(const std::string& text)
{
    WindowSettings().ShowErrorMessage(owner_, text, LangText(366, "Error"));
}

void TEffectReader::SendTypeChange(int typeIndex, bool& sent)
{
    uint8_t change[TYPE_PARAM::kMaxParamChange];
    const int length = Effect()->BuildTypeChange(typeIndex, 0, change);
    // A length of zero or less counts as not sent, so the output error is shown and no read
    // starts.
    sent = length > 0 && SendSysEx(change, size_t(length));
    if (!sent)
        ShowError(TXgReader::StartErrorText(xsOutputFailed));
}

void TEffectReader::pmReadPSRClick()
{
    const int typeIndex = host_.SelectedType();
    XGEFFECT* effect = Effect();
    if (!effect || !effect->GetType(typeIndex))
        return;
    if (Reading())
        StopRead();
    // Clears the stored values and the Device cells of both lists, so no value from an earlier
    // read stays beside the new ones.
    params_.ResetDeviceValues();
    for (QTreeWidget* list : {params_.ListView1, params_.ListViewCommon})
        for (int row = 0; row < list->topLevelItemCount(); ++row)
            list->topLevelItem(row)->setText(TEffectParamPanel::colDevice, QString());
    bool sent = false;
    SendTypeChange(typeIndex, sent);
    if (!sent)
        return;
    // Starts in the type phase with index -1, so the first answer goes to HandleType.
    const XgReadStart started = Reader.Start(effect->H, effect->M, effect->L, rsType, -1);
    if (started != xsStarted)
        ShowError(TXgReader::StartErrorText(started));
}

void TEffectReader::AttachReadAction(QAction* action, QWidget* typeList)
{
    action->setEnabled(true);
    action->setShortcut(QKeySequence(Qt::Key_F4));
    // F4 only acts while the type list itself has focus.
    action->setShortcutContext(Qt::WidgetShortcut);
    typeList->addAction(action);
    QObject::connect(action, &QAction::triggered, typeList, [this] { pmReadPSRClick(); });
}

void TEffectReader::StopRead()
{
    Reader.Stop();
    Reader.ReadState.Reset();
}

void TEffectReader::HandleTimeout()
{
    // A missing type answer ends the read; a missing parameter answer stores kNoValue, so its cell
    // shows "-", and the read moves on.
    switch (ReadState()) {
    case rsType:
        StopRead();
        ShowError("Unable read PSR ...");
        return;
    case rsTypeParams:
    case rsCommonParams:
        StoreDeviceValue(TYPE_PARAM::kNoValue);
        RequestNext();
        return;
    default:
        StopRead();
    }
}

void TEffectReader::HandleValue(uint16_t value)
{
    if (ReadIndex() == -1) {
        HandleType(value);
        return;
    }
    StoreDeviceValue(value);
    RequestNext();
}

void TEffectReader::HandleType(uint16_t value)
{
    // The type answer packs MSB and LSB, e.g. 0x0501 gives msb 0x05, lsb 0x01.
    const uint8_t msb = uint8_t(value >> 8);
    const uint8_t lsb = uint8_t(value & 0xFF);
    const int typeIndex = Effect() ? Effect()->FindTypeIndex(msb, lsb) : -1;
    if (typeIndex < 0) {
        StopRead();
        ShowError("Effect type " + xgtext::Hex2(msb) + xgtext::Hex2(lsb) + " is not found !");
        return;
    }
    // Selecting and clicking the found type refills the type list before any value for its rows
    // arrives.
    host_.SetSelectedType(typeIndex);
    host_.TypeClick();
    RequestNext();
}

void TEffectReader::RequestNext()
{
    TICK_TIMER& state = Reader.ReadState;
    XGEFFECT* effect = Effect();
    if (!effect) {
        StopRead();
        return;
    }
    if (state.Phase == rsType)
        state.Phase = rsTypeParams;
    // From -1 the first request is item 0. For a type with 3 parameters, items 0 to 2 are read,
    // item 3 finds none and the phase switches to common item 0.
    ++state.ItemIndex;
    const TYPE_PARAM* param = nullptr;
    if (state.Phase == rsTypeParams) {
        param = effect->GetTypeParam(host_.SelectedType(), state.ItemIndex);
        if (!param) {
            state.ItemIndex = 0;
            state.Phase = rsCommonParams;
        }
    }
    if (state.Phase == rsCommonParams)
        param = effect->CommonParams.Get(state.ItemIndex);
    // Past the end of the common list, or with an empty one, the read ends.
    if (!param) {
        StopRead();
        return;
    }
    Reader.Request(param->H, param->M, param->L);
}

void TEffectReader::StoreDeviceValue(uint16_t value)
{
    const TICK_TIMER& state = Reader.ReadState;
    const XGEFFECT* effect = Effect();
    if (!effect)
        return;
    // The row is found by the address last requested, not by the item index.
    const uint32_t address = PackXgAddress(state.AddressH, state.AddressM, state.AddressL);
    // The value goes to the first parameter with the address; a second one
    // with the same address in the same list never gets a value.
    if (state.Phase == rsCommonParams) {
        const TYPE_PARAM* param = effect->CommonParams.FindByAddress(address);
        if (param)
            params_.StoreDeviceValue(TEffectParamPanel::plCommon, effect->CommonParams.IndexOf(param), value);
        return;
    }
    const int typeIndex = host_.SelectedType();
    const TYPE_PARAM* param = effect->FindTypeParamByAddress(typeIndex, address);
    if (param)
        params_.StoreDeviceValue(TEffectParamPanel::plType, effect->GetTypeParams(typeIndex)->IndexOf(param), value);
}
