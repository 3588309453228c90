// What the main window's tool windows ask of its grid: transposing a
// channel, the text search, the note check and deleting one event, and
// marking the control changes of a controller.
#include "AppTestSupport.h"
#include "../events/EventDialogTestSupport.h"

#include "app/UFMessage.h"
#include "app/UFControllers.h"
#include "app/UFNotesCheck.h"
#include "app/UFTextSearch.h"
#include "app/UFTranspose.h"
#include "app/UMain.h"
#include "ui/RadioGroup.h"
#include "model/MidiEvent.h"
#include "services/FastIni.h"
#include "services/Func.h"
#include "ui/EventGridModel.h"

#include <QApplication>
#include <filesystem>
#include <QLabel>
#include "ui/EventGridView.h"
#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidget>
#include <set>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<unsigned char>;

// Builds a format 0 Standard MIDI File in memory: the header says one track at 0x01E0 = 480 ticks
// per quarter note, and the events are framed as that single track. For example, Marker("SFF2") is
// 8 bytes, and with the end of track it becomes a track length of 12, written as 00 00 00 0C.
Bytes Smf0(Bytes events)
{
    // The end-of-track meta event is appended before the size is taken, so the track length counts
    // it too; the loaded style shows it as the last grid row, which is why three events give a
    // count of 4.
    events.insert(events.end(), {0x00, 0xFF, 0x2F, 0x00});
    // The track length takes only the low two of its four big-endian bytes; the tracks these tests
    // build are a few dozen bytes long.
    Bytes out = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xE0, 'M', 'T', 'r', 'k', 0, 0,
                 uint8_t(events.size() >> 8), uint8_t(events.size())};
    out.insert(out.end(), events.begin(), events.end());
    return out;
}

// A marker meta event (type 06) at delta 0. Its length is written as one byte, which as a MIDI
// variable-length quantity covers texts of up to 127 bytes.
Bytes Marker(const std::string& text)
{
    Bytes out = {0x00, 0xFF, 0x06, uint8_t(text.size())};
    out.insert(out.end(), text.begin(), text.end());
    return out;
}

// Takes the left side by value and appends to that copy, so chains such as Marker(...) +
// Bytes{...} + Marker(...) leave every operand as it was.
Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Each test starts a fresh main window, writes its own events to a temporary style file and opens
// it, so grid rows follow the byte order of the events exactly.
class MainToolsTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        window = StartMainWindow();
        // The window then counts as active whatever the window system reports, so the tools that
        // check for an active main window still act during the test.
        window->MainActiveQuery = [] { return true; };
        QApplication::setActiveWindow(window.get());
    }
    void TearDown() override
    {
        // DelNote is not a member of the window, so its value outlives the fixture; a test that
        // sets it true must not carry that into the next test.
        DelNote = false;
        window->RememberSavedStyle();  // the test's edits go unasked
        window->close();
        window.reset();
        AppTest::TearDown();
    }
    // Setting OpenDialogFileName beforehand lets OpenStyleFile load the file without showing a
    // file dialog.
    void Open(const Bytes& events)
    {
        testpaths::writeFile(temp / "style.mid", Smf0(events));
        window->OpenDialogFileName = (temp / "style.mid").string();
        window->OpenStyleFile();
    }
    // Data1 holds the note number for note events, which is all these tests read it for.
    int Note(int row) const { return window->StyleEvents->Get(row)->Data1; }

    TEventDialogs dialogs;
    std::unique_ptr<TMain> window;
};

}  // namespace

// Rows: 0 marker SFF2, 1-4 two channel 1 notes (120 and 10), 5 a channel 2 Note On, 6 marker Main
// A, 7-8 a channel 1 note 60, 9 end of track.
TEST_F(MainToolsTest, TransposeKeepsNotesInRangeCountsNotesAndCanStayInTheSection)
{
    Open(Marker("SFF2") + Bytes{0x00, 0x90, 120, 100, 0x10, 0x80, 120, 0, 0x00, 0x90, 10, 100, 0x10, 0x80, 10, 0,
                                0x00, 0x91, 60, 100} +
         Marker("Main A") + Bytes{0x00, 0x90, 60, 100, 0x10, 0x80, 60, 0});
    struct Case {
        int amount;
        int high, low;
    };
    // The cases run in order on the same events. 120 + 24 = 144 is held at 127, so the 17 lost
    // semitones are not recovered on the way down.
    for (const Case& c : {Case{24, 127, 34}, Case{-24, 103, 10}}) {
        window->SetEventGridRow(0);
        const int notes = window->TransposeNotes(0, true, c.amount);
        // Channel index 0 is MIDI channel 1, whose notes are at rows 1, 3 and 7; each Note On/Note
        // Off pair counts as one note.
        EXPECT_EQ(notes, 3);
        EXPECT_EQ(Note(1), c.high);
        EXPECT_EQ(Note(3), c.low);
        EXPECT_EQ(Note(5), 60);  // channel 2 is left alone
    }
    // 120 + 24 = 127, then - 24 = 103; 10 + 24 = 34, then - 24 = 10.
    window->TransposeNotes(0, true, -24);
    // 10 - 24 = -14, which is held at the bottom of the range.
    EXPECT_EQ(Note(3), 0);

    // "Current section only" on the marker row starts after it.
    window->SetEventGridRow(6);
    // The Main A marker is at row 6, so only the channel 1 note at row 7 lies in the section.
    EXPECT_EQ(window->TransposeNotes(0, false, 1), 1);
    EXPECT_EQ(Note(7), 37);  // 60 moved +24, -24, -24 by the passes above, now + 1
    // Row 1 went 127 → 103 → 79 in the whole-channel passes, and the section-only pass left it
    // alone.
    EXPECT_EQ(Note(1), 79);
    // Status panel 6 carries the result of the last transpose.
    EXPECT_EQ(window->StatusPanels[6]->text(), "Notes transposed: 1");
}

// Five Note On/Note Off pairs on channel index 2 (status 0x92/0x82): ten events, but the status
// counts five notes; row 0 moves from 40 to 52.
TEST_F(MainToolsTest, TenNoteEventsAreFiveNotes)
{
    Bytes events;
    for (int i = 0; i < 5; ++i)
        events = events + Bytes{0x00, 0x92, uint8_t(40 + i), 90, 0x08, 0x82, uint8_t(40 + i), 0};
    Open(events);
    window->TransposeNotes(2, true, 12);
    EXPECT_EQ(window->StatusPanels[6]->text(), "Notes transposed: 5");
    EXPECT_EQ(Note(0), 52);
}

TEST_F(MainToolsTest, TextSearchIgnoresCaseAndGoesRoundFromTheTop)
{
    // Rows: 0 SFF2, 1 program change, 2 Main A, 3 program change, 4 end of track.
    Open(Marker("SFF2") + Bytes{0x00, 0xC0, 1} + Marker("Main A") + Bytes{0x00, 0xC0, 2});
    // The search reads its text from the Search/Text setting, not from any widget.
    SettingsIni->WriteString("Search", "Text", "main a");
    window->SetEventGridRow(0);
    // "main a" finds the marker "Main A", so the case of letters does not matter.
    EXPECT_TRUE(window->FindTextNext());
    EXPECT_EQ(window->CurrentRow(), 2);

    // From the last row the search starts again at row 0.
    SettingsIni->WriteString("Search", "Text", "sff2");
    // Row 4 is the end-of-track row, so no later row is left and the search wraps to row 0.
    window->SetEventGridRow(4);
    EXPECT_TRUE(window->FindTextNext());
    EXPECT_EQ(window->CurrentRow(), 0);

    // The current row itself is not a match; nothing found moves nothing.
    EXPECT_FALSE(window->FindTextNext());
    SettingsIni->WriteString("Search", "Text", "nowhere");
    EXPECT_FALSE(window->FindTextNext());
    EXPECT_EQ(window->CurrentRow(), 0);
}

TEST_F(MainToolsTest, NoteCheckFindsVelocityZeroEndingsUntilTheyAreReplaced)
{
    // Rows: 0 Note On 60, 1 Note On 60 with velocity 0, 2 Note Off 62 with no Note On before it, 3
    // end of track.
    Open(Bytes{0x00, 0x90, 60, 100, 0x10, 0x90, 60, 0, 0x00, 0x80, 62, 0});
    const auto findings = window->CheckNoteEvents();
    // The velocity-zero Note On is not taken as an ending, so both Note Ons at 60 are reported as
    // unmatched.
    ASSERT_EQ(findings.size(), 3u);
    EXPECT_EQ(findings[0].Text, "Note On event without Note Off");
    EXPECT_EQ(findings[1].Text, "Note On event without Note Off");
    EXPECT_EQ(findings[2].Text, "Note Off event without Note On");
    EXPECT_EQ(findings[2].Row, 2);

    dialogs.Then([](QDialog&) { return 1; });  // "Replaced events: 1"
    // Turns the velocity-zero Note On into a Note Off, so rows 0 and 1 now pair up.
    window->mReplaceNoteOnClick();
    const auto after = window->CheckNoteEvents();
    ASSERT_EQ(after.size(), 1u);  // only the Note Off without its Note On
    EXPECT_EQ(after[0].Row, 2);
}

TEST_F(MainToolsTest, DeletingANoteWhileNotesAreProtectedIsRefusedWithAMessage)
{
    // Rows: 0 program change, 1 Note On, 2 Note Off, 3 end of track.
    Open(Bytes{0x00, 0xC0, 1, 0x00, 0x90, 60, 100, 0x10, 0x80, 60, 0});
    std::string message;
    dialogs.Then([&](QDialog& d) {
        message = dynamic_cast<TMessageForm&>(d).Panel->text().toStdString();
        return 1;
    });
    // With DelNote false, a note event is refused after a message, and the event count stays at 4.
    EXPECT_FALSE(window->DeleteEventAtRow(1));
    EXPECT_EQ(message, "Deleting notes is prohibited in the program settings");
    EXPECT_EQ(window->StyleEvents->Count(), 4);

    // Deleting from the last finding up keeps the earlier rows valid.
    DelNote = true;
    for (int row : {2, 1, 0})
        EXPECT_TRUE(window->DeleteEventAtRow(row)) << row;
    // Only the end-of-track row remains.
    EXPECT_EQ(window->StyleEvents->Count(), 1);
    // Row 5 is past the last row, so nothing is deleted.
    EXPECT_FALSE(window->DeleteEventAtRow(5));
}

TEST_F(MainToolsTest, ControllerMarksAddToTheMarksThere)
{
    // Rows: 0 CC7 on channel 1, 1 CC7 on channel 4, 2 CC10, 3 a program change whose data byte is
    // 7, 4 end of track.
    Open(Bytes{0x00, 0xB0, 7, 100, 0x00, 0xB3, 7, 90, 0x00, 0xB0, 10, 64, 0x00, 0xC0, 7});
    window->GridModel->SetMark(2, true);
    window->MarkControllerEvents(7);
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(window->GridModel->Mark(row), row <= 2) << row;
}

TEST_F(MainToolsTest, TransposeDialogStartsOnTheCurrentChannelAndItsOctaveButtonsStep12)
{
    // One channel 4 note (status 0x93/0x83), so the dialog's channel preset is index 3.
    Open(Bytes{0x00, 0x93, 60, 100, 0x10, 0x83, 60, 0});
    window->SetEventGridRow(1);
    int preset = -1;
    dialogs.Then([&](QDialog& d) {
        auto& form = dynamic_cast<TFormTranspose&>(d);
        preset = form.RadioGroupChan->ItemIndex();
        form.ButtonUp->click();
        form.ButtonUp->click();
        // Three steps up are held at +24, and one step down leaves +12, which is why 60 becomes
        // 72.
        form.ButtonUp->click();  // kept to 24
        form.ButtonDown->click();
        form.done(1);
        return form.result();
    });
    window->mTranspose->trigger();
    EXPECT_EQ(preset, 3);
    // The Note On and its Note Off move together.
    EXPECT_EQ(Note(0), 72);
    EXPECT_EQ(Note(1), 72);

    dialogs.ThenResult(2);  // Cancel moves nothing
    window->mTranspose->trigger();
    EXPECT_EQ(Note(0), 72);
}

TEST_F(MainToolsTest, SearchWindowSearchesOnEnterAndF3AndClosesOnEscape)
{
    Open(Marker("SFF2") + Bytes{0x00, 0xC0, 1} + Marker("Main A") + Bytes{0x00, 0xC0, 2});
    window->SetEventGridRow(0);
    window->mTextSearch->trigger();
    ASSERT_NE(FormTextSearch, nullptr);
    QPointer<TFormTextSearch> search = FormTextSearch;
    search->EditText->setText("MAIN a");
    // Return in the text field searches and also stores the text in the setting, as typed.
    QTest::keyClick(search->EditText, Qt::Key_Return);
    EXPECT_EQ(window->CurrentRow(), 2);
    EXPECT_EQ(SettingsIni->ReadString("Search", "Text", ""), "MAIN a");

    search->EditText->setText("sff2");
    // F3 in the field searches with the field's current text; "sff2" lies only at row 0, so the
    // search goes round from row 2.
    QTest::keyClick(search->EditText, Qt::Key_F3);
    EXPECT_EQ(window->CurrentRow(), 0);

    // An empty text does not search.
    search->EditText->clear();
    window->SetEventGridRow(0);
    search->ButtonSearch->click();
    EXPECT_EQ(window->CurrentRow(), 0);

    // Escape hides the window and schedules its deletion; only after the deferred delete are the
    // guard and FormTextSearch null.
    QTest::keyClick(search->EditText, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(search.isNull());
    EXPECT_EQ(FormTextSearch, nullptr);

    // Without the window, F3 in the main window searches with the stored text.
    SettingsIni->WriteString("Search", "Text", "main A");
    // From row 0, the stored "main A" finds row 2.
    QTest::keyClick(window->EventGrid, Qt::Key_F3);
    EXPECT_EQ(window->CurrentRow(), 2);
}

// The main window sees its keys first: while the search window is open,
// Enter in the grid searches with the window's text and then edits the
// found row, and Esc closes the search window.
TEST_F(MainToolsTest, MainWindowKeysReachTheOpenSearchWindow)
{
    Open(Marker("SFF2") + Bytes{0x00, 0xC0, 1} + Marker("Main A") + Bytes{0x00, 0xC0, 2});
    window->SetEventGridRow(0);
    window->mTextSearch->trigger();
    ASSERT_NE(FormTextSearch, nullptr);
    QPointer<TFormTextSearch> search = FormTextSearch;
    search->EditText->setText("main A");
    window->EventGrid->setFocus();
    QApplication::setActiveWindow(window.get());

    int editedRow = -1;
    // The event editor opened by Enter records the row it edits and is cancelled with 2.
    dialogs.Then([&](QDialog&) {
        editedRow = window->CurrentRow();
        return 2;
    });
    // Enter searches first, then the grid edits the row the search found.
    QTest::keyClick(window->EventGrid, Qt::Key_Return);
    EXPECT_EQ(window->CurrentRow(), 2);
    EXPECT_EQ(editedRow, 2) << "the grid's own Enter follows the search";
    EXPECT_EQ(SettingsIni->ReadString("Search", "Text", ""), "main A");

    QTest::keyClick(window->EventGrid, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(search.isNull());
    EXPECT_EQ(FormTextSearch, nullptr);

    // Without the search window Esc and Enter are the grid's alone.
    window->SetEventGridRow(0);
    dialogs.ThenResult(2);
    // With the search window gone, Enter only opens the editor, and the row stays at 0.
    QTest::keyClick(window->EventGrid, Qt::Key_Return);
    EXPECT_EQ(window->CurrentRow(), 0);
}

TEST_F(MainToolsTest, UncheckedControllerIsStoredAsZeroAndItsEventsStayUnmarked)
{
    // Control.ini in the data folder names the controllers the dialog lists, in file order.
    const std::string ini = "[Controllers]\n7=7 Volume\n10=10 Pan\n";
    testpaths::writeFile(fs::path(DataFolder) / "Control.ini", Bytes(ini.begin(), ini.end()));
    // CC7 on channel 1, CC10 on channel 2 and CC7 on channel 3.
    Open(Bytes{0x00, 0xB0, 7, 100, 0x00, 0xB1, 10, 64, 0x00, 0xB2, 7, 90});
    QStringList names;
    dialogs.Then([&](QDialog& d) {
        auto& form = dynamic_cast<TFormControllers&>(d);
        for (int i = 0; i < form.CheckListBox1->count(); ++i)
            names << form.CheckListBox1->item(i)->text();
        // Item 1 is "10 Pan", so only the CC10 row stays unmarked.
        form.CheckListBox1->item(1)->setCheckState(Qt::Unchecked);
        form.done(1);
        return form.result();
    });
    window->mControlChange->trigger();
    EXPECT_EQ(names, (QStringList{"7 Volume", "10 Pan"}));
    EXPECT_TRUE(window->GridModel->Mark(0));
    EXPECT_FALSE(window->GridModel->Mark(1));
    EXPECT_TRUE(window->GridModel->Mark(2));
    // The unchecked controller is stored as "0", while the checked one is not written at all, so
    // reading it returns the default.
    EXPECT_EQ(SettingsIni->ReadString("SelControllers", "10", ""), "0");
    EXPECT_EQ(SettingsIni->ReadString("SelControllers", "7", "none"), "none");

    // The next time the unchecked controller shows unchecked; Cancel marks nothing.
    window->GridModel->SetAllMarks(false);
    // Starts as Checked, so the check below shows that the dialog itself set Unchecked.
    Qt::CheckState pan = Qt::Checked;
    dialogs.Then([&](QDialog& d) {
        auto& form = dynamic_cast<TFormControllers&>(d);
        pan = form.CheckListBox1->item(1)->checkState();
        form.done(2);
        return form.result();
    });
    window->mControlChange->trigger();
    EXPECT_EQ(pan, Qt::Unchecked);
    EXPECT_FALSE(window->GridModel->Mark(0));
}

TEST_F(MainToolsTest, NotesCheckWindowListsFindingsAndDeletesFromTheLastUp)
{
    // Two notes on different channels, each ended by a velocity-zero Note On, give four unmatched
    // findings.
    Open(Bytes{0x00, 0x90, 60, 100, 0x10, 0x90, 60, 0, 0x00, 0x91, 62, 100, 0x10, 0x91, 62, 0});
    window->mCheckNoteEvents->trigger();
    ASSERT_NE(FormNotesCheck, nullptr);
    QPointer<TFormNotesCheck> check = FormNotesCheck;
    ASSERT_EQ(check->ListView1->topLevelItemCount(), 4);
    // The third finding is the Note On at grid row 2, and the list shows its row as 3.
    EXPECT_EQ(check->ListView1->topLevelItem(2)->text(1), "3");
    EXPECT_EQ(check->ListView1->topLevelItem(2)->text(3), "Note On event without Note Off");
    QTest::keyClick(check.data(), Qt::Key_Escape);
    // The window is only hidden here; it is deleted at the deferred delete below.
    EXPECT_FALSE(check->isVisible()) << "Escape closes the window";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // After the replacement the check finds nothing and says so.
    std::vector<std::string> messages;
    // Two answers are queued: the first for the count of replaced events, the second for the check
    // that finds nothing.
    for (int i = 0; i < 2; ++i)
        dialogs.Then([&](QDialog& d) {
            messages.push_back(dynamic_cast<TMessageForm&>(d).Panel->text().toStdString());
            return 1;
        });
    window->mReplaceNoteOnClick();
    window->mCheckNoteEvents->trigger();
    // When nothing is found, the check shows only the message and no window.
    EXPECT_EQ(FormNotesCheck, nullptr);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1], "Midi Notes problems are not found ...");
}

TEST_F(MainToolsTest, NotesCheckDeletionStopsAtTheFirstRefusal)
{
    std::vector<int> asked;
    std::set<int> refused;
    // Built directly with a deletion callback that records each row it is asked for and refuses
    // the rows in the refused set.
    auto* check = new TFormNotesCheck(window.get(), {}, [&](int row) {
        asked.push_back(row);
        return !refused.count(row);
    });
    QPointer<TFormNotesCheck> guard = check;
    check->SetFindings({{4, 60, "a"}, {10, 61, "b"}, {12, 62, "c"}});
    refused = {4};
    dialogs.ThenResult(1);  // "Yes"
    check->ButtonDelete->click();
    // After the confirmation (answer 1), findings are deleted from the last row up; rows 12 and 10
    // go and row 4 is refused.
    EXPECT_EQ(asked, (std::vector<int>{12, 10, 4}));
    ASSERT_FALSE(guard.isNull());  // stays open with the refused finding
    EXPECT_EQ(check->ListView1->topLevelItemCount(), 1);

    refused.clear();
    dialogs.ThenResult(1);
    check->ButtonDelete->click();
    // With the last finding gone, the window closes and deletes itself, which needs the deferred
    // delete.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
    EXPECT_EQ(asked.back(), 4);
}

TEST_F(MainToolsTest, NotesCheckDeletionOfAProtectedNoteStopsWithItsMessage)
{
    // A Note On with no Note Off, then a program change: one finding, and three rows with the end
    // of track.
    Open(Bytes{0x00, 0x90, 60, 100, 0x00, 0xC0, 1});
    window->mCheckNoteEvents->trigger();
    ASSERT_NE(FormNotesCheck, nullptr);
    std::string message;
    // The first answer confirms the deletion; the second closes the refusal message.
    dialogs.ThenResult(1);
    dialogs.Then([&](QDialog& d) {
        message = dynamic_cast<TMessageForm&>(d).Panel->text().toStdString();
        return 1;
    });
    FormNotesCheck->ButtonDelete->click();
    EXPECT_EQ(message, "Deleting notes is prohibited in the program settings");
    EXPECT_NE(FormNotesCheck, nullptr);
    // The refusal leaves every event in place and the window open.
    EXPECT_EQ(window->StyleEvents->Count(), 3);
    FormNotesCheck->close();
}

// Ctrl+F puts the keyboard into the search window's text, when it opens and
// again while it is open: what is typed next is the text to look for (the
// old one is replaced), and Return searches instead of reaching the grid,
// where it would open the event editor and the letters would mark rows.
TEST_F(MainToolsTest, CtrlFTakesTheKeyboardIntoTheSearchText)
{
    Open(Marker("SFF2") + Bytes{0x00, 0xC0, 1} + Marker("Main A") + Bytes{0x00, 0xC0, 2});
    SettingsIni->WriteString("Search", "Text", "old");
    // The second pass presses Ctrl+F while the window is still open, so focusing the text field
    // must happen on each press, not only when the window is created.
    for (const char* pass : {"first show", "already open"}) {
        window->SetEventGridRow(0);
        QApplication::setActiveWindow(window.get());
        window->EventGrid->setFocus();
        QCoreApplication::processEvents();
        // A precondition: the keys below would otherwise not start from the grid.
        ASSERT_EQ(QApplication::focusWidget(), window->EventGrid) << pass;

        QTest::keyClick(window->EventGrid, Qt::Key_F, Qt::ControlModifier);
        QCoreApplication::processEvents();
        ASSERT_NE(FormTextSearch, nullptr) << pass;
        QWidget* keyboard = QApplication::focusWidget();
        ASSERT_EQ(keyboard, FormTextSearch->EditText) << pass;
        QTest::keyClicks(keyboard, "main a");
        // The result is not "oldmain a", so the field's old text is replaced by typing rather than
        // added to.
        EXPECT_EQ(FormTextSearch->EditText->text(), "main a") << pass;
        // Letters that reached the grid would mark rows.
        EXPECT_EQ(window->StyleEvents->MarkedCount(), 0) << pass;
        QTest::keyClick(keyboard, Qt::Key_Return);
        EXPECT_EQ(window->CurrentRow(), 2) << pass;
    }
    FormTextSearch->close();
}
