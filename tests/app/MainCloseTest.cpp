// Closing the main window over a style with unsaved changes: "Save changes?"
// with Yes (Save as), No and Cancel; nothing is asked without changes.
#include "AppTestSupport.h"

#include "app/UFStyleStruct.h"
#include "app/UFYesNo.h"
#include "app/UMain.h"
#include "model/AddData.h"
#include "model/CasmStruct.h"
#include "model/CtabRows.h"
#include "model/Ots.h"
#include "model/MidiEvent.h"
#include "services/StyleOpen.h"
#include "../model/CasmTestData.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <functional>

using namespace casmtest;
namespace fs = std::filesystem;

namespace {

// Markers, a program change (row 2) and one note.
Bytes SmallStyle()
{
    return Cat({MidiFile({Marker("SFF1"), Marker("Main A"), {0x00, 0xC0, 0x05}, {0x00, 0x90, 60, 100},
                          {0x10, 0x80, 60, 0}}),
                Ctb2Casm()});
}

// The scripted dialogs, the save dialog included.
class TCloseDialogs : public TScriptedDialogs {
public:
    bool SaveFile(QWidget*, TFileDialogRequest& request) override
    {
        ++saveDialogs;
        if (saveAs.empty())
            return false;  // cancelled
        request.FileName = QString::fromStdString(saveAs);
        request.FilterIndex = 2;  // a ".sty" with its CASM
        return true;
    }
    // The next dialog must be the question; the named button answers it.
    void ThenAnswer(const char* button)
    {
        Then([button](QDialog& dialog) {
            EXPECT_EQ(dialog.objectName(), "FormYesNo");
            const QLabel* text = dialog.findChild<QLabel*>("Panel1");
            EXPECT_TRUE(text && text->text() == "Save changes?");
            for (const char* name : {"ButtonYes", "ButtonNo", "ButtonCancel"})
                EXPECT_NE(dialog.findChild<QPushButton*>(name), nullptr) << name;
            QPushButton* chosen = dialog.findChild<QPushButton*>(button);
            if (!chosen)
                return int(mrNone);
            chosen->click();
            return dialog.result();
        });
    }

    bool OpenFile(QWidget*, TFileDialogRequest& request) override
    {
        if (openAs.empty())
            return false;  // cancelled
        request.FileName = QString::fromStdString(openAs);
        return true;
    }

    std::string saveAs;  // empty: the save dialog is cancelled
    std::string openAs;  // empty: the open dialog is cancelled
    int saveDialogs = 0;
};

// SmallStyle with a second note: another event count.
Bytes OtherStyle()
{
    return Cat({MidiFile({Marker("SFF1"), Marker("Main A"), {0x00, 0xC0, 0x05}, {0x00, 0x90, 60, 100},
                          {0x10, 0x80, 60, 0}, {0x00, 0x90, 64, 100}, {0x10, 0x80, 64, 0}}),
                Ctb2Casm()});
}

class MainCloseTest : public StyleWindowTest {
protected:
    void SetUp() override
    {
        StyleWindowTest::SetUp();
        window->MainActiveQuery = [] { return true; };
    }
    void TearDown() override
    {
        delete FormStyleStruct;
        StyleWindowTest::TearDown();
    }
    void DeleteProgramChange()
    {
        const int before = window->StyleEvents->Count();
        ASSERT_TRUE(window->DeleteEventAtRow(2));
        ASSERT_EQ(window->StyleEvents->Count(), before - 1);
    }

    TCloseDialogs dialogs;
};

}  // namespace

TEST_F(MainCloseTest, NothingIsAskedWithoutChanges)
{
    // Before any style, and after an open with nothing changed.
    EXPECT_FALSE(window->HasUnsavedChanges());
    Open(SmallStyle());
    // Marks are the user's selection, not the style's.
    window->pmSelectAllClick();
    // A save of the changes makes them the style's again.
    DeleteProgramChange();
    dialogs.saveAs = (temp / "saved.sty").string();
    dialogs.ThenResult(mrOk);  // "Saved as a standard SFF style file..."
    window->mSaveasClick();
    ASSERT_TRUE(fs::exists(temp / "saved.sty"));
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(dialogs.answers.empty());
    EXPECT_EQ(dialogs.shown.size(), 1u) << "only the saved message";
    EXPECT_FALSE(window->isVisible());
}

// Each answer by File > Exit and by the window's close: Yes runs Save as and
// closes only when the save was written; No closes; Cancel stays.
TEST_F(MainCloseTest, EachAnswerToSaveChanges)
{
    struct Case {
        const char* name;
        const char* button;
        std::string saveAs;  // the save dialog's answer; empty: cancelled
        bool closes;
        bool written;
    } cases[] = {
        {"Yes, saved", "ButtonYes", "saved.sty", true, true},
        {"Yes, save cancelled", "ButtonYes", "", false, false},
        {"Yes, save failed", "ButtonYes", "folder.sty", false, false},
        {"No", "ButtonNo", "", true, false},
        {"Cancel", "ButtonCancel", "", false, false},
    };
    fs::create_directories(temp / "folder.sty" / "inside");  // a target that cannot be replaced
    for (const bool byExit : {true, false}) {
        for (const Case& c : cases) {
            const std::string label = std::string(c.name) + (byExit ? ", File > Exit" : ", close");
            fs::remove(temp / "saved.sty");
            Open(SmallStyle());
            DeleteProgramChange();
            const int eventsAfterEdit = window->StyleEvents->Count();
            dialogs.saveAs = c.saveAs.empty() ? "" : (temp / c.saveAs).string();
            dialogs.saveDialogs = 0;
            dialogs.ThenAnswer(c.button);
            if (std::string(c.button) == "ButtonYes" && !c.saveAs.empty())
                dialogs.ThenResult(mrOk);  // the save's message, saved or failed
            if (byExit)
                window->mExit->trigger();
            else
                window->close();
            EXPECT_TRUE(dialogs.answers.empty()) << label;
            EXPECT_EQ(dialogs.saveDialogs, std::string(c.button) == "ButtonYes" ? 1 : 0) << label;
            EXPECT_EQ(window->isVisible(), !c.closes) << label;
            EXPECT_EQ(fs::exists(temp / "saved.sty"), c.written) << label;
            if (c.written) {
                MIDI_EVENT_LIST saved;
                EXPECT_EQ(saved.LoadFromFile((temp / "saved.sty").string()), SMF_OK) << label;
                EXPECT_EQ(saved.Count(), eventsAfterEdit) << label << ": the edit is in the saved style";
            }
            if (c.closes) {
                // A closed window is done: the next case starts with a new one.
                window.reset();
                window = StartMainWindow();
                window->MainActiveQuery = [] { return true; };
            } else {
                EXPECT_EQ(window->StyleEvents->Count(), eventsAfterEdit) << label << ": the edit stays";
            }
        }
    }
}

// The question takes the keys of the desktop's own question boxes: the
// underlined letters of "&Yes" and "&No", with Alt or alone, and Escape for
// Cancel.
TEST_F(MainCloseTest, SaveChangesAnswersItsLetterKeys)
{
    enum Outcome { Saves, Closes, Stays };
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        Outcome outcome;
    } cases[] = {
        {"Y", Qt::Key_Y, Qt::NoModifier, Saves},         {"Alt+Y", Qt::Key_Y, Qt::AltModifier, Saves},
        {"N", Qt::Key_N, Qt::NoModifier, Closes},        {"Alt+N", Qt::Key_N, Qt::AltModifier, Closes},
        {"Escape", Qt::Key_Escape, Qt::NoModifier, Stays}, {"C", Qt::Key_C, Qt::NoModifier, Stays},
    };
    for (const Case& c : cases) {
        Open(SmallStyle());
        DeleteProgramChange();
        dialogs.saveAs.clear();  // a Save as that is cancelled keeps the window
        dialogs.saveDialogs = 0;
        dialogs.Then([&](QDialog& dialog) {
            EXPECT_EQ(dialog.objectName(), "FormYesNo");
            dialog.show();
            QApplication::setActiveWindow(&dialog);
            QCoreApplication::processEvents();
            QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : &dialog;
            QTest::keyClick(focus, c.key, c.modifiers);
            // A key that answers nothing leaves the question up.
            return dialog.isVisible() ? int(mrNone) : dialog.result();
        });
        window->close();
        EXPECT_TRUE(dialogs.answers.empty()) << c.name;
        EXPECT_EQ(dialogs.saveDialogs, c.outcome == Saves ? 1 : 0) << c.name;
        EXPECT_EQ(window->isVisible(), c.outcome != Closes) << c.name;
        if (c.outcome == Closes) {
            window.reset();
            window = StartMainWindow();
            window->MainActiveQuery = [] { return true; };
        }
    }
}

// Whatever a save writes besides the events counts too: the CASM and the
// add-on data that the structure window edits.
TEST_F(MainCloseTest, ChangesToTheCasmAndTheAddOnDataAreChanges)
{
    const auto closeAsks = [this](const std::string& label) {
        EXPECT_TRUE(window->HasUnsavedChanges()) << label;
        dialogs.ThenAnswer("ButtonCancel");
        EXPECT_FALSE(window->close()) << label;
        EXPECT_TRUE(dialogs.answers.empty()) << label;
        EXPECT_TRUE(window->isVisible()) << label;
    };
    // Another CASM taken from a file.
    Open(SmallStyle());
    CTAB row;
    InitCtabRecord(row);
    row.Bytes[ctSrc] = 8;
    row.Bytes[ctDst] = 8;
    const fs::path casmFile = temp / "other.csm";
    testpaths::writeFile(casmFile, Chunk("CASM", Group("Main A", {Chunk("Ctab", Bytes(row.Bytes, row.Bytes + 27))})));
    ASSERT_TRUE(window->LoadCasmFile(casmFile.string()));
    ASSERT_GT(CasmList.CountCtab(), 0);
    closeAsks("CASM file taken");

    // An OTS track made in the structure window.
    Open(SmallStyle(), "second.sty");
    EXPECT_FALSE(window->HasUnsavedChanges());
    window->mStyleStructClick();
    ASSERT_NE(FormStyleStruct, nullptr);
    EXPECT_FALSE(window->HasUnsavedChanges()) << "opening the window changes nothing";
    FormStyleStruct->pmCreateOtsClick();
    ASSERT_GT(OtsTrackList.Count(), 0);
    closeAsks("OTS track made");
    // The track is the style's, not the window's.
    FormStyleStruct->close();
    QCoreApplication::processEvents();
    ASSERT_EQ(FormStyleStruct, nullptr);
    closeAsks("OTS track made, structure window closed");
}

// Every command that opens another style in the window asks the same
// question first: Yes runs Save as and opens only when the save was written;
// No opens; Cancel keeps the style and opens nothing.
TEST_F(MainCloseTest, OpeningAnotherStyleAsksToSaveChangesFirst)
{
    const fs::path other = temp / "other.sty";
    testpaths::writeFile(other, OtherStyle());
    MIDI_EVENT_LIST otherEvents;
    ASSERT_EQ(otherEvents.LoadFromFile(other.string()), SMF_OK);
    // The import takes the other style's MIDI part and the same CASM.
    testpaths::writeFile(temp / "other.csm", Ctb2Casm());
    window->ImportExportMid = other.string();
    window->ImportExportCsm = (temp / "other.csm").string();
    window->ImportExportAdd.clear();
    struct Entry {
        const char* name;
        std::function<void()> open;
        bool import = false;  // the import dialog comes first, its message last
    } entries[] = {
        {"File > Open",
         [&] {
             dialogs.openAs = other.string();
             window->mOpenClick();
         }},
        {"recent file",
         [&] {
             File1 = other.string();
             window->RecentFileClick(1);
         }},
        {"dropped file", [&] { window->OnDropFiles({QString::fromStdString(other.string())}); }},
        {"File > Import", [&] { window->mImportClick(); }, true},
    };
    struct Case {
        const char* name;
        const char* button;
        bool save;  // the save dialog names a file (else it is cancelled)
        bool opens;
    } cases[] = {
        {"Yes, saved", "ButtonYes", true, true},
        {"Yes, save cancelled", "ButtonYes", false, false},
        {"No", "ButtonNo", false, true},
        {"Cancel", "ButtonCancel", false, false},
    };
    for (const Entry& entry : entries) {
        for (const Case& c : cases) {
            const std::string label = std::string(entry.name) + ", " + c.name;
            fs::remove(temp / "saved.sty");
            Open(SmallStyle());
            DeleteProgramChange();
            const int eventsAfterEdit = window->StyleEvents->Count();
            dialogs.saveAs = c.save ? (temp / "saved.sty").string() : "";
            dialogs.saveDialogs = 0;
            if (entry.import)
                dialogs.ThenResult(mrOk);  // the import dialog with the parts' names
            dialogs.ThenAnswer(c.button);
            if (c.save)
                dialogs.ThenResult(mrOk);  // "Saved as a standard SFF style file..."
            if (entry.import && c.opens)
                dialogs.ThenResult(mrOk);  // "Files are imported..."
            entry.open();
            EXPECT_TRUE(dialogs.answers.empty()) << label;
            dialogs.answers.clear();
            EXPECT_EQ(dialogs.saveDialogs, std::string(c.button) == "ButtonYes" ? 1 : 0) << label;
            EXPECT_EQ(fs::exists(temp / "saved.sty"), c.save) << label;
            if (c.save) {
                MIDI_EVENT_LIST saved;
                EXPECT_EQ(saved.LoadFromFile((temp / "saved.sty").string()), SMF_OK) << label;
                EXPECT_EQ(saved.Count(), eventsAfterEdit) << label << ": the edit is in the saved style";
            }
            if (c.opens) {
                EXPECT_EQ(window->StyleEvents->Count(), otherEvents.Count()) << label;
                EXPECT_EQ(window->CaptionFileName, other.string()) << label;
                if (!entry.import) {
                    EXPECT_FALSE(window->HasUnsavedChanges()) << label;
                }
            } else {
                EXPECT_EQ(window->StyleEvents->Count(), eventsAfterEdit) << label << ": the edit stays";
                EXPECT_TRUE(window->HasUnsavedChanges()) << label;
            }
        }
        // Without changes nothing is asked.
        Open(SmallStyle());
        if (entry.import) {
            dialogs.ThenResult(mrOk);
            dialogs.ThenResult(mrOk);
        }
        entry.open();
        EXPECT_TRUE(dialogs.answers.empty()) << entry.name << ", unchanged";
        dialogs.answers.clear();
        EXPECT_EQ(window->StyleEvents->Count(), otherEvents.Count()) << entry.name << ", unchanged";
    }
}
