// The main window's CASM windows (the two editors, F9, the hex view) and the
// MIDI part edited in the desktop's MIDI program.
#include "AppTestSupport.h"

#include "app/UFExtEditWait.h"
#include "app/UFMessage.h"
#include "app/UMain.h"
#include "casm/UFBinCasm.h"
#include "casm/UFBrevanto.h"
#include "casm/UFBrevanto2.h"
#include "model/CasmStruct.h"
#include "model/CtabRows.h"
#include "services/StyleOpen.h"
#include "ui/EventGridModel.h"
#include "../model/CasmTestData.h"

#include <QAction>
#include <QTimer>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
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

    TScriptedDialogs dialogs;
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

}  // namespace
