// The CASM table editor's saving: sections of equal content written as one
// group in the order the user sets, the working file and other files, the
// failures that keep rows and files as they were, reading another CASM file
// and the question on closing.
#include "BrevantoWindowFixture.h"

#include "casm/UFCasmOrder.h"
#include "model/CasmLoader.h"
#include "model/CasmStruct.h"
#include "model/ChunkIO.h"
#include "ui/CasmHost.h"

#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <map>
#include <sys/stat.h>

using namespace casmtest;

namespace {

class TCountingHost : public TCasmHost {
public:
    void CasmSaved() override { ++saved; }
    int saved = 0;
};

// A message box's (title, text).
struct TMessage {
    std::string title, text;
};

using SectionRecords = std::map<std::pair<std::string, int>, Bytes>;

class BrevantoSaveTest : public BrevantoWindowTest {
protected:
    void SetUp() override
    {
        BrevantoWindowTest::SetUp();
        SetCasmHost(&host);
    }
    void TearDown() override
    {
        SetCasmHost(nullptr);
        CompressedFormat = true;
        BrevantoWindowTest::TearDown();
    }

    std::string WorkingPath() { return (temp / "#casm.csm").string(); }

    Bytes FileBytes(const std::string& path)
    {
        Bytes bytes;
        ReadFileBytes(path, bytes);
        return bytes;
    }

    // The order dialog is answered by OK, after an optional move.
    void ThenOrder(const std::function<void(TFormCasmOrder&)>& move = {}, int result = mrOk)
    {
        dialogs.Then([this, move, result](QDialog& d) {
            auto& order = dynamic_cast<TFormCasmOrder&>(d);
            lines.clear();
            for (int line = 1; line < order.StringGrid1->rowCount(); ++line)
                lines.push_back(order.StringGrid1->item(line, 1)->text().toStdString() + " " +
                                order.StringGrid1->item(line, 3)->text().toStdString());
            if (move)
                move(order);
            return result;
        });
    }

    void ThenMessage()
    {
        dialogs.Then([this](QDialog& d) {
            messages.push_back({d.windowTitle().toStdString(), dynamic_cast<QMessageBox&>(d).text().toStdString()});
            return mrOk;
        });
    }

    // The Sdec texts of the file as the program's loader reads it.
    std::vector<std::string> Groups(const std::string& path)
    {
        EXPECT_TRUE(LoadCasm(path));
        std::vector<std::string> groups;
        for (int i = 0; i < CasmList.Count(); ++i)
            groups.push_back(CasmList.Get(i)->SdecText());
        return groups;
    }

    // Every record of every section name, as the loader reads the file.
    SectionRecords LoadedRecords(const std::string& path)
    {
        SectionRecords records;
        EXPECT_TRUE(LoadCasm(path));
        for (int g = 0; g < CasmList.Count(); ++g) {
            const CSEG* group = CasmList.Get(g);
            const QStringList names = QString::fromStdString(group->SdecText()).split(',');
            for (const QString& name : names)
                for (int i = 0; i < group->CtabList.Count(); ++i) {
                    const Ctab* record = group->CtabList.Get(i);
                    records[{name.toStdString(), i}] = Bytes(record->Bytes(), record->Bytes() + record->Length());
                }
        }
        return records;
    }

    // The same from the window's rows.
    SectionRecords RowRecords()
    {
        SectionRecords records;
        std::map<std::string, int> counts;
        for (const auto& row : window->CtabRows)
            records[{row->Section(), counts[row->Section()]++}] =
                Bytes(row->Bytes, row->Bytes + row->Length());
        return records;
    }

    TCountingHost host;
    std::vector<std::string> lines;
    std::vector<TMessage> messages;
};

bool IsSff1(const Bytes& casm)
{
    const std::string text(casm.begin(), casm.end());
    return text.find("Ctab") != std::string::npos && text.find("Ctb2") == std::string::npos;
}

}  // namespace

TEST_F(BrevantoSaveTest, UneditedStylesSaveTheirCasmChunkByteForByte)
{
    REQUIRE_STYLES();
    int sff1 = 0;
    for (const auto& style : testpaths::styleFiles()) {
        Bytes file, casm, rest;
        ASSERT_TRUE(ReadFileBytes(style.string(), file));
        if (!SplitStyle(file, casm, rest) || !IsSff1(casm))
            continue;
        ++sff1;
        TFormBrevanto& w = Open(casm);
        ASSERT_TRUE(w.Loaded) << style;
        ThenOrder();
        ThenMessage();
        w.SaveClick();
        EXPECT_TRUE(FileBytes(WorkingPath()) == casm) << style;
        window.reset();
    }
    EXPECT_GT(sff1, 0);
}

TEST_F(BrevantoSaveTest, EditedFieldsReadBackAndEveryOtherByteStays)
{
    REQUIRE_STYLES();
    for (const auto& style : testpaths::styleFiles()) {
        Bytes file, casm, rest;
        ASSERT_TRUE(ReadFileBytes(style.string(), file));
        if (!SplitStyle(file, casm, rest) || !IsSff1(casm))
            continue;
        TFormBrevanto& w = Open(casm);
        const SectionRecords before = RowRecords();
        CTAB* first = w.CtabRows.front().get();
        CTAB* last = w.CtabRows.back().get();
        w.SetRowNtt(first, first->Bytes[ctNtt] == 1 ? 2 : 1);
        w.SetRowChordRoot(last, (last->Bytes[ctChordRoot] + 1) % 12);
        const SectionRecords edited = RowRecords();
        ThenOrder();
        ThenMessage();
        w.SaveClick();
        EXPECT_EQ(LoadedRecords(WorkingPath()), edited) << style;
        int differing = 0;
        for (const auto& [key, bytes] : edited)
            for (size_t i = 0; i < bytes.size(); ++i)
                differing += bytes[i] != before.at(key)[i];
        EXPECT_EQ(differing, 2) << style;
        EXPECT_FALSE(w.mUndo->isEnabled());
        EXPECT_EQ(Byte(ctModified), std::vector<int>(w.CtabRows.size(), 0));
        return;
    }
    GTEST_SKIP() << "no SFF1 style";
}

TEST_F(BrevantoSaveTest, EqualSectionsShareOneGroupAndOneDifferenceSplitsThem)
{
    // Rows 0-3 are "Main A", rows 4-7 "Main B", with equal records.
    struct Case {
        const char* name;
        std::function<void(TFormBrevanto&)> edit;
        std::vector<std::string> lines, groups;
    } cases[] = {
        {"equal", [](TFormBrevanto&) {}, {"Main A *1", "Main B *1"}, {"Main A,Main B"}},
        {"equal Cntt entries",
         [](TFormBrevanto& w) {
             w.SetRowCntt(w.CtabRows[2].get(), 1, 130);
             w.SetRowCntt(w.CtabRows[6].get(), 1, 130);
         },
         {"Main A *1", "Main B *1"}, {"Main A,Main B"}},
        {"one record byte", [](TFormBrevanto& w) { w.SetRowHighKey(w.CtabRows[5].get(), 3); },
         {"Main A *1", "Main B *2"}, {"Main A", "Main B"}},
        {"one Cntt entry", [](TFormBrevanto& w) { w.SetRowCntt(w.CtabRows[6].get(), 1, 2); },
         {"Main A *1", "Main B *2"}, {"Main A", "Main B"}},
    };
    for (const Case& c : cases) {
        TFormBrevanto& w = Open(EightRowCasm());
        c.edit(w);
        ThenOrder();
        ThenMessage();
        w.SaveClick();
        EXPECT_EQ(lines, c.lines) << c.name;
        EXPECT_EQ(Groups(WorkingPath()), c.groups) << c.name;
        window.reset();
    }
}

// Sections the program has no style part for ("Ending D" of newer
// keyboards) are saved under their names, in their place, as any other.
TEST_F(BrevantoSaveTest, NamesThatAreNoPartAreSavedInTheirPlace)
{
    const Bytes casm = Chunk("CASM", Group("Main A,Ending D,Main B", {Chunk("Ctab", DefaultRecord(8, 8, "Rhythm"))}));
    TFormBrevanto& w = Open(casm);
    ThenOrder();
    ThenMessage();
    w.SaveClick();
    EXPECT_EQ(lines, (std::vector<std::string>{"Main A *1", "Ending D *1", "Main B *1"}));
    EXPECT_TRUE(FileBytes(WorkingPath()) == casm);
    // "Ending D" alone changed: a group of its own.
    w.SetRowHighKey(w.CtabRows[1].get(), 3);
    ThenOrder();
    ThenMessage();
    w.SaveClick();
    EXPECT_EQ(Groups(WorkingPath()), (std::vector<std::string>{"Main A,Main B", "Ending D"}));
}

TEST_F(BrevantoSaveTest, UpAndDownReorderTheGroupsAndTheNamesInAGroup)
{
    auto moveSecondUp = [](TFormCasmOrder& order) {
        order.SetCurrentLine(2);
        QTest::mouseClick(order.ButtonUp, Qt::LeftButton);
        EXPECT_EQ(order.CurrentLine(), 1);
    };
    auto moveFirstDown = [](TFormCasmOrder& order) {
        order.SetCurrentLine(1);
        QTest::mouseClick(order.ButtonDown, Qt::LeftButton);
        QTest::mouseClick(order.ButtonDown, Qt::LeftButton);  // already last: stays
        EXPECT_EQ(order.CurrentLine(), 2);
    };
    TFormBrevanto& w = Open(EightRowCasm());
    ThenOrder(moveSecondUp);
    ThenMessage();
    w.SaveClick();
    EXPECT_EQ(Groups(WorkingPath()), std::vector<std::string>{"Main B,Main A"});

    // The rows keep their list order (Main A first); now two groups.
    w.SetRowHighKey(w.CtabRows[0].get(), 3);
    ThenOrder(moveFirstDown);
    ThenMessage();
    w.SaveClick();
    EXPECT_EQ(Groups(WorkingPath()), (std::vector<std::string>{"Main B", "Main A"}));
}

TEST_F(BrevantoSaveTest, CancelWritesNothingKeepsUndoAndStillTellsTheMainWindow)
{
    TFormBrevanto& w = Open(EightRowCasm());
    const Bytes old = FileBytes(WorkingPath());
    w.SetRowNtt(w.CtabRows[0].get(), 4);
    CompressedFormat = true;
    ThenOrder([](TFormCasmOrder& order) { order.CheckBoxCompressed->setChecked(false); }, mrCancel);
    w.findChild<QAction*>("mSave")->trigger();
    EXPECT_EQ(FileBytes(WorkingPath()), old);
    EXPECT_TRUE(w.mUndo->isEnabled());
    EXPECT_EQ(Byte(ctModified)[0], 1);
    EXPECT_TRUE(CompressedFormat);
    EXPECT_EQ(host.saved, 1);

    // OK keeps the box's state for the run, and the writing does not depend on it.
    ThenOrder([](TFormCasmOrder& order) { order.CheckBoxCompressed->setChecked(false); });
    ThenMessage();
    w.SaveClick();
    EXPECT_FALSE(CompressedFormat);
    EXPECT_EQ(messages.back().title, "Saved...");
    EXPECT_EQ(host.saved, 2);
    EXPECT_EQ(Groups(WorkingPath()), (std::vector<std::string>{"Main A", "Main B"}));
}

TEST_F(BrevantoSaveTest, AnEmptySectionNameFailsWithUnableToSave)
{
    TFormBrevanto& w = Open(EightRowCasm());
    const Bytes old = FileBytes(WorkingPath());
    w.SetRowSection(w.CtabRows[0].get(), "x");
    w.CtabRows[0]->SetSection("");
    ThenMessage();
    w.SaveClick();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].title, "Message");
    EXPECT_EQ(messages[0].text, "Unable to save...");
    EXPECT_EQ(FileBytes(WorkingPath()), old);
    EXPECT_TRUE(w.mUndo->isEnabled());
    EXPECT_EQ(host.saved, 1);
}

// A save that would write what the reader refuses names the section and
// the rule, shows no order dialog and leaves the working file and the edits.
TEST_F(BrevantoSaveTest, ASectionTheReaderWouldRefuseIsNamedAndNothingIsWritten)
{
    struct Case {
        const char* name;
        std::function<void(TFormBrevanto&)> edit;
        std::string text;
    } cases[] = {
        {"one channel twice", [](TFormBrevanto& w) { w.SetRowSrc(w.CtabRows[1].get(), 8); },
         "Section \"Main A\": more than one channel table of source channel 9; a section holds one per source "
         "channel."},
        {"a comma in a name", [](TFormBrevanto& w) { w.CtabRows[0]->SetSection("Main A,Main C"); },
         "Section \"Main A,Main C\": the name holds a \",\", which separates section names."},
        // The byte editor takes any source byte; a "Cntt" entry names only 0..15.
        {"source channel 21", [](TFormBrevanto& w) { w.CtabRows[0]->Bytes[ctSrc] = 20; },
         "Section \"Main A\": a channel table of source channel 21; a source channel is 1 to 16."},
    };
    for (const Case& c : cases) {
        messages.clear();
        TFormBrevanto& w = Open(EightRowCasm());
        const Bytes old = FileBytes(WorkingPath());
        c.edit(w);
        w.mUndo->setEnabled(true);
        ThenMessage();
        w.SaveClick();
        ASSERT_EQ(messages.size(), 1u) << c.name;
        EXPECT_EQ(messages[0].title, "Error") << c.name;
        EXPECT_EQ(messages[0].text, "Unable to save...\n" + c.text) << c.name;
        EXPECT_EQ(FileBytes(WorkingPath()), old) << c.name;
        EXPECT_TRUE(w.mUndo->isEnabled()) << c.name;
    }
}

TEST_F(BrevantoSaveTest, AWriteIntoAReadOnlyFolderKeepsRowsMarksAndTheOldFile)
{
    TFormBrevanto& w = Open(EightRowCasm());
    const Bytes old = FileBytes(WorkingPath());
    w.SetRowNtt(w.CtabRows[0].get(), 4);
    Select({2, 3});
    const std::vector<int> modified = Byte(ctModified), marked = Byte(ctSelected);
    // The file's own mode refuses the write even for root.
    ASSERT_EQ(::chmod(WorkingPath().c_str(), 0444), 0);
    ASSERT_EQ(::chmod(temp.path().c_str(), 0555), 0);
    ThenOrder();
    ThenMessage();
    w.SaveClick();
    ::chmod(temp.path().c_str(), 0755);
    ::chmod(WorkingPath().c_str(), 0644);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "Unable to create the file\n" + WorkingPath());
    EXPECT_EQ(messages[0].title, "Error");
    EXPECT_EQ(Byte(ctModified), modified);
    EXPECT_EQ(Byte(ctSelected), marked);
    EXPECT_TRUE(w.mUndo->isEnabled());
    EXPECT_EQ(FileBytes(WorkingPath()), old);
}

TEST_F(BrevantoSaveTest, SaveAsWritesTheOtherFileAndClearsTheMarksOfChange)
{
    TFormBrevanto& w = Open(EightRowCasm());
    const Bytes old = FileBytes(WorkingPath());
    w.SetRowNtt(w.CtabRows[0].get(), 4);
    const std::string other = (temp / "other").string();
    dialogs.fileNames = {other};
    ThenOrder();
    ThenMessage();
    w.findChild<QAction*>("mSaveAs")->trigger();
    EXPECT_EQ(messages.back().text, "The CASM data is saved to file...\n" + other + ".csm");
    EXPECT_EQ(messages.back().title, "Message");
    EXPECT_EQ(Groups(other + ".csm"), (std::vector<std::string>{"Main A", "Main B"}));
    EXPECT_EQ(FileBytes(WorkingPath()), old);
    EXPECT_FALSE(w.mUndo->isEnabled());
    EXPECT_EQ(Byte(ctModified), std::vector<int>(8, 0));
    EXPECT_EQ(w.SaveDialogFolder, temp.path().string());
    EXPECT_EQ(host.saved, 0);
    EXPECT_TRUE(w.close());  // nothing asked
}

TEST_F(BrevantoSaveTest, OpenReplacesTheWorkingFileOnlyWithAFileThatReads)
{
    TFormBrevanto& w = Open(EightRowCasm());
    const Bytes old = FileBytes(WorkingPath());
    const std::string refused = (temp / "refused.csm").string(), good = (temp / "good.csm").string();
    ASSERT_TRUE(WriteFileBytesReplacing(refused, Ctb2Casm()));
    const Bytes goodCasm = Chunk("CASM", Group("Intro A", {Chunk("Ctab", DefaultRecord(8, 8, "Bass"))}));
    ASSERT_TRUE(WriteFileBytesReplacing(good, goodCasm));

    dialogs.fileNames = {refused};
    dialogs.ThenResult(mrYes);
    dialogs.ThenResult(mrYes);
    ThenMessage();
    w.findChild<QAction*>("mOpen")->trigger();
    EXPECT_EQ(dialogs.shown, (std::vector<std::string>{"FormYesNo", "FormYesNo", "MessageForm"}));
    EXPECT_EQ(FileBytes(WorkingPath()), old);
    EXPECT_EQ(w.CtabRows.size(), 8u);

    dialogs.fileNames = {good};
    dialogs.ThenResult(mrYes);
    dialogs.ThenResult(mrNo);  // "Are you sure?..." No: nothing changes
    w.OpenClick();
    EXPECT_EQ(FileBytes(WorkingPath()), old);
    EXPECT_EQ(host.saved, 0) << "nothing was written, nobody is told";

    dialogs.fileNames = {good};
    dialogs.ThenResult(mrYes);
    dialogs.ThenResult(mrYes);
    w.OpenClick();
    EXPECT_EQ(FileBytes(WorkingPath()), goodCasm);
    ASSERT_EQ(w.CtabRows.size(), 1u);
    EXPECT_EQ(w.CtabRows[0]->Section(), "Intro A");
    // The working file changed: the main window and its views of it follow.
    EXPECT_EQ(host.saved, 1);

    // The working file itself is read again without a question.
    w.SetRowNtt(w.CtabRows[0].get(), 4);
    dialogs.fileNames = {WorkingPath()};
    w.OpenClick();
    EXPECT_FALSE(w.mUndo->isEnabled());
}

// A CASM file whose length disagrees with its data goes in as the frames
// editor takes it, or not at all: what follows the chunk is not copied into
// the working file, and a length that holds fewer groups than the file does
// is refused rather than saved later as fewer groups.
TEST_F(BrevantoSaveTest, OpenTakesACasmWhoseLengthDisagreesWithItsDataWholeOrNotAtAll)
{
    TFormBrevanto& w = Open(EightRowCasm());
    const Bytes old = FileBytes(WorkingPath());
    const struct {
        const char* fixture;
        std::string refusal;  // the message; empty: taken
    } cases[] = {
        {"casm-length-covers-first-group.csm", "Wrong data...Position in CASM: 2E3h"},
        // No question about the length: it ends inside the next group's id.
        {"casm-length-one-byte-into-next-group.csm", "Wrong data...Position in CASM: 2E3h"},
        {"casm-length-inside-last-group.csm", "Unable to read from file..."},
        {"casm-length-then-more-bytes.csm", ""},
    };
    for (const auto& c : cases) {
        const std::string path = (testpaths::fixturesDir() / c.fixture).string();
        dialogs.fileNames = {path};
        dialogs.ThenResult(mrYes);
        dialogs.ThenResult(mrYes);
        messages.clear();
        if (!c.refusal.empty())
            ThenMessage();
        w.OpenClick();
        EXPECT_TRUE(dialogs.answers.empty()) << c.fixture;
        if (!c.refusal.empty()) {
            ASSERT_EQ(messages.size(), 1u) << c.fixture;
            EXPECT_EQ(messages[0].text, c.refusal) << c.fixture;
            EXPECT_EQ(FileBytes(WorkingPath()), old) << c.fixture;
            EXPECT_EQ(w.CtabRows.size(), 8u) << c.fixture;
            continue;
        }
        const Bytes file = FileBytes(path);
        EXPECT_EQ(FileBytes(WorkingPath()), Bytes(file.begin(), file.begin() + 2130));
        EXPECT_EQ(Groups(WorkingPath()).size(), 3u);
        EXPECT_EQ(host.saved, 1);
    }

    // A chunk cut short, loaded on "Yes" to the length question, goes in as
    // its whole groups under a length that counts just them: the frames
    // editor's reader takes it too.
    const Bytes body = Cat({Group("Main A", {Chunk("Ctab", DefaultRecord(8, 8, "Bass"))}),
                            Group("Main B", {Chunk("Ctab", DefaultRecord(9, 9, "Pad"))})});
    const Bytes cut = Cat({Text("CASM"), {0, 0, 0x10, 0}, body});
    const std::string cutPath = (temp / "cut.csm").string();
    ASSERT_TRUE(WriteFileBytesReplacing(cutPath, cut));
    dialogs.fileNames = {cutPath};
    dialogs.ThenResult(mrYes);
    dialogs.ThenResult(mrYes);
    dialogs.ThenResult(mrYes);  // "Found wrong CASM data length ! ..."
    w.OpenClick();
    EXPECT_TRUE(dialogs.answers.empty());
    EXPECT_EQ(FileBytes(WorkingPath()), Chunk("CASM", body));
    EXPECT_EQ(Groups(WorkingPath()), (std::vector<std::string>{"Main A", "Main B"}));
    EXPECT_EQ(w.CtabRows.size(), 2u);
}

TEST_F(BrevantoSaveTest, TheCloseQuestionSavesAndAFailedSaveKeepsTheWindowOpen)
{
    TFormBrevanto& w = Open(EightRowCasm());
    w.SetRowNtt(w.CtabRows[0].get(), 4);
    dialogs.ThenResult(mrYes);
    ThenOrder({}, mrCancel);
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(Byte(ctNtt)[0], 4);
    EXPECT_EQ(host.saved, 1);

    dialogs.ThenResult(mrYes);
    ThenOrder();
    EXPECT_TRUE(w.close());
    EXPECT_EQ(host.saved, 2);
    EXPECT_EQ(Groups(WorkingPath()), (std::vector<std::string>{"Main A", "Main B"}));
    EXPECT_TRUE(dialogs.answers.empty());
}

TEST_F(BrevantoSaveTest, NoToTheCloseQuestionClosesWithoutWriting)
{
    TFormBrevanto& w = Open(EightRowCasm());
    const Bytes old = FileBytes(WorkingPath());
    w.SetRowNtt(w.CtabRows[0].get(), 4);
    dialogs.ThenResult(mrNo);
    EXPECT_TRUE(w.close());
    EXPECT_EQ(FileBytes(WorkingPath()), old);
    EXPECT_EQ(host.saved, 0);
}
