#pragma once
// The key-signature dialog: sharps or flats and major or minor.
#include "ui/SmallDialog.h"

class QComboBox;
class TRadioGroup;

class TFormKeySig : public TSmallDialog {
    Q_OBJECT
public:
    explicit TFormKeySig(QWidget* owner);

    QComboBox* ComboBox1;      // item = sharps (or -flats) + 7
    TRadioGroup* RadioGroup1;  // 0 major, 1 minor
};

extern TFormKeySig* FormKeySig;
