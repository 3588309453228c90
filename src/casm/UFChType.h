#pragma once
// Assigns a source chord type, by name or by its picture.
#include "casm/ChordPicker.h"

class QToolButton;

class TFormChordType : public TChordPickerDialog {
    Q_OBJECT
public:
    explicit TFormChordType(QWidget* owner);
    TRadioGroup* RadioGroupChordType;
    QToolButton* sSpeedButton1;

    // Opens the chord pictures on the current type (type 0 without one);
    // the first type ticked there after OK becomes the choice.
    void sSpeedButton1Click();
};

extern TFormChordType* FormChordType;
