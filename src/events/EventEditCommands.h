#pragma once
// The editing commands of the event grids, the same in the main window and
// in the event list editor: editing one event with the dialog of its kind,
// inserting, the program's own event clipboard, deleting, moving and
// finding. Each works on a list and the grid model that shows it (whose
// marks travel with their events) and says what of the grid must be redrawn;
// the window refreshes it and asks its questions through the callback given.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/ReleaseNotice.h"

class MIDI_EVENT;
class MIDI_EVENT_LIST;
class QWidget;
class TEventGridModel;

// The program's event clipboard (not the system's), shared by both grids:
// Copy and Cut replace its events, Paste inserts copies of them. It lives
// across style loads.
extern MIDI_EVENT_LIST EventClipboard;
// Told after every Copy and Cut of either grid (a copy that takes nothing
// leaves the clipboard empty): windows that offer Paste follow its state.
extern TReleaseNotice EventClipboardChanged;

// What a command changed and the window must refresh.
enum GridChange {
    gcNone,  // nothing
    gcRow,   // the current row's event
    gcAll,   // the list or the marks: the grid is rebuilt
    gcRows,  // rows were removed or marks cleared through the grid model,
             // which told its views: the window keeps its current row
};

// Where a grid's commands differ from the main grid's; the defaults are
// the main grid's.
struct TEventEditRules {
    // Alt held while editing a program change opens the instrument search.
    bool AltSearchesInstrument = true;
    // A single-row Copy or Cut takes a note event even while "DelNote" is off.
    bool CopyAnySingleRow = true;
    // Shows the SysEx event at row in a window that knows it; true when it
    // did. Unset: the SysEx tools of the main grid.
    std::function<bool(int row)> ShowSysEx;
};

// Note Off and Note On events (80..9F), which the "DelNote" option protects.
bool IsNoteEvent(const MIDI_EVENT& event);

// A data block (the variable-length length, then the body) is read back by
// the file reader up to DataBufferSize bytes: true when a body of that
// length fits.
bool DataBlockFits(uint32_t bodyLength);
// Gives the event the body as its data block; a body equal to the one the
// event holds leaves every byte (its length prefix too). False, and the
// event unchanged, when it does not fit.
bool SetEventBody(MIDI_EVENT& event, const uint8_t* body, uint32_t length);

// The patch name a program change is searched by: the part after the first
// "-", blanks trimmed.
std::string PatchSearchText(const std::string& patchName);

// Edits the event at row with the dialog of its kind: the value dialogs,
// the three instrument pickers of a program change (by "InsFile" and the
// Alt key), the SysEx route and dialog, the sequencer-specific data dialog.
// Nothing for note events and rows without an event.
GridChange EditEventAt(QWidget* owner, MIDI_EVENT_LIST& list, int row, const TEventEditRules& rules = {});

// "Edit Tick+": the delta time of the event at row; the M:B:T column is
// recomputed from that row on whatever the answer.
GridChange EditDeltaTimeAt(QWidget* owner, TEventGridModel& grid, int row);
// The channel of the channel message at row.
GridChange EditChannelAt(QWidget* owner, MIDI_EVENT_LIST& list, int row);

// "Insert event...": a new event built from the dialog before row
// (appended when row is beyond the end), told to the grid as an inserted
// row; true when one was inserted.
bool InsertEventAt(QWidget* owner, TEventGridModel& grid, int row);

// Copy (cut false) and Cut: the marked rows, else the event at currentRow.
// Marked rows lose their marks; marked note events are skipped while
// delNote is off, and so is a single note when the rules say so. gcNone
// when only the current row was copied; gcRows otherwise (the events are
// cut through the grid model).
GridChange CopyMarkedEvents(TEventGridModel& grid, int currentRow, bool cut, bool delNote,
                            const TEventEditRules& rules = {});
// Copies of the clipboard's events before currentRow (appended when it is
// beyond the end), its End of Track left behind (InsertIntoTrack), told to
// the grid as inserted rows; true when inserted.
bool PasteEvents(TEventGridModel& grid, int currentRow);

// Delete: the marked rows (their marks cleared; note events kept while
// delNote is off), else the event at currentRow (a note event while delNote
// is off: nothing, and nothing asked). With delConfirm the question of the
// text number is put to ask first, and false from it keeps everything. The
// events go through the grid model (gcRows).
using AskQuestion = std::function<bool(int textNumber, const char* english)>;
GridChange DeleteEvents(TEventGridModel& grid, int currentRow, bool delNote, bool delConfirm,
                        const AskQuestion& ask);

// Swaps the event at row with its upper or lower neighbour; the row the
// event moved to, or -1 when there is none.
int MoveEvent(MIDI_EVENT_LIST& list, int row, bool up);

// The find panel's kinds, index = its list entry; the last one finds marked rows.
constexpr int kFindKindCount = 17;
constexpr int kFindSelected = 16;
extern const char* const FindKindNames[kFindKindCount];
// True when the event is of the kind (0 .. 15).
bool MatchesFindKind(const MIDI_EVENT& event, int kind);
// The first row after fromRow whose event is of the kind and, for every kind
// but "Selected", on the channel (0..15; -1 any; events without a channel
// pass); -1 when there is none before the end.
int FindNextEvent(const TEventGridModel& grid, int fromRow, int kind, int channel);
