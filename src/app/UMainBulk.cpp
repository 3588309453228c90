// The main window's commands that work on many events of the style at once:
// selecting by filter, removing bank selects, disabled SysEx and foreign
// markers, turning velocity-0 Note Ons into Note Offs, and moving the marked
// events out to a MIDI file or a MIDI file's events in.
#include "app/UFMessage.h"
#include "app/UFYesNo.h"
#include "app/UMain.h"
#include "events/EventEditCommands.h"
#include "events/EventFileCommands.h"
#include "events/UFSelect.h"
#include "model/BankEvents.h"
#include "model/MidiEvent.h"
#include "model/NoteOnZero.h"
#include "services/Func.h"
#include "services/Lang.h"
#include "ui/DialogService.h"
#include "ui/EventGridModel.h"

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include "ui/EventGridView.h"

#include <vector>

namespace {

constexpr const char* kMidiFilter = "MIDI files (*.mid)";

// The file dialogs of the two file commands propose "Copy.mid" in the data
// folder.
TFileDialogRequest CopyFileRequest(const char* title)
{
    TFileDialogRequest request;
    request.Title = title;
    request.Filters = {kMidiFilter};
    request.Folder = QString::fromStdString(DataFolder);
    request.FileName = QString::fromStdString(DataFolder + "Copy.mid");
    return request;
}

}  // namespace

void TMain::ConnectBulkCommands()
{
    ConnectCommand(mSelEvents, &TMain::pmSelEventsClick);
    ConnectCommand(pmSelEvents, &TMain::pmSelEventsClick);
    connect(mRemoveBank, &QAction::triggered, this, &TMain::mRemoveBankClick);
    ConnectCommand(mRemoveDisabledSysex, &TMain::mRemoveDisabledSysexClick);
    ConnectCommand(mReplaceNoteOn, &TMain::mReplaceNoteOnClick);
    ConnectCommand(pmSaveSelectedFile, &TMain::pmSaveSelectedFileClick);
    ConnectCommand(pmInsertfromfile, &TMain::pmInsertfromfileClick);

    MarkersPopup = new QMenu(this);
    pmDeleteNonStyleMarkers = MarkersPopup->addAction(
        QString::fromStdString(LangText(720, "Remove markers that are not related to the style")));
    connect(pmDeleteNonStyleMarkers, &QAction::triggered, this, &TMain::pmDeleteNonStyleMarkersClick);
    MarkersList->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(MarkersList, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { MarkersPopup->popup(MarkersList->mapToGlobal(at)); });
}

void TMain::pmSelEventsClick()
{
    if (!IsMainActive())
        return;
    // The marks change in one step: a style of a million events may change
    // half a million marks, which one by one would repaint row by row.
    std::vector<uint8_t> marks = GridModel->Marks();
    marks.resize(size_t(StyleEvents->Count()), 0);
    if (!SelectEventsByDialog(this, *StyleEvents, marks))
        return;
    GridModel->SetMarks(marks);  // repaints the rows it changed
    ShowMarkCount();
}

void TMain::mRemoveBankClick()
{
    if (!IsMainActive())
        return;
    // The grid model deletes the rows and tells its views, or rebuilds when
    // they are scattered; the lists of texts stay, as no text goes. With
    // nothing to remove the grid is rebuilt all the same.
    const std::vector<int> rows = BankEventRowsToRemove(*StyleEvents);
    if (rows.empty()) {
        RefreshEventGrid();
        return;
    }
    const int row = CurrentRow();
    restoringRow_ = true;
    GridModel->RemoveRows(rows);
    restoringRow_ = false;
    ApplyGridChange(gcRows, row);
}

void TMain::mReplaceNoteOnClick()
{
    if (GridModel->RowCount() <= 1)
        return;
    const int replaced = ReplaceZeroVelocityNoteOns(*StyleEvents);
    if (replaced == 0)
        return;
    RefreshEventGrid();
    ShowInfoMessage(this, LangText(729, "Replaced events") + ": " + std::to_string(replaced), "OK");
}

void TMain::mRemoveDisabledSysexClick()
{
    if (!ConfirmDelete(this, LangText(716, "Really delete disabled SysEx ?")))
        return;
    std::vector<int> doomed;
    for (int row = 0; row < StyleEvents->Count(); ++row)
        if (GridModel->IsDisabledSysEx(row) && StyleEvents->Get(row)->Status == 0xF0)
            doomed.push_back(row);
    if (StyleEvents->DeleteRows(doomed) > 0)
        RefreshEventGrid();
}

void TMain::pmSaveSelectedFileClick()
{
    if (CountMarkedRows() == 0)
        return;
    TFileDialogRequest request = CopyFileRequest("Save as ...");
    if (!Dialogs().SaveFile(this, request))
        return;
    // The file is replaced only once it is written whole; a failed write is
    // reported rather than passed over.
    if (SaveMarkedEvents(*GridModel, request.FileName.toStdString()) == EventFileResult::Failed)
        ShowErrorMessage(this, LangText(116, "Unable to save...") + "\n" + request.FileName.toStdString(),
                         LangText(366, "Error"));
}

void TMain::pmInsertfromfileClick()
{
    const int row = CurrentRow();
    if (row < 0)
        return;
    TFileDialogRequest request = CopyFileRequest("Open file ...");
    request.MustExist = true;
    if (!Dialogs().OpenFile(this, request))
        return;
    // A file that does not read cleanly inserts nothing: half a file in the
    // middle of a style would leave notes without their ends.
    std::string message;
    const EventFileResult result = InsertEventsFromFile(*StyleEvents, row, request.FileName.toStdString(), message);
    if (result == EventFileResult::Failed) {
        ShowErrorMessage(this, message, LangText(366, "Error"));
        return;
    }
    if (result != EventFileResult::Done)
        return;
    RefreshEventGrid();
    SetEventGridRow(row);
}

void TMain::pmDeleteNonStyleMarkersClick()
{
    if (StyleEvents->DeleteForeignMarkers() > 0)
        RefreshEventGrid();
}
