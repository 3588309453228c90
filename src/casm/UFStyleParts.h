#pragma once
// The style parts of a section group ticked in a check list, beside the
// parts of the style that no group serves yet.
#include "casm/CasmDialog.h"
#include "model/StyleParts.h"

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
    void pmCheckAllClick() { TickAll(true); }
    void pmUncheckAllClick() { TickAll(false); }
    void pmCheckUnusedClick();

protected:
    void FormShow() override;

private:
    void TickAll(bool ticked);
};

extern TFormStyleParts* FormStyleParts;
