#pragma once
// The list of XG value tables. In selection mode a parameter editor picks a
// table as a parameter's data kind (SelectedIndex after OK, an index into
// TableNames); in manager mode tables are created, edited, deleted and the
// shipped tables restored, each confirmed change saved to "xgtables.ini".
//
// Use: TFormSelXgTable dialog(owner, managerMode); dialog.SelectTable(kind);
// Dialogs().ExecModal(dialog); after result 1 read SelectedIndex.
#include "ui/SmallDialog.h"

#include <string>
#include <vector>

class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QSplitter;

class TFormSelXgTable : public TSmallDialog {
public:
    TFormSelXgTable(QWidget* owner, bool managerMode);

    std::vector<std::string> TableNames;  // row-aligned with ListBox1
    int SelectedIndex = -1;               // after OK: the selected row, -1 none
    bool ManagerMode = false;

    QListWidget* ListBox1 = nullptr;
    QSplitter* sSplitter1 = nullptr;
    QWidget* PanelTable = nullptr;
    QLabel* LabelUnit = nullptr;
    QLabel* LabelNotFound = nullptr;
    QListWidget* ListBoxTable = nullptr;
    QMenu* PopupMenu1 = nullptr;  // null in selection mode
    QAction* pmEdit = nullptr;
    QAction* pmCreate = nullptr;
    QAction* pmDel = nullptr;
    QAction* pmRestore = nullptr;

    void FillTables();
    // Selects the row of that exact name (when listed) and shows its values.
    void SelectTable(const std::string& name);
    void ListBox1Click();
    void pmCreateClick();
    void pmEditClick();
    void pmDelClick();
    void pmRestoreClick();
    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void FormShow() override;

private:
    void BuildPopupMenu();
    void ClearDetails();
    void SelectRow(int row);
    std::string SelectedName() const;
    void EditTable(const std::string& name);
};

// The dialog while it is shown.
extern TFormSelXgTable* FormSelXgTable;

// The table list for a parameter editor, preset to the current data kind:
// true after OK, with the name of the chosen table as the list holds it
// after the dialog, which may have created, deleted or restored tables
// (empty when no row was chosen).
bool ChooseXgTable(QWidget* owner, const std::string& currentKind, std::string& chosenName);
// The table list as manager: create, edit, delete and restore tables.
void ManageXgTables(QWidget* owner);
