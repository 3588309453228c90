#include "casm/UFChordRT.h"

TFormChordRootType* FormChordRootType = nullptr;

TFormChordRootType::TFormChordRootType(QWidget* owner)
    : TChordPickerDialog(owner, "FormChordRootType", 212, "Assign Chord Root & Chord Type ", "    Use for all")
{
    RadioGroupChordRoot = AddChordRootGroup();
    RadioGroupChordType = AddChordTypeGroup();
    resize(673, 457);
    ScaleWhenAsked();
}
