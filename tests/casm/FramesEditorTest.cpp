// The CASM frames editor: loading and saving the whole CASM, the parts
// bookkeeping between groups, channels deleted and cloned in a section
// frame, the close question and the assign dialog.
#include "CasmTestSupport.h"

#include "../model/CasmTestData.h"
#include "casm/UFAssign2.h"
#include "casm/UFBrevanto2.h"
#include "casm/UFCloneChan.h"
#include "casm/UFNoteMute.h"
#include "casm/UFSelectChan.h"
#include "casm/UFStyleParts.h"
#include "casm/UFrChordMute.h"
#include "casm/UFrNoteMute.h"
#include "casm/UFrCseg.h"
#include "casm/UFrCtab.h"
#include "casm/UFrCtb2.h"
#include "model/CasmLoader.h"
#include "model/CasmStruct.h"
#include "model/CtabReader.h"
#include "ui/CasmHost.h"
#include "ui/Keyboard.h"

#include <QCheckBox>
#include <deque>
#include <functional>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QScrollBar>
#include <QTest>

using casmtest::Bytes;
using casmtest::Chunk;
using casmtest::Group;
using casmtest::Record;

namespace {

// Message boxes and questions recorded; questions answered from a list.
class TRecordingSettings : public TWindowSettings {
public:
    // Each message is recorded instead of shown, so tests can compare the exact texts and how many
    // came; the title argument is ignored.
    void ShowErrorMessage(QWidget*, const std::string& text, const std::string&) override { errors.push_back(text); }
    void ShowInfoMessage(QWidget*, const std::string& text, const std::string&) override { infos.push_back(text); }
    // Every question text is recorded, even when it is answered from the queue. Queued answers are
    // used first, in order, one per question; once the queue is empty, every further question gets
    // answerYes. For example, with answers {true, false} and answerYes true, the first question
    // gets Yes, the second No and the third Yes.
    bool YesNoDialog(QWidget*, const std::string& text, const std::string&) override
    {
        questions.push_back(text);
        if (answers.empty())
            return answerYes;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::vector<std::string> errors, infos, questions;
    // The default is No, so a test that scripts nothing declines every question.
    bool answerYes = false;
    // The close tests fill this queue per case and then expect it empty, which proves exactly that
    // many questions were asked.
    std::deque<bool> answers;  // taken first, one a question
};

// Counts the window's save, remove and load notifications. It hands back markers as the style's
// marker parts; in the parts dialog, the markers that no group holds show as unused.
class TTestCasmHost : public TCasmHost {
public:
    void CasmSaved() override { ++saved; }
    void CasmRemoved() override { ++removed; }
    void CasmLoaded() override { ++loaded; }
    STYLE_PARTS StyleMarkerParts() const override { return markers; }
    // With notices on, a notice of its own each time, painted at once as the
    // main window's is (which runs what was queued before).
    QWidget* ShowLoadingNotice() override
    {
        // With notices off, the window gets no notice widget at all.
        if (!notices)
            return nullptr;
        // Notices are numbered in the order shown, so each "show n" pairs with its "remove n".
        const std::string number = std::to_string(++shown);
        auto* shownNotice = new QWidget;
        // The "remove" entry is written when the widget is destroyed, not when it is hidden. The
        // log therefore shows when the window actually deletes a notice.
        QObject::connect(shownNotice, &QObject::destroyed, [this, number] { notice.push_back("remove " + number); });
        notice.push_back("show " + number);
        // Running queued events here is what lets an earlier notice's queued deletion happen while
        // the next notice is shown. That is why "remove 1" follows "show 2" in the loading-notice
        // test.
        QCoreApplication::processEvents();
        return shownNotice;
    }
    bool notices = false;
    int shown = 0;
    int saved = 0;
    int removed = 0;
    int loaded = 0;
    std::vector<std::string> notice;
    STYLE_PARTS markers;
};

// Records of a channel that is not read-only.
Bytes Writable(int n, uint8_t channel)
{
    // Byte 10 is cleared on every record these helpers build. In the assign test, only the records
    // the dialog reaches end with GetReadOnly() equal to 1.
    Bytes record = Record(n, channel);
    record[10] = 0;
    return record;
}
// Each helper wraps one record of its tag in a chunk. A group of Ctab chunks opens with the "CASM
// SFF1 Editor" caption, and a group of Ctb2 chunks with "CASM SFF2 Editor".
Bytes Ctab(uint8_t channel) { return Chunk("Ctab", Writable(27, channel)); }
Bytes Ctb2(uint8_t channel) { return Chunk("Ctb2", Writable(47, channel)); }

// Builds a parts set from display names; tests compare either the set or its Bits mask.
STYLE_PARTS Parts(std::initializer_list<const char*> names)
{
    STYLE_PARTS parts;
    for (const char* name : names)
        parts.AddName(name);
    return parts;
}

// Snapshots the part masks in list order, so expectations check order as well: a newly created
// group appears last.
std::vector<uint32_t> GroupParts()
{
    std::vector<uint32_t> bits;
    for (int i = 0; i < CasmList.Count(); ++i)
        bits.push_back(CasmList.Get(i)->Parts.Bits);
    return bits;
}

class FramesEditorTest : public CasmWindowTest {
protected:
    // DataFolder points into the temporary folder, so every Save in these tests writes there. The
    // settings, the host and the global CasmList are shared by all tests, so each test starts with
    // an empty list and this fixture's recorders.
    void SetUp() override
    {
        CasmWindowTest::SetUp();
        oldDataFolder = DataFolder;
        DataFolder = temp.folderText();
        SetWindowSettings(&messages);
        SetCasmHost(&host);
        CasmList.Clear();
    }
    void TearDown() override
    {
        // The window goes first. Any deletions it queued are then run while the host and the list
        // still exist, before the list is cleared and the host detached.
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CasmList.Clear();
        SetCasmHost(nullptr);
        // Clears the modifier query that the range-header test installs, so later tests see no
        // fake modifiers.
        SetModifierQuery({});
        DataFolder = oldDataFolder;
        CasmWindowTest::TearDown();
    }
    // Save writes DataFolder plus "#casm.csm" (see the failed-save test). With DataFolder set to
    // the temporary folder, this is both the file Open loads and the file Save overwrites.
    std::string WorkingFile() const { return (temp / "#casm.csm").string(); }
    // Building the window loads the file into CasmList and makes the frames. An earlier window is
    // destroyed only after the new one is built, when the pointer is replaced.
    void Open(const Bytes& casm)
    {
        testpaths::writeFile(WorkingFile(), casm);
        window = std::make_unique<TFormBrevanto2>(nullptr, WorkingFile());
    }
    // No range check is made here; i must be below Frames.Count().
    TFrameCseg& Frame(int i) { return *window->Frames.Get(i); }
    // Group i without its records, and the frames made again on the list
    // as it is (as after a command that freed the groups): the readers
    // refuse a group without channel tables, so only an edit makes one.
    void EmptyGroup(int i)
    {
        // Both record lists are emptied before Released is notified. The frames are dropped at
        // once and made again on the next event pass, as the last test shows.
        CasmList.Get(i)->Ctb2List.Clear();
        CasmList.Get(i)->CtabList.Clear();
        CasmList.Released.Notify();
        QCoreApplication::processEvents();
    }
    // The frames stand for the groups one to one, in order.
    void ExpectFramesMatchGroups()
    {
        // ASSERT here stops the check before the loop could index a frame that does not exist.
        ASSERT_EQ(window->Frames.Count(), CasmList.Count());
        for (int i = 0; i < CasmList.Count(); ++i)
            EXPECT_EQ(Frame(i).Group(), CasmList.Get(i)) << i;
    }

    std::string oldDataFolder;
    TRecordingSettings messages;
    TTestCasmHost host;
    TFileScriptedDialogs dialogs;
    std::unique_ptr<TFormBrevanto2> window;
};

TEST_F(FramesEditorTest, EveryStyleSavedWithoutEditsGivesItsCasmChunk)
{
    REQUIRE_STYLES();
    // Only style files holding a CASM chunk count; the others are skipped.
    for (const auto& path : testpaths::styleFiles()) {
        Bytes casm, rest;
        if (!casmtest::SplitStyle(testpaths::readFile(path), casm, rest))
            continue;
        Open(casm);
        ASSERT_GT(window->Frames.Count(), 0) << path;
        // Every range of every SFF2 row is shown once, the middle one last.
        for (int shown = 0; shown < 3; ++shown)
            window->Frames.SetRange(TFrameCtb2::NextRange);
        // The file is removed first, so a Save that writes nothing fails the comparison instead of
        // finding the old bytes.
        std::filesystem::remove(WorkingFile());
        window->mSaveClick();
        EXPECT_EQ(testpaths::readFile(WorkingFile()), casm) << path;
        // The SFF1 caption is checked only for styles that hold Ctab records.
        if (CasmList.CountCtab() > 0)
            EXPECT_EQ(window->windowTitle(), "CASM SFF1 Editor") << path;
        window.reset();
    }
}

TEST_F(FramesEditorTest, CaptionAndCnttItemsFollowTheKindOfRecords)
{
    struct Case {
        Bytes casm;
        const char* caption;
        bool cntt;
    } cases[] = {
        {Chunk("CASM", Group("Main A", {Ctab(1)})), "CASM SFF1 Editor", true},
        {Chunk("CASM", Group("Main A", {Ctb2(1)})), "CASM SFF2 Editor", false},
    };
    // Each Open replaces the window. Modified stays false because the file opened is the working
    // file itself, not a foreign one.
    for (const Case& c : cases) {
        Open(c.casm);
        EXPECT_EQ(window->windowTitle(), c.caption);
        EXPECT_EQ(window->mAddCntt->isEnabled(), c.cntt);
        EXPECT_EQ(window->mDeleteCntt->isEnabled(), c.cntt);
        EXPECT_FALSE(window->Modified) << "the working file itself";
    }
}

TEST_F(FramesEditorTest, AGroupWithoutRecordsGetsAFrameWithItsParts)
{
    Open(Chunk("CASM", casmtest::Cat({Group("Main A", {Ctb2(0)}), Group("Main B", {Ctb2(1)})})));
    EmptyGroup(1);
    ASSERT_EQ(window->Frames.Count(), 2);
    // The emptied group's frame shows its parts list but no rows of either kind.
    TFrameCseg& empty = Frame(1);
    EXPECT_EQ(empty.ListBox1->count(), 1);
    EXPECT_EQ(empty.ListBox1->item(0)->text(), "Main B");
    EXPECT_EQ(empty.Ctb2Rows(), nullptr);
    EXPECT_EQ(empty.CtabRows(), nullptr);
    EXPECT_FALSE(empty.IsModified());
    // With no records, IsChannelFree answers false, so a channel dialog has no free channel to
    // offer.
    EXPECT_FALSE(empty.IsChannelFree(3)) << "no records: every channel counts as used";
}

TEST_F(FramesEditorTest, PartsChangesKeepEachPartInOneGroup)
{
    const Bytes casm = Chunk("CASM", casmtest::Cat({Group("Main A,Main B", {Ctb2(0)}), Group("Main C", {Ctb2(1)}),
                                          Group("Main D", {Ctb2(2)})}));
    const uint32_t ab = Parts({"Main A", "Main B"}).Bits, a = Parts({"Main A"}).Bits,
                   b = Parts({"Main B"}).Bits, c = Parts({"Main C"}).Bits, d = Parts({"Main D"}).Bits,
                   cd = Parts({"Main C", "Main D"}).Bits;
    struct Case {
        const char* what;
        int frame;
        int kind;
        STYLE_PARTS parts;
        std::vector<uint32_t> expected;
    } cases[] = {
        {"an unchanged set", 0, TFrameCseg::EditParts, STYLE_PARTS(ab), {ab, c, d}},
        {"edit to an empty set deletes", 1, TFrameCseg::EditParts, STYLE_PARTS(), {ab, d}},
        {"create with an empty set does nothing", 1, TFrameCseg::CreateGroup, STYLE_PARTS(), {ab, c, d}},
        {"edit takes parts from the others", 1, TFrameCseg::EditParts, STYLE_PARTS(c | d), {ab, cd}},
        {"create moves the only part", 2, TFrameCseg::CreateGroup, STYLE_PARTS(d), {ab, c, d}},
        {"create splits off a part", 0, TFrameCseg::CreateGroup, STYLE_PARTS(b), {a, c, d, b}},
    };
    // Each case reopens the same CASM, so no case sees another's edits. Example "edit takes parts
    // from the others": group 2 (C) edited to C|D takes D from group 3. Group 3 is left empty and
    // deleted, giving {ab, cd}. Example "create splits off a part": B ticked into a new group from
    // frame 0 leaves A behind, and the new group is appended: {a, c, d, b}.
    for (const Case& test : cases) {
        Open(casm);
        TFrameCseg* frame = window->Frames.Get(test.frame);
        window->PartsChanged(frame, test.kind, test.parts);
        EXPECT_EQ(GroupParts(), test.expected) << test.what;
        ExpectFramesMatchGroups();
    }
    // Moving a group's only part into a new group: the old group and its
    // frame go, the new one takes the part.
    Open(casm);
    TFrameCseg* moved = window->Frames.Get(2);
    window->PartsChanged(moved, TFrameCseg::CreateGroup, STYLE_PARTS(d));
    // IndexOf returning -1 shows the old frame is gone, even though the group list looks unchanged
    // by its masks.
    EXPECT_EQ(window->Frames.IndexOf(moved), -1);
    EXPECT_EQ(CasmList.Count(), 3);
    // The whole move counts as a single change.
    EXPECT_EQ(CasmList.ChangeCount, 1);
    EXPECT_TRUE(window->HasChanges());
}

TEST_F(FramesEditorTest, UndoGivesTheSavedPartsBackAndTakesThemFromTheOthers)
{
    const uint32_t a = Parts({"Main A"}).Bits, b = Parts({"Main B"}).Bits, c = Parts({"Main C"}).Bits;
    Open(Chunk("CASM", casmtest::Cat({Group("Main A,Main B", {Ctb2(0)}), Group("Main C", {Ctb2(1)})})));
    // The second group takes "Main B", then the first gets it back by undo;
    // "Main C", which the change took from nobody, stays.
    window->PartsChanged(&Frame(1), TFrameCseg::EditParts, STYLE_PARTS(b | c));
    EXPECT_EQ(GroupParts(), (std::vector<uint32_t>{a, b | c}));
    EXPECT_TRUE(Frame(0).PartsChanged());
    // After undo the first group holds its loaded set a|b again, with b taken back from group 2.
    // The c that group 2 never took from anyone stays with it.
    window->PartsChanged(&Frame(0), TFrameCseg::UndoParts, STYLE_PARTS(a));
    EXPECT_EQ(GroupParts(), (std::vector<uint32_t>{a | b, c}));
    EXPECT_FALSE(Frame(0).PartsChanged());
    // Undo after the other group took everything: the parts it had taken
    // from the other group are not given back.
    Open(Chunk("CASM", casmtest::Cat({Group("Main A", {Ctb2(0)}), Group("Main C", {Ctb2(1)})})));
    // Group 2 takes A, the only part of group 1. Group 1 is deleted, so Frame(0) below is the
    // former group 2's frame.
    window->PartsChanged(&Frame(1), TFrameCseg::EditParts, STYLE_PARTS(a));
    ASSERT_EQ(CasmList.Count(), 1);
    // Undo on that frame gives back its loaded set {c}. The a it took is dropped, because the
    // group it came from no longer exists.
    window->PartsChanged(&Frame(0), TFrameCseg::UndoParts, STYLE_PARTS(a));
    EXPECT_EQ(GroupParts(), (std::vector<uint32_t>{c}));
}

TEST_F(FramesEditorTest, PartsMenuHandsTheDialogsSetToTheOwner)
{
    host.markers = Parts({"Main A", "Main B"});
    Open(Chunk("CASM", Group("Main A", {Ctb2(0)})));
    std::vector<std::string> unused;
    // The dialog lists the marker parts that no group holds, here only B. Check-unused ticks them,
    // so the group ends with A and B.
    dialogs.Then([&](QDialog& dialog) {
        auto& form = dynamic_cast<TFormStyleParts&>(dialog);
        for (int i = 0; i < form.ListBoxUnused->count(); ++i)
            unused.push_back(form.ListBoxUnused->item(i)->text().toStdString());
        form.pmCheckUnusedClick();
        return int(mrOk);
    });
    Frame(0).pmEditClick();
    EXPECT_EQ(unused, std::vector<std::string>{"Main B"});
    EXPECT_EQ(CasmList.Get(0)->Parts, Parts({"Main A", "Main B"}));
    EXPECT_EQ(Frame(0).ListBox1->count(), 2);
    // The popup shows Undo once the frame's parts differ from those it loaded.
    Frame(0).PopupMenuEditPopup();
    EXPECT_TRUE(Frame(0).pmUndo->isVisible());
    // The same set again: no call, nothing changes.
    dialogs.ThenResult(mrOk);
    Frame(0).pmEditClick();
    EXPECT_EQ(CasmList.Get(0)->Parts, Parts({"Main A", "Main B"}));
}

namespace {

// The lines of a list, as shown.
std::vector<std::string> Lines(const QListWidget& list)
{
    std::vector<std::string> lines;
    for (int i = 0; i < list.count(); ++i)
        lines.push_back(list.item(i)->text().toStdString());
    return lines;
}

// Toggles the tick of the named line of the parts dialog with the keyboard.
void ToggleTick(TFormStyleParts& form, const QString& name)
{
    const QList<QListWidgetItem*> found = form.CheckListBox1->findItems(name, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << name.toStdString();
    form.CheckListBox1->setFocus();
    form.CheckListBox1->setCurrentItem(found.front());
    QTest::keyClick(form.CheckListBox1, Qt::Key_Space);
}

}  // namespace

// Newer keyboards name sections the program does not know ("Ending D"): a
// part ticked into another group takes that part only, and the names stay
// in their group, in their place, with their channel tables.
TEST_F(FramesEditorTest, NamesThatAreNoPartStayInTheirGroupWhenAPartMoves)
{
    // Ending B is a part, and Ending D and Intro D are names the program does not know. Example,
    // first case: frame 3 (Ending C) ticks Ending B. Group 2 keeps "Main B,Ending D" in that
    // order, and group 3 becomes "Ending B,Ending C".
    struct Case {
        const char* second;
        const char* secondSaved;
        std::vector<std::string> secondShown;
    } cases[] = {
        {"Main B,Ending B,Ending D", "Main B,Ending D", {"Main B", "Ending D"}},
        {"Ending B,Ending D", "Ending D", {"Ending D"}},
        {"Ending D,Ending B,Intro D", "Ending D,Intro D", {"Ending D", "Intro D"}},
    };
    for (const Case& c : cases) {
        Open(Chunk("CASM", casmtest::Cat({Group("Main A", {Ctb2(0)}), Group(c.second, {Ctb2(1)}),
                                          Group("Ending C", {Ctb2(2)})})));
        dialogs.Then([](QDialog& dialog) {
            ToggleTick(dynamic_cast<TFormStyleParts&>(dialog), "Ending B");
            return int(mrOk);
        });
        Frame(2).pmEditClick();
        ASSERT_EQ(window->Frames.Count(), 3) << c.second;
        EXPECT_EQ(Lines(*Frame(1).ListBox1), c.secondShown) << c.second;
        EXPECT_EQ(Lines(*Frame(2).ListBox1), (std::vector<std::string>{"Ending B", "Ending C"})) << c.second;
        window->mSaveClick();
        // The saved bytes prove that the unknown names keep their place in the group text and that
        // each group keeps its channel table.
        EXPECT_EQ(testpaths::readFile(WorkingFile()),
                  Chunk("CASM", casmtest::Cat({Group("Main A", {Ctb2(0)}), Group(c.secondSaved, {Ctb2(1)}),
                                               Group("Ending B,Ending C", {Ctb2(2)})})))
            << c.second;
        EXPECT_TRUE(messages.errors.empty()) << c.second;
        window.reset();
    }
}

// The parts dialog of a group lists its other names after the parts,
// ticked; unticking one takes it out of the group, as Undo gives it back.
TEST_F(FramesEditorTest, TheGroupsOtherNamesAreListedAndUntickingOneRemovesIt)
{
    const QString ende = QString::fromUtf8("\xC3\x89nde D");  // stored as Windows-1252
    Open(Chunk("CASM", casmtest::Cat({Group("Main A,Ending D,\xC9nde D", {Ctb2(0)}), Group("Main B", {Ctb2(1)})})));
    EXPECT_EQ(Lines(*Frame(0).ListBox1), (std::vector<std::string>{"Main A", "Ending D", ende.toStdString()}));
    std::vector<std::string> listed;
    std::vector<bool> ticked;
    dialogs.Then([&](QDialog& dialog) {
        auto& form = dynamic_cast<TFormStyleParts&>(dialog);
        // The lines before kStylePartCount are the parts, and the group's other names follow them,
        // ticked.
        for (int i = kStylePartCount; i < form.CheckListBox1->count(); ++i) {
            listed.push_back(form.CheckListBox1->item(i)->text().toStdString());
            ticked.push_back(form.CheckListBox1->item(i)->checkState() == Qt::Checked);
        }
        ToggleTick(form, "Ending D");
        return int(mrOk);
    });
    Frame(0).pmEditClick();
    EXPECT_EQ(listed, (std::vector<std::string>{"Ending D", ende.toStdString()}));
    EXPECT_EQ(ticked, (std::vector<bool>{true, true}));
    EXPECT_EQ(Lines(*Frame(0).ListBox1), (std::vector<std::string>{"Main A", ende.toStdString()}));
    EXPECT_TRUE(Frame(0).PartsChanged());
    EXPECT_TRUE(window->HasChanges());
    Frame(0).PopupMenuEditPopup();
    EXPECT_TRUE(Frame(0).pmUndo->isVisible());
    // Undo restores Ending D in its original place, between Main A and Énde D.
    Frame(0).pmUndoClick();
    EXPECT_EQ(Lines(*Frame(0).ListBox1), (std::vector<std::string>{"Main A", "Ending D", ende.toStdString()}));
    EXPECT_FALSE(Frame(0).PartsChanged());

    // Without "Main A" the group lives on for its other name.
    dialogs.Then([](QDialog& dialog) {
        auto& form = dynamic_cast<TFormStyleParts&>(dialog);
        ToggleTick(form, "Ending D");
        ToggleTick(form, "Main A");
        return int(mrOk);
    });
    Frame(0).pmEditClick();
    ASSERT_EQ(window->Frames.Count(), 2);
    EXPECT_EQ(Lines(*Frame(0).ListBox1), std::vector<std::string>{ende.toStdString()});
    window->mSaveClick();
    EXPECT_EQ(testpaths::readFile(WorkingFile()),
              Chunk("CASM", casmtest::Cat({Group("\xC9nde D", {Ctb2(0)}), Group("Main B", {Ctb2(1)})})));
    // A successful save makes the current names the ones Undo returns to, so the frame is no
    // longer marked.
    EXPECT_FALSE(Frame(0).PartsChanged());

    // Unticking everything takes the group away, as before.
    dialogs.Then([](QDialog& dialog) {
        // With every line unticked the group has no name left and is deleted, so one group remains
        // and the frames follow.
        dynamic_cast<TFormStyleParts&>(dialog).pmUncheckAllClick();
        return int(mrOk);
    });
    Frame(0).pmEditClick();
    EXPECT_EQ(CasmList.Count(), 1);
    ExpectFramesMatchGroups();
}

// A create offers the parts only: the other names stay where they are.
TEST_F(FramesEditorTest, ACreatedGroupLeavesTheOtherNamesInTheirGroup)
{
    Open(Chunk("CASM", Group("Main A,Main B,Ending D", {Ctb2(0)})));
    int lines = 0;
    dialogs.Then([&](QDialog& dialog) {
        auto& form = dynamic_cast<TFormStyleParts&>(dialog);
        // A create dialog holds exactly kStylePartCount lines, so Ending D is not offered.
        lines = form.CheckListBox1->count();
        // The dialog starts with the group's own parts ticked. Unticking Main A leaves Main B for
        // the new group, while Main A and Ending D stay in group 1.
        ToggleTick(form, "Main A");
        return int(mrOk);
    });
    Frame(0).pmCreateClick();
    EXPECT_EQ(lines, kStylePartCount);
    ASSERT_EQ(CasmList.Count(), 2);
    EXPECT_EQ(CasmList.Get(0)->SdecText(), "Main A,Ending D");
    EXPECT_EQ(CasmList.Get(1)->SdecText(), "Main B");
}

TEST_F(FramesEditorTest, DeleteChannelRemovesRecordCnttAndRow)
{
    // Opening with this Cntt chunk gives the group one entry in CnttList, and it is gone after
    // channel 3 is deleted.
    Bytes cntt = Chunk("Cntt", Bytes{3, 0x81});
    Open(Chunk("CASM", Group("Main A", {Ctab(1), Ctab(3), cntt, Ctab(11)})));
    std::vector<std::string> offered;
    dialogs.Then([&](QDialog& dialog) {
        auto& form = dynamic_cast<TFormSelChannel&>(dialog);
        for (int i = 0; i < form.ListBoxChan->count(); ++i)
            offered.push_back(form.ListBoxChan->item(i)->text().toStdString());
        // The dialog shows channels one-based, so Ctab channels 1, 3 and 11 appear as "2", "4" and
        // "12". Row 1 therefore picks channel 3.
        form.ListBoxChan->setCurrentRow(1);
        EXPECT_EQ(form.GetChannel(), 3) << "the line \"4\"";
        return int(mrOk);
    });
    TFrameCseg& frame = Frame(0);
    frame.pmDelChanClick();
    EXPECT_EQ(offered, (std::vector<std::string>{"2", "4", "12"}));
    CSEG& group = *CasmList.Get(0);
    EXPECT_EQ(group.CtabList.Count(), 2);
    EXPECT_TRUE(group.CtabList.IsChannelFree(3));
    EXPECT_TRUE(group.CnttList.IsEmpty());
    TFrameCtab_List& rows = *frame.CtabRows();
    ASSERT_EQ(rows.Count(), 2);
    // The frame's height is recomputed as the header plus the remaining rows plus 4.
    EXPECT_EQ(frame.height(), rows.GetHeader()->height() + rows.Get(0)->height() + rows.Get(1)->height() + 4);
}

TEST_F(FramesEditorTest, AddChannelClonesTheRowWithItsCurrentOverride)
{
    Bytes cntt = Chunk("Cntt", Bytes{3, 0x81});
    Open(Chunk("CASM", Group("Main A", {Ctab(1), Ctab(3), cntt, Ctab(11)})));
    TFrameCseg& frame = Frame(0);
    // An override set in the row and not yet stored in the group.
    frame.CtabRows()->Get(1)->CnttNtt = 0x05;
    std::vector<std::string> from, to;
    dialogs.Then([&](QDialog& dialog) {
        auto& form = dynamic_cast<TFormCloneChan&>(dialog);
        for (int i = 0; i < form.ListBoxFrom->count(); ++i)
            from.push_back(form.ListBoxFrom->item(i)->text().toStdString());
        // The target list has 13 entries: the 16 channels minus the 3 in use.
        to.push_back(std::to_string(form.ListBoxTo->count()));
        // The source is "4", which is channel 3. The target "11" is channel 10, as the
        // GetSrcChannel check shows.
        form.ListBoxFrom->setCurrentRow(1);                                   // "4"
        form.ListBoxTo->setCurrentItem(form.ListBoxTo->findItems("11", Qt::MatchExactly)[0]);
        return int(mrOk);
    });
    frame.pmAddChanClick();
    EXPECT_EQ(from, (std::vector<std::string>{"2", "4", "12"}));
    EXPECT_EQ(to, std::vector<std::string>{"13"});
    CSEG& group = *CasmList.Get(0);
    ASSERT_EQ(group.CtabList.Count(), 4);
    // The clone is inserted at index 2, between channels 3 and 11, so the records stay in channel
    // order. Its name is padded to eight characters.
    EXPECT_EQ(group.CtabList.Get(2)->GetSrcChannel(), 10);
    EXPECT_EQ(group.CtabList.Get(2)->GetName(), "Chan11  ");
    TFrameCtab& row = *frame.CtabRows()->Get(2);
    EXPECT_EQ(row.Record, group.CtabList.Get(2));
    // The row's unsaved override is copied to the clone's row and also stored in CnttList under
    // channel 10.
    EXPECT_EQ(row.CnttNtt, 0x05);
    EXPECT_EQ(group.CnttList.GetNTT(10), 0x05);
    EXPECT_EQ(frame.height(), frame.CtabRows()->GetHeader()->height() + 4 * row.height() + 4);
}

TEST_F(FramesEditorTest, AFailedSaveKeepsTheMarksAndTheWorkingFile)
{
    const Bytes casm = Chunk("CASM", Group("Main A", {Ctb2(0)}));
    Open(casm);
    window->PartsChanged(&Frame(0), TFrameCseg::EditParts, Parts({"Main B"}));
    ASSERT_TRUE(window->HasChanges());
    // A folder the file cannot be created in: a plain file stands in its place.
    testpaths::writeFile(temp / "blocked", Bytes{1});
    DataFolder = (temp / "blocked").string() + "/";
    window->mSaveClick();
    ASSERT_EQ(messages.errors.size(), 1u);
    // The message names the full path the save tried to create.
    EXPECT_EQ(messages.errors[0], "Unable to create the file\n" + (temp / "blocked" / "#casm.csm").string());
    EXPECT_TRUE(window->HasChanges());
    EXPECT_TRUE(Frame(0).PartsChanged());
    // After the failure the window still points at the working file, and the main window is not
    // told of a save.
    EXPECT_EQ(window->CasmPath(), WorkingFile());
    EXPECT_EQ(host.saved, 0);
    // A save that works clears the marks and tells the main window.
    DataFolder = temp.folderText();
    window->mSaveClick();
    EXPECT_FALSE(window->HasChanges());
    EXPECT_EQ(host.saved, 1);
    EXPECT_NE(testpaths::readFile(WorkingFile()), casm);
}

TEST_F(FramesEditorTest, ABrokenFileKeepsTheCasmAndAForeignOneIsSavedOnClose)
{
    const Bytes working = Chunk("CASM", Group("Main A", {Ctb2(0)}));
    Open(working);
    CSEG* group = CasmList.Get(0);
    TFrameCseg* frame = &Frame(0);
    // This short file makes the loader report an error; it is used only to drive that path.
    testpaths::writeFile(temp / "broken.csm", Bytes{'C', 'A', 'S', 'M', 0, 0, 0, 40, 'x'});
    dialogs.fileNames = {(temp / "broken.csm").string()};
    window->mOpenClick();
    EXPECT_EQ(messages.errors.size(), 1u);
    EXPECT_EQ(host.loaded, 0) << "nothing was loaded";
    // The same group object and frame pointer prove that the failed load rebuilt nothing and kept
    // the CASM in place.
    EXPECT_EQ(CasmList.Get(0), group);
    EXPECT_EQ(window->Frames.Get(0), frame);
    EXPECT_FALSE(window->Modified);
    // The same through Undo and a reload.
    window->ReloadFromFile((temp / "broken.csm").string());
    EXPECT_EQ(messages.errors.size(), 2u);
    EXPECT_EQ(window->Frames.Get(0), frame);

    const Bytes foreign = Chunk("CASM", Group("Main B", {Ctab(4)}));
    testpaths::writeFile(temp / "foreign.csm", foreign);
    dialogs.fileNames = {(temp / "foreign.csm").string()};
    window->mOpenClick();
    EXPECT_EQ(window->windowTitle(), "CASM SFF1 Editor");
    // A CASM loaded from another file marks the window modified, because the working file still
    // holds the old bytes.
    EXPECT_TRUE(window->Modified);
    // CasmLength follows the loaded CASM, which is the foreign file's size.
    EXPECT_EQ(CasmLength, foreign.size());
    EXPECT_EQ(host.loaded, 1) << "the main window follows the CASM loaded";
    EXPECT_EQ(host.saved, 0);
    EXPECT_EQ(testpaths::readFile(WorkingFile()), working) << "not touched until saved";
    // Yes to the close question saves, so the working file then holds the foreign CASM and the
    // frames are gone.
    messages.answerYes = true;
    window->close();
    EXPECT_EQ(messages.questions.size(), 1u);
    EXPECT_EQ(testpaths::readFile(WorkingFile()), foreign);
    EXPECT_EQ(window->Frames.Count(), 0);
}

// A CASM whose length disagrees with its data opens with the groups the
// table editor takes, or with the table editor's message: 16 zero bytes
// after the chunk are no CASM, and a length that ends inside a group, or
// before groups that follow, is refused.
TEST_F(FramesEditorTest, ACasmWhoseLengthDisagreesWithItsDataOpensAsInTheTableEditor)
{
    const struct {
        const char* fixture;
        int groups;
        std::string error;
    } cases[] = {
        {"casm-length-then-more-bytes.csm", 3, ""},
        {"casm-length-inside-last-group.csm", 0, "Unable to read from file..."},
        {"casm-length-covers-first-group.csm", 0, "Wrong data...Position in CASM: 2E3h"},
        {"casm-length-one-byte-into-next-group.csm", 0, "Wrong data...Position in CASM: 2E3h"},
    };
    // Fixtures where the length is refused open no frames and give exactly one message. Where the
    // chunk is accepted, the later checks run.
    for (const auto& c : cases) {
        messages.errors.clear();
        Open(testpaths::readFile(testpaths::fixturesDir() / c.fixture));
        EXPECT_EQ(window->Frames.Count(), c.groups) << c.fixture;
        if (c.groups == 0) {
            EXPECT_EQ(messages.errors, std::vector<std::string>{c.error}) << c.fixture;
            continue;
        }
        EXPECT_TRUE(messages.errors.empty()) << c.fixture;
        // Saved, the CASM is the chunk with its three groups, and nothing after it.
        window->mSaveClick();
        const Bytes saved = testpaths::readFile(WorkingFile());
        const Bytes original = testpaths::readFile(testpaths::fixturesDir() / c.fixture);
        // The save ends with the chunk. Here that is the fixture's first 2130 bytes, so the extra
        // bytes after the chunk are not written.
        EXPECT_EQ(saved, Bytes(original.begin(), original.begin() + 2130)) << c.fixture;
    }
}

// A group of Ctab records and a Ctb2 record showed the Ctb2 row alone, and
// Save wrote the group without its 14 Ctab records and their Cntt entries.
// The editor opens no such CASM: it names the group and the rule, and the
// working file stays as it is.
TEST_F(FramesEditorTest, AGroupOfBothKindsOfChannelTablesIsNotOpened)
{
    Bytes casm, rest;
    ASSERT_TRUE(casmtest::SplitStyle(testpaths::readFile(testpaths::fixturesDir() / "style-group-ctab-and-ctb2.sty"), casm, rest));
    Open(casm);
    EXPECT_EQ(window->Frames.Count(), 0);
    EXPECT_EQ(CasmList.Count(), 0);
    ASSERT_EQ(messages.errors.size(), 1u);
    // Only the first line of the message is the position; the rest names the group and the rule.
    EXPECT_EQ(messages.errors[0].substr(0, messages.errors[0].find('\n')), "Wrong data...Position in CASM: 2E6h");
    EXPECT_NE(messages.errors[0].find("\": the section group holds both Ctab (SFF1) and Ctb2 (SFF2) channel tables; "
                                      "a section group holds one kind."),
              std::string::npos)
        << messages.errors[0];
    // A refused CASM leaves the working file byte for byte as it was.
    EXPECT_EQ(testpaths::readFile(WorkingFile()), casm);
}

// Each load removes its own notice once it returned: a second load begun
// before the first one's removal ran keeps its notice while it reads (the
// first removal runs as the second notice paints).
TEST_F(FramesEditorTest, TheLoadingNoticeGoesAfterTheLoad)
{
    host.notices = true;
    Open(Chunk("CASM", Group("Main A", {Ctb2(0)})));
    // After the first load its notice is still alive; its removal has not run yet.
    EXPECT_EQ(host.notice, std::vector<std::string>{"show 1"}) << "still shown when the load returns";
    window->ReloadFromFile(WorkingFile());
    // The reload shows notice 2, and painting it runs the queued removal of notice 1, so "remove
    // 1" comes after "show 2".
    EXPECT_EQ(host.notice, (std::vector<std::string>{"show 1", "show 2", "remove 1"}));
    // Only another event pass removes notice 2, showing that removal is queued and not done during
    // the load.
    QCoreApplication::processEvents();
    EXPECT_EQ(host.notice, (std::vector<std::string>{"show 1", "show 2", "remove 1", "remove 2"}));
}

TEST_F(FramesEditorTest, SaveAsWritesTheFileAndKeepsTheMarks)
{
    Open(Chunk("CASM", Group("Main A", {Ctb2(0)})));
    window->PartsChanged(&Frame(0), TFrameCseg::EditParts, Parts({"Main B"}));
    testpaths::writeFile(temp / "blocked", Bytes{1});
    const std::string failing = (temp / "blocked" / "x.csm").string();
    const std::string target = (temp / "copy.csm").string();
    // The file dialog answers in order: first a path below the plain file, which fails, then a
    // writable one.
    dialogs.fileNames = {failing, target};
    window->mSaveasClick();
    EXPECT_EQ(messages.errors, std::vector<std::string>{"Unable to create the file\n" + failing});
    // After the failed Save as the window keeps its old path; after the second one it follows the
    // file written.
    EXPECT_EQ(window->CasmPath(), WorkingFile());
    window->mSaveasClick();
    EXPECT_EQ(window->CasmPath(), target);
    EXPECT_EQ(messages.infos, std::vector<std::string>{"The CASM data is saved to file...\n" + target});
    // Save as writes another file, so the working file's edits stay unsaved and the main window is
    // not told.
    EXPECT_TRUE(window->HasChanges()) << "the working file is not the one saved";
    EXPECT_EQ(host.saved, 0);
    // The save dialog's folder is remembered as the folder of the file last written.
    EXPECT_EQ(window->SaveDialogFolder, temp.path().string());
    // Undo reads the file saved last.
    window->PartsChanged(&Frame(0), TFrameCseg::EditParts, Parts({"Main C"}));
    // Undo reloads the file saved last, copy.csm, so the parts return to Main B and not to the
    // unsaved Main C.
    window->mUndoClick();
    EXPECT_EQ(CasmList.Get(0)->Parts, Parts({"Main B"}));
}

// A CASM without a section group is one the readers refuse: Save as says
// so and writes nothing; Save asks whether the CASM goes, and only Yes
// removes the working file and tells the main window.
TEST_F(FramesEditorTest, ACasmWithoutAGroupIsNeverWritten)
{
    const Bytes casm = Chunk("CASM", Group("Main A", {Ctab(0), Ctab(1)}));
    Open(casm);
    // An empty parts set deletes the only group, leaving a CASM with no group.
    window->PartsChanged(&Frame(0), TFrameCseg::EditParts, STYLE_PARTS());
    ASSERT_EQ(CasmList.Count(), 0);
    ASSERT_TRUE(window->HasChanges());

    window->mSaveasClick();
    EXPECT_EQ(messages.errors, std::vector<std::string>{"Unable to save...\nThe CASM holds no section group."});
    // Save as stops before asking for a file name, since there is nothing it could write.
    EXPECT_TRUE(dialogs.requests.empty());  // no file dialog: nothing to save

    // With the default No, Save asks and then leaves the file, the marks and the host untouched.
    window->mSaveClick();
    EXPECT_EQ(messages.questions,
              std::vector<std::string>{"The CASM holds no section group.\nDo you want to remove the CASM from the style?"});
    EXPECT_EQ(testpaths::readFile(WorkingFile()), casm);
    EXPECT_TRUE(window->HasChanges());
    EXPECT_EQ(host.saved + host.removed, 0);

    messages.answerYes = true;
    window->mSaveClick();
    // Yes deletes the working file, clears the marks and reports a removal, not a save.
    EXPECT_FALSE(std::filesystem::exists(WorkingFile()));
    EXPECT_FALSE(window->HasChanges());
    EXPECT_EQ(host.removed, 1);
    EXPECT_EQ(host.saved, 0);
}

// Every channel of a group deleted, then F2: the readers refuse a group
// without channel tables, so the save asks first. No keeps the group and
// writes nothing; Yes removes the group with its frame and writes a CASM
// that both CASM editors open.
TEST_F(FramesEditorTest, AGroupWithoutChannelTablesGoesAfterAQuestionAndIsNeverWritten)
{
    const Bytes casm = Chunk("CASM", casmtest::Cat({Group("Main A", {Ctab(0), Ctab(1)}),
                                                    Group("Main B,Fill In BB", {Ctab(2)}), Group("Main C", {Ctab(3)})}));
    Open(casm);
    dialogs.Then([](QDialog& dialog) {
        // Row 0 is the group's only channel, channel 2, so group 2 is left without Ctab records.
        dynamic_cast<TFormSelChannel&>(dialog).ListBoxChan->setCurrentRow(0);
        return int(mrOk);
    });
    Frame(1).pmDelChanClick();
    ASSERT_EQ(CasmList.Get(1)->CtabList.Count(), 0);
    EXPECT_TRUE(window->HasChanges()) << "closing asks about the deleted channel";
    // The window is shown and active so that the F2 key below reaches it as a user's key press
    // would.
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // The question counts groups from one and lists the group's names.
    const std::string question = "Section group 2 (Main B, Fill In BB) holds no channel tables.\n"
                                 "Do you want to remove the section group from the CASM?";

    // F2 saves. With the default No, the working file, the groups and the marks all stay as they
    // were.
    QTest::keyClick(window.get(), Qt::Key_F2);
    EXPECT_EQ(messages.questions, std::vector<std::string>{question});
    EXPECT_TRUE(messages.errors.empty());
    EXPECT_EQ(testpaths::readFile(WorkingFile()), casm);
    EXPECT_EQ(CasmList.Count(), 3);
    ExpectFramesMatchGroups();
    EXPECT_TRUE(window->HasChanges());
    EXPECT_EQ(host.saved + host.removed, 0);

    // Save as asks the same and writes nothing on No.
    window->mSaveasClick();
    EXPECT_EQ(messages.questions, (std::vector<std::string>{question, question}));
    EXPECT_TRUE(dialogs.requests.empty());

    messages.answerYes = true;
    // With Yes, the group and its frame go. The save then writes only groups 1 and 3 and reports
    // one save.
    QTest::keyClick(window.get(), Qt::Key_F2);
    EXPECT_EQ(messages.questions.size(), 3u);
    EXPECT_TRUE(messages.errors.empty());
    ASSERT_EQ(CasmList.Count(), 2);
    ExpectFramesMatchGroups();
    EXPECT_EQ(CasmList.Get(1)->Parts, Parts({"Main C"}));
    const Bytes written = testpaths::readFile(WorkingFile());
    EXPECT_EQ(written, Chunk("CASM", casmtest::Cat({Group("Main A", {Ctab(0), Ctab(1)}), Group("Main C", {Ctab(3)})})));
    EXPECT_FALSE(window->HasChanges());
    EXPECT_EQ(host.saved, 1);
    CtabLoadData rows;
    // The written CASM is read back by the table reader. Its three rows are group 1's two channels
    // plus group 3's one.
    EXPECT_EQ(ReadCtabRows(written.data(), written.size(), {}, rows, nullptr).Result, CtabLoadResult::Ok);
    EXPECT_EQ(rows.Rows.size(), 3u);
}

// With no channel table left in any group the CASM is what the question
// is about, as for a CASM without a group.
TEST_F(FramesEditorTest, ACasmWithoutChannelTablesGoesAfterAQuestion)
{
    const Bytes casm = Chunk("CASM", Group("Main A", {Ctab(5)}));
    Open(casm);
    dialogs.Then([](QDialog& dialog) {
        // Deleting the only channel leaves the CASM with no Ctab records at all.
        dynamic_cast<TFormSelChannel&>(dialog).ListBoxChan->setCurrentRow(0);
        return int(mrOk);
    });
    Frame(0).pmDelChanClick();
    ASSERT_EQ(CasmList.CountCtab(), 0);

    // Save as reports an error, not a question; its text names section group 1 as the group
    // without tables.
    window->mSaveasClick();
    EXPECT_EQ(messages.errors, std::vector<std::string>{"Unable to save...\nSection group 1: the section group "
                                                        "holds no channel tables."});
    EXPECT_TRUE(messages.questions.empty());
    EXPECT_TRUE(dialogs.requests.empty());

    // Save turns the same condition into the question about removing the whole CASM.
    window->mSaveClick();
    EXPECT_EQ(messages.questions,
              std::vector<std::string>{"The CASM holds no channel tables.\nDo you want to remove the CASM from the style?"});
    EXPECT_EQ(testpaths::readFile(WorkingFile()), casm);
    EXPECT_EQ(host.saved + host.removed, 0);

    messages.answerYes = true;
    window->mSaveClick();
    EXPECT_FALSE(std::filesystem::exists(WorkingFile()));
    EXPECT_EQ(host.removed, 1);
    EXPECT_EQ(host.saved, 0);
}

TEST_F(FramesEditorTest, ReleasingTheCasmDropsTheFramesWithoutAQuestion)
{
    Open(Chunk("CASM", Group("Main A", {Ctab(0)})));
    window->PartsChanged(&Frame(0), TFrameCseg::EditParts, Parts({"Main B"}));
    window->show();
    // Releasing drops the frames and hides the window even with unsaved edits, and asks nothing.
    window->ReleaseCasm();
    EXPECT_EQ(window->Frames.Count(), 0);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(messages.questions.empty());
}

TEST_F(FramesEditorTest, CnttItemsSwitchTheOverridesOfEveryRow)
{
    Open(Chunk("CASM", casmtest::Cat({Group("Main A", {Ctab(0)}), Group("Main B", {Ctab(1)})})));
    // Adding Cntt gives every row in every frame an override, not only the first frame's rows.
    window->mAddCntt->trigger();
    EXPECT_NE(Frame(0).CtabRows()->Get(0)->CnttNtt, TFrameCtab::NoOverride);
    EXPECT_NE(Frame(1).CtabRows()->Get(0)->CnttNtt, TFrameCtab::NoOverride);
    window->mSaveClick();
    // The rows' overrides reach CnttList when Save runs, before the file is written.
    EXPECT_EQ(CasmList.Get(1)->CnttList.Count(), 1) << "stored before the write";
    window->mDeleteCntt->trigger();
    // Deleting Cntt sets every row back to NoOverride.
    EXPECT_EQ(Frame(0).CtabRows()->Get(0)->CnttNtt, TFrameCtab::NoOverride);
}

// Yes to the close question runs Save; a save that fails or is refused
// keeps the window open with its edits, as a plain Save does.
TEST_F(FramesEditorTest, AFailedOrRefusedSaveOnCloseKeepsTheWindowAndItsEdits)
{
    const Bytes casm = Chunk("CASM", Group("Main A", {Ctb2(0)}));
    testpaths::writeFile(temp / "blocked", Bytes{1});
    const std::string blocked = (temp / "blocked").string() + "/";
    struct Case {
        const char* name;
        STYLE_PARTS parts;         // the group's parts after the edit
        std::string dataFolder;    // where the save writes
        // The first answer is for the save-changes question. The second is asked only when the
        // edit left no group, and decides whether the CASM is removed.
        std::deque<bool> answers;  // Save changes?, then remove the CASM?
        bool closes;
    } cases[] = {
        {"the file cannot be written", Parts({"Main B"}), blocked, {true}, false},
        {"the CASM is not removed", STYLE_PARTS(), temp.folderText(), {true, false}, false},
        {"saved", Parts({"Main B"}), temp.folderText(), {true}, true},
        {"the CASM is removed", STYLE_PARTS(), temp.folderText(), {true, true}, true},
        {"not saved", Parts({"Main B"}), blocked, {false}, true},
    };
    // Each case reopens the CASM, shows the window, edits its only group and closes. An empty
    // parts set deletes the group, which makes Save ask the removal question.
    for (const Case& c : cases) {
        Open(casm);
        window->show();
        window->PartsChanged(&Frame(0), TFrameCseg::EditParts, c.parts);
        ASSERT_TRUE(window->HasChanges()) << c.name;
        const int groups = CasmList.Count();
        DataFolder = c.dataFolder;
        messages.answers = c.answers;
        // QWidget::close returns whether the window actually closed. A refused close keeps it
        // visible with its groups, frames and edited parts.
        EXPECT_EQ(window->close(), c.closes) << c.name;
        // An empty queue proves every scripted answer was used, so neither too few nor too many
        // questions were asked.
        EXPECT_TRUE(messages.answers.empty()) << c.name;
        EXPECT_EQ(window->isVisible(), !c.closes) << c.name;
        if (!c.closes) {
            EXPECT_TRUE(window->HasChanges()) << c.name;
            EXPECT_EQ(CasmList.Count(), groups) << c.name;
            EXPECT_EQ(window->Frames.Count(), groups) << c.name;
            if (groups > 0) {
                EXPECT_EQ(CasmList.Get(0)->Parts, c.parts) << c.name;
            }
        }
        // DataFolder and the answer queue are reset so the next case starts clean.
        DataFolder = temp.folderText();
        messages.answers.clear();
        window.reset();
    }
}

TEST_F(FramesEditorTest, CloseWithoutChangesAsksNothing)
{
    Open(Chunk("CASM", Group("Main A", {Ctb2(0)})));
    // With nothing changed, closing asks no question.
    window->close();
    EXPECT_TRUE(messages.questions.empty());
}

TEST_F(FramesEditorTest, RangeHeaderClickWithCtrlReachesEveryFrame)
{
    Open(Chunk("CASM", casmtest::Cat({Group("Main A", {Ctb2(0)}), Group("Main B", {Ctb2(1)})})));
    // Every frame starts in the middle range.
    EXPECT_EQ(Frame(0).Ctb2Rows()->GetRange(), TFrameCtb2::MiddleRange);
    SetModifierQuery([] { return Qt::KeyboardModifiers(Qt::NoModifier); });
    // Without Ctrl only the clicked frame moves, from Middle to High.
    window->RangeHeaderClick(&Frame(0), TFrameCtb2::NextRange);
    EXPECT_EQ(Frame(0).Ctb2Rows()->GetRange(), TFrameCtb2::HighRange);
    EXPECT_EQ(Frame(1).Ctb2Rows()->GetRange(), TFrameCtb2::MiddleRange);
    SetModifierQuery([] { return Qt::KeyboardModifiers(Qt::ControlModifier); });
    // With Ctrl every frame takes the clicked frame's new range. Frame 1 jumps from Middle
    // straight to Low; it does not step on its own to High.
    window->RangeHeaderClick(&Frame(0), TFrameCtb2::NextRange);
    EXPECT_EQ(Frame(0).Ctb2Rows()->GetRange(), TFrameCtb2::LowRange);
    EXPECT_EQ(Frame(1).Ctb2Rows()->GetRange(), TFrameCtb2::LowRange);
    // A click on the header's range section comes to the window.
    SetModifierQuery([] { return Qt::KeyboardModifiers(Qt::NoModifier); });
    // A plain click on frame 2's header goes from Low on to Middle and leaves frame 1 at Low.
    Frame(1).Ctb2Rows()->GetHeader()->HeaderControl1SectionClick(TFrameCtb2Header::RangeSection);
    EXPECT_EQ(Frame(1).Ctb2Rows()->GetRange(), TFrameCtb2::MiddleRange);
    EXPECT_EQ(Frame(0).Ctb2Rows()->GetRange(), TFrameCtb2::LowRange);
}

TEST_F(FramesEditorTest, MovingOneSplitterSetsEveryPartsList)
{
    Open(Chunk("CASM", casmtest::Cat({Group("Main A", {Ctb2(0)}), Group("Main B", {Ctb2(1)})})));
    window->show();
    const int total = Frame(0).Splitter1->sizes().value(0) + Frame(0).Splitter1->sizes().value(1);
    // setSizes does not emit the splitter's moved signal, so the handler is called by hand
    // afterwards.
    Frame(0).Splitter1->setSizes({220, total - 220});
    Frame(0).Splitter1Moved();
    // The width is stored as Cseg/SPWidth and applied to every other frame's parts list.
    EXPECT_EQ(settings->ReadInteger("Cseg", "SPWidth", 0), 220);
    EXPECT_EQ(Frame(1).PartsWidth(), 220);
}

TEST_F(FramesEditorTest, ChannelMenusOfAGroupWithoutRecordsChangeNothing)
{
    Open(Chunk("CASM", casmtest::Cat({Group("Main A", {Ctb2(0)}), Group("Main B", {Ctb2(1)})})));
    EmptyGroup(1);
    int lines = 0;
    dialogs.Then([&](QDialog& dialog) {
        auto& form = dynamic_cast<TFormSelChannel&>(dialog);
        lines = form.ListBoxChan->count();
        form.ListBoxChan->setCurrentRow(0);
        return int(mrOk);
    });
    // For a group without records the delete dialog lists all 16 channels. Picking one deletes no
    // group.
    Frame(1).pmDelChanClick();
    EXPECT_EQ(lines, 16);
    EXPECT_EQ(CasmList.Count(), 2);
    // No free channel to clone into: no dialog.
    Frame(1).pmAddChanClick();
    EXPECT_EQ(dialogs.shown.size(), 1u);
}

TEST_F(FramesEditorTest, WheelStepsBy32)
{
    Bytes body;
    // Six groups of four rows each make the content taller than the 300-pixel window, so the
    // scroll bar has room.
    for (int g = 0; g < 6; ++g)
        body = casmtest::Cat({body, Group(StylePartNames[g], {Ctb2(0), Ctb2(1), Ctb2(2), Ctb2(3)})});
    Open(Chunk("CASM", body));
    window->resize(800, 300);
    window->show();
    QScrollBar* bar = window->ScrollBox1->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 64);
    // Each step moves the bar by 32: two steps down reach 64, one step up returns to 32.
    window->WheelStep(true);
    window->WheelStep(true);
    EXPECT_EQ(bar->value(), 64);
    window->WheelStep(false);
    EXPECT_EQ(bar->value(), 32);
    window->close();
}

// ---------------------------------------------------------------- assign

class AssignDialogTest : public FramesEditorTest {};

TEST_F(AssignDialogTest, AssignNeedsATickedBoxAndAChannel)
{
    TFormAssign2 form(nullptr);
    // The Assign button is enabled only while a select box is ticked and a channel is chosen;
    // dropping either disables it again.
    EXPECT_FALSE(form.ButtonAssign->isEnabled());
    form.CheckBoxSelectName->setChecked(true);
    EXPECT_FALSE(form.ButtonAssign->isEnabled());
    form.ComboBox1->setCurrentIndex(16);
    EXPECT_TRUE(form.ButtonAssign->isEnabled());
    form.CheckBoxSelectName->setChecked(false);
    EXPECT_FALSE(form.ButtonAssign->isEnabled());
    // Names are limited to eight characters, the same width as the padded record name "Chan11  ".
    EXPECT_EQ(form.EditName->maxLength(), 8);
}

TEST_F(AssignDialogTest, StoredValuesComeBackAndCancelStoresThem)
{
    struct Case {
        const char* stored;
        const char* expected;
    } cases[] = {{"0102030405", "0102030405"}, {"12345", "03FFFFFFFF"}, {"0102030405FF", "03FFFFFFFF"},
                 {"01020304G5", "03FFFFFFFF"}, {"102030405", "03FFFFFFFF"}};
    // A stored value is used only if it is exactly ten hex digits. Shorter, longer or non-hex
    // values all give "03FFFFFFFF".
    for (const Case& c : cases) {
        settings->WriteString("FormAssign2", "ChordMute", c.stored);
        TFormAssign2 form(nullptr);
        EXPECT_EQ(form.FrameChordMute->ChordMute.ToHex(), c.expected) << c.stored;
    }
    {
        TFormAssign2 form(nullptr);
        form.EditName->setText("Piano");
        form.CheckBoxReadOnly->setChecked(true);
        // Closing with Cancel still stores the name and the read-only tick.
        form.done(mrCancel);
    }
    EXPECT_EQ(settings->ReadString("FormAssign2", "Name", ""), "Piano");
    EXPECT_TRUE(settings->ReadBool("FormAssign2", "ReadOnly", false));
    TFormAssign2 again(nullptr);
    EXPECT_EQ(again.EditName->text(), "Piano");
    // The channel and the select boxes are not restored: a reopened dialog has no channel chosen
    // and the read-only select box unticked.
    EXPECT_EQ(again.ComboBox1->currentIndex(), -1) << "no channel at first";
    EXPECT_FALSE(again.CheckBoxSelectReadOnly->isChecked());
}

TEST_F(AssignDialogTest, AssignReachesTheRowsOfTheChannelInEveryGroup)
{
    struct Case {
        int channel;  // ComboBox1 index
        std::vector<bool> reached;
    } cases[] = {{16, {true, true, true}}, {2, {false, true, true}}};
    // Index 16 reached the records of channels 0 and 2 in both groups, Ctb2 and Ctab alike. Index
    // 2 reached only channel 2's records.
    for (const Case& c : cases) {
        Open(Chunk("CASM", casmtest::Cat({Group("Main A", {Ctb2(0), Ctb2(2)}), Group("Main B", {Ctab(2)})})));
        dialogs.Then([&](QDialog& dialog) {
            auto& form = dynamic_cast<TFormAssign2&>(dialog);
            form.ComboBox1->setCurrentIndex(c.channel);
            form.CheckBoxSelectReadOnly->setChecked(true);
            form.CheckBoxReadOnly->setChecked(true);
            form.CheckBoxSelectDst->setChecked(true);
            form.ComboBoxDst->setCurrentIndex(12);
            return int(mrOk);
        });
        window->mSrcClick();
        const Ctab_BASE* records[] = {CasmList.Get(0)->Ctb2List.Get(0), CasmList.Get(0)->Ctb2List.Get(1),
                                      CasmList.Get(1)->CtabList.Get(0)};
        for (size_t i = 0; i < 3; ++i) {
            // Read-only equal to 1 and destination 12 appear exactly on the reached records, and
            // every other record keeps its values.
            EXPECT_EQ(records[i]->GetReadOnly() == 1, c.reached[i]) << c.channel << " record " << i;
            EXPECT_EQ(records[i]->GetDstChannel() == 12, c.reached[i]) << c.channel << " record " << i;
        }
        // Once the assign dialog has ended, the global FormAssign2 pointer is null again.
        EXPECT_EQ(FormAssign2, nullptr);
    }
}

TEST_F(AssignDialogTest, OtherButtonsOnTheMuteWidgetsOpenTheirDialogs)
{
    TFormAssign2 form(nullptr);
    // The note-mute dialog gets the value split into bytes, high first: 0x0FFF becomes 0x0F and
    // 0xFF. Its edit to 0xF0 comes back as 0x0FF0.
    form.FrameNoteMute->NoteMute = 0x0FFF;
    dialogs.Then([](QDialog& dialog) {
        auto& mute = dynamic_cast<TFormNoteMute&>(dialog);
        EXPECT_EQ(mute.NoteMute[0], 0x0F);
        EXPECT_EQ(mute.NoteMute[1], 0xFF);
        mute.NoteMute[1] = 0xF0;
        return int(mrOk);
    });
    // A right click on either mute widget opens that widget's dialog.
    QTest::mouseClick(form.FrameNoteMute, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(form.FrameNoteMute->NoteMute, 0x0FF0);
    dialogs.ThenResult(mrCancel);
    QTest::mouseClick(form.FrameChordMute, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(dialogs.shown, (std::vector<std::string>{"FormNoteMute", "FormChordMute"}));
    // Cancel on the chord-mute dialog leaves the widget at "03FFFFFFFF".
    EXPECT_EQ(form.FrameChordMute->ChordMute.ToHex(), "03FFFFFFFF");
}

TEST_F(AssignDialogTest, PartsWidthOutsideItsRangeGivesTheDesignWidth)
{
    // The stored widths 40 and 400 are refused and give 150, while 200 is kept. The order ends on
    // the accepted value.
    for (int stored : {40, 400, 200}) {
        settings->WriteInteger("Cseg", "SPWidth", stored);
        TFrameCseg frame(nullptr);
        EXPECT_EQ(frame.PartsWidth(), stored == 200 ? 200 : 150) << stored;
    }
}


// Whatever frees CasmList's groups or records (another style's CASM read
// into it, a conversion) takes the frames away first, so no paint or event
// meanwhile reads a freed group; the frames then come back on the list as
// it is, unless the window was reloaded already.
TEST_F(FramesEditorTest, FramesGoBeforeTheirGroupsAreFreedAndComeBackOnTheList)
{
    const Bytes ctab = Chunk("CASM", casmtest::Cat({Group("Main A", {Ctab(0)}), Group("Main B", {Ctab(1)})}));
    const struct {
        const char* name;
        std::function<void()> change;
    } cases[] = {
        {"cleared", [] { CasmList.Clear(); }},
        {"read into", [&] { ReadCasm(ctab.data(), ctab.size(), CasmList); }},
        {"converted", [] { CasmList.ToSFF2(48, 71); }},
    };
    // Each case frees the groups while the window is shown. Frames.Count() drops to zero at once,
    // inside the change itself.
    for (const auto& c : cases) {
        Open(ctab);
        window->show();
        ASSERT_EQ(window->Frames.Count(), 2) << c.name;
        c.change();
        EXPECT_EQ(window->Frames.Count(), 0) << c.name;
        // On the next event pass the frames come back one per group on the list as it now stands;
        // for the cleared list, that means none.
        QCoreApplication::processEvents();
        ExpectFramesMatchGroups();
    }
}

}  // namespace
