#pragma once
// Assigns a source chord root and chord type at once.
#include "casm/ChordPicker.h"

class TFormChordRootType : public TChordPickerDialog {
    Q_OBJECT
public:
    explicit TFormChordRootType(QWidget* owner);
    TRadioGroup* RadioGroupChordRoot;
    TRadioGroup* RadioGroupChordType;
};

extern TFormChordRootType* FormChordRootType;
