// The main window's CASM windows (the two editors, F9, the hex view) and the
// MIDI part edited in the desktop's MIDI program.
#include "AppTestSupport.h"

#include "app/UFExtEditWait.h"
#include "app/UFMessage.h"
#include "app/UFStyleStruct.h"
#include "app/UFYesNo.h"
#include "app/UMain.h"
#include "casm/CasmHexDump.h"
#include "casm/UFBinCasm.h"
#include "casm/UFBrevanto.h"
#include "casm/UFBrevanto2.h"
#include "casm/UFStyleParts.h"
#include "casm/UFrCseg.h"
#include "model/CasmStruct.h"
#include "model/CtabRows.h"
#include "services/StyleOpen.h"
#include "ui/DisplayText.h"
#include "ui/EventGridModel.h"
#include "ui/EventGridView.h"
#include "../model/CasmTestData.h"

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QHideEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QMenu>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <filesystem>

using namespace casmtest;

namespace {

Bytes NotesMidi(uint8_t note)
{
    return MidiFile({Marker("SFF1"), Marker("Main A"), {0x00, 0x90, note, 100}, {0x10, 0x80, note, 0}});
}

// One table row with the defaults of a new channel, for channel 8.
Bytes CtabGroup()
{
    CTAB row;
    InitCtabRecord(row);
    row.Bytes[ctSrc] = 8;
    row.Bytes[ctDst] = 8;
    row.SetName("Rhythm");
    return Group("Main A", {Chunk("Ctab", Bytes(row.Bytes, row.Bytes + 27))});
}

Bytes BothCasm()
{
    const Bytes ctb2 = Ctb2Casm();
    // The Ctb2 CASM's section group after a Ctab group, in one chunk.
    return Chunk("CASM", Cat({CtabGroup(), Bytes(ctb2.begin() + 8, ctb2.end())}));
}

// One group for the section with default rows of the channels.
Bytes SectionGroup(const std::string& section, std::initializer_list<uint8_t> channels, const char* name)
{
    return DefaultTablesGroup(section, channels, name);
}

// A style's CASM of two groups, and a CASM of one group that replaces it.
Bytes TwoGroupCasm()
{
    return Chunk("CASM", Cat({SectionGroup("Main A", {8, 9}, "Main A"), SectionGroup("Main B", {8}, "Main B")}));
}
Bytes OtherCasm()
{
    return Chunk("CASM", SectionGroup("Main A", {8, 9, 10, 11}, "Main A"));
}

// The state of every command that needs a CASM.
std::vector<bool> CasmCommandStates(const TMain& window)
{
    return {window.CasmButton->isEnabled(), window.Casm2Button->isEnabled(), window.mBrevanto->isEnabled(),
            window.mCASMHex->isEnabled(), window.mSFF1toSFF2->isEnabled(), window.mExport->isEnabled()};
}

// The scripted dialogs; an open dialog answers openAnswer, or is
// cancelled while it is empty.
class TOpenDialogs : public TScriptedDialogs {
public:
    bool OpenFile(QWidget*, TFileDialogRequest& request) override
    {
        if (openAnswer.empty())
            return false;
        request.FileName = QString::fromStdString(openAnswer);
        return true;
    }
    std::string openAnswer;
};

// The lines a hex view shows of the bytes, and those it shows.
QStringList DumpLines(const Bytes& bytes)
{
    const std::string dump = CasmHexDump(bytes);
    QStringList lines;
    size_t start = 0;
    for (size_t end; (end = dump.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines << DisplayText(std::string_view(dump).substr(start, end - start));
    return lines;
}

QStringList ShownLines(const TFormBinCasm& view)
{
    QStringList lines;
    for (int i = 0; i < view.ListBox1->count(); ++i)
        lines << view.ListBox1->item(i)->text();
    return lines;
}

class MainCasmWindowsTest : public StyleWindowTest {
protected:
    void SetUp() override
    {
        StyleWindowTest::SetUp();
        window->MainActiveQuery = [] { return true; };
        window->ModalWindowRunner = [this](QWidget& shown) {
            modalShown.push_back(shown.objectName().toStdString());
            EXPECT_EQ(shown.windowModality(), Qt::ApplicationModal);
        };
    }
    void TearDown() override
    {
        delete FormBrevanto;
        delete FormBrevanto2;
        delete FormExtEditWaitMain;
        StyleWindowTest::TearDown();
    }
    std::string MidiPath() const { return TMain::ExternalMidiPath(); }
    // Writes the file as the other program would, with a later time stamp.
    void SaveFromOtherProgram(const Bytes& bytes)
    {
        const auto before = std::filesystem::exists(MidiPath()) ? std::filesystem::last_write_time(MidiPath())
                                                                 : std::filesystem::file_time_type::clock::now();
        testpaths::writeFile(MidiPath(), bytes);
        std::filesystem::last_write_time(MidiPath(), before + std::chrono::seconds(2));
    }

    // "CASM Len:" in the status bar and the structure window's CASM line
    // both tell the loaded CASM's length.
    void ExpectCasmLengthShown(size_t length, const std::string& name = {}) const
    {
        EXPECT_EQ(CasmLength, length) << name;
        EXPECT_EQ(window->StatusPanels[3]->text(), QString("CASM Len: %1").arg(length)) << name;
        ASSERT_NE(FormStyleStruct, nullptr) << name;
        EXPECT_TRUE(FormStyleStruct->CasmArea.Info->text().endsWith(QString("(%1 bytes)").arg(length)))
            << name << ": " << FormStyleStruct->CasmArea.Info->text().toStdString();
    }

    TOpenDialogs dialogs;
    TRecordingOpener opener;
    std::vector<std::string> modalShown;
};

TEST_F(MainCasmWindowsTest, F9OpensTheEditorThatFitsTheCasm)
{
    struct Case {
        const char* name;
        Bytes casm;
        std::vector<std::string> shown;
        const char* message;  // what the chosen editor says, if anything
    } cases[] = {
        {"Ctab only", Chunk("CASM", CtabGroup()), {"FormBrevanto"}, ""},
        // The table editor is chosen, and says it cannot edit SFF2 records.
        {"Ctab and Ctb2", BothCasm(), {}, "Found SFF2 CASM format..."},
        {"Ctb2 only", Ctb2Casm(), {"FormBrevanto2"}, ""},
    };
    for (const Case& c : cases) {
        modalShown.clear();
        Open(Cat({NotesMidi(60), c.casm}));
        std::string message;
        dialogs.Then([&](QDialog& d) {
            message = dynamic_cast<TMessageForm&>(d).Panel->text().toStdString();
            return 1;
        });
        ASSERT_TRUE(window->mBrevanto->isEnabled()) << c.name;
        window->mBrevanto->trigger();
        EXPECT_EQ(modalShown, c.shown) << c.name;
        EXPECT_EQ(message.substr(0, std::string(c.message).size()), c.message) << c.name;
        if (!*c.message)
            dialogs.answers.clear();
        // Modal: deleted once it closed.
        EXPECT_EQ(FormBrevanto, nullptr) << c.name;
        EXPECT_EQ(FormBrevanto2, nullptr) << c.name;
    }
}

TEST_F(MainCasmWindowsTest, AModalWindowReturnsOnceItIsHidden)
{
    window->ModalWindowRunner = nullptr;
    QWidget shown;
    QTimer::singleShot(0, &shown, [&] { shown.close(); });
    window->ShowModalWindow(shown);
    EXPECT_FALSE(shown.isVisible());
}

TEST_F(MainCasmWindowsTest, AdvancedModeKeepsOneEditorOfEachKind)
{
    BrevantoAdvanced = true;
    Open(Cat({NotesMidi(60), Chunk("CASM", CtabGroup())}));
    window->Casm2Button->click();
    TFormBrevanto2* first = FormBrevanto2;
    ASSERT_NE(first, nullptr);
    first->showMinimized();
    window->Casm2Button->click();
    EXPECT_EQ(FormBrevanto2, first);
    EXPECT_TRUE(FormBrevanto2->isVisible());
    EXPECT_FALSE(FormBrevanto2->isMinimized());
    window->CasmButton->click();
    TFormBrevanto* table = FormBrevanto;
    ASSERT_NE(table, nullptr);
    window->CasmButton->click();
    EXPECT_EQ(FormBrevanto, table);
    EXPECT_TRUE(modalShown.empty());
    EXPECT_TRUE(window->IsCasmWindowOpen());
    BrevantoAdvanced = false;
}

TEST_F(MainCasmWindowsTest, OpenEditorsFollowTheCasmOfTheNextStyleOrFile)
{
    BrevantoAdvanced = true;
    Open(Cat({NotesMidi(60), Chunk("CASM", CtabGroup())}));
    window->Casm2Button->click();
    ASSERT_NE(FormBrevanto2, nullptr);
    EXPECT_EQ(CasmList.CountCtb2(), 0);
    // Opening a style, the CASM taken: the frames editor reads the new "#casm.csm".
    dialogs.ThenResult(mrYes);
    Open(Cat({NotesMidi(62), Ctb2Casm()}), "second.sty");
    ASSERT_NE(FormBrevanto2, nullptr);
    EXPECT_GT(CasmList.CountCtb2(), 0);
    delete FormBrevanto2;

    // A CASM file without table rows closes an open table editor.
    Open(Cat({NotesMidi(60), Chunk("CASM", CtabGroup())}), "third.sty");
    window->CasmButton->click();
    QPointer<TFormBrevanto> table = FormBrevanto;
    ASSERT_TRUE(table);
    const auto casmFile = temp.path() / "only2.csm";
    testpaths::writeFile(casmFile, Ctb2Casm());
    ASSERT_TRUE(window->LoadCasmFile(casmFile.string()));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(table);
    EXPECT_EQ(FormBrevanto, nullptr);
    BrevantoAdvanced = false;
}

QString HexLines(const TFormBinCasm& view)
{
    QString lines;
    for (int i = 0; i < view.ListBox1->count(); ++i)
        lines += view.ListBox1->item(i)->text() + "\n";
    return lines;
}

// The user opens the next style and answers Yes to taking its CASM, but
// its CASM is refused by the reader, or cannot be copied to its working
// file: the editors and the hex view went on showing the previous style's
// CASM, and a save from an editor would have written it over the new one.
TEST_F(MainCasmWindowsTest, CasmWindowsCloseWhenTheNextStyleLeavesTheirCasmBehind)
{
    BrevantoAdvanced = true;
    const Bytes unreadable = Chunk("CASM", Group("Main A", {Chunk("Ctb3", Record(47, 0))}));
    const struct {
        const char* what;
        Bytes casm;
        bool blocked;  // "#casm.csm" cannot be written
        std::vector<std::string> told;
    } cases[] = {
        {"refused by the reader", unreadable, false, {"FormYesNo", "MessageForm", "MessageForm"}},
        {"not copied", Ctb2Casm(), true, {"FormYesNo", "MessageForm"}},
        {"refused and not copied", unreadable, true, {"FormYesNo", "MessageForm", "MessageForm"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Open(Cat({NotesMidi(60), Chunk("CASM", CtabGroup())}), "first.sty");
        window->CasmButton->click();
        window->Casm2Button->click();
        window->mCASMHex->trigger();
        QPointer<TFormBrevanto> table = FormBrevanto;
        QPointer<TFormBrevanto2> frames = FormBrevanto2;
        QPointer<TFormBinCasm> hex = FormBinCasm;
        ASSERT_TRUE(table && frames && hex);
        const QString shownBefore = HexLines(*hex);
        QCoreApplication::processEvents();
        if (c.blocked)
            std::filesystem::permissions(CasmWorkFilePath(), std::filesystem::perms::owner_read);
        dialogs.shown.clear();
        for (size_t i = 0; i < c.told.size(); ++i)
            dialogs.ThenResult(i == 0 ? mrYes : mrOk);
        Open(Cat({NotesMidi(62), c.casm}), "second.sty");
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(dialogs.shown, c.told) << "no editor asked to save the previous CASM";
        EXPECT_TRUE(dialogs.answers.empty());
        EXPECT_FALSE(table);
        EXPECT_FALSE(frames);
        // A hex view of the working file closes, or shows what it holds now.
        EXPECT_TRUE(!hex || HexLines(*hex) != shownBefore);
        EXPECT_EQ(CasmList.Count(), 0);
        EXPECT_FALSE(window->CasmButton->isEnabled());
        EXPECT_FALSE(window->Casm2Button->isEnabled());
        EXPECT_FALSE(window->mExport->isEnabled());
        EXPECT_EQ(window->mCASMHex->isEnabled(), !c.blocked) << "the refused CASM is kept to look at";
        delete table.data();
        delete frames.data();
        delete hex.data();
        dialogs.answers.clear();
    }
    BrevantoAdvanced = false;
}

TEST_F(MainCasmWindowsTest, HexDataOpensANewViewEachTime)
{
    Open(Cat({NotesMidi(60), BothCasm()}));
    ASSERT_TRUE(window->mCASMHex->isEnabled());
    window->mCASMHex->trigger();
    QPointer<TFormBinCasm> first = FormBinCasm;
    window->mCASMHex->trigger();
    ASSERT_TRUE(first);
    ASSERT_TRUE(FormBinCasm);
    EXPECT_NE(FormBinCasm.data(), first.data());
    EXPECT_EQ(FormBinCasm->ShownFile, CasmWorkFilePath());
    // The dump's columns line up: every character it can show takes the
    // same room. That is what the user sees, whatever the font says of
    // itself (a font of letters of one width may not call itself fixed).
    const QFontMetrics letters(FormBinCasm->ListBox1->font());
    const int width = letters.horizontalAdvance(QLatin1Char(' '));
    EXPECT_GT(width, 0);
    for (char c = ' '; c <= '~'; ++c)
        EXPECT_EQ(letters.horizontalAdvance(QLatin1Char(c)), width) << c;
    EXPECT_EQ(letters.horizontalAdvance("iiiiiiii"), letters.horizontalAdvance("WWWWWWWW"));
    delete first.data();
    delete FormBinCasm.data();
}

TEST_F(MainCasmWindowsTest, ExternalEditReadsTheSavedFileBackOnce)
{
    Open(Cat({NotesMidi(60), BothCasm()}));
    const int before = window->StyleEvents->Count();
    const int rowsBefore = window->GridModel->rowCount();
    window->mEditMIDIClick();
    ASSERT_EQ(opener.urls.size(), 1u);
    EXPECT_EQ(opener.urls[0], QUrl::fromLocalFile(QString::fromStdString(MidiPath())));
    ASSERT_TRUE(std::filesystem::exists(MidiPath()));
    ASSERT_NE(FormExtEditWaitMain, nullptr);

    window->Timer1Tick();  // unchanged: still waiting
    EXPECT_NE(FormExtEditWaitMain, nullptr);

    SaveFromOtherProgram(MidiFile({Marker("SFF1"), Marker("Main A"), {0x00, 0x90, 62, 100}, {0x10, 0x80, 62, 0},
                                   {0x00, 0x90, 64, 100}, {0x10, 0x80, 64, 0}}));
    window->Timer1Tick();
    EXPECT_EQ(FormExtEditWaitMain, nullptr);
    EXPECT_FALSE(std::filesystem::exists(MidiPath()));
    const int after = window->StyleEvents->Count();
    EXPECT_EQ(after, before + 2);
    EXPECT_EQ(window->GridModel->rowCount(), rowsBefore + 2);

    // A second save of the other program is not read.
    SaveFromOtherProgram(NotesMidi(70));
    window->Timer1Tick();
    EXPECT_EQ(window->StyleEvents->Count(), after);
    EXPECT_TRUE(std::filesystem::exists(MidiPath()));
}

TEST_F(MainCasmWindowsTest, ARemovedFileKeepsTheMidiPart)
{
    Open(Cat({NotesMidi(60), BothCasm()}));
    const int before = window->StyleEvents->Count();
    window->mEditMIDIClick();
    ASSERT_NE(FormExtEditWaitMain, nullptr);
    std::filesystem::remove(MidiPath());
    std::string message;
    dialogs.Then([&](QDialog& d) {
        message = dynamic_cast<TMessageForm&>(d).Panel->text().toStdString();
        return 1;
    });
    window->Timer1Tick();
    EXPECT_EQ(message, UnableToOpenText(MidiPath()));
    EXPECT_EQ(FormExtEditWaitMain, nullptr);
    EXPECT_EQ(window->StyleEvents->Count(), before);
}

TEST_F(MainCasmWindowsTest, NoWaitWindowWhenNoProgramTakesTheFile)
{
    Open(Cat({NotesMidi(60), BothCasm()}));
    opener.answer = false;
    dialogs.ThenResult(mrOk);  // "No program could open the file..."
    window->mEditMIDIClick();
    EXPECT_TRUE(dialogs.answers.empty());
    EXPECT_EQ(FormExtEditWaitMain, nullptr);
    EXPECT_TRUE(std::filesystem::exists(MidiPath()));
}


// The table editor frees its grid as it goes; its event filter on the grid
// went before (it ran on the half-destroyed grid, which the undefined
// behaviour sanitizer reports).
TEST_F(MainCasmWindowsTest, TheTableEditorOfF9EndsByFileExit)
{
    Open(Cat({NotesMidi(60), Chunk("CASM", CtabGroup())}));
    bool exited = false;
    window->ModalWindowRunner = [&](QWidget& shown) {
        for (QAction* action : shown.findChildren<QAction*>())
            if (action->text() == "&Exit") {
                action->trigger();
                exited = !shown.isVisible();
            }
    };
    window->mBrevanto->trigger();  // F9
    EXPECT_TRUE(exited);
    EXPECT_EQ(FormBrevanto, nullptr);
}

// Opening another style frees the groups the open frames editor shows
// before it reloads; its loading notice paints meanwhile. The frames went
// first (a paint read a freed group, which the address sanitizer reports),
// and the reloaded frames show the new groups.
TEST_F(MainCasmWindowsTest, TheFramesEditorOutlivesTheGroupsAnOpenFrees)
{
    BrevantoAdvanced = true;
    for (const Bytes& casm : {Ctb2Casm(), Chunk("CASM", CtabGroup())}) {
        Open(Cat({NotesMidi(60), casm}));
        window->Casm2Button->click();
        ASSERT_NE(FormBrevanto2, nullptr);
        QCoreApplication::processEvents();
        dialogs.ThenResult(mrYes);
        Open(Cat({NotesMidi(62), Ctb2Casm()}), "second.sty");
        QCoreApplication::processEvents();
        ASSERT_NE(FormBrevanto2, nullptr);
        ASSERT_EQ(FormBrevanto2->Frames.Count(), CasmList.Count());
        for (int i = 0; i < CasmList.Count(); ++i)
            EXPECT_EQ(FormBrevanto2->Frames.Get(i)->Group(), CasmList.Get(i)) << i;
        delete FormBrevanto2;
    }
    BrevantoAdvanced = false;
}

}  // namespace

// As the user met it: F9 on an SFF1 style, a click on a "Main A" row,
// Ctrl+S marks its section, a double click on its Section cell and "Main B"
// move the rows onto "Main B", F2 saves. "Main B" would then hold two
// channel tables of each source channel, which the editor's own reader
// refuses: the save says so, names the section, and writes nothing.
TEST_F(MainCasmWindowsTest, TheTableEditorNeverSavesACasmItsReaderRefuses)
{
    const Bytes casm = Chunk("CASM", Cat({SectionGroup("Main A", {8, 9, 10, 11}, "Main A"),
                                          SectionGroup("Main B", {8, 9, 10, 11}, "Main B")}));
    Open(Cat({NotesMidi(60), casm}));
    ASSERT_EQ(testpaths::readFile(CasmWorkFilePath()), casm);
    std::string message;
    size_t rowsInMainB = 0;
    bool undoAfter = false;
    window->ModalWindowRunner = [&](QWidget& shown) {
        modalShown.push_back(shown.objectName().toStdString());
        auto& editor = dynamic_cast<TFormBrevanto&>(shown);
        editor.show();
        editor.activateWindow();
        QApplication::setActiveWindow(&editor);
        QTableView& grid = *editor.StringGrid1;
        const QPoint row1 = grid.visualRect(grid.model()->index(0, TFormBrevanto::ColSection)).center();
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier,
                          grid.visualRect(grid.model()->index(0, TFormBrevanto::ColSrc)).center());
        QTest::keyClick(&grid, Qt::Key_S, Qt::ControlModifier);
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, row1);
        QTest::mouseDClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, row1);
        ASSERT_TRUE(editor.SectionMenu->isVisible());
        for (QAction* action : editor.SectionMenu->actions())
            if (action->text() == "Main B")
                action->trigger();
        editor.SectionMenu->close();
        for (const auto& row : editor.CtabRows)
            rowsInMainB += row->Section() == "Main B";
        dialogs.Then([&](QDialog& d) {
            message = dynamic_cast<TMessageForm&>(d).Panel->text().toStdString();
            return 1;
        });
        QTest::keyClick(&grid, Qt::Key_F2);
        undoAfter = editor.mUndo->isEnabled();
        editor.hide();
    };
    QApplication::setActiveWindow(window.get());
    QTest::keyClick(window->EventGrid, Qt::Key_F9);
    EXPECT_EQ(modalShown, std::vector<std::string>{"FormBrevanto"});
    EXPECT_EQ(rowsInMainB, 8u);
    EXPECT_EQ(message, "Unable to save...\nSection \"Main B\": more than one channel table of source channel 9; "
                       "a section holds one per source channel.");
    // The order dialog never came: the only dialog was the message.
    EXPECT_TRUE(dialogs.answers.empty());
    EXPECT_TRUE(undoAfter);
    EXPECT_EQ(testpaths::readFile(CasmWorkFilePath()), casm);
}

// The frames editor on a CASM whose every group lost its parts: Save asks
// whether the CASM goes. No writes nothing; Yes removes "#casm.csm" and the
// loaded CASM as opening a style without one does, and every command that
// needs a CASM goes off. "CASM 00 00 00 00" is never written.
TEST_F(MainCasmWindowsTest, TheFramesEditorNeverWritesACasmWithoutAGroup)
{
    const Bytes casm = TwoGroupCasm();
    struct Case {
        const char* name;
        int answer;
    } cases[] = {{"No", mrNo}, {"Yes", mrYes}};
    for (const Case& c : cases) {
        Open(Cat({NotesMidi(60), casm}));
        const std::vector<bool> loaded = CasmCommandStates(*window);
        ASSERT_EQ(loaded, std::vector<bool>(6, true)) << c.name;
        std::string question;
        window->ModalWindowRunner = [&](QWidget& shown) {
            auto& editor = dynamic_cast<TFormBrevanto2&>(shown);
            // Right-click the parts list, Edit ..., Uncheck All, OK: for each frame.
            while (editor.Frames.Count() > 0) {
                dialogs.Then([](QDialog& d) {
                    dynamic_cast<TFormStyleParts&>(d).pmUncheckAllClick();
                    return int(mrOk);
                });
                editor.Frames.Get(0)->pmEdit->trigger();
            }
            dialogs.Then([&](QDialog& d) {
                question = dynamic_cast<TFormYesNo&>(d).Panel->text().toStdString();
                return c.answer;
            });
            editor.mSave->trigger();
        };
        window->Casm2Button->click();
        EXPECT_EQ(question, "The CASM holds no section group.\nDo you want to remove the CASM from the style?")
            << c.name;
        EXPECT_TRUE(dialogs.answers.empty()) << c.name;
        if (c.answer == mrNo) {
            EXPECT_EQ(testpaths::readFile(CasmWorkFilePath()), casm) << c.name;
            EXPECT_EQ(CasmCommandStates(*window), loaded) << c.name;
            EXPECT_EQ(window->StatusPanels[3]->text(), QString("CASM Len: %1").arg(casm.size())) << c.name;
            continue;
        }
        EXPECT_FALSE(std::filesystem::exists(CasmWorkFilePath())) << c.name;
        EXPECT_EQ(CasmList.Count(), 0) << c.name;
        EXPECT_EQ(CasmLength, 0u) << c.name;
        EXPECT_EQ(CasmCommandStates(*window), std::vector<bool>(6, false)) << c.name;
        // The status no longer tells the removed CASM's length.
        EXPECT_EQ(window->StatusPanels[3]->text(), "OK...") << c.name;
    }
}

// The table editor of the advanced mode is a window of its own: closing the
// main window closes it first, with its question. A save that is cancelled
// keeps both open; otherwise no window is left to keep the program running.
TEST_F(MainCasmWindowsTest, ClosingTheMainWindowClosesTheTableEditorBesideIt)
{
    BrevantoAdvanced = true;
    Open(Cat({NotesMidi(60), Chunk("CASM", CtabGroup())}));
    window->show();
    window->CasmButton->click();
    QPointer<TFormBrevanto> table = FormBrevanto;
    ASSERT_TRUE(table && table->isVisible());
    table->mUndo->setEnabled(true);  // the table editor holds unsaved edits

    dialogs.ThenResult(mrYes);     // save the changes?
    dialogs.ThenResult(mrCancel);  // the order dialog of the save
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(dialogs.answers.empty());
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(table && table->isVisible());

    dialogs.ThenResult(mrNo);
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(dialogs.answers.empty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(table);
    std::vector<std::string> open;
    for (QWidget* shown : QApplication::topLevelWidgets())
        if (shown->isVisible() && !shown->parentWidget())
            open.push_back(shown->objectName().toStdString());
    EXPECT_TRUE(open.empty()) << open.front();
    BrevantoAdvanced = false;
}

// With both editors open beside the main window, the table editor closes
// when the frames editor removes the CASM: it has nothing left to show. So
// does a hex view of the working file; one of another file stays.
TEST_F(MainCasmWindowsTest, RemovingTheCasmClosesAnOpenTableEditor)
{
    BrevantoAdvanced = true;
    Open(Cat({NotesMidi(60), Chunk("CASM", SectionGroup("Main A", {8}, "Main A"))}));
    window->mCASMHex->trigger();
    QPointer<TFormBinCasm> workingView = FormBinCasm;
    window->mCASMHex->trigger();
    QPointer<TFormBinCasm> otherView = FormBinCasm;
    const auto otherFile = temp.path() / "other.csm";
    testpaths::writeFile(otherFile, Ctb2Casm());
    ASSERT_TRUE(otherView && otherView->ShowFile(otherFile.string()));
    ASSERT_TRUE(workingView);
    ASSERT_EQ(workingView->ShownFile, CasmWorkFilePath());
    window->CasmButton->click();
    QPointer<TFormBrevanto> table = FormBrevanto;
    window->Casm2Button->click();
    ASSERT_TRUE(table);
    ASSERT_NE(FormBrevanto2, nullptr);
    dialogs.Then([](QDialog& d) {
        dynamic_cast<TFormStyleParts&>(d).pmUncheckAllClick();
        return int(mrOk);
    });
    FormBrevanto2->Frames.Get(0)->pmEdit->trigger();
    QPointer<TFormBrevanto2> frames = FormBrevanto2;
    table->mUndo->setEnabled(true);  // the table editor holds unsaved edits
    dialogs.ThenResult(mrYes);       // remove the CASM; no further question comes
    FormBrevanto2->mSave->trigger();
    EXPECT_TRUE(dialogs.answers.empty());
    EXPECT_FALSE(std::filesystem::exists(CasmWorkFilePath()));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(table);
    EXPECT_TRUE(!frames || !frames->isVisible());  // the frames editor has nothing left either
    EXPECT_EQ(FormBrevanto, nullptr);
    EXPECT_EQ(CasmCommandStates(*window), std::vector<bool>(6, false));
    EXPECT_FALSE(workingView);
    ASSERT_TRUE(otherView);
    EXPECT_EQ(otherView->ShownFile, otherFile.string());
    delete otherView.data();
    BrevantoAdvanced = false;
}

// A save from either editor that changes the CASM's size: the status, the
// structure window and CasmList follow the file written, the table editor's
// save (which writes only the file) included.
TEST_F(MainCasmWindowsTest, TheCasmStatusFollowsEverySave)
{
    const Bytes casm = TwoGroupCasm();
    const auto saveTable = [this] {
        window->CasmButton->click();
        ASSERT_NE(FormBrevanto, nullptr);
        FormBrevanto->DeleteSectionRows("Main B");
        dialogs.ThenResult(mrOk);  // the order dialog
        dialogs.ThenResult(1);     // "The CASM data is saved to file..."
        FormBrevanto->SaveClick();
    };
    const auto saveFrames = [this] {
        window->Casm2Button->click();
        ASSERT_NE(FormBrevanto2, nullptr);
        dialogs.Then([](QDialog& d) {
            dynamic_cast<TFormStyleParts&>(d).pmUncheckAllClick();
            return int(mrOk);
        });
        FormBrevanto2->Frames.Get(1)->pmEdit->trigger();
        FormBrevanto2->mSave->trigger();
    };
    struct Case {
        const char* name;
        std::function<void()> save;
    } cases[] = {{"table editor", saveTable}, {"frames editor", saveFrames}};
    BrevantoAdvanced = true;
    for (const Case& c : cases) {
        Open(Cat({NotesMidi(60), casm}));
        window->mStyleStructClick();
        ASSERT_NE(FormStyleStruct, nullptr) << c.name;
        c.save();
        QCoreApplication::sendPostedEvents(window.get(), QEvent::MetaCall);
        EXPECT_TRUE(dialogs.answers.empty()) << c.name;
        const Bytes saved = testpaths::readFile(CasmWorkFilePath());
        ASSERT_LT(saved.size(), casm.size()) << c.name;
        EXPECT_EQ(CasmLength, saved.size()) << c.name;
        EXPECT_EQ(window->StatusPanels[3]->text(), QString("CASM Len: %1").arg(saved.size())) << c.name;
        EXPECT_EQ(CasmList.Count(), 1) << c.name;
        EXPECT_EQ(FormStyleStruct->CasmArea.Info->text(), QString("SFF1 (%1 bytes)").arg(saved.size())) << c.name;
        delete FormBrevanto;
        delete FormBrevanto2;
        delete FormStyleStruct;
    }
    BrevantoAdvanced = false;
}

// Every view of the working CASM follows every change to it, whichever
// path made it: the hex view of "#casm.csm", the status panel's "CASM Len:",
// the structure window and CasmList.
TEST_F(MainCasmWindowsTest, EveryViewOfTheWorkingCasmFollowsEveryChange)
{
    const Bytes twoGroups = TwoGroupCasm();
    const Bytes otherCasm = OtherCasm();
    const auto otherFile = temp.path() / "other.csm";
    testpaths::writeFile(otherFile, otherCasm);
    struct Case {
        const char* name;
        std::function<void()> change;
    } cases[] = {
        {"table editor save",
         [this] {
             window->CasmButton->click();
             ASSERT_NE(FormBrevanto, nullptr);
             FormBrevanto->DeleteSectionRows("Main B");
             dialogs.ThenResult(mrOk);  // the order dialog
             dialogs.ThenResult(1);     // "The CASM data is saved to file..."
             FormBrevanto->SaveClick();
         }},
        {"table editor File > Open",
         [&] {
             window->CasmButton->click();
             ASSERT_NE(FormBrevanto, nullptr);
             dialogs.openAnswer = otherFile.string();
             dialogs.ThenResult(mrYes);  // use this CASM file for the style?
             dialogs.ThenResult(mrYes);  // are you sure?
             FormBrevanto->OpenClick();
             dialogs.openAnswer.clear();
         }},
        {"frames editor save",
         [this] {
             window->Casm2Button->click();
             ASSERT_NE(FormBrevanto2, nullptr);
             dialogs.Then([](QDialog& d) {
                 dynamic_cast<TFormStyleParts&>(d).pmUncheckAllClick();
                 return int(mrOk);
             });
             FormBrevanto2->Frames.Get(1)->pmEdit->trigger();
             FormBrevanto2->mSave->trigger();
         }},
        {"conversion to SFF2",
         [this] {
             dialogs.ThenResult(mrOk);
             window->mSFF1toSFF2->trigger();
         }},
        {"another style opened", [&] { Open(Cat({NotesMidi(62), otherCasm}), "next.sty"); }},
        {"CASM file taken", [&] { ASSERT_TRUE(window->LoadCasmFile(otherFile.string())); }},
    };
    BrevantoAdvanced = true;
    for (const Case& c : cases) {
        Open(Cat({NotesMidi(60), twoGroups}));
        window->mCASMHex->trigger();
        QPointer<TFormBinCasm> view = FormBinCasm;
        window->mStyleStructClick();
        ASSERT_TRUE(view && FormStyleStruct) << c.name;
        ASSERT_EQ(ShownLines(*view), DumpLines(twoGroups)) << c.name;

        c.change();
        QCoreApplication::sendPostedEvents(window.get(), QEvent::MetaCall);  // the editors' notice is queued
        EXPECT_TRUE(dialogs.answers.empty()) << c.name;
        const Bytes file = testpaths::readFile(CasmWorkFilePath());
        ASSERT_NE(file, twoGroups) << c.name << ": the CASM changed";
        ASSERT_TRUE(view) << c.name;
        EXPECT_EQ(view->ShownFile, CasmWorkFilePath()) << c.name;
        EXPECT_EQ(ShownLines(*view), DumpLines(file)) << c.name;
        ExpectCasmLengthShown(file.size(), c.name);
        delete FormBrevanto;
        delete FormBrevanto2;
        delete FormStyleStruct;
        delete view.data();
    }
    BrevantoAdvanced = false;
}

// File > Open in the frames editor takes another CASM into the style's
// loaded CASM before any save: the status panel's "CASM Len:" and the
// structure window follow it at once.
TEST_F(MainCasmWindowsTest, TheFramesEditorsFileOpenIsFollowedByTheMainWindow)
{
    const Bytes twoGroups = TwoGroupCasm();
    const Bytes otherCasm = OtherCasm();
    const auto otherFile = temp.path() / "other.csm";
    testpaths::writeFile(otherFile, otherCasm);
    BrevantoAdvanced = true;
    Open(Cat({NotesMidi(60), twoGroups}));
    window->mStyleStructClick();
    ASSERT_NE(FormStyleStruct, nullptr);
    ASSERT_EQ(FormStyleStruct->ListCasm->count(), 2);
    window->Casm2Button->click();
    ASSERT_NE(FormBrevanto2, nullptr);

    dialogs.openAnswer = otherFile.string();
    FormBrevanto2->mOpen->trigger();
    dialogs.openAnswer.clear();
    QCoreApplication::sendPostedEvents(window.get(), QEvent::MetaCall);
    EXPECT_TRUE(dialogs.answers.empty());
    EXPECT_EQ(testpaths::readFile(CasmWorkFilePath()), twoGroups) << "not written until the editor saves";
    ExpectCasmLengthShown(otherCasm.size());
    EXPECT_EQ(FormStyleStruct->ListCasm->count(), 1);
    delete FormBrevanto2;
    delete FormStyleStruct;
    BrevantoAdvanced = false;
}

// Closing the main window closes the frames editor beside it with its
// question first; a save it refuses keeps both windows and the edits.
TEST_F(MainCasmWindowsTest, ClosingTheMainWindowKeepsAFramesEditorWhoseSaveWasRefused)
{
    BrevantoAdvanced = true;
    const Bytes casm = Chunk("CASM", SectionGroup("Main A", {8}, "Main A"));
    Open(Cat({NotesMidi(60), casm}));
    window->show();
    window->Casm2Button->click();
    QPointer<TFormBrevanto2> frames = FormBrevanto2;
    ASSERT_TRUE(frames && frames->isVisible());
    dialogs.Then([](QDialog& d) {
        dynamic_cast<TFormStyleParts&>(d).pmUncheckAllClick();
        return int(mrOk);
    });
    frames->Frames.Get(0)->pmEdit->trigger();
    ASSERT_EQ(CasmList.Count(), 0);

    dialogs.ThenResult(mrYes);  // "CASM section is changed... Save changes?"
    dialogs.ThenResult(mrNo);   // remove the CASM from the style?
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(dialogs.answers.empty());
    EXPECT_TRUE(window->isVisible());
    ASSERT_TRUE(frames && frames->isVisible());
    EXPECT_TRUE(frames->HasChanges());
    EXPECT_EQ(testpaths::readFile(CasmWorkFilePath()), casm);

    dialogs.ThenResult(mrNo);  // the edits go; the style itself is unchanged
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(dialogs.answers.empty());
    BrevantoAdvanced = false;
}

namespace {

// The edits each CASM editor makes in a test, as its commands make them,
// on the two-group CASM: the "Main B" group goes.
void DropMainBInTheTableEditor()
{
    FormBrevanto->DeleteSectionRows("Main B");
    FormBrevanto->RefreshAll();
}

bool TableEditorLostMainB()
{
    for (const auto& row : FormBrevanto->CtabRows)
        if (row->Section() == "Main B")
            return false;
    return FormBrevanto->mUndo->isEnabled();
}

// Right-click the parts list of the frame, Edit ..., Uncheck All, OK.
void UncheckThePartsOfFrame(TScriptedDialogs& dialogs, int frame)
{
    dialogs.Then([](QDialog& d) {
        dynamic_cast<TFormStyleParts&>(d).pmUncheckAllClick();
        return int(mrOk);
    });
    FormBrevanto2->Frames.Get(frame)->pmEdit->trigger();
}

bool FramesEditorLostMainB()
{
    return FormBrevanto2->HasChanges() && CasmList.Count() == 1 && FormBrevanto2->Frames.Count() == 1;
}

}  // namespace

// F9 runs an editor in an event loop of its own until the editor closes.
// Minimising the editor (its title bar button, or the Hide event that a
// window manager sends) ended that loop, and the editor was deleted without
// its question: its edits went unasked. Minimising only minimises; the
// editor ends when it closes, through its question.
TEST_F(MainCasmWindowsTest, MinimisingAnF9EditorKeepsItAndItsEdits)
{
    struct Case {
        const char* name;
        std::function<void(TMain&)> open;
        std::function<QWidget*()> editor;
        std::function<void()> edit;
        std::function<bool()> edited;  // the edit is still there
    } cases[] = {
        {"table editor", [](TMain& main) { main.CasmButton->click(); }, []() -> QWidget* { return FormBrevanto; },
         DropMainBInTheTableEditor, TableEditorLostMainB},
        {"frames editor", [](TMain& main) { main.Casm2Button->click(); }, []() -> QWidget* { return FormBrevanto2; },
         [this] { UncheckThePartsOfFrame(dialogs, 1); }, FramesEditorLostMainB},
    };
    window->ModalWindowRunner = nullptr;  // the program's own loop
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(Cat({NotesMidi(60), TwoGroupCasm()}));
        dialogs.shown.clear();
        bool minimisedAndKept = false;
        bool hiddenAndKept = false;
        bool closedByItsQuestion = false;
        // Runs once the editor shows: its loading notice already lets timers run.
        int tries = 0;
        std::function<void()> minimise = [&] {
            QPointer<QWidget> editor = c.editor();
            if ((!editor || !editor->isVisible()) && ++tries < 100) {
                QTimer::singleShot(0, qApp, minimise);
                return;
            }
            ASSERT_TRUE(editor && editor->isVisible());
            c.edit();
            editor->setWindowState(editor->windowState() | Qt::WindowMinimized);
            QCoreApplication::processEvents();
            minimisedAndKept = editor && editor->isMinimized() && c.edited();
            QHideEvent hidden;
            QCoreApplication::sendEvent(editor, &hidden);
            QTimer::singleShot(0, qApp, [&, editor] {
                if (!editor)
                    return;
                hiddenAndKept = editor->isVisible() && c.edited();
                dialogs.ThenResult(mrNo);  // "CASM section is changed... Save changes?"
                editor->close();
                closedByItsQuestion = !editor->isVisible();
                if (!closedByItsQuestion)
                    editor->hide();  // ends the loop whatever happened
            });
        };
        QTimer::singleShot(0, qApp, minimise);
        c.open(*window);
        QCoreApplication::processEvents();  // runs a step that a loop ended too early left behind
        EXPECT_TRUE(minimisedAndKept);
        EXPECT_TRUE(hiddenAndKept);
        EXPECT_TRUE(closedByItsQuestion);
        EXPECT_EQ(std::count(dialogs.shown.begin(), dialogs.shown.end(), "FormYesNo"), 1);
        EXPECT_TRUE(dialogs.answers.empty());
        dialogs.answers.clear();
        EXPECT_EQ(FormBrevanto, nullptr);
        EXPECT_EQ(FormBrevanto2, nullptr);
        EXPECT_EQ(testpaths::readFile(CasmWorkFilePath()), TwoGroupCasm());
        EXPECT_EQ(CasmList.ToBytes(), TwoGroupCasm());
    }
}

// The frames editor edits the loaded CASM in place, and its File > Open
// reads another file into it, all before any save. Closed with "No" to its
// question, the editor left that CASM loaded while "#casm.csm" kept the
// style's: "CASM Len:", the structure window and CasmList told of a CASM
// the style does not have. The table editor's File > Open writes the
// working file at once, and its edits never reach CasmList.
TEST_F(MainCasmWindowsTest, ChangesLetGoInACasmEditorLeaveTheWorkingCasmEverywhere)
{
    const Bytes twoGroups = TwoGroupCasm();
    const Bytes otherCasm = OtherCasm();
    const auto otherFile = temp.path() / "other.csm";
    testpaths::writeFile(otherFile, otherCasm);
    const auto openOther = [&](QAction& open) {
        dialogs.openAnswer = otherFile.string();
        open.trigger();
        dialogs.openAnswer.clear();
    };
    struct Case {
        const char* name;
        bool beside;  // "BrevantoAdvanced": the editor is a window beside the main window
        std::function<void()> open;
        std::function<QWidget*()> editor;
        std::function<void()> change;
        const Bytes& working;  // "#casm.csm" afterwards
    } cases[] = {
        {"frames editor, File > Open", true, [this] { window->Casm2Button->click(); },
         []() -> QWidget* { return FormBrevanto2; }, [&] { openOther(*FormBrevanto2->mOpen); }, twoGroups},
        {"frames editor of F9, File > Open", false, [this] { window->Casm2Button->click(); },
         []() -> QWidget* { return FormBrevanto2; }, [&] { openOther(*FormBrevanto2->mOpen); }, twoGroups},
        {"frames editor, a group's parts taken out", true, [this] { window->Casm2Button->click(); },
         []() -> QWidget* { return FormBrevanto2; }, [this] { UncheckThePartsOfFrame(dialogs, 1); }, twoGroups},
        {"table editor, File > Open and a section deleted", true, [this] { window->CasmButton->click(); },
         []() -> QWidget* { return FormBrevanto; },
         [&] {
             dialogs.openAnswer = otherFile.string();
             dialogs.ThenResult(mrYes);  // use this CASM file for the style?
             dialogs.ThenResult(mrYes);  // are you sure?
             FormBrevanto->OpenClick();
             dialogs.openAnswer.clear();
             FormBrevanto->DeleteSectionRows("Main A");
             FormBrevanto->RefreshAll();
         },
         otherCasm},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BrevantoAdvanced = c.beside;
        Open(Cat({NotesMidi(60), twoGroups}));
        window->mStyleStructClick();
        ASSERT_NE(FormStyleStruct, nullptr);
        window->ModalWindowRunner = [&](QWidget& shown) {
            c.change();
            dialogs.ThenResult(mrNo);  // "CASM section is changed... Save changes?"
            EXPECT_TRUE(shown.close());
        };
        c.open();
        if (c.beside) {
            ASSERT_NE(c.editor(), nullptr);
            c.change();
            dialogs.ThenResult(mrNo);
            EXPECT_TRUE(c.editor()->close());
        }
        QCoreApplication::sendPostedEvents(window.get(), QEvent::MetaCall);  // the editors' notice is queued
        EXPECT_TRUE(dialogs.answers.empty());
        dialogs.answers.clear();
        const Bytes file = testpaths::readFile(CasmWorkFilePath());
        EXPECT_EQ(file, c.working);
        EXPECT_EQ(CasmList.ToBytes(), file);
        ExpectCasmLengthShown(file.size());
        EXPECT_EQ(FormStyleStruct->ListCasm->count(), CasmList.Count());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete FormBrevanto;
        delete FormBrevanto2;
        delete FormStyleStruct;
    }
    BrevantoAdvanced = false;
}

// With the editors beside the main window, the next style's CASM replaces
// theirs, or they close when it cannot be read: their edits went without
// their question. They ask first, as when the main window closes: what they
// save goes into the style that "Save changes?" after them is about, and a
// save that fails or is refused keeps the style open.
TEST_F(MainCasmWindowsTest, TheCasmEditorsAskBeforeAnotherStyleOpens)
{
    const Bytes twoGroups = TwoGroupCasm();
    const Bytes mainAOnly = Chunk("CASM", SectionGroup("Main A", {8, 9}, "Main A"));
    const char* const editorQuestion = "CASM section is changed...";
    const char* const styleQuestion = "Save changes?";
    const char* const reloadQuestion = "Do you want to reload CASM from the loading file?...";
    struct Step {
        const char* asked;  // the start of the question's text, or the dialog's name
        int answer;         // kCancel: the Cancel button of "Save changes?"
    };
    static constexpr int kCancel = -1;
    struct Case {
        const char* name;
        bool table;  // the table editor, else the frames editor
        std::function<void()> edit;
        std::vector<Step> steps;
        bool opened;
        const Bytes& working;  // "#casm.csm" afterwards, when the next style did not open
    } cases[] = {
        {"frames editor, saved, the style's question cancelled", false,
         [this] { UncheckThePartsOfFrame(dialogs, 1); },
         {{editorQuestion, mrYes}, {styleQuestion, kCancel}}, false, mainAOnly},
        {"frames editor, let go", false, [this] { UncheckThePartsOfFrame(dialogs, 1); },
         {{editorQuestion, mrNo}, {reloadQuestion, mrYes}}, true, twoGroups},
        {"frames editor, its save refused", false,
         [this] {
             UncheckThePartsOfFrame(dialogs, 1);
             UncheckThePartsOfFrame(dialogs, 0);
         },
         {{editorQuestion, mrYes}, {"The CASM holds no section group.", mrNo}}, false, twoGroups},
        {"table editor, saved, the style's question cancelled", true, DropMainBInTheTableEditor,
         {{editorQuestion, mrYes}, {"FormCasmOrder", mrOk}, {styleQuestion, kCancel}}, false, mainAOnly},
        {"table editor, its save cancelled", true, DropMainBInTheTableEditor,
         {{editorQuestion, mrYes}, {"FormCasmOrder", mrCancel}}, false, twoGroups},
    };
    BrevantoAdvanced = true;
    const auto next = temp.path() / "next.sty";
    // Two notes where the open style has one.
    testpaths::writeFile(next, Cat({MidiFile({Marker("SFF1"), Marker("Main A"), {0x00, 0x90, 62, 100},
                                              {0x10, 0x80, 62, 0}, {0x00, 0x90, 64, 100}, {0x10, 0x80, 64, 0}}),
                                    OtherCasm()}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(Cat({NotesMidi(60), twoGroups}));
        (c.table ? window->CasmButton : window->Casm2Button)->click();
        ASSERT_TRUE(c.table ? FormBrevanto != nullptr : FormBrevanto2 != nullptr);
        c.edit();
        std::vector<std::string> asked;
        for (const Step& step : c.steps)
            dialogs.Then([&asked, step](QDialog& d) {
                const auto* question = dynamic_cast<TFormYesNo*>(&d);
                asked.push_back(question ? question->Panel->text().toStdString() : d.objectName().toStdString());
                if (step.answer != kCancel)
                    return step.answer;
                if (auto* cancel = d.findChild<QPushButton*>("ButtonCancel"))
                    cancel->click();
                return d.result();
            });
        const int eventsBefore = window->StyleEvents->Count();
        EXPECT_EQ(window->OnDropFiles({QString::fromStdString(next.string())}), c.opened);
        QCoreApplication::sendPostedEvents(window.get(), QEvent::MetaCall);
        EXPECT_TRUE(dialogs.answers.empty());
        dialogs.answers.clear();
        EXPECT_EQ(asked.size(), c.steps.size()) << ::testing::PrintToString(asked);
        for (size_t i = 0; i < std::min(asked.size(), c.steps.size()); ++i)
            EXPECT_EQ(asked[i].rfind(c.steps[i].asked, 0), 0u) << asked[i];
        EXPECT_EQ(window->StyleEvents->Count(), eventsBefore + (c.opened ? 2 : 0));
        if (c.opened) {
            EXPECT_EQ(testpaths::readFile(CasmWorkFilePath()), OtherCasm());
        } else {
            EXPECT_EQ(testpaths::readFile(CasmWorkFilePath()), c.working);
        }
        delete FormBrevanto;
        delete FormBrevanto2;
    }
    BrevantoAdvanced = false;
}
