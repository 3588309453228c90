// The table editor's operations on whole sections: the sections list (a
// click jumps to the section, its popup replaces a section's channel rows
// from another section or deletes a section) and the CASM Constructor.
#include "casm/ShownAs.h"
#include "casm/UFBrevanto.h"
#include "casm/UFCasmConstructor.h"
#include "casm/UFReplSect.h"
#include "model/CtabSections.h"
#include "services/Lang.h"
#include "ui/DialogService.h"
#include "ui/WindowSettings.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QTableView>

namespace {

// The bytes of the section a sections-list entry stands for.
std::string SectionOfItem(const QListWidgetItem& item)
{
    const QByteArray bytes = item.data(Qt::UserRole).toByteArray();
    return std::string(bytes.constData(), size_t(bytes.size()));
}

}  // namespace

void TFormBrevanto::BuildSectionCommands()
{
    connect(ListSections, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { ListSectionsClick(item->text()); });
    PopupMenuReplace = new QMenu(this);
    PopupMenuReplace->setObjectName("PopupMenuReplace");
    NewCommand(PopupMenuReplace, "pmRepl", "Replace section CASM from...", [this] { ReplaceSectionClick(); });
    NewCommand(PopupMenuReplace, "PmMenuReplDelete", "Delete section", [this] { DeleteSectionClick(); });
    ListSections->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ListSections, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // The entry under the mouse is the one the popup acts on.
        if (QListWidgetItem* item = ListSections->itemAt(at))
            ListSections->setCurrentItem(item);
        PopupMenuReplace->popup(ListSections->viewport()->mapToGlobal(at));
    });
}

// ---------------------------------------------------------------- jump

void TFormBrevanto::ListSectionsClick(const QString& name)
{
    const std::string section = name.toStdString();
    // In the channel orders repeated clicks step through the section's rows.
    if (SortMode != csFileOrder)
        for (int g = CurrentGridRow() + 1; g <= GridRowCount(); ++g)
            if (RowAt(g) && CellText(ColSection, g) == section) {
                ScrollRowToTop(g);
                return;
            }
    for (int g = 1; g <= GridRowCount(); ++g)
        if (RowAt(g) && CellText(ColSection, g) == section) {
            ScrollRowToTop(g);
            return;
        }
}

void TFormBrevanto::ScrollRowToTop(int gridRow)
{
    SetCurrentGridRow(gridRow);
    StringGrid1->scrollTo(StringGrid1->currentIndex(), QAbstractItemView::PositionAtTop);
}

// ---------------------------------------------------------------- delete, copy, replace

void TFormBrevanto::DeleteSectionRows(const std::string& name)
{
    DetachGrid();
    if (::DeleteSectionRows(CtabRows, name) > 0)
        mUndo->setEnabled(true);
}

void TFormBrevanto::CopySection(const std::string& target, const std::string& source)
{
    DetachGrid();
    const size_t before = CtabRows.size();
    const int copied = ::CopySection(CtabRows, target, source, WindowSettings().CasmColors());
    if (copied > 0 || CtabRows.size() != before)
        mUndo->setEnabled(true);
}

void TFormBrevanto::DeleteSectionClick()
{
    const QListWidgetItem* item = ListSections->currentItem();
    if (!item)
        return;
    if (WindowSettings().DelConfirm() &&
        !WindowSettings().YesNoDialog(this,
                                      LangText(403, "Do you want delete section?") + "\n" + item->text().toStdString(),
                                      LangText(110, "Confirmation")))
        return;
    DeleteSectionRows(SectionOfItem(*item));
    RefreshAll();
}

void TFormBrevanto::ReplaceSectionClick()
{
    const QListWidgetItem* item = ListSections->currentItem();
    if (!item)
        return;
    const QString target = item->text();
    TFormReplSect dialog(this);
    TShownAs<TFormReplSect> shown(FormReplSect, dialog);
    dialog.LabelSection->setText(dialog.LabelSection->text() + ": " + target);
    std::vector<std::string> sources;  // the bytes of the dialog's entries
    for (int i = 0; i < ListSections->count(); ++i)
        if (ListSections->item(i)->text() != target) {
            dialog.ListBox1->addItem(ListSections->item(i)->text());
            sources.push_back(SectionOfItem(*ListSections->item(i)));
        }
    if (Dialogs().ExecModal(dialog) == mrOk) {
        const QString source = dialog.GetSelectedSection();
        const int chosen = dialog.ListBox1->currentRow();
        const std::string sourceName =
            !source.isEmpty() && chosen >= 0 && size_t(chosen) < sources.size() ? sources[size_t(chosen)] : std::string();
        const int changed = ReplaceSectionChannels(CtabRows, SectionOfItem(*item), sourceName,
                                                   WindowSettings().CasmColors());
        if (changed > 0)
            mUndo->setEnabled(true);
        WindowSettings().ShowInfoMessage(this, target.toStdString(),
                                         "Replaced from " + source.toStdString() + " : " + std::to_string(changed));
    }
    FillGrid();
    ShowMarkedCount();
}

void TFormBrevanto::RefreshAll()
{
    FillGrid();
    RefillSectionList();
    ShowMarkedCount();
}

void TFormBrevanto::RefillSectionList()
{
    Sections = DistinctSectionNames(CtabRows);
    ListSections->clear();
    FillSectionList();
}

void TFormBrevanto::OpenCasmConstructor()
{
    TFormCasmConstructor constructor(*this);
    TShownAs<TFormCasmConstructor> shown(FormCasmConstructor, constructor);
    Dialogs().ExecModal(constructor);
}
