#pragma once
// Assigns a source chord root.
#include "casm/ChordPicker.h"

class TFormChordRoot : public TChordPickerDialog {
    Q_OBJECT
public:
    explicit TFormChordRoot(QWidget* owner);
    TRadioGroup* RadioGroupChordRoot;
};

extern TFormChordRoot* FormChordRoot;
