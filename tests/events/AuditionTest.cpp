// The pickers' audition on the fake MIDI system, timed by a clock the test
// moves: C, E and G on channel 1, 500 ms apart.
#include "InstrumentTestSupport.h"

#include "events/Audition.h"
#include "events/UFFindInstr.h"
#include "events/UFSelInst.h"

#include <QAction>
#include <QPushButton>
#include <QToolButton>

namespace {

class AuditionTest : public InstrumentWindowTest {
protected:
    // What was sent since the last call.
    std::vector<Bytes> TakeSent()
    {
        auto sent = midi->Sent();
        midi->ClearSent();
        return sent;
    }
    void Wait(TAudition& audition, uint32_t ms)
    {
        now += ms;
        audition.Tick();
    }
};

TEST_F(AuditionTest, ASelectionPlaysBankProgramAndTheArpeggioOnce)
{
    UseInstrumentFile();
    TFormSelInst form(nullptr);
    form.pmPlayOnSelect->setChecked(true);
    form.Bank = 104;
    form.Program = 40;
    form.show();
    ClickLine(*form.InstList, 0);  // 1 - Sweet Piano
    TAudition& audition = *form.Audition;
    EXPECT_EQ(TakeSent(), (std::vector<Bytes>{{0xB0, 0x20, 104}, {0xB0, 0x00, 0}, {0xC0, 1}, {0x90, 0x30, 0x7F}}));

    Wait(audition, 499);
    EXPECT_TRUE(TakeSent().empty());
    Wait(audition, 1);
    EXPECT_EQ(TakeSent(), (std::vector<Bytes>{{0x80, 0x30, 0x7F}, {0x90, 0x34, 0x7F}}));

    ClickLine(*form.InstList, 1);  // a second selection while it sounds
    EXPECT_TRUE(TakeSent().empty());
    EXPECT_EQ(form.Program, 40);

    Wait(audition, 500);
    EXPECT_EQ(TakeSent(), (std::vector<Bytes>{{0x80, 0x34, 0x7F}, {0x90, 0x37, 0x7F}}));
    Wait(audition, 500);
    EXPECT_EQ(TakeSent(), (std::vector<Bytes>{{0x80, 0x37, 0x7F}}));
    EXPECT_FALSE(audition.Sounding());
    Wait(audition, 500);
    EXPECT_TRUE(TakeSent().empty());

    ClickLine(*form.InstList, 0);  // after the arpeggio a selection plays again
    EXPECT_EQ(TakeSent().size(), 4u);

    // Closing in the middle silences channel 1 and closes the output.
    QTest::mouseClick(form.ButtonCancel, Qt::LeftButton);
    EXPECT_EQ(TakeSent(), (std::vector<Bytes>{{0xB0, 0x7B, 0x00}}));
    EXPECT_FALSE(midi->OutputOpen());
}

TEST_F(AuditionTest, AFinishedAuditionLeavesTheOutputOpenOnClose)
{
    UseInstrumentFile();
    TFormFindInstrument form(nullptr);
    form.show();
    ClickLine(*form.ListBox1, 3);  // 48 - Orchestra Strings; "Play on select" is off
    EXPECT_TRUE(TakeSent().empty());
    ASSERT_TRUE(form.SpeedButtonPlay->isEnabled());
    QTest::mouseClick(form.SpeedButtonPlay, Qt::LeftButton);
    EXPECT_EQ(TakeSent(), (std::vector<Bytes>{{0xB0, 0x20, 0}, {0xB0, 0x00, 0}, {0xC0, 48}, {0x90, 0x30, 0x7F}}));
    for (int step = 0; step < 3; ++step)
        Wait(*form.Audition, 500);
    TakeSent();
    QTest::mouseClick(form.ButtonOK, Qt::LeftButton);
    EXPECT_TRUE(TakeSent().empty());
    EXPECT_TRUE(midi->OutputOpen());
}

TEST_F(AuditionTest, WithoutAMidiOutputNothingPlays)
{
    UseInstrumentFile();
    settings.SetMidiOutDevice(-1);
    TFormSelInst form(nullptr);
    form.pmPlayOnSelect->setChecked(true);
    form.show();
    EXPECT_FALSE(form.SpeedButtonPlay->isEnabled());
    EXPECT_EQ(form.SpeedButtonPlay->toolTip(), "Please select MIDIOUT device...");
    ClickLine(*form.InstList, 1);
    EXPECT_EQ(form.Program, 1);
    EXPECT_TRUE(TakeSent().empty());
    EXPECT_FALSE(midi->OutputOpen());
}

TEST_F(AuditionTest, PlayOnSelectIsKeptPerWindow)
{
    UseInstrumentFile();
    {
        TFormSelInst form(nullptr);
        EXPECT_FALSE(form.pmPlayOnSelect->isChecked());
        form.pmPlayOnSelect->trigger();
    }
    EXPECT_TRUE(ini->ReadBool("FormSelInst", "PlayOnSelect", false));
    EXPECT_FALSE(ini->ValueExists("FormFindInstrument", "PlayOnSelect"));
    TFormSelInst again(nullptr);
    EXPECT_TRUE(again.pmPlayOnSelect->isChecked());
}

}  // namespace
