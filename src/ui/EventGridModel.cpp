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
#include <utility>

namespace {

struct Caption {
    int Number;
    const char* English;
};
constexpr Caption kCaptions[TEventGridModel::ColumnCount] = {
    {67, "N"}, {68, "Sel"}, {69, "Tick+"}, {70, "M:B:T"}, {71, "Event"},
    {72, "Ch."}, {73, "Data"}, {74, "Comment"}, {75, "Text"},
};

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
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return {};
    return QString::fromStdString(LangText(kCaptions[section].Number, kCaptions[section].English));
}

void TEventGridModel::Refresh()
{
    beginResetModel();
    eventRows_ = list_->Count();
    ResetTimes();
    sysExNames_.clear();
    RenameFrom(0, 0, eventRows_);
    textsChanged_ = true;
    endResetModel();
}

void TEventGridModel::Clear()
{
    beginResetModel();
    eventRows_ = 0;
    ticks_.clear();
    sysExNames_.clear();
    hasTime_ = false;
    textsChanged_ = true;
    endResetModel();
}

void TEventGridModel::ResetTimes()
{
    if (list_->Numerator == 0)
        list_->Numerator = 4;
    hasTime_ = list_->Division != 0;
    ticks_.clear();
}

void TEventGridModel::FillTimeColumn()
{
    ResetTimes();
    if (eventRows_ > 0)
        emit dataChanged(index(0, ColMbt), index(eventRows_ - 1, ColMbt));
}

void TEventGridModel::TimesChangedFrom(int row)
{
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

int64_t TEventGridModel::AbsoluteTick(int row) const
{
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
    return std::all_of(state.begin(), state.end(), [](int type) { return type < 0; });
}

bool SameState(const std::shared_ptr<const XgLookup::NamingState>& a,
               const std::shared_ptr<const XgLookup::NamingState>& b)
{
    if (a == b)
        return true;
    if (!a || !b)
        return IsInitialState(a ? *a : *b);
    return *a == *b;
}

bool IsTextEvent(const MIDI_EVENT& e)
{
    return e.Status == 0xFF && e.Data1 >= 0x01 && e.Data1 <= 0x07;
}

}  // namespace

void TEventGridModel::RenameFrom(int first, int oldCount, int newCount)
{
    const auto byRow = [](const SysExName& name, int row) { return name.Row < row; };
    const auto lo = std::lower_bound(sysExNames_.begin(), sysExNames_.end(), first, byRow);
    const auto hi = std::lower_bound(lo, sysExNames_.end(), first + oldCount, byRow);
    // The state the old names after the edited rows were worked out from.
    NamingState oldBefore = hi == sysExNames_.begin() ? nullptr : std::prev(hi)->After;
    NamingState state = lo == sysExNames_.begin() ? nullptr : std::prev(lo)->After;
    const int shift = newCount - oldCount;
    for (auto it = hi; it != sysExNames_.end(); ++it)
        it->Row += shift;

    const XG_NAMING_PASS pass;
    const XgLookup& lookup = CurrentXgLookup();
    lookup.RestoreNamingState(state ? *state : XgLookup::NamingState());
    // Names one SysEx event in list order; the state follows what it set.
    const auto name = [&](int row, const MIDI_EVENT& e) {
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
    const int end = std::min(first + newCount, list_->Count());
    for (int row = std::max(0, first); row < end; ++row) {
        const MIDI_EVENT& e = *list_->Get(row);
        if (e.Status == 0xF0)
            region.push_back(name(row, e));
    }
    const size_t after = size_t(lo - sysExNames_.begin()) + region.size();
    const auto at = sysExNames_.erase(lo, hi);
    sysExNames_.insert(at, std::make_move_iterator(region.begin()), std::make_move_iterator(region.end()));

    // The names after the edited rows stand until the state before one of
    // them differs from what it was.
    int renamedFrom = -1, renamedTo = -1;
    for (size_t i = after; i < sysExNames_.size() && !SameState(state, oldBefore); ++i) {
        SysExName& old = sysExNames_[i];
        oldBefore = old.After;
        const MIDI_EVENT* e = list_->Get(old.Row);
        if (!e)
            break;
        SysExName renamed = name(old.Row, *e);
        if (renamed.Text != old.Text) {
            renamedFrom = renamedFrom < 0 ? old.Row : renamedFrom;
            renamedTo = old.Row;
        }
        old = std::move(renamed);
    }
    if (renamedFrom >= 0)
        emit dataChanged(index(renamedFrom, ColComment), index(renamedTo, ColComment));
}

const std::string& TEventGridModel::SysExText(int row) const
{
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

void TEventGridModel::NoteTexts(int first, int count)
{
    for (int row = first; row < first + count && !textsChanged_; ++row)
        if (const MIDI_EVENT* e = list_->Get(row))
            textsChanged_ = IsTextEvent(*e);
}

bool TEventGridModel::ListDisagrees(int expectedCount)
{
    if (list_->Count() == expectedCount && eventRows_ > 0 && expectedCount > 0)
        return false;
    Refresh();
    return true;
}

bool TEventGridModel::TakeTextsChanged()
{
    return std::exchange(textsChanged_, false);
}

void TEventGridModel::RowsInserted(int first, int count)
{
    if (count <= 0 || ListDisagrees(eventRows_ + count))
        return;
    first = std::clamp(first, 0, eventRows_);
    beginInsertRows(QModelIndex(), first, first + count - 1);
    eventRows_ += count;
    ForgetTicksFrom(first);
    RenameFrom(first, 0, count);
    NoteTexts(first, count);
    endInsertRows();
}

int TEventGridModel::RemoveRows(std::vector<int> rows)
{
    // The marked rows come in order already.
    if (!std::is_sorted(rows.begin(), rows.end()))
        std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    rows.erase(rows.begin(), std::lower_bound(rows.begin(), rows.end(), 0));
    rows.erase(std::lower_bound(rows.begin(), rows.end(), std::min(eventRows_, list_->Count())), rows.end());
    if (rows.empty())
        return 0;
    for (int row : rows)
        if (!textsChanged_ && IsTextEvent(*list_->Get(row)))
            textsChanged_ = true;
    // Runs of consecutive rows, each told to the views as one removal.
    std::vector<std::pair<int, int>> runs;
    for (int row : rows) {
        if (!runs.empty() && runs.back().second + 1 == row)
            runs.back().second = row;
        else
            runs.emplace_back(row, row);
    }
    const int expected = list_->Count() - int(rows.size());
    const int removed = list_->DeleteRows(rows);
    // Each run told costs the views a few microseconds, a rebuild a few
    // nanoseconds a row (the SysEx rows named again, the views reset): up to
    // about one run in a thousand rows the runs are told, in any grid up to
    // 64 of them.
    const size_t mostRuns = std::max<size_t>(64, size_t(std::max(0, eventRows_)) / 1024);
    if (runs.size() > mostRuns) {
        // Whether texts went is known: the rebuild does not claim they did.
        const bool textsChanged = textsChanged_;
        Refresh();
        textsChanged_ = textsChanged;
        return removed;
    }
    if (ListDisagrees(expected))
        return removed;
    for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
        beginRemoveRows(QModelIndex(), run->first, run->second);
        eventRows_ -= run->second - run->first + 1;
        endRemoveRows();
    }
    const int first = rows.front(), span = rows.back() - first + 1;
    ForgetTicksFrom(first);
    RenameFrom(first, span, span - int(rows.size()));
    return removed;
}

void TEventGridModel::RowsSwapped(int row, int other)
{
    const int top = std::min(row, other), bottom = std::max(row, other);
    if (top < 0 || bottom >= eventRows_ || top == bottom || ListDisagrees(eventRows_))
        return;
    if (IsTextEvent(*list_->Get(top)) && IsTextEvent(*list_->Get(bottom)))
        textsChanged_ = true;
    // The two rows show each other's events: told as changed rows, not as a
    // row move, which the table's header follows by walking every row.
    emit dataChanged(index(top, 0), index(top, ColumnCount - 1));
    emit dataChanged(index(bottom, 0), index(bottom, ColumnCount - 1));
    ForgetTicksFrom(top);
    RenameFrom(top, bottom - top + 1, bottom - top + 1);
}

void TEventGridModel::RefreshRow(int row)
{
    if (row < 0 || row >= RowCount())
        return;
    ForgetTicksFrom(row);
    // Only a SysEx row, or one that was one, can change the names of the
    // SysEx rows after it; other rows are repainted alone.
    const MIDI_EVENT* event = Event(row);
    if ((event && event->Status == 0xF0) || HasSysExName(row))
        RenameFrom(row, 1, 1);
    RepaintRow(row);
}

void TEventGridModel::RepaintRow(int row)
{
    RepaintRows(row, row);
}

void TEventGridModel::RepaintRows(int first, int last)
{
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
    case ColChannel: return e->Channel() != 255 ? std::to_string(e->Channel() + 1) : std::string();
    case ColData: return e->GetDataText();
    case ColComment:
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
    return HasEvent(row) && list_->Marked(row);
}

const std::vector<uint8_t>& TEventGridModel::Marks() const
{
    return list_->Marks();
}

void TEventGridModel::SetMark(int row, bool flag)
{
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
    for (int row = 0; row < eventRows_; ++row)
        list_->SetMarked(row, flag);
    emit dataChanged(index(0, 0), index(RowCount() - 1, ColumnCount - 1));
    emit MarksChanged();
}

void TEventGridModel::SetMarks(const std::vector<uint8_t>& marks)
{
    for (int row = 0; row < eventRows_; ++row)
        list_->SetMarked(row, size_t(row) < marks.size() && marks[size_t(row)]);
    emit dataChanged(index(0, 0), index(RowCount() - 1, ColumnCount - 1));
    emit MarksChanged();
}

int TEventGridModel::CountMarkedRows() const
{
    const std::vector<uint8_t>& marks = list_->Marks();
    const size_t rows = std::min(size_t(eventRows_), marks.size());
    return int(std::count(marks.begin(), marks.begin() + ptrdiff_t(rows), uint8_t(1)));
}

std::vector<int> TEventGridModel::MarkedRows() const
{
    // Every delete, cut and copy asks, so the marks are searched a block of
    // bytes at a time (a mark is 0 or 1), not row by row.
    std::vector<int> rows;
    const std::vector<uint8_t>& marks = list_->Marks();
    const uint8_t* begin = marks.data();
    const uint8_t* end = begin + std::min(size_t(std::max(0, eventRows_)), marks.size());
    for (const uint8_t* at = begin; at < end; ++at) {
        at = static_cast<const uint8_t*>(std::memchr(at, 1, size_t(end - at)));
        if (!at)
            break;
        rows.push_back(int(at - begin));
    }
    return rows;
}

int TEventGridModel::MarkSection(const std::string& name, bool flag)
{
    const int start = list_->FindMarker(name);
    if (start < 0 || start >= eventRows_)
        return -1;
    int row = start;
    for (; row < eventRows_; ++row) {
        const MIDI_EVENT* e = list_->Get(row);
        if (!e)
            break;
        if (row > start && e->Status == 0xFF && e->Data1 == 0x06 && e->BodyText() != name)
            break;
        list_->SetMarked(row, flag);
    }
    emit dataChanged(index(start, 0), index(row - 1, ColumnCount - 1));
    emit MarksChanged();
    return start;
}

bool TEventGridModel::Click(int currentRow, bool ctrl, bool shift)
{
    if (currentRow <= 0 || currentRow >= RowCount()) {
        anchor_ = 0;
        return false;
    }
    if (ctrl) {
        ToggleMark(currentRow);
    } else if (shift && anchor_ > 0) {
        const int from = std::min(anchor_, currentRow), to = std::max(anchor_, currentRow);
        for (int row = from; row <= to; ++row)
            ToggleMark(row);
    }
    anchor_ = currentRow;
    return true;
}

int FindNoteOffFrom(const MIDI_EVENT_LIST& list, int row, uint8_t channel, uint8_t note)
{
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
