#pragma once
// The tempo dialog: beats per minute.
#include "events/SingleValueDialog.h"

class TFormTempo : public TSingleValueDialog {
    Q_OBJECT
public:
    explicit TFormTempo(QWidget* owner);

    QSpinBox* UpDown;  // 1..480; preset and read by the caller
};

extern TFormTempo* FormTempo;
