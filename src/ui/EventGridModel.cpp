/*
 * Serves the event grid's cells from the event list: texts are built when a view asks, and the
 * model caches only running absolute ticks, the name of each SysEx row with the naming state after
 * it, and sorted indexes of marker and text rows. The edit methods (InsertRows, RemoveRows,
 * RowsSwapped, RefreshRow) announce row changes to the views, change the list between the begin
 * and end signals, then call RowsReplaced. RowsReplaced rescans the touched rows, shifts the
 * cached rows after them, and renames the later SysEx rows until the naming state matches what it
 * was. ShowRenamed then repaints the comment cells whose names changed. Refresh rebuilds every
 * cache, and it is the fallback whenever the list's count does not match what an edit says.
 */
#include "ui/EventGridModel.h"

#include "model/EventText.h"
#include "model/MidiEvent.h"
#include "services/Lang.h"
#include "services/MidiColors.h"
#include "ui/DisplayText.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <numeric>
#include <utility>

namespace {

// A caption: its number and its English text, both passed to LangText.
struct Caption {
    int Number;
    const char* English;
};
// One caption per column, indexed by the Column enum, so the order must match it.
constexpr Caption kCaptions[TEventGridModel::ColumnCount] = {
    {67, "N"}, {68, "Sel"}, {69, "Tick+"}, {70, "M:B:T"}, {71, "Event"},
    {72, "Ch."}, {73, "Data"}, {74, "Comment"}, {75, "Text"},
};

// The whole status byte is compared, so only the given channel matches; velocity is not checked,
// so a velocity-0 Note On still counts as a Note On here.
bool IsNoteOn(const MIDI_EVENT& e, uint8_t channel, uint8_t note)
{
    return e.Status == (0x90 | channel) && e.Data1 == note;
}
bool IsNoteOff(const MIDI_EVENT& e, uint8_t channel, uint8_t note)
{
    return e.Status == (0x80 | channel) && e.Data1 == note;
}

// Column 7 of a program change: its instrument, in the bank its bank
// selects chose when both were found.
std::string ProgramComment(const MIDI_EVENT_LIST& list, int row, const MIDI_EVENT& e)
{
    // When FindBank finds the bank, the name comes from that bank alone; otherwise the text is the
    // value with the bank 0/0 name in brackets, as "value (name)".
    uint8_t msb = 0, lsb = 0;
    if (list.FindBank(row, msb, lsb))
        return e.GetPatchName(msb, lsb);
    return e.GetValueText() + " (" + e.GetPatchName(0, 0) + ")";
}

}  // namespace

TEventGridModel::TEventGridModel(MIDI_EVENT_LIST* list, QObject* parent)
    : QAbstractTableModel(parent), list_(list)
{
}

// The table is flat: an item under a valid parent has no rows or columns.
int TEventGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : RowCount();
}

int TEventGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

const MIDI_EVENT* TEventGridModel::Event(int row) const
{
    // Only rows below eventRows_ have an event, so the one row of an empty grid gets null even if
    // the list has gained events since the last rebuild.
    return row >= 0 && row < eventRows_ ? list_->Get(row) : nullptr;
}

QVariant TEventGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const int row = index.row();
    switch (role) {
    case Qt::DisplayRole: return DisplayText(CellText(row, index.column()));
    case MarkRole: return Mark(row);
    case DisabledSysExRole: return IsDisabledSysEx(row);
    case HasEventRole: return HasEvent(row);
    default: return {};
    }
}

QVariant TEventGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Captions exist only for horizontal sections 0..ColumnCount-1; rows have no header text.
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return {};
    return QString::fromStdString(LangText(kCaptions[section].Number, kCaptions[section].English));
}

void TEventGridModel::Refresh()
{
    // The caches are rebuilt inside the reset so that no view reads them half built.
    beginResetModel();
    eventRows_ = list_->Count();
    ResetTimes();
    // The names and text rows are emptied first, so RowsReplaced(0, 0, eventRows_) finds
    // everything again from the null starting naming state.
    sysExNames_.clear();
    markers_.Rows.clear();
    texts_.Rows.clear();
    (void)RowsReplaced(0, 0, eventRows_);  // the reset repaints every row
    // Whatever Replace recorded is overwritten: after a rebuild the windows reload their text
    // lists whole.
    markers_.Pending = texts_.Pending = TextsChange{true};
    endResetModel();
}

void TEventGridModel::Clear()
{
    beginResetModel();
    eventRows_ = 0;
    ticks_.clear();
    sysExNames_.clear();
    // ReplaceAll sets Pending to All, so the windows empty their lists of texts.
    markers_.ReplaceAll({});
    texts_.ReplaceAll({});
    hasTime_ = false;
    endResetModel();
}

void TEventGridModel::ResetTimes()
{
    // A numerator of 0 is written back into the list as 4, so MbtText and later readers always see
    // a bar length.
    if (list_->Numerator == 0)
        list_->Numerator = 4;
    // With division 0 the M:B:T column stays empty; the sums are cleared so AbsoluteTick adds them
    // up again only when asked.
    hasTime_ = list_->Division != 0;
    ticks_.clear();
}

void TEventGridModel::FillTimeColumn()
{
    ResetTimes();
    // Only the M:B:T column is repainted, and only when there are event rows.
    if (eventRows_ > 0)
        emit dataChanged(index(0, ColMbt), index(eventRows_ - 1, ColMbt));
}

void TEventGridModel::TimesChangedFrom(int row)
{
    // A negative row is treated as 0, which forgets every sum.
    row = std::max(0, row);
    ForgetTicksFrom(row);
    if (row < eventRows_)
        emit dataChanged(index(row, ColMbt), index(eventRows_ - 1, ColMbt));
}

void TEventGridModel::ForgetTicksFrom(int row)
{
    // Shrinking keeps the memory: the sums are redone into it when asked.
    if (ticks_.size() > size_t(std::max(0, row)))
        ticks_.resize(size_t(std::max(0, row)));
}

bool TEventGridModel::TicksHold(int row) const
{
    // A row with no stored sum holds trivially, since it will be summed fresh.
    if (row < 0 || size_t(row) >= ticks_.size())
        return true;
    const MIDI_EVENT* event = Event(row);
    const int64_t before = row > 0 ? ticks_[size_t(row) - 1] : 0;
    // For example, sums 480 and 960 with the row's delta now 240 give 480 != 240: the sums are
    // stale from this row on.
    return event && ticks_[size_t(row)] - before == event->Delta;
}

int64_t TEventGridModel::AbsoluteTick(int row) const
{
    // The mutable cache grows from its last sum up to row, so the first call costs the walk and
    // later calls for earlier rows cost nothing; deltas 0, 480, 240 give sums 0, 480, 720.
    if (size_t(row) >= ticks_.size()) {
        int64_t tick = ticks_.empty() ? 0 : ticks_.back();
        for (int i = int(ticks_.size()); i <= row; ++i) {
            tick += list_->Get(i)->Delta;
            ticks_.push_back(tick);
        }
    }
    return ticks_[size_t(row)];
}

namespace {

bool IsInitialState(const XgLookup::NamingState& state)
{
    // A state whose entries are all negative is the one a naming pass starts with, which a null
    // pointer also stands for.
    return std::all_of(state.begin(), state.end(), [](int type) { return type < 0; });
}

bool SameState(const std::shared_ptr<const XgLookup::NamingState>& a,
               const std::shared_ptr<const XgLookup::NamingState>& b)
{
    // Shared pointers end the check at once, which is why the naming lambda keeps the old pointer
    // when the state did not change.
    if (a == b)
        return true;
    if (!a || !b)
        return IsInitialState(a ? *a : *b);
    return *a == *b;
}

bool IsTextEvent(const MIDI_EVENT& e)
{
    // Meta events 01..07 include markers (06); RowsReplaced tests for markers first, so texts_
    // holds only the other types.
    return e.Status == 0xFF && e.Data1 >= 0x01 && e.Data1 <= 0x07;
}

bool IsMarkerEvent(const MIDI_EVENT& e)
{
    return e.Status == 0xFF && e.Data1 == 0x06;
}

}  // namespace

void TEventGridModel::TextRowIndex::Replace(int first, int oldCount, int newCount, const std::vector<int>& found)
{
    // Rows is sorted; lo..hi are the entries inside the old edited range.
    const auto lo = std::lower_bound(Rows.begin(), Rows.end(), first);
    const auto hi = std::lower_bound(lo, Rows.end(), first + oldCount);
    const int at = int(lo - Rows.begin()), removed = int(hi - lo), inserted = int(found.size());
    // Entries after the range move by the change in row count; found must be ascending and inside
    // the new range.
    for (auto it = hi; it != Rows.end(); ++it)
        *it += newCount - oldCount;
    Rows.insert(Rows.erase(lo, hi), found.begin(), found.end());
    // Pending counts items of the sequence, not rows; an edit that changes no item, or a pending
    // full reload, records nothing.
    if ((removed == 0 && inserted == 0) || Pending.All)
        return;
    if (!Pending.Any()) {
        Pending = {false, at, removed, inserted};
        return;
    }
    // Two changes before the window asked: one change covering both, in
    // the sequence between them (the items between the two are told again).
    const int lowest = std::min(Pending.First, at);
    const int end = std::max(Pending.First + Pending.Inserted, at + removed);
    // For example, pending {First 2, Removed 1, Inserted 3} followed by at 4, removed 2, inserted
    // 0 gives lowest 2 and end 6, so the merged change is First 2, Removed 6-2-2=2, Inserted
    // 6+0-2-2=2.
    Pending = {false, lowest, end - (Pending.Inserted - Pending.Removed) - lowest, end + inserted - removed - lowest};
}

void TEventGridModel::TextRowIndex::ReplaceAll(std::vector<int> found)
{
    Rows = std::move(found);
    Pending = TextsChange{true};
}

TEventGridModel::RowSpan TEventGridModel::RowsReplaced(int first, int oldCount, int newCount)
{
    // One walk over the new rows finds every row that needs more than the
    // event itself to be shown or listed.
    std::vector<int> sysEx, markers, texts;
    // The scan stops at the list's end, so a range given past the list finds nothing there.
    const int end = std::min(first + newCount, list_->Count());
    for (int row = std::max(0, first); row < end; ++row) {
        const MIDI_EVENT& e = *list_->Get(row);
        if (e.Status == 0xF0)
            sysEx.push_back(row);
        else if (IsMarkerEvent(e))
            markers.push_back(row);
        else if (IsTextEvent(e))
            texts.push_back(row);
    }
    markers_.Replace(first, oldCount, newCount, markers);
    texts_.Replace(first, oldCount, newCount, texts);
    // The SysEx rows are renamed last, after the text indexes; the span returned is passed to
    // ShowRenamed once the edit has been told.
    return RenameFrom(first, oldCount, newCount, sysEx);
}

void TEventGridModel::ShowRenamed(RowSpan renamed)
{
    // A first of -1 means nothing was renamed; the end is clamped to the last event row.
    if (renamed.first >= 0 && renamed.first < eventRows_)
        emit dataChanged(index(renamed.first, ColComment), index(std::min(renamed.second, eventRows_ - 1), ColComment));
}

TEventGridModel::RowSpan TEventGridModel::RenameFrom(int first, int oldCount, int newCount,
                                                     const std::vector<int>& sysExRows)
{
    const auto byRow = [](const SysExName& name, int row) { return name.Row < row; };
    const auto lo = std::lower_bound(sysExNames_.begin(), sysExNames_.end(), first, byRow);
    // sysExNames_ is sorted by Row; lo..hi are the names inside the old edited range.
    const auto hi = std::lower_bound(lo, sysExNames_.end(), first + oldCount, byRow);
    // The state the old names after the edited rows were worked out from.
    NamingState oldBefore = hi == sysExNames_.begin() ? nullptr : std::prev(hi)->After;
    // The After of the last name before the range is where naming resumes; null means the starting
    // state.
    NamingState state = lo == sysExNames_.begin() ? nullptr : std::prev(lo)->After;
    const int shift = newCount - oldCount;
    for (auto it = hi; it != sysExNames_.end(); ++it)
        it->Row += shift;

    const XG_NAMING_PASS pass;
    const XgLookup& lookup = CurrentXgLookup();
    // The lookup is put back in the state before the range, so the names of the new rows follow
    // from the rows above them.
    lookup.RestoreNamingState(state ? *state : XgLookup::NamingState());
    // Names one SysEx event in list order; the state follows what it set.
    const auto name = [&](int row, const MIDI_EVENT& e) {
        // After starts as the incoming state and is replaced only for an XG parameter change whose
        // snapshot differs, so unchanged states share one pointer.
        SysExName named{row, e.GetValueText(), state};
        if (IsXgParamChange(e.Body(), e.BodyLength())) {
            NamingState now = std::make_shared<const XgLookup::NamingState>(lookup.CurrentNamingState());
            if (!SameState(now, state))
                state = std::move(now);
            named.After = state;
        }
        return named;
    };

    std::vector<SysExName> region;
    region.reserve(sysExRows.size());
    for (int row : sysExRows)
        region.push_back(name(row, *list_->Get(row)));
    // The index, once the new names are in, of the first name after the edited range.
    const size_t after = size_t(lo - sysExNames_.begin()) + region.size();
    const auto at = sysExNames_.erase(lo, hi);
    sysExNames_.insert(at, std::make_move_iterator(region.begin()), std::make_move_iterator(region.end()));

    // The names after the edited rows stand until the state before one of
    // them differs from what it was.
    int renamedFrom = -1, renamedTo = -1;
    // The loop stops as soon as the running state equals the state the next old name was worked
    // out from: from there on every old name still holds.
    for (size_t i = after; i < sysExNames_.size() && !SameState(state, oldBefore); ++i) {
        SysExName& old = sysExNames_[i];
        // The old name's After becomes the state that the following old name started from.
        oldBefore = old.After;
        const MIDI_EVENT* e = list_->Get(old.Row);
        if (!e)
            break;
        SysExName renamed = name(old.Row, *e);
        // Only rows whose text differs widen the span to repaint, even when their stored state
        // changed.
        if (renamed.Text != old.Text) {
            renamedFrom = renamedFrom < 0 ? old.Row : renamedFrom;
            renamedTo = old.Row;
        }
        old = std::move(renamed);
    }
    return {renamedFrom, renamedTo};
}

const std::string& TEventGridModel::SysExText(int row) const
{
    // A static empty string, so the returned reference stays valid for rows without a name.
    static const std::string none;
    const auto at = std::lower_bound(sysExNames_.begin(), sysExNames_.end(), row,
                                     [](const SysExName& name, int r) { return name.Row < r; });
    return at != sysExNames_.end() && at->Row == row ? at->Text : none;
}

bool TEventGridModel::HasSysExName(int row) const
{
    return std::binary_search(sysExNames_.begin(), sysExNames_.end(), SysExName{row, {}, nullptr},
                              [](const SysExName& a, const SysExName& b) { return a.Row < b.Row; });
}

bool TEventGridModel::ListDisagrees(int expectedCount)
{
    // An expected count of 0, or a grid with no event rows, always rebuilds, since the grid's
    // placeholder row makes row signals wrong there.
    if (list_->Count() == expectedCount && eventRows_ > 0 && expectedCount > 0)
        return false;
    Refresh();
    return true;
}

void TEventGridModel::InsertRows(int first, int count, const std::function<void()>& insert)
{
    // Worked out before insert runs, from the list's count at that moment.
    const int expected = list_->Count() + count;
    // An empty list shows one row without an event: rebuilt, as is a list
    // that already disagrees.
    if (count <= 0 || eventRows_ == 0 || list_->Count() != eventRows_) {
        insert();
        Refresh();
        return;
    }
    // first is clamped to 0..eventRows_, so an out-of-range first inserts at the nearest end.
    first = std::clamp(first, 0, eventRows_);
    beginInsertRows(QModelIndex(), first, first + count - 1);
    insert();
    eventRows_ += count;
    ForgetTicksFrom(first);
    const RowSpan renamed = RowsReplaced(first, 0, count);
    endInsertRows();
    // If insert did not add exactly count events, ListDisagrees has already rebuilt and repainted
    // everything, so the renamed span is dropped.
    if (!ListDisagrees(expected))
        ShowRenamed(renamed);
}

int TEventGridModel::RemoveRows(std::vector<int> rows)
{
    // The marked rows come in order already.
    if (!std::is_sorted(rows.begin(), rows.end()))
        std::sort(rows.begin(), rows.end());
    // Duplicates, negative rows and rows at or past both eventRows_ and the list's count are
    // dropped before anything is deleted.
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    rows.erase(rows.begin(), std::lower_bound(rows.begin(), rows.end(), 0));
    rows.erase(std::lower_bound(rows.begin(), rows.end(), std::min(eventRows_, list_->Count())), rows.end());
    if (rows.empty())
        return 0;
    // Runs of consecutive rows, each told to the views as one removal.
    std::vector<std::pair<int, int>> runs;
    // For example, rows {2, 3, 4, 9} give runs (2,4) and (9,9).
    for (int row : rows) {
        if (!runs.empty() && runs.back().second + 1 == row)
            runs.back().second = row;
        else
            runs.emplace_back(row, row);
    }
    // Each run told costs the views a few microseconds, a rebuild a few
    // nanoseconds a row (the SysEx rows named again, the views reset): up to
    // about one run in a thousand rows the runs are told, in any grid up to
    // 64 of them.
    const size_t mostRuns = std::max<size_t>(64, size_t(std::max(0, eventRows_)) / 1024);
    if (runs.size() > mostRuns || list_->Count() != eventRows_) {
        // Whether a text goes is known here: when none does, the rebuild
        // leaves the windows' lists of texts as they are.
        const bool listAgreed = list_->Count() == eventRows_;
        // Checked before the deletion, while the indexes still hold the old rows.
        const bool textGoes = std::any_of(rows.begin(), rows.end(),
                                          [this](int row) { return markers_.Holds(row) || texts_.Holds(row); });
        const TextsChange markersPending = markers_.Pending, textsPending = texts_.Pending;
        const int removed = list_->DeleteRows(rows);
        Refresh();
        // Refresh set Pending to All; when no text went, the item sequence is unchanged, so the
        // earlier pending changes are put back.
        if (listAgreed && !textGoes) {
            markers_.Pending = markersPending;
            texts_.Pending = textsPending;
        }
        return removed;
    }
    // From the last run up, so the rows of the runs above stay where the
    // views were told they are.
    int removed = 0;
    // With runs (2,4) and (9,9), row 9 goes first, so rows 2..4 are still where the views expect
    // them.
    for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
        const int count = run->second - run->first + 1;
        std::vector<int> doomed(static_cast<size_t>(count));
        std::iota(doomed.begin(), doomed.end(), run->first);
        beginRemoveRows(QModelIndex(), run->first, run->second);
        removed += list_->DeleteRows(std::move(doomed));
        eventRows_ -= count;
        ForgetTicksFrom(run->first);
        const RowSpan renamed = RowsReplaced(run->first, count, 0);
        endRemoveRows();
        ShowRenamed(renamed);
    }
    return removed;
}

void TEventGridModel::RowsSwapped(int row, int other)
{
    const int top = std::min(row, other), bottom = std::max(row, other);
    // ListDisagrees rebuilds the grid if the list's count no longer matches; the swap is then not
    // told separately.
    if (top < 0 || bottom >= eventRows_ || top == bottom || ListDisagrees(eventRows_))
        return;
    ForgetTicksFrom(top);
    // Every row between the two is rescanned, since a SysEx or text event changing place reorders
    // the names and lists across that span.
    const RowSpan renamed = RowsReplaced(top, bottom - top + 1, bottom - top + 1);
    // The two rows show each other's events: told as changed rows, not as a
    // row move, which the table's header follows by walking every row.
    emit dataChanged(index(top, 0), index(top, ColumnCount - 1));
    emit dataChanged(index(bottom, 0), index(bottom, ColumnCount - 1));
    ShowRenamed(renamed);
}

void TEventGridModel::RefreshRow(int row)
{
    if (row < 0 || row >= RowCount())
        return;
    // The sums are kept unless this row's delta changed, so a value edit does not cost a new sum
    // over the whole list.
    if (!TicksHold(row))
        ForgetTicksFrom(row);
    // Only a SysEx or text row, or one that was one, changes more than
    // itself (the names of the SysEx rows after it, the lists of texts);
    // other rows are repainted alone.
    const MIDI_EVENT* event = Event(row);
    // Event(row) covers the new kind of event; HasSysExName and Holds cover the old one, so a row
    // that stops being a SysEx or text is still rescanned.
    if ((event && (event->Status == 0xF0 || IsTextEvent(*event))) || HasSysExName(row) || markers_.Holds(row) ||
        texts_.Holds(row))
        ShowRenamed(RowsReplaced(row, 1, 1));
    RepaintRow(row);
}

void TEventGridModel::RepaintRow(int row)
{
    RepaintRows(row, row);
}

void TEventGridModel::RepaintRows(int first, int last)
{
    // The range is clamped to the grid's rows; an empty range emits nothing.
    first = std::max(first, 0);
    last = std::min(last, RowCount() - 1);
    if (first <= last)
        emit dataChanged(index(first, 0), index(last, ColumnCount - 1));
}

std::string TEventGridModel::MbtText(int64_t tick, int division, int numerator)
{
    if (division == 0)
        return {};
    if (numerator == 0)
        numerator = 4;
    // A bar is numerator beats of division ticks each; for example, tick 2000 with division 480
    // and numerator 4 gives bar 1, rest 80, so "2:01:80".
    const int64_t bar = tick / division / numerator;
    const int64_t rest = tick % (int64_t(division) * numerator);
    char text[64];
    std::snprintf(text, sizeof text, "%lld:%02lld:%lld", static_cast<long long>(bar + 1),
                  static_cast<long long>(rest / division + 1), static_cast<long long>(rest % division));
    return text;
}

std::string TEventGridModel::CellText(int row, int column) const
{
    if (column == ColN)
        return row >= 0 && row < RowCount() ? std::to_string(row + 1) : std::string();
    const MIDI_EVENT* e = Event(row);
    if (!e)
        return {};
    switch (column) {
    case ColTick: return std::to_string(e->Delta);
    case ColMbt:
        return hasTime_ ? MbtText(AbsoluteTick(row), list_->Division, list_->Numerator) : std::string();
    case ColEvent: return e->GetHexText();
    // Channel 255 means the event has no channel; other channels are shown 1-based.
    case ColChannel: return e->Channel() != 255 ? std::to_string(e->Channel() + 1) : std::string();
    case ColData: return e->GetDataText();
    case ColComment:
        // SysEx comments come from the names worked out in list order, never from this row alone.
        if (e->Status == 0xF0)
            return SysExText(row);
        return (e->Status & 0xF0) == 0xC0 ? ProgramComment(*list_, row, *e) : e->GetValueText();
    case ColText: return e->GetTypeName();
    default: return {};
    }
}

bool TEventGridModel::IsDisabledSysEx(int row) const
{
    const MIDI_EVENT* e = Event(row);
    if (!e || e->Status != 0xF0)
        return false;
    // With OTS flags on, the test is whether OTS tracks take the SysEx, instead of whether it is
    // disabled.
    return otsFlags_ ? e->IsNonOtsSysEx() : e->IsDisabledSysEx();
}

bool TEventGridModel::RowColors(int row, uint32_t& textColor, uint32_t& backgroundColor) const
{
    const MIDI_EVENT* e = Event(row);
    if (!e)
        return false;
    GetEventColors(e->Status, e->Data1, textColor, backgroundColor);
    return true;
}

bool TEventGridModel::Mark(int row) const
{
    // The HasEvent test keeps the placeholder row unmarked, whatever the list says.
    return HasEvent(row) && list_->Marked(row);
}

std::vector<uint8_t> TEventGridModel::Marks() const
{
    // One byte per event row, 1 where marked; the placeholder row gets no entry.
    std::vector<uint8_t> marks(size_t(std::max(0, eventRows_)), 0);
    for (int row : MarkedRows())
        marks[size_t(row)] = 1;
    return marks;
}

void TEventGridModel::SetMark(int row, bool flag)
{
    // Setting a mark to its current value emits nothing.
    if (!HasEvent(row) || Mark(row) == flag)
        return;
    list_->SetMarked(row, flag);
    RepaintRow(row);
    emit MarksChanged();
}

void TEventGridModel::ToggleMark(int row)
{
    SetMark(row, !Mark(row));
}

void TEventGridModel::SetAllMarks(bool flag)
{
    if (eventRows_ > 0)
        list_->SetAllMarked(flag);
    // Every row is repainted and MarksChanged is emitted even for an empty grid.
    emit dataChanged(index(0, 0), index(RowCount() - 1, ColumnCount - 1));
    emit MarksChanged();
}

void TEventGridModel::SetMarks(const std::vector<uint8_t>& marks)
{
    if (eventRows_ > 0)
        list_->SetMarks(marks);
    emit dataChanged(index(0, 0), index(RowCount() - 1, ColumnCount - 1));
    emit MarksChanged();
}

int TEventGridModel::CountMarkedRows() const
{
    // Every row with an event shows one of the list's events.
    return eventRows_ > 0 ? list_->MarkedCount() : 0;
}

std::vector<int> TEventGridModel::MarkedRows() const
{
    // The list's marked indexes are returned as they are, for rows with events only.
    return eventRows_ > 0 ? list_->MarkedIndexes() : std::vector<int>();
}

int TEventGridModel::MarkSection(const std::string& name, bool flag)
{
    const int start = list_->FindMarker(name);
    // Nothing is marked when FindMarker finds no row inside the grid.
    if (start < 0 || start >= eventRows_)
        return -1;
    int row = start;
    for (; row < eventRows_; ++row) {
        const MIDI_EVENT* e = list_->Get(row);
        if (!e)
            break;
        // A marker with the same text does not end the section: markers "A" at rows 5 and 10 and
        // "B" at row 20 make MarkSection("A") mark rows 5..19.
        if (row > start && e->Status == 0xFF && e->Data1 == 0x06 && e->BodyText() != name)
            break;
        list_->SetMarked(row, flag);
    }
    // Only the rows that were marked or unmarked are repainted.
    emit dataChanged(index(start, 0), index(row - 1, ColumnCount - 1));
    emit MarksChanged();
    return start;
}

bool TEventGridModel::Click(int currentRow, bool ctrl, bool shift)
{
    // Row 0 is never a target or an anchor, because anchor 0 means none.
    if (currentRow <= 0 || currentRow >= RowCount()) {
        anchor_ = 0;
        return false;
    }
    if (ctrl) {
        ToggleMark(currentRow);
    } else if (shift && anchor_ > 0) {
        // Each row in the range flips on its own rather than all being set: anchor 3 and row 6
        // flip rows 3..6, which flips the anchor row again.
        const int from = std::min(anchor_, currentRow), to = std::max(anchor_, currentRow);
        for (int row = from; row <= to; ++row)
            ToggleMark(row);
    }
    // A click without Ctrl or Shift only moves the anchor.
    anchor_ = currentRow;
    return true;
}

int FindNoteOffFrom(const MIDI_EVENT_LIST& list, int row, uint8_t channel, uint8_t note)
{
    // Scans forward from the row after the Note On; a Note On of the same key first means this
    // note has no Note Off.
    for (int i = row + 1; i < list.Count(); ++i) {
        const MIDI_EVENT& e = *list.Get(i);
        if (IsNoteOff(e, channel, note))
            return i;
        if (IsNoteOn(e, channel, note))
            return -1;
    }
    return -1;
}

int FindNoteOnBefore(const MIDI_EVENT_LIST& list, int row, uint8_t channel, uint8_t note)
{
    // The start is clamped to the list's count, so a row past the end searches from the last
    // event.
    for (int i = std::min(row, list.Count()) - 1; i >= 0; --i) {
        const MIDI_EVENT& e = *list.Get(i);
        if (IsNoteOn(e, channel, note))
            return i;
        if (IsNoteOff(e, channel, note))
            return -1;
    }
    return -1;
}

std::string SectionAtRow(const MIDI_EVENT_LIST& list, int row)
{
    if (row < 1)
        return {};
    // The search starts at the row itself, clamped to the last event, and goes up to row 0.
    for (int i = std::min(row, list.Count() - 1); i >= 0; --i) {
        const MIDI_EVENT& e = *list.Get(i);
        if (e.Status == 0xFF && e.Data1 == 0x06)
            return e.BodyText();
    }
    return {};
}

std::string NotePairMessage(const MIDI_EVENT_LIST& list, int row)
{
    const MIDI_EVENT* e = list.Get(row);
    if (!e)
        return {};
    const uint8_t channel = e->Status & 0x0F;
    switch (e->Status & 0xF0) {
    case 0x80: {
        const int on = FindNoteOnBefore(list, row, channel, e->Data1);
        // The row shown is 1-based, as in the N column.
        return on >= 0 ? LangText(421, "Note On event is found at row") + " " + std::to_string(on + 1)
                       : LangText(422, "ERROR: Note On event is not found ...");
    }
    case 0x90: {
        const int off = FindNoteOffFrom(list, row, channel, e->Data1);
        return off >= 0 ? LangText(423, "Note Off event is found at row") + " " + std::to_string(off + 1)
                        : LangText(424, "ERROR: Note Off event is not found ...");
    }
    default: return {};
    }
}
