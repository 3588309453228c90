// The event list editor of an OTS track: its grid, marks, find, the editing
// commands it shares with the main grid and where it differs, the XG
// windows reached through the event-list host, and the MIDI file exchange.
#include "EventBuilders.h"
#include "../common/GridCells.h"
#include "EventDialogTestSupport.h"

#include "events/EventEditCommands.h"
#include "events/UFKeyAfter.h"
#include "events/UFMidiEdit.h"
#include "model/MemStream.h"
#include "model/MidiEvent.h"
#include "model/Ots.h"
#include "model/XgLookup.h"
#include "services/FastIni.h"
#include "services/Func.h"
#include "services/Xg.h"
#include "ui/EventGridModel.h"
#include "ui/EventListHost.h"
#include "ui/Keyboard.h"
#include "ui/WindowSettings.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMenu>
#include <QLabel>
#include <QScreen>
#include "ui/EventGridView.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Each test gets a new editor shown at 900 by 600. EventClipboard is global and is also the main
// grid's clipboard, so it is cleared before and after every test. TearDown puts back the modifier
// query, DelNote (off) and DelConfirm (on), because tests change these shared settings and later
// tests would otherwise see the changes.
class MidiEditorTest : public EventDialogTest {
protected:
    void SetUp() override
    {
        EventDialogTest::SetUp();
        EventClipboard.Clear();
        editor = std::make_unique<TFormMidiEditor>(nullptr);
        editor->resize(900, 600);
        editor->show();
    }
    void TearDown() override
    {
        // The editor is destroyed first, so its closing runs while the settings the test used are
        // still in place.
        editor.reset();
        EventClipboard.Clear();
        // An empty function drops the modifier override left by ClickRow or by a test.
        SetModifierQuery({});
        WindowSettings().SetDelNote(false);
        WindowSettings().SetDelConfirm(true);
        EventDialogTest::TearDown();
    }

    // Control changes whose data 1 is their row, notes at the rows given.
    void Fill(int count, const std::vector<int>& notes = {})
    {
        // Data1 of each event is its row, so Origins can later show where every event came from.
        // For example, Fill(3, {1}) gives control change 0, note-on 1 and control change 2, all at
        // delta 0 with value 0x40.
        MIDI_EVENT_LIST list;
        list.Division = 480;
        for (int row = 0; row < count; ++row) {
            const bool note = std::find(notes.begin(), notes.end(), row) != notes.end();
            AddShortEvent(list, note ? 0x90 : 0xB0, uint8_t(row), 0x40);
        }
        editor->SetEvents(list);
    }
    std::vector<int> Origins(const MIDI_EVENT_LIST& events) const
    {
        // Reads Data1 of each event in list order. After a cut, move or paste this gives the
        // original rows in their new order.
        std::vector<int> out;
        for (int i = 0; i < events.Count(); ++i)
            out.push_back(events.Get(i)->Data1);
        return out;
    }
    std::vector<int> MarkedRows() const { return editor->GridModel->MarkedRows(); }
    QPoint RowPoint(int row) const
    {
        // Aims at the centre of the Tick column. That cell is a plain position, unlike the Sel
        // column, which reacts to double clicks differently.
        return editor->StringGrid1->visualRect(editor->GridModel->index(row, TEventGridModel::ColTick)).center();
    }
    void ClickRow(int row, Qt::KeyboardModifiers modifiers = {})
    {
        // The modifier query is set only for the length of the click. Code that asks the query for
        // the keyboard state then sees the same modifiers the mouse event carries.
        SetModifierQuery([modifiers] { return modifiers; });
        QTest::mouseClick(editor->StringGrid1->viewport(), Qt::LeftButton, modifiers, RowPoint(row));
        SetModifierQuery({});
    }
    // Panel 3 holds the "Selected events: n" count that the marking tests read.
    QString Status(int panel) const { return editor->StatusPanels[size_t(panel)]->text(); }

    std::unique_ptr<TFormMidiEditor> editor;
};

// ------------------------------------------------------------------ grid

TEST_F(MidiEditorTest, PositionColumnCountsBarsByTheListsNumeratorAndDivision)
{
    // Bar length is numerator times division. For 480 and 4 that is 1920 ticks, so tick 2000 is
    // bar 2 plus 80 ticks: "2:01:80". With 3/4 the bar is 1440, so 1440 starts bar 2. Numerator 0
    // is treated as 4, so 96 × 4 = 384 starts bar 2. Division 0 shows an empty cell.
    struct Case {
        uint16_t division;
        uint8_t numerator;
        uint32_t tick;
        const char* shown;
    } const cases[] = {
        {480, 4, 2000, "2:01:80"}, {0, 4, 2000, ""}, {480, 3, 1440, "2:01:0"},
        {480, 4, 0, "1:01:0"},     {96, 0, 384, "2:01:0"},  // numerator 0 counts as 4
    };
    for (const Case& c : cases) {
        MIDI_EVENT_LIST list;
        list.Division = c.division;
        list.Numerator = c.numerator;
        // The only event's delta is also its absolute tick.
        AddShortEvent(list, 0xB0, 7, 100)->Delta = c.tick;
        editor->SetEvents(list);
        EXPECT_EQ(editor->GridModel->CellText(0, TEventGridModel::ColMbt), c.shown)
            << c.division << " " << int(c.numerator) << " " << c.tick;
    }
}

// An empty list still shows one blank row for the cursor. Select all must not count that row, and
// no event is current on it.
TEST_F(MidiEditorTest, EmptyListShowsOneRowThatSelectAllCannotCount)
{
    editor->SetEvents(MIDI_EVENT_LIST());
    EXPECT_EQ(editor->GridModel->RowCount(), 1);
    EXPECT_EQ(editor->GridModel->CellText(0, TEventGridModel::ColEvent), "");
    editor->pmSelectAllClick();
    EXPECT_EQ(Status(3), "Selected events: 0");
    EXPECT_EQ(editor->CurrentEvent(), nullptr);

    Fill(3);
    editor->pmSelectAllClick();
    EXPECT_EQ(Status(3), "Selected events: 3");
}

// Ctrl+click on row 0 marks nothing. Insert marks the current row and moves the cursor on by one.
TEST_F(MidiEditorTest, ClicksAndKeysMarkRows)
{
    Fill(8);
    ClickRow(0, Qt::ControlModifier);
    EXPECT_TRUE(MarkedRows().empty()) << "Ctrl+click on the first row marks nothing";
    editor->SetGridRow(0);
    QTest::keyClick(editor->StringGrid1, Qt::Key_Insert);
    EXPECT_EQ(MarkedRows(), std::vector<int>{0}) << "Insert marks the first row";
    EXPECT_EQ(editor->CurrentRow(), 1);

    editor->pmUnselectAllClick();
    editor->GridModel->SetMark(3, true);
    // A plain click only moves the cursor. Shift+click from row 5 to row 2 then inverts rows 2 to
    // 5: row 3, marked before, is cleared, and rows 2, 4 and 5 become marked.
    ClickRow(5);
    ClickRow(2, Qt::ShiftModifier);
    EXPECT_EQ(MarkedRows(), (std::vector<int>{2, 4, 5})) << "rows 2 to 5 inverted";

    // Ctrl+click adds row 6 without clearing the earlier marks, so four rows are counted.
    ClickRow(6, Qt::ControlModifier);
    EXPECT_EQ(MarkedRows(), (std::vector<int>{2, 4, 5, 6}));
    EXPECT_EQ(Status(3), "Selected events: 4");
}

TEST_F(MidiEditorTest, DoubleClicksAndSelectEventsMarkRows)
{
    // The rows alternate control change and Note Off (0x80), so the Note Off rows are 1 and 3.
    MIDI_EVENT_LIST list;
    list.Division = 480;
    for (uint8_t status : {0xB0, 0x80, 0xB0, 0x80, 0xB0})
        AddShortEvent(list, status, 60, 0);
    editor->SetEvents(list);
    const QPoint sel = editor->StringGrid1->visualRect(editor->GridModel->index(2, TEventGridModel::ColSel)).center();
    // A double click on the Sel column of row 2 marks only that row.
    QTest::mouseDClick(editor->StringGrid1->viewport(), Qt::LeftButton, {}, sel);
    EXPECT_EQ(MarkedRows(), std::vector<int>{2});

    // The stored filter's defaults mark every Note Off; other marks stay.
    editor->pmUnselectAllClick();
    editor->GridModel->SetMark(0, true);
    // The queued mrOk answers the select-events dialog, which marks rows matching its stored
    // filter and adds them to the existing mark on row 0.
    dialogs.ThenResult(mrOk);
    editor->pmSelEventsClick();
    EXPECT_EQ(MarkedRows(), (std::vector<int>{0, 1, 3}));
    EXPECT_EQ(Status(3), "Selected events: 3");

    // A double click on the Tick+ column opens the delta time's dialog.
    dialogs.ThenResult(mrCancel);
    const QPoint tick = editor->StringGrid1->visualRect(editor->GridModel->index(4, TEventGridModel::ColTick)).center();
    QTest::mouseDClick(editor->StringGrid1->viewport(), Qt::LeftButton, {}, tick);
    EXPECT_EQ(dialogs.shown.back(), "FormTickPlus");
}

TEST_F(MidiEditorTest, MenuCommandsAreOnWhileShownOnlyWhenTheyWouldAct)
{
    // Row 1 is a note, which makes the channel command apply to the current row.
    Fill(3, {1});
    editor->SetGridRow(1);
    // Emitting aboutToShow runs the editor's enabling logic without opening the menu.
    emit editor->PopupMenu->aboutToShow();
    EXPECT_FALSE(editor->pmPaste->isEnabled()) << "an empty clipboard";
    EXPECT_TRUE(editor->pmCopy->isEnabled());
    EXPECT_TRUE(editor->pmMoveUp->isEnabled());
    emit editor->EditMenu->aboutToShow();
    EXPECT_TRUE(editor->mEditChannel->isEnabled()) << "a note is a channel message";
    EXPECT_FALSE(editor->pmSaveSelectedFile->isEnabled()) << "nothing marked";
    // Hiding the menu enables pmPaste again, even with an empty clipboard, so its key shortcut
    // still reaches the handler, which then decides for itself.
    emit editor->EditMenu->aboutToHide();
    EXPECT_TRUE(editor->pmPaste->isEnabled()) << "its key reaches the handler again";

    // On an empty list every row-bound command is off while the popup menu is shown.
    editor->SetEvents(MIDI_EVENT_LIST());
    emit editor->PopupMenu->aboutToShow();
    for (QAction* action : {editor->pmEdit, editor->pmCopy, editor->pmMoveDown, editor->pmDelete})
        EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString();
    emit editor->PopupMenu->aboutToHide();
}

TEST_F(MidiEditorTest, HeadingSectionsDriveTheColumnWidths)
{
    // Each grid column follows its header section less one pixel, except column 0, which is three
    // narrower: 120 gives 119 and 60 gives 57.
    editor->HeaderControl1->resizeSection(3, 120);
    EXPECT_EQ(editor->StringGrid1->columnWidth(3), 119);
    editor->HeaderControl1->resizeSection(0, 60);
    EXPECT_EQ(editor->StringGrid1->columnWidth(0), 57);
    // After a resize, section 8 takes 31% of the header width less 55, using integer division. For
    // example, a header 855 wide gives w = 800 and a section of 248, and the grid column is 247.
    editor->resize(1000, 600);
    const int w = editor->HeaderControl1->width() - 55;
    EXPECT_EQ(editor->HeaderControl1->sectionSize(8), w * 31 / 100);
    EXPECT_EQ(editor->StringGrid1->columnWidth(8), w * 31 / 100 - 1);
}

// ------------------------------------------------------------------ find

TEST_F(MidiEditorTest, FindNextStopsAtTheKindAndSaysWhenNoneFollows)
{
    // Rows 0 and 3 are both tempo events, so a search has to skip row 0 to reach row 3.
    MIDI_EVENT_LIST list;
    AddMetaEvent(list, 0x51, std::string("\x07\xA1\x20", 3));  // row 0
    AddShortEvent(list, 0xB5, 7, 100);                         // row 1, channel 6
    AddMetaEvent(list, 0x7F, std::string("\x43\x73\x01", 3));  // row 2
    AddMetaEvent(list, 0x51, std::string("\x07\xA1\x20", 3));  // row 3
    AddShortEvent(list, 0xB2, 7, 100);                         // row 4, channel 3
    editor->SetEvents(list);

    struct Case {
        int kind, channel, from, found;
    } const cases[] = {
        {14, 0, 0, 2},  // "Sequencer specific information"
        {10, 3, 0, 3},  // "Tempo" with "Chan3": meta events pass any channel
        {1, 3, 0, 4},   // "Control change" on channel 3 only
        {1, 0, 0, 1},
    };
    for (const Case& c : cases) {
        editor->ComboBoxFind->setCurrentIndex(c.kind);
        editor->ComboFindChan->setCurrentIndex(c.channel);
        editor->SetGridRow(c.from);
        editor->ButtonNextClick();
        EXPECT_EQ(editor->CurrentRow(), c.found) << c.kind << " " << c.channel;
    }
    // The find list has 16 kinds, and the last one, "Selected", jumps to the next marked row
    // instead of matching a kind.
    EXPECT_EQ(editor->ComboBoxFind->count(), 16);
    EXPECT_EQ(editor->ComboBoxFind->itemText(15), "Selected");

    editor->GridModel->SetMark(3, true);
    editor->ComboBoxFind->setCurrentIndex(15);
    editor->SetGridRow(0);
    editor->ButtonNextClick();
    EXPECT_EQ(editor->CurrentRow(), 3) << "the next marked row";

    // Nothing after row 4 is a control change. The editor shows its message form and the cursor
    // stays on row 4.
    dialogs.ThenResult(0);
    editor->SetGridRow(4);
    editor->ComboBoxFind->setCurrentIndex(1);
    editor->ButtonNextClick();
    ASSERT_EQ(dialogs.shown, std::vector<std::string>{"FormMess"});
    EXPECT_EQ(editor->CurrentRow(), 4);
}

// ------------------------------------------------------------- commands

TEST_F(MidiEditorTest, KeyAfterTouchEditStoresNoteAndValue)
{
    // Key aftertouch (0xA0) carries the note in Data1 and the value in Data2. These are what the
    // dialog receives and writes back.
    MIDI_EVENT_LIST list;
    AddShortEvent(list, 0xA0, 0x3C, 0x40);
    editor->SetEvents(list);
    dialogs.Then([](QDialog& dialog) {
        auto& form = dynamic_cast<TFormKeyAfter&>(dialog);
        EXPECT_EQ(form.Note, 0x3C);
        EXPECT_EQ(form.Value, 0x40);
        return int(mrOk);
    });
    editor->EditCurrentEvent();
    // Returning OK from a dialog with unchanged values leaves the event's Modified flag clear.
    EXPECT_EQ(editor->Events.Get(0)->Modified, 0) << "an unchanged dialog";

    dialogs.Then([](QDialog& dialog) {
        auto& form = dynamic_cast<TFormKeyAfter&>(dialog);
        form.Note = 0x3E;
        form.Value = 0x50;
        return int(mrOk);
    });
    // Return on the grid opens the same dialog as EditCurrentEvent. The changed values are stored
    // and the event is flagged as modified.
    QTest::keyClick(editor->StringGrid1, Qt::Key_Return);
    const MIDI_EVENT& e = *editor->Events.Get(0);
    EXPECT_EQ(e.Data1, 0x3E);
    EXPECT_EQ(e.Data2, 0x50);
    EXPECT_NE(e.Modified, 0);
}

TEST_F(MidiEditorTest, CutMarkedRowsPastesThemInOrderHereAndInTheMainGrid)
{
    Fill(8);
    for (int row : {2, 5, 7})
        editor->GridModel->SetMark(row, true);
    // Ctrl+X takes every marked row in list order, removes them from the list and clears the
    // marks.
    QTest::keyClick(editor->StringGrid1, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(Origins(editor->Events), (std::vector<int>{0, 1, 3, 4, 6}));
    EXPECT_TRUE(MarkedRows().empty());
    EXPECT_EQ(Origins(EventClipboard), (std::vector<int>{2, 5, 7}));

    editor->SetGridRow(0);
    // A paste inserts before the current row, so the three cut events now lead the list.
    QTest::keyClick(editor->StringGrid1, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Origins(editor->Events), (std::vector<int>{2, 5, 7, 0, 1, 3, 4, 6}));

    // The main grid pastes from the same clipboard.
    MIDI_EVENT_LIST style;
    AddShortEvent(style, 0xC0, 99);
    TEventGridModel grid(&style);
    grid.Refresh();
    ASSERT_TRUE(PasteEvents(grid, 0));
    EXPECT_EQ(Origins(style), (std::vector<int>{2, 5, 7, 99}));
}

// The editor's commands tell its grid the rows they changed, never by a
// reset; what the grid then shows is what a grid built afresh shows, and
// the current row stays at its position.
TEST_F(MidiEditorTest, EditsReachTheGridRowByRowAndShowWhatARebuildShows)
{
    // Deleting asks no question and takes notes too, so every command in this test acts without a
    // dialog.
    WindowSettings().SetDelConfirm(false);
    WindowSettings().SetDelNote(true);
    Fill(40, {12, 13});
    TEventGridModel& model = *editor->GridModel;
    const gridcells::SignalCounts signalled(model);
    // Two checks follow each command. The cells shown must match a model rebuilt from the list,
    // and the cursor must be at the expected row.
    const auto check = [&](const char* what, int row) {
        EXPECT_EQ(gridcells::Shown(model), gridcells::Rebuilt(model, true)) << what;
        EXPECT_EQ(editor->CurrentRow(), row) << what;
    };
    editor->SetGridRow(10);
    editor->pmCutClick();
    check("cut", 10);
    editor->SetGridRow(30);
    editor->pmPasteClick();
    check("paste", 30);
    editor->pmDeleteClick();
    check("delete", 30);
    editor->SetGridRow(5);
    editor->pmMoveUpClick();
    check("move up", 4);
    editor->pmMoveDownClick();
    check("move down", 5);
    // After a cut, paste and delete the list has 39 events. Pasting the three marked rows brings
    // it to 42, and deleting four marked rows leaves 38.
    for (int row : {2, 3, 20})
        model.SetMark(row, true);
    editor->pmCopyClick();
    editor->SetGridRow(0);
    editor->pmPasteClick();
    check("paste of the marked rows", 0);
    for (int row : {1, 7, 8, 38})
        model.SetMark(row, true);
    editor->SetGridRow(20);
    editor->pmDeleteClick();
    check("delete of the marked rows", 20);
    EXPECT_EQ(Origins(editor->Events).size(), 38u);
    // Only row-level signals are allowed. The two pastes have to insert rows, and the cut and the
    // two deletes have to remove them.
    EXPECT_EQ(signalled.Resets, 0);
    EXPECT_GE(signalled.Inserted, 2);
    EXPECT_GE(signalled.Removed, 3);
    EXPECT_EQ(signalled.Moved, 0) << "a move swaps the texts of two rows";
}

TEST_F(MidiEditorTest, SingleRowCopyTakesANoteOnlyWithDelNote)
{
    // Fill restarts the list in each pass. The clipboard is seeded with a program change to show
    // that a cut clears it even when it takes nothing.
    for (const bool delNote : {false, true}) {
        WindowSettings().SetDelNote(delNote);
        Fill(3, {1});
        AddShortEvent(EventClipboard, 0xC0, 42);
        editor->SetGridRow(1);
        // Row 1 is the note. With DelNote off the cut leaves the list alone, yet the clipboard
        // still ends up empty.
        editor->pmCutClick();
        EXPECT_EQ(EventClipboard.Count(), delNote ? 1 : 0) << delNote << ": the clipboard is emptied first";
        EXPECT_EQ(editor->Events.Count(), delNote ? 2 : 3) << delNote;
    }
    // The main grid copies the row it points at whatever it is.
    WindowSettings().SetDelNote(false);
    Fill(3, {1});
    // The shared function copies row 1, a note, with DelNote off. The main grid does not apply the
    // editor's note rule.
    CopyMarkedEvents(*editor->GridModel, 1, false, false);
    EXPECT_EQ(EventClipboard.Count(), 1);
}

TEST_F(MidiEditorTest, DeleteAndMoveFollowTheSharedRules)
{
    Fill(4, {1});
    // Deleting a note while DelNote is off (from Fill's defaults in TearDown) does nothing and
    // shows no dialog.
    editor->SetGridRow(1);
    editor->pmDeleteClick();
    EXPECT_EQ(editor->Events.Count(), 4) << "a note while DelNote is off, and nothing asked";

    editor->SetGridRow(2);
    // Delete on a control change asks for confirmation, and the queued mrYes removes it.
    dialogs.ThenResult(mrYes);
    QTest::keyClick(editor->StringGrid1, Qt::Key_Delete);
    EXPECT_EQ(Origins(editor->Events), (std::vector<int>{0, 1, 3}));

    editor->GridModel->SetMark(0, true);
    editor->SetGridRow(2);
    // Ctrl+U swaps the current event with the one above. Event 3 moves from row 2 to row 1, the
    // cursor goes with it, and the mark on row 0 stays.
    QTest::keyClick(editor->StringGrid1, Qt::Key_U, Qt::ControlModifier);
    EXPECT_EQ(Origins(editor->Events), (std::vector<int>{0, 3, 1}));
    EXPECT_EQ(editor->CurrentRow(), 1) << "the cursor follows the event";
    EXPECT_EQ(MarkedRows(), std::vector<int>{0}) << "marks stay on their rows";
}

// The catalogue as the grid reads it: bodies starting with 41 match a
// template that OTS tracks do not take, 42 one that is disabled in styles.
class TOtsCatalogue : public XgLookup {
public:
    // The catalogue installs itself as the global lookup while it exists and removes itself when
    // destroyed. It must outlive every grid that reads it.
    TOtsCatalogue() { SetXgLookup(this); }
    ~TOtsCatalogue() override { SetXgLookup(nullptr); }
    bool FindSysExTemplate(const uint8_t* body, size_t length, SysExTemplateFlags& flags) const override
    {
        // An empty body or an unknown first byte means no template. Such an event is never struck.
        if (length == 0 || (body[0] != 0x41 && body[0] != 0x42))
            return false;
        flags.EnabledInOts = body[0] != 0x41;
        flags.Enabled = body[0] != 0x42;
        return true;
    }
};

TEST_F(MidiEditorTest, SysExNotTakenByOtsTracksIsStruckAndRemoved)
{
    // The list is built from the bodies in the order shown, then a control change, giving rows 0
    // to 4.
    TOtsCatalogue catalogue;
    const Bytes notOts = {0x41, 0x10, 0xF7}, disabled = {0x42, 0x10, 0xF7}, other = {0x43, 0x10, 0xF7};
    MIDI_EVENT_LIST list;
    for (const Bytes* body : {&notOts, &other, &disabled, &notOts})
        list.InsertSysEx(body->data(), uint32_t(body->size()), list.Count());
    AddShortEvent(list, 0xB0, 7, 100);
    editor->SetEvents(list);
    std::vector<int> struck;
    for (int row = 0; row < editor->GridModel->RowCount(); ++row)
        if (editor->GridModel->data(editor->GridModel->index(row, TEventGridModel::ColComment),
                                    TEventGridModel::DisabledSysExRole)
                .toBool())
            struck.push_back(row);
    // The editor strikes only bodies that OTS tracks do not take (rows 0 and 3). The row 2 body,
    // disabled for styles only, is shown normally here.
    EXPECT_EQ(struck, (std::vector<int>{0, 3}));

    // Answering No to the removal question keeps all five events. Yes removes the two struck ones
    // and keeps the order of the rest.
    dialogs.ThenResult(mrNo);
    editor->mRemoveDisabledSysexClick();
    EXPECT_EQ(editor->Events.Count(), 5);
    dialogs.ThenResult(mrYes);
    editor->mRemoveDisabledSysexClick();
    ASSERT_EQ(editor->Events.Count(), 3);
    EXPECT_EQ(editor->Events.Get(0)->Body()[0], 0x43);
    EXPECT_EQ(editor->Events.Get(1)->Body()[0], 0x42);

    // The main grid strikes the disabled ones instead.
    TEventGridModel mainGrid(&editor->Events);
    mainGrid.Refresh();
    EXPECT_FALSE(mainGrid.IsDisabledSysEx(0));
    EXPECT_TRUE(mainGrid.IsDisabledSysEx(1));
}

// ------------------------------------------------------------- XG host

class TFakeXgWindows : public TXgWindowsHost {
public:
    // The fake host registers itself globally for its lifetime and records each call for the tests
    // to inspect.
    TFakeXgWindows() { SetXgWindows(this); }
    ~TFakeXgWindows() override { SetXgWindows(nullptr); }
    bool HasXgWindows() const override { return true; }
    // When sysExWindow is set to false, the host reports the SysEx message window as missing,
    // while the other XG windows are still reported.
    bool HasSysExWindow() const override { return sysExWindow; }
    void ShowEffectEvent(TEventListOwner& owner, XGEFFECT* shown, XGEFFECT_TYPE* type, int dev, bool take) override
    {
        owners.push_back(&owner);
        effect = shown;
        effectType = type;
        device = dev;
        takeOver = take;
    }
    void ShowParamEvent(TYPE_PARAM* param, int value) override { values.emplace_back(param, value); }
    void ShowSysExMsg(TEventListOwner& owner, int index) override
    {
        owners.push_back(&owner);
        templateIndex = index;
    }

    std::vector<TEventListOwner*> owners;
    XGEFFECT* effect = nullptr;
    XGEFFECT_TYPE* effectType = nullptr;
    // -2 means no effect call was made. A parameter change passes -1, so the two cases can be told
    // apart.
    int device = -2;
    bool takeOver = false;
    std::vector<std::pair<TYPE_PARAM*, int>> values;
    // -1 means ShowSysExMsg was never called.
    int templateIndex = -1;
    bool sysExWindow = true;
};

class MidiEditorXgTest : public MidiEditorTest {
protected:
    // The XG data is emptied and then given one effect at address 02 01 00. It has a first type of
    // value 0, a second type "Hall" of value 0x0110, and one parameter of Hall at 02 01 02.
    // TearDown empties the data again and removes the lookup so later tests start clean.
    void SetUp() override
    {
        MidiEditorTest::SetUp();
        XgData.Close();
        InstallXgLookup();
        effect = XgData.Effects.Add();
        effect->Name = "Reverb";
        effect->H = 0x02, effect->M = 0x01, effect->L = 0x00;
        effect->Types.Add()->Value = 0x0000;
        type = effect->Types.Add();
        type->Value = 0x0110;
        type->Name = "Hall";
        param = type->Params.Add();
        param->H = 0x02, param->M = 0x01, param->L = 0x02;
    }
    void TearDown() override
    {
        XgData.Close();
        SetXgLookup(nullptr);
        MidiEditorTest::TearDown();
    }
    // The body goes in as row 0 and the optional extra event as row 1. Editing row 0 lets the
    // editor choose between a host window and the SysEx dialog.
    void Show(const Bytes& body, const Bytes& extra = {})
    {
        MIDI_EVENT_LIST list;
        list.InsertSysEx(body.data(), uint32_t(body.size()), 0);
        if (!extra.empty())
            list.InsertSysEx(extra.data(), uint32_t(extra.size()), 1);
        editor->SetEvents(list);
        editor->SetGridRow(0);
        editor->EditCurrentEvent();
    }

    XGEFFECT* effect = nullptr;
    XGEFFECT_TYPE* type = nullptr;
    TYPE_PARAM* param = nullptr;
};

TEST_F(MidiEditorXgTest, TypeChangeOpensTheEffectWithItsTypeAndDevice)
{
    TFakeXgWindows xg;
    struct Case {
        uint8_t deviceByte;
        int device;
    } const cases[] = {{0x10, 0}, {0x13, 3}};
    for (const Case& c : cases) {
        // The parameter's value of the same device follows: MSB x 128 + LSB
        // of a two-byte body, else the one byte.
        Show({0x43, c.deviceByte, 0x4C, 0x02, 0x01, 0x00, 0x01, 0x10, 0xF7},
             {0x43, c.deviceByte, 0x4C, 0x02, 0x01, 0x02, 0x05, 0xF7});
        EXPECT_TRUE(dialogs.shown.empty()) << "no SysEx dialog";
        EXPECT_EQ(xg.effect, effect);
        EXPECT_EQ(xg.effectType, type);
        EXPECT_EQ(effect->CurrentType, type);
        EXPECT_EQ(xg.device, c.device);
        EXPECT_TRUE(xg.takeOver);
        ASSERT_EQ(xg.owners.size(), 1u);
        EXPECT_EQ(xg.owners.back(), editor.get());
        ASSERT_EQ(xg.values.size(), 1u);
        EXPECT_EQ(xg.values[0], std::make_pair(param, 5));
        // The recorded calls and the chosen type are reset, so the second device's case has to
        // select the type again.
        xg.owners.clear();
        xg.values.clear();
        effect->CurrentType = nullptr;
    }
}

TEST_F(MidiEditorXgTest, ParameterChangeShowsItsEffectWithoutTakingTheWindowOver)
{
    TFakeXgWindows xg;
    // With Hall already current, a parameter change shows its effect and value without a type
    // change.
    effect->CurrentType = type;  // chosen earlier: its parameters are shown
    Show({0x43, 0x12, 0x4C, 0x02, 0x01, 0x02, 0x05, 0xF7});
    EXPECT_EQ(xg.effect, effect);
    EXPECT_FALSE(xg.takeOver);
    EXPECT_EQ(xg.device, -1) << "the device box is left alone";
    ASSERT_EQ(xg.values.size(), 1u);
    EXPECT_EQ(xg.values[0].second, 5);
}

TEST_F(MidiEditorXgTest, CatalogueTemplateGoesToTheSysExMessageWindowFirst)
{
    TFakeXgWindows xg;
    // The first template does not match the body. The second, with XX wildcards, does, so index 1
    // is expected.
    XgData.SysExMessages.Add()->Parse("41,10,F7");
    ASSERT_TRUE(XgData.SysExMessages.Add()->Parse("43,1v,4C,02,01,00,XX,XX,F7"));
    Show({0x43, 0x10, 0x4C, 0x02, 0x01, 0x00, 0x01, 0x10, 0xF7});
    EXPECT_EQ(xg.templateIndex, 1);
    EXPECT_EQ(xg.effect, nullptr) << "the effects window is not asked";
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(MidiEditorXgTest, WithoutXgWindowsTheSysExDialogOpensAndTheMenusStayOff)
{
    // No host is registered here, so the XG and SysEx menus are off, and editing a SysEx opens the
    // plain SysEx dialog.
    EXPECT_FALSE(editor->mXG->isEnabled());
    EXPECT_FALSE(editor->mSysEx->isEnabled());
    dialogs.ThenResult(mrCancel);
    Show({0x43, 0x10, 0x4C, 0x02, 0x01, 0x00, 0x01, 0x10, 0xF7});
    EXPECT_EQ(dialogs.shown, std::vector<std::string>{"FormSysex"});

    TFakeXgWindows xg;
    // Menus are enabled when an editor is created. Only editors made after the host exists show
    // XG, so the fixture's editor stays as it was.
    TFormMidiEditor other(nullptr);
    other.show();
    EXPECT_TRUE(other.mXG->isEnabled());

    // XG windows without the SysEx message window: "SysEx messages ..."
    // stays off and a catalogue template no longer claims the event.
    xg.sysExWindow = false;
    TFormMidiEditor third(nullptr);
    third.show();
    EXPECT_TRUE(third.mXG->isEnabled());
    EXPECT_FALSE(third.mSysEx->isEnabled());
}

TEST_F(MidiEditorXgTest, WithoutTheSysExWindowACatalogueMatchGoesToTheEffectsWindow)
{
    TFakeXgWindows xg;
    xg.sysExWindow = false;
    ASSERT_TRUE(XgData.SysExMessages.Add()->Parse("43,1v,4C,02,01,00,XX,XX,F7"));
    Show({0x43, 0x10, 0x4C, 0x02, 0x01, 0x00, 0x01, 0x10, 0xF7});
    EXPECT_EQ(xg.templateIndex, -1);
    EXPECT_EQ(xg.effect, effect);
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(MidiEditorXgTest, OwnerFunctionsChangeTheEditorsList)
{
    Fill(3);
    const Bytes body = {0x43, 0x10, 0x4C, 0x02, 0x01, 0x02, 0x05, 0xF7};
    TEventListOwner& owner = *editor;
    editor->SetGridRow(1);
    // A zero length is refused. Each accepted body goes in before current row 1, so after two
    // inserts the list has five events and the grid has five rows.
    EXPECT_FALSE(owner.InsertSysExAtCurrentRow(body.data(), 0));
    ASSERT_TRUE(owner.InsertSysExAtCurrentRow(body.data(), uint32_t(body.size())));
    ASSERT_TRUE(owner.InsertSysExAtCurrentRow(body.data(), uint32_t(body.size())));
    ASSERT_EQ(editor->Events.Count(), 5);
    EXPECT_EQ(editor->Events.Get(1)->Status, 0xF0);
    // The first 8 body bytes of the new event must equal the inserted bytes, with status F0
    // marking it as SysEx.
    EXPECT_EQ(Bytes(editor->Events.Get(1)->Body(), editor->Events.Get(1)->Body() + 8), body);
    EXPECT_EQ(editor->GridModel->RowCount(), 5);

    owner.SelectNextRow();
    EXPECT_EQ(editor->CurrentRow(), 2);
    // Device 1 matches neither inserted event, since both came from device byte 0x10. Device 0
    // removes both and leaves the original three.
    owner.DeleteXgParamEvents(1, PackXgAddress(0x02, 0x01, 0x02));
    EXPECT_EQ(editor->Events.Count(), 5) << "another device";
    owner.DeleteXgParamEvents(0, PackXgAddress(0x02, 0x01, 0x02));
    EXPECT_EQ(Origins(editor->Events), (std::vector<int>{0, 1, 2}));

    // The new event, at Reverb's parameter address, is removed by deleting Reverb's block, which
    // brings the count back from 4 to 3.
    owner.InsertSysExAtCurrentRow(body.data(), uint32_t(body.size()));
    owner.DeleteXgBlockEvents(effect);
    EXPECT_EQ(editor->Events.Count(), 3);
}

// ----------------------------------------------------------------- files

Bytes ReadBytes(const std::filesystem::path& path)
{
    const auto bytes = testpaths::readFile(path);
    return Bytes(bytes.begin(), bytes.end());
}

TEST_F(MidiEditorTest, InsertFromFilePutsItsEventsAtTheCurrentRow)
{
    // The saved file uses division 96 and origins 100 to 102, so inserted events can be told apart
    // from Fill's 0 to 14.
    MIDI_EVENT_LIST abc;
    abc.Division = 96;
    for (uint8_t origin : {100, 101, 102})
        AddShortEvent(abc, 0xB0, origin, 1);
    const auto file = data.path() / "abc.mid";
    ASSERT_TRUE(abc.SaveToFile(file.string()));

    Fill(15);
    editor->SetGridRow(10);
    dialogs.ThenOpen(file.string());
    // The file's events go in before row 10 in file order, and the cursor stays at row 10.
    editor->pmInsertfromfileClick();
    ASSERT_EQ(editor->Events.Count(), 18);
    EXPECT_EQ(Origins(editor->Events)[10], 100);
    EXPECT_EQ(Origins(editor->Events)[11], 101);
    EXPECT_EQ(Origins(editor->Events)[12], 102);
    EXPECT_EQ(Origins(editor->Events)[13], 10);
    EXPECT_EQ(editor->CurrentRow(), 10);
    EXPECT_EQ(editor->Events.Division, 480) << "the list keeps its division";

    // A damaged file shows the reader's text and inserts nothing.
    Bytes bytes = ReadBytes(file);
    bytes.resize(bytes.size() - 3);
    testpaths::writeFile(file, {bytes.begin(), bytes.end()});
    dialogs.ThenOpen(file.string());
    dialogs.ThenMessage();
    editor->pmInsertfromfileClick();
    EXPECT_EQ(editor->Events.Count(), 18);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_FALSE(dialogs.messages[0].empty());
}

// The editor's own ways of bringing events in leave their End of Track
// behind, as the main grid's do: a reader stops at a track's first one.
// What Save as writes ends once, at the end.
TEST_F(MidiEditorTest, EventsBroughtInLeaveTheirTrackEndBehind)
{
    // Control changes of the origins given, each at delta 0, then the end.
    const auto track = [](std::initializer_list<uint8_t> origins) {
        // Each control change is four bytes: delta 0, status, origin and 0x40. An end-of-track
        // meta event closes the track.
        Bytes events;
        for (uint8_t origin : origins)
            events.insert(events.end(), {0x00, 0xB0, origin, 0x40});
        events.insert(events.end(), {0x00, 0xFF, 0x2F, 0x00});
        // The header is MThd of length 6, format 0, one track and division 0x01E0 = 480. The MTrk
        // length is one byte, which is enough while the events fit in 255 bytes.
        Bytes file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xE0, 'M', 'T', 'r', 'k', 0, 0, 0,
                      uint8_t(events.size())};
        file.insert(file.end(), events.begin(), events.end());
        return file;
    };
    const auto copy = data.path() / "Copy.mid";
    // A file whose track's length counts an event after its end.
    Bytes longer = track({7});
    // An extra event after the end, and a length byte (index 21) raised by its 4 bytes, make the
    // chunk count that event. Open must still stop at the first end-of-track.
    longer.insert(longer.end(), {0x00, 0xB0, 0x08, 0x40});
    longer[21] = uint8_t(longer[21] + 4);
    const auto opened = data.path() / "longer.mid";
    testpaths::writeFile(opened, {longer.begin(), longer.end()});
    struct Case {
        const char* path;
        std::function<void()> run;
        Bytes saved;
    };
    const Case cases[] = {
        {"Save selected to file, then Insert from file",
         [&] {
             // Rows 1 and 2 are saved and then inserted before row 4. The expected list is 0, 1,
             // 2, 3, 1, 2, 4 with no second end.
             editor->GridModel->SetMark(1, true);
             editor->GridModel->SetMark(2, true);
             dialogs.ThenSave(copy.string());
             editor->pmSaveSelectedFileClick();
             ClickRow(4);
             dialogs.ThenOpen(copy.string());
             editor->pmInsertfromfileClick();
         },
         track({0, 1, 2, 3, 1, 2, 4})},
        {"Copy of the last rows, then Paste",
         [&] {
             // Row 5 is the end-of-track loaded from start.mid. Copying rows 4 and 5 and pasting
             // at row 1 brings back only event 4.
             editor->GridModel->SetMark(4, true);
             editor->GridModel->SetMark(5, true);
             editor->pmCopyClick();
             ClickRow(1);
             editor->pmPasteClick();
         },
         track({0, 4, 1, 2, 3, 4})},
        {"Open",
         [&] {
             dialogs.ThenOpen(opened.string());
             editor->mOpenClick();
         },
         track({7})},
    };
    const auto start = data.path() / "start.mid";
    testpaths::writeFile(start, [&] {
        const Bytes file = track({0, 1, 2, 3, 4});
        return std::vector<unsigned char>(file.begin(), file.end());
    }());
    // Every case reloads start.mid, so earlier cases leave nothing behind. Save as then writes the
    // whole list.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        MIDI_EVENT_LIST list;
        ASSERT_EQ(list.LoadFromFile(start.string()), SMF_OK);
        editor->SetEvents(list);
        c.run();
        const auto saved = data.path() / "saved.mid";
        dialogs.ThenSave(saved.string());
        editor->mSaveAsClick();
        EXPECT_EQ(ReadBytes(saved), c.saved);
    }
}

TEST_F(MidiEditorTest, SaveSelectedWritesTheMarkedEventsWithTheListsDivision)
{
    Fill(5);
    // With nothing marked, no save dialog is requested, which is why the count below is 1.
    editor->pmSaveSelectedFileClick();  // nothing marked: no dialog

    editor->GridModel->SetMark(1, true);
    editor->GridModel->SetMark(3, true);
    const auto file = data.path() / "sel.mid";
    dialogs.ThenSave(file.string());
    editor->pmSaveSelectedFileClick();
    ASSERT_EQ(dialogs.saveRequests.size(), 1u);
    // The dialog proposes Copy.mid in the data folder and does not ask about overwriting.
    EXPECT_EQ(dialogs.saveRequests[0].FileName.toStdString(), DataFolder + "Copy.mid");
    EXPECT_FALSE(dialogs.saveRequests[0].AskOverwrite);

    // Division 480 in the header; the track ends with the end-of-track
    // event a Standard MIDI File needs.
    const Bytes header = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xE0, 'M', 'T', 'r', 'k', 0, 0, 0};
    // Builds a file from this header and a track body. The single length byte suits these short
    // tracks.
    const auto smf = [&header](const Bytes& track) {
        Bytes out = header;
        out.push_back(uint8_t(track.size()));
        out.insert(out.end(), track.begin(), track.end());
        return out;
    };
    EXPECT_EQ(ReadBytes(file), smf({0x00, 0xB0, 0x01, 0x40, 0x00, 0xB0, 0x03, 0x40, 0x00, 0xFF, 0x2F, 0x00}));
    EXPECT_EQ(MarkedRows(), (std::vector<int>{1, 3})) << "the marks stay";

    // A marked end-of-track event is saved once, at its own delta time.
    MIDI_EVENT_LIST withEnd;
    withEnd.Division = 480;
    AddShortEvent(withEnd, 0xB0, 7, 0x40);
    // The marked end-of-track at delta 5 is written once, at that delta, and no second end is
    // added after it.
    MIDI_EVENT* end = AddMetaEvent(withEnd, 0x2F, "");
    end->Delta = 5;
    editor->SetEvents(withEnd);
    editor->GridModel->SetAllMarks(true);
    dialogs.ThenSave(file.string());
    editor->pmSaveSelectedFileClick();
    EXPECT_EQ(ReadBytes(file), smf({0x00, 0xB0, 0x07, 0x40, 0x05, 0xFF, 0x2F, 0x00}));

    // A file of ours from before, without an end-of-track event, still reads.
    const auto old = data.path() / "old.mid";
    // A track with no end-of-track still loads, giving the one control change.
    testpaths::writeFile(old, smf({0x00, 0xB0, 0x01, 0x40}));
    MIDI_EVENT_LIST back;
    ASSERT_EQ(back.LoadFromFile(old.string()), SMF_OK);
    EXPECT_EQ(Origins(back), std::vector<int>{1});
}

TEST_F(MidiEditorTest, OpenAndSaveAsChangeNothingOnFailure)
{
    const auto file = data.path() / "list.mid";
    Fill(4);
    dialogs.ThenSave(file.string());
    editor->mSaveAsClick();
    const Bytes saved = ReadBytes(file);

    // An empty list writes nothing and leaves the file.
    editor->SetEvents(MIDI_EVENT_LIST());
    dialogs.ThenSave(file.string());
    editor->mSaveAsClick();
    EXPECT_EQ(ReadBytes(file), saved);

    dialogs.ThenOpen(file.string());
    editor->mOpenClick();
    EXPECT_EQ(Origins(editor->Events), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(editor->Events.Division, 480);

    const auto bad = data.path() / "bad.mid";
    // The chunk claims 9 bytes but holds 1. Open shows one message and keeps the list from
    // Fill(2).
    testpaths::writeFile(bad, {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 1, 0xE0, 'M', 'T', 'r', 'k', 0, 0, 0, 9, 0});
    Fill(2);
    dialogs.ThenOpen(bad.string());
    dialogs.ThenMessage();
    editor->mOpenClick();
    EXPECT_EQ(Origins(editor->Events), (std::vector<int>{0, 1}));
    EXPECT_EQ(dialogs.messages.size(), 1u);
}

TEST_F(MidiEditorTest, FindSettingsAreKeptAcrossEditors)
{
    // Closing the editor stores the find kind and channel. The next editor created picks them up.
    editor->ComboBoxFind->setCurrentIndex(10);
    editor->ComboFindChan->setCurrentIndex(3);
    editor->done(mrCancel);
    TFormMidiEditor next(nullptr);
    next.show();
    EXPECT_EQ(next.ComboBoxFind->currentIndex(), 10);
    EXPECT_EQ(next.ComboFindChan->currentIndex(), 3);
    // A new editor with no events shows format 0, one track and a division of 0 in the status bar.
    EXPECT_EQ(next.StatusPanels[0]->text(), "SMF0");
    EXPECT_EQ(next.StatusPanels[1]->text(), "Trks: 1");
    EXPECT_EQ(next.StatusPanels[2]->text(), "Tick/4: 0");
}

// Left alone, the editor keeps its width, and so does the find panel's
// width it stores for the next opening, however long its events run.
TEST_F(MidiEditorTest, WidthStaysWhileLeftAloneAndAcrossOpenings)
{
    Fill(40);
    // Runs the event loop repeatedly so that deferred layout and resize work finishes before
    // widths are read.
    auto settle = [] {
        for (int i = 0; i < 200; ++i)
            QCoreApplication::processEvents();
    };
    settle();
    const int windowWidth = editor->width();
    const int panelWidth = editor->PanelFind->width();
    settle();
    EXPECT_EQ(editor->width(), windowWidth);
    EXPECT_EQ(editor->PanelFind->width(), panelWidth);
    // The minimum size hint must stay below the current width; otherwise the 40 rows could force
    // the window wider.
    EXPECT_LT(editor->minimumSizeHint().width(), windowWidth);
    editor->done(mrCancel);
    for (int opening = 0; opening < 3; ++opening) {
        TFormMidiEditor next(nullptr);
        next.resize(900, 600);
        next.show();
        settle();
        // Each reopening keeps its 900 width and the stored find panel width. It also writes that
        // width back, so the final stored value is the same width.
        EXPECT_EQ(next.width(), 900) << opening;
        EXPECT_EQ(next.PanelFind->width(), panelWidth) << opening;
        next.done(mrCancel);
    }
    EXPECT_EQ(SettingsIni->ReadInteger("FormMidiEditor", "PanelFind", 0), panelWidth);
}

// A stored find panel wider than the screen (a damaged or hand-edited
// file) would push the grid off it: the panel keeps its designed width.
TEST_F(MidiEditorTest, AStoredFindPanelWiderThanTheScreenKeepsItsDesignedWidth)
{
    editor->done(mrCancel);
    // Opens a 900-wide editor, lets the layout settle, and returns the find panel's width after
    // closing it.
    const auto panelWidth = [] {
        TFormMidiEditor next(nullptr);
        next.resize(900, 600);
        next.show();
        for (int i = 0; i < 200; ++i)
            QCoreApplication::processEvents();
        const int width = next.PanelFind->width();
        next.done(mrCancel);
        return width;
    };
    // With no stored key the editor uses its designed width, which is the baseline for the
    // oversized values.
    SettingsIni->DeleteKey("FormMidiEditor", "PanelFind");
    const int designed = panelWidth();
    const int screen = QGuiApplication::primaryScreen()->availableGeometry().width();
    // Both values are wider than the available screen, so they are ignored.
    for (int stored : {32767, screen + 1}) {
        SettingsIni->WriteInteger("FormMidiEditor", "PanelFind", stored);
        EXPECT_EQ(panelWidth(), designed) << stored;
    }
    // A width within the screen is taken (give or take the splitter's pixel).
    SettingsIni->WriteInteger("FormMidiEditor", "PanelFind", designed + 40);
    EXPECT_NEAR(panelWidth(), designed + 40, 1);
}

// Every OTS track of the real styles goes through the editor unchanged.
TEST_F(MidiEditorTest, RealOtsTracksComeBackByteForByte)
{
    // REQUIRE_STYLES guards the loop. tracksSeen at the end makes sure at least one OTS track was
    // compared.
    REQUIRE_STYLES();
    int tracksSeen = 0;
    for (const auto& path : testpaths::styleFiles()) {
        TMemStream stream;
        ASSERT_TRUE(stream.LoadFromFile(path.string()));
        MIDI_EVENT_LIST part;
        // The whole file is read as a MIDI part first, which gives the division used to convert
        // the OTS tracks.
        ASSERT_EQ(part.LoadFromStream(stream), SMF_OK) << path;
        const std::string ots = "OTSc";
        const auto& bytes = stream.Bytes();
        // Files with no "OTSc" chunk have no OTS tracks and are skipped. Otherwise the stream is
        // moved to that chunk for Read.
        const auto at = std::search(bytes.begin(), bytes.end(), ots.begin(), ots.end());
        if (at == bytes.end())
            continue;
        stream.SetPosition(size_t(at - bytes.begin()));
        OTS_Track_LIST tracks;
        ASSERT_TRUE(tracks.Read(stream)) << path;
        for (int t = 0; t < tracks.Count(); ++t) {
            const OTS_Track& track = *tracks.Get(t);
            MIDI_EVENT_LIST list;
            ASSERT_EQ(OtsTrackToEventList(track, part.Division, list), SMF_OK) << path << " " << t;
            editor->SetEvents(list);
            TMemStream out;
            editor->Events.SaveTrackToStream(out);
            // Expected output is an MTrk header, the track's size as a big-endian 32-bit number,
            // and the original data unchanged.
            TMemStream expected;
            expected.Write("MTrk", 4);
            expected.WriteLongBE(track.DataSize());
            expected.Write(track.Data().data(), track.Data().size());
            EXPECT_EQ(out.Bytes(), expected.Bytes()) << path << " track " << t;
            ++tracksSeen;
        }
    }
    EXPECT_GT(tracksSeen, 0);
}

}  // namespace
