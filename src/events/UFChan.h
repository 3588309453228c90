#pragma once
// The channel dialog: a channel (or port) counted from 1; the caller may replace the caption.
#include "ui/SmallDialog.h"

class QSpinBox;

class TFormChan : public TSmallDialog {
    Q_OBJECT
public:
    explicit TFormChan(QWidget* owner);

    QSpinBox* UpDown;  // 1..16; preset and read by the caller
};

extern TFormChan* FormChan;
