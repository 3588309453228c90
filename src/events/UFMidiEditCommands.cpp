// The event list editor's commands: find, the MIDI file exchange, the
// editing commands it shares with the main grid (with the rules in which it
// differs) and what the XG windows it owns call on it.
#include "events/UFMidiEdit.h"

#include "events/EventFileCommands.h"
#include "events/EventListXg.h"
#include "services/Func.h"
#include "services/Lang.h"
#include "ui/DialogService.h"
#include "ui/EventGridModel.h"
#include "ui/UFMess.h"
#include "ui/WindowSettings.h"

#include <QComboBox>
#include "ui/EventGridView.h"
#include "ui/SmallDialog.h"

namespace {

// The find list has no "Note On": its last item is the shared "Selected".
constexpr int kFindSelectedItem = 15;

// The request of a file dialog on MIDI files. The exchange files of marked
// events are proposed as "Copy.mid" in the data folder.
TFileDialogRequest MidiFileRequest(const char* title, const char* filter, bool copyFile)
{
    // With copyFile, the dialog opens in DataFolder with Copy.mid proposed. Without it, no folder
    // or file name is set.
    TFileDialogRequest request;
    request.Title = title;
    request.Filters = {filter};
    if (copyFile) {
        request.Folder = QString::fromStdString(DataFolder);
        // DataFolder is joined by plain concatenation, so it must end with a path separator.
        request.FileName = QString::fromStdString(DataFolder + "Copy.mid");
    }
    return request;
}

constexpr const char* kSmf0Filter = "SMF0 MIDI track (*.mid)";
constexpr const char* kMidiFilter = "MIDI files (*.mid)";

std::string ToStd(const QString& text)
{
    // Converts through QString::toStdString, which gives UTF-8.
    return text.toStdString();
}

}  // namespace

// -------------------------------------------------------------------- find

void TFormMidiEditor::ButtonNextClick()
{
    const int item = ComboBoxFind->currentIndex();
    const int row = CurrentRow();
    // A search needs a find item and a current row to start from.
    if (item < 0 || row < 0)
        return;
    // The editor has no "Note On" kind: its last item is the shared "Selected".
    const int kind = item == kFindSelectedItem ? kFindSelected : item;
    // The channel is the combo index less 1: "Any" gives -1 and "Chan1" gives 0. A negative result
    // means nothing was found.
    const int found = FindNextEvent(*GridModel, row, kind, ComboFindChan->currentIndex() - 1);
    if (found >= 0) {
        SetGridRow(found);
        return;
    }
    // Shown only when the search found no match.
    ShowSelfClosingNotice(this);
}

// ------------------------------------------------------------------- files

void TFormMidiEditor::ShowFileError(const std::string& message)
{
    WindowSettings().ShowErrorMessage(this, message, LangText(366, "Error"));
}

void TFormMidiEditor::mOpenClick()
{
    TFileDialogRequest request = MidiFileRequest("Open SMF0 MIDI file ...", kSmf0Filter, false);
    // Only an existing file can be chosen.
    request.MustExist = true;
    if (!Dialogs().OpenFile(this, request))
        return;
    std::string message;
    const EventFileResult result = LoadEventsFromFile(Events, ToStd(request.FileName), message);
    if (result == EventFileResult::Failed) {
        ShowFileError(message);
        return;
    }
    // Only a Done result refreshes the grid and shows the loaded list's division. Any other result
    // that is not Failed leaves the window as it is.
    if (result == EventFileResult::Done) {
        RefreshEventGrid();
        SetStatusText(2, LangQ(85, "Tick/4: ") + QString::number(Events.Division));
    }
}

void TFormMidiEditor::mSaveAsClick()
{
    TFileDialogRequest request = MidiFileRequest("Save as SMF0 MIDI file ...", kSmf0Filter, false);
    // The dialog asks before replacing an existing file.
    request.AskOverwrite = true;
    if (!Dialogs().SaveFile(this, request))
        return;
    if (SaveEventsToFile(Events, ToStd(request.FileName)) == EventFileResult::Failed)
        ShowFileError(LangText(116, "Unable to save..."));
}

void TFormMidiEditor::pmSaveSelectedFileClick()
{
    // Does nothing when no rows are marked.
    if (CountMarked() == 0)
        return;
    TFileDialogRequest request = MidiFileRequest("Save as ...", kMidiFilter, true);
    // The exchange file is replaced without asking.
    request.AskOverwrite = false;
    if (!Dialogs().SaveFile(this, request))
        return;
    // Saved through the grid model, because the marks live there.
    if (SaveMarkedEvents(*GridModel, ToStd(request.FileName)) == EventFileResult::Failed)
        ShowFileError(LangText(116, "Unable to save..."));
}

void TFormMidiEditor::pmInsertfromfileClick()
{
    const int row = CurrentRow();
    // Inserting needs a current row as the insertion point.
    if (row < 0)
        return;
    TFileDialogRequest request = MidiFileRequest("Open file ...", kMidiFilter, true);
    request.MustExist = true;
    if (!Dialogs().OpenFile(this, request))
        return;
    std::string message;
    const EventFileResult result = InsertEventsFromFile(Events, row, ToStd(request.FileName), message);
    if (result == EventFileResult::Failed) {
        ShowFileError(message);
        return;
    }
    if (result != EventFileResult::Done)
        return;
    RefreshEventGrid();
    // After the rebuild, the insertion row is made current again.
    SetGridRow(row);
}

// ---------------------------------------------------------------- commands

TEventEditRules TFormMidiEditor::EditRules()
{
    TEventEditRules rules;
    // Two options of the shared commands are turned off for this editor.
    rules.AltSearchesInstrument = false;
    rules.CopyAnySingleRow = false;
    // The row argument is ignored; the current row's event is the one shown.
    rules.ShowSysEx = [this](int) { return ShowSysExEvent(); };
    return rules;
}

void TFormMidiEditor::EditCurrentEvent()
{
    if (!CurrentEvent())
        return;
    ApplyGridChange(EditEventAt(this, Events, CurrentRow(), EditRules()));
}

void TFormMidiEditor::pmEditClick()
{
    EditCurrentEvent();
}

void TFormMidiEditor::pmInsertClick()
{
    const int row = CurrentRow();
    // Inserting needs a non-empty list and a current row.
    if (Events.Count() == 0 || row < 0)
        return;
    // The model's row change during the insert is not a click.
    restoringRow_ = true;
    const bool inserted = InsertEventAt(this, *GridModel, row);
    restoringRow_ = false;
    if (!inserted)
        return;
    // Stays on the insertion row and opens the new event for editing.
    FollowGridEdit(row);
    EditCurrentEvent();
}

void TFormMidiEditor::pmEditTickClick()
{
    ApplyGridChange(EditDeltaTimeAt(this, *GridModel, CurrentRow()));
}

void TFormMidiEditor::mEditChannelClick()
{
    ApplyGridChange(EditChannelAt(this, Events, CurrentRow()));
}

void TFormMidiEditor::CopyEvents(bool cut)
{
    // Needs a current event or at least one marked row.
    if (!CurrentEvent() && CountMarked() == 0)
        return;
    const int row = CurrentRow();
    restoringRow_ = true;
    const GridChange change = ::CopyMarkedEvents(*GridModel, row, cut, WindowSettings().DelNote(), EditRules());
    restoringRow_ = false;
    // gcNone is treated as gcRows, so the current row is still restored after the copy.
    ApplyGridChange(change == gcNone ? gcRows : change, row);
}

void TFormMidiEditor::pmPasteClick()
{
    const int row = CurrentRow();
    restoringRow_ = true;
    const bool pasted = PasteEvents(*GridModel, row);
    restoringRow_ = false;
    // The row is restored only when something was pasted.
    if (pasted)
        FollowGridEdit(row);
}

void TFormMidiEditor::pmDeleteClick()
{
    const auto ask = [this](int number, const char* english) {
        return WindowSettings().YesNoDialog(this, LangText(number, english), LangText(110, "Confirmation"));
    };
    const int row = CurrentRow();
    // Deleting blocks clicks and grid keys while DeleteEvents runs, including while its
    // confirmation dialog is open.
    Deleting = true;
    restoringRow_ = true;
    const GridChange change =
        DeleteEvents(*GridModel, row, WindowSettings().DelNote(), WindowSettings().DelConfirm(), ask);
    restoringRow_ = false;
    Deleting = false;
    ApplyGridChange(change, row);
}

void TFormMidiEditor::MoveCurrentEvent(bool up)
{
    const int before = CurrentRow();
    // A negative result means the event did not move.
    const int row = MoveEvent(Events, before, up);
    if (row < 0)
        return;
    restoringRow_ = true;
    // The model swaps the two rows. The current row is put back on the old position, then moved to
    // the event's new row. For example, moving up from 5 swaps rows 5 and 4 and leaves row 4
    // current.
    GridModel->RowsSwapped(before, row);
    FollowGridEdit(before);
    SetGridRow(row);
}

void TFormMidiEditor::mRemoveDisabledSysexClick()
{
    // The question is asked only when delete confirmation is on.
    if (WindowSettings().DelConfirm() &&
        !WindowSettings().YesNoDialog(this, LangText(716, "Really delete disabled SysEx ?"),
                                      LangText(110, "Confirmation")))
        return;
    // Rows are collected first and deleted in one call. The grid is rebuilt only if something was
    // removed.
    std::vector<int> doomed;
    for (int row = 0; row < Events.Count(); ++row)
        if (GridModel->IsDisabledSysEx(row))
            doomed.push_back(row);
    if (Events.DeleteRows(doomed) > 0)
        RefreshEventGrid();
}

void TFormMidiEditor::mXGClick()
{
    // Does nothing when the XG windows are not installed.
    if (XgWindows().HasXgWindows())
        XgWindows().OpenXgEffects(*this);
}

void TFormMidiEditor::mSysExClick()
{
    if (XgWindows().HasSysExWindow())
        XgWindows().OpenSysExMessages(*this);
}

// ------------------------------------------------------- the XG windows

bool TFormMidiEditor::ShowSysExEvent()
{
    const MIDI_EVENT* event = CurrentEvent();
    // Gives false when there is no current event.
    return event && ShowSysExInXgWindows(*this, *event, XgWindows());
}

void TFormMidiEditor::ShowEffectParams(int device, XGEFFECT* effect)
{
    ShowEffectParamValues(Events, device, effect, XgWindows());
}

bool TFormMidiEditor::InsertSysExAtCurrentRow(const uint8_t* body, uint32_t length)
{
    // A zero length is refused before the list is touched. The grid is rebuilt only after an
    // insert succeeds.
    if (length == 0 || !Events.InsertSysEx(body, length, CurrentRow()))
        return false;
    RefreshEventGrid();
    return true;
}

void TFormMidiEditor::SelectNextRow()
{
    const int row = CurrentRow();
    // On the last row the current row stays where it is.
    if (row >= 0 && row + 1 < GridModel->RowCount())
        SetGridRow(row + 1);
}

void TFormMidiEditor::DeleteXgBlockEvents(const XGEFFECT* effect)
{
    // The grid is rebuilt only if something was removed.
    if (Events.DeleteXgParams(effect, 255) > 0)
        RefreshEventGrid();
}

void TFormMidiEditor::DeleteXgParamEvents(int device, uint32_t packedAddress)
{
    // The grid is rebuilt only if something was removed.
    if (Events.DeleteXgParamsAt(uint8_t(device), packedAddress) > 0)
        RefreshEventGrid();
}
