#include "casm/UFCntt.h"

#include "ui/ButtonPanel.h"
#include "ui/RadioGroup.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

TFormEditCntt* FormEditCntt = nullptr;

namespace {

const QStringList kNttNames = {"BYPASS",
                               "MELODY + BASS",
                               "CHORD",
                               "MELODIC MINOR",
                               "MELODIC MINOR 5th VAR",
                               "HARMONIC MINOR",
                               "HARMONIC MINOR 5th VAR",
                               "NATURAL MINOR",
                               "NATURAL MINOR 5th VAR",
                               "DORIAN",
                               "DORIAN 5th VAR"};
constexpr int kBassOn = 0x80;
constexpr int kLastNtt = 10;

}  // namespace

TFormEditCntt::TFormEditCntt(QWidget* owner) : TCasmDialog(owner, "FormEditCntt")
{
    setWindowFlag(Qt::Tool);
    setWindowTitle("Cntt");
    RadioGroupOff = new TRadioGroup("NTT Bass Off", kNttNames, this);
    RadioGroupOff->setObjectName("RadioGroupOff");
    RadioGroupOn = new TRadioGroup("NTT Bass On", kNttNames, this);
    RadioGroupOn->setObjectName("RadioGroupOn");
    UpDownVal = new QSpinBox(this);
    UpDownVal->setObjectName("UpDownVal");
    UpDownVal->setRange(0, 255);
    ButtonDel = NewResultButton("ButtonDel", Lang(19, "Delete"), mrDeleteCntt);
    QWidget* buttons = NewOkCancelPanel(ButtonOK, ButtonCancel);

    auto* groups = new QHBoxLayout;
    groups->addWidget(RadioGroupOff);
    groups->addWidget(RadioGroupOn);
    auto* valueRow = new QHBoxLayout;
    valueRow->addWidget(UpDownVal);
    valueRow->addStretch(1);
    valueRow->addWidget(ButtonDel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(groups, 1);
    layout->addLayout(valueRow);
    layout->addWidget(buttons);
    resize(471, 385);

    connect(RadioGroupOff, &TRadioGroup::Clicked, this, [this] { RadioGroupOffClick(); });
    connect(RadioGroupOn, &TRadioGroup::Clicked, this, [this] { RadioGroupOnClick(); });
    ScaleWhenAsked();
}

void TFormEditCntt::FormShow()
{
    const int value = UpDownVal->value() & 0xFF;
    RadioGroupOff->SetItemIndex(value <= kLastNtt ? value : -1);
    const bool bassOn = (value & kBassOn) && value <= kBassOn + kLastNtt;
    RadioGroupOn->SetItemIndex(bassOn ? value - kBassOn : -1);
}

void TFormEditCntt::RadioGroupOffClick()
{
    UpDownVal->setValue(RadioGroupOff->ItemIndex());
    RadioGroupOn->SetItemIndex(-1);
}

void TFormEditCntt::RadioGroupOnClick()
{
    UpDownVal->setValue(RadioGroupOn->ItemIndex() + kBassOn);
    RadioGroupOff->SetItemIndex(-1);
}
