// Save as, export and import through the main window, and the batch
// conversion of the command line run as the program itself.
#include "AppTestSupport.h"

#include "app/UFExport.h"
#include "app/UMain.h"
#include "model/AddData.h"
#include "model/BankEvents.h"
#include "model/CasmStruct.h"
#include "model/Fnr.h"
#include "model/MemStream.h"
#include "model/MidiEvent.h"
#include "model/Ots.h"
#include "services/Func.h"
#include "services/StyleOpen.h"
#include "services/StyleSave.h"
#include "services/WorkFolder.h"

#include "../model/CasmTestData.h"

#include "../model/CasmTestData.h"

#include <QAction>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProcessEnvironment>

#include <cstring>
#include <algorithm>
#include <filesystem>
#include <memory>

using testpaths::readFile;
using testpaths::writeFile;
using Bytes = std::vector<unsigned char>;
namespace fs = std::filesystem;

namespace {

// Scripted modal dialogs that also answer the file dialogs.
class TScriptedFiles : public TScriptedDialogs {
public:
    struct FileAnswer {
        std::string name;  // empty: cancelled
        int filterIndex = 1;
    };
    bool SaveFile(QWidget*, TFileDialogRequest& request) override { return Answer(request); }
    bool OpenFile(QWidget*, TFileDialogRequest& request) override { return Answer(request); }

    std::deque<FileAnswer> files;
    std::vector<TFileDialogRequest> asked;
    // The text of every message box shown, title first.
    std::vector<std::string> messages;

    // The next message box is answered and its text recorded.
    void ThenMessage()
    {
        Then([this](QDialog& dialog) {
            std::string text = dialog.windowTitle().toStdString();
            for (const QLabel* label : dialog.findChildren<QLabel*>())
                text += "|" + label->text().toStdString();
            messages.push_back(text);
            return int(mrOk);
        });
    }

private:
    bool Answer(TFileDialogRequest& request)
    {
        asked.push_back(request);
        if (files.empty()) {
            ADD_FAILURE() << "unexpected file dialog " << request.Title.toStdString();
            return false;
        }
        FileAnswer answer = files.front();
        files.pop_front();
        if (answer.name.empty())
            return false;
        request.FileName = QString::fromStdString(answer.name);
        request.FilterIndex = answer.filterIndex;
        return true;
    }
};

uint32_t Be32(const unsigned char* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// The MIDI part's end and the "CASM" chunk of a style file.
bool SplitStyle(const Bytes& file, size_t& midiEnd, Bytes& casm)
{
    TMemStream stream(std::vector<uint8_t>(file.begin(), file.end()));
    MIDI_EVENT_LIST list;
    if (list.LoadFromStream(stream) != SMF_OK)
        return false;
    midiEnd = stream.Position();
    if (file.size() < midiEnd + 8 || std::memcmp(file.data() + midiEnd, "CASM", 4) != 0)
        return false;
    size_t end = midiEnd + 8 + Be32(file.data() + midiEnd + 4);
    casm.assign(file.begin() + long(midiEnd), file.begin() + long(end));
    return true;
}

class StyleCommandsTest : public AppTest {
protected:
    void TearDown() override
    {
        if (window) {
            window->RememberSavedStyle();  // the test's edits go unasked
            window->close();
        }
        window.reset();
        OtsTrackList.Clear();
        CasmList.Clear();
        AddDataLayout.Clear();
        AppTest::TearDown();
    }

    void Start() { window = StartMainWindow(); }

    void Open(const fs::path& path)
    {
        window->OpenDialogFileName = path.string();
        window->OpenStyleFile();
    }

    // Save as with the dialog answering name and type; the success or
    // error message is recorded.
    void SaveAs(const std::string& name, int type)
    {
        dialogs.files.push_back({name, type});
        dialogs.ThenMessage();
        window->mSaveasClick();
    }

    TScriptedFiles dialogs;
    std::unique_ptr<TMain> window;
};

}  // namespace

TEST_F(StyleCommandsTest, EveryRealStyleSavedAsItsOwnTypeIsByteIdentical)
{
    REQUIRE_STYLES();
    Start();
    for (const fs::path& path : testpaths::styleFiles()) {
        Open(path);
        ASSERT_TRUE(window->mSaveas->isEnabled()) << path;
        const std::string target = (temp / ("saved_" + path.filename().string())).string();
        SaveAs(target, StyleSaveTypeOfName(path.string()));
        ASSERT_TRUE(fs::exists(target)) << path << ": " << dialogs.messages.back();
        EXPECT_EQ(readFile(target), readFile(path)) << path;
        EXPECT_EQ(File1, target) << "a saved file goes first in the recent files";
        EXPECT_TRUE(window->windowTitle().endsWith(QString::fromStdString(target)));
    }
}

TEST_F(StyleCommandsTest, SaveTypesAndTheirParts)
{
    REQUIRE_STYLES();
    Start();
    const fs::path style = testpaths::stylesDir() / "ContempRock.S568.sty";
    const Bytes file = readFile(style);
    size_t midiEnd = 0;
    Bytes casm;
    ASSERT_TRUE(SplitStyle(file, midiEnd, casm));
    Open(style);

    // A MIDI file of a ".sty" name gets ".mid" after the whole name.
    SaveAs((temp / "a.sty").string(), 1);
    EXPECT_EQ(readFile(temp / "a.sty.mid"), Bytes(file.begin(), file.begin() + long(midiEnd)));
    EXPECT_NE(dialogs.messages.back().find("Saved as a MIDI SMF0 file..."), std::string::npos);

    // Another style type keeps every chunk; the name gets the type's extension.
    SaveAs((temp / "b.sty").string(), 4);
    EXPECT_EQ(readFile(temp / "b.sty.prs"), file);
    EXPECT_NE(dialogs.messages.back().find("Saved as a SFF style file ..."), std::string::npos);

    // "Yamaha styles (*.sty)" writes the MIDI part and the CASM, and keeps
    // the style's OTS and MDB chunks after them: dropping them would lose
    // the one-touch settings and the music finder records.
    SaveAs((temp / "sty.sty").string(), 2);
    EXPECT_EQ(readFile(temp / "sty.sty"), file);
    for (const char* id : {"OTSc", "FNRc"})
        EXPECT_NE(std::search(file.begin() + long(midiEnd + casm.size()), file.end(), id, id + 4), file.end()) << id;

    // Lists as the open read them hold what the style had, and a save takes
    // the add-on chunks from "#casmadd.dat"; lists changed since are
    // written in its place.
    EXPECT_EQ(AddDataBytes(), Bytes(file.begin() + long(midiEnd + casm.size()), file.end()));
    fs::remove(fs::path(CasmAddWorkFilePath()));
    SaveAs((temp / "c.sty").string(), 2);
    EXPECT_EQ(readFile(temp / "c.sty"), Bytes(file.begin(), file.begin() + long(midiEnd + casm.size())))
        << "with the lists unchanged and no add-on file, no add-on chunk";
    OtsTrackList.Clear();
    FnrpList.Clear();
    AddDataLayout.Clear();
    SaveAs((temp / "e.sty").string(), 2);
    EXPECT_EQ(readFile(temp / "e.sty").size(), midiEnd + casm.size()) << "empty lists write nothing";
}

TEST_F(StyleCommandsTest, AFailedSaveLeavesTheOldFileWholeAndSaysSo)
{
    REQUIRE_STYLES();
    Start();
    Open(testpaths::stylesDir() / "Samba_3.S506.STY");
    const Bytes old = {'o', 'l', 'd'};
    writeFile(temp / "keep.sty", old);
    fs::remove(fs::path(CasmWorkFilePath()));
    SaveAs((temp / "keep.sty").string(), 2);
    EXPECT_EQ(readFile(temp / "keep.sty"), old);
    EXPECT_NE(dialogs.messages.back().find("The CASM section is not found..."), std::string::npos);
    EXPECT_NE(dialogs.messages.back().find("#casm.csm"), std::string::npos);
    EXPECT_NE(File1, (temp / "keep.sty").string()) << "a failed save is no recent file";

    // A target that cannot be replaced.
    fs::create_directories(temp / "dir.mid" / "x");
    SaveAs((temp / "dir.mid").string(), 1);
    EXPECT_TRUE(fs::is_directory(temp / "dir.mid" / "x"));
    EXPECT_NE(dialogs.messages.back().find("Write error"), std::string::npos);
}

namespace {

// A small style of the given CASM channel with OTS and MDB chunks after
// its CASM, and what may follow them.
Bytes SmallStyle(uint8_t channel, const std::string& title, const Bytes& more = {})
{
    using namespace casmtest;
    const Bytes events = {0x00, 0xFF, 0x06, 0x04, 'S', 'F', 'F', '2', 0x00, 0x90, 0x3C, 0x64,
                          0x60, 0x80, 0x3C, 0x00, 0x00, 0xFF, 0x2F, 0x00};
    Bytes midi = Cat({Text("MThd"), {0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xE0}, Text("MTrk")});
    PutLong(midi, uint32_t(events.size()));
    const Bytes mdb = Chunk("FNRc", Chunk("FNRP", Cat({{0x07, 0xA1, 0x20, 4, 4}, Chunk("Mnam", Text(title)),
                                                       Chunk("Gnam", Text("Pop")), Chunk("Kwd1", {}),
                                                       Chunk("Kwd2", {})})));
    return Cat({midi, events, Chunk("CASM", Group("Main A", {Chunk("Ctb2", Record(47, channel))})),
                Chunk("OTSc", Chunk("MTrk", {0x00, 0xC0, channel, 0x00, 0xFF, 0x2F, 0x00})), mdb, more});
}

}  // namespace

TEST_F(StyleCommandsTest, ACasmThatCannotBeCopiedIsToldAndNoSaveWritesThePreviousStyle)
{
    Start();
    const fs::path a = temp / "a.sty";
    const fs::path b = temp / "b.sty";
    writeFile(a, SmallStyle(1, "Style A"));
    writeFile(b, SmallStyle(9, "Style B"));
    Open(a);
    ASSERT_TRUE(window->HasCasmForEditing());
    // The working file cannot be replaced (as on a full disk or a folder
    // that cannot be written): the next open cannot copy its CASM.
    fs::permissions(fs::path(CasmWorkFilePath()), fs::perms::owner_read);
    dialogs.ThenMessage();
    Open(b);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    const std::string& told = dialogs.messages.back();
    EXPECT_EQ(told.rfind("Error|", 0), 0u) << told;
    EXPECT_NE(told.find(CasmWorkFilePath()), std::string::npos) << told;
    EXPECT_NE(told.find("Permission denied"), std::string::npos) << told;

    // Nothing of A stays with B's MIDI part.
    EXPECT_FALSE(window->HasCasmForEditing());
    EXPECT_FALSE(window->mExport->isEnabled());
    EXPECT_EQ(CasmList.Count(), 0);
    EXPECT_EQ(OtsTrackList.Count(), 0);
    EXPECT_EQ(FnrpList.Count(), 0);
    EXPECT_FALSE(fs::exists(CasmWorkFilePath()));
    EXPECT_FALSE(fs::exists(CasmAddWorkFilePath()));
    // A save as a style stops at the missing CASM, structure window open or not.
    SaveAs((temp / "mixed.sty").string(), 2);
    EXPECT_FALSE(fs::exists(temp / "mixed.sty"));
    EXPECT_NE(dialogs.messages.back().find("The CASM section is not found..."), std::string::npos);
    QWidget structure(window.get(), Qt::Window);
    structure.setObjectName("FormStyleStruct");
    structure.show();
    SaveAs((temp / "mixed.sty").string(), 2);
    EXPECT_FALSE(fs::exists(temp / "mixed.sty"));
    // B's MIDI part alone saves.
    SaveAs((temp / "b.mid").string(), 1);
    const Bytes whole = readFile(b);
    EXPECT_EQ(readFile(temp / "b.mid"), Bytes(whole.begin(), whole.begin() + 8 + 6 + 8 + 20));
}

namespace {

// Working files that cannot be removed, as in a folder that cannot be
// written (where root could remove them all the same).
class TFailingRemoval {
public:
    TFailingRemoval()
    {
        SetWorkFileRemoval([this](const std::string& path) {
            tried.push_back(path);
            return false;
        });
    }
    ~TFailingRemoval() { SetWorkFileRemoval(nullptr); }
    std::vector<std::string> tried;
};

// The style up to the end of its CASM: no add-on chunks.
Bytes WithoutAddOn(const Bytes& style)
{
    size_t midiEnd = 0;
    Bytes casm;
    EXPECT_TRUE(SplitStyle(style, midiEnd, casm));
    return Bytes(style.begin(), style.begin() + long(midiEnd + casm.size()));
}

}  // namespace

TEST_F(StyleCommandsTest, WorkingFilesLeftByAnotherStyleAreNeverSavedExportedOrConverted)
{
    Start();
    const fs::path a = temp / "a.sty";
    const fs::path b = temp / "b.sty";
    writeFile(a, SmallStyle(1, "Style A"));
    writeFile(b, SmallStyle(9, "Style B"));
    Open(a);
    const Bytes casmOfA = readFile(CasmWorkFilePath());
    const Bytes addOfA = readFile(CasmAddWorkFilePath());
    // The working folder cannot be written: B's chunks cannot replace A's
    // files, and A's files cannot be removed.
    for (const std::string& path : {CasmWorkFilePath(), CasmAddWorkFilePath()})
        fs::permissions(path, fs::perms::owner_read);
    {
        TFailingRemoval removal;
        dialogs.ThenMessage();
        Open(b);
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages.back().rfind("Error|", 0), 0u) << dialogs.messages.back();
        ASSERT_FALSE(removal.tried.empty());
        ASSERT_EQ(readFile(CasmWorkFilePath()), casmOfA) << "A's files are still there";
        ASSERT_EQ(readFile(CasmAddWorkFilePath()), addOfA);
        EXPECT_EQ(CasmList.Count(), 0);
        EXPECT_EQ(OtsTrackList.Count(), 0);

        // Save as a style says why and writes nothing, structure window
        // open or not.
        SaveAs((temp / "mixed.sty").string(), 2);
        EXPECT_FALSE(fs::exists(temp / "mixed.sty"));
        const std::string why = dialogs.messages.back();
        EXPECT_EQ(why.rfind("The CASM section is not found...|", 0), 0u) << why;
        EXPECT_NE(why.find("could not be copied"), std::string::npos) << why;
        EXPECT_NE(why.find(CasmWorkFilePath() + "\nPermission denied"), std::string::npos) << why;
        EXPECT_NE(why.find("Nothing was saved"), std::string::npos) << why;
        QWidget structure(window.get(), Qt::Window);
        structure.setObjectName("FormStyleStruct");
        structure.show();
        SaveAs((temp / "mixed.prs").string(), 4);
        EXPECT_FALSE(fs::exists(temp / "mixed.prs"));
        structure.close();

        // Export to writes the MIDI part and neither of A's parts.
        dialogs.Then([](QDialog& dialog) {
            auto& form = static_cast<TFormExport&>(dialog);
            EXPECT_FALSE(form.GroupAdd->isVisibleTo(&form)) << "B's add-on data was not copied";
            return int(mrOk);
        });
        dialogs.ThenMessage();  // why the CASM is missing
        dialogs.ThenMessage();  // "Unable to save..."
        window->mExportClick();
        EXPECT_TRUE(dialogs.answers.empty());
        EXPECT_FALSE(fs::exists(temp / "#b.csm"));
        EXPECT_FALSE(fs::exists(temp / "#b.add"));

        // A conversion finds no CASM to start from: no dialog, nothing loaded.
        window->mSFF2toSFF1Click();
        window->mSFF1toSFF2Click();
        EXPECT_EQ(CasmList.Count(), 0);
        EXPECT_FALSE(window->mSFF2toSFF1->isEnabled());
        EXPECT_FALSE(window->HasCasmForEditing());

        // B's MIDI part alone saves.
        SaveAs((temp / "b.mid").string(), 1);
        const Bytes whole = readFile(b);
        EXPECT_EQ(readFile(temp / "b.mid"), Bytes(whole.begin(), whole.begin() + 8 + 6 + 8 + 20));
    }

    // The folder can be written again but A's add-on file not removed: a
    // style without add-on chunks gets none of A's.
    for (const std::string& path : {CasmWorkFilePath(), CasmAddWorkFilePath()})
        fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    Open(a);
    const fs::path c = temp / "c.sty";
    writeFile(c, WithoutAddOn(SmallStyle(5, "Style C")));
    {
        TFailingRemoval removal;
        Open(c);
        ASSERT_EQ(readFile(CasmAddWorkFilePath()), addOfA);
        ASSERT_TRUE(window->HasCasmForEditing());
        SaveAs((temp / "c2.sty").string(), 2);
        EXPECT_EQ(readFile(temp / "c2.sty"), readFile(c)) << dialogs.messages.back();
        dialogs.Then([](QDialog& dialog) {
            auto& form = static_cast<TFormExport&>(dialog);
            EXPECT_FALSE(form.GroupAdd->isVisibleTo(&form)) << "C has no add-on data";
            return int(mrOk);
        });
        dialogs.ThenMessage();
        window->mExportClick();
        EXPECT_FALSE(fs::exists(temp / "#c.add"));
        const Bytes styleC = readFile(c);
        EXPECT_EQ(readFile(temp / "#c.csm"), Bytes(styleC.begin() + 8 + 6 + 8 + 20, styleC.end()));
    }
}

TEST_F(StyleCommandsTest, ACasmFileThatCannotBeCopiedIsToldAndTheStyleKeepsItsOwn)
{
    Start();
    writeFile(temp / "a.sty", SmallStyle(1, "Style A"));
    Open(temp / "a.sty");
    const Bytes own = readFile(CasmWorkFilePath());
    const fs::path other = temp / "other.csm";
    writeFile(other, casmtest::Chunk("CASM", casmtest::Group("Main B", {casmtest::Chunk("Ctb2", casmtest::Record(47, 9))})));
    fs::permissions(fs::path(CasmWorkFilePath()), fs::perms::owner_read);
    dialogs.ThenMessage();
    EXPECT_FALSE(window->LoadCasmFile(other.string()));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_NE(dialogs.messages.back().find(CasmWorkFilePath() + "\nPermission denied"), std::string::npos)
        << dialogs.messages.back();
    EXPECT_EQ(readFile(CasmWorkFilePath()), own);
    EXPECT_EQ(CasmList.ToBytes(), own);
}

TEST_F(StyleCommandsTest, AnAddOnChunkThatDoesNotReadIsToldAndSavedBackWhole)
{
    Start();
    // A title longer than the record reader takes, then chunks this program
    // does not know. Saved again and again, every byte stays.
    const Bytes style = SmallStyle(1, std::string(5000, 'T'),
                                   casmtest::Cat({casmtest::Chunk("AASM", Bytes(4000, 0xA5)),
                                                  casmtest::Chunk("AFil", Bytes(900, 0x5A))}));
    writeFile(temp / "long.sty", style);
    dialogs.ThenMessage();
    Open(temp / "long.sty");
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_NE(dialogs.messages.back().find("does not read whole: FNRc"), std::string::npos)
        << dialogs.messages.back();

    SaveAs((temp / "once.sty").string(), 2);
    EXPECT_EQ(readFile(temp / "once.sty"), style);
    dialogs.ThenMessage();
    Open(temp / "once.sty");
    SaveAs((temp / "twice.sty").string(), 2);
    EXPECT_EQ(readFile(temp / "twice.sty"), style);
    // Written from the lists, the chunks kept unread are the same bytes.
    Bytes casm, addOns;
    ASSERT_TRUE(casmtest::SplitStyle(style, casm, addOns));
    EXPECT_EQ(AddDataBytes(), addOns);
}

TEST_F(StyleCommandsTest, ASaveOntoAReadOnlyFileNamesTheFileAndTheReason)
{
    REQUIRE_STYLES();
    Start();
    Open(testpaths::stylesDir() / "Samba_3.S506.STY");
    const Bytes old = {'o', 'l', 'd'};
    const fs::path target = temp / "readonly.sty";
    writeFile(target, old);
    fs::permissions(target, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    SaveAs(target.string(), 2);
    EXPECT_EQ(readFile(target), old);
    const std::string& message = dialogs.messages.back();
    EXPECT_EQ(message.rfind("Write error|", 0), 0u) << message;
    EXPECT_NE(message.find(target.string()), std::string::npos) << message;
    EXPECT_NE(message.find("Permission denied"), std::string::npos) << message;
    EXPECT_NE(File1, target.string()) << "a failed save is no recent file";
}

TEST_F(StyleCommandsTest, ExportThenImportGivesTheSameStyle)
{
    REQUIRE_STYLES();
    Start();
    const fs::path style = testpaths::stylesDir() / "USPop.S591.sst";
    fs::copy_file(style, temp / "Pop.sst");
    Open(temp / "Pop.sst");
    ASSERT_TRUE(window->mExport->isEnabled());

    dialogs.Then([](QDialog& dialog) {
        auto& form = static_cast<TFormExport&>(dialog);
        EXPECT_TRUE(form.GroupAdd->isVisibleTo(&form)) << "the style has add-on data";
        return int(mrOk);
    });
    dialogs.ThenMessage();
    window->mExportClick();
    EXPECT_EQ(FormExport, nullptr);
    for (const char* name : {"#Pop.mid", "#Pop.csm", "#Pop.add"})
        ASSERT_TRUE(fs::exists(temp / name)) << name;
    EXPECT_EQ(window->ImportExportCsm, (temp / "#Pop.csm").string());

    // Another style in between, then the parts back.
    Open(testpaths::stylesDir() / "Samba_3.S506.STY");
    dialogs.ThenResult(mrOk);  // the import dialog, preset with the exported names
    dialogs.ThenMessage();
    window->mImportClick();
    EXPECT_NE(dialogs.messages.back().find("Files are imported"), std::string::npos);
    EXPECT_GT(OtsTrackList.Count(), 0) << "the add-on file is read, not only copied";
    const Bytes addOns = readFile(temp / "#Pop.add");
    EXPECT_EQ(window->StatusPanels[4]->text(), "Add Len: " + QString::number(addOns.size()));
    EXPECT_FALSE(window->AddOnListsEdited()) << "the lists read are the imported file's";
    SaveAs((temp / "again.sst").string(), 5);
    EXPECT_EQ(readFile(temp / "again.sst"), readFile(style));
    // Written from the lists, the chunks are the same.
    EXPECT_EQ(AddDataBytes(), addOns);
}

TEST_F(StyleCommandsTest, AFailedImportLeavesTheStyleAsItWas)
{
    REQUIRE_STYLES();
    Start();
    const fs::path style = testpaths::stylesDir() / "OrganBallad.S043.bcs";
    Open(style);
    const int events = window->StyleEvents->Count();
    const int groups = CasmList.Count();
    const int tracks = OtsTrackList.Count();
    const Bytes casm = readFile(fs::path(CasmWorkFilePath()));
    const Bytes add = readFile(fs::path(CasmAddWorkFilePath()));

    testpaths::writeText(temp / "bad.mid", "not a MIDI file");
    testpaths::writeText(temp / "bad.csm", "CASM");
    testpaths::writeText(temp / "bad.add", "OTSc");
    fs::copy_file(style, temp / "good.mid");
    {
        TMemStream one(std::vector<uint8_t>(casm.begin(), casm.end()));
        writeFile(temp / "good.csm", casm);
    }
    const struct {
        const char* what;
        const char *mid, *csm, *add;
        const char* message;
    } cases[] = {
        {"a MIDI part that does not read", "bad.mid", "good.csm", "", "Wrong data in file...Position:"},
        {"a missing MIDI file", "none.mid", "good.csm", "", "Unable to open the file..."},
        {"a CASM that does not read", "good.mid", "bad.csm", "", "bad.csm"},
        {"a missing CASM file", "good.mid", "none.csm", "", "Unable to open the file..."},
        {"add-on data that does not read", "good.mid", "good.csm", "bad.add", "Unable to read from file..."},
    };
    for (const auto& c : cases) {
        window->ImportExportMid = (temp / c.mid).string();
        window->ImportExportCsm = (temp / c.csm).string();
        window->ImportExportAdd = *c.add ? (temp / c.add).string() : "";
        dialogs.ThenResult(mrOk);
        dialogs.ThenMessage();
        window->mImportClick();
        EXPECT_NE(dialogs.messages.back().find(c.message), std::string::npos) << c.what << ": "
                                                                             << dialogs.messages.back();
        EXPECT_EQ(window->StyleEvents->Count(), events) << c.what;
        EXPECT_EQ(CasmList.Count(), groups) << c.what;
        EXPECT_EQ(OtsTrackList.Count(), tracks) << c.what;
        EXPECT_EQ(readFile(fs::path(CasmWorkFilePath())), casm) << c.what;
        EXPECT_EQ(readFile(fs::path(CasmAddWorkFilePath())), add) << c.what;
    }

    // Cancel changes nothing and shows nothing more.
    dialogs.ThenResult(mrCancel);
    window->mImportClick();
    EXPECT_TRUE(dialogs.answers.empty());
}

TEST_F(StyleCommandsTest, PartDialogsAskOnlyForAMissingMidiOrCasmName)
{
    Start();
    std::string folder = temp.folderText();
    TFormExport form(window.get());
    form.Folder = &folder;
    form.EditCasm->setText("c.csm");
    dialogs.files.push_back({""});  // the MIDI browse is cancelled
    form.ActionClick();
    EXPECT_EQ(form.result(), mrOk) << "the dialog closes with 1 even so";
    EXPECT_TRUE(form.EditMidi->text().isEmpty());
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].Title, "MIDI filename to export style midi part to ...");

    form.EditMidi->setText("m.mid");
    form.EditCasm->clear();
    dialogs.files.push_back({(temp / "sub" / "part").string()});
    form.ActionClick();
    EXPECT_EQ(form.EditCasm->text().toStdString(), (temp / "sub" / "part.csm").string())
        << "a name without extension gets the part's own";
    EXPECT_EQ(folder, (temp / "sub").string() + "/");
}

namespace {

struct ProgramRun {
    int exitCode = -1;
    bool finished = false;
    std::string errors;
};

// The program in a folder of its own, without any display.
ProgramRun RunProgram(const QStringList& arguments, const fs::path& folder, const fs::path& dataHome)
{
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        env.remove(name);
    env.insert("XDG_DATA_HOME", QString::fromStdString(dataHome.string()));
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(QString::fromStdString(folder.string()));
    program.start(BREVANTO_PROGRAM, arguments);
    ProgramRun run;
    run.finished = program.waitForFinished(60000);
    if (!run.finished) {
        program.kill();
        program.waitForFinished();
        return run;
    }
    run.exitCode = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    run.errors = program.readAllStandardError().toStdString();
    return run;
}

Bytes ExpectedBatchOutput(const Bytes& file, bool withCasm)
{
    TMemStream stream(std::vector<uint8_t>(file.begin(), file.end()));
    MIDI_EVENT_LIST list;
    EXPECT_EQ(list.LoadFromStream(stream), SMF_OK);
    RemoveBankEvents(list);
    TMemStream midi;
    list.SaveToStream(midi);
    Bytes out(midi.Bytes().begin(), midi.Bytes().end());
    if (withCasm) {
        size_t midiEnd = 0;
        Bytes casm;
        EXPECT_TRUE(SplitStyle(file, midiEnd, casm));
        out.insert(out.end(), casm.begin(), casm.end());
    }
    return out;
}

}  // namespace

TEST_F(AppTest, BatchConversionRunsHeadlessAndReportsByItsExitCode)
{
    REQUIRE_STYLES();
    const fs::path work = temp / "work";
    fs::create_directories(work);
    const fs::path data = temp / "xdg";
    const fs::path styles = testpaths::stylesDir();

    // A ".sty" in a folder whose path holds a blank, split as a desktop hands it over.
    fs::create_directories(temp / "my styles");
    fs::copy_file(styles / "ContempRock.S568.sty", temp / "my styles" / "Rock.sty");
    const std::string rock = (temp / "my styles" / "Rock.sty").string();
    const size_t blank = rock.find(' ');
    ProgramRun run = RunProgram({QString::fromStdString(rock.substr(0, blank)),
                                 QString::fromStdString(rock.substr(blank + 1)), "br"},
                                work, data);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    ASSERT_TRUE(fs::exists(work / "_Rock.sty")) << run.errors;
    EXPECT_EQ(readFile(work / "_Rock.sty"), ExpectedBatchOutput(readFile(styles / "ContempRock.S568.sty"), true));

    // Another type: the MIDI part alone.
    run = RunProgram({QString::fromStdString((styles / "BritRockPop7.T310.prs").string()), "br"}, work, data);
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(readFile(work / "_BritRockPop7.T310.prs"),
              ExpectedBatchOutput(readFile(styles / "BritRockPop7.T310.prs"), false));

    // A file that is not a style, and a name that is no file: nothing written.
    testpaths::writeText(temp / "notes.sty", "just text");
    run = RunProgram({QString::fromStdString((temp / "notes.sty").string()), "br"}, work, data);
    ASSERT_TRUE(run.finished);
    EXPECT_NE(run.exitCode, 0);
    EXPECT_FALSE(fs::exists(work / "_notes.sty"));
    run = RunProgram({QString::fromStdString((temp / "missing.sty").string()), "br"}, work, data);
    ASSERT_TRUE(run.finished);
    EXPECT_NE(run.exitCode, 0);
    EXPECT_EQ(std::distance(fs::directory_iterator(work), {}), 2) << "only the two conversions are there";
    // Each run had working files of its own, gone when it ended.
    const fs::path copies = data / "Brevanto" / WorkFoldersName;
    ASSERT_TRUE(fs::is_directory(copies));
    EXPECT_TRUE(fs::is_empty(copies));
    EXPECT_FALSE(fs::exists(data / "Brevanto" / CasmWorkFileName));
}

TEST_F(StyleCommandsTest, BytesAfterEndOfTrackHideNeitherTheCasmNorTheAddOnChunks)
{
    using namespace casmtest;
    // A track whose length counts four bytes after End of Track.
    const Bytes midi = MidiFile({Marker("SFF1")});
    Bytes padded = Cat({midi, {0x00, 0x00, 0x00, 0x00}});
    padded[21] = uint8_t(padded[21] + 4);
    const Bytes casm = Chunk("CASM", Group("Main A", {Chunk("Ctab", Record(27, 1))}));
    const Bytes record = Cat({{0x07, 0xA1, 0x20, 4, 4}, Chunk("Mnam", Text("Song")), Chunk("Gnam", Text("Pop")),
                              Chunk("Kwd1", {}), Chunk("Kwd2", {})});
    const Bytes addOn = Cat({Chunk("OTSc", Chunk("MTrk", {0x00, 0xFF, 0x2F, 0x00})), Chunk("FNRc", Chunk("FNRP", record)),
                             Chunk("MHhd", {0, 0, 0, 0, 0, 0, 0, 1}), Chunk("MHtr", {1, 2, 3})});
    const fs::path style = temp / "padded.sty";
    writeFile(style, Cat({padded, casm, addOn}));
    Start();
    Open(style);
    EXPECT_EQ(window->StatusPanels[3]->text(), QString("CASM Len: %1").arg(casm.size()));
    EXPECT_EQ(CasmList.CountCtab(), 1);
    EXPECT_EQ(OtsTrackList.Count(), 1);
    EXPECT_EQ(FnrpList.Count(), 1);

    // Saved, the CASM and the add-on chunks are there byte for byte; the
    // bytes after End of Track are no events and are not written.
    SaveAs((temp / "saved.sty").string(), 2);
    EXPECT_EQ(readFile(temp / "saved.sty"), Cat({midi, casm, addOn})) << dialogs.messages.back();

    // The batch conversion finds the style's own CASM.
    const fs::path folder = temp / "batch";
    fs::create_directories(folder);
    const fs::path old = fs::current_path();
    fs::current_path(folder);
    const bool converted = window->RunBatchConversion(style.string());
    fs::current_path(old);
    EXPECT_TRUE(converted);
    EXPECT_EQ(window->ExitCode, 0);
    EXPECT_EQ(readFile(folder / "_padded.sty"), Cat({midi, casm}));
}

TEST_F(StyleCommandsTest, SaveDialogProposesTheOpenedNameAndMidiOnlyWithoutACasm)
{
    Start();
    window->SaveDialogFolder = temp.folderText();
    window->SaveDialogFilterIndex = 3;
    window->OpenDialogFileName = "/elsewhere/Pop.sty";
    dialogs.files.push_back({""});  // cancelled
    window->mSaveasClick();
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].FileName.toStdString(), temp.folderText() + "Pop.sty");
    EXPECT_EQ(dialogs.asked[0].FilterIndex, 1) << "no CASM is loaded";
    EXPECT_EQ(dialogs.asked[0].Filters.size(), 7);
    EXPECT_TRUE(dialogs.asked[0].AskOverwrite);
    EXPECT_EQ(window->SaveDialogFilterIndex, 3) << "a cancelled dialog keeps the type";
}

TEST_F(StyleCommandsTest, SaveDialogStartsOnTheLastTypeWhenACasmIsLoaded)
{
    REQUIRE_STYLES();
    Start();
    Open(testpaths::styleFiles().front());
    ASSERT_TRUE(window->HasCasmForEditing());
    window->SaveDialogFilterIndex = 3;
    dialogs.files.push_back({""});  // cancelled
    window->mSaveasClick();
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].FilterIndex, 3);
}
