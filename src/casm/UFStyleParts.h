#pragma once
// The style parts of a section group ticked in a check list, beside the
// parts of the style that no group serves yet. The group's section names
// that are no style part can follow the parts in the list, ticked: unticking
// one takes it out of the group.
#include "casm/CasmDialog.h"
#include "model/StyleParts.h"

#include <string>
#include <vector>

class QListWidget;
class QMenu;
class QAction;
class QLabel;
class QPushButton;

class TFormStyleParts : public TCasmDialog {
    Q_OBJECT
public:
    explicit TFormStyleParts(QWidget* owner);

    QListWidget* CheckListBox1;
    QLabel* LabelUnused;
    QListWidget* ListBoxUnused;
    QPushButton* ButtonOK;
    QPushButton* ButtonCancel;
    QMenu* PopupMenu1;
    QAction* pmCheckAll;
    QAction* pmUncheckAll;
    QAction* pmCheckUnused;

    // The parts of the style's markers that no group of CasmList serves.
    STYLE_PARTS Unused;

    void SetParts(const STYLE_PARTS& parts);
    STYLE_PARTS GetParts() const;
    // Lists the names (as stored) after the parts, ticked.
    void SetOtherNames(const std::vector<std::string>& names);
    // The listed other names still ticked, in their order, as stored.
    std::vector<std::string> GetOtherNames() const;
    void pmCheckAllClick() { TickAll(true); }
    void pmUncheckAllClick() { TickAll(false); }
    void pmCheckUnusedClick();

protected:
    void FormShow() override;

private:
    void TickAll(bool ticked);
};

extern TFormStyleParts* FormStyleParts;
