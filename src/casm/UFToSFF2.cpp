#include "casm/UFToSFF2.h"

#include "model/NoteFunc.h"
#include "services/FastIni.h"
#include "services/Func.h"
#include "ui/UFSelNote.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QVBoxLayout>

TFormToSFF2* FormToSFF2 = nullptr;

namespace {

const char* const kToSff2Section = "CONV_SFF2";

QLineEdit* NewNoteEdit(QWidget* parent, const char* name, const QString& hint)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    edit->setToolTip(hint + "\nClick to change");
    return edit;
}

QGroupBox* NewBox(QWidget* parent, const char* name, const QString& title, QWidget* content)
{
    auto* box = new QGroupBox(title, parent);
    box->setObjectName(name);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(content);
    return box;
}

QString TrimmedNoteText(uint8_t note)
{
    return QString::fromStdString(NoteName(note)).trimmed();
}

}  // namespace

TFormToSFF2::TFormToSFF2(QWidget* owner) : TCasmDialog(owner, "FormToSFF2", false)
{
    setWindowTitle("SFF1 > SFF2");
    EditLowestMiddleNote = NewNoteEdit(this, "EditLowestMiddleNote", "Lowest Note Of Middle Notes");
    EditHighestMiddleNote = NewNoteEdit(this, "EditHighestMiddleNote", "Highest Note Of Middle Notes");
    GroupBoxLNM = NewBox(this, "GroupBoxLNM", Lang(561, "Lowest Note Of Middle Notes"), EditLowestMiddleNote);
    GroupBoxHNM = NewBox(this, "GroupBoxHNM", Lang(562, "Highest Note Of Middle Notes"), EditHighestMiddleNote);
    CheckBoxMarker = new QCheckBox(Lang(563, "Replace marker SFF1 with SFF2"), this);
    CheckBoxMarker->setObjectName("CheckBoxMarker");
    QWidget* buttons = NewOkCancelPanel(ButtonOK, ButtonCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupBoxLNM);
    layout->addWidget(GroupBoxHNM);
    layout->addWidget(CheckBoxMarker);
    layout->addStretch(1);
    layout->addWidget(buttons);
    resize(319, 356);
    filtered_.Watch(EditLowestMiddleNote);
    filtered_.Watch(EditHighestMiddleNote);
    ScaleWhenAsked();

    if (SettingsIni) {
        LowestNote = uint8_t(SettingsIni->ReadIntegerIn(kToSff2Section, "LowestNote", 0, 127, 48));
        HighestNote = uint8_t(SettingsIni->ReadIntegerIn(kToSff2Section, "HighestNote", 0, 127, 127));
    }
    CheckBoxMarker->setChecked(SettingsIni ? SettingsIni->ReadBool(kToSff2Section, "Marker", true) : true);
    EditLowestMiddleNote->setText(TrimmedNoteText(LowestNote));
    EditHighestMiddleNote->setText(TrimmedNoteText(HighestNote));
}

bool TFormToSFF2::ReplaceMarker() const
{
    return CheckBoxMarker->isChecked();
}

void TFormToSFF2::FormClose()
{
    if (!SettingsIni)
        return;
    SettingsIni->WriteInteger(kToSff2Section, "LowestNote", LowestNote);
    SettingsIni->WriteInteger(kToSff2Section, "HighestNote", HighestNote);
    SettingsIni->WriteBool(kToSff2Section, "Marker", CheckBoxMarker->isChecked());
}

bool TFormToSFF2::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == EditLowestMiddleNote) {
            EditLowestMiddleNoteClick();
            return true;
        }
        if (watched == EditHighestMiddleNote) {
            EditHighestMiddleNoteClick();
            return true;
        }
    }
    return TCasmDialog::eventFilter(watched, event);
}

bool TFormToSFF2::PickNote(uint8_t& note)
{
    TFormSelNote picker(this);
    FormSelNote = &picker;
    picker.SetNote(note);
    const bool chosen = Dialogs().ExecModal(picker) == mrOk;
    if (chosen)
        note = uint8_t(picker.GetNote() & 0x7F);
    FormSelNote = nullptr;
    return chosen;
}

void TFormToSFF2::PickInto(uint8_t& note, QLineEdit* edit)
{
    uint8_t value = note;
    if (PickNote(value) && value != note) {
        note = value;
        edit->setText(TrimmedNoteText(value));
    }
}

void TFormToSFF2::EditLowestMiddleNoteClick()
{
    PickInto(LowestNote, EditLowestMiddleNote);
}

void TFormToSFF2::EditHighestMiddleNoteClick()
{
    PickInto(HighestNote, EditHighestMiddleNote);
}
