#pragma once
// "Transpose": a channel, the current section or all of them, and an amount
// of up to two octaves either way.
#include "ui/SmallDialog.h"

class QSpinBox;
class QToolButton;
class TRadioGroup;

class TFormTranspose : public TSmallDialog {
    Q_OBJECT
public:
    explicit TFormTranspose(QWidget* owner);

    TRadioGroup* RadioGroupChan;  // "Channel 1" .. "Channel 16"
    TRadioGroup* RGObject;        // current section only, all sections
    QSpinBox* UpDown;             // the amount in semitones, -24 .. 24
    QToolButton* ButtonUp;        // "+ 1" octave
    QToolButton* ButtonDown;      // "- 1" octave

    int Channel() const;  // 0 .. 15
    bool AllSections() const;
};

extern TFormTranspose* FormTranspose;
