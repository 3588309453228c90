#pragma once
// The main event grid as a table model over the style's event list: nine
// columns, one row per event. Texts are built when a cell is painted, so a
// list of any size shows at once; the model itself keeps only what is not
// in the list: the absolute ticks of the M:B:T column, the anchor of Shift ranges,
// the rows of the marker and text events (the window lists them), and the
// comments of the SysEx events, which depend on the events before them and
// so are worked out in list order on every rebuild or edit, never in the
// order rows happen to be painted.
//
// An edit costs what it changes: the commands tell the model which rows
// they inserted, removed, swapped or changed, and the model passes that on
// to its views as row signals; insertions and removals go through the
// model, so the list changes between the signals that announce and
// conclude them. The absolute ticks are summed only as far
// as a view asks for them, from the first changed row on; the SysEx names
// are worked out again from the first changed row on, resuming the naming
// pass there from the state kept with the SysEx row before it, until the
// state reaches what it was before the edit.
#include "model/EventText.h"
#include "model/XgLookup.h"

#include <QAbstractTableModel>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class MIDI_EVENT;
class MIDI_EVENT_LIST;

class TEventGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { ColN, ColSel, ColTick, ColMbt, ColEvent, ColChannel, ColData, ColComment, ColText, ColumnCount };
    enum Role {
        MarkRole = Qt::UserRole + 1,  // bool: the row is marked
        DisabledSysExRole,            // bool: the row's SysEx is disabled (struck through)
        HasEventRole,                 // bool: the row shows an event
    };

    explicit TEventGridModel(MIDI_EVENT_LIST* list, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    MIDI_EVENT_LIST* List() const { return list_; }
    // Rows of the grid: the events, at least one.
    int RowCount() const { return eventRows_ > 0 ? eventRows_ : 1; }
    // The event a row shows; null for a row without one.
    const MIDI_EVENT* Event(int row) const;
    bool HasEvent(int row) const { return Event(row) != nullptr; }

    // --- Refresh operations.
    // Rebuilds the rows from the list: one per event (one empty row for an
    // empty list); the M:B:T column is recomputed.
    void Refresh();
    // One empty row: the grid while a style is being read.
    void Clear();
    // Recomputes the absolute ticks behind the M:B:T column.
    void FillTimeColumn();
    // The row's event was edited: its texts are read again, and the SysEx
    // comments are worked out again, since a changed type change renames the
    // parameter rows after it.
    void RefreshRow(int row);

    // --- Edits, passed on to the views as row signals (the marks are the
    // list's and move with its events). Each change of the list happens
    // between the signals that announce and conclude it, so a view asking
    // while rows are about to go still finds them. A list that does not hold
    // what an edit says is rebuilt instead.
    // Runs insert, which must put count events into the list at first, as
    // an insertion of rows.
    void InsertRows(int first, int count, const std::function<void()>& insert);
    // Deletes the events at the rows (any order; rows out of range are
    // passed over) from the list and the grid; returns the number deleted.
    int RemoveRows(std::vector<int> rows);
    // The list swapped the events at the two rows (told as two changed rows).
    void RowsSwapped(int row, int other);
    // The delta time of the row's event changed: the M:B:T column from
    // there on is summed again.
    void TimesChangedFrom(int row);
    // How the markers or the other text events (FF 01..07), in list order,
    // changed since the last call: the items [First, First + Removed) of
    // the old sequence gave way to [First, First + Inserted) of the new one
    // (All: the grid was rebuilt). The window's lists of texts follow.
    struct TextsChange {
        bool All = false;
        int First = 0;
        int Removed = 0;
        int Inserted = 0;
        bool Any() const { return All || Removed > 0 || Inserted > 0; }
    };
    TextsChange TakeMarkersChange() { return std::exchange(markers_.Pending, {}); }
    TextsChange TakeTextsChange() { return std::exchange(texts_.Pending, {}); }
    // The rows of the markers / of the other text events, in order.
    const std::vector<int>& MarkerRows() const { return markers_.Rows; }
    const std::vector<int>& TextRows() const { return texts_.Rows; }
    // Repaints one row; its texts stay (a mark changed).
    void RepaintRow(int row);
    // Repaints the rows first..last in one step (their events changed in
    // ways that rename no SysEx and move no time, as a transpose does).
    void RepaintRows(int first, int last);

    // --- Cell texts (what the grid paints).
    std::string CellText(int row, int column) const;
    // "bar:beat:tick" of an absolute tick, empty for division 0.
    static std::string MbtText(int64_t tick, int division, int numerator);
    // The row's SysEx is struck through: disabled in the style, or, with
    // OTS flags on, not allowed in OTS tracks.
    bool IsDisabledSysEx(int row) const;
    // The event list editor of an OTS track strikes through the SysEx
    // events that OTS tracks do not take, instead of the disabled ones.
    void SetOtsFlags(bool flag) { otsFlags_ = flag; }
    // The colours of the row's event kind (0x00BBGGRR); false without an event.
    bool RowColors(int row, uint32_t& textColor, uint32_t& backgroundColor) const;

    // --- Marks. They are kept with the events in the list, so they travel
    // with their events through every insertion and removal; a row without
    // an event is never marked.
    bool Mark(int row) const;
    void SetMark(int row, bool flag);
    void ToggleMark(int row);
    void SetAllMarks(bool flag);
    // Marked rows that show an event (kept by the list: no search).
    int CountMarkedRows() const;
    // Those rows, in order.
    std::vector<int> MarkedRows() const;
    // Every event's mark, in row order; SetMarks takes one per event
    // (missing ones are cleared).
    std::vector<uint8_t> Marks() const;
    void SetMarks(const std::vector<uint8_t>& marks);
    // Marks or unmarks the section opened by the marker with that text: from
    // the marker on until the end or the next marker of another text.
    // Returns the marker's row; -1 when there is none.
    int MarkSection(const std::string& name, bool flag);

    // --- Clicks. The anchor of Shift ranges; 0 = none.
    int Anchor() const { return anchor_; }
    void SetAnchor(int row) { anchor_ = row; }
    // A move or click onto the current row: Ctrl toggles it, Shift toggles
    // every row from the anchor to it; the row becomes the anchor. Row 0 (or
    // none) only clears the anchor. Returns false in that case.
    bool Click(int currentRow, bool ctrl, bool shift);

signals:
    // A mark changed; the window shows the count.
    void MarksChanged();

private:
    using NamingState = std::shared_ptr<const XgLookup::NamingState>;
    // A SysEx row, its name and the naming state after it.
    struct SysExName {
        int Row = 0;
        std::string Text;
        NamingState After;  // null: the state a pass starts with
    };

    void ResetTimes();
    void ForgetTicksFrom(int row);
    // The sums kept for the row still add up to its delta time (a value
    // edit keeps them: summing them again could take the whole list).
    bool TicksHold(int row) const;
    int64_t AbsoluteTick(int row) const;
    // The rows of one kind of text event and how they changed since the
    // window last asked.
    struct TextRowIndex {
        std::vector<int> Rows;
        TextsChange Pending;
        // The old rows [first, first + oldCount) became [first, first +
        // newCount), which hold the given rows of this kind.
        void Replace(int first, int oldCount, int newCount, const std::vector<int>& found);
        void ReplaceAll(std::vector<int> found);
        bool Holds(int row) const { return std::binary_search(Rows.begin(), Rows.end(), row); }
    };

    // The old rows [first, first + oldCount) became [first, first + newCount):
    // the SysEx, marker and text rows there are found again and the rows
    // after them move; the SysEx names after them are worked out again
    // until the naming state is what it was.
    // Both return the rows after the edited ones whose SysEx names changed
    // (first -1: none), for ShowRenamed to tell the views once the edit is
    // told.
    using RowSpan = std::pair<int, int>;
    RowSpan RowsReplaced(int first, int oldCount, int newCount);
    RowSpan RenameFrom(int first, int oldCount, int newCount, const std::vector<int>& sysExRows);
    void ShowRenamed(RowSpan renamed);
    const std::string& SysExText(int row) const;
    bool HasSysExName(int row) const;
    // The list's size is not what the edit says: rebuilt.
    bool ListDisagrees(int expectedCount);

    MIDI_EVENT_LIST* list_;
    int eventRows_ = 0;                     // rows that show an event
    mutable std::vector<int64_t> ticks_;    // absolute ticks of the first rows, summed as far as asked
    std::vector<SysExName> sysExNames_;     // every SysEx row, in list order
    bool hasTime_ = false;                  // division not 0
    TextRowIndex markers_;                  // marker events (FF 06)
    TextRowIndex texts_;                    // the other text events (FF 01..07)
    bool otsFlags_ = false;
    int anchor_ = 0;
};

// Note pairs: the row of the Note Off that ends the Note On at row (-1 when
// another Note On of the key or the end comes first), and the row of the
// Note On that a Note Off at row ends (-1 likewise). A Note On of velocity
// 0 counts as a Note On.
int FindNoteOffFrom(const MIDI_EVENT_LIST& list, int row, uint8_t channel, uint8_t note);
int FindNoteOnBefore(const MIDI_EVENT_LIST& list, int row, uint8_t channel, uint8_t note);
// The text of the nearest marker at or above row (any marker, "SFF1" and
// the like included); empty when row is below 1 or there is none.
std::string SectionAtRow(const MIDI_EVENT_LIST& list, int row);
// The note-pair message for the event at row; empty for other events.
std::string NotePairMessage(const MIDI_EVENT_LIST& list, int row);
