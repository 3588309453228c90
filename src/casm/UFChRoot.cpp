#include "casm/UFChRoot.h"

TFormChordRoot* FormChordRoot = nullptr;

TFormChordRoot::TFormChordRoot(QWidget* owner)
    : TChordPickerDialog(owner, "FormChordRoot", 209, "Assign Chord Root", "  Use for all")
{
    RadioGroupChordRoot = AddChordRootGroup();
    resize(382, 376);
    ScaleWhenAsked();
}
