// The main window's Create menu: a new CASM section from the section
// markers, and the conversions between SFF1 and SFF2, each ending with
// "#casm.csm" replaced and read again.
#include "AppTestSupport.h"

#include "app/UFMessage.h"
#include "app/UMain.h"
#include "casm/UFCrCasm.h"
#include "casm/UFToSFF1.h"
#include "casm/UFBrevanto2.h"
#include "casm/UFSelectChan.h"
#include "casm/UFToSFF2.h"
#include "casm/UFrCseg.h"
#include "ui/RadioGroup.h"
#include "model/AddData.h"
#include "model/CasmLoader.h"
#include "model/CasmStruct.h"
#include "services/StyleOpen.h"
#include "services/StyleSave.h"

#include "../model/CasmTestData.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace casmtest;

namespace {

// Markers SFF1, Main A, Fill In AA, Intro A; channel 1 program 33 with a
// note, channel 10 drums.
Bytes SectionsMidi(const char* first = "SFF1")
{
    // The first marker is a parameter, so one MIDI part stands for an SFF1 or an SFF2 style. Bytes
    // {0x00, 0xC0, 33} are delta 0 and a program change on channel 1. The note on 0x90 with its
    // note off 16 ticks later gives channel 1 a melody. 0x99 is a note on for channel 10, the
    // drums. Those are the two channels the create dialog shows as "Melody" and "Drums".
    return MidiFile({Marker(first), Marker("Main A"), {0x00, 0xC0, 33}, {0x00, 0x90, 60, 100}, {0x10, 0x80, 60, 0},
                     Marker("Fill In AA"), {0x00, 0x99, 36, 100}, Marker("Intro A")});
}

// The text and the window title of one message box. Entries are stored in the order the boxes
// appeared.
struct Message {
    std::string Text, Title;
};

class MainCreateCasmTest : public StyleWindowTest {
protected:
    void SetUp() override
    {
        StyleWindowTest::SetUp();
        // Commands act only while the main window counts as active; MainEditTest shows them doing
        // nothing when this query returns false.
        window->MainActiveQuery = [] { return true; };
    }
    // Reads the "#casm.csm" working file as it stands on disk, so a test can compare its bytes
    // before and after a command.
    Bytes WorkFile() const { return testpaths::readFile(CasmWorkFilePath()); }
    // The next message box is recorded and closed.
    void ExpectMessage()
    {
        dialogs.Then([this](QDialog& d) {
            // The cast to a reference throws if the next dialog is not a TMessageForm, which fails
            // the test instead of recording the wrong dialog.
            auto& box = dynamic_cast<TMessageForm&>(d);
            messages.push_back({box.Panel->text().toStdString(), box.windowTitle().toStdString()});
            return 1;
        });
    }
    // The conversion dialog of the next command answered with OK, the marker box as given.
    void AnswerConversion(bool marker)
    {
        dialogs.Then([marker](QDialog& d) {
            // Sets the marker box, then presses OK. It returns the dialog's own result, so an OK
            // the dialog refuses shows through.
            auto* box = d.findChild<QCheckBox*>("CheckBoxMarker");
            box->setChecked(marker);
            QTest::mouseClick(d.findChild<QPushButton*>("ButtonOK"), Qt::LeftButton);
            return d.result();
        });
    }
    // Callers pass the row of the "SFF1"/"SFF2" marker, which is row 0 in every style built from
    // SectionsMidi.
    std::string MarkerText(int index) const { return StyleEvents().Get(index)->GetDataText(); }
    const MIDI_EVENT_LIST& StyleEvents() const { return *window->StyleEvents; }
    bool MarkersListHas(const QString& text) const
    {
        // Only an item whose whole text matches counts.
        return !window->MarkersList->findItems(text, Qt::MatchExactly).isEmpty();
    }

    // A test ending with dialogs.answers empty has used every answer it queued.
    TScriptedDialogs dialogs;
    // Filled only by ExpectMessage handlers; some tests clear it before each case.
    std::vector<Message> messages;
};

}  // namespace

TEST_F(MainCreateCasmTest, CreateWritesOneGroupOfTheSectionMarkersAndLoadsIt)
{
    Open(SectionsMidi(), "style.mid");
    ASSERT_TRUE(window->mCreateCASM->isEnabled());
    dialogs.Then([](QDialog& d) {
        auto& form = dynamic_cast<TFormCrCasm&>(d);
        EXPECT_EQ(form.Cell(1, TFormCrCasm::colAssign), "Melody");
        EXPECT_EQ(form.Cell(10, TFormCrCasm::colAssign), "Drums");
        QTest::mouseClick(form.ButtonOK, Qt::LeftButton);
        return form.result();
    });
    window->mCreateCASM->trigger();
    // The section names are joined with commas in marker order, and the "SFF1" marker is not among
    // them.
    EXPECT_EQ(window->SdecText, "Main A,Fill In AA,Intro A");
    const Bytes file = WorkFile();
    // The expected 119 bytes are made up as follows: 8 bytes of CASM header, 16 bytes of headers
    // before the names, and 25 for "Main A,Fill In AA,Intro A" (6+1+10+1+7). The last 70 bytes are
    // two 35-byte channel records, one per played channel.
    ASSERT_EQ(file.size(), size_t(8 + 16 + 25 + 70));
    // 24 + 25 skips the headers and the names, and 8 more skips the first record's header. The
    // first body byte is the 0-based source channel, so channel 1 is 0 and channel 10 (one record
    // further, at +35) is 9.
    EXPECT_EQ(file[24 + 25 + 8], 0) << "channel index 0 first";
    EXPECT_EQ(file[24 + 25 + 35 + 8], 9);
    EXPECT_EQ(CasmList.Count(), 1);
    EXPECT_EQ(CasmList.CountCtab(), 2);
    // The status panel shows the same 119 bytes the size check above adds up.
    EXPECT_EQ(window->StatusPanels[3]->text(), "CASM Len: 119");
    EXPECT_TRUE(window->mSFF1toSFF2->isEnabled());
    EXPECT_TRUE(window->mExport->isEnabled());
    EXPECT_EQ(window->ChannelInfo[0].PartType, 1);
    // The new CASM is the style's: a save takes it.
    TStyleFileBuilder save((temp / "saved.sty").string());
    // A save appends exactly the working file's bytes.
    ASSERT_TRUE(window->AppendCasm(save));
    EXPECT_EQ(save.Bytes(), file);
}

TEST_F(MainCreateCasmTest, WithoutSectionMarkersOrAssignedChannelsNothingIsWritten)
{
    // The lowercase "main A" does not count as a section marker. The command therefore stops at
    // the markers check and shows the first message below.
    Open(MidiFile({Marker("SFF1"), Marker("main A"), {0x00, 0xC0, 33}}), "style.mid");
    ExpectMessage();
    window->mCreateCASM->trigger();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Text, "Unable to create the CASM...");
    EXPECT_EQ(messages[0].Title, "No Markers in the MIDI part...");

    // A style with a CASM, then a MIDI part whose channels play nothing.
    // The CASM is kept when a file without one opens.
    ClearCasm = false;
    // A style holding one Ctb2 record. Its CASM becomes the working file that the failed create
    // must leave alone.
    Open(Cat({SectionsMidi("SFF2"), Ctb2Casm()}));
    const Bytes before = WorkFile();
    // The markers are there, but no channel plays anything, so the create dialog has no channel to
    // assign.
    Open(MidiFile({Marker("SFF1"), Marker("Main A")}), "empty.mid");
    // OK is pressed with nothing assigned. The refusal comes after the dialog closes.
    dialogs.Then([](QDialog& d) {
        QTest::mouseClick(d.findChild<QPushButton*>("ButtonOK"), Qt::LeftButton);
        return d.result();
    });
    ExpectMessage();
    window->mCreateCASM->trigger();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].Text, "Unable to create the CASM...");
    EXPECT_EQ(messages[1].Title, "No channel assignment...");
    EXPECT_EQ(WorkFile(), before);
    // The earlier style's Ctb2 record is still the loaded CASM.
    EXPECT_EQ(CasmList.CountCtb2(), 1);
}

TEST_F(MainCreateCasmTest, MoreSectionNamesThanASectionHoldsAreRefused)
{
    std::vector<Bytes> markers = {Marker("SFF1")};
    // Duplicates are kept. Forty copies of "Main A" make 40 × 6 + 39 commas = 279 characters of
    // names, the length the message must report.
    for (int i = 0; i < 40; ++i)
        markers.push_back(Marker("Main A"));
    Bytes track;
    for (const Bytes& m : markers)
        track.insert(track.end(), m.begin(), m.end());
    // A single note on channel 1 gives the create command a channel to assign, so the refusal can
    // only come from the names.
    Open(Cat({MidiFile({track, {0x00, 0x90, 60, 100}}), Ctb2Casm()}));
    const Bytes before = WorkFile();
    ExpectMessage();
    window->mCreateCASM->trigger();
    ASSERT_EQ(messages.size(), 1u);
    // rfind at position 0 returns 0 only when the text starts with the prefix; the length follows
    // it.
    EXPECT_EQ(messages[0].Text.rfind("Unable to create the CASM...", 0), 0u);
    EXPECT_NE(messages[0].Text.find("279"), std::string::npos);
    EXPECT_EQ(WorkFile(), before);
}

TEST_F(MainCreateCasmTest, EverySff2StyleConvertsToSff1AndBack)
{
    REQUIRE_STYLES();
    int converted = 0;
    for (const auto& style : testpaths::styleFiles()) {
        Open(testpaths::readFile(style), "real.sty");
        // Only styles with Ctb2 records can go SFF2 to SFF1 and back.
        if (CasmList.CountCtb2() == 0)
            continue;
        // A negative index means the style has no "SFF2" marker. Then only the CASM is checked,
        // not the marker.
        const int marker = StyleEvents().FindMarker("SFF2");
        AnswerConversion(true);
        window->mSFF2toSFF1->trigger();
        // Reading the working file back checks what was written, not just what the in-memory list
        // holds.
        ASSERT_TRUE(LoadCasm(CasmWorkFilePath())) << style;
        EXPECT_GT(CasmList.CountCtab(), 0) << style;
        EXPECT_EQ(CasmList.CountCtb2(), 0) << style;
        if (marker >= 0) {
            EXPECT_EQ(MarkerText(marker), "SFF1") << style;
            EXPECT_TRUE(MarkersListHas("SFF1")) << style;
        }
        AnswerConversion(true);
        window->mSFF1toSFF2->trigger();
        ASSERT_TRUE(LoadCasm(CasmWorkFilePath())) << style;
        EXPECT_GT(CasmList.CountCtb2(), 0) << style;
        if (marker >= 0) {
            EXPECT_EQ(MarkerText(marker), "SFF2") << style;
        }
        ++converted;
    }
    EXPECT_GT(converted, 0);
    // Both queued answers of every converted style were used.
    EXPECT_TRUE(dialogs.answers.empty());
}

TEST_F(MainCreateCasmTest, AnUntickedMarkerBoxLeavesTheMarker)
{
    Open(Cat({SectionsMidi("SFF2"), Ctb2Casm()}));
    ASSERT_TRUE(window->mSFF2toSFF1->isEnabled());
    AnswerConversion(false);
    window->mSFF2toSFF1->trigger();
    // With the box unticked the CASM becomes Ctab records, but the marker keeps its "SFF2" text.
    EXPECT_EQ(MarkerText(0), "SFF2");
    EXPECT_TRUE(MarkersListHas("SFF2"));
    EXPECT_EQ(CasmList.CountCtab(), 1);
    // The status tells the converted CASM's length.
    EXPECT_EQ(window->StatusPanels[3]->text(), QString("CASM Len: %1").arg(WorkFile().size()));
    // The status length must follow the rewritten file, whose size differs from the Ctb2 source's.
    EXPECT_NE(WorkFile().size(), Ctb2Casm().size());
    EXPECT_TRUE(window->mSFF1toSFF2->isEnabled());
    // After the conversion only the opposite command is offered.
    EXPECT_FALSE(window->mSFF2toSFF1->isEnabled());
}

TEST_F(MainCreateCasmTest, ACancelledConversionChangesNothing)
{
    Open(Cat({SectionsMidi("SFF2"), Ctb2Casm()}));
    const Bytes before = WorkFile();
    // The options dialog is answered with cancel directly, without pressing any button.
    dialogs.ThenResult(mrCancel);
    window->mSFF2toSFF1->trigger();
    EXPECT_EQ(WorkFile(), before);
    EXPECT_EQ(CasmList.CountCtb2(), 1);
    EXPECT_EQ(MarkerText(0), "SFF2");
}

TEST_F(MainCreateCasmTest, AConversionTheReadersWouldRefuseIsNamedAndChangesNothing)
{
    // Two Ctb2 records of source channel 10 would become two Ctab records
    // of one channel in a section.
    const Bytes casm = Chunk("CASM", Cat({Group("Main A", {Chunk("Ctb2", Record(47, 0))}),
                                          Group("Fill In AA", {Chunk("Ctb2", Record(47, 9)),
                                                               Chunk("Ctb2", Record(47, 9))})}));
    Open(Cat({SectionsMidi("SFF2"), casm}));
    // One record in "Main A" and two of the same source channel in "Fill In AA".
    ASSERT_EQ(CasmList.CountCtb2(), 3);
    const Bytes before = WorkFile();
    AnswerConversion(true);
    ExpectMessage();
    window->mSFF2toSFF1->trigger();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Text, "Error while SFF2 > SFF1 converting...\n"
                                "Section \"Fill In AA\": more than one channel table of source channel 10; "
                                "a section holds one per source channel.\nNothing was converted.");
    EXPECT_EQ(messages[0].Title, "Error");
    EXPECT_EQ(WorkFile(), before);
    // The failed conversion leaves the in-memory CASM byte for byte as opened, as well as the
    // working file.
    EXPECT_EQ(CasmList.ToBytes(), casm);
    EXPECT_EQ(MarkerText(0), "SFF2");
    EXPECT_TRUE(window->mSFF2toSFF1->isEnabled());
    EXPECT_TRUE(dialogs.answers.empty());
}

// The SFF2 style whose channel table names source byte 0x10: SFF1 with
// "Extended (cntt sections)" would hold a Ctab record and a "Cntt" entry of
// that channel, which both CASM readers refuse. The conversion names it and
// changes nothing.
TEST_F(MainCreateCasmTest, AConversionToASourceChannelAbove16IsNamedAndChangesNothing)
{
    Open(testpaths::readFile(testpaths::fixturesDir() / "repro-sff2-src17.sty"), "repro-sff2-src17.sty");
    ASSERT_TRUE(window->mSFF2toSFF1->isEnabled());
    const Bytes before = WorkFile();
    dialogs.Then([](QDialog& d) {
        auto& form = dynamic_cast<TFormToSFF1&>(d);
        // Button 1 of the radio group selects the extended mode, as ExtendedNtt confirms before
        // OK.
        QTest::mouseClick(form.RadioGroupNTT->Button(1), Qt::LeftButton);
        EXPECT_TRUE(form.ExtendedNtt());
        QTest::mouseClick(form.ButtonOK, Qt::LeftButton);
        return d.result();
    });
    ExpectMessage();
    window->mSFF2toSFF1->trigger();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Text, "Error while SFF2 > SFF1 converting...\n"
                                "Section \"Main A\": a channel table of source channel 17; "
                                "a source channel is 1 to 16.\nNothing was converted.");
    EXPECT_EQ(WorkFile(), before);
    // The loaded CASM still serializes to exactly the working file's bytes.
    EXPECT_EQ(CasmList.ToBytes(), before);
    EXPECT_EQ(CasmList.CountCtb2(), 1);
    EXPECT_TRUE(dialogs.answers.empty());
}

// The frames editor of the advanced mode, beside the main window, with
// every channel of one group deleted and not saved: a conversion names that
// group and changes nothing, neither the working file (which a save copies
// into the style), the loaded CASM, the frames nor the marker. Both ways.
TEST_F(MainCreateCasmTest, AConversionOfAGroupLeftWithoutChannelsIsNamedAndChangesNothing)
{
    // Set so that Casm2Button opens the frames editor; it is reset after both cases.
    BrevantoAdvanced = true;
    const Bytes sff2Casm =
        Chunk("CASM", Cat({Group("Main A", {Chunk("Ctb2", Record(47, 0))}),
                           Group("Fill In AA,Intro A", {Chunk("Ctb2", Record(47, 9))})}));
    const struct {
        const char* name;
        Bytes style;
        int group;
        // A pointer to member selects which of the two conversion actions a case triggers, so one
        // loop body serves both directions.
        QAction* TMain::*command;
        std::string message;
    } cases[] = {
        {"SFF1 > SFF2", testpaths::readFile(testpaths::fixturesDir() / "repro-convert-emptied-group.sty"), 2,
         &TMain::mSFF1toSFF2,
         "Error while SFF1 > SFF2 converting...\n"
         "Section \"Intro B,Intro C,Ending B,Ending C\": the section group holds no channel tables.\n"
         "Nothing was converted."},
        {"SFF2 > SFF1", Cat({SectionsMidi("SFF2"), sff2Casm}), 1, &TMain::mSFF2toSFF1,
         "Error while SFF2 > SFF1 converting...\n"
         "Section \"Fill In AA,Intro A\": the section group holds no channel tables.\nNothing was converted."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.style, "repro.sty");
        const Bytes working = WorkFile();
        const std::string marker = MarkerText(0);
        window->Casm2Button->click();
        ASSERT_NE(FormBrevanto2, nullptr);
        // Delete channel ..., every channel the group has.
        TFrameCseg& frame = *FormBrevanto2->Frames.Get(c.group);
        // Each pass answers the channel chooser with its first row and deletes that channel. The
        // loop ends when the group has neither Ctab nor Ctb2 records left.
        while (!frame.Group()->CtabList.IsEmpty() || frame.Group()->HasCtb2()) {
            dialogs.Then([](QDialog& d) {
                dynamic_cast<TFormSelChannel&>(d).ListBoxChan->setCurrentRow(0);
                return int(mrOk);
            });
            frame.pmDelChanClick();
        }
        // The edited, unsaved CASM. It now differs from the working file, and both must survive
        // the failed conversion.
        const Bytes edited = CasmList.ToBytes();
        // The frame pointers are kept so the checks below can prove the editor's frames were not
        // rebuilt.
        std::vector<const TFrameCseg*> frames;
        for (int i = 0; i < FormBrevanto2->Frames.Count(); ++i)
            frames.push_back(FormBrevanto2->Frames.Get(i));
        const QString status = window->StatusPanels[3]->text();

        AnswerConversion(true);
        messages.clear();
        ExpectMessage();
        (window.get()->*c.command)->trigger();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].Text, c.message);
        EXPECT_EQ(messages[0].Title, "Error");
        EXPECT_TRUE(dialogs.answers.empty());
        EXPECT_EQ(WorkFile(), working);
        EXPECT_EQ(CasmList.ToBytes(), edited);
        ASSERT_NE(FormBrevanto2, nullptr);
        // The same count and, below, the same frame objects at each index.
        ASSERT_EQ(FormBrevanto2->Frames.Count(), int(frames.size()));
        for (size_t i = 0; i < frames.size(); ++i)
            EXPECT_EQ(FormBrevanto2->Frames.Get(int(i)), frames[i]) << i;
        EXPECT_EQ(MarkerText(0), marker);
        EXPECT_EQ(window->StatusPanels[3]->text(), status);
        // Closes the editor before the next case opens its own.
        delete FormBrevanto2;
    }
    BrevantoAdvanced = false;
}

// With nothing of its layout left (every channel of a one-group style
// deleted in the frames editor), a conversion did nothing and said
// nothing. It names the group as a conversion that fails names it, before
// its options are asked, and changes nothing.
TEST_F(MainCreateCasmTest, AConversionWithNothingOfItsLayoutLeftNamesTheGroup)
{
    BrevantoAdvanced = true;
    const struct {
        const char* name;
        Bytes style;
        QAction* TMain::*command;
        std::string message;
    } cases[] = {
        {"SFF2 > SFF1", Cat({SectionsMidi("SFF2"), Ctb2Casm()}), &TMain::mSFF2toSFF1,
         "Error while SFF2 > SFF1 converting...\nSection \"Main A\": the section group holds no channel tables.\n"
         "Nothing was converted."},
        {"SFF1 > SFF2",
         Cat({SectionsMidi(), Chunk("CASM", Group("Main A,Intro A", {Chunk("Ctab", Record(27, 0)),
                                                                      Chunk("Ctab", Record(27, 9))}))}),
         &TMain::mSFF1toSFF2,
         "Error while SFF1 > SFF2 converting...\nSection \"Main A,Intro A\": the section group holds no channel "
         "tables.\nNothing was converted."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.style, "one-group.sty");
        const Bytes working = WorkFile();
        const std::string marker = MarkerText(0);
        window->Casm2Button->click();
        ASSERT_NE(FormBrevanto2, nullptr);
        TFrameCseg& frame = *FormBrevanto2->Frames.Get(0);
        // For a one-group style, this empties the whole layout.
        while (frame.Group()->HasChannelTables()) {
            dialogs.Then([](QDialog& d) {
                dynamic_cast<TFormSelChannel&>(d).ListBoxChan->setCurrentRow(0);
                return int(mrOk);
            });
            frame.pmDelChanClick();
        }
        const Bytes edited = CasmList.ToBytes();
        // The command stays enabled; the refusal must come from the conversion itself.
        ASSERT_TRUE((window.get()->*c.command)->isEnabled());

        messages.clear();
        ExpectMessage();
        // Dialogs already shown while deleting channels are excluded. Only the ones this trigger
        // opens are compared.
        const size_t shownBefore = dialogs.shown.size();
        (window.get()->*c.command)->trigger();
        EXPECT_TRUE(dialogs.answers.empty());
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].Text, c.message);
        EXPECT_EQ(messages[0].Title, "Error");
        // Only the message box appeared, so the group check runs before the options dialog.
        EXPECT_EQ(std::vector<std::string>(dialogs.shown.begin() + long(shownBefore), dialogs.shown.end()),
                  std::vector<std::string>{"MessageForm"})
            << "no conversion options asked";
        EXPECT_EQ(WorkFile(), working);
        EXPECT_EQ(CasmList.ToBytes(), edited);
        EXPECT_EQ(MarkerText(0), marker);
        delete FormBrevanto2;
    }
    BrevantoAdvanced = false;
}

TEST_F(MainCreateCasmTest, AConversionAfterATableEditorSaveConvertsTheSavedCasm)
{
    Open(Cat({SectionsMidi(), Chunk("CASM", Group("Main A", {Chunk("Ctab", Record(27, 0))}))}));
    // The table editor writes "#casm.csm" without touching CasmList.
    const Bytes saved = Chunk("CASM", Group("Main A,Intro A", {Chunk("Ctab", Record(27, 0)), Chunk("Ctab", Record(27, 3))}));
    // The working file now holds two Ctab records while CasmList still holds one.
    testpaths::writeFile(CasmWorkFilePath(), saved);
    ASSERT_EQ(CasmList.CountCtab(), 1);
    AnswerConversion(true);
    window->mSFF1toSFF2->trigger();
    // Two Ctb2 records prove the conversion read the file written above, not CasmList.
    EXPECT_EQ(CasmList.CountCtb2(), 2);
    EXPECT_EQ(MarkerText(0), "SFF2");

    // While a frames editor edits CasmList, the conversion starts from it.
    window->FramesEditorOpen = [] { return true; };
    // The file is reset to the Ctab version. CasmList meanwhile holds the two Ctb2 records of the
    // first conversion, and with the editor open it is the source.
    testpaths::writeFile(CasmWorkFilePath(), saved);
    AnswerConversion(false);
    window->mSFF2toSFF1->trigger();
    EXPECT_EQ(CasmList.CountCtab(), 2);
    // Re-reading the file checks that the conversion wrote the two Ctab records, not only the
    // in-memory list.
    ASSERT_TRUE(LoadCasm(CasmWorkFilePath()));
    EXPECT_EQ(CasmList.CountCtab(), 2);
}

TEST_F(MainCreateCasmTest, AFailedWriteIsReportedAndLeavesTheWorkingFile)
{
    Open(Cat({SectionsMidi("SFF2"), Ctb2Casm()}));
    const Bytes before = WorkFile();
    // Read-only for the owner, so writing the converted CASM fails.
    std::filesystem::permissions(CasmWorkFilePath(), std::filesystem::perms::owner_read);
    AnswerConversion(true);
    ExpectMessage();
    window->mSFF2toSFF1->trigger();
    // Permissions are restored before any ASSERT can return early, so the file stays writable for
    // cleanup.
    std::filesystem::permissions(CasmWorkFilePath(), std::filesystem::perms::owner_all);
    ASSERT_EQ(messages.size(), 1u);
    // Only the message's start is fixed; the rest follows it.
    EXPECT_EQ(messages[0].Text.rfind("Unable create a temporary file...", 0), 0u);
    EXPECT_EQ(WorkFile(), before);
    // The loaded CASM is the file's again, and the marker stays with it.
    EXPECT_EQ(CasmList.CountCtb2(), 1);
    EXPECT_EQ(MarkerText(0), "SFF2");
}

TEST_F(MainCreateCasmTest, TheNewRecordsTakeCasmIniOfTheCurrentFolder)
{
    // Casm.INI is read from the current folder, so the test moves there and restores the old path
    // before checking the written file.
    const auto old = std::filesystem::current_path();
    std::filesystem::current_path(temp.path());
    testpaths::writeText(temp / "Casm.INI", "[DRUMS]\r\nUSE=1\r\nName=Abcd\r\n");
    // The name from the [DRUMS] entry fills bytes 1 to 8, padded with spaces to 8 characters.
    window->InitNewCtab(2);
    EXPECT_EQ(std::string(window->NewCtab.begin() + 1, window->NewCtab.begin() + 9), "Abcd    ");
    EXPECT_EQ(window->NewCtab[21], 2);
    // This Casm.INI has only a [DRUMS] entry, and part 3 gets "Bass    ".
    window->InitNewCtab(3);
    EXPECT_EQ(std::string(window->NewCtab.begin() + 1, window->NewCtab.begin() + 9), "Bass    ");

    // The create command writes the same records.
    Open(SectionsMidi(), "style.mid");
    dialogs.Then([](QDialog& d) {
        QTest::mouseClick(d.findChild<QPushButton*>("ButtonOK"), Qt::LeftButton);
        return d.result();
    });
    window->mCreateCASM->trigger();
    // Restored before the ASSERT below can return early.
    std::filesystem::current_path(old);
    const Bytes file = WorkFile();
    ASSERT_EQ(file.size(), size_t(8 + 16 + 25 + 70));
    // The same offset as in the first create test: the body of the second record, channel 10's.
    const size_t drums = 24 + 25 + 35 + 8;
    EXPECT_EQ(std::string(file.begin() + drums + 1, file.begin() + drums + 9), "Abcd    ");
    EXPECT_EQ(file[drums + 21], 2);
    EXPECT_EQ(file[drums + 9], 9);
}
