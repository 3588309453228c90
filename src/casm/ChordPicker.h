#pragma once
// What the three chord pickers share: a main panel with their radio groups
// and "Use for all", and "&Assign" / "&Cancel" below. They only present
// the choice: the caller presets the groups' item indexes and reads them,
// and "Use for all", after "&Assign".
#include "casm/CasmDialog.h"

class QCheckBox;
class QHBoxLayout;
class QPushButton;
class TRadioGroup;

class TChordPickerDialog : public TCasmDialog {
    Q_OBJECT
public:
    QCheckBox* CheckBoxAll;
    QPushButton* ButtonAssign;
    QPushButton* ButtonCancel;

protected:
    // useForAll: the designed caption, with its leading blanks.
    TChordPickerDialog(QWidget* owner, const char* name, int captionNumber, const char* caption,
                       const char* useForAll);
    TRadioGroup* AddChordRootGroup();
    TRadioGroup* AddChordTypeGroup();
    QHBoxLayout* MainRow() const { return mainRow_; }

private:
    QHBoxLayout* mainRow_;
};
