#pragma once
// "Select controllers": the controllers of "Control.ini" with a check each;
// the unchecked ones are kept in the settings' [SelControllers] as 0.
#include "ui/SmallDialog.h"

#include <vector>

class QListWidget;

class TFormControllers : public TSmallDialog {
    Q_OBJECT
public:
    explicit TFormControllers(QWidget* owner);

    QListWidget* CheckListBox1;

    // One checkable item per named controller; checked unless the settings
    // hold 0 for it. Empty without "Control.ini".
    void FillList();
    // [SelControllers] rewritten: a 0 for every unchecked item.
    void SaveChoices();
    // The controller numbers of the checked items.
    std::vector<int> CheckedControllers() const;
    void SetAllChecked(bool on);

    void done(int result) override;
};

extern TFormControllers* FormControllers;
