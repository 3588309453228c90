// The main window's commands that change the style's events or move through
// them: edit, Tick+, channel, insert, copy, cut, paste, delete, move, the
// find panel, the pop-up menu's state and the note-pair jumps. The work is
// done by the event commands both event grids share; this module wires them
// to the window's menus, buttons and keys and refreshes the grid after them.
#include "app/UFMess.h"
#include "app/UFYesNo.h"
#include "app/UMain.h"
#include "events/EventEditCommands.h"
#include "events/EventValueEdit.h"
#include "model/MidiEvent.h"
#include "services/Lang.h"
#include "ui/DialogService.h"
#include "ui/EventGridModel.h"
#include "ui/SysExToolHost.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include "ui/EventGridView.h"

namespace {

// Turns the language text for the number, given with its English wording, into a QString for the
// pop-up's captions.
QString Caption(int number, const char* english)
{
    return QString::fromStdString(LangText(number, english));
}

}  // namespace

void TMain::ConnectEditCommands()
{
    // Each menu item and its pop-up twin get the same handler; ConnectCommand also enables the
    // action, and EnableEventCommands later sets its real state.
    auto command = [this](QAction* action, void (TMain::*handler)()) { ConnectCommand(action, handler); };
    command(pmEdit, &TMain::pmEditClick);
    command(mEditEvent, &TMain::pmEditClick);
    command(pmEditTick, &TMain::pmEditTickClick);
    command(mEditTick, &TMain::pmEditTickClick);
    command(mEditChannel, &TMain::mEditChannelClick);
    command(pmInsert, &TMain::pmInsertClick);
    command(mInsertEvent, &TMain::pmInsertClick);
    command(pmCut, &TMain::pmCutClick);
    command(mCut, &TMain::pmCutClick);
    command(pmCopy, &TMain::pmCopyClick);
    command(mCopy, &TMain::pmCopyClick);
    command(pmPaste, &TMain::pmPasteClick);
    command(mPaste, &TMain::pmPasteClick);
    command(pmDelete, &TMain::pmDeleteClick);
    command(mDelete, &TMain::pmDeleteClick);
    command(pmMoveUp, &TMain::pmMoveUpClick);
    command(mMoveUp, &TMain::pmMoveUpClick);
    command(pmMoveDown, &TMain::pmMoveDownClick);
    command(mMoveDown, &TMain::pmMoveDownClick);

    // The note-pair jumps stand in the pop-up, shown for a current note.
    mFindNoteOff = GridPopup->addAction(Caption(419, "Find Note Off Event"));
    mFindNoteOn = GridPopup->addAction(Caption(420, "Find Note On Event"));
    connect(mFindNoteOff, &QAction::triggered, this, &TMain::mFindNoteOffClick);
    connect(mFindNoteOn, &QAction::triggered, this, &TMain::mFindNoteOnClick);
    // Both jumps stay hidden until PopupMenuPopup finds a note event on the current row.
    mFindNoteOff->setVisible(false);
    mFindNoteOn->setVisible(false);
    // The pop-up's items are worked out again each time it opens, not when the row changes.
    connect(GridPopup, &QMenu::aboutToShow, this, &TMain::PopupMenuPopup);

    // The short-cuts of the clipboard and the moves reach the window from
    // any of its controls; the handlers check that the window is active.
    // Delete, Enter and keypad "+" are the grid's own keys.
    for (QAction* action : {pmCut, pmCopy, pmPaste, pmMoveUp, pmMoveDown})
        addAction(action);
    // Not added to the window like the other clipboard actions, and limited to its own widget, so
    // a Delete pressed in another control removes no events; in the grid, Delete goes through
    // StringGrid1KeyDown and EditKeyDown instead.
    pmDelete->setShortcutContext(Qt::WidgetShortcut);

    connect(EditButton, &QPushButton::clicked, this, &TMain::pmEditClick);
    connect(InsertButton, &QPushButton::clicked, this, &TMain::pmInsertClick);
    connect(DeleteButton, &QPushButton::clicked, this, &TMain::pmDeleteClick);
    connect(UpButton, &QPushButton::clicked, this, &TMain::pmMoveUpClick);
    connect(DownButton, &QPushButton::clicked, this, &TMain::pmMoveDownClick);
    connect(NextButton, &QPushButton::clicked, this, &TMain::ButtonNextClick);
}

void TMain::EnableEventCommands()
{
    // Editing needs events: the value dialogs and Insert act from the second
    // row on, the others on any event. Without a style nothing is enabled.
    const int count = StyleEvents->Count();
    // With a count of one, Edit, Tick+, Channel and Insert are off, while Cut, Copy, Delete and
    // the moves are on.
    for (QAction* action : {mEditEvent, mEditTick, mEditChannel, mInsertEvent, pmEdit, pmInsert, pmEditTick})
        action->setEnabled(count >= 2);
    for (QAction* action : {mCut, mCopy, mDelete, mMoveUp, mMoveDown})
        action->setEnabled(count > 0);
    // Selecting, searching, checking and the bulk changes work on the events
    // shown; pasting and inserting from a file need a style to go into, one
    // that can then be saved.
    for (QAction* action : {mSelEvents, pmSelEvents, mSelSection, mSelAll, mControlChange, mUnselSection,
                            mUnselAll, pmSelectUnselect, pmSelSect, pmSelectAll, pmUnSelSect, pmUnselectAll,
                            mTextSearch, mTranspose, mCheckNoteEvents, mRemoveDisabledSysex, mReplaceNoteOn,
                            pmSaveSelectedFile, pmCut, pmCopy, pmDelete, pmMoveUp, pmMoveDown,
                            pmDeleteNonStyleMarkers})
        action->setEnabled(count > 0);
    // Inserting from a file also needs a MIDI part that read whole, the same rule the save
    // commands follow.
    pmInsertfromfile->setEnabled(count > 0 && StyleCommands.MidiPartRead);
    // Paste has a third condition, the event clipboard, so it is set in its own method.
    EnablePaste();
    for (QPushButton* button : {EditButton, InsertButton})
        button->setEnabled(count >= 2);
    for (QPushButton* button : {DeleteButton, UpButton, DownButton, NextButton})
        button->setEnabled(count > 0);
}

void TMain::EnablePaste()
{
    // Paste is on only when there are events, the MIDI part read whole and the clipboard holds at
    // least one event.
    const bool on = StyleEvents->Count() > 0 && StyleCommands.MidiPartRead && EventClipboard.Count() > 0;
    for (QAction* action : {mPaste, pmPaste})
        action->setEnabled(on);
}

void TMain::ConnectCommand(QAction* action, void (TMain::*handler)())
{
    action->setEnabled(true);
    connect(action, &QAction::triggered, this, handler);
}

bool TMain::IsMainActive() const
{
    // A query set on the window decides whether it counts as active; without one, Qt's
    // isActiveWindow does.
    return MainActiveQuery ? MainActiveQuery() : isActiveWindow();
}

void TMain::ApplyGridChange(int change, int rowBefore)
{
    // gcRow redraws only the current row, gcAll rebuilds the grid, and gcRows reselects rowBefore
    // through FollowGridEdit; any other value changes no rows, but the mark count below is still
    // shown.
    if (change == gcRow)
        RefreshCurrentRow();
    else if (change == gcAll)
        RefreshEventGrid();
    else if (change == gcRows)
        FollowGridEdit(rowBefore);
    ShowMarkCount();
}

// ---------------------------------------------------------- one event

void TMain::EditCurrentEvent()
{
    // CurrentEvent is null with fewer than two rows, with no current row, or on a row the model
    // holds no event for.
    if (!CurrentEvent())
        return;
    ApplyGridChange(EditEventAt(this, *StyleEvents, CurrentRow()));
}

void TMain::pmEditClick()
{
    // Enter and the double click reach this handler whatever the actions' enabled state is, so the
    // row count is checked again here.
    if (GridModel->RowCount() >= 2)
        EditCurrentEvent();
}

void TMain::pmEditTickClick()
{
    if (CurrentEvent())
        ApplyGridChange(EditDeltaTimeAt(this, *GridModel, CurrentRow()));
}

void TMain::mEditChannelClick()
{
    if (CurrentEvent())
        ApplyGridChange(EditChannelAt(this, *StyleEvents, CurrentRow()));
}

void TMain::pmInsertClick()
{
    // The row is read before the insert, so FollowGridEdit can select the same row index
    // afterwards.
    const int row = CurrentRow();
    if (GridModel->RowCount() < 2)
        return;
    // While set, the row changes made by the model's update neither count as clicks nor toggle
    // marks.
    restoringRow_ = true;
    const bool inserted = InsertEventAt(this, *GridModel, row);
    restoringRow_ = false;
    if (!inserted)
        return;
    FollowGridEdit(row);
    // Once the row is reselected, the value dialog opens on the event now current there.
    EditCurrentEvent();
}

bool TMain::ShowSysExInTool()
{
    return SysExTools().ShowSysExInTool(this, *StyleEvents, CurrentRow());
}

void TMain::ShowXgParamValues(int device, XGEFFECT* block)
{
    SysExTools().ShowXgParamValues(this, *StyleEvents, device, block);
}

// ---------------------------------------------------------- clipboard

void TMain::CopyMarkedEvents(bool cut)
{
    // The clipboard short-cuts are window actions that reach this handler from any control, so an
    // inactive window does nothing.
    if (!IsMainActive())
        return;
    const int row = CurrentRow();
    restoringRow_ = true;
    // The "::" calls the free function of the same name; inside the class, plain lookup would find
    // this member instead.
    const GridChange change = ::CopyMarkedEvents(*GridModel, row, cut, DelNote);
    restoringRow_ = false;
    ApplyGridChange(change, row);
}

void TMain::pmCopyClick()
{
    CopyMarkedEvents(false);
}

void TMain::pmCutClick()
{
    CopyMarkedEvents(true);
}

void TMain::pmPasteClick()
{
    // The row is read before the active check; an inactive window returns without using it.
    const int row = CurrentRow();
    if (!IsMainActive())
        return;
    restoringRow_ = true;
    const bool pasted = PasteEvents(*GridModel, row);
    restoringRow_ = false;
    if (pasted)
        FollowGridEdit(row);
}

void TMain::pmDeleteClick()
{
    if (!IsMainActive())
        return;
    // DeleteEvents gets this to ask its yes/no questions, each under the language text 110 as the
    // title.
    const auto ask = [this](int number, const char* english) {
        return YesNoDialog(this, LangText(number, english), LangText(110, "Confirmation"));
    };
    const int row = CurrentRow();
    // While Deleting is set, StringGrid1Click returns at once, so the row moves made during the
    // removal show no section or note pair.
    Deleting = true;
    restoringRow_ = true;
    const GridChange change = DeleteEvents(*GridModel, row, DelNote, DelConfirm, ask);
    restoringRow_ = false;
    Deleting = false;
    ApplyGridChange(change, row);
}

void TMain::MoveCurrentEvent(bool up)
{
    if (!IsMainActive())
        return;
    const int before = CurrentRow();
    // MoveEvent gives the row the event ends on, or a negative value when it did not move; then
    // the grid is left as it is.
    const int row = MoveEvent(*StyleEvents, before, up);
    if (row < 0)
        return;
    restoringRow_ = true;
    // The model is told that exactly these two rows traded places.
    GridModel->RowsSwapped(before, row);
    // FollowGridEdit keeps the old row index and clears restoringRow_ at its end, which is why the
    // flag is set again before the row follows the event.
    FollowGridEdit(before);
    // The row follows the event, not a gesture: the Ctrl of Ctrl+U and
    // Ctrl+D must not toggle the mark of the row it lands on.
    restoringRow_ = true;
    SetEventGridRow(row);
    StringGrid1Click();
    restoringRow_ = false;
}

void TMain::pmMoveUpClick()
{
    MoveCurrentEvent(true);
}

void TMain::pmMoveDownClick()
{
    MoveCurrentEvent(false);
}

// ---------------------------------------------------------- finding

void TMain::ButtonNextClick()
{
    // A negative index means that neither combo box entry is chosen, nor any grid row.
    const int kind = FindKindCombo->currentIndex();
    const int row = CurrentRow();
    if (kind < 0 || row < 0)
        return;
    // The channel combo's first entry passes -1; entry 3, for example, passes channel 2.
    const int found = FindNextEvent(*GridModel, row, kind, FindChanCombo->currentIndex() - 1);
    if (found >= 0) {
        SetEventGridRow(found);
        return;
    }
    // Nothing is found after the current row: the notice is shown and the row stays where it was.
    ShowSelfClosingNotice(this);
}

void TMain::PopupMenuPopup()
{
    // The row test matches EnableEventCommands, because the pop-up can open on a grid that has
    // changed since the commands were last set.
    const bool rows = GridModel->RowCount() >= 2;
    for (QAction* action : {pmEdit, pmInsert, pmEditTick})
        action->setEnabled(rows);
    mFindNoteOff->setVisible(false);
    mFindNoteOn->setVisible(false);
    // The captions are set from the language texts again on each show.
    mFindNoteOff->setText(Caption(419, "Find Note Off Event"));
    mFindNoteOn->setText(Caption(420, "Find Note On Event"));
    const MIDI_EVENT* event = CurrentEvent();
    if (!event)
        return;
    // The high nibble gives the event kind and the low nibble its channel: status 0x83 is a note
    // off on channel 3 (zero-based), so the jump back to its note on is offered; 0x93 offers the
    // jump to its note off.
    if ((event->Status & 0xF0) == 0x80)
        mFindNoteOn->setVisible(true);
    else if ((event->Status & 0xF0) == 0x90)
        mFindNoteOff->setVisible(true);
}

void TMain::mFindNoteOffClick()
{
    JumpToNotePartner(true);
}

void TMain::mFindNoteOnClick()
{
    JumpToNotePartner(false);
}

void TMain::JumpToNotePartner(bool noteOff)
{
    const MIDI_EVENT* event = CurrentEvent();
    if (!event)
        return;
    const int row = CurrentRow();
    // The channel is zero-based; status 0x85, for example, gives 5.
    const uint8_t channel = event->Status & 0x0F;
    // The partner is looked for on the same channel and with the same note number, Data1.
    const int found = noteOff ? FindNoteOffFrom(*StyleEvents, row, channel, event->Data1)
                              : FindNoteOnBefore(*StyleEvents, row, channel, event->Data1);
    // When no partner is found, the current row is not moved.
    if (found >= 0)
        SetEventGridRow(found);
}

// ---------------------------------------------------------- grid gestures

bool TMain::EditKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    // The return value tells the grid's key filter whether the key was handled and must go no
    // further.
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !ctrl) {
        pmEditClick();
        return true;
    }
    if (key == Qt::Key_Delete && !ctrl) {
        pmDeleteClick();
        return true;
    }
    // Only the keypad's "+" inserts; the "+" of the main keys goes on to the grid.
    if (key == Qt::Key_Plus && modifiers.testFlag(Qt::KeypadModifier)) {
        pmInsertClick();
        return true;
    }
    return false;
}

void TMain::EditDblClick(int column)
{
    // Columns at or before ColSel reach here only from StringGrid1DblClick, which toggles the mark
    // for ColN and ColSel; any other column there does nothing.
    if (column == TEventGridModel::ColTick || column == TEventGridModel::ColMbt)
        pmEditTickClick();
    else if (column == TEventGridModel::ColChannel)
        mEditChannelClick();
    else if (column > TEventGridModel::ColSel)
        pmEditClick();
}
