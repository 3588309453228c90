// The editing commands both event grids share: the clipboard over marks and
// rows, delete with its two options, moves, the find kinds, the dialogs an
// event opens by its kind and the data-block limit.
#include "EventBuilders.h"
#include "EventDialogTestSupport.h"

#include "events/EventEditCommands.h"
#include "events/UFFindInstr.h"
#include "events/UFInsert.h"
#include "events/UFPitch.h"
#include "events/UFSelPatch.h"
#include "events/UFSsi.h"
#include "events/UFSysex.h"
#include "events/UFText.h"
#include "events/UFTimeS.h"
#include "model/InsertEvent.h"
#include "model/MidiEvent.h"
#include "services/CakeIns.h"
#include "ui/EventGridModel.h"
#include "ui/Keyboard.h"
#include "ui/RadioGroup.h"
#include "ui/WindowSettings.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// An event as the bytes the file writes for it.
Bytes EventBytes(const MIDI_EVENT& e)
{
    Bytes out(e.ByteSize());
    e.WriteTo(out.data());
    return out;
}

class EventEditCommandsTest : public EventDialogTest {
protected:
    void SetUp() override
    {
        EventDialogTest::SetUp();
        EventClipboard.Clear();
    }
    void TearDown() override
    {
        EventClipboard.Clear();
        SetModifierQuery({});
        WindowSettings().SetInsFile("");
        CakeIns.FileName.clear();
        EventDialogTest::TearDown();
    }

    // Rows 0..count-1: control changes whose data 1 is the row number, with
    // note events at the rows given.
    void Fill(int count, const std::vector<int>& notes = {})
    {
        for (int row = 0; row < count; ++row) {
            const bool note = std::find(notes.begin(), notes.end(), row) != notes.end();
            AddShortEvent(list, note ? 0x90 : 0xB0, uint8_t(row), 0x40);
        }
        grid.Refresh();
    }
    // Data 1 of every event: the row each came from.
    std::vector<int> Origins(const MIDI_EVENT_LIST& events) const
    {
        std::vector<int> out;
        for (int i = 0; i < events.Count(); ++i)
            out.push_back(events.Get(i)->Data1);
        return out;
    }
    void MarkRows(const std::vector<int>& rows)
    {
        for (int row : rows)
            grid.SetMark(row, true);
    }

    MIDI_EVENT_LIST list;
    TEventGridModel grid{&list};
    std::vector<int> asked;  // text numbers of the questions put
    AskQuestion Answer(bool yes)
    {
        return [this, yes](int number, const char*) {
            asked.push_back(number);
            return yes;
        };
    }
};

}  // namespace

TEST_F(EventEditCommandsTest, CopiedMarkedRowsPasteInListOrderAtTheCurrentRow)
{
    Fill(12);
    MarkRows({5, 3});
    EXPECT_EQ(CopyMarkedEvents(grid, 7, false, false), gcRows);
    EXPECT_EQ(grid.CountMarkedRows(), 0) << "copied rows lose their marks";
    EXPECT_EQ(list.Count(), 12);
    ASSERT_TRUE(PasteEvents(grid, 10));
    EXPECT_EQ(grid.RowCount(), 14);
    EXPECT_EQ(list.Get(10)->Data1, 3);
    EXPECT_EQ(list.Get(11)->Data1, 5);
    EXPECT_EQ(list.Get(12)->Data1, 10);
    EXPECT_EQ(EventClipboard.Count(), 2) << "Paste keeps the clipboard";

    // Nothing marked: the current row, row 0 too; a plain Copy changes no row.
    EXPECT_EQ(CopyMarkedEvents(grid, 0, false, false), gcNone);
    EXPECT_EQ(Origins(EventClipboard), std::vector<int>({0}));
    EXPECT_FALSE(PasteEvents(grid, -1)) << "no current row";
}

TEST_F(EventEditCommandsTest, CutAndDeleteKeepNotesWhileDelNoteIsOff)
{
    struct Case {
        const char* what;
        std::vector<int> marks;
        int current;
        bool cut;
        bool delNote;
        std::vector<int> listAfter;
        std::vector<int> clipboard;
    };
    const Case cases[] = {
        {"single note cut", {}, 2, true, false, {0, 1, 3, 4}, {2}},
        {"marked notes cut only lose marks", {2, 4}, 0, true, false, {0, 1, 2, 3, 4}, {}},
        {"marked mix cut", {1, 2, 3}, 0, true, false, {0, 2, 4}, {1, 3}},
        {"marked mix cut with DelNote", {1, 2, 3}, 0, true, true, {0, 4}, {1, 2, 3}},
        {"marked mix copy", {1, 2}, 0, false, false, {0, 1, 2, 3, 4}, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        list.Clear();
        EventClipboard.Clear();
        Fill(5, {2, 4});
        MarkRows(c.marks);
        CopyMarkedEvents(grid, c.current, c.cut, c.delNote);
        EXPECT_EQ(Origins(list), c.listAfter);
        EXPECT_EQ(Origins(EventClipboard), c.clipboard);
        grid.Refresh();
        EXPECT_EQ(grid.CountMarkedRows(), 0);
    }
}

TEST_F(EventEditCommandsTest, DeleteAsksByDelConfirmAndRefusesASingleNoteSilently)
{
    Fill(6, {1, 4});
    // A single note while DelNote is off: nothing happens and nothing is asked.
    EXPECT_EQ(DeleteEvents(grid, 1, false, true, Answer(true)), gcNone);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(list.Count(), 6);

    // No keeps everything, marks included.
    MarkRows({0, 1, 2});
    EXPECT_EQ(DeleteEvents(grid, 3, false, true, Answer(false)), gcNone);
    EXPECT_EQ(asked, std::vector<int>({109}));
    EXPECT_EQ(list.Count(), 6);
    EXPECT_EQ(grid.CountMarkedRows(), 3);

    // Yes deletes the marked rows but the note.
    EXPECT_EQ(DeleteEvents(grid, 3, false, true, Answer(true)), gcRows);
    EXPECT_EQ(Origins(list), std::vector<int>({1, 3, 4, 5}));
    grid.Refresh();
    EXPECT_EQ(grid.CountMarkedRows(), 0);

    // The current row: its own question; DelConfirm off asks nothing.
    asked.clear();
    EXPECT_EQ(DeleteEvents(grid, 1, false, true, Answer(false)), gcNone);
    EXPECT_EQ(asked, std::vector<int>({115}));
    EXPECT_EQ(DeleteEvents(grid, 1, false, false, Answer(false)), gcRows);
    EXPECT_EQ(Origins(list), std::vector<int>({1, 4, 5}));
    EXPECT_EQ(DeleteEvents(grid, 1, true, false, Answer(false)), gcRows) << "DelNote on: a note goes";
    EXPECT_EQ(asked.size(), 1u);
}

TEST_F(EventEditCommandsTest, MovesSwapNeighboursAndStopAtTheEnds)
{
    Fill(3);
    list.Get(0)->Delta = 10;
    EXPECT_EQ(MoveEvent(list, 0, true), -1);
    EXPECT_EQ(MoveEvent(list, 2, false), -1);
    EXPECT_EQ(Origins(list), std::vector<int>({0, 1, 2}));
    EXPECT_EQ(MoveEvent(list, 0, false), 1);
    EXPECT_EQ(Origins(list), std::vector<int>({1, 0, 2}));
    EXPECT_EQ(list.Get(1)->Delta, 10) << "each event keeps its own delta";
    EXPECT_EQ(MoveEvent(list, 2, true), 1);
    EXPECT_EQ(Origins(list), std::vector<int>({1, 2, 0}));
}

TEST_F(EventEditCommandsTest, FindStopsOnTheKindAndChannel)
{
    AddShortEvent(list, 0x90, 60, 100);  // 0
    AddShortEvent(list, 0x91, 60, 100);  // 1: channel 2
    AddShortEvent(list, 0x81, 60, 0);    // 2
    AddMetaEvent(list, 0x51, "\x07\xA1\x20");
    AddShortEvent(list, 0x91, 62, 0);    // 4: velocity 0 still a Note On
    AddShortEvent(list, 0xC1, 5);        // 5
    AddMetaEvent(list, 0x03, "name");    // 6
    grid.Refresh();
    EXPECT_EQ(FindNextEvent(grid, 0, 15, 1), 1);
    EXPECT_EQ(FindNextEvent(grid, 1, 15, 1), 4);
    EXPECT_EQ(FindNextEvent(grid, 4, 15, 1), -1);
    EXPECT_EQ(FindNextEvent(grid, 0, 15, 0), -1) << "no later Note On on channel 1";
    EXPECT_EQ(FindNextEvent(grid, 0, 10, 1), 3) << "a tempo has no channel to test";
    EXPECT_EQ(FindNextEvent(grid, 0, 2, -1), 5);
    EXPECT_EQ(FindNextEvent(grid, 0, 6, 5), 6);
    EXPECT_EQ(FindNextEvent(grid, 6, 6, -1), -1) << "at the last row";

    grid.SetMark(2, true);
    grid.SetMark(5, true);
    EXPECT_EQ(FindNextEvent(grid, 0, kFindSelected, 0), 2) << "Selected ignores the channel";
    EXPECT_EQ(FindNextEvent(grid, 2, kFindSelected, 15), 5);
}

TEST_F(EventEditCommandsTest, FindKindsMatchTheirStatus)
{
    const std::pair<Bytes, int> cases[] = {
        {{0xA3, 1, 2}, 0}, {{0xB0, 7, 1}, 1}, {{0xC2, 1}, 2}, {{0xD0, 1}, 3}, {{0xE5, 0, 64}, 4},
        {{0xF0}, 5}, {{0xFF, 0x01}, 6}, {{0xFF, 0x07}, 6}, {{0xFF, 0x20}, 7}, {{0xFF, 0x21}, 8},
        {{0xFF, 0x2F}, 9}, {{0xFF, 0x51}, 10}, {{0xFF, 0x58}, 11}, {{0xFF, 0x54}, 12}, {{0xFF, 0x59}, 13},
        {{0xFF, 0x7F}, 14}, {{0x9F, 1, 0}, 15},
    };
    for (const auto& [bytes, kind] : cases) {
        MIDI_EVENT e;
        e.Status = bytes[0];
        e.Data1 = bytes.size() > 1 ? bytes[1] : 0;
        for (int k = 0; k < kFindSelected; ++k)
            EXPECT_EQ(MatchesFindKind(e, k), k == kind) << std::hex << int(bytes[0]) << " kind " << std::dec << k;
    }
}

TEST_F(EventEditCommandsTest, PitchWheelAndTimeSignatureThroughTheirDialogs)
{
    AddShortEvent(list, 0xE0, 0, 0);
    AddMetaEvent(list, 0x58, std::string("\x06\x03\x18\x08", 4));
    grid.Refresh();
    dialogs.Then([](QDialog& d) {
        static_cast<TFormPitch&>(d).UpDown1->setValue(8192);
        return 1;
    });
    EXPECT_EQ(EditEventAt(nullptr, list, 0), gcRow);
    EXPECT_EQ(EventBytes(*list.Get(0)), Bytes({0x00, 0xE0, 0x00, 0x40}));

    int presetDenominator = 0;
    dialogs.Then([&](QDialog& d) {
        presetDenominator = static_cast<TFormTimeSignature&>(d).UpDownDen->value();
        return 1;
    });
    EXPECT_EQ(EditEventAt(nullptr, list, 1), gcNone);
    EXPECT_EQ(presetDenominator, 8);
    EXPECT_EQ(list.Get(1)->Body()[1], 3);
    dialogs.Then([](QDialog& d) {
        static_cast<TFormTimeSignature&>(d).UpDownDen->setValue(12);
        return 1;
    });
    EditEventAt(nullptr, list, 1);
    EXPECT_EQ(list.Get(1)->Body()[1], 3) << "12 can be halved three times";
}

TEST_F(EventEditCommandsTest, NotesHaveNoDialogAndNoRowNothing)
{
    AddShortEvent(list, 0x90, 60, 100);
    AddShortEvent(list, 0x80, 60, 0);
    EXPECT_EQ(EditEventAt(nullptr, list, 0), gcNone);
    EXPECT_EQ(EditEventAt(nullptr, list, 1), gcNone);
    EXPECT_EQ(EditEventAt(nullptr, list, 2), gcNone);
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(EventEditCommandsTest, ABlockBeyondTheReadersLimitIsRefusedAndTheEventKeepsItsData)
{
    AddMetaEvent(list, 0x7F, std::string("\x43\x7B", 2));
    AddMetaEvent(list, 0x01, "text");
    MIDI_EVENT* sysex = list.Add();
    const uint8_t block[] = {0x03, 0x7E, 0x7F, 0xF7};
    sysex->Status = 0xF0;
    sysex->SetData(block, sizeof block);
    const Bytes before[] = {EventBytes(*list.Get(0)), EventBytes(*list.Get(1)), EventBytes(*list.Get(2))};

    // 4,095 body bytes take a 2-byte length: one byte too many.
    const QString tooLong = QString("01,").repeated(4095);
    dialogs.Then([&](QDialog& d) {
        auto& form = static_cast<TFormSsi&>(d);
        form.Memo1->setPlainText(tooLong);
        form.done(1);
        return form.result();
    });
    dialogs.ThenMessage();
    EXPECT_EQ(EditEventAt(nullptr, list, 0), gcNone);
    dialogs.Then([&](QDialog& d) {
        auto& form = static_cast<TFormTexts&>(d);
        form.Edit1->setText(QString(4092, 'a'));
        return 1;
    });
    dialogs.ThenMessage();
    EditEventAt(nullptr, list, 1);
    dialogs.Then([&](QDialog& d) {
        auto& form = static_cast<TFormSysex&>(d);
        form.Edit1->setText(tooLong);
        form.done(1);
        return form.result();
    });
    dialogs.ThenMessage();
    EXPECT_EQ(EditEventAt(nullptr, list, 2), gcNone);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(EventBytes(*list.Get(i)), before[i]) << "event " << i;
    EXPECT_EQ(dialogs.messages, std::vector<std::string>(3, "Too many bytes are entered..."));

    // The largest body that fits is stored, and reads back.
    const QString largest = QString("02,").repeated(4094);
    dialogs.Then([&](QDialog& d) {
        auto& form = static_cast<TFormSsi&>(d);
        form.Memo1->setPlainText(largest);
        form.done(1);
        return form.result();
    });
    EXPECT_EQ(EditEventAt(nullptr, list, 0), gcRow);
    EXPECT_EQ(list.Get(0)->BlockLength(), DataBufferSize);
}

TEST_F(EventEditCommandsTest, InsertedTextOverTheLimitIsNotInserted)
{
    AddShortEvent(list, 0xB0, 7, 100);
    dialogs.Then([](QDialog& d) {
        auto& form = static_cast<TFormSelInsert&>(d);
        form.RGType->SetItemIndex(ieText);
        // The entry holds at most 4,091 characters, but not of one byte each.
        form.EditText->setText(QString(3000, QChar(0xE9)));
        return 1;
    });
    EXPECT_FALSE(InsertEventAt(nullptr, grid, 0));
    EXPECT_EQ(list.Count(), 1);
}

TEST_F(EventEditCommandsTest, ProgramChangePickerFollowsTheInstrumentFileAndAlt)
{
    AddShortEvent(list, 0xC0, 5);
    // No instrument file: the General MIDI picker.
    dialogs.Then([](QDialog& d) {
        auto& form = static_cast<TFormSelPatch&>(d);
        EXPECT_EQ(form.Program, 5);
        form.Program = 9;
        return 1;
    });
    EXPECT_EQ(EditEventAt(nullptr, list, 0), gcRow);
    EXPECT_EQ(list.Get(0)->Data1, 9);

    // Alt held with an instrument file: the search, preset from the patch name.
    const auto ins = data / "kbd.ins";
    testpaths::writeText(ins, ".Patch Names\r\n\r\n[GM]\r\n9=009 -  Bright Strings  \r\n\r\n"
                              ".Instrument Definitions\r\n\r\n[Kbd]\r\nPatch[*]=GM\r\n");
    WindowSettings().SetInsFile(ins.string());
    CakeIns.FileName = ins.string();
    SetModifierQuery([] { return Qt::AltModifier; });
    std::string preset;
    dialogs.Then([&](QDialog& d) {
        preset = static_cast<TFormFindInstrument&>(d).EditStr->text().toStdString();
        return 2;
    });
    EXPECT_EQ(EditEventAt(nullptr, list, 0), gcNone);
    EXPECT_EQ(preset, "Bright Strings");
    EXPECT_EQ(PatchSearchText("A-B-C"), "B-C");
    EXPECT_EQ(PatchSearchText(" Piano "), "Piano");
}

TEST(EventListRows, InsertCopiesAndDeleteRowsMoveTheListOnce)
{
    MIDI_EVENT_LIST list, source;
    for (int i = 0; i < 5; ++i)
        AddShortEvent(list, 0xB0, uint8_t(i));
    AddShortEvent(source, 0xC0, 100);
    AddMetaEvent(source, 0x01, "copy");
    list.ChangeCounter = 0;
    list.InsertCopies(2, source);
    EXPECT_EQ(list.Count(), 7);
    EXPECT_EQ(list.Get(2)->Data1, 100);
    EXPECT_EQ(list.Get(3)->GetDataText(), "copy");
    EXPECT_NE(list.Get(3)->Block(), source.Get(1)->Block()) << "copies own their blocks";
    EXPECT_EQ(list.ChangeCounter, 2u);
    list.InsertCopies(99, source);
    EXPECT_EQ(list.Get(7)->Data1, 100) << "appended past the end";

    EXPECT_EQ(list.DeleteRows({8, 2, 3, 2, 42, -1}), 3);
    EXPECT_EQ(list.Count(), 6);
    std::vector<int> left;
    for (int i = 0; i < list.Count(); ++i)
        left.push_back(list.Get(i)->Data1);
    EXPECT_EQ(left, std::vector<int>({0, 1, 2, 3, 4, 100}));
    EXPECT_EQ(list.ChangeCounter, 7u);
}
