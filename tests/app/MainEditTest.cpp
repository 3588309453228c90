// Editing the style's events in the main window: the insert and its value
// dialog, the clipboard keys, delete with its question, moves, the find
// panel and its notice, double clicks, the SysEx dialog and a cut and paste
// of real styles that saves back byte for byte.
#include "AppTestSupport.h"
#include "../common/GridCells.h"
#include "../events/EventDialogTestSupport.h"

#include "app/UFMessage.h"
#include "app/UFYesNo.h"
#include "app/UMain.h"
#include "events/UFMidiEdit.h"
#include "events/EventEditCommands.h"
#include "events/UFChan.h"
#include "events/UFInsert.h"
#include "events/UFSsi.h"
#include "events/UFSysex.h"
#include "events/UFTempo.h"
#include "events/UFTickPlus.h"
#include "model/CasmLoader.h"
#include "model/CasmStruct.h"
#include "model/AddData.h"
#include "model/InsertEvent.h"
#include "model/MidiEvent.h"
#include "services/StyleSave.h"
#include "services/Xg.h"
#include "ui/EventGridModel.h"
#include "ui/Keyboard.h"
#include "ui/RadioGroup.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include "ui/EventGridView.h"
#include <QTest>

#include <filesystem>

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

namespace {

Bytes EventBytes(const MIDI_EVENT& e)
{
    Bytes out(e.ByteSize());
    e.WriteTo(out.data());
    return out;
}

// A small format-0 style: markers, a program change and notes on two
// channels, a tempo, a track end.
Bytes SmallMidi()
{
    const Bytes events = {
        0x00, 0xFF, 0x06, 0x04, 'S', 'F', 'F', '2',  // 0
        0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20,    // 1
        0x00, 0xC0, 0x05,                            // 2
        0x00, 0x90, 0x3C, 0x64,                      // 3
        0x00, 0x91, 0x3E, 0x64,                      // 4: channel 2
        0x10, 0x80, 0x3C, 0x00,                      // 5
        0x00, 0x91, 0x40, 0x64,                      // 6: channel 2
        0x10, 0x81, 0x3E, 0x00,                      // 7
        0x00, 0x90, 0x41, 0x64,                      // 8
        0x00, 0xFF, 0x2F, 0x00,                      // 9
    };
    const Bytes header = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xE0, 'M', 'T', 'r', 'k', 0, 0, 0,
                          uint8_t(events.size())};
    Bytes out;
    out.reserve(header.size() + events.size());
    for (const Bytes* part : {&header, &events})
        out.insert(out.end(), part->begin(), part->end());
    return out;
}

class MainEditTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        EventClipboard.Clear();
        window = StartMainWindow();
        window->MainActiveQuery = [] { return true; };
        // Keys the tests press must not count as held when rows move.
        SetModifierQuery([] { return Qt::NoModifier; });
        QApplication::setActiveWindow(window.get());
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        SetModifierQuery({});
        window->RememberSavedStyle();  // the test's edits go unasked
        window->close();
        window.reset();
        EventClipboard.Clear();
        CasmList.Clear();
        CasmLength = 0;
        ClearAddData();
        AppTest::TearDown();
    }
    void Open(const fs::path& path)
    {
        window->OpenDialogFileName = path.string();
        window->OpenStyleFile();
    }
    void OpenSmall()
    {
        testpaths::writeFile(temp / "small.mid", SmallMidi());
        Open(temp / "small.mid");
        ASSERT_EQ(window->StyleEvents->Count(), 10);
    }
    MIDI_EVENT& Event(int row) { return *window->StyleEvents->Get(row); }
    QPoint CellPoint(int row, int column) const
    {
        return window->EventGrid->visualRect(window->GridModel->index(row, column)).center();
    }
    std::vector<int> Statuses() const
    {
        std::vector<int> out;
        for (int i = 0; i < window->StyleEvents->Count(); ++i)
            out.push_back(window->StyleEvents->Get(i)->Status);
        return out;
    }

    TEventDialogs dialogs;
    std::unique_ptr<TMain> window;
};

}  // namespace

TEST_F(MainEditTest, InsertBuildsTheEventBeforeTheCurrentRowAndOpensItsDialog)
{
    OpenSmall();
    window->SetEventGridRow(3);
    int presetBpm = 0;
    dialogs.Then([](QDialog& d) {
        auto& form = static_cast<TFormSelInsert&>(d);
        form.RGType->SetItemIndex(ieTempo);
        form.EditData->setText("09,27,C0");
        return 1;
    });
    dialogs.Then([&](QDialog& d) {
        presetBpm = static_cast<TFormTempo&>(d).UpDown->value();
        return 2;
    });
    window->InsertButton->click();
    EXPECT_EQ(presetBpm, 100);
    EXPECT_EQ(window->CurrentRow(), 3);
    EXPECT_EQ(EventBytes(Event(3)), Bytes({0x00, 0xFF, 0x51, 0x03, 0x09, 0x27, 0xC0}));
    EXPECT_EQ(window->StyleEvents->Count(), 11);

    // A track end has no dialog of its own; keypad "+" inserts too.
    dialogs.Then([](QDialog& d) {
        static_cast<TFormSelInsert&>(d).RGType->SetItemIndex(ieTrackEnd);
        return 1;
    });
    QTest::keyClick(window->EventGrid, Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(EventBytes(Event(3)), Bytes({0x01, 0xFF, 0x2F, 0x00}));
    EXPECT_EQ(dialogs.shown.size(), 3u);

    // Cancel inserts nothing.
    dialogs.ThenResult(2);
    window->pmInsertClick();
    EXPECT_EQ(window->StyleEvents->Count(), 12);
}

TEST_F(MainEditTest, ClipboardKeysDeleteQuestionAndMoves)
{
    OpenSmall();
    DelNote = false;
    DelConfirm = true;
    window->SetMark(3, true);
    window->SetMark(5, true);
    DelNote = true;
    window->SetEventGridRow(1);
    QTest::keyClick(window->EventGrid, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(EventClipboard.Count(), 2);
    window->SetEventGridRow(8);
    QTest::keyClick(window->EventGrid, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Statuses(), std::vector<int>({0xFF, 0xFF, 0xC0, 0x90, 0x91, 0x80, 0x91, 0x81, 0x90, 0x80, 0x90, 0xFF}));
    EXPECT_EQ(window->CurrentRow(), 8);

    // The Delete key asks; No keeps everything.
    DelNote = false;
    window->SetEventGridRow(1);
    dialogs.Then([](QDialog& d) {
        EXPECT_EQ(d.objectName(), "FormYesNo");
        return 2;
    });
    QTest::keyClick(window->EventGrid, Qt::Key_Delete);
    EXPECT_EQ(window->StyleEvents->Count(), 12);
    dialogs.ThenResult(1);
    window->DeleteButton->click();
    EXPECT_EQ(window->StyleEvents->Count(), 11);
    EXPECT_EQ(Event(1).Status, 0xC0);
    // A single note while DelNote is off: nothing, and nothing asked.
    window->SetEventGridRow(2);
    window->pmDeleteClick();
    EXPECT_EQ(window->StyleEvents->Count(), 11);

    // Moves: the current row follows the event, and the Ctrl held for the
    // key marks nothing; the ends do nothing.
    SetModifierQuery([] { return Qt::ControlModifier; });
    QTest::keyClick(window->EventGrid, Qt::Key_U, Qt::ControlModifier);
    SetModifierQuery([] { return Qt::NoModifier; });
    EXPECT_EQ(window->CountMarkedRows(), 0);
    EXPECT_EQ(window->CurrentRow(), 1);
    EXPECT_EQ(Event(1).Status, 0x90);
    window->SetEventGridRow(0);
    window->pmMoveUpClick();
    EXPECT_EQ(window->CurrentRow(), 0);
    const int last = window->StyleEvents->Count() - 1;
    window->SetEventGridRow(last);
    QTest::keyClick(window->EventGrid, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(window->CurrentRow(), last);
    EXPECT_EQ(Event(last).Status, 0xFF);

    // Ctrl+X cuts the current row, a note too.
    window->SetEventGridRow(1);
    QTest::keyClick(window->EventGrid, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(window->StyleEvents->Count(), 10);
    EXPECT_EQ(EventClipboard.Get(0)->Status, 0x90);
    window->SetEventGridRow(1);
    window->pmPasteClick();
    EXPECT_EQ(Event(1).Status, 0x90);

    // Only while the main window is active.
    window->MainActiveQuery = [] { return false; };
    window->SetEventGridRow(1);
    window->pmCutClick();
    window->pmPasteClick();
    window->pmMoveDownClick();
    EXPECT_EQ(window->StyleEvents->Count(), 11);
    EXPECT_EQ(Event(1).Status, 0x90);
}

// Paste follows the event clipboard: off while it is empty, on after a copy
// in either grid, off after a copy that took nothing.
TEST_F(MainEditTest, PasteIsOnWhileTheEventClipboardHoldsEvents)
{
    OpenSmall();
    const auto paste = [this] { return std::vector<bool>{window->mPaste->isEnabled(), window->pmPaste->isEnabled()}; };
    const std::vector<bool> on{true, true}, off{false, false};
    EXPECT_EQ(paste(), off);
    window->SetEventGridRow(2);
    QTest::keyClick(window->EventGrid, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(paste(), on);

    // Marked notes with "DelNote" off: the copy empties the clipboard.
    DelNote = false;
    window->SetMark(3, true);
    QTest::keyClick(window->EventGrid, Qt::Key_C, Qt::ControlModifier);
    ASSERT_EQ(EventClipboard.Count(), 0);
    EXPECT_EQ(paste(), off);

    // A copy in the event list editor.
    TFormMidiEditor editor(nullptr);
    MIDI_EVENT_LIST track;
    track.Division = 480;
    MIDI_EVENT& change = *track.Add();
    change.Status = 0xB0;
    change.Data1 = 7;
    editor.SetEvents(track);
    editor.show();
    editor.SetGridRow(0);
    editor.pmCut->trigger();
    ASSERT_EQ(editor.Events.Count(), 0);
    ASSERT_EQ(EventClipboard.Count(), 1);
    EXPECT_EQ(paste(), on);
    window->SetEventGridRow(1);
    window->mPaste->trigger();
    EXPECT_EQ(Event(1).Status, 0xB0);
}

TEST_F(MainEditTest, SequencerDataBeyondWhatTheEventHoldsIsRefusedWhileTheDialogStaysOpen)
{
    const Bytes events = {0x00, 0xFF, 0x7F, 0x02, 0x43, 0x7B, 0x00, 0xFF, 0x2F, 0x00};
    Bytes style = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xE0, 'M', 'T', 'r', 'k', 0, 0, 0,
                   uint8_t(events.size())};
    style.insert(style.end(), events.begin(), events.end());
    testpaths::writeFile(temp / "ssi.mid", style);
    Open(temp / "ssi.mid");
    // The largest data an event holds (4,094 bytes and their 2-byte length
    // make the reader's 4,096) and a file of 4,096 bytes.
    testpaths::writeFile(temp / "fits.ssi", Bytes(4094, 0x11));
    testpaths::writeFile(temp / "full.ssi", Bytes(4096, 0x22));
    std::vector<std::string> messages;
    const auto thenMessage = [&] {
        dialogs.Then([&messages](QDialog& d) {
            auto* form = dynamic_cast<TMessageForm*>(&d);
            messages.push_back(form ? form->Panel->text().toStdString() : "(no message window)");
            return 1;
        });
    };
    const QString tooMany = QString("01,").repeated(4095);
    dialogs.Then([&](QDialog& d) {
        auto& form = static_cast<TFormSsi&>(d);
        form.show();
        // The 4,096-byte file is refused as it loads: nothing of it enters.
        dialogs.ThenOpen((temp / "full.ssi").string());
        thenMessage();
        QTest::mouseClick(form.ButtonLoad, Qt::LeftButton);
        EXPECT_TRUE(form.Memo1->toPlainText().isEmpty());
        // Too many bytes entered: OK refuses them and the dialog stays open
        // with them.
        form.Memo1->setPlainText(tooMany);
        thenMessage();
        QTest::mouseClick(form.ButtonOK, Qt::LeftButton);
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(form.Memo1->toPlainText(), tooMany);
        // The largest file that fits loads, and OK takes it.
        dialogs.ThenOpen((temp / "fits.ssi").string());
        QTest::mouseClick(form.ButtonLoad, Qt::LeftButton);
        QTest::mouseClick(form.ButtonOK, Qt::LeftButton);
        EXPECT_FALSE(form.isVisible());
        return form.result();
    });
    window->SetEventGridRow(0);
    QTest::keyClick(window->EventGrid, Qt::Key_Return);
    EXPECT_EQ(messages, std::vector<std::string>(2, "Too many bytes are entered..."));
    ASSERT_EQ(Event(0).BodyLength(), 4094u);
    EXPECT_EQ(Bytes(Event(0).Body(), Event(0).Body() + 4094), Bytes(4094, 0x11));
    EXPECT_TRUE(dialogs.answers.empty());
}

TEST_F(MainEditTest, FindNextStopsOnTheKindAndChannelAndSaysWhenNoneIsLeft)
{
    OpenSmall();
    window->FindKindCombo->setCurrentIndex(15);  // "Note On"
    window->FindChanCombo->setCurrentIndex(2);   // channel 2
    window->SetEventGridRow(0);
    window->NextButton->click();
    EXPECT_EQ(window->CurrentRow(), 4);
    window->NextButton->click();
    EXPECT_EQ(window->CurrentRow(), 6);
    dialogs.ThenResult(0);
    window->NextButton->click();
    EXPECT_EQ(window->CurrentRow(), 6);
    window->SetEventGridRow(9);
    dialogs.ThenResult(0);
    window->ButtonNextClick();
    EXPECT_EQ(dialogs.shown, std::vector<std::string>({"FormMess", "FormMess"}));
}

TEST_F(MainEditTest, DoubleClicksOpenTheDialogOfTheirColumn)
{
    OpenSmall();
    const std::pair<int, const char*> cases[] = {
        {TEventGridModel::ColTick, "FormTickPlus"}, {TEventGridModel::ColMbt, "FormTickPlus"},
        {TEventGridModel::ColChannel, "FormChan"}, {TEventGridModel::ColData, "FormSelPatch"},
    };
    for (const auto& [column, form] : cases) {
        dialogs.ThenResult(2);
        QTest::mouseDClick(window->EventGrid->viewport(), Qt::LeftButton, Qt::NoModifier, CellPoint(2, column));
        ASSERT_FALSE(dialogs.shown.empty());
        EXPECT_EQ(dialogs.shown.back(), form) << "column " << column;
    }
    EXPECT_EQ(dialogs.shown.size(), 4u);
    dialogs.ThenResult(2);
    QTest::keyClick(window->EventGrid, Qt::Key_Return);
    EXPECT_EQ(dialogs.shown.back(), "FormSelPatch") << "Enter edits the current event";

    // Tick+ writes the delta and the time column follows.
    dialogs.Then([](QDialog& d) {
        static_cast<TFormTickPlus&>(d).UpDown->setValue(480);
        return 1;
    });
    window->pmEditTickClick();
    EXPECT_EQ(Event(2).Delta, 480);
    EXPECT_EQ(window->GridModel->CellText(3, TEventGridModel::ColMbt), "1:02:0");
}

TEST_F(MainEditTest, PopupShowsTheJumpOfTheCurrentNote)
{
    OpenSmall();
    window->SetEventGridRow(3);
    window->PopupMenuPopup();
    EXPECT_TRUE(window->mFindNoteOff->isVisible());
    EXPECT_FALSE(window->mFindNoteOn->isVisible());
    window->mFindNoteOff->trigger();
    EXPECT_EQ(window->CurrentRow(), 5);
    window->PopupMenuPopup();
    EXPECT_TRUE(window->mFindNoteOn->isVisible());
    window->mFindNoteOn->trigger();
    EXPECT_EQ(window->CurrentRow(), 3);
    window->SetEventGridRow(1);
    window->PopupMenuPopup();
    EXPECT_FALSE(window->mFindNoteOff->isVisible() || window->mFindNoteOn->isVisible());
    EXPECT_TRUE(window->pmEdit->isEnabled());
}

TEST_F(MainEditTest, RealStylesKeepTheirBytesThroughTheSysExDialogAndACutPastedBack)
{
    REQUIRE_STYLES();
    DelNote = true;
    int sysExEdited = 0;
    for (const fs::path& path : testpaths::styleFiles()) {
        SCOPED_TRACE(path.string());
        Open(path);
        MIDI_EVENT_LIST& list = *window->StyleEvents;
        ASSERT_GT(list.Count(), 8);

        // A SysEx without a catalogue match: its dialog, OK without a change.
        for (int row = 0; row < list.Count(); ++row) {
            const MIDI_EVENT& e = *list.Get(row);
            if (e.Status != 0xF0 || XgData.SysExMessages.FindMatch(e.Body(), e.BodyLength()))
                continue;
            const Bytes before = EventBytes(e);
            window->SetEventGridRow(row);
            std::string shown;
            dialogs.Then([&](QDialog& d) {
                auto& form = static_cast<TFormSysex&>(d);
                shown = form.Edit1->text().toStdString();
                form.done(1);
                return form.result();
            });
            window->EditButton->click();
            EXPECT_EQ(shown, e.GetDataHex(true));
            EXPECT_EQ(EventBytes(e), before);
            ++sysExEdited;
            break;
        }

        // A run from row 5 cut and pasted back at row 5, then saved as the file's type.
        const int end = std::min(35, list.Count() - 2);
        for (int row = 5; row < end; ++row)
            window->SetMark(row, true);
        window->pmCutClick();
        EXPECT_EQ(EventClipboard.Count(), end - 5);
        window->SetEventGridRow(5);
        window->pmPasteClick();
        const std::string target = (temp / ("edited_" + path.filename().string())).string();
        window->SaveDialogFilterIndex = StyleSaveTypeOfName(path.string());
        dialogs.ThenSave(target);
        dialogs.ThenMessage();
        window->mSaveasClick();
        EXPECT_EQ(testpaths::readFile(target), testpaths::readFile(path));
    }
    EXPECT_GT(sysExEdited, 0) << "no style holds a SysEx the catalogue does not name";
}

// The main grid's commands tell the grid the rows they changed, never by a
// reset: the grid then shows what a grid built afresh shows, the current row
// stays at its position, and the Markers list follows a marker cut and
// pasted.
TEST_F(MainEditTest, EditsReachTheGridRowByRowAndShowWhatARebuildShows)
{
    OpenSmall();
    DelConfirm = false;
    DelNote = true;
    TEventGridModel& model = *window->GridModel;
    const gridcells::SignalCounts signalled(model);
    // The lists of markers and texts hold what the style holds, in order.
    const auto listed = [](const QListWidget* list) {
        std::vector<std::string> items;
        for (int i = 0; i < list->count(); ++i)
            items.push_back(list->item(i)->text().toStdString());
        return items;
    };
    const auto inStyle = [&](bool markers) {
        std::vector<std::string> texts;
        for (int row = 0; row < window->StyleEvents->Count(); ++row) {
            const MIDI_EVENT& e = *window->StyleEvents->Get(row);
            if (e.Status == 0xFF && e.Data1 >= 0x01 && e.Data1 <= 0x07 && (e.Data1 == 0x06) == markers)
                texts.push_back(e.GetDataText());
        }
        return texts;
    };
    const auto check = [&](const char* what, int row) {
        EXPECT_EQ(gridcells::Shown(model), gridcells::Rebuilt(model, false)) << what;
        EXPECT_EQ(window->CurrentRow(), row) << what;
        EXPECT_EQ(listed(window->MarkersList), inStyle(true)) << what;
        EXPECT_EQ(listed(window->TextsList), inStyle(false)) << what;
    };
    window->SetEventGridRow(0);
    window->pmCutClick();
    check("cut of the marker", 0);
    EXPECT_EQ(window->MarkersList->count(), 0);
    window->SetEventGridRow(4);
    window->pmPasteClick();
    check("paste of the marker", 4);
    ASSERT_EQ(window->MarkersList->count(), 1);
    EXPECT_EQ(window->MarkersList->item(0)->text(), "SFF2");
    window->SetEventGridRow(6);
    window->pmMoveUpClick();
    check("move up", 5);
    window->pmMoveDownClick();
    check("move down", 6);
    window->pmDeleteClick();
    check("delete", 6);
    for (int row : {1, 2, 8})
        window->SetMark(row, true);
    window->pmDeleteClick();
    check("delete of the marked rows", 5);  // the last row: row 6 is gone
    EXPECT_EQ(window->StyleEvents->Count(), 6);
    EXPECT_EQ(signalled.Resets, 0);
    EXPECT_EQ(signalled.Inserted, 1);
    EXPECT_GE(signalled.Removed, 3);
    EXPECT_EQ(signalled.Moved, 0) << "a move swaps the texts of two rows";
}
