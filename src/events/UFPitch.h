#pragma once
// The pitch-wheel dialog: the wheel position 0..16383 (8192 is the middle).
#include "ui/SmallDialog.h"

class QLabel;
class QSpinBox;

class TFormPitch : public TSmallDialog {
    Q_OBJECT
public:
    explicit TFormPitch(QWidget* owner);

    QLabel* Label1;
    QSpinBox* UpDown1;  // 0..16383; preset and read by the caller
};

extern TFormPitch* FormPitch;
