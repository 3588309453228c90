// The table editor's row commands: the clipboard file, deleting rows,
// ".Ctab" row files and the channel check.
#include "BrevantoWindowFixture.h"

#include "model/ChunkIO.h"
#include "model/CtabRowFiles.h"
#include "services/Func.h"
#include "ui/UFCheckCasm.h"

#include <QMessageBox>

using namespace casmtest;

namespace {

// Each test runs with DataFolder pointed at the temporary folder, so the clipboard file the window
// reads and writes starts fresh per test, and with section colours that differ slot by slot. Tests
// open a window with Open, drive it through its menu actions found by object name, and queue
// dialog answers before the trigger that shows the dialog.
class BrevantoRowsTest : public BrevantoWindowTest {
protected:
    void SetUp() override
    {
        BrevantoWindowTest::SetUp();
        // The old value is kept before it is replaced so TearDown can put it back for later tests.
        oldDataFolder = DataFolder;
        DataFolder = temp.folderText();
        // The colours go into the store before the store is handed over, and the store is a
        // member, so it lives as long as the fixture.
        settingsStore.SetCasmColors(Colors());
        SetWindowSettings(&settingsStore);
    }
    void TearDown() override
    {
        DataFolder = oldDataFolder;
        BrevantoWindowTest::TearDown();
    }

    // Slot i holds 0x010100 times i + 1, so no two slots match and a colour shows which slot a
    // section took: slot 0 is 0x010100, and slot 6 is 0x010100 * 7 = 0x070700, the values the
    // paste test expects for Main A and Main B.
    static std::array<int, 18> Colors()
    {
        std::array<int, 18> colors;
        for (int i = 0; i < 18; ++i)
            colors[size_t(i)] = 0x010100 * (i + 1);
        return colors;
    }

    // Looks an action up by its object name among the window's children; the result is triggered
    // at once, so every name the tests use must exist.
    QAction* Action(const char* name) { return window->findChild<QAction*>(name); }

    // Reads the whole file as raw bytes so CR LF pairs and zero bytes reach the comparison
    // unchanged; a failed read fails the test with the path, and the test goes on with whatever
    // the vector holds.
    std::string ReadText(const std::string& path)
    {
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(ReadFileBytes(path, bytes)) << path;
        return std::string(bytes.begin(), bytes.end());
    }

    // Answers the next message box; its text and title go to the strings.
    void ThenMessage(std::string& text, std::string& title)
    {
        // The lambda holds the caller's strings by reference, so they must still be alive when the
        // box is shown; callers declare them just before the trigger. Returning 1 answers the box
        // with that result.
        dialogs.Then([&](QDialog& d) {
            text = static_cast<QMessageBox&>(d).text().toStdString();
            title = d.windowTitle().toStdString();
            return 1;
        });
    }

    // DataFolder as it was before SetUp, put back by TearDown.
    std::string oldDataFolder;
    // Handed to the window settings by pointer in SetUp, holding the colours from Colors().
    TWindowSettings settingsStore;
};

// Builds, key by key and with CR LF line ends, the section written for one row with the default
// values these tests use: n is the number in brackets, src goes to both Track and MidiChan, and
// name is written as given. Whole files are compared to these strings, so key order and spelling
// matter; ExpectedClipboardSection(0, "Main A", 8, "Rhythm  ") begins "[0]", then "CasmLen=27",
// "Section=Main A", "Track=8".
std::string ExpectedClipboardSection(int n, const char* section, int src, const char* name)
{
    std::string text = "[" + std::to_string(n) + "]\r\nCasmLen=27\r\nSection=" + section + "\r\nTrack=" +
                       std::to_string(src) + "\r\nName=" + name + "\r\nMidiChan=" + std::to_string(src) +
                       "\r\nReadOnly=0\r\nNoteMute1=15\r\nNoteMute0=255\r\nChordMute4=3\r\nChordMute3=255\r\n"
                       "ChordMute2=255\r\nChordMute1=255\r\nChordMute0=255\r\nChordRoot=0\r\nChordType=2\r\nNTR=0\r\n"
                       "NTT=2\r\nHighestKey=7\r\nLowLimit=0\r\nHighLimit=127\r\nRTR=1\r\n";
    // Nine keys, unkn26 through unkn34, all zero.
    for (int byte = 26; byte <= 34; ++byte)
        text += "unkn" + std::to_string(byte) + "=0\r\n";
    // The Cntt keys come last; a row without a Cntt writes 0 for both.
    return text + "CnttPresent=0\r\nCnttValue=0\r\n";
}

// Bytes 0-68 (the record, its length, the section name) and 75-80 (Cntt,
// colour): what a row holds. The flags and the row number say where it is.
std::vector<uint8_t> RowData(const CTAB& row)
{
    // Both ranges are half-open: the copy stops just before ctModified and resumes at
    // ctCnttPresent, so comparing two results ignores the bytes between them.
    std::vector<uint8_t> data(row.Bytes, row.Bytes + ctModified);
    data.insert(data.end(), row.Bytes + ctCnttPresent, row.Bytes + ctEndOfBlock);
    return data;
}

// "Main A,Main B": channels 9 and 11 with a Cntt, 10 without, records of
// 27, 31 and 35 bytes whose every byte differs.
Bytes CnttCasm()
{
    // Two section names and three Ctab chunks give six rows, three per section, listed Main A
    // first. Each Cntt chunk starts with the channel byte of one Record, 8 or 10, then its value,
    // which the tests read back at ctCnttValue: 0x82 on row 0 and 5 on row 5, the channel-10 row
    // of Main B.
    return Chunk("CASM", Group("Main A,Main B", {Chunk("Ctab", Record(27, 8)), Chunk("Ctab", Record(31, 9)),
                                                 Chunk("Ctab", Record(35, 10)), Chunk("Cntt", Bytes{8, 0x82}),
                                                 Chunk("Cntt", Bytes{10, 5})}));
}

}  // namespace

TEST_F(BrevantoRowsTest, CopyWritesTheGoldenClipboardFileAndEnablesPaste)
{
    TFormBrevanto& w = Open(EightRowCasm());
    EXPECT_FALSE(w.mPaste->isEnabled());
    // Nothing is marked, so Copy writes only the current row, here the first, as section [0]; it
    // changes no row, so the count stays 8 and Undo stays off while both Paste items turn on.
    Action("mCopy")->trigger();
    EXPECT_EQ(ReadText(w.ClipboardPath()), ExpectedClipboardSection(0, "Main A", 8, "Rhythm  "));
    EXPECT_TRUE(w.mPaste->isEnabled());
    EXPECT_TRUE(w.pmPaste->isEnabled());
    EXPECT_EQ(w.CtabRows.size(), 8u);
    EXPECT_FALSE(w.mUndo->isEnabled());

    // A later window finds the file and starts with Paste enabled.
    window.reset();
    // The new window reads the file the first one left, since DataFolder still points at the same
    // temporary folder.
    TFormBrevanto& next = Open(EightRowCasm());
    EXPECT_TRUE(next.mPaste->isEnabled());
}

TEST_F(BrevantoRowsTest, ThreeRowsPastedBeforeTheCurrentRowInGridOrder)
{
    TFormBrevanto& w = Open(EightRowCasm());
    w.SortActions[1]->trigger();  // grid order 8,8,9,9,...: rows 1, 5, 2 of the list
    // Grid rows 1 to 3 are marked; the file lists them in grid order, numbered from 0.
    Select({1, 2, 3});
    Action("mCopy")->trigger();
    EXPECT_EQ(ReadText(w.ClipboardPath()), ExpectedClipboardSection(0, "Main A", 8, "Rhythm  ") +
                                               ExpectedClipboardSection(1, "Main B", 8, "Rhythm  ") +
                                               ExpectedClipboardSection(2, "Main A", 9, "Bass    "));
    // Back to list order before pasting, so list indices match the grid again.
    w.SortActions[0]->trigger();
    const CTAB* formerFifth = w.CtabRows[5].get();
    // The grid counts rows from 1, so grid row 6 is CtabRows[5], the row just kept.
    w.SetCurrentGridRow(6);
    // The three rows go in before the current row, at indices 5 to 7, pushing it from 5 to 5 + 3 =
    // 8 while it stays current.
    Action("mPaste")->trigger();
    ASSERT_EQ(w.CtabRows.size(), 11u);
    EXPECT_EQ(w.CtabRows[8].get(), formerFifth);
    EXPECT_EQ(w.CurrentRow(), formerFifth);
    const std::pair<const char*, int> pasted[3] = {{"Main A", 8}, {"Main B", 8}, {"Main A", 9}};
    for (int i = 0; i < 3; ++i) {
        const CTAB& row = *w.CtabRows[size_t(5 + i)];
        EXPECT_EQ(row.Section(), pasted[i].first) << i;
        EXPECT_EQ(row.Bytes[ctSrc], pasted[i].second) << i;
        // Pasted rows count as modified and come in unmarked.
        EXPECT_TRUE(row.Modified()) << i;
        EXPECT_FALSE(row.Selected()) << i;
        EXPECT_EQ(row.Bytes[ctChordType], 2) << i;
        // The colour of its section, not black.
        EXPECT_EQ(row.Color(), uint32_t(row.Section() == "Main A" ? 0x010100 : 0x070700)) << i;
    }
    EXPECT_TRUE(w.mUndo->isEnabled());
}

TEST_F(BrevantoRowsTest, PasteEndsAtAForeignSection)
{
    const std::string good = ExpectedClipboardSection(0, "Intro A", 3, "Keys    ");
    std::string foreign = ExpectedClipboardSection(1, "Intro B", 4, "Keys    ");
    // Section [1] carries a CasmLen that is still a byte, so it passes the number check; it ends
    // the paste after section [0] instead of refusing the whole file as the damaged values of the
    // next test do.
    foreign.replace(foreign.find("CasmLen=27"), 10, "CasmLen=36");
    const std::string afterIt = ExpectedClipboardSection(2, "Intro C", 5, "Keys    ");
    const std::string text = good + foreign + afterIt;
    // Written before Open, so the window finds the file as it opens and Paste is ready without
    // UpdatePaste.
    ASSERT_TRUE(WriteFileBytesReplacing(DataFilePath("CasmCopy.ini"), reinterpret_cast<const uint8_t*>(text.data()),
                                        text.size()));
    TFormBrevanto& w = Open(EightRowCasm());
    // The paste says where it stopped.
    std::string message, title;
    ThenMessage(message, title);
    Action("mPaste")->trigger();
    EXPECT_EQ(title, "Error");
    // Rows count from 1 in the message, so section [1] is reported as Row 2.
    EXPECT_NE(message.find("Row 2"), std::string::npos) << message;
    // 8 + 1: only section [0] goes in, before the first row, and section [2] is never reached.
    ASSERT_EQ(w.CtabRows.size(), 9u);
    EXPECT_EQ(w.CtabRows[0]->Section(), "Intro A");
    EXPECT_EQ(w.CtabRows[1]->Section(), "Main A");
}

// A clipboard value that is no byte would be pasted as another ("Track=264"
// as channel 9, "HighLimit=-1" as 255, a word as the key's default): the
// paste takes no row of the file and names the row, the key and its value.
TEST_F(BrevantoRowsTest, AClipboardValueThatIsNoBytePastesNothing)
{
    // Each case swaps a written key and value in section [1] for a damaged one and gives the part
    // of the message that must name it.
    struct Case {
        const char* written;
        const char* damaged;
        const char* named;
    } cases[] = {
        {"Track=4", "Track=264", "Track: \"264\" is not a number from 0 to 255."},
        {"HighLimit=127", "HighLimit=-1", "HighLimit: \"-1\" is not a number from 0 to 255."},
        {"NTT=2", "NTT=two", "NTT: \"two\" is not a number."},
        {"CasmLen=27", "CasmLen=283", "CasmLen: \"283\" is not a number from 0 to 255."},
        {"unkn30=0", "unkn30=1x", "unkn30: \"1x\" is not a number."},
    };
    // One window serves every case: a refused paste leaves 8 rows and Undo off, so each case
    // starts where the last one left it.
    TFormBrevanto& w = Open(EightRowCasm());
    for (const Case& c : cases) {
        const std::string good = ExpectedClipboardSection(0, "Intro A", 3, "Keys    ");
        std::string damaged = ExpectedClipboardSection(1, "Intro B", 4, "Keys    ");
        // find returns the first match, and each written text occurs once in the section, so only
        // that key changes.
        damaged.replace(damaged.find(c.written), std::string(c.written).size(), c.damaged);
        const std::string text = good + damaged + ExpectedClipboardSection(2, "Intro C", 5, "Keys    ");
        ASSERT_TRUE(WriteFileBytesReplacing(DataFilePath("CasmCopy.ini"),
                                            reinterpret_cast<const uint8_t*>(text.data()), text.size()));
        // The file changed after the window opened; UpdatePaste has the window look at it again
        // before Paste is triggered.
        w.UpdatePaste();
        std::string message, title;
        ThenMessage(message, title);
        Action("mPaste")->trigger();
        EXPECT_EQ(title, "Error");
        // The whole message is fixed: the row number, then the key and the rejected value, then
        // the file's path after a line break.
        EXPECT_EQ(message, "Nothing was pasted. Wrong data in the clipboard file...Row 2: " + std::string(c.named) +
                               "\n" + w.ClipboardPath());
        // The one queued answer was taken by the message box; clearing keeps nothing over for the
        // next case.
        EXPECT_TRUE(dialogs.answers.empty()) << c.damaged;
        dialogs.answers.clear();
        // Section [0] is valid yet not pasted: a value that is no byte refuses the whole file, so
        // the first row is still Main A.
        ASSERT_EQ(w.CtabRows.size(), 8u) << c.damaged;
        EXPECT_EQ(w.CtabRows[0]->Section(), "Main A") << c.damaged;
        EXPECT_FALSE(w.mUndo->isEnabled()) << c.damaged;
    }
}

TEST_F(BrevantoRowsTest, CutRemovesRowsOnlyOnceTheClipboardHoldsThem)
{
    TFormBrevanto& w = Open(EightRowCasm());
    // Grid rows 2 and 4, list rows 1 and 3, are marked.
    Select({2, 4});
    // Taken before DataFolder changes below, so it names the file in the temporary folder that
    // later reads check.
    const std::string path = w.ClipboardPath();
    // A clipboard that cannot be written: an error, and no row goes.
    DataFolder = (temp / "missing").string() + "/";
    std::string text, title;
    ThenMessage(text, title);
    // The file is written before any row is removed: when it cannot be, Cut stops at the error and
    // leaves rows, Undo and Paste as they were.
    Action("mCut")->trigger();
    EXPECT_EQ(title, "Error");
    EXPECT_NE(text.find("CasmCopy.ini"), std::string::npos);
    EXPECT_EQ(w.CtabRows.size(), 8u);
    EXPECT_FALSE(w.mUndo->isEnabled());
    EXPECT_FALSE(w.mPaste->isEnabled());

    DataFolder = temp.folderText();
    // With the folder back, the two marked rows are written as sections [0] and [1] and then
    // removed: 8 - 2 = 6.
    Action("mCut")->trigger();
    EXPECT_EQ(w.CtabRows.size(), 6u);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Rhythm  ", "Pad     ", "Rhythm  ", "Bass    ", "Pad     ",
                                                 "Bass    "}));
    EXPECT_TRUE(w.mUndo->isEnabled());
    EXPECT_EQ(ReadText(path).substr(0, 3), "[0]");
    EXPECT_NE(ReadText(path).find("[1]"), std::string::npos);

    // Nothing marked and no current row: the file goes, nothing else.
    w.StringGrid1->setCurrentIndex(QModelIndex());
    Action("mCut")->trigger();
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(w.CtabRows.size(), 6u);
    EXPECT_FALSE(w.mPaste->isEnabled());
}

// The sections list follows rows that come and go by the clipboard, and a
// table left without rows takes pasted rows at its end.
TEST_F(BrevantoRowsTest, ClipboardRowsKeepTheSectionsListAndFillAnEmptyTable)
{
    const std::string intro = ExpectedClipboardSection(0, "Intro A", 3, "Keys    ");
    TFormBrevanto& w = Open(EightRowCasm());
    // Reads the section list as shown, top to bottom.
    const auto sections = [&] {
        std::vector<std::string> names;
        for (int i = 0; i < w.ListSections->count(); ++i)
            names.push_back(w.ListSections->item(i)->text().toStdString());
        return names;
    };
    ASSERT_EQ(sections(), (std::vector<std::string>{"Main A", "Main B"}));
    ASSERT_TRUE(WriteFileBytesReplacing(DataFilePath("CasmCopy.ini"), reinterpret_cast<const uint8_t*>(intro.data()),
                                        intro.size()));
    // Refreshes Paste for the file written after Open.
    w.UpdatePaste();
    Action("mPaste")->trigger();
    // Pasting a row of a section the table lacks adds that section to the list.
    EXPECT_EQ(sections(), (std::vector<std::string>{"Intro A", "Main A", "Main B"}));

    // Every row cut: the list empties, and a paste refills the table.
    Action("mSelAll")->trigger();
    // Cut writes all 9 rows, the 8 opened plus the one pasted, before removing them, so the later
    // paste brings back 9.
    Action("mCut")->trigger();
    ASSERT_TRUE(w.CtabRows.empty());
    EXPECT_TRUE(sections().empty());
    Action("mPaste")->trigger();
    EXPECT_EQ(w.CtabRows.size(), 9u);
    EXPECT_EQ(sections(), (std::vector<std::string>{"Intro A", "Main A", "Main B"}));
}

TEST_F(BrevantoRowsTest, DeleteTakesTheMarkedRowsAfterAskingOrTheCurrentRowWithout)
{
    TFormBrevanto& w = Open(EightRowCasm());
    // Grid row 3 is current and nothing is marked, so Delete removes that row without asking.
    w.SetCurrentGridRow(3);
    Action("mDelete")->trigger();
    EXPECT_EQ(w.CtabRows.size(), 7u);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_TRUE(w.mUndo->isEnabled());

    // With rows marked, Delete asks first; the queued answers are used in order, No leaving all 7
    // rows and Yes removing both marked ones.
    Select({1, 2});
    dialogs.ThenResult(mrNo);
    Action("mDelete")->trigger();
    EXPECT_EQ(w.CtabRows.size(), 7u);
    dialogs.ThenResult(mrYes);
    Action("mDelete")->trigger();
    EXPECT_EQ(w.CtabRows.size(), 5u);
    // Two questions in all: the first Delete, of the current row, showed none.
    EXPECT_EQ(dialogs.shown, (std::vector<std::string>{"FormYesNo", "FormYesNo"}));
    // The status bar's count of marked rows drops to 0 once they are gone.
    EXPECT_EQ(Status(1), "Selected:0");
}

TEST_F(BrevantoRowsTest, RowFileOfAMarkedModifiedRowLoadsBackTheSame)
{
    TFormBrevanto& w = Open(EightRowCasm());
    // Grid row 2 is CtabRows[1]; its NTT and Cntt are changed so the file must carry edited
    // values, and marking it sets its selected flag.
    w.SetCurrentGridRow(2);
    CTAB* row = w.CurrentRow();
    w.SetRowNtt(row, 4);
    w.SetRowCntt(row, 1, 130);
    w.SetMark(2);
    // A copy taken before saving, to compare with what loads back.
    const CTAB saved = *row;
    const std::string path = (temp / "row.Ctab").string();
    // The name given has no extension; the message shows the file written as row.Ctab.
    dialogs.fileNames = {(temp / "row").string()};
    std::string text, title;
    ThenMessage(text, title);
    Action("mSaveCtab")->trigger();
    EXPECT_EQ(text, "Saved to Ctab file...\n" + path);
    EXPECT_EQ(title, "Message");
    EXPECT_EQ(dialogs.requests.back().Filters, QStringList{"Ctab section for Yamaha style (*.Ctab)"});
    // The folder of the chosen file is kept for the next save dialog.
    EXPECT_EQ(w.SaveDialog2Folder, temp.path().string());

    // Loading inserts the row before the current row, grid row 1, so it lands at index 0.
    w.SetCurrentGridRow(1);
    dialogs.fileNames = {path};
    Action("mLoadCtab")->trigger();
    ASSERT_EQ(w.CtabRows.size(), 9u);
    const CTAB& loaded = *w.CtabRows[0];
    // The bytes from ctDisplayNumber up to ctSelected are left out of the comparison; the rest,
    // from the selected flag to the row's end, must match.
    EXPECT_EQ(0, std::memcmp(loaded.Bytes, saved.Bytes, ctDisplayNumber));
    EXPECT_EQ(0, std::memcmp(loaded.Bytes + ctSelected, saved.Bytes + ctSelected, kCtabRowSize - ctSelected));
    EXPECT_TRUE(loaded.Selected());
    // Grid row 1 shows the Cntt value 130 set before the save.
    EXPECT_EQ(w.CellText(TFormBrevanto::ColCntt, 1), "CHR BOn");
    EXPECT_EQ(w.OpenDialog2Folder, temp.path().string());
}

TEST_F(BrevantoRowsTest, RowFilesOfTheWrongKindAreRefused)
{
    TFormBrevanto& w = Open(EightRowCasm());
    // A copy of the first row with a length byte of 200, written in the row-file format itself so
    // only the length is wrong.
    CTAB bad = *w.CtabRows[0];
    bad.Bytes[ctLength] = 200;
    const std::string badPath = (temp / "bad.Ctab").string();
    ASSERT_TRUE(WriteCtabRowFile(badPath, bad));
    // The second file is text, and its extension is lowercase.
    const std::string textPath = (temp / "text.ctab").string();
    const std::string iniText = "[Ctab]\r\nLen=27\r\n";
    ASSERT_TRUE(WriteFileBytesReplacing(textPath, reinterpret_cast<const uint8_t*>(iniText.data()), iniText.size()));
    // Each file is refused with an error naming its path, and the table and Undo are left as they
    // were.
    for (const std::string& path : {badPath, textPath}) {
        dialogs.fileNames = {path};
        std::string text, title;
        ThenMessage(text, title);
        Action("mLoadCtab")->trigger();
        EXPECT_EQ(title, "Error") << path;
        EXPECT_NE(text.find(path), std::string::npos) << path;
        EXPECT_EQ(w.CtabRows.size(), 8u) << path;
        EXPECT_FALSE(w.mUndo->isEnabled()) << path;
    }
}

TEST_F(BrevantoRowsTest, CheckCasmListsRowsOnTheFirstEightDestinationChannels)
{
    TFormBrevanto& w = Open(EightRowCasm());
    QStringList lines;
    QString caption;
    // Checks that the dialog shown is the form held in FormCheckCasm, then copies its title and
    // list lines before answering.
    auto capture = [&](QDialog& d) {
        EXPECT_EQ(FormCheckCasm, &d);
        auto& check = static_cast<TFormCheckCasm&>(d);
        caption = check.windowTitle();
        lines.clear();
        for (int i = 0; i < check.ListBox1->count(); ++i)
            lines << check.ListBox1->item(i)->text();
        return 1;
    };
    dialogs.Then(capture);
    Action("mCheckCASM")->trigger();
    EXPECT_EQ(caption, "Check CASM");
    EXPECT_EQ(lines, QStringList{"No warnings..."});

    // Destination byte 0 on the second row, a Main A row, is reported as channel 1.
    w.SetRowDst(w.CtabRows[1].get(), 0);
    dialogs.Then(capture);
    Action("mCheckCASM")->trigger();
    EXPECT_EQ(lines, QStringList{"WARNING: PSR do not use channel 1 in section Main A"});
    // FormCheckCasm is null again once the dialog has been answered.
    EXPECT_EQ(FormCheckCasm, nullptr);
}

TEST_F(BrevantoRowsTest, GridKeysCutCopyAndPaste)
{
    TFormBrevanto& w = Open(EightRowCasm());
    w.SetCurrentGridRow(2);
    // Ctrl+Insert copies the current row, grid row 2, the Bass row.
    QTest::keyClick(w.StringGrid1, Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_NE(ReadText(w.ClipboardPath()).find("Name=Bass    "), std::string::npos);
    EXPECT_EQ(w.CtabRows.size(), 8u);
    // Shift+Insert pastes it before the current row, so the copy lands at index 1, marked
    // modified.
    QTest::keyClick(w.StringGrid1, Qt::Key_Insert, Qt::ShiftModifier);
    ASSERT_EQ(w.CtabRows.size(), 9u);
    EXPECT_EQ(w.CtabRows[1]->Name(), "Bass    ");
    EXPECT_TRUE(w.CtabRows[1]->Modified());
    // Keypad plus pastes the same row again, before the same current row.
    QTest::keyClick(w.StringGrid1, Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(w.CtabRows.size(), 10u);
    // The keys held for a paste mark no rows as the current row moves.
    EXPECT_EQ(w.MarkedCount(), 0);
    w.SetCurrentGridRow(1);
    // Shift+Delete cuts grid row 1, the Rhythm row still at index 0, writing it to the clipboard
    // file.
    QTest::keyClick(w.StringGrid1, Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(w.CtabRows.size(), 9u);
    EXPECT_NE(ReadText(w.ClipboardPath()).find("Name=Rhythm  "), std::string::npos);
}

TEST_F(BrevantoRowsTest, AFailedRowFileSaveIsReported)
{
    Open(EightRowCasm());
    // The folder in the chosen name does not exist, so writing the row file fails.
    dialogs.fileNames = {(temp / "missing" / "row.Ctab").string()};
    std::string text, title;
    ThenMessage(text, title);
    Action("mSaveCtab")->trigger();
    EXPECT_EQ(title, "Error");
    EXPECT_NE(text.find("row.Ctab"), std::string::npos);
}

// Rows cut and pasted back, or copied and pasted, are the rows they were,
// Cntt included: most SFF1 styles have one per channel.
TEST_F(BrevantoRowsTest, CutCopyAndPasteKeepEveryRowByteForByteWithItsCntt)
{
    // Six rows of three lengths, two of them with a Cntt.
    TFormBrevanto& w = Open(CnttCasm());
    ASSERT_EQ(w.CtabRows.size(), 6u);
    std::vector<std::vector<uint8_t>> originals;
    for (const auto& row : w.CtabRows)
        originals.push_back(RowData(*row));
    ASSERT_EQ(w.CtabRows[0]->Bytes[ctCnttPresent], 1);
    ASSERT_EQ(w.CtabRows[0]->Bytes[ctCnttValue], 0x82);
    ASSERT_EQ(w.CtabRows[5]->Bytes[ctCnttValue], 5);

    // Marks every row so Cut takes all six, in list order.
    Action("mSelAll")->trigger();
    Action("mCut")->trigger();
    ASSERT_TRUE(w.CtabRows.empty());
    // Pasted into the empty table, the six rows come back in the same order.
    Action("mPaste")->trigger();
    ASSERT_EQ(w.CtabRows.size(), 6u);
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(RowData(*w.CtabRows[i]), originals[i]) << i;

    // Pasted rows come in unmarked, so every row is marked again before copying.
    Action("mSelAll")->trigger();
    Action("mCopy")->trigger();
    w.SetCurrentGridRow(1);
    // The six copies go in before grid row 1, so index i holds a copy of originals[i % 6]: index
    // 7, for one, is the original at 1 pushed down by six.
    Action("mPaste")->trigger();
    ASSERT_EQ(w.CtabRows.size(), 12u);
    for (size_t i = 0; i < 12; ++i)
        EXPECT_EQ(RowData(*w.CtabRows[i]), originals[i % 6]) << i;
}

// "CasmCopy.ini" as the program wrote it before it kept the Cntt: its rows
// paste as they did, without a Cntt.
TEST_F(BrevantoRowsTest, AClipboardFileWithoutTheCnttKeysStillPastes)
{
    // Copied in before Open, so the window enables Paste from it as it opens.
    std::filesystem::copy_file(testpaths::fixturesDir() / "CasmCopy-without-cntt.ini", DataFilePath("CasmCopy.ini"));
    TFormBrevanto& w = Open(EightRowCasm());
    EXPECT_TRUE(w.mPaste->isEnabled());
    Action("mPaste")->trigger();
    // Two sections pasted before the first row: 8 + 2 = 10.
    ASSERT_EQ(w.CtabRows.size(), 10u);
    const std::pair<const char*, int> pasted[2] = {{"Intro A", 3}, {"Fill In AA", 4}};
    for (int i = 0; i < 2; ++i) {
        // The expected row is built from the default record with length byte 27, the section and
        // that section's colour from the same colour table the fixture installed.
        CTAB expected;
        const Bytes record = DefaultRecord(uint8_t(pasted[i].second), uint8_t(pasted[i].second), "Keys");
        std::copy(record.begin(), record.end(), expected.Bytes);
        expected.Bytes[ctLength] = 27;
        expected.SetSection(pasted[i].first);
        expected.SetColor(GetSectionColor(pasted[i].first, Colors()));
        EXPECT_EQ(RowData(*w.CtabRows[size_t(i)]), RowData(expected)) << i;
        // With no Cntt keys in the file, the pasted row has no Cntt.
        EXPECT_EQ(w.CtabRows[size_t(i)]->Bytes[ctCnttPresent], 0) << i;
    }
    // The former first row now follows the two pasted rows.
    EXPECT_EQ(w.CtabRows[2]->Section(), "Main A");
}

// A CR or LF in a section name would turn into blanks in the clipboard file,
// and Copy then Paste would move the row to a new section: such a name gets
// in from no row file or clipboard file, and a name read from a CASM that
// holds one is not copied.
TEST_F(BrevantoRowsTest, ASectionNameWithALineBreakNeverMovesARowToAnotherSection)
{
    TFormBrevanto& w = Open(EightRowCasm());
    // A row file whose section name holds a CR LF: the load is refused with an error naming the
    // control character and the file.
    const std::string fixture = (testpaths::fixturesDir() / "section-crlf.Ctab").string();
    dialogs.fileNames = {fixture};
    std::string text, title;
    ThenMessage(text, title);
    Action("mLoadCtab")->trigger();
    EXPECT_EQ(title, "Error");
    EXPECT_NE(text.find("control character"), std::string::npos) << text;
    EXPECT_NE(text.find(fixture), std::string::npos) << text;
    EXPECT_EQ(w.CtabRows.size(), 8u);
    EXPECT_FALSE(w.mUndo->isEnabled());

    // A clipboard section with a tab in its name: the rows before it paste.
    const std::string good = ExpectedClipboardSection(0, "Intro A", 3, "Keys    ");
    std::string tab = ExpectedClipboardSection(1, "Intro B", 4, "Keys    ");
    // Replaces the seven characters of "Intro B" with the same name holding a tab.
    tab.replace(tab.find("Intro B"), 7, "Intro\tB");
    const std::string clipboard = good + tab;
    ASSERT_TRUE(WriteFileBytesReplacing(DataFilePath("CasmCopy.ini"),
                                        reinterpret_cast<const uint8_t*>(clipboard.data()), clipboard.size()));
    w.UpdatePaste();
    ThenMessage(text, title);
    // As with a wrong length, the paste stops at section [1], reported as Row 2, after pasting
    // section [0]: 8 + 1 = 9 rows.
    Action("mPaste")->trigger();
    EXPECT_EQ(title, "Error");
    EXPECT_NE(text.find("Row 2"), std::string::npos) << text;
    ASSERT_EQ(w.CtabRows.size(), 9u);
    EXPECT_EQ(w.CtabRows[0]->Section(), "Intro A");
    EXPECT_EQ(w.CtabRows[1]->Section(), "Main A");
}

TEST_F(BrevantoRowsTest, ARowWhoseSectionNameTheClipboardCannotCarryIsNeitherCopiedNorCut)
{
    const std::string before = ExpectedClipboardSection(0, "Intro A", 3, "Keys    ");
    ASSERT_TRUE(WriteFileBytesReplacing(DataFilePath("CasmCopy.ini"), reinterpret_cast<const uint8_t*>(before.data()),
                                        before.size()));
    // The group names two sections, one holding a CR LF, so the two Ctab chunks give four rows,
    // and the first row's section keeps the line break.
    TFormBrevanto& w = Open(Chunk("CASM", Group("Main A\r\nIntro,Main B", {Chunk("Ctab", DefaultRecord(8, 8, "Rhythm")),
                                                                            Chunk("Ctab", DefaultRecord(9, 9, "Bass"))})));
    ASSERT_EQ(w.CtabRows.size(), 4u);
    ASSERT_EQ(w.CtabRows[0]->Section(), "Main A\r\nIntro");
    for (const char* command : {"mCopy", "mCut"}) {
        std::string text, title;
        ThenMessage(text, title);
        Select({1, 3});  // one row of each section
        // The whole command is refused, the Main B row included: Copy leaves the file as written
        // before, and Cut removes no row.
        Action(command)->trigger();
        EXPECT_EQ(title, "Error") << command;
        EXPECT_NE(text.find("control character"), std::string::npos) << text;
        EXPECT_EQ(w.CtabRows.size(), 4u) << command;
        EXPECT_EQ(ReadText(DataFilePath("CasmCopy.ini")), before) << command;
    }
    // Nor is it saved to a row file that "Load from Ctab file" would refuse.
    w.SetCurrentGridRow(1);
    std::string text, title;
    ThenMessage(text, title);
    // The name is checked before a file name is asked for, so no save dialog is opened.
    Action("mSaveCtab")->trigger();
    EXPECT_EQ(title, "Error");
    EXPECT_EQ(text.rfind("Nothing was saved.", 0), 0u) << text;
    EXPECT_TRUE(dialogs.requests.empty());

    // The rows of the other section copy as ever.
    Action("mUnselAll")->trigger();
    // Grid row 3 is CtabRows[2], the Rhythm row of Main B.
    w.SetCurrentGridRow(3);
    Action("mCopy")->trigger();
    EXPECT_EQ(ReadText(DataFilePath("CasmCopy.ini")), ExpectedClipboardSection(0, "Main B", 8, "Rhythm  "));
}

// A channel name read from a CASM is eight bytes the clipboard file keeps
// as text: a line break would come back as a blank, and the bytes after a
// zero byte as blanks. Such a row is refused rather than pasted changed.
TEST_F(BrevantoRowsTest, ARowWhoseChannelNameTheClipboardCannotCarryIsNeitherCopiedNorCut)
{
    const std::string before = ExpectedClipboardSection(0, "Intro A", 3, "Keys    ");
    ASSERT_TRUE(WriteFileBytesReplacing(DataFilePath("CasmCopy.ini"), reinterpret_cast<const uint8_t*>(before.data()),
                                        before.size()));
    const struct {
        const char* what;
        std::string name;
    } cases[] = {
        {"a line break", "Ba\r\nss  "},
        {"bytes after a zero byte", std::string("Bass\0xyz", 8)},
    };
    for (const auto& c : cases) {
        // Each case opens a fresh window of two Main A rows whose first row has the bad name.
        TFormBrevanto& w = Open(Chunk("CASM", Group("Main A", {Chunk("Ctab", DefaultRecord(8, 8, c.name)),
                                                              Chunk("Ctab", DefaultRecord(9, 9, "Bass"))})));
        ASSERT_EQ(w.CtabRows.size(), 2u) << c.what;
        for (const char* command : {"mCopy", "mCut"}) {
            std::string text, title;
            ThenMessage(text, title);
            // Both rows are marked, yet the good one is not written either: the refusal covers the
            // whole command.
            Select({1, 2});
            Action(command)->trigger();
            EXPECT_EQ(title, "Error") << c.what << ", " << command;
            EXPECT_EQ(text.rfind("Nothing was copied.", 0), 0u) << text;
            EXPECT_NE(text.find("channel name"), std::string::npos) << text;
            EXPECT_EQ(w.CtabRows.size(), 2u) << c.what << ", " << command;
            EXPECT_EQ(ReadText(DataFilePath("CasmCopy.ini")), before) << c.what << ", " << command;
        }
        // The other row copies as ever.
        Action("mUnselAll")->trigger();
        // Grid row 2, the Bass row, has a plain name and copies.
        w.SetCurrentGridRow(2);
        Action("mCopy")->trigger();
        EXPECT_EQ(ReadText(DataFilePath("CasmCopy.ini")), ExpectedClipboardSection(0, "Main A", 9, "Bass    "))
            << c.what;
        // The clipboard file is put back so the next case compares against the same text.
        ASSERT_TRUE(WriteFileBytesReplacing(DataFilePath("CasmCopy.ini"),
                                            reinterpret_cast<const uint8_t*>(before.data()), before.size()));
    }
}

// The channel name of eight zero bytes that a real SFF1 style holds goes
// through the clipboard file as an empty "Name" and is pasted back as the
// same bytes, by Copy and by Cut alike.
TEST_F(BrevantoRowsTest, AChannelNameOfZeroBytesIsCopiedCutAndPastedAsTheSameBytes)
{
    // The first row's name is all eight zero bytes, not a string cut at its first zero.
    TFormBrevanto& w = Open(Chunk("CASM", Group("Main A", {Chunk("Ctab", DefaultRecord(8, 8, std::string(8, '\0'))),
                                                          Chunk("Ctab", DefaultRecord(9, 9, "Bass"))})));
    ASSERT_EQ(w.CtabRows.size(), 2u);
    const std::vector<uint8_t> original = RowData(*w.CtabRows[0]);
    w.SetCurrentGridRow(1);
    Action("mCopy")->trigger();
    EXPECT_TRUE(dialogs.shown.empty()) << "nothing refused";
    EXPECT_EQ(ReadText(w.ClipboardPath()), ExpectedClipboardSection(0, "Main A", 8, ""));
    w.SetCurrentGridRow(2);
    // Pasting before grid row 2 puts the copy at index 1, and its bytes, name included, equal the
    // original's.
    Action("mPaste")->trigger();
    ASSERT_EQ(w.CtabRows.size(), 3u);
    EXPECT_EQ(RowData(*w.CtabRows[1]), original);
    EXPECT_EQ(w.CtabRows[1]->Name(), std::string(8, '\0'));

    w.SetCurrentGridRow(1);
    // Cutting grid row 1, the original, leaves the pasted copy and Bass; pasting before Bass again
    // puts the row back at index 1.
    Action("mCut")->trigger();
    ASSERT_EQ(w.CtabRows.size(), 2u);
    w.SetCurrentGridRow(2);
    Action("mPaste")->trigger();
    ASSERT_EQ(w.CtabRows.size(), 3u);
    EXPECT_EQ(RowData(*w.CtabRows[1]), original);
    // Neither Copy nor Cut showed any dialog.
    EXPECT_TRUE(dialogs.shown.empty());
}
