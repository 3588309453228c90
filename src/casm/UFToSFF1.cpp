#include "casm/UFToSFF1.h"

#include "casm/UFNttConv.h"
#include "services/FastIni.h"
#include "services/Func.h"
#include "services/NttSettings.h"
#include "ui/ButtonPanel.h"
#include "ui/RadioGroup.h"

#include <QCheckBox>
#include <QPushButton>
#include <QVBoxLayout>

TFormToSFF1* FormToSFF1 = nullptr;

namespace {
const char* const kToSff1Section = "CONV_SFF1";
}

TFormToSFF1::TFormToSFF1(QWidget* owner) : TCasmDialog(owner, "FormToSFF1", false)
{
    setWindowTitle("SFF2 > SFF1");
    RadioGroupConv = new TRadioGroup(
        Lang(552, "Use SFF2 "),
        {Lang(553, "Low Notes Data"), Lang(554, "Middle Notes Data"), Lang(555, "High Notes Data")}, this);
    RadioGroupConv->setObjectName("RadioGroupConv");
    RadioGroupNTT = new TRadioGroup(Lang(556, "Note Transposition Table"),
                                    {Lang(557, "Basic"), Lang(558, "Extended (cntt sections)")}, this);
    RadioGroupNTT->setObjectName("RadioGroupNTT");
    ButtonNTTSetup = NewDialogButton(this, "ButtonNTTSetup", Lang(559, "NTT conversion setup"));
    CheckBoxMarker = new QCheckBox(Lang(560, "Replace marker SFF2 with SFF1"), this);
    CheckBoxMarker->setObjectName("CheckBoxMarker");
    QWidget* buttons = NewOkCancelPanel(ButtonOK, ButtonCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(RadioGroupConv);
    layout->addWidget(RadioGroupNTT);
    layout->addWidget(ButtonNTTSetup);
    layout->addWidget(CheckBoxMarker);
    layout->addStretch(1);
    layout->addWidget(buttons);
    resize(338, 356);
    connect(ButtonNTTSetup, &QPushButton::clicked, this, &TFormToSFF1::ButtonNTTSetupClick);
    ScaleWhenAsked();

    if (SettingsIni) {
        RadioGroupConv->SetItemIndex(SettingsIni->ReadIntegerIn(kToSff1Section, "Notes", 0, RadioGroupConv->Count() - 1, 1));
        RadioGroupNTT->SetItemIndex(SettingsIni->ReadIntegerIn(kToSff1Section, "Cntt", 0, RadioGroupNTT->Count() - 1, 0));
        CheckBoxMarker->setChecked(SettingsIni->ReadBool(kToSff1Section, "Marker", true));
    } else {
        RadioGroupConv->SetItemIndex(1);
        RadioGroupNTT->SetItemIndex(0);
        CheckBoxMarker->setChecked(true);
    }
}

int TFormToSFF1::KeyRange() const
{
    return RadioGroupConv->ItemIndex();
}

bool TFormToSFF1::ExtendedNtt() const
{
    return RadioGroupNTT->ItemIndex() != 0;
}

bool TFormToSFF1::ReplaceMarker() const
{
    return CheckBoxMarker->isChecked();
}

void TFormToSFF1::FormClose()
{
    if (!SettingsIni)
        return;
    SettingsIni->WriteInteger(kToSff1Section, "Notes", RadioGroupConv->ItemIndex());
    SettingsIni->WriteInteger(kToSff1Section, "Cntt", RadioGroupNTT->ItemIndex());
    SettingsIni->WriteBool(kToSff1Section, "Marker", CheckBoxMarker->isChecked());
}

void TFormToSFF1::ButtonNTTSetupClick()
{
    TFormNttConv dialog(this);
    FormNttConv = &dialog;
    if (Dialogs().ExecModal(dialog) == mrOk)
        SaveNttConversion();
    FormNttConv = nullptr;
}
