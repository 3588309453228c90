/*
 * Lists the XG value tables kept by XgTables and, for the selected one, its lines, its unit and
 * its default text. FillTables refills the rows and TableNames together, so a row number indexes
 * TableNames directly. Every selection change goes through ListBox1Click, which rebuilds the
 * detail pane from XgTables. In manager mode a context menu creates, edits, deletes or restores
 * tables, and each action ends with a refill and a reselection. In selection mode done stores the
 * chosen row in SelectedIndex on OK, and ChooseXgTable turns that row back into a name.
 */
#include "xg/UFSelXgTable.h"

#include "services/Func.h"
#include "services/Lang.h"
#include "services/XgTables.h"
#include "ui/DialogService.h"
#include "ui/DisplayText.h"
#include "ui/WindowSettings.h"
#include "xg/UFTableEdit.h"
#include "xg/XgAsk.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

TFormSelXgTable* FormSelXgTable = nullptr;

namespace {

constexpr const char* kNamePrefix = "TABLE";

// Table texts are bytes of the file, shown by the program's text rule.
QString Q(const std::string& text)
{
    return DisplayText(text);
}

// Only names that begin with "TABLE" and say more than that are tables.
bool IsTableName(const std::string& name)
{
    // The length test makes "TABLE" itself (5 characters) fail, while "TABLEA" passes.
    return name.size() > 5 && name.compare(0, 5, kNamePrefix) == 0;
}

}  // namespace

TFormSelXgTable::TFormSelXgTable(QWidget* owner, bool managerMode)
    : TSmallDialog(owner, "FormSelXgTable"), ManagerMode(managerMode)
{
    setWindowTitle(managerMode ? "XG Tables" : "Select Xg Table");
    auto* layout = new QHBoxLayout(Client);
    sSplitter1 = new QSplitter(Client);
    ListBox1 = new QListWidget(sSplitter1);
    ListBox1->setObjectName("ListBox1");
    PanelTable = new QWidget(sSplitter1);
    auto* details = new QVBoxLayout(PanelTable);
    LabelUnit = new QLabel(PanelTable);
    LabelNotFound = new QLabel(PanelTable);
    ListBoxTable = new QListWidget(PanelTable);
    ListBoxTable->setObjectName("ListBoxTable");
    details->addWidget(LabelUnit);
    details->addWidget(LabelNotFound);
    details->addWidget(ListBoxTable, 1);
    sSplitter1->setStretchFactor(0, 2);
    sSplitter1->setStretchFactor(1, 1);
    layout->addWidget(sSplitter1);
    // A mouse click makes a row current before it selects it: the details
    // follow the selection, which is whole by then for clicks and keys alike.
    connect(ListBox1, &QListWidget::itemSelectionChanged, this, [this] { ListBox1Click(); });
    // Only the manager gets the menu. The chooser turns the context menu off, so a right click
    // shows nothing.
    if (managerMode) {
        ButtonCancel->hide();
        BuildPopupMenu();
    } else {
        ListBox1->setContextMenuPolicy(Qt::NoContextMenu);
    }
    resize(560, 400);
    ApplyWindowScale(*this);
    // The list is filled last because FillTables also clears the detail labels and list, so those
    // must exist first.
    FillTables();
}

void TFormSelXgTable::BuildPopupMenu()
{
    PopupMenu1 = new QMenu(this);
    pmEdit = PopupMenu1->addAction(LangQ(480, "Edit"), this, &TFormSelXgTable::pmEditClick);
    pmCreate = PopupMenu1->addAction(LangQ(481, "Create"), this, &TFormSelXgTable::pmCreateClick);
    pmDel = PopupMenu1->addAction(LangQ(598, "Delete"), this, &TFormSelXgTable::pmDelClick);
    PopupMenu1->addSeparator();
    pmRestore = PopupMenu1->addAction(LangQ(711, "Restore default tables"), this, &TFormSelXgTable::pmRestoreClick);
    // Edit and Delete act on a chosen table only.
    connect(PopupMenu1, &QMenu::aboutToShow, this, [this] {
        const bool chosen = !SelectedName().empty();
        pmEdit->setEnabled(chosen);
        pmDel->setEnabled(chosen);
    });
    ListBox1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ListBox1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(ListBox1->viewport()->mapToGlobal(at)); });
}

void TFormSelXgTable::FillTables()
{
    std::vector<std::string> lines;
    XgTables.GetTableList(lines);
    {
        // Signals are blocked so that clearing and refilling do not run ListBox1Click once per
        // row; the details are cleared once afterwards. Row -1 leaves no table current.
        const QSignalBlocker quiet(ListBox1);
        ListBox1->clear();
        for (const std::string& line : lines)
            ListBox1->addItem(Q(line));
        ListBox1->setCurrentRow(-1);
    }
    ClearDetails();
    // The names are read after the rows, from the same XgTables state, so row n of ListBox1 stands
    // for TableNames[n].
    XgTables.GetTableNames(TableNames);
}

void TFormSelXgTable::ClearDetails()
{
    ListBoxTable->clear();
    LabelUnit->clear();
    LabelNotFound->clear();
}

std::string TFormSelXgTable::SelectedName() const
{
    // A current item that is not selected (for example after clearSelection) counts as no table. A
    // row beyond TableNames also gives an empty name, so callers test for empty.
    const QListWidgetItem* item = ListBox1->currentItem();
    const int row = item && item->isSelected() ? ListBox1->row(item) : -1;
    return row >= 0 && row < int(TableNames.size()) ? TableNames[size_t(row)] : std::string();
}

void TFormSelXgTable::SelectRow(int row)
{
    // With signals blocked, ListBox1Click runs exactly once, below. For -1 the selection is
    // cleared as well, so SelectedName then reports no table.
    const QSignalBlocker quiet(ListBox1);
    ListBox1->setCurrentRow(row);
    if (row < 0)
        ListBox1->clearSelection();
    ListBox1Click();
}

void TFormSelXgTable::SelectTable(const std::string& name)
{
    // The details are cleared first, so a name that is not listed leaves the pane empty and the
    // list unchanged.
    ClearDetails();
    for (size_t row = 0; row < TableNames.size(); ++row)
        if (TableNames[row] == name) {
            SelectRow(int(row));
            return;
        }
}

void TFormSelXgTable::ListBox1Click()
{
    ClearDetails();
    const std::string name = SelectedName();
    if (name.empty())
        return;
    std::vector<std::string> lines;
    XgTables.GetLines(name, lines);
    for (const std::string& line : lines)
        ListBoxTable->addItem(Q(line));
    // ClearDetails left the labels empty, so the default line appears only when the table has a
    // non-empty not-found text.
    LabelUnit->setText(LangQ(709, "Unit") + ": " + Q(XgTables.GetUnit(name)));
    const std::string notFound = XgTables.GetNotFound(name);
    if (!notFound.empty())
        LabelNotFound->setText(LangQ(658, "Default") + ": " + Q(notFound));
}

void TFormSelXgTable::EditTable(const std::string& name)
{
    // The editor lives on the stack for its modal run, and FormTableEdit points at it only while
    // it runs.
    TFormTableEdit editor(this, name);
    FormTableEdit = &editor;
    Dialogs().ExecModal(editor);
    FormTableEdit = nullptr;
}

void TFormSelXgTable::pmCreateClick()
{
    std::string name = kNamePrefix;
    // The prompt starts with "TABLE", so the user types only the rest. Cancel leaves everything as
    // it was.
    if (!WindowSettings().InputText(this, "Name", "Enter table name ...", name))
        return;
    // Surrounding spaces are dropped. A result that is no table name, such as a bare "TABLE", is
    // dropped without a message.
    name = Q(name).trimmed().toStdString();
    if (!IsTableName(name))
        return;
    if (XgTables.TableExists(name)) {
        WindowSettings().ShowErrorMessage(this, LangText(708, "Table already exists") + ": " + name,
                                          LangText(366, "Error"));
        return;
    }
    EditTable(name);
    FillTables();
    // After the editor closes, the list is refilled and its last row selected.
    SelectRow(ListBox1->count() - 1);
}

void TFormSelXgTable::pmEditClick()
{
    const std::string name = SelectedName();
    if (name.empty())
        return;
    // The row is read before the edit so that the same position is selected again after the
    // refill.
    const int row = ListBox1->currentRow();
    EditTable(name);
    FillTables();
    SelectRow(row);
}

void TFormSelXgTable::pmDelClick()
{
    const std::string name = SelectedName();
    if (name.empty() || !AskDelete(this, LangText(710, "Delete table") + " " + name + " ?"))
        return;
    const int row = ListBox1->currentRow();
    XgTables.DeleteTable(name);
    // The table file is written only when it is open. A failed write is reported with the file
    // path, but the list is refilled anyway.
    if (XgTables.IsOpen() && !XgTables.Save())
        ShowUnableToSave(this, DataFolder + XGTABLES::kFileName);
    FillTables();
    // The row above is selected: deleting row 3 selects row 2, and deleting row 0 selects -1,
    // which means nothing is selected.
    SelectRow(row - 1);
}

void TFormSelXgTable::pmRestoreClick()
{
    if (!AskDelete(this, LangText(712, "Really restore tables ?")))
        return;
    XgTables.RestoreDefaults();
    FillTables();
}

void TFormSelXgTable::done(int result)
{
    // SelectedIndex changes only on OK; Cancel keeps the -1 it was built with. A current row that
    // is not selected also gives -1.
    if (result == mrOk) {
        const QListWidgetItem* item = ListBox1->currentItem();
        SelectedIndex = item && item->isSelected() ? ListBox1->row(item) : -1;
    }
    TSmallDialog::done(result);
}

void TFormSelXgTable::FormShow()
{
    // The row height comes from the font's "Yy" box, so rows follow the scaled font.
    const int rowHeight = QFontMetrics(font()).boundingRect("Yy").height();
    for (QListWidget* list : {ListBox1, ListBoxTable})
        list->setStyleSheet(QString("QListWidget::item { height: %1px; }").arg(rowHeight));
}

bool TFormSelXgTable::eventFilter(QObject* watched, QEvent* event)
{
    // The base filter runs first and its answer is returned unchanged; this step only moves the
    // button. Example: Panel1 300 wide and a button 80 wide put the button at x 110.
    const bool handled = TSmallDialog::eventFilter(watched, event);
    // The manager has no Cancel: its one button stands in the middle.
    if (ManagerMode && watched == Panel1 && event->type() == QEvent::Resize)
        ButtonOK->move((Panel1->width() - ButtonOK->width()) / 2, ButtonOK->y());
    return handled;
}

namespace {

int RunTableList(TFormSelXgTable& dialog)
{
    // FormSelXgTable points at the dialog only while its modal loop runs.
    FormSelXgTable = &dialog;
    const int result = Dialogs().ExecModal(dialog);
    FormSelXgTable = nullptr;
    return result;
}

}  // namespace

bool ChooseXgTable(QWidget* owner, const std::string& currentKind, std::string& chosenName)
{
    TFormSelXgTable dialog(owner, false);
    dialog.SelectTable(currentKind);
    if (RunTableList(dialog) != mrOk)
        return false;
    // The index is read against TableNames as the list stands after the dialog. A -1 or
    // out-of-range index gives an empty name, but the call still returns true.
    const int index = dialog.SelectedIndex;
    chosenName = index >= 0 && index < int(dialog.TableNames.size()) ? dialog.TableNames[size_t(index)] : std::string();
    return true;
}

void ManageXgTables(QWidget* owner)
{
    TFormSelXgTable dialog(owner, true);
    RunTableList(dialog);
}
