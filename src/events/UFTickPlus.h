#pragma once
// The delta-time dialog: the ticks since the previous event.
#include "events/SingleValueDialog.h"

class TFormTickPlus : public TSingleValueDialog {
    Q_OBJECT
public:
    explicit TFormTickPlus(QWidget* owner);

    QSpinBox* UpDown;  // 0..32767 (a caller may widen it); preset and read by the caller
};

extern TFormTickPlus* FormTickPlus;
