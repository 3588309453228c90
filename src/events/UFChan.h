#pragma once
// The channel dialog: a channel (or port) counted from 1; the caller may replace the caption.
#include "events/SingleValueDialog.h"

class TFormChan : public TSingleValueDialog {
    Q_OBJECT
public:
    explicit TFormChan(QWidget* owner);

    QSpinBox* UpDown;  // 1..16; preset and read by the caller
};

extern TFormChan* FormChan;
