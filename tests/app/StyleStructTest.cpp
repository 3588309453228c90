// The style structure window over the main window's style: its areas, the
// commands that import, export, create and delete the add-on parts, the OTS
// track edited in the event list editor and in an outside program, and what
// a save takes from it.
#include "AppTestSupport.h"

#include "app/UFExtEditWait.h"
#include "app/UFMdbEditor.h"
#include "app/UFMessage.h"
#include "app/UFStyleStruct.h"
#include "app/UFrStyleParts.h"
#include "app/UMain.h"
#include "casm/UFBrevanto.h"
#include "events/UFMidiEdit.h"
#include "model/AddData.h"
#include "model/CasmLoader.h"
#include "model/CasmStruct.h"
#include "model/Fnr.h"
#include "model/Mh.h"
#include "model/Ots.h"
#include "services/FastIni.h"
#include "services/Func.h"
#include "services/StyleAddParts.h"
#include "services/StyleOpen.h"
#include "services/WorkFolder.h"

#include "../model/CasmTestData.h"

#include <QAction>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <filesystem>
#include <functional>

using namespace casmtest;
namespace fs = std::filesystem;

namespace {

// Modal dialogs from a script, file dialogs from a list of names ("" =
// cancelled), and the text of every message box.
class TStructDialogs : public TScriptedDialogs {
public:
    // Open and save both go through Pick, so one names list serves a test's file dialogs of either
    // kind, in the order the commands ask for them.
    bool OpenFile(QWidget*, TFileDialogRequest& request) override { return Pick(request); }
    bool SaveFile(QWidget*, TFileDialogRequest& request) override { return Pick(request); }
    // The next modal dialog is a message box: its text is kept.
    void ExpectMessage()
    {
        // Then queues a handler for the next modal dialog only. The cast requires that dialog to
        // be a TMessageForm, so ExpectMessage must be called just before the command that shows
        // the box.
        Then([this](QDialog& box) {
            texts.push_back(static_cast<TMessageForm&>(box).Panel->text().toStdString());
            // Answering mrOk closes the box as if the user confirmed it, and the command goes on
            // past the message.
            return int(mrOk);
        });
    }

    // Tests fill this before the command runs. Each file dialog takes the front name. A shortage
    // fails the test in Pick, while names left over are not checked.
    std::deque<std::string> names;
    std::vector<std::string> titles;  // of the file dialogs asked
    std::vector<std::string> texts;   // of the message boxes

private:
    // The title is recorded before the names list is checked, so the failure message can name the
    // dialog that was not expected. A false result is what the command sees as a cancelled dialog.
    bool Pick(TFileDialogRequest& request)
    {
        titles.push_back(request.Title.toStdString());
        if (names.empty()) {
            ADD_FAILURE() << "unexpected file dialog " << titles.back();
            return false;
        }
        request.FileName = QString::fromStdString(names.front());
        names.pop_front();
        return !request.FileName.isEmpty();
    }
};

// Marker "SFF1", marker "Main A", a note pair on channel 1.
Bytes Midi()
{
    // The "Main A" marker gives the MIDI part the section that CtabCasm's default group names,
    // which is the box AreasShowTheStyleParts expects to be coloured.
    return MidiFile({Marker("SFF1"), Marker("Main A"), {0x00, 0x90, 0x3C, 0x64}, {0x60, 0x80, 0x3C, 0x00}});
}

// The group's name text is a comma-separated part list. For example, "Main A,Fill In AA" is listed
// as one line, "Main A, Fill In AA", with a space added after the comma.
Bytes CtabCasm(const std::string& parts = "Main A")
{
    return Chunk("CASM", Group(parts, {Chunk("Ctab", Record(27, 0))}));
}

// One OTS track with a note on channel 2 and one on channel 3.
Bytes OtsTrackBody()
{
    // These twelve bytes are the "12" in the OTS list's size column. The last three are the
    // end-of-track event, which is all that a created track holds.
    return {0x00, 0x91, 0x40, 0x64, 0x10, 0x92, 0x41, 0x64, 0x00, 0xFF, 0x2F, 0x00};
}

// The tempo is written as three bytes, high byte first, followed by 4 and 4, which the MDB list
// shows as "4/4". The list shows the tempo as 60,000,000 divided by this value, so 500000 gives
// "120" and 400000 gives "150".
Bytes Fnrp(const std::string& title, uint32_t tempo)
{
    Bytes fixed = {uint8_t(tempo >> 16), uint8_t(tempo >> 8), uint8_t(tempo), 4, 4};
    return Chunk("FNRP", Cat({fixed, Chunk("Mnam", Text(title)), Chunk("Gnam", Text("Rock")), Chunk("Kwd1", {}),
                              Chunk("Kwd2", {})}));
}

Bytes AddOns()
{
    // The chunk ids appear in the order OTSc, FNRc, MHhd, MHtr, which is the order an unedited
    // save must write back. MHtr holds three bytes, which is the "3 bytes" the MH area shows.
    return Cat({Chunk("OTSc", Chunk("MTrk", OtsTrackBody())), Chunk("FNRc", Fnrp("Song", 500000)),
                Chunk("MHhd", {1, 2, 3, 4, 5, 6, 7, 8}), Chunk("MHtr", {9, 9, 9})});
}

class StyleStructTest : public StyleWindowTest {
protected:
    // A test may already have closed the window, which leaves FormStyleStruct null, so it is
    // deleted only when present. Both forms are released before the base teardown runs.
    void TearDown() override
    {
        if (FormStyleStruct)
            delete FormStyleStruct;
        delete FormExtEditWaitMain;
        StyleWindowTest::TearDown();
    }
    TFormStyleStruct& ShowStruct()
    {
        // The menu command creates the window. Processing events lets its queued work finish
        // before the global is dereferenced, so the command must have set FormStyleStruct.
        window->mStyleStructClick();
        QCoreApplication::processEvents();
        return *FormStyleStruct;
    }
    // isHidden reads only the area's own hidden flag. isVisible would also need every parent to be
    // on screen, which a test window need not be.
    static bool Shown(const TFormStyleStruct::TArea& area) { return !area.Panel->isHidden(); }
    // The row must exist, since a missing top-level item is dereferenced. Each column's text comes
    // back in column order.
    static std::vector<std::string> Row(QTreeWidget* list, int row)
    {
        std::vector<std::string> texts;
        for (int c = 0; c < list->columnCount(); ++c)
            texts.push_back(list->topLevelItem(row)->text(c).toStdString());
        return texts;
    }
    // The selection is cleared first so exactly one row is selected, because the track commands
    // act on whatever is selected.
    static void SelectOts(TFormStyleStruct& view, int row)
    {
        view.ListOts->clearSelection();
        view.ListOts->topLevelItem(row)->setSelected(true);
    }
    // The name is resolved inside the fixture's temp directory, where every file this test writes
    // or reads lives.
    std::string File(const char* name) const { return (temp / name).string(); }

    TStructDialogs dialogs;
};

// No style is open, so only the MIDI area is shown, with empty info text.
TEST_F(StyleStructTest, WithoutMidiPartOnlyTheMidiAndCasmAreasShowAndNothingCanBeCreated)
{
    TFormStyleStruct& view = ShowStruct();
    EXPECT_TRUE(Shown(view.MidiArea));
    EXPECT_EQ(view.MidiArea.Info->text(), "");
    for (const auto* area : {&view.CasmArea, &view.OtsArea, &view.MdbArea, &view.MhArea})
        EXPECT_FALSE(Shown(*area));

    // A CASM taken without a MIDI part read: its area shows, the add-on ones do not.
    testpaths::writeFile(temp / "part.csm", CtabCasm());
    // The CASM is loaded on its own, so the flag for a MIDI part read stays unset.
    ASSERT_TRUE(window->LoadCasmFile(File("part.csm")));
    // A track is added directly so the check below proves that the OTS area stays hidden even when
    // a track exists. The area depends on a read MIDI part, not on the track list.
    CreateOtsTrack();
    // The direct calls above do not go through the window, so its areas are refilled by hand.
    view.UpdateView();
    EXPECT_TRUE(Shown(view.CasmArea));
    EXPECT_FALSE(Shown(view.OtsArea));
    // PopupMenuPopup sets whether the create and delete actions are enabled, so it must run before
    // their state is checked.
    view.PopupMenuPopup();
    for (QAction* create : {view.pmCreateOts, view.pmCreateMdb, view.pmCreateMh})
        EXPECT_FALSE(create->isEnabled());
}

TEST_F(StyleStructTest, AreasShowTheStyleParts)
{
    Open(Cat({Midi(), CtabCasm("Main A,Fill In AA"), AddOns()}));
    TFormStyleStruct& view = ShowStruct();
    // The MIDI info is StyleEvents->TrackLength followed by " bytes".
    EXPECT_EQ(view.MidiArea.Info->text(), QString::number(window->StyleEvents->TrackLength) + " bytes");
    EXPECT_EQ(view.CasmArea.Info->text(), "SFF1 (" + QString::number(CasmLength) + " bytes)");
    ASSERT_EQ(view.ListCasm->count(), 1);
    EXPECT_EQ(view.ListCasm->item(0)->text(), "Main A, Fill In AA");
    // The columns are the name, the byte size, the note count and the channel list. Here that
    // gives 12 bytes, two notes, and channels 2 and 3. An end-of-track alone gives "4", "0" and an
    // empty list.
    EXPECT_EQ(Row(view.ListOts, 0), (std::vector<std::string>{"Track 1", "12", "2", "2, 3"}));
    // The columns are the record number, the metre, the tempo as 60,000,000 / 500000 = 120, the
    // song title and the genre.
    EXPECT_EQ(Row(view.ListMdb, 0), (std::vector<std::string>{"1", "4/4", "120", "Song", "Rock"}));
    // The MH area shows MHtr's length. MHhd's eight bytes do not count.
    EXPECT_EQ(view.MhArea.Info->text(), "3 bytes");
    EXPECT_EQ(view.windowTitle(), "Style structure: style.sty");
    // The Main A box is coloured, the Main B box is not.
    EXPECT_EQ(view.FrameStyleParts->Boxes[0]->palette().color(QPalette::Window), QColor(0, 255, 0));
    // Boxes are indexed like the part bits, so Boxes[6] is Main B, which the bit 1u << 6 stands
    // for in ExternalMidiEditIsReadBackIntoTheStyle.
    EXPECT_NE(view.FrameStyleParts->Boxes[6]->palette().color(QPalette::Window), QColor(255, 255, 0));
    view.PopupMenuPopup();
    for (QAction* create : {view.pmCreateOts, view.pmCreateMdb, view.pmCreateMh})
        EXPECT_FALSE(create->isEnabled());
    // All three add-on parts exist, so each one can be deleted and none can be created.
    for (QAction* remove : {view.pmDeleteOts, view.pmDeleteMdb, view.pmDeleteMh})
        EXPECT_TRUE(remove->isEnabled());
}

TEST_F(StyleStructTest, CasmOfEmptyPartGroupsShowsKindAndLengthWithoutLines)
{
    // A group that names no part the program knows (an empty "Sdec" text is
    // refused by the readers).
    Open(Cat({Midi(), CtabCasm("Intro D")}));
    TFormStyleStruct& view = ShowStruct();
    EXPECT_TRUE(Shown(view.CasmArea));
    // The group names no known part, so it adds no line, yet the area is still shown with the kind
    // and the length.
    EXPECT_EQ(view.ListCasm->count(), 0);
    EXPECT_EQ(view.CasmArea.Info->text(), "SFF1 (" + QString::number(CasmLength) + " bytes)");
}

TEST_F(StyleStructTest, CreateOtsGivesOneEndOfTrack)
{
    Open(Cat({Midi(), CtabCasm()}));
    TFormStyleStruct& view = ShowStruct();
    view.PopupMenuPopup();
    ASSERT_TRUE(view.pmCreateOts->isEnabled());
    EXPECT_FALSE(view.pmDeleteOts->isEnabled());
    // Creating gives a single track holding only the four end-of-track bytes.
    view.pmCreateOts->trigger();
    ASSERT_EQ(OtsTrackList.Count(), 1);
    EXPECT_EQ(OtsTrackList.Get(0)->Data(), (Bytes{0x00, 0xFF, 0x2F, 0x00}));
    EXPECT_TRUE(Shown(view.OtsArea));
    EXPECT_EQ(Row(view.ListOts, 0), (std::vector<std::string>{"Track 1", "4", "0", ""}));
    view.PopupMenuPopup();
    // Only one OTS part may exist, so creation is disabled once it is present and deletion is
    // enabled.
    EXPECT_FALSE(view.pmCreateOts->isEnabled());
    EXPECT_TRUE(view.pmDeleteOts->isEnabled());
}

TEST_F(StyleStructTest, CasmExportCopiesTheWorkingFileButNeverOntoItself)
{
    Open(Cat({Midi(), CtabCasm()}));
    TFormStyleStruct& view = ShowStruct();
    const Bytes casm = testpaths::readFile(CasmWorkFilePath());
    const auto stamp = fs::last_write_time(CasmWorkFilePath());
    // The first name is the working file itself. That export must leave both its content and its
    // modification time untouched. The second name receives the copy.
    dialogs.names = {CasmWorkFilePath(), File("copy.csm")};
    view.ButtonExportCASMClick();
    EXPECT_EQ(testpaths::readFile(CasmWorkFilePath()), casm);
    EXPECT_EQ(fs::last_write_time(CasmWorkFilePath()), stamp);
    view.ButtonExportCASMClick();
    EXPECT_EQ(testpaths::readFile(temp / "copy.csm"), casm);
    // The first file dialog asked gives the expected title.
    EXPECT_EQ(dialogs.titles.front(), "Save as CASM file ...");
}

TEST_F(StyleStructTest, ImportOfAnotherKindShowsTheMessageAndKeepsThePart)
{
    Open(Cat({Midi(), CtabCasm(), AddOns()}));
    TFormStyleStruct& view = ShowStruct();
    testpaths::writeFile(temp / "wrong.bin", Chunk("XXXX", {1, 2, 3}));
    // Each case pairs a member pointer to an import command with a getter for the size of the part
    // that command replaces, so one loop drives all three.
    struct Case {
        void (TFormStyleStruct::*import)();
        std::function<uint32_t()> size;
    };
    const Case cases[] = {
        {&TFormStyleStruct::ButtonImportOTSClick, [] { return OtsTrackList.DataSize(); }},
        {&TFormStyleStruct::ButtonImportMDBClick, [] { return FnrpList.DataSize(); }},
        {&TFormStyleStruct::ButtonImportMHClick, [] { return MhSection.DataSize(); }},
    };
    for (const Case& c : cases) {
        const uint32_t before = c.size();
        // One name is given per import, and ExpectMessage is queued so that the rejection box is
        // recorded rather than blocking.
        dialogs.names = {File("wrong.bin")};
        dialogs.ExpectMessage();
        (view.*c.import)();
        // An unchanged size shows the refused file left the existing part as it was.
        EXPECT_EQ(c.size(), before);
    }
    // All three imports give the same message text.
    EXPECT_EQ(dialogs.texts, std::vector<std::string>(3, "Unknown file format..."));
    // The lists still hold their rows, so the views were not emptied by the refused import either.
    EXPECT_EQ(view.ListOts->topLevelItemCount(), 1);
    EXPECT_EQ(view.ListMdb->topLevelItemCount(), 1);
}

TEST_F(StyleStructTest, MdbImportReplacesTheRecordsAndExportWritesThem)
{
    Open(Cat({Midi(), CtabCasm(), AddOns()}));
    TFormStyleStruct& view = ShowStruct();
    // One FNRc chunk holds two FNRP records, and the import replaces the single "Song" record with
    // both.
    const Bytes mdb = Chunk("FNRc", Cat({Fnrp("One", 600000), Fnrp("Two", 400000)}));
    testpaths::writeFile(temp / "two.mdb", mdb);
    // The export name has no extension, and the readback of "out.mdb" shows the command appends
    // ".mdb".
    dialogs.names = {File("two.mdb"), File("out")};
    view.ButtonImportMDBClick();
    ASSERT_EQ(FnrpList.Count(), 2);
    EXPECT_EQ(FnrpList.Get(0)->SongTitle, "One");
    // Column 2 of the second record is the tempo 400000, shown as 60,000,000 / 400000 = 150.
    EXPECT_EQ(Row(view.ListMdb, 1)[2], "150");
    view.ButtonExportMDBClick();
    // The export writes the imported bytes back unchanged.
    EXPECT_EQ(testpaths::readFile(temp / "out.mdb"), mdb);
}

TEST_F(StyleStructTest, OtsTrackMenuAddsReplacesExportsAndDeletesTracks)
{
    Open(Cat({Midi(), CtabCasm(), AddOns()}));
    TFormStyleStruct& view = ShowStruct();
    view.OtsMenuPopup();
    // With no row selected there is nothing to delete, but a track can still be added.
    EXPECT_FALSE(view.pmDeleteTrack->isEnabled());
    EXPECT_TRUE(view.pmAddTrack->isEnabled());
    testpaths::writeFile(temp / "track.mid", MidiFile({{0x00, 0x95, 0x30, 0x40}}));
    testpaths::writeFile(temp / "wrong.mid", Text("not a MIDI file"));
    // Two names are queued: the first is taken by Add, the second by Replace.
    dialogs.names = {File("track.mid"), File("wrong.mid")};
    view.pmAddTrackClick();
    ASSERT_EQ(OtsTrackList.Count(), 2);
    // The added track is 8 bytes: its one four-byte event plus four more, the size of the
    // end-of-track that a created track holds alone.
    EXPECT_EQ(Row(view.ListOts, 1), (std::vector<std::string>{"Track 2", "8", "1", "6"}));
    SelectOts(view, 0);
    dialogs.ExpectMessage();
    // wrong.mid is not MIDI, so Replace shows a message and the selected track keeps its bytes.
    view.pmReplaceTrackClick();
    EXPECT_EQ(OtsTrackList.Get(0)->Data(), OtsTrackBody());

    dialogs.names = {File("one.mid")};
    // The export wraps the stored track bytes in a header chunk and an MTrk chunk.
    view.pmExportTrackClick();
    EXPECT_EQ(testpaths::readFile(temp / "one.mid"),
              Cat({Chunk("MThd", {0, 0, 0, 1, 0x01, 0xE0}), Chunk("MTrk", OtsTrackBody())}));
    view.OtsMenuPopup();
    EXPECT_TRUE(view.pmDeleteTrack->isEnabled());
    // Track 0 is still selected from Replace, so it is the one deleted. The 8-byte added track
    // remains, as the last checks show.
    view.pmDeleteTrack->trigger();
    view.ListOts->clearSelection();
    view.pmDeleteTrack->trigger();  // nothing selected: nothing deleted
    EXPECT_EQ(OtsTrackList.Count(), 1);
    EXPECT_EQ(OtsTrackList.Get(0)->DataSize(), 8u);
}

TEST_F(StyleStructTest, OtsTrackEditedInTheEventListEditor)
{
    Open(Cat({Midi(), CtabCasm(), AddOns()}));
    TFormStyleStruct& view = ShowStruct();
    SelectOts(view, 0);
    // The handler runs while the editor is modal. FormMidiEditor points at it only for that time,
    // and the three events are the two notes and the end-of-track.
    dialogs.Then([](QDialog& dialog) {
        auto& editor = static_cast<TFormMidiEditor&>(dialog);
        EXPECT_EQ(FormMidiEditor, &editor);
        EXPECT_EQ(editor.Events.Count(), 3);
        // The first note goes, which leaves one note on channel 3, as the list columns show
        // afterwards.
        editor.Events.Delete(0);
        return int(mrOk);
    });
    view.ButtonEditOTSClick();
    EXPECT_EQ(FormMidiEditor, nullptr);
    EXPECT_EQ(Row(view.ListOts, 0)[2], "1");
    EXPECT_EQ(Row(view.ListOts, 0)[3], "3");
    // The list is refilled after the edit, and the edited row is selected again.
    EXPECT_TRUE(view.ListOts->topLevelItem(0)->isSelected());

    // Cancel keeps the track.
    const Bytes kept = OtsTrackList.Get(0)->Data();
    dialogs.Then([](QDialog& dialog) {
        static_cast<TFormMidiEditor&>(dialog).Events.Clear();
        return int(mrCancel);
    });
    view.ButtonEditOTSClick();
    EXPECT_EQ(OtsTrackList.Get(0)->Data(), kept);

    // A track left unedited keeps its bytes as stored, running status included.
    const Bytes running = {0x00, 0x91, 0x40, 0x64, 0x10, 0x41, 0x64, 0x00, 0xFF, 0x2F, 0x00};
    OtsTrackList.Get(0)->SetData(running.data(), running.size());
    // ThenResult answers OK without touching the editor. The stored bytes must then survive
    // without being rewritten with the omitted status byte.
    dialogs.ThenResult(mrOk);
    view.ButtonEditOTSClick();
    EXPECT_EQ(OtsTrackList.Get(0)->Data(), running);
}

// Every OTS track through the event list editor and every MDB record
// clicked through, both left with OK: the saved style is the original.
TEST_F(StyleStructTest, EditorsLeftWithOkKeepTheStyleByteForByte)
{
    REQUIRE_STYLES();
    const fs::path source = testpaths::stylesDir() / "ContempRock.S568.sty";
    const Bytes original = testpaths::readFile(source);
    Open(original, "ContempRock.S568.sty");
    TFormStyleStruct& view = ShowStruct();
    // The sample style holds four OTS tracks, and each one is sent through the editor below.
    ASSERT_EQ(view.ListOts->topLevelItemCount(), 4);
    for (int row = 0; row < 4; ++row) {
        SelectOts(view, row);
        dialogs.Then([](QDialog& dialog) {
            // Clicking the editor's own OK button runs its accept path, unlike ThenResult, which
            // only sets the dialog result.
            static_cast<TFormMidiEditor&>(dialog).ButtonOK->click();
            return int(mrOk);
        });
        view.ButtonEditOTSClick();
    }
    ASSERT_GT(FnrpList.Count(), 0);
    dialogs.Then([](QDialog& dialog) {
        auto& editor = static_cast<TFormMdbEditor&>(dialog);
        // Every record is visited twice, so moving between records with unchanged fields must not
        // alter any of them.
        for (int pass = 0; pass < 2; ++pass)
            for (int row = 0; row < editor.ListView->topLevelItemCount(); ++row)
                editor.ListView->setCurrentItem(editor.ListView->topLevelItem(row));
        editor.ButtonOK->click();
        return int(mrOk);
    });
    view.ButtonEditMDBClick();

    dialogs.names = {File("saved.sty")};
    dialogs.ThenResult(mrOk);  // "Saved as ..."
    // In this file, filter index 2 is used for .sty saves and index 3 for .bcs saves.
    window->SaveDialogFilterIndex = 2;
    window->mSaveasClick();
    // The comparison uses == inside EXPECT_TRUE, so a failure does not print both whole files.
    EXPECT_TRUE(testpaths::readFile(temp / "saved.sty") == original);
}

// Parts deleted in the window stay deleted in every save, the window open
// or closed; a window opened again without an edit changes nothing.
TEST_F(StyleStructTest, SaveTakesTheAddOnPartsAsTheWindowLeftThem)
{
    Open(Cat({Midi(), CtabCasm(), AddOns()}));
    TFormStyleStruct& view = ShowStruct();
    view.pmDeleteOtsClick();
    view.pmDeleteMdbClick();
    view.pmDeleteMhClick();
    for (const auto* area : {&view.OtsArea, &view.MdbArea, &view.MhArea})
        EXPECT_FALSE(Shown(*area));
    // The chunk ids of the saved file.
    auto saveBcs = [&](const char* name) {
        dialogs.names = {File(name)};
        dialogs.ThenResult(mrOk);
        window->SaveDialogFilterIndex = 3;
        window->mSaveasClick();
        std::vector<std::string> ids;
        for (const StyleChunk& chunk : TopChunks(testpaths::readFile(temp / name)))
            ids.push_back(chunk.id);
        return ids;
    };
    const std::vector<std::string> withoutAddOns = {"MThd", "MTrk", "CASM"};
    // The deletions reach a save made while the window is still open.
    EXPECT_EQ(saveBcs("open.bcs"), withoutAddOns);
    view.close();
    // The close is processed before the global is checked, and the global is null afterwards.
    QCoreApplication::processEvents();
    EXPECT_EQ(FormStyleStruct, nullptr);
    // The save just made left no change pending, and closing the window adds none.
    EXPECT_FALSE(window->HasUnsavedChanges());
    EXPECT_EQ(saveBcs("closed.bcs"), withoutAddOns);

    Open(Cat({Midi(), CtabCasm(), AddOns()}), "again.sty");
    // Opening and closing the window without an edit marks nothing as changed. The save then keeps
    // every add-on part in the order it was read.
    ShowStruct().close();
    EXPECT_FALSE(window->HasUnsavedChanges());
    EXPECT_EQ(saveBcs("unedited.bcs"), (std::vector<std::string>{"MThd", "MTrk", "CASM", "OTSc", "FNRc", "MHhd", "MHtr"}));
}

// An edit confirmed in the window is the style's: Export to writes it while
// the window is open, "Add Len:" gives the size a save writes, and once the
// window is closed the edit still counts as a change and every Save as
// writes it, the same bytes as the export.
TEST_F(StyleStructTest, AConfirmedEditReachesSaveAndExportAfterTheWindowCloses)
{
    testpaths::writeFile(temp / "other.mh", Cat({Chunk("MHhd", {8, 7, 6, 5, 4, 3, 2, 1}), Chunk("MHtr", {4, 4})}));
    // Each case changes one add-on part through the window: the MDB title by typing, an OTS event
    // by deleting it, or the MH data by importing other.mh.
    const struct {
        const char* what;
        std::function<void(TFormStyleStruct&)> edit;
    } cases[] = {
        {"the MDB title",
         [this](TFormStyleStruct& view) {
             dialogs.Then([](QDialog& dialog) {
                 auto& editor = static_cast<TFormMdbEditor&>(dialog);
                 editor.EditTitle->selectAll();
                 QTest::keyClicks(editor.EditTitle, "Changed");
                 editor.ButtonOK->click();
                 return int(mrOk);
             });
             view.ButtonEditMDBClick();
         }},
        {"an OTS track's event",
         [this](TFormStyleStruct& view) {
             SelectOts(view, 0);
             dialogs.Then([](QDialog& dialog) {
                 auto& editor = static_cast<TFormMidiEditor&>(dialog);
                 editor.Events.Delete(0);
                 editor.ButtonOK->click();
                 return int(mrOk);
             });
             view.ButtonEditOTSClick();
         }},
        {"the MH data",
         [this](TFormStyleStruct& view) {
             dialogs.names = {File("other.mh")};
             view.ButtonImportMHClick();
         }},
    };
    const Bytes style = Cat({Midi(), CtabCasm(), AddOns()});
    // The helper saves as .sty, splits the saved file into its CASM part and its add-on parts, and
    // returns the add-on bytes for comparison.
    const auto saveSty = [this](const char* name) {
        dialogs.names = {File(name)};
        dialogs.ThenResult(mrOk);  // "Saved as ..."
        window->SaveDialogFilterIndex = 2;
        window->mSaveasClick();
        Bytes casm, addOns;
        EXPECT_TRUE(SplitStyle(testpaths::readFile(temp / name), casm, addOns)) << name;
        return addOns;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case's export is removed, so the readback below can only see this case's
        // export.
        fs::remove(temp / "#style.add");
        Open(style);
        // Status panel 4 shows the add-on length of the style as opened, before any edit.
        EXPECT_EQ(window->StatusPanels[4]->text(), "Add Len: " + QString::number(AddOns().size()));
        TFormStyleStruct& view = ShowStruct();
        c.edit(view);
        const Bytes edited = AddDataBytes();
        // The edit must change the add-on bytes, otherwise the checks below would pass without
        // proving anything.
        ASSERT_NE(edited, AddOns());
        EXPECT_EQ(window->StatusPanels[4]->text(), "Add Len: " + QString::number(edited.size()));

        // The two answers are taken in order: first the export dialog, then the box confirming the
        // export.
        dialogs.ThenResult(mrOk);  // the export dialog, with the style's names
        dialogs.ThenResult(mrOk);  // "The style is exported ..."
        window->mExportClick();
        EXPECT_EQ(testpaths::readFile(temp / "#style.add"), edited);

        view.close();
        QCoreApplication::processEvents();
        ASSERT_EQ(FormStyleStruct, nullptr);
        // Closing the window keeps the edit counted as an unsaved change.
        EXPECT_TRUE(window->HasUnsavedChanges());
        EXPECT_EQ(saveSty("saved.sty"), edited);
        // The first save clears the change flag, yet the second save still writes the edited
        // bytes.
        EXPECT_FALSE(window->HasUnsavedChanges());
        EXPECT_EQ(saveSty("again.sty"), edited);
        EXPECT_EQ(window->StatusPanels[4]->text(), "Add Len: " + QString::number(edited.size()));
    }
}

// A chunk kept unread is the style's part of its kind, though no area shows
// it: the pop-up creates no second one beside it, and every save, the lists
// edited or not, writes it back as read and once.
TEST_F(StyleStructTest, APartKeptUnreadIsNotCreatedASecondTime)
{
    const Bytes plain = Cat({Midi(), CtabCasm()});
    const struct {
        const char* what;
        Bytes style;
        const char* id;  // of the chunk kept unread
        // This is a member pointer to the create action of the kind kept unread, and it must stay
        // disabled.
        QAction* TFormStyleStruct::*create;
    } cases[] = {
        {"an FNRP record longer than its fields",
         testpaths::readFile(testpaths::fixturesDir() / "fnrp-length-past-fields.sty"), "FNRc",
         &TFormStyleStruct::pmCreateMdb},
        {"an MDB title longer than the reader takes",
         Cat({plain, Chunk("FNRc", Fnrp(std::string(kFnrpMaxText + 1, 'T'), 500000))}), "FNRc",
         &TFormStyleStruct::pmCreateMdb},
        {"an OTSc of length 0", Cat({plain, Chunk("OTSc", {})}), "OTSc", &TFormStyleStruct::pmCreateOts},
        {"an MHhd of length 7", Cat({plain, Chunk("MHhd", Bytes(7, 1)), Chunk("MHtr", {})}), "MHhd",
         &TFormStyleStruct::pmCreateMh},
    };
    testpaths::writeFile(temp / "new.mdb", Chunk("FNRc", Fnrp("New", 400000)));
    testpaths::writeFile(temp / "new.mh", Cat({Chunk("MHhd", Bytes(8, 2)), Chunk("MHtr", {5})}));
    // The helper counts the top-level chunks of a file that carry the given id.
    const auto countOf = [](const Bytes& file, const char* id) {
        int count = 0;
        for (const StyleChunk& chunk : TopChunks(file))
            count += chunk.id == id;
        return count;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.texts.clear();
        // The open shows one message naming the chunk it keeps unread, and that text is captured
        // here.
        dialogs.ExpectMessage();
        Open(c.style);
        EXPECT_EQ(dialogs.texts.size(), 1u) << "the open tells what it keeps unread";
        for (const std::string& text : dialogs.texts)
            EXPECT_NE(text.find(std::string("does not read whole: ") + c.id), std::string::npos) << text;
        // Handlers queued but not used are dropped, so none is left to answer the window's later
        // dialogs.
        dialogs.answers.clear();
        TFormStyleStruct& view = ShowStruct();
        view.PopupMenuPopup();
        // The unread chunk counts as this kind's part, so its create action is disabled.
        EXPECT_FALSE((view.*c.create)->isEnabled());

        dialogs.names = {File("once.sty")};
        dialogs.ThenResult(mrOk);  // "Saved as ..."
        window->SaveDialogFilterIndex = 2;
        window->mSaveasClick();
        EXPECT_EQ(testpaths::readFile(temp / "once.sty"), c.style) << "byte for byte";

        // Every part the pop-up offers is created, from a file where it asks.
        for (QAction* create : {view.pmCreateOts, view.pmCreateMdb, view.pmCreateMh}) {
            view.PopupMenuPopup();
            // Kinds already present are skipped. Only the parts the pop-up offers are created.
            if (!create->isEnabled())
                continue;
            // The name is queued before the trigger. The OTS create asks for no file, so the name
            // goes unused and is cleared just after.
            dialogs.names = {create == view.pmCreateMdb ? File("new.mdb") : File("new.mh")};
            create->trigger();
            dialogs.names.clear();
        }
        dialogs.names = {File("created.sty")};
        dialogs.ThenResult(mrOk);
        window->mSaveasClick();
        const Bytes created = testpaths::readFile(temp / "created.sty");
        // The save writes exactly one chunk of the kept kind, even after the other parts were
        // created.
        EXPECT_EQ(countOf(created, c.id), 1);
        Bytes kept;
        // The kept chunk's span is cut from the original file by its offset and size. Finding that
        // span in the new save shows the chunk was written back as read.
        for (const StyleChunk& chunk : TopChunks(c.style))
            if (chunk.id == c.id)
                kept.assign(c.style.begin() + long(chunk.offset), c.style.begin() + long(chunk.offset + chunk.size));
        EXPECT_NE(std::search(created.begin(), created.end(), kept.begin(), kept.end()), created.end());
        view.close();
    }
}

// The window names the file the main window names: after Save as the new
// one, in any language; the CASM table editor beside it does the same.
TEST_F(StyleStructTest, TheTitleNamesTheFileSavedLast)
{
    Open(Cat({Midi(), CtabCasm()}));
    TFormStyleStruct& view = ShowStruct();
    EXPECT_EQ(view.windowTitle(), "Style structure: style.sty");
    // This is a global setting, so it is reset at the end of the test. With it set, the CASM
    // button leaves FormBrevanto open.
    BrevantoAdvanced = true;
    window->BitBtnCasmClick();
    ASSERT_NE(FormBrevanto, nullptr);
    // The editor's status panel 2 shows the full path, while the window title shows only the file
    // name.
    EXPECT_EQ(FormBrevanto->StatusPanels[2]->text(), QString::fromStdString(File("style.sty")));

    dialogs.names = {File("renamed.sty")};
    dialogs.ThenResult(mrOk);  // "Saved as ..."
    window->SaveDialogFilterIndex = 2;
    window->mSaveasClick();
    EXPECT_EQ(view.windowTitle(), "Style structure: renamed.sty");
    EXPECT_EQ(FormBrevanto->StatusPanels[2]->text(), QString::fromStdString(File("renamed.sty")));
    // Applying the language rebuilds the window's texts, and the title must still name the renamed
    // file.
    view.ApplyLanguage();
    EXPECT_EQ(view.windowTitle(), "Style structure: renamed.sty");
    // The editor is deleted here because TearDown does not release it.
    delete FormBrevanto;
    BrevantoAdvanced = false;
}

TEST_F(StyleStructTest, ExternalTrackEditIsReadBackOnceAndEndsTheWatch)
{
    Open(Cat({Midi(), CtabCasm(), AddOns()}));
    TFormStyleStruct& view = ShowStruct();
    // The opener records the URLs it is given in place of launching a program.
    TRecordingOpener opener;
    SelectOts(view, 0);
    // The selected track is written to ots.mid in the work folder, handed to the opener, and
    // watched.
    view.pmEditTrackExternClick();
    const fs::path ots = fs::path(WorkFilePath("ots.mid"));
    ASSERT_EQ(opener.urls.size(), 1u);
    EXPECT_EQ(opener.urls[0].toLocalFile().toStdString(), ots.string());
    ASSERT_NE(FormExtEditWait, nullptr);
    // ExtEditTrack holds the index of the track handed out. It is -1 when the whole MIDI part is
    // handed out, as ExternalMidiEditOfAVanishedFileChangesNothing shows.
    EXPECT_EQ(view.ExtEditTrack, 0);

    // A second edit while this one waits does nothing, from either window.
    view.ButtonEditMidiClick();
    window->mEditMIDIClick();
    // Neither the window's MIDI edit nor the main window's MIDI edit opens a second file while a
    // watch is running.
    EXPECT_EQ(opener.urls.size(), 1u);

    // Timer1Timer polls the file. An unchanged file leaves the wait form open.
    view.Timer1Timer();  // unchanged: still waiting
    EXPECT_NE(FormExtEditWait, nullptr);
    const Bytes edited = {0x00, 0x93, 0x30, 0x40, 0x00, 0xFF, 0x2F, 0x00};
    testpaths::writeFile(ots, Cat({Chunk("MThd", {0, 0, 0, 1, 0x01, 0xE0}), Chunk("MTrk", edited)}));
    // The modification time is moved 5 seconds ahead, so the change is seen even when the rewrite
    // lands within the file system's timestamp resolution.
    fs::last_write_time(ots, fs::last_write_time(ots) + std::chrono::seconds(5));
    view.Timer1Timer();
    // The read-back closes the wait form and removes the working file.
    EXPECT_EQ(FormExtEditWait, nullptr);
    EXPECT_FALSE(fs::exists(ots));
    EXPECT_EQ(OtsTrackList.Get(0)->Data(), edited);
    EXPECT_EQ(Row(view.ListOts, 0)[3], "4");
    // Once the watch has ended, further ticks leave the track as it is.
    view.Timer1Timer();  // the watch is over
    EXPECT_EQ(OtsTrackList.Get(0)->Data(), edited);
}

// The track handed out is put back only while its index still names it.
TEST_F(StyleStructTest, ExternalTrackEditOfATrackDeletedMeanwhileChangesNothing)
{
    Open(Cat({Midi(), CtabCasm(), AddOns()}));
    TFormStyleStruct& view = ShowStruct();
    TRecordingOpener opener;
    SelectOts(view, 0);
    view.pmEditTrackExternClick();
    ASSERT_NE(FormExtEditWait, nullptr);
    view.pmDeleteOtsClick();
    // The delete empties the OTS part, and the create puts in a fresh track at index 0. Index 0 no
    // longer names the track that was handed out.
    view.pmCreateOtsClick();  // a new first track in place of the one handed out
    const Bytes secondBefore = OtsTrackList.Get(0)->Data();
    const fs::path ots = fs::path(WorkFilePath("ots.mid"));
    const Bytes edited = {0x00, 0x93, 0x30, 0x40, 0x00, 0xFF, 0x2F, 0x00};
    testpaths::writeFile(ots, Cat({Chunk("MThd", {0, 0, 0, 1, 0x01, 0xE0}), Chunk("MTrk", edited)}));
    fs::last_write_time(ots, fs::last_write_time(ots) + std::chrono::seconds(5));
    dialogs.ExpectMessage();
    view.Timer1Timer();
    EXPECT_EQ(FormExtEditWait, nullptr);
    // The fresh track is not overwritten. Instead a message says the OTS track was changed.
    EXPECT_EQ(OtsTrackList.Get(0)->Data(), secondBefore);
    ASSERT_EQ(dialogs.texts.size(), 1u);
    EXPECT_NE(dialogs.texts[0].find("OTS track was changed"), std::string::npos);
}

TEST_F(StyleStructTest, CasmEditOpensTheFramesEditorUnlessThereIsNothingToEdit)
{
    Open(Cat({Midi(), CtabCasm()}));
    TFormStyleStruct& view = ShowStruct();
    std::vector<std::string> shown;
    // The runner records the editor's object name in place of running it modally, so the test does
    // not block.
    window->ModalWindowRunner = [&](QWidget& editor) { shown.push_back(editor.objectName().toStdString()); };
    view.ButtonEditCASMClick();
    // The editor's posted work must run while the main window still exists.
    QCoreApplication::processEvents();  // the editor's posted work runs while the main window is there
    EXPECT_EQ(shown, std::vector<std::string>{"FormBrevanto2"});
    // With the CASM list empty there is nothing to edit, so no second editor is shown.
    CasmList.Clear();
    view.ButtonEditCASMClick();
    EXPECT_EQ(shown.size(), 1u);
}

TEST_F(StyleStructTest, ExternalMidiEditIsReadBackIntoTheStyle)
{
    Open(Cat({Midi(), CtabCasm()}));
    TFormStyleStruct& view = ShowStruct();
    TRecordingOpener opener;
    // The whole MIDI part is handed out as style.mid.
    view.ButtonEditMidiClick();
    const fs::path mid = fs::path(WorkFilePath("style.mid"));
    ASSERT_EQ(opener.urls.size(), 1u);
    EXPECT_EQ(opener.urls[0].toLocalFile().toStdString(), mid.string());
    const Bytes edited = MidiFile({Marker("SFF1"), Marker("Main B"), {0x00, 0x90, 0x3C, 0x64}});
    testpaths::writeFile(mid, edited);
    fs::last_write_time(mid, fs::last_write_time(mid) + std::chrono::seconds(5));
    view.Timer1Timer();
    EXPECT_EQ(FormExtEditWait, nullptr);
    EXPECT_FALSE(fs::exists(mid));
    // 22 is the 14-byte MThd chunk plus the 8-byte id and length of MTrk. TrackLength counts only
    // the track's event bytes.
    EXPECT_EQ(window->StyleEvents->TrackLength, edited.size() - 22);
    EXPECT_EQ(GetStyleParts().Bits, 1u << 6);  // Main B
    // Main B is now in the MIDI part, while the CASM still names only Main A. Its box turns the
    // yellow that AreasShowTheStyleParts expects Main B not to have there.
    EXPECT_EQ(view.FrameStyleParts->Boxes[6]->palette().color(QPalette::Window), QColor(255, 255, 0));
    EXPECT_TRUE(window->mCreateCASM->isEnabled());
}

TEST_F(StyleStructTest, ExternalMidiEditOfAVanishedFileChangesNothing)
{
    Open(Cat({Midi(), CtabCasm()}));
    TFormStyleStruct& view = ShowStruct();
    TRecordingOpener opener;
    view.ButtonEditMidiClick();
    ASSERT_NE(FormExtEditWait, nullptr);
    // -1 marks the whole MIDI part rather than an OTS track.
    EXPECT_EQ(view.ExtEditTrack, -1);
    const uint32_t length = window->StyleEvents->TrackLength;
    fs::remove(fs::path(WorkFilePath("style.mid")));
    dialogs.ExpectMessage();
    view.Timer1Timer();
    EXPECT_EQ(FormExtEditWait, nullptr);
    ASSERT_EQ(dialogs.texts.size(), 1u);
    // rfind with position 0 checks that the text starts with this prefix, since a detail may
    // follow it.
    EXPECT_EQ(dialogs.texts[0].rfind("Unable to open the file...", 0), 0u);
    EXPECT_EQ(window->StyleEvents->TrackLength, length);
}

TEST_F(StyleStructTest, ClosingTheWindowEndsItsExternalEdit)
{
    Open(Cat({Midi(), CtabCasm(), AddOns()}));
    TFormStyleStruct& view = ShowStruct();
    TRecordingOpener opener;
    // The opener reports that it opened the file, so a watch starts.
    opener.answer = true;
    SelectOts(view, 0);
    view.pmEditTrackExternClick();
    ASSERT_NE(FormExtEditWait, nullptr);
    // Closing the window also ends the watch and closes the wait form.
    view.close();
    QCoreApplication::processEvents();
    EXPECT_EQ(FormExtEditWait, nullptr);
    EXPECT_EQ(FormStyleStruct, nullptr);
    EXPECT_TRUE(fs::exists(fs::path(WorkFilePath("ots.mid"))));  // the working file stays

    // Without an opener that takes the file nothing is watched, and the user
    // is told so.
    opener.answer = false;
    TFormStyleStruct& again = ShowStruct();
    SelectOts(again, 0);
    dialogs.ExpectMessage();
    again.pmEditTrackExternClick();
    EXPECT_EQ(FormExtEditWait, nullptr);
    ASSERT_EQ(dialogs.texts.size(), 1u);
    // The message is the fixed text, a newline, and the path of the working file.
    EXPECT_EQ(dialogs.texts[0], "No program could open the file...\n" + (fs::path(WorkFilePath("ots.mid"))).string());
}

TEST_F(StyleStructTest, MdbEditorCancelKeepsTheStyleRecords)
{
    Open(Cat({Midi(), CtabCasm(), AddOns()}));
    TFormStyleStruct& view = ShowStruct();
    dialogs.Then([](QDialog& dialog) {
        auto& editor = static_cast<TFormMdbEditor&>(dialog);
        EXPECT_EQ(FormMdbEditor, &editor);
        // The record is deleted in the editor only. Cancel then discards that deletion, so the
        // style keeps its one record.
        editor.DeleteClick();
        editor.ButtonCancel->click();
        return int(mrCancel);
    });
    view.ButtonEditMDBClick();
    EXPECT_EQ(FormMdbEditor, nullptr);
    ASSERT_EQ(FnrpList.Count(), 1);
    EXPECT_EQ(FnrpList.Get(0)->SongTitle, "Song");
}

TEST_F(StyleStructTest, MdbEditorKeepsItsColumnWidths)
{
    Open(Cat({Midi(), CtabCasm(), AddOns()}));
    TFormStyleStruct& view = ShowStruct();
    dialogs.Then([](QDialog& dialog) {
        auto& editor = static_cast<TFormMdbEditor&>(dialog);
        // The editor is shown so its header sections have real sizes to resize and read.
        editor.show();
        editor.ListView->header()->resizeSection(3, 222);
        editor.ButtonOK->click();
        return int(mrOk);
    });
    view.ButtonEditMDBClick();
    // Section 3 is stored under the key "ListView1_col4", so the key numbers columns from 1.
    EXPECT_EQ(SettingsIni->ReadInteger("FormMdbEditor", "ListView1_col4", 0), 222);
    dialogs.Then([](QDialog& dialog) {
        auto& editor = static_cast<TFormMdbEditor&>(dialog);
        editor.show();
        // The next editor restores the width saved when the first one closed with OK.
        EXPECT_EQ(editor.ListView->header()->sectionSize(3), 222);
        return int(mrCancel);
    });
    view.ButtonEditMDBClick();
}

TEST_F(StyleStructTest, WindowIsReopenedAtStartWhenItWasOpenAtExit)
{
    ShowStruct();
    window->close();
    // Destroying the window is what ends the run, and the window was open at that moment, so the
    // setting is stored as true.
    window.reset();
    EXPECT_EQ(FormStyleStruct, nullptr);
    {
        // The ini object is scoped so it is released before the main window starts again.
        TFastIniFile ini(IniPath());
        EXPECT_TRUE(ini.ReadBool("Main", "StyleStruct", false));
    }
    window = StartMainWindow();
    EXPECT_NE(FormStyleStruct, nullptr);
}

TEST_F(StyleStructTest, OpeningAStyleRefillsTheWindow)
{
    TFormStyleStruct& view = ShowStruct();
    // The window is already open, and opening a style refills it without a reopen.
    Open(Cat({Midi(), CtabCasm(), AddOns()}));
    EXPECT_TRUE(Shown(view.OtsArea));
    EXPECT_TRUE(Shown(view.CasmArea));
    // The CASM editors' save reaches the window through the main window,
    // which reads the CASM written again.
    const Bytes saved = Ctb2Casm();
    testpaths::writeFile(CasmWorkFilePath(), saved);
    // OnCasmSaved rereads the CASM work file, so the info shows the new kind and length.
    window->OnCasmSaved();
    EXPECT_EQ(view.CasmArea.Info->text(), "SFF2 (" + QString::number(saved.size()) + " bytes)");
}

TEST_F(StyleStructTest, AFailedOpenShowsNoneOfThePreviousStylesParts)
{
    Open(Cat({Midi(), CtabCasm(), AddOns()}));
    TFormStyleStruct& view = ShowStruct();
    ASSERT_TRUE(Shown(view.OtsArea));
    ASSERT_NE(view.MidiArea.Info->text(), "");

    // A MIDI part cut short: read as far as it goes, not the style it was.
    Bytes broken = Midi();
    // Cutting six bytes off the end leaves the MIDI part short, so the open cannot read it as a
    // whole style.
    broken.resize(broken.size() - 6);
    Open(broken, "broken.sty");
    EXPECT_FALSE(window->StyleCommands.MidiPartRead);
    EXPECT_EQ(view.windowTitle(), "Style structure: broken.sty");
    // The MIDI area is emptied and its Export and Edit buttons are disabled, so nothing of the
    // previous style remains.
    EXPECT_EQ(view.MidiArea.Info->text(), "");
    EXPECT_FALSE(view.MidiArea.Export->isEnabled());
    EXPECT_FALSE(view.MidiArea.Edit->isEnabled());
    for (const auto* area : {&view.OtsArea, &view.MdbArea, &view.MhArea})
        EXPECT_FALSE(Shown(*area));
    // The CASM stays loaded after a failed open, and the window says so.
    EXPECT_TRUE(Shown(view.CasmArea));

    // A good open afterwards shows the add-on areas and the MIDI info again.
    Open(Cat({Midi(), CtabCasm(), AddOns()}), "again.sty");
    EXPECT_TRUE(Shown(view.OtsArea));
    EXPECT_NE(view.MidiArea.Info->text(), "");
}

}  // namespace
