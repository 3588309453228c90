#include "events/EventEditCommands.h"

#include "events/EventValueEdit.h"
#include "events/ModalForm.h"
#include "events/UFFindInstr.h"
#include "events/UFInsert.h"
#include "events/UFSelInst.h"
#include "events/UFSelPatch.h"
#include "events/UFSsi.h"
#include "events/UFSysex.h"
#include "model/HexFunc.h"
#include "model/MidiEvent.h"
#include "model/TrackInsert.h"
#include "model/VarLen.h"
#include "services/CakeIns.h"
#include "services/Lang.h"
#include "services/TextFunc.h"
#include "ui/DialogService.h"
#include "ui/EventGridModel.h"
#include "ui/Keyboard.h"
#include "ui/SysExToolHost.h"
#include "ui/WindowSettings.h"

#include <algorithm>
#include <cstring>

MIDI_EVENT_LIST EventClipboard;
TReleaseNotice EventClipboardChanged;

const char* const FindKindNames[kFindKindCount] = {
    "Key after-touch", "Control change", "Program (patch) change", "Chanel after-toch", "Pitch wheel change",
    "F0 Sysex Event", "Text", "MIDI Channel", "MIDI Port", "Track end", "Tempo", "Time Signature",
    "SMTPE Offset", "Key Signature", "Sequencer specific information", "Note On", "Selected"};

namespace {

constexpr int kMaxBank = 16383;  // MSB x 128 + LSB

void ShowTooManyBytes(QWidget* owner)
{
    WindowSettings().ShowErrorMessage(owner, LangText(371, "Too many bytes are entered..."), LangText(366, "Error"));
}

// The picker preset, shown and, after OK, read back: read says what changed.
template <typename Form, typename Preset, typename Read>
GridChange RunPicker(Form*& global, Form* form, Preset preset, Read read)
{
    return RunModalForm(global, form, preset, read, gcNone);
}

// The bank and program an instrument picker chose, written to the program
// change at row and the bank selects before it.
GridChange ApplyInstrument(MIDI_EVENT_LIST& list, int row, int oldBank, int bank, int program)
{
    MIDI_EVENT& event = *list.Get(row);
    GridChange change = gcNone;
    if (program < 0 || program > 127)
        return change;  // the picker chose nothing
    const bool bankChanged = bank != oldBank && bank >= 0 && bank <= kMaxBank;
    if (bankChanged)
        list.SetBank(row, static_cast<uint16_t>(bank));
    if (program != event.Data1) {
        // SetBank may have inserted bank selects before the event, which
        // keeps its address.
        event.SetProgram(static_cast<uint8_t>(program));
        change = gcRow;
    }
    return bankChanged ? gcAll : change;
}

GridChange EditProgramChange(QWidget* owner, MIDI_EVENT_LIST& list, int row, bool altSearches)
{
    MIDI_EVENT& event = *list.Get(row);
    if (WindowSettings().InsFile().empty()) {
        return RunPicker(
            FormSelPatch, new TFormSelPatch(owner), [&](TFormSelPatch& form) { form.Program = event.Data1; },
            [&](TFormSelPatch& form) {
                if (form.Program < 0 || form.Program > 127 || form.Program == event.Data1)
                    return gcNone;
                event.SetProgram(static_cast<uint8_t>(form.Program));
                return gcRow;
            });
    }
    uint8_t msb = 0, lsb = 0;
    const int bank = list.FindBank(row, msb, lsb) ? msb * 128 + lsb : 0;
    if (altSearches && IsAltDown()) {
        const std::string name = CakeIns.GetPatchName(bank, event.Data1);
        return RunPicker(
            FormFindInstrument, new TFormFindInstrument(owner),
            [&](TFormFindInstrument& form) { form.SetSearchText(PatchSearchText(name)); },
            [&](TFormFindInstrument& form) { return ApplyInstrument(list, row, bank, form.Bank, form.Program); });
    }
    return RunPicker(
        FormSelInst, new TFormSelInst(owner),
        [&](TFormSelInst& form) {
            form.Program = event.Data1;
            form.Bank = bank;
        },
        [&](TFormSelInst& form) { return ApplyInstrument(list, row, bank, form.Bank, form.Program); });
}

// A dialog's bytes in HexBuffer as the event's new body, refused with the
// message when the block would not fit.
GridChange TakeDialogBody(QWidget* owner, MIDI_EVENT& event, uint32_t count)
{
    if (!DataBlockFits(count)) {
        ShowTooManyBytes(owner);
        return gcNone;
    }
    SetEventBody(event, HexBuffer, count);
    return gcRow;
}

GridChange EditSysEx(QWidget* owner, MIDI_EVENT_LIST& list, int row, const TEventEditRules& rules)
{
    const bool shown = rules.ShowSysEx ? rules.ShowSysEx(row) : SysExTools().ShowSysExInTool(owner, list, row);
    if (shown)
        return gcNone;
    MIDI_EVENT& event = *list.Get(row);
    return RunPicker(
        FormSysex, new TFormSysex(owner), [&](TFormSysex& form) { form.PresetEvent(event); },
        [&](TFormSysex& form) { return TakeDialogBody(owner, event, form.ByteCount); });
}

GridChange EditSequencerData(QWidget* owner, MIDI_EVENT& event)
{
    return RunPicker(
        FormSsi, new TFormSsi(owner), [&](TFormSsi& form) { form.PresetData(event.Body(), event.BodyLength()); },
        [&](TFormSsi& form) { return TakeDialogBody(owner, event, form.ByteCount); });
}

bool IsSequencerData(const MIDI_EVENT& event)
{
    return event.Status == 0xFF && event.Data1 == 0x7F && event.DataLength() > 0;
}

bool IsTextKind(const MIDI_EVENT& event)
{
    return event.Status == 0xFF && event.Data1 >= 0x01 && event.Data1 <= 0x07;
}

}  // namespace

bool IsNoteEvent(const MIDI_EVENT& event)
{
    return event.Status >= 0x80 && event.Status <= 0x9F;
}

bool DataBlockFits(uint32_t bodyLength)
{
    return bodyLength <= DataBufferSize && VarLenSize(bodyLength) + bodyLength <= DataBufferSize;
}

bool SetEventBody(MIDI_EVENT& event, const uint8_t* body, uint32_t length)
{
    if (!DataBlockFits(length))
        return false;
    if (event.Block() && event.BodyLength() == length && std::equal(body, body + length, event.Body()))
        return true;
    const int prefix = EncodeVarLen(length, DataBuffer);
    if (length > 0)
        std::memmove(DataBuffer + prefix, body, length);
    event.ChangeData(DataBuffer, uint32_t(prefix) + length);
    return true;
}

std::string PatchSearchText(const std::string& patchName)
{
    const size_t dash = patchName.find('-');
    return TrimControls(dash == std::string::npos ? patchName : patchName.substr(dash + 1));
}

GridChange EditEventAt(QWidget* owner, MIDI_EVENT_LIST& list, int row, const TEventEditRules& rules)
{
    MIDI_EVENT* event = list.Get(row);
    if (!event || event->Status < 0xA0)
        return gcNone;
    if ((event->Status & 0xF0) == 0xC0)
        return EditProgramChange(owner, list, row, rules.AltSearchesInstrument);
    if (event->Status == 0xF0)
        return EditSysEx(owner, list, row, rules);
    if (IsSequencerData(*event))
        return EditSequencerData(owner, *event);
    return EditEventValue(owner, *event, &list) == eeChanged ? gcRow : gcNone;
}

GridChange EditDeltaTimeAt(QWidget* owner, TEventGridModel& grid, int row)
{
    MIDI_EVENT* event = grid.List()->Get(row);
    if (!event || !grid.HasEvent(row))
        return gcNone;
    const bool changed = EditDeltaTime(owner, *event) == eeChanged;
    grid.TimesChangedFrom(row);
    return changed ? gcRow : gcNone;
}

GridChange EditChannelAt(QWidget* owner, MIDI_EVENT_LIST& list, int row)
{
    MIDI_EVENT* event = list.Get(row);
    return event && EditEventChannel(owner, *event) == eeChanged ? gcRow : gcNone;
}

namespace {
// Where an insertion before row lands: row, or the end for a row beyond it.
int InsertionPoint(const MIDI_EVENT_LIST& list, int row)
{
    return row >= 0 && row < list.Count() ? row : list.Count();
}
}  // namespace

bool InsertEventAt(QWidget* owner, TEventGridModel& grid, int row)
{
    // The dialog is answered first: the grid hears of the row only with the
    // event ready to go in.
    MIDI_EVENT event;
    if (!AskInsertedEvent(owner, event))
        return false;
    MIDI_EVENT_LIST& list = *grid.List();
    const int at = InsertionPoint(list, row);
    grid.InsertRows(at, 1, [&] { *list.Insert(at) = std::move(event); });
    return true;
}

namespace {

GridChange CopyIntoClipboard(TEventGridModel& grid, int currentRow, bool cut, bool delNote,
                             const TEventEditRules& rules)
{
    MIDI_EVENT_LIST& list = *grid.List();
    const std::vector<int> marked = grid.MarkedRows();
    if (marked.empty()) {
        const MIDI_EVENT* event = grid.Event(currentRow);
        if (!event)
            return gcNone;
        // The main grid copies a single row whatever it is: the user pointed
        // at it.
        EventClipboard.Clear();
        if (!rules.CopyAnySingleRow && !delNote && IsNoteEvent(*event))
            return gcNone;
        EventClipboard.Add()->Assign(*event);
        if (!cut)
            return gcNone;
        grid.RemoveRows({currentRow});
        return gcRows;
    }
    EventClipboard.Clear();
    std::vector<int> taken;
    for (int row : marked)
        if (delNote || !IsNoteEvent(*list.Get(row))) {
            EventClipboard.Add()->Assign(*list.Get(row));
            taken.push_back(row);
        }
    grid.SetAllMarks(false);
    if (cut)
        grid.RemoveRows(taken);
    return gcRows;
}

}  // namespace

GridChange CopyMarkedEvents(TEventGridModel& grid, int currentRow, bool cut, bool delNote,
                            const TEventEditRules& rules)
{
    const GridChange change = CopyIntoClipboard(grid, currentRow, cut, delNote, rules);
    EventClipboardChanged.Notify();
    return change;
}

bool PasteEvents(TEventGridModel& grid, int currentRow)
{
    if (currentRow < 0 || EventClipboard.Count() == 0)
        return false;
    MIDI_EVENT_LIST& list = *grid.List();
    const int at = TrackInsertionPoint(list, InsertionPoint(list, currentRow));
    // The clipboard's End of Track (copied with the last rows) stays behind.
    const int count = CountIntoTrack(EventClipboard, at == list.Count());
    if (count == 0)
        return false;
    grid.InsertRows(at, count, [&] { InsertIntoTrack(list, at, EventClipboard); });
    // The event after the pasted ones may have taken over a left-out delta time.
    grid.RefreshRow(at + count);
    return true;
}

GridChange DeleteEvents(TEventGridModel& grid, int currentRow, bool delNote, bool delConfirm, const AskQuestion& ask)
{
    MIDI_EVENT_LIST& list = *grid.List();
    const std::vector<int> marked = grid.MarkedRows();
    if (!marked.empty()) {
        if (delConfirm && !ask(109, "Do you want delete selected events?"))
            return gcNone;
        std::vector<int> doomed;
        for (int row : marked)
            if (delNote || !IsNoteEvent(*list.Get(row)))
                doomed.push_back(row);
        // The command visits every marked row and clears its mark, the kept
        // notes' too.
        grid.SetAllMarks(false);
        grid.RemoveRows(doomed);
        return gcRows;
    }
    const MIDI_EVENT* event = grid.Event(currentRow);
    if (!event || (!delNote && IsNoteEvent(*event)))
        return gcNone;
    if (delConfirm && !ask(115, "Do you want delete the current event?"))
        return gcNone;
    grid.RemoveRows({currentRow});
    return gcRows;
}

int MoveEvent(MIDI_EVENT_LIST& list, int row, bool up)
{
    const int other = up ? row - 1 : row + 1;
    if (row < 0 || row >= list.Count() || other < 0 || other >= list.Count())
        return -1;
    list.Exchange(row, other);
    return other;
}

bool MatchesFindKind(const MIDI_EVENT& event, int kind)
{
    const uint8_t status = event.Status;
    static constexpr uint8_t kChannelKinds[] = {0xA0, 0xB0, 0xC0, 0xD0, 0xE0};
    static constexpr uint8_t kMetaKinds[] = {0x20, 0x21, 0x2F, 0x51, 0x58, 0x54, 0x59, 0x7F};
    if (kind >= 0 && kind <= 4)
        return (status & 0xF0) == kChannelKinds[kind];
    if (kind == 5)
        return status == 0xF0;
    if (kind == 6)
        return IsTextKind(event);
    if (kind >= 7 && kind <= 14)
        return status == 0xFF && event.Data1 == kMetaKinds[kind - 7];
    if (kind == 15)
        return (status & 0xF0) == 0x90;
    return false;
}

int FindNextEvent(const TEventGridModel& grid, int fromRow, int kind, int channel)
{
    if (kind < 0 || kind >= kFindKindCount || fromRow < 0)
        return -1;
    const MIDI_EVENT_LIST& list = *grid.List();
    for (int row = fromRow + 1; row < list.Count(); ++row) {
        if (kind == kFindSelected) {
            if (grid.Mark(row))
                return row;
            continue;
        }
        const MIDI_EVENT& event = *list.Get(row);
        if (channel >= 0 && event.Channel() != 255 && event.Channel() != channel)
            continue;
        if (MatchesFindKind(event, kind))
            return row;
    }
    return -1;
}
