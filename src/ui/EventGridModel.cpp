#include "ui/EventGridModel.h"

#include "model/MidiEvent.h"
#include "services/Lang.h"
#include "services/MidiColors.h"
#include "ui/DisplayText.h"

#include <algorithm>
#include <cstdio>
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
    FillTimeColumn();
    sysExComments_ = SysExCommentsInOrder(*list_);
    endResetModel();
}

void TEventGridModel::Clear()
{
    beginResetModel();
    eventRows_ = 0;
    ticks_.clear();
    sysExComments_.clear();
    hasTime_ = false;
    endResetModel();
}

void TEventGridModel::FillTimeColumn()
{
    if (list_->Numerator == 0)
        list_->Numerator = 4;
    hasTime_ = list_->Division != 0;
    // Rows beyond a list that shrank since the last rebuild show nothing.
    ticks_.assign(size_t(eventRows_), 0);
    const int n = std::min(eventRows_, list_->Count());
    int64_t tick = 0;
    for (int i = 0; i < n; ++i) {
        tick += list_->Get(i)->Delta;
        ticks_[size_t(i)] = tick;
    }
    if (eventRows_ > 0)
        emit dataChanged(index(0, ColMbt), index(eventRows_ - 1, ColMbt));
}

void TEventGridModel::RefreshRow(int row)
{
    if (row < 0 || row >= RowCount())
        return;
    // Only a SysEx row, or one that was one, can change the names of the
    // SysEx rows after it; other rows are repainted alone (a transpose
    // refreshes row after row).
    const MIDI_EVENT* event = Event(row);
    const bool sysExNow = event && event->Status == 0xF0;
    if (!sysExNow && FindSysExComment(sysExComments_, row).empty()) {
        RepaintRow(row);
        return;
    }
    SYSEX_COMMENTS comments = SysExCommentsInOrder(*list_);
    const bool renamed = comments != sysExComments_;
    sysExComments_ = std::move(comments);
    RepaintRow(row);
    if (renamed)
        emit dataChanged(index(0, ColComment), index(RowCount() - 1, ColComment));
}

void TEventGridModel::RepaintRow(int row)
{
    if (row >= 0 && row < RowCount())
        emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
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
        return hasTime_ && size_t(row) < ticks_.size() ? MbtText(ticks_[size_t(row)], list_->Division, list_->Numerator)
                                                       : std::string();
    case ColEvent: return e->GetHexText();
    case ColChannel: return e->Channel() != 255 ? std::to_string(e->Channel() + 1) : std::string();
    case ColData: return e->GetDataText();
    case ColComment:
        if (e->Status == 0xF0)
            return FindSysExComment(sysExComments_, row);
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
    std::vector<int> rows;
    for (int row = 0; row < eventRows_; ++row)
        if (Mark(row))
            rows.push_back(row);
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
