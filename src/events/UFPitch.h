#pragma once
// The pitch-wheel dialog: the wheel position 0..16383 (8192 is the middle).
#include "events/SingleValueDialog.h"

class TFormPitch : public TSingleValueDialog {
    Q_OBJECT
public:
    explicit TFormPitch(QWidget* owner);

    QSpinBox* UpDown1;  // 0..16383; preset and read by the caller
};

extern TFormPitch* FormPitch;
