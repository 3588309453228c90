#include "events/EventValueEdit.h"

#include "events/ModalForm.h"
#include "events/UFChan.h"
#include "events/UFKeyAfter.h"
#include "events/UFKeySign.h"
#include "events/UFPitch.h"
#include "events/UFSelCont.h"
#include "events/UFSmtpe.h"
#include "events/UFTempo.h"
#include "events/UFText.h"
#include "events/UFTickPlus.h"
#include "events/UFTimeS.h"
#include "model/EventValues.h"
#include "model/MidiEvent.h"
#include "ui/DialogService.h"
#include "ui/DisplayText.h"
#include "ui/RadioGroup.h"
#include "ui/WindowSettings.h"
#include "services/Lang.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <optional>
#include <vector>

namespace {

// The dialog preset, shown and, after OK, read back by apply.
template <typename Form, typename Preset, typename Apply>
EventEditResult RunDialog(Form*& global, Form* form, Preset preset, Apply apply)
{
    return RunModalForm(
        global, form, preset, [&](Form& shown) { return apply(shown) ? eeChanged : eeUnchanged; }, eeCancelled);
}

// An up-down control shows a preset outside its range at its nearest end;
// left there, it hands back the preset itself, so OK without a change keeps
// a byte the control cannot show.
class TPresetUpDown {
public:
    TPresetUpDown(QSpinBox* upDown, int preset) : upDown_(upDown), preset_(preset)
    {
        upDown_->setValue(preset);
        shown_ = upDown_->value();
    }
    int Value() const { return upDown_->value() == shown_ ? preset_ : upDown_->value(); }

private:
    QSpinBox* upDown_;
    int preset_;
    int shown_ = 0;
};

EventEditResult EditAfterTouch(QWidget* owner, MIDI_EVENT& event)
{
    const AFTER_TOUCH_VALUES values = AfterTouchValues(event);
    return RunDialog(FormKeyAfter, new TFormKeyAfter(owner, values.Value, values.Note), [](TFormKeyAfter&) {},
                     [&](TFormKeyAfter& form) { return ApplyAfterTouch(event, {form.Value, form.Note}); });
}

EventEditResult EditControlChange(QWidget* owner, MIDI_EVENT& event)
{
    return RunDialog(FormSelCont, new TFormSelCont(owner, event.Data1, event.Data2), [](TFormSelCont&) {},
                     [&](TFormSelCont& form) { return ApplyControlChange(event, form.Controller, form.Value); });
}

EventEditResult EditPitchWheel(QWidget* owner, MIDI_EVENT& event)
{
    return RunDialog(
        FormPitch, new TFormPitch(owner), [&](TFormPitch& form) { form.UpDown1->setValue(PitchPosition(event)); },
        [&](TFormPitch& form) { return ApplyPitchPosition(event, form.UpDown1->value()); });
}

EventEditResult EditMetaChannel(QWidget* owner, MIDI_EVENT& event)
{
    std::optional<TPresetUpDown> position;
    return RunDialog(
        FormChan, new TFormChan(owner),
        [&](TFormChan& form) {
            // The captions of these two meta events are not translated.
            form.setWindowTitle(event.Data1 == kMetaPort ? "MIDI Port" : "MIDI Channel");
            position.emplace(form.UpDown, MetaChannelPosition(event));
        },
        [&](TFormChan&) { return ApplyMetaChannelPosition(event, position->Value()); });
}

EventEditResult EditSmpte(QWidget* owner, MIDI_EVENT& event)
{
    std::vector<TPresetUpDown> fields;
    return RunDialog(
        FormSmtpe, new TFormSmtpe(owner),
        [&](TFormSmtpe& form) {
            const SMPTE_VALUES values = SmpteValues(event);
            QSpinBox* upDowns[] = {form.UpDownHour, form.UpDownMin, form.UpDownSec, form.UpDownFr, form.UpDownFF};
            for (size_t i = 0; i < values.size(); ++i)
                fields.emplace_back(upDowns[i], values[i]);
        },
        [&](TFormSmtpe&) {
            SMPTE_VALUES values{};
            for (size_t i = 0; i < values.size(); ++i)
                values[i] = fields[i].Value();
            return ApplySmpte(event, values);
        });
}

EventEditResult EditTimeSignature(QWidget* owner, MIDI_EVENT& event)
{
    return RunDialog(
        FormTimeSignature, new TFormTimeSignature(owner),
        [&](TFormTimeSignature& form) {
            const TIME_SIGNATURE_VALUES values = TimeSignatureValues(event);
            form.UpDownNum->setValue(values.Numerator);
            form.UpDownDen->setValue(values.Denominator);
            form.UpDownMet->setValue(values.Metronome);
            form.UpDownMC32->setValue(values.ThirtySeconds);
        },
        [&](TFormTimeSignature& form) {
            return ApplyTimeSignature(event, {form.UpDownNum->value(), form.UpDownDen->value(),
                                              form.UpDownMet->value(), form.UpDownMC32->value()});
        });
}

EventEditResult EditKeySignature(QWidget* owner, MIDI_EVENT& event)
{
    return RunDialog(
        FormKeySig, new TFormKeySig(owner),
        [&](TFormKeySig& form) {
            const KEY_SIGNATURE_VALUES values = KeySignatureValues(event);
            form.ComboBox1->setCurrentIndex(values.KeyItem);
            form.RadioGroup1->SetItemIndex(values.Mode);
        },
        [&](TFormKeySig& form) {
            return ApplyKeySignature(event, {form.ComboBox1->currentIndex(), form.RadioGroup1->ItemIndex()});
        });
}

EventEditResult EditTempo(QWidget* owner, MIDI_EVENT& event, MIDI_EVENT_LIST* list)
{
    const EventEditResult result = RunDialog(
        FormTempo, new TFormTempo(owner), [&](TFormTempo& form) { form.UpDown->setValue(TempoBpm(event)); },
        [&](TFormTempo& form) { return ApplyTempoBpm(event, form.UpDown->value()); });
    if (result == eeChanged && list)
        list->Tempo = MetaTempo(event);
    return result;
}

EventEditResult EditText(QWidget* owner, MIDI_EVENT& event)
{
    const std::string stored = TextEventBytes(event);
    const QString shown = DisplayText(event.GetDataText());
    return RunDialog(
        FormTexts, new TFormTexts(owner),
        [&](TFormTexts& form) {
            form.Edit1->setText(shown);
            form.Kind->SetItemIndex(TextKindItem(event));
        },
        [&](TFormTexts& form) {
            // A text left as it was keeps its bytes, those after a zero byte too.
            const QString text = form.Edit1->text();
            const std::string bytes = text == shown ? stored : StoredTextBytes(text, stored);
            // A longer text would make a block the file reader refuses; the
            // event keeps its text (its kind may still change).
            if (bytes.size() > kMaxTextEventBytes)
                WindowSettings().ShowErrorMessage(owner, LangText(371, "Too many bytes are entered..."),
                                                  LangText(366, "Error"));
            return ApplyTextEvent(event, form.Kind->ItemIndex(), bytes);
        });
}

bool IsTextMeta(const MIDI_EVENT& event)
{
    return event.Status == 0xFF && event.Data1 >= kMetaText && event.Data1 <= kMetaCuePoint;
}

}  // namespace

EventEditResult EditEventValue(QWidget* owner, MIDI_EVENT& event, MIDI_EVENT_LIST* list)
{
    switch (event.Status & 0xF0) {
    case 0xA0: case 0xD0: return EditAfterTouch(owner, event);
    case 0xB0: return EditControlChange(owner, event);
    case 0xE0: return EditPitchWheel(owner, event);
    default: break;
    }
    if (IsMetaOfLength(event, kMetaChannelPrefix, 1) || IsMetaOfLength(event, kMetaPort, 1))
        return EditMetaChannel(owner, event);
    if (IsMetaOfLength(event, kMetaSmpte, 5))
        return EditSmpte(owner, event);
    if (IsMetaOfLength(event, kMetaTimeSignature, 4))
        return EditTimeSignature(owner, event);
    if (IsMetaOfLength(event, kMetaKeySignature, 2))
        return EditKeySignature(owner, event);
    if (IsMetaOfLength(event, kMetaTempo, 3))
        return EditTempo(owner, event, list);
    if (IsTextMeta(event))
        return EditText(owner, event);
    return eeNoDialog;
}

EventEditResult EditDeltaTime(QWidget* owner, MIDI_EVENT& event)
{
    return RunDialog(
        FormTickPlus, new TFormTickPlus(owner),
        [&](TFormTickPlus& form) {
            // A delta beyond the usual range opens at its own value.
            form.UpDown->setMaximum(TickPlusMaximum(event));
            form.UpDown->setValue(event.Delta);
        },
        [&](TFormTickPlus& form) { return ApplyDeltaTime(event, form.UpDown->value()); });
}

EventEditResult EditEventChannel(QWidget* owner, MIDI_EVENT& event)
{
    if (event.Status >= 0xF0)
        return eeNoDialog;
    return RunDialog(
        FormChan, new TFormChan(owner), [&](TFormChan& form) { form.UpDown->setValue(ChannelPosition(event)); },
        [&](TFormChan& form) { return ApplyChannelPosition(event, form.UpDown->value()); });
}
