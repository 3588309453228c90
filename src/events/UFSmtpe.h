#pragma once
// The SMPTE offset dialog: hours, minutes, seconds, frames and fractional frames.
#include "ui/SmallDialog.h"

class QSpinBox;

class TFormSmtpe : public TSmallDialog {
    Q_OBJECT
public:
    explicit TFormSmtpe(QWidget* owner);

    QSpinBox* UpDownHour;  // 0..23
    QSpinBox* UpDownMin;   // 0..59
    QSpinBox* UpDownSec;   // 0..59
    QSpinBox* UpDownFr;    // 0..74
    QSpinBox* UpDownFF;    // 0..99
};

extern TFormSmtpe* FormSmtpe;
