// Closing the main window over a style with unsaved changes: "Save changes?"
// with Yes (Save as), No and Cancel; nothing is asked without changes.
#include "AppTestSupport.h"

#include "app/UFMessage.h"
#include "app/UFStyleStruct.h"
#include "app/UFYesNo.h"
#include "app/UMain.h"
#include "casm/UFBrevanto.h"
#include "casm/UFBrevanto2.h"
#include "casm/UFStyleParts.h"
#include "casm/UFrCseg.h"
#include "model/AddData.h"
#include "model/CasmStruct.h"
#include "model/CtabRows.h"
#include "model/Ots.h"
#include "model/MemStream.h"
#include "model/MidiEvent.h"
#include "services/StyleOpen.h"
#include "services/StyleSave.h"
#include "../model/CasmTestData.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <algorithm>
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
        saveRequests.push_back(request);
        if (saveType == 0)
            return true;  // Enter: the name and type proposed
        if (saveAs.empty())
            return false;  // cancelled
        request.FileName = QString::fromStdString(saveAs);
        request.FilterIndex = saveType;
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

    // The next message box is answered and its title and text recorded.
    void ThenMessage()
    {
        Then([this](QDialog& dialog) {
            EXPECT_EQ(dialog.objectName(), "MessageForm");
            const auto* box = dynamic_cast<TMessageForm*>(&dialog);
            messages.push_back(dialog.windowTitle().toStdString() + "|" +
                               (box ? box->Panel->text().toStdString() : std::string()));
            return int(mrOk);
        });
    }

    std::string saveAs;  // empty: the save dialog is cancelled
    int saveType = 2;    // a ".sty" with its CASM; 0: what the dialog proposes
    std::string openAs;  // empty: the open dialog is cancelled
    int saveDialogs = 0;
    std::vector<TFileDialogRequest> saveRequests;
    std::vector<std::string> messages;  // title|text of each message box recorded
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

namespace {

// An SFF1 style: one note, and a CASM of two groups of channel tables.
Bytes Sff1Style()
{
    return Cat({MidiFile({Marker("SFF1"), Marker("Main A"), {0x00, 0x90, 60, 100}, {0x10, 0x80, 60, 0}}),
                Chunk("CASM", Cat({DefaultTablesGroup("Main A", {8, 9}, "Main A"), DefaultTablesGroup("Main B", {8}, "Main B")}))});
}

// What is left of a style file after its MIDI part: the CASM and the
// add-on chunks as a save wrote them.
Bytes AfterMidiPart(const fs::path& file)
{
    const Bytes bytes = testpaths::readFile(file);
    MIDI_EVENT_LIST events;
    TMemStream stream(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    if (events.LoadFromStream(stream) != SMF_OK)
        return {};
    return Bytes(bytes.begin() + long(stream.Position()), bytes.end());
}

bool Holds(const Bytes& bytes, const char* id)
{
    return std::search(bytes.begin(), bytes.end(), id, id + 4) != bytes.end();
}

// The style's changes that a MIDI file does not keep, each made as the
// user makes it; the save dialog and the message boxes are the test's.
class MainCloseSavePartsTest : public MainCloseTest {
protected:
    void TearDown() override
    {
        BrevantoAdvanced = false;
        MainCloseTest::TearDown();
    }

public:
    // Create > Convert SFF1 > SFF2, OK.
    void ConvertToSff2()
    {
        ASSERT_TRUE(window->mSFF1toSFF2->isEnabled());
        dialogs.ThenResult(mrOk);
        window->mSFF1toSFF2->trigger();
        ASSERT_TRUE(dialogs.answers.empty());
        ASSERT_GT(CasmList.CountCtb2(), 0);
    }
    // The table editor: section "Main B" deleted, F2, the order dialog's OK.
    void SaveInTheTableEditor()
    {
        bool saved = false;
        window->ModalWindowRunner = [&](QWidget& shown) {
            auto& editor = dynamic_cast<TFormBrevanto&>(shown);
            editor.show();
            editor.activateWindow();
            QApplication::setActiveWindow(&editor);
            editor.DeleteSectionRows("Main B");
            editor.RefreshAll();
            dialogs.ThenResult(mrOk);  // the order dialog
            dialogs.ThenResult(mrOk);  // "The CASM data is saved to file..."
            QTest::keyClick(editor.StringGrid1, Qt::Key_F2);
            saved = !editor.mUndo->isEnabled();
            editor.hide();
        };
        const Bytes before = testpaths::readFile(CasmWorkFilePath());
        window->CasmButton->click();
        window->ModalWindowRunner = nullptr;
        QCoreApplication::sendPostedEvents(window.get(), QEvent::MetaCall);  // the editor's notice is queued
        ASSERT_TRUE(dialogs.answers.empty());
        ASSERT_TRUE(saved);
        ASSERT_NE(testpaths::readFile(CasmWorkFilePath()), before);
    }
    // The frames editor: every group's parts taken out, Save, and Yes to
    // removing the CASM from the style.
    void RemoveTheCasm()
    {
        window->ModalWindowRunner = [&](QWidget& shown) {
            auto& editor = dynamic_cast<TFormBrevanto2&>(shown);
            // A frame whose parts are all taken out goes.
            while (editor.Frames.Count() > 0) {
                dialogs.Then([](QDialog& d) {
                    dynamic_cast<TFormStyleParts&>(d).pmUncheckAllClick();
                    return int(mrOk);
                });
                editor.Frames.Get(0)->pmEdit->trigger();
            }
            dialogs.ThenResult(mrYes);  // remove the CASM from the style?
            editor.mSave->trigger();
        };
        window->Casm2Button->click();
        window->ModalWindowRunner = nullptr;
        QCoreApplication::sendPostedEvents(window.get(), QEvent::MetaCall);
        ASSERT_TRUE(dialogs.answers.empty());
        ASSERT_FALSE(fs::exists(CasmWorkFilePath()));
    }
    // An OTS track made in the structure window, which stays open.
    void MakeAnOtsTrack()
    {
        window->mStyleStructClick();
        ASSERT_NE(FormStyleStruct, nullptr);
        FormStyleStruct->pmCreateOtsClick();
        ASSERT_GT(OtsTrackList.Count(), 0);
    }

    // Save as with the dialog's answer: the name in the temporary folder
    // and the type, or (type 0) the name and type it proposes.
    void SaveAs(const std::string& name, int type)
    {
        dialogs.saveAs = name.empty() ? "" : (temp / name).string();
        dialogs.saveType = type;
        dialogs.ThenMessage();  // "Saved as ..."
        window->mSaveasClick();
        ASSERT_TRUE(dialogs.answers.empty());
    }
    // The save dialog proposes "style.sty" in the temporary folder, and
    // the type of a fresh data folder (a window started after a close
    // reads the type saved last).
    void ProposeTheOpenedName()
    {
        window->SaveDialogFolder = temp.folderText();
        window->SaveDialogFileName.clear();
        window->SaveDialogFilterIndex = 1;
    }
};

}  // namespace

// "Save changes?" answered Yes with the save dialog taken as it comes (a
// MIDI file, Enter): the MIDI part is saved, but a changed CASM or changed
// add-on data is not. The window stays, or the other style is not opened,
// and a message names what was not saved and the types that keep it. Yes
// again with a style type saves the rest, and the close or the open goes on.
TEST_F(MainCloseSavePartsTest, AYesThatSavesLessThanChangedKeepsTheStyle)
{
    const fs::path other = temp / "other.sty";
    testpaths::writeFile(other, OtherStyle());
    MIDI_EVENT_LIST otherEvents;
    ASSERT_EQ(otherEvents.LoadFromFile(other.string()), SMF_OK);
    struct Change {
        const char* name;
        void (MainCloseSavePartsTest::*make)();
        const char* part;  // what the message names
        const char* kept;  // the chunk the style type then writes
    } changes[] = {
        {"conversion SFF1 > SFF2", &MainCloseSavePartsTest::ConvertToSff2, "The CASM was not saved", "CASM"},
        {"table editor save (F2)", &MainCloseSavePartsTest::SaveInTheTableEditor, "The CASM was not saved",
         "CASM"},
        {"OTS track made", &MainCloseSavePartsTest::MakeAnOtsTrack, "The add-on data (OTS, MDB, MH) was not saved",
         "OTSc"},
    };
    struct Entry {
        const char* name;
        std::function<void()> go;  // close the window, or open the other style
        bool opens;
    } entries[] = {
        {"close", [&] { window->close(); }, false},
        {"File > Exit", [&] { window->mExit->trigger(); }, false},
        {"File > Open",
         [&] {
             dialogs.openAs = other.string();
             // The window a modal editor left is active again.
             window->activateWindow();
             QApplication::setActiveWindow(window.get());
             QCoreApplication::processEvents();
             window->mOpenClick();
         },
         true},
        {"dropped file", [&] { window->OnDropFiles({QString::fromStdString(other.string())}); }, true},
    };
    for (const Change& change : changes) {
        for (const Entry& entry : entries) {
            SCOPED_TRACE(std::string(change.name) + ", " + entry.name);
            Open(Sff1Style());
            ProposeTheOpenedName();
            (this->*change.make)();
            ASSERT_TRUE(window->HasUnsavedChanges());
            const int eventsBefore = window->StyleEvents->Count();
            const Bytes casm = testpaths::readFile(CasmWorkFilePath());

            // Yes, Enter in the save dialog.
            dialogs.saveType = 0;
            dialogs.saveRequests.clear();
            dialogs.messages.clear();
            dialogs.ThenAnswer("ButtonYes");
            dialogs.ThenMessage();  // "Saved as a MIDI SMF0 file..."
            dialogs.ThenMessage();  // what was not saved
            entry.go();
            EXPECT_TRUE(dialogs.answers.empty());
            dialogs.answers.clear();
            ASSERT_EQ(dialogs.saveRequests.size(), 1u);
            EXPECT_EQ(dialogs.saveRequests[0].FilterIndex, 1) << "the dialog's default type";
            EXPECT_EQ(dialogs.saveRequests[0].Filters.value(0), "MIDI files (*.mid)");
            EXPECT_TRUE(fs::exists(temp / "style.sty.mid"));
            ASSERT_FALSE(dialogs.messages.empty());
            EXPECT_NE(dialogs.messages[0].find("|Saved as a MIDI SMF0 file..."), std::string::npos)
                << dialogs.messages[0];
            EXPECT_EQ(dialogs.messages.size(), 2u);
            const std::string told = dialogs.messages.size() > 1 ? dialogs.messages[1] : std::string();
            EXPECT_EQ(told.rfind("Attention...|", 0), 0u) << told;
            EXPECT_NE(told.find(change.part), std::string::npos) << told;
            EXPECT_NE(told.find(".mid file does not keep it"), std::string::npos) << told;
            EXPECT_NE(told.find(".sty"), std::string::npos) << told;
            const bool stays = window->isVisible() && window->StyleEvents->Count() == eventsBefore;
            EXPECT_TRUE(window->isVisible());
            EXPECT_EQ(window->StyleEvents->Count(), eventsBefore) << "the other style is not opened";
            if (!stays) {
                delete FormStyleStruct;
                window.reset();
                window = StartMainWindow();
                window->MainActiveQuery = [] { return true; };
                continue;
            }
            EXPECT_TRUE(window->HasUnsavedChanges());
            EXPECT_EQ(testpaths::readFile(CasmWorkFilePath()), casm);

            // Yes again, saved as a style: nothing is left, the close or the open goes on.
            fs::remove(temp / "kept.sty");
            dialogs.ThenAnswer("ButtonYes");
            dialogs.saveAs = (temp / "kept.sty").string();
            dialogs.saveType = 2;
            dialogs.ThenMessage();  // "Saved as a standard SFF style file..."
            entry.go();
            EXPECT_TRUE(dialogs.answers.empty());
            dialogs.answers.clear();
            const Bytes kept = AfterMidiPart(temp / "kept.sty");
            EXPECT_EQ(Bytes(kept.begin(), kept.begin() + long(std::min(kept.size(), casm.size()))), casm);
            EXPECT_TRUE(Holds(kept, change.kept));
            if (entry.opens) {
                EXPECT_EQ(window->StyleEvents->Count(), otherEvents.Count());
                EXPECT_EQ(window->CaptionFileName, other.string());
            } else {
                EXPECT_FALSE(window->isVisible());
                delete FormStyleStruct;
                window.reset();
                window = StartMainWindow();
                window->MainActiveQuery = [] { return true; };
            }
            delete FormStyleStruct;
        }
    }
}

// A save counts as saved only what it wrote: a MIDI file the MIDI part, a
// style type everything. A part the style no longer holds (a CASM removed)
// needs no type that writes it. What a save left behind a later save of a
// style type saves, and the window then closes without a question.
TEST_F(MainCloseSavePartsTest, ASaveCountsAsSavedOnlyThePartsItWrote)
{
    using Parts = TMain::UNSAVED_PARTS;
    const auto partsText = [](const Parts& parts) {
        return std::string(parts.Midi ? "MIDI " : "") + (parts.Casm ? "CASM " : "") + (parts.AddOn ? "add-on" : "");
    };
    struct Case {
        const char* name;
        void (MainCloseSavePartsTest::*make)();
        int type;   // the first save's type
        Parts left;  // what it leaves unsaved
    } cases[] = {
        {"conversion, MIDI file", &MainCloseSavePartsTest::ConvertToSff2, 1, {false, true, false}},
        {"conversion, style", &MainCloseSavePartsTest::ConvertToSff2, 2, {}},
        {"table editor save, MIDI file", &MainCloseSavePartsTest::SaveInTheTableEditor, 1, {false, true, false}},
        {"OTS track made, MIDI file", &MainCloseSavePartsTest::MakeAnOtsTrack, 1, {false, false, true}},
        {"OTS track made, .sty", &MainCloseSavePartsTest::MakeAnOtsTrack, 2, {}},
        {"OTS track made, .prs", &MainCloseSavePartsTest::MakeAnOtsTrack, 4, {}},
        {"CASM removed, MIDI file", &MainCloseSavePartsTest::RemoveTheCasm, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(Sff1Style());
        ProposeTheOpenedName();
        (this->*c.make)();
        ASSERT_TRUE(window->HasUnsavedChanges());
        const std::string first = std::string("first") + StyleSaveType(c.type)->Extension;
        SaveAs(first, c.type);
        ASSERT_TRUE(fs::exists(temp / first));
        EXPECT_EQ(partsText(window->UnsavedParts()), partsText(c.left));
        if (c.left.Any()) {
            SaveAs("rest.sty", 2);
            EXPECT_FALSE(window->HasUnsavedChanges());
        }
        // Nothing is asked: a question would find no answer.
        EXPECT_TRUE(window->close());
        EXPECT_FALSE(window->isVisible());
        delete FormStyleStruct;
        window.reset();
        window = StartMainWindow();
        window->MainActiveQuery = [] { return true; };
    }
}
