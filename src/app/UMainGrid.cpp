// The main window's event grid: refreshing it from the style's events, the
// marker, text and channel lists, the row marks and the gestures that set
// them, the section status and the note-pair message.
#include "app/UFMessage.h"
#include "app/UMain.h"
#include "services/Func.h"
#include "services/Lang.h"
#include "ui/AlphaColors.h"
#include "ui/DialogService.h"
#include "ui/DisplayText.h"
#include "ui/EventGridDelegate.h"
#include "ui/EventGridModel.h"
#include "ui/FontDialog.h"
#include "ui/Keyboard.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include "ui/EventGridView.h"
#include "ui/SmallDialog.h"

namespace {

// List items keep the text's bytes beside what they show, so a lookup
// compares the bytes the file holds.
constexpr int kBytesRole = Qt::UserRole + 1;

// The item shows the display form of the text and keeps the raw bytes under kBytesRole, so
// FindMarker and FindText are given the bytes the file holds, even where the display form differs.
void InsertTextItem(QListWidget* list, int position, const std::string& bytes)
{
    auto* item = new QListWidgetItem(DisplayText(bytes));
    item->setData(kBytesRole, QByteArray(bytes.data(), qsizetype(bytes.size())));
    list->insertItem(position, item);
}

// One list of texts follows what changed in the events it lists (rows:
// the events' rows, in order): only the changed items are replaced.
void FollowTextList(QListWidget* list, const TEventGridModel::TextsChange& change, const std::vector<int>& rows,
                    const MIDI_EVENT_LIST& events)
{
    // A change that touches neither list's items leaves the list exactly as it is.
    if (!change.Any())
        return;
    int first = change.First, inserted = change.Inserted;
    // A full change clears the list and fills it again from every listed row.
    if (change.All) {
        list->clear();
        first = 0;
        inserted = int(rows.size());
    } else {
        // Each takeItem at the same index moves the next item into place, and the item taken is
        // deleted here; with First 2 and Removed 3, the old items 2, 3 and 4 go.
        for (int i = 0; i < change.Removed; ++i)
            delete list->takeItem(first);
    }
    // The loop also stops at the end of rows, so an Inserted count running past the listed events
    // reads no row that does not exist.
    for (int i = first; i < first + inserted && i < int(rows.size()); ++i)
        InsertTextItem(list, i, events.Get(rows[size_t(i)])->GetDataText());
}

// An index with no item gives an empty string.
std::string ItemBytes(const QListWidget* list, int index)
{
    const QListWidgetItem* item = list->item(index);
    if (!item)
        return {};
    const QByteArray bytes = item->data(kBytesRole).toByteArray();
    return std::string(bytes.constData(), size_t(bytes.size()));
}

}  // namespace

void TMain::ConnectGrid()
{
    RepaintWholeRowsOnMove(EventGrid);
    // rowMoves_ counts every change of the current row, including those made while restoringRow_
    // suppresses the click.
    connect(EventGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        ++rowMoves_;
        if (!restoringRow_)
            StringGrid1Click();
    });
    // A click on the current row moves nothing but still counts as a click.
    connect(EventGrid, &QAbstractItemView::pressed, this, [this] {
        // GridEventFilter saved the count when the button went down: if the count is equal, the
        // press moved nothing and the click is passed on here; if the press moved the row,
        // currentRowChanged has already handled it.
        if (rowMoves_ == rowMovesAtPress_)
            StringGrid1Click();
    });
    connect(MarkersList, &QListWidget::currentRowChanged, this, [this](int index) {
        // A cleared list or a setCurrentRow(-1) reports -1, which is no click.
        if (index >= 0)
            ListBoxMarkersClick(index);
    });
    connect(TextsList, &QListWidget::currentRowChanged, this, [this](int index) {
        if (index >= 0)
            ListBoxAllClick(index);
    });

    auto command = [this](QAction* action, void (TMain::*handler)()) { ConnectCommand(action, handler); };
    command(pmSelectUnselect, &TMain::pmSelectUnselectClick);
    command(pmSelSect, &TMain::pmSelSectClick);
    command(pmSelectAll, &TMain::pmSelectAllClick);
    command(pmUnSelSect, &TMain::pmUnSelSectClick);
    command(pmUnselectAll, &TMain::pmUnselectAllClick);
    command(mSelSection, &TMain::mSelSectionClick);
    command(mSelAll, &TMain::pmSelectAllClick);
    command(mUnselSection, &TMain::pmUnSelSectClick);
    command(mUnselAll, &TMain::pmUnselectAllClick);
    command(pmUseColor, &TMain::mUseColorClick);
    command(pmGradient, &TMain::pmGradientClick);
    command(pmAlignLeft, &TMain::pmCommentAlignLeftClick);
    command(pmFont, &TMain::mFontClick);
    // The settings tick these when they are read; the painter follows.
    for (QAction* option : {pmUseColor, pmGradient, pmAlignLeft})
        connect(option, &QAction::toggled, this, [this] { ApplyGridOptions(); });
    // The colour mapping starts ticked; when this changes the tick, the toggled connection above
    // applies it to the painter.
    pmUseColor->setChecked(true);
}

void TMain::ApplyGridOptions()
{
    // The left alignment is also kept in the window's AlignLeft as well as in the painter.
    GridDelegate->ColorMapping = pmUseColor->isChecked();
    GridDelegate->Gradient = pmGradient->isChecked();
    GridDelegate->AlignLeft = AlignLeft = pmAlignLeft->isChecked();
    EventGrid->viewport()->update();
}

bool TMain::GridEventFilter(QObject* watched, QEvent* event)
{
    if (watched == EventGrid->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            // The count taken here is what the pressed handler in ConnectGrid compares with.
            rowMovesAtPress_ = rowMoves_;
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            // The double click stands where the first click's mouse-up was;
            // its own position is taken so that no release order matters.
            const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
            // rowAt and columnAt give -1 outside the cells, and StringGrid1DblClick ignores a row
            // below zero.
            MouseUpRow = EventGrid->rowAt(at.y());
            MouseUpColumn = EventGrid->columnAt(at.x());
            StringGrid1DblClick(MouseUpRow, MouseUpColumn);
        } else if (event->type() == QEvent::MouseButtonRelease) {
            const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
            MouseUpRow = EventGrid->rowAt(at.y());
            MouseUpColumn = EventGrid->columnAt(at.x());
        }
        // The viewport's mouse events are only watched; the view still handles them.
        return false;
    }
    if (watched == EventGrid && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // A true result from StringGrid1KeyDown keeps the key from the grid.
        return StringGrid1KeyDown(key->key(), key->modifiers());
    }
    return false;
}

// --------------------------------------------------------------- refreshing

void TMain::RefreshEventGrid()
{
    // With no events, the commands are switched off and the grid is emptied, and there is no row
    // to restore.
    if (StyleEvents->Count() == 0) {
        EnableEventCommands();
        ClearEventRow(0);
        return;
    }
    const int before = CurrentRow();
    // The model's refresh resets the current row; the flag keeps that from counting as a click,
    // and FollowGridEdit clears it.
    restoringRow_ = true;
    GridModel->Refresh();
    FollowGridEdit(before);
}

void TMain::FollowGridEdit(int rowBefore)
{
    EnableEventCommands();
    if (StyleEvents->Count() == 0) {
        ClearEventRow(0);
        return;
    }
    // rowBefore is clamped into the grid: with 8 rows, a rowBefore of 10 gives row 7, and -1 gives
    // row 0, and in both cases the row differs, so the click below runs.
    int row = std::max(0, rowBefore);
    // The current column is kept, so the cursor stays in the same field after an edit.
    const int column = std::max(0, EventGrid->currentIndex().column());
    restoringRow_ = true;
    if (row >= GridModel->RowCount())
        row = GridModel->RowCount() - 1;
    EventGrid->setCurrentIndex(GridModel->index(row, column));
    // A row the edit moved (clamped to the last one) is a new current
    // row: its section and note pair are shown as for any other move.
    if (row != rowBefore)
        StringGrid1Click();
    restoringRow_ = false;
    EventGrid->viewport()->update();
    // The marker and text lists take only what the model recorded as changed.
    FillTextLists();
}

void TMain::ClearEventRow(int row)
{
    // The one use empties the grid down to its first row.
    if (row != 0)
        return;
    restoringRow_ = true;
    GridModel->Clear();
    // The current index is put back on row 0 in the same column.
    EventGrid->setCurrentIndex(GridModel->index(0, std::max(0, EventGrid->currentIndex().column())));
    restoringRow_ = false;
}

void TMain::RefreshCurrentRow()
{
    const int row = CurrentRow();
    if (row < 0)
        return;
    GridModel->RefreshRow(row);
    EventGrid->viewport()->update();
    FillTextLists();
}

void TMain::FillTimeColumn()
{
    GridModel->FillTimeColumn();
}

void TMain::FillTextLists()
{
    // Both changes are taken before the check, even when only one of them has anything.
    const TEventGridModel::TextsChange markers = GridModel->TakeMarkersChange();
    const TEventGridModel::TextsChange texts = GridModel->TakeTextsChange();
    if (!markers.Any() && !texts.Any())
        return;
    // As after a refill, neither list has a current item and no section's
    // channels are shown; no click is passed on.
    for (QListWidget* list : {MarkersList, TextsList}) {
        // setCurrentRow(-1) reports -1, which the list handlers in ConnectGrid skip.
        list->setCurrentRow(-1);
        list->clearSelection();
    }
    ChannelsList->clear();
    FollowTextList(MarkersList, markers, GridModel->MarkerRows(), *StyleEvents);
    FollowTextList(TextsList, texts, GridModel->TextRows(), *StyleEvents);
}

void TMain::SetEventGridRow(int row)
{
    // A row outside the grid is ignored; otherwise the change of current row fires the same click
    // as a user's move, unless restoringRow_ is set.
    if (row < 0 || row >= GridModel->RowCount())
        return;
    const QModelIndex index = GridModel->index(row, std::max(0, EventGrid->currentIndex().column()));
    EventGrid->setCurrentIndex(index);
    EventGrid->scrollTo(index);
}

void TMain::PaintEventRow(int row)
{
    GridModel->RepaintRow(row);
}

void TMain::ShowMarkCount()
{
    // Panel 6 is shared with the note-pair message that StringGrid1Click writes.
    StatusPanels[6]->setText(LangQ(124, "Selected events:") + " " + QString::number(CountMarkedRows()));
}

void TMain::ShowSectionStatus()
{
    // While a file is being read, the section panel is left alone.
    if (Reading)
        return;
    StatusPanels[5]->setText(DisplayText(SectionAtRow(*StyleEvents, CurrentRow())));
}

bool TMain::GetSectionChannels(const std::string& name)
{
    // The channels used in the named section go into ChannelInfo, which ListBoxMarkersClick reads
    // afterwards.
    return StyleEvents->GetSectionChannels(ChannelInfo.data(), name);
}

void TMain::ApplyGridColors()
{
    QPalette palette = EventGrid->palette();
    palette.setColor(QPalette::Base, GetFormColor());
    palette.setColor(QPalette::Window, GetFormColor());
    EventGrid->setPalette(palette);
    GridDelegate->PanelColor = GetPanelColor();
    GridDelegate->PanelFontColor = GetFontColor();
    // The colour options are applied again, and that also repaints the grid.
    ApplyGridOptions();
}

int TMain::CurrentRow() const
{
    const QModelIndex index = EventGrid->currentIndex();
    // Gives -1 when the grid has no current index.
    return index.isValid() ? index.row() : -1;
}

MIDI_EVENT* TMain::CurrentEvent() const
{
    const int row = CurrentRow();
    // With fewer than two rows, or on a row the model holds no event for, there is no current
    // event.
    if (GridModel->RowCount() < 2 || row < 0 || !GridModel->HasEvent(row))
        return nullptr;
    return StyleEvents->Get(row);
}

// -------------------------------------------------------------------- marks

void TMain::ToggleMark(int row)
{
    GridModel->ToggleMark(row);
    PaintEventRow(row);
    ShowMarkCount();
}

void TMain::SetMark(int row, bool flag)
{
    // Unlike ToggleMark, this neither repaints the row nor updates the count; the caller does
    // that.
    GridModel->SetMark(row, flag);
}

int TMain::CountMarkedRows() const
{
    return GridModel->CountMarkedRows();
}

void TMain::MarkSection(const std::string& name, bool flag)
{
    // A negative start means the section was not found: the marks, count and row are left as they
    // are.
    const int start = GridModel->MarkSection(name, flag);
    if (start < 0)
        return;
    ShowMarkCount();
    SetEventGridRow(start);
    EventGrid->viewport()->update();
}

// ----------------------------------------------------------------- handlers

void TMain::StringGrid1Click()
{
    if (Deleting)
        return;
    ShowSectionStatus();
    const int row = CurrentRow();
    // Ctrl and Shift mark rows only when the user moved the row; a rebuild
    // that moves it toggles no mark, whatever keys are held meanwhile.
    const bool gesture = !restoringRow_;
    // A false result from the model's Click ends the handling here, and panel 6 keeps its text.
    if (!GridModel->Click(row, gesture && IsCtrlDown(), gesture && IsShiftDown()))
        return;
    // The mark count on panel 6 gives way to the note-pair message, or to an empty panel when
    // there is none.
    StatusPanels[6]->clear();
    if (GridModel->HasEvent(row)) {
        const std::string message = NotePairMessage(*StyleEvents, row);
        if (!message.empty())
            StatusPanels[6]->setText(QString::fromStdString(message));
    }
}

void TMain::StringGrid1DblClick(int row, int column)
{
    if (row < 0 || row >= GridModel->RowCount())
        return;
    // A double click on the number or selection column toggles that row's mark; any other column
    // edits.
    if (column == TEventGridModel::ColN || column == TEventGridModel::ColSel)
        ToggleMark(row);
    else
        EditDblClick(column);
}

bool TMain::StringGrid1KeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    // While a file is being read, every key is taken and does nothing.
    if (Reading)
        return true;
    const bool shift = modifiers.testFlag(Qt::ShiftModifier);
    // Ctrl+Shift+D shows where the application data is kept.
    if (key == Qt::Key_D && shift && modifiers.testFlag(Qt::ControlModifier)) {
        ShowInfoMessage(this, DataFilePath(""), "Application data directory");
        return true;
    }
    const int row = CurrentRow();
    if (row < 0)
        return false;
    // Shift+arrow toggles the row the move lands on and returns false so that the grid still
    // moves: from row 4, Shift+Down toggles row 5 and the cursor goes to 5.
    if (shift) {
        // The move that follows toggles the range from the anchor.
        if (key == Qt::Key_Down && row + 1 < GridModel->RowCount())
            ToggleMark(row + 1);
        else if (key == Qt::Key_Up && row >= 1)
            ToggleMark(row - 1);
        return false;
    }
    // The keypad's "-" clears every mark.
    if (key == Qt::Key_Minus && modifiers.testFlag(Qt::KeypadModifier)) {
        pmUnselectAllClick();
        return true;
    }
    // Insert toggles the mark and steps down one row: on row 3 of 10 it marks row 3 and moves to
    // 4; on the last row it only toggles.
    if (key == Qt::Key_Insert) {
        GridModel->ToggleMark(row);
        PaintEventRow(row);
        if (row + 1 < GridModel->RowCount())
            SetEventGridRow(row + 1);
        ShowMarkCount();
        return true;
    }
    // Anything not handled above goes to the edit keys.
    return EditKeyDown(key, modifiers);
}

void TMain::ListBoxMarkersClick(int index)
{
    TextsList->setCurrentRow(-1);
    TextsList->clearSelection();
    const std::string text = ItemBytes(MarkersList, index);
    // The marker is looked up by its file bytes; when it is not found, the grid row and the
    // channel list stay as they were.
    const int row = StyleEvents->FindMarker(text);
    if (row < 0)
        return;
    SetEventGridRow(row);
    ChannelsList->clear();
    // The channels are listed 1-based, so ChannelInfo[0] shows as "Chan 1".
    if (GetSectionChannels(text))
        for (int channel = 0; channel < 16; ++channel)
            if (ChannelInfo[size_t(channel)].Used)
                ChannelsList->addItem("Chan " + QString::number(channel + 1));
}

void TMain::ListBoxAllClick(int index)
{
    MarkersList->setCurrentRow(-1);
    MarkersList->clearSelection();
    ChannelsList->clear();
    // The marker list was cleared above, so a text's jump shows no section channels.
    const int row = StyleEvents->FindText(ItemBytes(TextsList, index));
    if (row >= 0)
        SetEventGridRow(row);
}

void TMain::pmSelectUnselectClick()
{
    if (!isActiveWindow() || Reading)
        return;
    // Goes the same way as the Insert key: it toggles the row and steps down.
    StringGrid1KeyDown(Qt::Key_Insert, Qt::NoModifier);
}

void TMain::pmSelectAllClick()
{
    if (!isActiveWindow())
        return;
    GridModel->SetAllMarks(true);
    EventGrid->viewport()->update();
    ShowMarkCount();
}

void TMain::pmUnselectAllClick()
{
    if (!isActiveWindow())
        return;
    GridModel->SetAllMarks(false);
    EventGrid->viewport()->update();
    ShowMarkCount();
}

void TMain::pmSelSectClick()
{
    MarkCurrentSection(true);
}

void TMain::pmUnSelSectClick()
{
    MarkCurrentSection(false);
}

void TMain::MarkCurrentSection(bool on)
{
    if (!isActiveWindow())
        return;
    ShowSectionStatus();
    const std::string section = SectionAtRow(*StyleEvents, CurrentRow());
    // A row in no section, or no current row, gives an empty name, and nothing is marked.
    if (!section.empty())
        MarkSection(section, on);
}

void TMain::mSelSectionClick()
{
    if (!isActiveWindow())
        return;
    ShowSectionStatus();
    const int row = CurrentRow();
    const std::string section = SectionAtRow(*StyleEvents, row);
    // The section's marks follow the opposite of the current row's mark.
    if (!section.empty() && row >= 0)
        MarkSection(section, !GridModel->Mark(row));
}

void TMain::mUseColorClick()
{
    ApplyGridOptions();
}

void TMain::pmGradientClick()
{
    ApplyGridOptions();
}

void TMain::pmCommentAlignLeftClick()
{
    ApplyGridOptions();
}

void TMain::mFontClick()
{
    // A cancelled font dialog leaves the grid as it was.
    if (!ExecuteFontDialog(GridFont, this))
        return;
    ApplyGridFont();
    EventGrid->viewport()->update();
}
