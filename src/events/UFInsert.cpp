#include "events/UFInsert.h"

#include "ui/RadioGroup.h"
#include "model/MidiEvent.h"
#include "services/Lang.h"
#include "ui/DialogService.h"
#include "ui/WindowSettings.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

TFormSelInsert* FormSelInsert = nullptr;

namespace {

QStringList Names(const char* const* names, int count)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << names[i];
    return list;
}

}  // namespace

TFormSelInsert::TFormSelInsert(QWidget* owner) : TSmallDialog(owner, "FormSelInsert")
{
    setWindowTitle(LangQ(306, "Insert event..."));
    RGType = new TRadioGroup(LangQ(270, "Event type"), Names(InsertEventTypeNames, kInsertEventTypeCount), Client, 1);
    RGType->setObjectName("RGType");
    GroupBox1 = new QGroupBox(LangQ(271, "Channel"), this);
    GroupBox1->setObjectName("GroupBox1");
    UpDownChan = new QSpinBox(GroupBox1);
    UpDownChan->setObjectName("UpDownChan");
    UpDownChan->setRange(1, 16);
    (new QHBoxLayout(GroupBox1))->addWidget(UpDownChan);
    RGText = new TRadioGroup(LangQ(307, "Text type"), Names(InsertTextKindNames, kTextKindCount), Client, 1);
    RGText->setObjectName("RGText");
    RGText->SetItemIndex(5);
    GBText = new QGroupBox(LangQ(308, "Text"), this);
    GBText->setObjectName("GBText");
    EditText = new QLineEdit(GBText);
    EditText->setObjectName("EditText");
    // A longer text would not fit the event's data block.
    EditText->setMaxLength(int(kMaxInsertTextBytes));
    (new QHBoxLayout(GBText))->addWidget(EditText);
    GroupBox2 = new QGroupBox(LangQ(309, "Hex Data "), this);
    GroupBox2->setObjectName("GroupBox2");
    EditData = new QLineEdit(GroupBox2);
    EditData->setObjectName("EditData");
    (new QHBoxLayout(GroupBox2))->addWidget(EditData);

    auto* right = new QVBoxLayout;
    right->addWidget(GroupBox1);
    right->addWidget(RGText);
    right->addWidget(GBText);
    right->addWidget(GroupBox2);
    right->addStretch(1);
    auto* columns = new QHBoxLayout;
    columns->addWidget(RGType);
    columns->addLayout(right, 1);
    auto* layout = new QVBoxLayout(Client);
    layout->addLayout(columns, 1);

    connect(RGType, &TRadioGroup::Clicked, this, &TFormSelInsert::RGTypeClick);
    RGType->SetItemIndex(ieText);
    RGTypeClick(ieText);
    ApplyWindowScale(*this);
}

void TFormSelInsert::RGTypeClick(int type)
{
    const bool text = type == ieText;
    EditText->setEnabled(text);
    RGText->setEnabled(text);
    EditData->setEnabled(!text);
    GroupBox1->setEnabled(InsertEventHasChannel(type));
    if (text)
        return;  // the hex text stays as it is
    EditData->setText(InsertEventProposal(type));
    if (type == ieTrackEnd)
        EditData->setEnabled(false);
}

INSERT_EVENT_CHOICE TFormSelInsert::Choice() const
{
    INSERT_EVENT_CHOICE choice;
    choice.Type = RGType->ItemIndex();
    choice.Channel = UpDownChan->value();
    choice.TextKind = RGText->ItemIndex();
    choice.Text = EditText->text().toStdString();
    choice.HexData = EditData->text().toStdString();
    return choice;
}

namespace {

// The builder keeps the first bytes of a long text, but a new text event
// that lost its end is not what was typed: such a choice is refused as a
// SysEx too long for its block is.
bool ChoiceIsStored(const INSERT_EVENT_CHOICE& choice)
{
    if (choice.Type == ieText && choice.Text.size() > kMaxInsertTextBytes)
        return false;
    return InsertChoiceFits(choice);
}

}  // namespace

void TFormSelInsert::done(int result)
{
    if (result == mrOk && !ChoiceIsStored(Choice())) {
        WindowSettings().ShowErrorMessage(this, LangText(371, "Too many bytes are entered..."), LangText(366, "Error"));
        return;
    }
    // Hex data that does not read as typed, or a SysEx byte above 7F.
    const std::string fault = result == mrOk ? InsertChoiceFault(Choice()) : std::string();
    if (!fault.empty()) {
        WindowSettings().ShowErrorMessage(this, fault, LangText(366, "Error"));
        return;
    }
    TSmallDialog::done(result);
}

bool AskInsertedEvent(QWidget* owner, MIDI_EVENT& event)
{
    TFormSelInsert form(owner);
    FormSelInsert = &form;
    const bool confirmed = Dialogs().ExecModal(form) == mrOk;
    FormSelInsert = nullptr;
    return confirmed && ChoiceIsStored(form.Choice()) && BuildInsertedEvent(form.Choice(), event);
}
