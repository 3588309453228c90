#pragma once
// The time-signature dialog: numerator and note value, MIDI clocks per
// metronome tick and 1/32 notes per 24 MIDI clocks.
#include "ui/SmallDialog.h"

class QGroupBox;
class QSpinBox;

class TFormTimeSignature : public TSmallDialog {
    Q_OBJECT
public:
    explicit TFormTimeSignature(QWidget* owner);

    QGroupBox* GroupBox1;
    QSpinBox* UpDownNum;   // 1..32
    QSpinBox* UpDownDen;   // the note value 2..32
    QGroupBox* GroupBox2;
    QSpinBox* UpDownMet;   // 1..128
    QGroupBox* GroupBox3;
    QSpinBox* UpDownMC32;  // 1..256
};

extern TFormTimeSignature* FormTimeSignature;
