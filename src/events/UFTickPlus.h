#pragma once
// The delta-time dialog: the ticks since the previous event.
#include "ui/SmallDialog.h"

class QSpinBox;

class TFormTickPlus : public TSmallDialog {
    Q_OBJECT
public:
    explicit TFormTickPlus(QWidget* owner);

    QSpinBox* UpDown;  // 0..32767; preset and read by the caller
};

extern TFormTickPlus* FormTickPlus;
