// The main window's commands over many events: bank removal, the Select
// Events filter, the velocity-0 replacement, saving the marked rows and
// inserting a MIDI file, disabled SysEx and foreign markers; the track end
// that events brought into the track leave behind.
#include "AppTestSupport.h"
#include "../common/GridCells.h"
#include "../events/EventDialogTestSupport.h"
#include "../events/PlayerTestSupport.h"
#include "../model/CasmTestData.h"

#include "app/UFMessage.h"
#include "app/UFMess.h"
#include "app/UMain.h"
#include "events/EventEditCommands.h"
#include "events/UFInstr.h"
#include "events/UFMPlayer.h"
#include "events/UFSelect.h"
#include "model/MidiEvent.h"
#include "ui/EventGridModel.h"

#include <fstream>
#include "ui/RadioGroup.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include "ui/EventGridView.h"
#include <QTest>

#include <filesystem>
#include <functional>

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

namespace {

// A format-0 file of these track events (delta times included), division 480.
Bytes Smf0(const Bytes& events)
{
    Bytes out = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xE0, 'M', 'T', 'r', 'k', 0, 0,
                 uint8_t(events.size() >> 8), uint8_t(events.size())};
    out.insert(out.end(), events.begin(), events.end());
    return out;
}

struct Ev {
    int Status, Data1, Data2;
    bool operator==(const Ev&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Ev& e)
{
    return out << std::hex << "{" << e.Status << "," << e.Data1 << "," << e.Data2 << "}";
}

class MainBulkTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        window = StartMainWindow();
        window->MainActiveQuery = [] { return true; };
        QApplication::setActiveWindow(window.get());
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        window->RememberSavedStyle();  // the test's edits go unasked
        window->close();
        window.reset();
        AppTest::TearDown();
    }
    void OpenEvents(const Bytes& events)
    {
        testpaths::writeFile(temp / "style.mid", Smf0(events));
        window->OpenDialogFileName = (temp / "style.mid").string();
        window->OpenStyleFile();
    }
    static std::vector<Ev> Events(const MIDI_EVENT_LIST& list)
    {
        std::vector<Ev> out;
        for (int i = 0; i < list.Count(); ++i)
            out.push_back({list.Get(i)->Status, list.Get(i)->Data1, list.Get(i)->Data2});
        return out;
    }
    std::vector<Ev> Events() const { return Events(*window->StyleEvents); }
    std::vector<int> MarkedRows() const
    {
        std::vector<int> rows;
        for (int row = 0; row < window->GridModel->RowCount(); ++row)
            if (window->GridModel->Mark(row))
                rows.push_back(row);
        return rows;
    }

    // The next modal dialog is the program's message window; its text and
    // caption are kept.
    void ThenMessage()
    {
        dialogs.Then([this](QDialog& d) {
            auto* form = dynamic_cast<TMessageForm*>(&d);
            messages.push_back(form ? form->Panel->text().toStdString() : "(no message window)");
            titles.push_back(d.windowTitle().toStdString());
            return 1;
        });
    }
    // Drives the Select Events dialog and confirms it with its OK button.
    void ThenSelect(std::function<void(TFormSelectEvents&)> drive)
    {
        dialogs.Then([drive](QDialog& d) {
            auto& form = static_cast<TFormSelectEvents&>(d);
            form.show();
            drive(form);
            form.done(1);
            return form.result();
        });
    }

    TEventDialogs dialogs;
    std::unique_ptr<TMain> window;
    std::vector<std::string> messages, titles;
};

const Bytes kTrackEnd = {0x00, 0xFF, 0x2F, 0x00};

Bytes WithEnd(Bytes events)
{
    events.insert(events.end(), kTrackEnd.begin(), kTrackEnd.end());
    return events;
}

}  // namespace

TEST_F(MainBulkTest, BankRemovalKeepsBankSelectsOnlyAfterANonZeroMsbOfTheirChannel)
{
    OpenEvents(WithEnd({
        0x00, 0xB9, 0x00, 0x7F,  // channel 10: MSB 127 kept
        0x00, 0xB9, 0x20, 0x00,  // and its LSB kept
        0x00, 0xB0, 0x00, 0x00,  // channel 1: MSB 0 goes
        0x00, 0xB0, 0x20, 0x00,  // and its LSB with it
        0x00, 0xB1, 0x20, 0x05,  // channel 2: LSB before any non-zero MSB goes
        0x00, 0xB1, 0x00, 0x03,  // MSB 3 kept
        0x00, 0xB1, 0x20, 0x01,  // LSB now kept
        0x00, 0xB1, 0x07, 0x64,  // other controllers are left alone
    }));
    ASSERT_TRUE(window->mRemoveBank->isEnabled());
    TEventGridModel& model = *window->GridModel;
    (void)gridcells::Shown(model);  // every tick worked out before
    window->SetEventGridRow(7);
    window->mRemoveBank->trigger();
    EXPECT_EQ(Events(), (std::vector<Ev>{{0xB9, 0, 127}, {0xB9, 32, 0}, {0xB1, 0, 3}, {0xB1, 32, 1},
                                         {0xB1, 7, 100}, {0xFF, 0x2F, 0}}));
    EXPECT_EQ(model.RowCount(), 6);
    EXPECT_EQ(gridcells::Shown(model), gridcells::Rebuilt(model, false));
    EXPECT_EQ(window->CurrentRow(), 5) << "the current row's position, clamped to the last row";

    // The grid is rebuilt even when nothing goes: an event deleted behind
    // its back disappears from it.
    window->StyleEvents->DeleteRows({4});
    window->mRemoveBank->trigger();
    EXPECT_EQ(window->GridModel->RowCount(), 5);
}

TEST_F(MainBulkTest, SelectEventsMarksOnlyMatchingEventsOfTheChosenChannel)
{
    OpenEvents(WithEnd({
        0x00, 0xB2, 0x07, 0x64,  // 0: channel 3, CC 7 = 100: in range
        0x00, 0xB1, 0x07, 0x64,  // 1: channel 2
        0x00, 0xB2, 0x0A, 0x40,  // 2: channel 3, CC 10 outside data 1 range
        0x00, 0x92, 0x07, 0x64,  // 3: channel 3 note
        0x00, 0xB2, 0x07, 0x10,  // 4: channel 3, value below data 2 range
        0x00, 0xFF, 0x20, 0x01, 0x02,  // 5: MIDI channel prefix
    }));
    window->GridModel->SetMark(6, true);  // rows that do not match keep their marks
    ThenSelect([](TFormSelectEvents& form) {
        form.CheckBoxHex->setChecked(false);
        form.RGType->SetItemIndex(3);
        form.RGSelUnsel->SetItemIndex(0);
        form.CheckBoxAnyChan->setChecked(false);
        form.UpDownChan->setValue(3);
        form.Edit1L->setText("0");
        form.Edit1H->setText("9");
        form.Edit2L->setText("50");
        form.Edit2H->setText("127");
    });
    window->mSelEvents->trigger();
    EXPECT_EQ(MarkedRows(), (std::vector<int>{0, 6}));

    // "MIDI Channel" compares its meta type 0x20 with the data 1 range.
    struct Case {
        const char* low;
        const char* high;
        bool marked;
    };
    for (const Case& c : {Case{"0", "15", false}, Case{"32", "32", true}}) {
        window->GridModel->SetAllMarks(false);
        ThenSelect([&c](TFormSelectEvents& form) {
            form.CheckBoxHex->setChecked(false);
            form.RGType->SetItemIndex(16);
            form.CheckBoxAnyChan->setChecked(true);
            form.Edit1L->setText(c.low);
            form.Edit1H->setText(c.high);
        });
        window->pmSelEvents->trigger();
        EXPECT_EQ(window->GridModel->Mark(5), c.marked) << c.low << ".." << c.high;
    }
}

// Rows 0..7 of the style every mark case starts from.
const Bytes kMarkStyle = WithEnd({
    0x00, 0xB0, 0x00, 0x00,                           // 0: bank MSB 0 (F8 removes it)
    0x00, 0xC0, 0x05,                                 // 1: program 5
    0x00, 0xB0, 0x07, 0x64,                           // 2: volume
    0x00, 0xFF, 0x06, 0x05, 'V', 'e', 'r', 's', 'e',  // 3: foreign marker
    0x00, 0xF0, 0x03, 0x7D, 0x01, 0xF7,               // 4: disabled SysEx
    0x00, 0x90, 0x3C, 0x64,                           // 5: note
    0x00, 0xFF, 0x06, 0x06, 'M', 'a', 'i', 'n', ' ', 'A',  // 6: style marker
});                                                   // 7: end of track

TEST_F(MainBulkTest, MarksStayOnTheirEventsThroughEveryCommandThatRemovesOrInsertsEvents)
{
    std::ofstream(temp / "xgsys.ini", std::ios::binary) << "[0]\r\nDATA=7D,01,F7\r\nNAME=Off\r\nENABLE=0\r\n";
    window->OnXgReload(0);
    testpaths::writeFile(temp / "two.mid", Smf0({0x00, 0xC1, 0x11, 0x00, 0xC1, 0x12}));
    // The texts of the marked events: who carries a mark, not where.
    const auto markedEvents = [this] {
        std::vector<std::string> out;
        for (int row = 0; row < window->GridModel->RowCount(); ++row)
            if (window->GridModel->Mark(row)) {
                const MIDI_EVENT* e = window->GridModel->Event(row);
                out.push_back(e->GetHexText() + " " + e->GetDataText());
            }
        return out;
    };
    struct Case {
        const char* command;
        std::vector<int> marked;  // rows marked before the command
        std::function<void()> run;
        std::vector<std::string> after;
    };
    const Case cases[] = {
        {"Remove Bank Events", {0, 1, 2}, [&] { window->mRemoveBank->trigger(); }, {"C0 05", "B0 07 64"}},
        {"Remove disabled SysEx",
         {4, 5, 6},
         [&] {
             dialogs.ThenResult(1);
             window->mRemoveDisabledSysex->trigger();
         },
         {"90 3C 64", "FF 06 06 Main A"}},
        {"Remove foreign markers", {3, 5, 7}, [&] { window->pmDeleteNonStyleMarkers->trigger(); },
         {"90 3C 64", "FF 2F 00 "}},
        {"Insert from file",
         {1, 5},
         [&] {
             window->SetEventGridRow(1);
             dialogs.ThenOpen((temp / "two.mid").string());
             window->pmInsertfromfile->trigger();
         },
         {"C0 05", "90 3C 64"}},
        {"Paste",
         {2, 6},
         [&] {
             EventClipboard.Clear();
             EventClipboard.Add()->Status = 0xF6;
             EventClipboardChanged.Notify();
             window->SetEventGridRow(0);
             window->pmPaste->trigger();
         },
         {"B0 07 64", "FF 06 06 Main A"}},
        {"Move up", {2}, [&] {
             window->SetEventGridRow(2);
             window->pmMoveUp->trigger();
         },
         {"B0 07 64"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        OpenEvents(kMarkStyle);
        ASSERT_EQ(window->StyleEvents->Count(), 8);
        for (int row : c.marked)
            window->GridModel->SetMark(row, true);
        c.run();
        EXPECT_EQ(markedEvents(), c.after);
        EXPECT_EQ(window->CountMarkedRows(), int(c.after.size()));
    }
    EventClipboard.Clear();
}

TEST_F(MainBulkTest, SelectedControlChangesAloneAreSavedAfterBankEventsGo)
{
    OpenEvents(kMarkStyle);
    // Edit > Select > Events: "Control change", any channel, OK.
    dialogs.Then([](QDialog& d) {
        auto& form = static_cast<TFormSelectEvents&>(d);
        form.show();
        QTest::mouseClick(form.RGType->Button(3), Qt::LeftButton);
        form.CheckBoxAnyChan->setChecked(true);
        QTest::mouseClick(form.ButtonOK, Qt::LeftButton);
        return form.result();
    });
    window->mSelEvents->trigger();
    ASSERT_EQ(window->CountMarkedRows(), 2);
    // F8 removes the bank select, which was one of them.
    window->EventGrid->setFocus();
    QTest::keyClick(window->EventGrid, Qt::Key_F8);
    ASSERT_EQ(window->StyleEvents->Count(), 7);
    // Edit > Save selected to file: the volume change alone, and the end of
    // the track a MIDI file needs.
    const fs::path copy = temp / "Copy.mid";
    dialogs.ThenSave(copy.string());
    window->pmSaveSelectedFile->trigger();
    EXPECT_EQ(testpaths::readFile(copy), Smf0({0x00, 0xB0, 0x07, 0x64, 0x00, 0xFF, 0x2F, 0x00}));
}

TEST_F(MainBulkTest, VelocityZeroNoteOnsBecomeNoteOffsAndTheCountIsShown)
{
    OpenEvents(WithEnd({
        0x00, 0x93, 0x3C, 0x64,  //
        0x10, 0x93, 0x3C, 0x00,  // ends the note
        0x00, 0x95, 0x40, 0x00,  //
    }));
    ThenMessage();
    window->mReplaceNoteOn->trigger();
    EXPECT_EQ(Events(), (std::vector<Ev>{{0x93, 0x3C, 0x64}, {0x83, 0x3C, 0}, {0x85, 0x40, 0}, {0xFF, 0x2F, 0}}));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Replaced events: 2");
    EXPECT_EQ(titles[0], "OK");

    // Nothing left to replace: no message.
    window->mReplaceNoteOn->trigger();
    EXPECT_EQ(messages.size(), 1u);
}

TEST_F(MainBulkTest, SaveSelectedWritesTheMarkedRowsAndInsertFromFileFillsRowsFromTheCurrentOne)
{
    Bytes events;
    for (int i = 0; i < 9; ++i)
        events.insert(events.end(), {0x00, 0xC0, uint8_t(i)});
    OpenEvents(WithEnd(events));
    window->GridModel->SetMark(7, true);
    window->GridModel->SetMark(2, true);
    const fs::path copy = temp / "Copy.mid";
    dialogs.ThenSave(copy.string());
    window->pmSaveSelectedFile->trigger();
    MIDI_EVENT_LIST saved;
    ASSERT_EQ(saved.LoadFromFile(copy.string()), 0);
    EXPECT_EQ(Events(saved), (std::vector<Ev>{{0xC0, 2, 0}, {0xC0, 7, 0}, {0xFF, 0x2F, 0}}));
    EXPECT_EQ(saved.Division, 480);
    EXPECT_EQ(MarkedRows(), (std::vector<int>{2, 7}));  // the marks stay

    testpaths::writeFile(temp / "three.mid",
                         Smf0({0x00, 0xC1, 0x11, 0x00, 0xC1, 0x12, 0x00, 0xC1, 0x13}));
    window->SetEventGridRow(5);
    dialogs.ThenOpen((temp / "three.mid").string());
    window->pmInsertfromfile->trigger();
    ASSERT_EQ(window->StyleEvents->Count(), 13);
    for (int row = 5; row <= 7; ++row)
        EXPECT_EQ(Events()[size_t(row)], (Ev{0xC1, 0x11 + row - 5, 0})) << row;
    EXPECT_EQ(Events()[8], (Ev{0xC0, 5, 0}));
    EXPECT_EQ(window->CurrentRow(), 5);
}

// However events come into the track, their End of Track stays behind: a
// reader stops at a track's first one, so one in the middle would lose
// every section after it. The saved track ends once, at its end.
TEST_F(MainBulkTest, EventsBroughtInLeaveTheirTrackEndBehind)
{
    // Program changes of the numbers given, then the track's end.
    const auto programs = [](std::initializer_list<int> numbers) {
        Bytes events;
        for (int number : numbers)
            events.insert(events.end(), {0x00, 0xC0, uint8_t(number)});
        return WithEnd(events);
    };
    const auto clickRow = [this](int row) {
        QTest::mouseClick(window->EventGrid->viewport(), Qt::LeftButton, Qt::NoModifier,
                          window->EventGrid->visualRect(window->GridModel->index(row, TEventGridModel::ColEvent))
                              .center());
        ASSERT_EQ(window->CurrentRow(), row);
    };
    testpaths::writeFile(temp / "part.csm", casmtest::Ctb2Casm());
    // Its track's length counts an event after its end.
    testpaths::writeFile(temp / "part.mid", Smf0({0x00, 0xC0, 0x07, 0x00, 0xFF, 0x2F, 0x00, 0x00, 0xC0, 0x08}));
    struct Case {
        const char* path;
        std::function<void()> run;
        Bytes saved;  // the saved track's events
    };
    const Case cases[] = {
        {"Save selected to file, then Insert from file",
         [&] {
             window->GridModel->SetMark(1, true);
             window->GridModel->SetMark(2, true);
             dialogs.ThenSave((temp / "Copy.mid").string());
             window->pmSaveSelectedFile->trigger();
             clickRow(4);
             dialogs.ThenOpen((temp / "Copy.mid").string());
             window->pmInsertfromfile->trigger();
         },
         programs({0, 1, 2, 3, 1, 2, 4})},
        {"Copy of the last rows, then Paste",
         [&] {
             window->GridModel->SetMark(4, true);
             window->GridModel->SetMark(5, true);
             window->pmCopy->trigger();
             clickRow(1);
             window->pmPaste->trigger();
         },
         programs({0, 4, 1, 2, 3, 4})},
        {"Import",
         [&] {
             window->ImportExportMid = (temp / "part.mid").string();
             window->ImportExportCsm = (temp / "part.csm").string();
             window->ImportExportAdd.clear();
             dialogs.ThenResult(mrOk);  // the import dialog
             dialogs.ThenResult(mrOk);  // "Files are imported..."
             window->mImportClick();
         },
         programs({7})},
    };
    int saves = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        OpenEvents(programs({0, 1, 2, 3, 4}));
        c.run();
        const fs::path saved = temp / ("saved" + std::to_string(++saves) + ".mid");
        window->SaveDialogFilterIndex = 1;
        dialogs.ThenSave(saved.string());
        dialogs.ThenResult(mrOk);  // "Saved as ..."
        window->mSaveasClick();
        EXPECT_EQ(testpaths::readFile(saved), Smf0(c.saved));
        EXPECT_TRUE(dialogs.answers.empty());
    }
    EventClipboard.Clear();
}

TEST_F(MainBulkTest, FileFaultsAreReportedAndChangeNothing)
{
    OpenEvents(WithEnd({0x00, 0xC0, 0x01, 0x00, 0xC0, 0x02}));
    const auto before = Events();

    // A file cut off in its track inserts nothing and shows the reader's text.
    Bytes broken = Smf0({0x00, 0xC1, 0x11, 0x00, 0xC1, 0x12});
    broken[21] = 40;  // the track claims more bytes than it has
    testpaths::writeFile(temp / "broken.mid", broken);
    window->SetEventGridRow(1);
    dialogs.ThenOpen((temp / "broken.mid").string());
    ThenMessage();
    window->pmInsertfromfile->trigger();
    EXPECT_EQ(Events(), before);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_FALSE(messages[0].empty());

    // A save that cannot be written says so.
    window->GridModel->SetMark(0, true);
    dialogs.ThenSave((temp / "no such folder" / "Copy.mid").string());
    ThenMessage();
    window->pmSaveSelectedFile->trigger();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_NE(messages[1].find("Unable to save..."), std::string::npos);
}

TEST_F(MainBulkTest, ForeignMarkersGo)
{
    OpenEvents(WithEnd({
        0x00, 0xFF, 0x06, 0x04, 'S', 'F', 'F', '2',              //
        0x00, 0xFF, 0x06, 0x06, 'M', 'a', 'i', 'n', ' ', 'A',    //
        0x00, 0xFF, 0x06, 0x05, 'V', 'e', 'r', 's', 'e',         // foreign
    }));
    window->pmDeleteNonStyleMarkers->trigger();
    EXPECT_EQ(window->StyleEvents->Count(), 3);
    EXPECT_EQ(window->GridModel->RowCount(), 3);
}

TEST_F(MainBulkTest, PlayerOffersOnlyRealSectionsOrSaysThereIsNone)
{
    struct Case {
        std::vector<std::string> markers;
        std::vector<std::string> offered;  // empty: the notice instead
    };
    const Case cases[] = {
        {{"SFF2", "SInt", "Main A"}, {"Main A"}},
        {{"SFF1", "SInt"}, {}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        Bytes events;
        for (const std::string& name : c.markers) {
            events.insert(events.end(), {0x00, 0xFF, 0x06, uint8_t(name.size())});
            events.insert(events.end(), name.begin(), name.end());
        }
        events.insert(events.end(), {0x00, 0x90, 0x3C, 0x64, 0x60, 0x80, 0x3C, 0x00});
        OpenEvents(WithEnd(events));
        ASSERT_TRUE(window->mPlayer->isEnabled());
        std::vector<std::string> offered;
        std::string title, text;
        size_t startUpEvents = 0;
        dialogs.Then([&](QDialog& d) {
            if (auto* player = dynamic_cast<TFormMMPlayer*>(&d)) {
                for (int i = 0; i < player->SectionCount(); ++i)
                    offered.push_back(player->SectionName(i));
                startUpEvents = player->InitEvents.size();
                return 2;
            }
            auto& notice = dynamic_cast<TFormMess&>(d);
            title = notice.windowTitle().toStdString();
            text = notice.Label->text().toStdString();
            return 1;
        });
        window->mPlayer->trigger();
        EXPECT_EQ(offered, c.offered);
        if (c.offered.empty()) {
            EXPECT_EQ(title, "Player message");
            EXPECT_EQ(text, "No section to play...");
        } else {
            EXPECT_EQ(startUpEvents, 0u);  // the notes lie inside "Main A"
        }
    }
}

// Every real style's first section, once through on a clock the test
// moves: the player's output ends with All Notes Off on the 16 channels.
// The small fixture style's "Main A" holds a lone Note Off, which leaves
// nothing to play: the player stays idle and sends nothing.
TEST_F(MainBulkTest, EachRealStylesFirstSectionPlaysToItsEnd)
{
    REQUIRE_STYLES();
    playertest::TManualPlayClock clock;
    FakeMidiBackend* fake = playertest::InstallFakeBackend();
    struct Restore {
        ~Restore() { playertest::RemoveFakeBackend(); }
    } restore;
    int played = 0;
    for (const fs::path& style : testpaths::styleFiles()) {
        SCOPED_TRACE(style.filename().string());
        window->OpenDialogFileName = style.string();
        window->OpenStyleFile();
        ASSERT_TRUE(window->mPlayer->isEnabled());
        fake->ClearSent();
        std::string section;
        bool started = false, ended = false;
        dialogs.Then([&](QDialog& d) {
            auto& player = dynamic_cast<TFormMMPlayer&>(d);
            player.ChooseSection(0);
            section = player.SectionName(0);
            player.CheckBoxLoop->setChecked(false);
            player.ButtonStartClick();
            started = player.IsPlaying();
            const auto stopped = [&] { return !player.Engine.Playing(); };
            // A section lasts well under ten minutes at any tempo a style uses.
            for (int step = 0; started && step < 60 && !stopped(); ++step)
                if (!clock.Advance(10000, stopped))
                    break;
            QCoreApplication::processEvents();
            ended = stopped() && !player.IsPlaying();
            return 2;
        });
        window->mPlayer->trigger();
        EXPECT_EQ(section, "Main A");
        EXPECT_TRUE(ended);
        const auto sent = fake->Sent();
        if (style.filename() == "fixture_8ea6704.sty") {
            EXPECT_FALSE(started);
            EXPECT_TRUE(sent.empty());
            continue;
        }
        ++played;
        ASSERT_TRUE(started);
        ASSERT_GE(sent.size(), 16u + 1u);
        for (uint8_t channel = 0; channel < 16; ++channel)
            EXPECT_EQ(sent[sent.size() - 16 + channel], (std::vector<uint8_t>{uint8_t(0xB0 | channel), 123, 0}));
    }
    EXPECT_GE(played, 5);
}

TEST_F(MainBulkTest, InstrumentsWindowGetsTheSectionChoiceOfTheMarkers)
{
    OpenEvents(WithEnd({0x00, 0xFF, 0x06, 0x04, 'S', 'F', 'F', '2', 0x00, 0xFF, 0x06, 0x06, 'M', 'a', 'i', 'n',
                        ' ', 'A', 0x00, 0xC0, 0x05}));
    ASSERT_TRUE(window->mInstruments->isEnabled());
    QStringList choices;
    int chosen = -2;
    dialogs.Then([&](QDialog& d) {
        auto& form = dynamic_cast<TFormInstrum&>(d);
        for (int i = 0; i < form.ComboBox->count(); ++i)
            choices << form.ComboBox->itemText(i);
        chosen = form.ComboBox->currentIndex();
        return 2;
    });
    window->mInstruments->trigger();
    EXPECT_EQ(choices, (QStringList{"SFF2", "Main A"}));
    EXPECT_EQ(chosen, 0);
}

TEST_F(MainBulkTest, RemoveDisabledSysExTakesOnlyEventsOfADisabledTemplateAndAsksFirst)
{
    std::ofstream(temp / "xgsys.ini", std::ios::binary)
        << "[0]\r\nDATA=7D,01,F7\r\nNAME=Off\r\nENABLE=0\r\n[1]\r\nDATA=7D,02,F7\r\nNAME=On\r\n";
    window->OnXgReload(0);
    OpenEvents(WithEnd({
        0x00, 0xF0, 0x03, 0x7D, 0x01, 0xF7,  // disabled template
        0x00, 0xF0, 0x03, 0x7D, 0x02, 0xF7,  // enabled template
        0x00, 0xF0, 0x03, 0x7D, 0x03, 0xF7,  // no template
    }));
    ASSERT_EQ(window->StyleEvents->Count(), 4);
    ASSERT_TRUE(window->GridModel->IsDisabledSysEx(0));

    dialogs.ThenResult(2);  // No keeps everything
    window->mRemoveDisabledSysex->trigger();
    EXPECT_EQ(window->StyleEvents->Count(), 4);

    dialogs.ThenResult(1);
    window->mRemoveDisabledSysex->trigger();
    ASSERT_EQ(window->StyleEvents->Count(), 3);
    EXPECT_FALSE(window->GridModel->IsDisabledSysEx(0));
    EXPECT_EQ(window->GridModel->RowCount(), 3);
    EXPECT_TRUE(dialogs.answers.empty());
}
