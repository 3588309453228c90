#pragma once
// The tempo dialog: beats per minute.
#include "ui/SmallDialog.h"

class QLabel;
class QSpinBox;

class TFormTempo : public TSmallDialog {
    Q_OBJECT
public:
    explicit TFormTempo(QWidget* owner);

    QLabel* Label1;
    QSpinBox* UpDown;  // 1..480; preset and read by the caller
};

extern TFormTempo* FormTempo;
