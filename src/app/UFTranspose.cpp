#include "app/UFTranspose.h"

#include "ui/RadioGroup.h"
#include "ui/WindowSettings.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

TFormTranspose* FormTranspose = nullptr;

TFormTranspose::TFormTranspose(QWidget* owner) : TSmallDialog(owner, "FormTranspose")
{
    setWindowTitle(LangQ(351, "Transpose"));
    QStringList channels;
    for (int i = 1; i <= 16; ++i)
        channels << QString("Channel %1").arg(i);
    RadioGroupChan = new TRadioGroup(LangQ(271, "Channel"), channels, Client, 2);
    RadioGroupChan->SetItemIndex(0);
    RGObject = new TRadioGroup(QString(), {LangQ(352, "Current section only"), LangQ(353, "All sections")}, Client);
    RGObject->SetItemIndex(1);

    auto* amount = new QGroupBox(LangQ(354, "Amount"), Client);
    UpDown = new QSpinBox(amount);
    UpDown->setRange(-24, 24);
    UpDown->setValue(0);
    ButtonUp = new QToolButton(amount);
    ButtonUp->setText("+ 1");
    ButtonDown = new QToolButton(amount);
    ButtonDown->setText("- 1");
    connect(ButtonUp, &QToolButton::clicked, this, [this] { UpDown->setValue(UpDown->value() + 12); });
    connect(ButtonDown, &QToolButton::clicked, this, [this] { UpDown->setValue(UpDown->value() - 12); });
    auto* row = new QHBoxLayout(amount);
    row->addWidget(UpDown);
    row->addWidget(ButtonUp);
    row->addWidget(ButtonDown);
    row->addWidget(new QLabel(LangQ(355, "Octave"), amount));

    auto* column = new QVBoxLayout(Client);
    column->addWidget(RadioGroupChan);
    column->addWidget(RGObject);
    column->addWidget(amount);
    ApplyWindowScale(*this);
}

int TFormTranspose::Channel() const
{
    return RadioGroupChan->ItemIndex() >= 0 ? RadioGroupChan->ItemIndex() : 0;
}

bool TFormTranspose::AllSections() const
{
    return RGObject->ItemIndex() != 0;
}
