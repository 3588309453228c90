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

class BrevantoRowsTest : public BrevantoWindowTest {
protected:
    void SetUp() override
    {
        BrevantoWindowTest::SetUp();
        oldDataFolder = DataFolder;
        DataFolder = temp.folderText();
        settingsStore.SetCasmColors(Colors());
        SetWindowSettings(&settingsStore);
    }
    void TearDown() override
    {
        DataFolder = oldDataFolder;
        BrevantoWindowTest::TearDown();
    }

    static std::array<int, 18> Colors()
    {
        std::array<int, 18> colors;
        for (int i = 0; i < 18; ++i)
            colors[size_t(i)] = 0x010100 * (i + 1);
        return colors;
    }

    QAction* Action(const char* name) { return window->findChild<QAction*>(name); }

    std::string ReadText(const std::string& path)
    {
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(ReadFileBytes(path, bytes)) << path;
        return std::string(bytes.begin(), bytes.end());
    }

    // Answers the next message box; its text and title go to the strings.
    void ThenMessage(std::string& text, std::string& title)
    {
        dialogs.Then([&](QDialog& d) {
            text = static_cast<QMessageBox&>(d).text().toStdString();
            title = d.windowTitle().toStdString();
            return 1;
        });
    }

    std::string oldDataFolder;
    TWindowSettings settingsStore;
};

std::string ExpectedClipboardSection(int n, const char* section, int src, const char* name)
{
    std::string text = "[" + std::to_string(n) + "]\r\nCasmLen=27\r\nSection=" + section + "\r\nTrack=" +
                       std::to_string(src) + "\r\nName=" + name + "\r\nMidiChan=" + std::to_string(src) +
                       "\r\nReadOnly=0\r\nNoteMute1=15\r\nNoteMute0=255\r\nChordMute4=3\r\nChordMute3=255\r\n"
                       "ChordMute2=255\r\nChordMute1=255\r\nChordMute0=255\r\nChordRoot=0\r\nChordType=2\r\nNTR=0\r\n"
                       "NTT=2\r\nHighestKey=7\r\nLowLimit=0\r\nHighLimit=127\r\nRTR=1\r\n";
    for (int byte = 26; byte <= 34; ++byte)
        text += "unkn" + std::to_string(byte) + "=0\r\n";
    return text;
}

}  // namespace

TEST_F(BrevantoRowsTest, CopyWritesTheGoldenClipboardFileAndEnablesPaste)
{
    TFormBrevanto& w = Open(EightRowCasm());
    EXPECT_FALSE(w.mPaste->isEnabled());
    Action("mCopy")->trigger();
    EXPECT_EQ(ReadText(w.ClipboardPath()), ExpectedClipboardSection(0, "Main A", 8, "Rhythm  "));
    EXPECT_TRUE(w.mPaste->isEnabled());
    EXPECT_TRUE(w.pmPaste->isEnabled());
    EXPECT_EQ(w.CtabRows.size(), 8u);
    EXPECT_FALSE(w.mUndo->isEnabled());

    // A later window finds the file and starts with Paste enabled.
    window.reset();
    TFormBrevanto& next = Open(EightRowCasm());
    EXPECT_TRUE(next.mPaste->isEnabled());
}

TEST_F(BrevantoRowsTest, ThreeRowsPastedBeforeTheCurrentRowInGridOrder)
{
    TFormBrevanto& w = Open(EightRowCasm());
    w.SortActions[1]->trigger();  // grid order 8,8,9,9,...: rows 1, 5, 2 of the list
    Select({1, 2, 3});
    Action("mCopy")->trigger();
    EXPECT_EQ(ReadText(w.ClipboardPath()), ExpectedClipboardSection(0, "Main A", 8, "Rhythm  ") +
                                               ExpectedClipboardSection(1, "Main B", 8, "Rhythm  ") +
                                               ExpectedClipboardSection(2, "Main A", 9, "Bass    "));
    w.SortActions[0]->trigger();
    const CTAB* formerFifth = w.CtabRows[5].get();
    w.SetCurrentGridRow(6);
    Action("mPaste")->trigger();
    ASSERT_EQ(w.CtabRows.size(), 11u);
    EXPECT_EQ(w.CtabRows[8].get(), formerFifth);
    EXPECT_EQ(w.CurrentRow(), formerFifth);
    const std::pair<const char*, int> pasted[3] = {{"Main A", 8}, {"Main B", 8}, {"Main A", 9}};
    for (int i = 0; i < 3; ++i) {
        const CTAB& row = *w.CtabRows[size_t(5 + i)];
        EXPECT_EQ(row.Section(), pasted[i].first) << i;
        EXPECT_EQ(row.Bytes[ctSrc], pasted[i].second) << i;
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
    foreign.replace(foreign.find("CasmLen=27"), 10, "CasmLen=36");
    const std::string afterIt = ExpectedClipboardSection(2, "Intro C", 5, "Keys    ");
    const std::string text = good + foreign + afterIt;
    ASSERT_TRUE(WriteFileBytesReplacing(DataFilePath("CasmCopy.ini"), reinterpret_cast<const uint8_t*>(text.data()),
                                        text.size()));
    TFormBrevanto& w = Open(EightRowCasm());
    Action("mPaste")->trigger();
    ASSERT_EQ(w.CtabRows.size(), 9u);
    EXPECT_EQ(w.CtabRows[0]->Section(), "Intro A");
    EXPECT_EQ(w.CtabRows[1]->Section(), "Main A");
}

TEST_F(BrevantoRowsTest, CutRemovesRowsOnlyOnceTheClipboardHoldsThem)
{
    TFormBrevanto& w = Open(EightRowCasm());
    Select({2, 4});
    const std::string path = w.ClipboardPath();
    // A clipboard that cannot be written: an error, and no row goes.
    DataFolder = (temp / "missing").string() + "/";
    std::string text, title;
    ThenMessage(text, title);
    Action("mCut")->trigger();
    EXPECT_EQ(title, "Error");
    EXPECT_NE(text.find("CasmCopy.ini"), std::string::npos);
    EXPECT_EQ(w.CtabRows.size(), 8u);
    EXPECT_FALSE(w.mUndo->isEnabled());
    EXPECT_FALSE(w.mPaste->isEnabled());

    DataFolder = temp.folderText();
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
    const auto sections = [&] {
        std::vector<std::string> names;
        for (int i = 0; i < w.ListSections->count(); ++i)
            names.push_back(w.ListSections->item(i)->text().toStdString());
        return names;
    };
    ASSERT_EQ(sections(), (std::vector<std::string>{"Main A", "Main B"}));
    ASSERT_TRUE(WriteFileBytesReplacing(DataFilePath("CasmCopy.ini"), reinterpret_cast<const uint8_t*>(intro.data()),
                                        intro.size()));
    w.UpdatePaste();
    Action("mPaste")->trigger();
    EXPECT_EQ(sections(), (std::vector<std::string>{"Intro A", "Main A", "Main B"}));

    // Every row cut: the list empties, and a paste refills the table.
    Action("mSelAll")->trigger();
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
    w.SetCurrentGridRow(3);
    Action("mDelete")->trigger();
    EXPECT_EQ(w.CtabRows.size(), 7u);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_TRUE(w.mUndo->isEnabled());

    Select({1, 2});
    dialogs.ThenResult(mrNo);
    Action("mDelete")->trigger();
    EXPECT_EQ(w.CtabRows.size(), 7u);
    dialogs.ThenResult(mrYes);
    Action("mDelete")->trigger();
    EXPECT_EQ(w.CtabRows.size(), 5u);
    EXPECT_EQ(dialogs.shown, (std::vector<std::string>{"FormYesNo", "FormYesNo"}));
    EXPECT_EQ(Status(1), "Selected:0");
}

TEST_F(BrevantoRowsTest, RowFileOfAMarkedModifiedRowLoadsBackTheSame)
{
    TFormBrevanto& w = Open(EightRowCasm());
    w.SetCurrentGridRow(2);
    CTAB* row = w.CurrentRow();
    w.SetRowNtt(row, 4);
    w.SetRowCntt(row, 1, 130);
    w.SetMark(2);
    const CTAB saved = *row;
    const std::string path = (temp / "row.Ctab").string();
    dialogs.fileNames = {(temp / "row").string()};
    std::string text, title;
    ThenMessage(text, title);
    Action("mSaveCtab")->trigger();
    EXPECT_EQ(text, "Saved to Ctab file...\n" + path);
    EXPECT_EQ(title, "Message");
    EXPECT_EQ(dialogs.requests.back().Filters, QStringList{"Ctab section for Yamaha style (*.Ctab)"});
    EXPECT_EQ(w.SaveDialog2Folder, temp.path().string());

    w.SetCurrentGridRow(1);
    dialogs.fileNames = {path};
    Action("mLoadCtab")->trigger();
    ASSERT_EQ(w.CtabRows.size(), 9u);
    const CTAB& loaded = *w.CtabRows[0];
    EXPECT_EQ(0, std::memcmp(loaded.Bytes, saved.Bytes, ctDisplayNumber));
    EXPECT_EQ(0, std::memcmp(loaded.Bytes + ctSelected, saved.Bytes + ctSelected, kCtabRowSize - ctSelected));
    EXPECT_TRUE(loaded.Selected());
    EXPECT_EQ(w.CellText(TFormBrevanto::ColCntt, 1), "CHR BOn");
    EXPECT_EQ(w.OpenDialog2Folder, temp.path().string());
}

TEST_F(BrevantoRowsTest, RowFilesOfTheWrongKindAreRefused)
{
    TFormBrevanto& w = Open(EightRowCasm());
    CTAB bad = *w.CtabRows[0];
    bad.Bytes[ctLength] = 200;
    const std::string badPath = (temp / "bad.Ctab").string();
    ASSERT_TRUE(WriteCtabRowFile(badPath, bad));
    const std::string textPath = (temp / "text.ctab").string();
    const std::string iniText = "[Ctab]\r\nLen=27\r\n";
    ASSERT_TRUE(WriteFileBytesReplacing(textPath, reinterpret_cast<const uint8_t*>(iniText.data()), iniText.size()));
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

    w.SetRowDst(w.CtabRows[1].get(), 0);
    dialogs.Then(capture);
    Action("mCheckCASM")->trigger();
    EXPECT_EQ(lines, QStringList{"WARNING: PSR do not use channel 1 in section Main A"});
    EXPECT_EQ(FormCheckCasm, nullptr);
}

TEST_F(BrevantoRowsTest, GridKeysCutCopyAndPaste)
{
    TFormBrevanto& w = Open(EightRowCasm());
    w.SetCurrentGridRow(2);
    QTest::keyClick(w.StringGrid1, Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_NE(ReadText(w.ClipboardPath()).find("Name=Bass    "), std::string::npos);
    EXPECT_EQ(w.CtabRows.size(), 8u);
    QTest::keyClick(w.StringGrid1, Qt::Key_Insert, Qt::ShiftModifier);
    ASSERT_EQ(w.CtabRows.size(), 9u);
    EXPECT_EQ(w.CtabRows[1]->Name(), "Bass    ");
    EXPECT_TRUE(w.CtabRows[1]->Modified());
    QTest::keyClick(w.StringGrid1, Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(w.CtabRows.size(), 10u);
    // The keys held for a paste mark no rows as the current row moves.
    EXPECT_EQ(w.MarkedCount(), 0);
    w.SetCurrentGridRow(1);
    QTest::keyClick(w.StringGrid1, Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(w.CtabRows.size(), 9u);
    EXPECT_NE(ReadText(w.ClipboardPath()).find("Name=Rhythm  "), std::string::npos);
}

TEST_F(BrevantoRowsTest, AFailedRowFileSaveIsReported)
{
    Open(EightRowCasm());
    dialogs.fileNames = {(temp / "missing" / "row.Ctab").string()};
    std::string text, title;
    ThenMessage(text, title);
    Action("mSaveCtab")->trigger();
    EXPECT_EQ(title, "Error");
    EXPECT_NE(text.find("row.Ctab"), std::string::npos);
}
