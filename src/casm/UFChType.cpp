#include "casm/UFChType.h"

#include "ui/RadioGroup.h"
#include "casm/UFChords.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

TFormChordType* FormChordType = nullptr;

TFormChordType::TFormChordType(QWidget* owner)
    : TChordPickerDialog(owner, "FormChordType", 214, "Assign Chord Type", "    Use for all")
{
    RadioGroupChordType = AddChordTypeGroup();
    sSpeedButton1 = new QToolButton(this);
    sSpeedButton1->setObjectName("sSpeedButton1");
    sSpeedButton1->setIcon(QIcon(SmallKeyboardPicture()));
    sSpeedButton1->setIconSize(QSize(30, 15));
    auto* side = new QVBoxLayout;
    side->addWidget(sSpeedButton1);
    side->addStretch(1);
    MainRow()->addLayout(side);
    connect(sSpeedButton1, &QToolButton::clicked, this, [this] { sSpeedButton1Click(); });
    resize(508, 418);
    ScaleWhenAsked();
}

void TFormChordType::sSpeedButton1Click()
{
    TFormChords chords(this);
    FormChords = &chords;
    chords.SingleChoice = true;
    int current = RadioGroupChordType->ItemIndex();
    if (current < 0 || current >= kChordTypeCount)
        current = 0;
    chords.TickOnly(current);
    if (Dialogs().ExecModal(chords) == mrOk) {
        const int chosen = chords.FirstTicked();
        if (chosen >= 0 && chosen != current)
            RadioGroupChordType->SetItemIndex(chosen);
    }
    FormChords = nullptr;
}
