// The section player's window, headless: its play thread on a clock the
// test moves, its output on the recording MIDI backend.
#include "PlayerTestSupport.h"

#include "WindowTestSupport.h"
#include "events/UFMPlayer.h"
#include "services/FakeMidiBackend.h"
#include "services/FastIni.h"
#include "services/Func.h"
#include "services/MidiOut.h"

#include "TestPaths.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <map>
#include <memory>

using namespace playertest;

namespace {

using Bytes = std::vector<uint8_t>;

// The first init event, controller 7 at 100 on channel 1. Finding it among the sent messages shows
// that a start played the init events.
const Bytes InitController{0xB0, 7, 100};

// The last 16 messages sent: controller 123 on every channel, 1 first.
bool EndsWithAllNotesOff(const std::vector<Bytes>& sent)
{
    // Fewer than 16 messages cannot hold the whole sweep. The check also keeps the index below
    // from wrapping around.
    if (sent.size() < 16)
        return false;
    // Channel 0 to 15 gives status 0xB0 to 0xBF. For example, channel 2 must be {0xB2, 123, 0} at
    // position size - 14.
    for (uint8_t channel = 0; channel < 16; ++channel)
        if (sent[sent.size() - 16 + channel] != Bytes{static_cast<uint8_t>(0xB0 | channel), 123, 0})
            return false;
    return true;
}

// Where every control lies in the window, once its layout has settled;
// a hidden control has no place.
std::map<QString, QRect> ControlPlaces(QWidget& window)
{
    // Runs the pending layout requests first, so the geometry read below matches the texts the
    // labels hold now, not the ones from before.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    std::map<QString, QRect> places;
    // The window itself is recorded under a fixed name, so a change in the window's size also
    // shows as a move.
    places["(window)"] = QRect(QPoint(), window.size());
    for (QWidget* control : window.findChildren<QWidget*>()) {
        // Hidden controls are left out. LabelTempo, hidden while idle, is then only compared in
        // maps taken while it shows.
        if (!control->isVisible())
            continue;
        // An unnamed control is keyed by its class name and its address in hex. These stay the
        // same while the control lives, so both maps key it alike.
        const QString name = control->objectName().isEmpty()
                                 ? QString(control->metaObject()->className()) + "@" +
                                       QString::number(reinterpret_cast<quintptr>(control), 16)
                                 : control->objectName();
        // Positions are taken relative to the window's top-left corner, so controls nested in
        // different layouts are compared in one frame.
        places[name] = QRect(control->mapTo(&window, QPoint()), control->size());
    }
    return places;
}

// The controls whose place differs, with both places; those shown in one
// only count when they are shown in the first.
std::string MovedControls(const std::map<QString, QRect>& before, const std::map<QString, QRect>& now)
{
    std::string moved;
    // Only the first map is walked, so a control shown only in the second map is never reported.
    for (const auto& [name, place] : before) {
        const auto found = now.find(name);
        if (found == now.end() || found->second != place) {
            // A control gone from the second map is reported against an empty rectangle, printed
            // as 0,0 0x0.
            const QRect other = found == now.end() ? QRect() : found->second;
            // Each entry reads like "ButtonStop 10,20 75x23 -> 10,24 75x23", one line per control.
            moved += QString("%1 %2,%3 %4x%5 -> %6,%7 %8x%9\n")
                         .arg(name)
                         .arg(place.x()).arg(place.y()).arg(place.width()).arg(place.height())
                         .arg(other.x()).arg(other.y()).arg(other.width()).arg(other.height())
                         .toStdString();
        }
    }
    // An empty result means nothing moved. The tests compare it with "".
    return moved;
}

class PlayerWindowTest : public ::testing::Test {
protected:
    // Runs before every test: the recording backend goes in first, then the host gets its init
    // events and four sections.
    void SetUp() override
    {
        fake = InstallFakeBackend();
        // The init events are on channels 1 and 3. A start sends only those on channels the chosen
        // section uses, so Main A gets the first and Main B the second.
        host.initEvents = Events(Short(0, 0xB0, 7, 100), Short(0, 0xB2, 7, 90));
        // Channels 1 and 2, one bar.
        host.sections["Main A"] = Events(Short(0, 0x90, 60, 100), Short(0, 0x91, 64, 100), Short(480, 0x80, 60, 0),
                                          Short(480, 0x81, 64, 0), TempoEvent(960, 1000000), Short(1700, 0x90, 62, 1));
        // Channel 3.
        host.sections["Main B"] = Events(Short(0, 0x92, 48, 90), Short(240, 0x82, 48, 0), Short(1800, 0xC2, 5, 0));
        // No channel message at all.
        host.sections["Intro A"] = Events(SysExEvent(0, {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7}), TempoEvent(10, 500000));
        // One event: nothing to play after the end rounding.
        host.sections["Ending A"] = Events(Short(100, 0x90, 60, 100, 100));
    }
    // The window goes first, then the play-thread refusal that one test sets, then the backend the
    // window sent through.
    void TearDown() override
    {
        player.reset();
        SetPlayThreadRefused(false);
        RemoveFakeBackend();
    }

    // Made, filled and shown as the main window does it.
    TFormMMPlayer& Open(std::vector<std::string> sections = {"Main A", "Main B", "Intro A", "Ending A"})
    {
        // Each call replaces the window held before, which is then destroyed, so one test may open
        // several windows in turn. The host's channel array is the one GetSectionChannels fills.
        player = std::make_unique<TFormMMPlayer>(nullptr, host, host.channels.data());
        for (const auto& name : sections)
            player->AddSection(name);
        // With no name the host copies its init events. The test host ignores the 255.
        host.CollectSectionEvents(player->InitEvents, std::nullopt, 255);
        player->show();
        return *player;
    }
    // Lets the play thread catch up with the clock moved on by ms.
    void Advance(int ms)
    {
        // A thread that has stopped playing counts as settled. Without this, each Advance after a
        // pass ended would wait out the clock's 20-second limit.
        ASSERT_TRUE(clock.Advance(ms, [this] { return !player->Engine.Playing(); }));
    }
    // Advance(0): time stays put, and the call only waits until the thread waits for a later
    // deadline.
    void Settle() { Advance(0); }
    // Runs what the play thread handed to the window.
    static void RunQueued() { QCoreApplication::processEvents(); }
    // A click on the item's round button.
    void ClickSection(int index)
    {
        // The items are named Section0, Section1 and so on, in the order they were added.
        auto* item = player->findChild<QRadioButton*>(QString("Section%1").arg(index));
        ASSERT_TRUE(item);
        // The click lands 6 pixels from the left edge, on the round indicator, halfway down the
        // item.
        QTest::mouseClick(item, Qt::LeftButton, Qt::NoModifier, QPoint(6, item->height() / 2));
    }
    bool Sent(const Bytes& message) const
    {
        // True when the message was sent at any position.
        for (const auto& item : fake->Sent())
            if (item == message)
                return true;
        return false;
    }

    // Built before the window and destroyed after it, so the manual clock is the play clock for as
    // long as the window exists.
    TManualPlayClock clock;
    TScriptedDialogs dialogs;
    TTestPlayerHost host;
    FakeMidiBackend* fake = nullptr;
    std::unique_ptr<TFormMMPlayer> player;
};

TEST_F(PlayerWindowTest, KeySTogglesStartAndStopWhateverTheModifiersAndFocus)
{
    TFormMMPlayer& form = Open();
    // The text field inside the tempo spin box, so one case types S into a field that takes text.
    QLineEdit* tempoEdit = form.UpDownBpm->findChild<QLineEdit*>();
    ASSERT_TRUE(tempoEdit);
    struct Case {
        QWidget* target;
        Qt::KeyboardModifiers modifiers;
    };
    const Case cases[] = {{&form, Qt::NoModifier},     {&form, Qt::ShiftModifier},
                          {&form, Qt::ControlModifier}, {&form, Qt::AltModifier},
                          {tempoEdit, Qt::NoModifier},  {form.ButtonOK, Qt::ControlModifier | Qt::ShiftModifier}};
    for (const Case& c : cases) {
        fake->ClearSent();
        QTest::keyClick(c.target, Qt::Key_S, c.modifiers);
        // The first S starts play; the case's target and modifiers name a failing case.
        ASSERT_TRUE(form.IsPlaying()) << c.target->objectName().toStdString() << " " << c.modifiers;
        EXPECT_FALSE(form.ButtonStart->isEnabled());
        EXPECT_TRUE(form.ButtonStop->isEnabled());
        // Lets the play thread run its first step at the current time; that step sends the init
        // events.
        Settle();
        EXPECT_TRUE(Sent(InitController));
        QTest::keyClick(c.target, Qt::Key_S, c.modifiers);
        EXPECT_FALSE(form.IsPlaying());
        EXPECT_TRUE(form.ButtonStart->isEnabled());
        EXPECT_FALSE(form.ButtonStop->isEnabled());
        EXPECT_TRUE(EndsWithAllNotesOff(fake->Sent()));
    }
    // The host's tempo of 500000 µs per quarter shows as 120. An S typed into the field would have
    // changed the text.
    EXPECT_EQ(tempoEdit->text(), "120") << "the key never reaches the tempo edit";
}

TEST_F(PlayerWindowTest, StopSendsAllNotesOffLastAndNothingAfter)
{
    TFormMMPlayer& form = Open();
    QTest::mouseClick(form.ButtonStart, Qt::LeftButton);
    // At 120 BPM and 480 ticks per quarter, tick 480 comes at 500 ms, so the Note Off for 60 is
    // due by 700 ms.
    Advance(700);
    EXPECT_TRUE(Sent({0x80, 60, 0}));
    QTest::mouseClick(form.ButtonStop, Qt::LeftButton);
    // Stop has closed the output as well as sending All Notes Off.
    EXPECT_FALSE(fake->OutputOpen());
    const auto atStop = fake->Sent();
    EXPECT_TRUE(EndsWithAllNotesOff(atStop));

    // Were a step still to run, it would send through the output opened again.
    ASSERT_EQ(MidiOut.SetActive(true), MIDI_OK);
    // Any step still to run would now reach an open output and show up in fake->Sent().
    Advance(5000);
    RunQueued();
    EXPECT_EQ(fake->Sent(), atStop);
    EXPECT_EQ(form.LabelPos->text(), "00:00:0000");
    EXPECT_TRUE(form.LabelTempo->isHidden());
}

TEST_F(PlayerWindowTest, StopRightAfterStartOnTheRealClockLeavesAllNotesOffLast)
{
    // The play clock goes back to the steady clock. The manual clock's destructor later sets
    // nullptr again.
    SetPlayClock(nullptr);  // the steady clock: the thread runs freely
    // Events one tick apart keep the free-running thread sending while Stop is pressed, and 30
    // runs give the race many chances.
    host.sections["Main A"] = Events(Short(0, 0x90, 60, 100), Short(1, 0x80, 60, 0), Short(2, 0x90, 61, 100),
                                      Short(3, 0x80, 61, 0), Short(4, 0x90, 62, 100));
    TFormMMPlayer& form = Open();
    for (int run = 0; run < 30; ++run) {
        fake->ClearSent();
        form.ButtonStartClick();
        ASSERT_TRUE(form.IsPlaying());
        form.ButtonStopClick();
        ASSERT_TRUE(EndsWithAllNotesOff(fake->Sent())) << "run " << run;
        ASSERT_FALSE(fake->OutputOpen());
    }
}

TEST_F(PlayerWindowTest, SectionPassWithoutLoopStopsByItself)
{
    TFormMMPlayer& form = Open();
    form.CheckBoxLoop->setChecked(false);
    form.ButtonStartClick();
    // Ten seconds is far beyond one pass of Main A, so without Loop the engine has stopped by
    // then.
    Advance(10000);
    EXPECT_FALSE(form.Engine.Playing());
    RunQueued();
    EXPECT_FALSE(form.IsPlaying());
    EXPECT_TRUE(form.ButtonStart->isEnabled());
    EXPECT_FALSE(form.ButtonStop->isEnabled());
    EXPECT_TRUE(form.LabelTempo->isHidden());
    EXPECT_FALSE(fake->OutputOpen());
    auto sent = fake->Sent();
    EXPECT_TRUE(EndsWithAllNotesOff(sent));
    // Main A has six events, but its tempo event sends nothing. Only the channel 1 init event goes
    // out, since Main A uses channels 1 and 2.
    ASSERT_EQ(sent.size(), 1u + 5u + 16u) << "init, the section once, All Notes Off";
    EXPECT_EQ(sent[0], InitController) << "channel 3 is muted: the section does not use it";
    // Index 5 is the note at tick 1700, the last of the pass: init, 0x90, 0x91, 0x80, 0x81, then
    // this.
    EXPECT_EQ(sent[5], (Bytes{0x90, 62, 1}));
}

TEST_F(PlayerWindowTest, AnotherSectionWhilePlayingRestartsAtOnce)
{
    TFormMMPlayer& form = Open();
    form.ButtonStartClick();
    Advance(10);
    fake->ClearSent();
    // Section 1 is Main B. Clicking it while playing restarts play with that section rather than
    // stopping.
    ClickSection(1);
    EXPECT_TRUE(form.IsPlaying());
    Settle();
    Advance(5);
    auto sent = fake->Sent();
    ASSERT_GE(sent.size(), 18u);
    // The restart first silences all 16 channels. Then come the init event for channel 3, the only
    // channel Main B uses, and its first note.
    EXPECT_TRUE(EndsWithAllNotesOff({sent.begin(), sent.begin() + 16}));
    EXPECT_EQ(sent[16], (Bytes{0xB2, 7, 90})) << "every start plays the events before the sections first, "
                                                 "on the channels the section uses";
    EXPECT_EQ(sent[17], (Bytes{0x92, 48, 90}));
    // Lamp 2 is channel 3, on for Main B. Lamp 0, channel 1, is greyed because Main B never uses
    // it.
    EXPECT_TRUE(form.Leds[2]->State());
    EXPECT_FALSE(form.Leds[0]->isEnabled());

    // A section that uses no channel stops the player and leaves Start off.
    ClickSection(2);
    // Intro A has only a SysEx and a tempo event, so no channel is used.
    EXPECT_FALSE(form.IsPlaying());
    EXPECT_FALSE(form.ButtonStart->isEnabled());
    EXPECT_FALSE(form.ButtonStop->isEnabled());
    EXPECT_TRUE(EndsWithAllNotesOff(fake->Sent()));
    QTest::keyClick(&form, Qt::Key_S);
    EXPECT_FALSE(form.IsPlaying()) << "the key does what the button does";
}

TEST_F(PlayerWindowTest, LampsShowUseAndMuteInTheirColoursAndHints)
{
    TFormMMPlayer& form = Open();
    const QColor on(0, 255, 0), mutedOff(0, 128, 64), unused(128, 128, 128);
    const QString played = "Notes are played ...\nClick to change ...";
    const QString muted = "Notes are muted ...\nClick to change ...";
    // In Main A, channel 1 is used and channel 3 is not.
    TLED& used = *form.Leds[0];
    TLED& idle = *form.Leds[2];
    EXPECT_EQ(used.BrushColor(), on);
    EXPECT_TRUE(used.isEnabled());
    EXPECT_EQ(used.toolTip(), played);
    EXPECT_EQ(idle.BrushColor(), unused);
    EXPECT_FALSE(idle.isEnabled());
    EXPECT_FALSE(form.ChanLabels[2]->isEnabled());
    EXPECT_EQ(idle.toolTip(), "No notes ...");
    EXPECT_EQ(form.ChanLabels[15]->text(), "Chan 16");

    QTest::mouseClick(&used, Qt::LeftButton);
    EXPECT_FALSE(used.State());
    EXPECT_EQ(used.BrushColor(), mutedOff);
    EXPECT_EQ(used.toolTip(), muted);
    EXPECT_FALSE(form.Engine.ChannelOn[0]);

    // The mute holds while playing: channel 1 is never heard, Note Off included.
    form.ButtonStartClick();
    // By 700 ms both Note Offs at tick 480 are due. The channel 2 one arriving shows the step ran
    // while channel 1 stayed muted.
    Advance(700);
    EXPECT_FALSE(Sent({0x90, 60, 100}));
    EXPECT_FALSE(Sent({0x80, 60, 0}));
    EXPECT_TRUE(Sent({0x81, 64, 0}));

    // A click on the channel's label toggles the mute just as the lamp does.
    QTest::mouseClick(form.ChanLabels[0], Qt::LeftButton);
    EXPECT_TRUE(used.State());
    EXPECT_EQ(used.toolTip(), played);
    EXPECT_TRUE(form.Engine.ChannelOn[0]);
}

TEST_F(PlayerWindowTest, StartDoesNothingWithoutSomethingToPlay)
{
    // One event at tick 100: no whole bar, no end marker, a single event.
    TFormMMPlayer& form = Open();
    // Ending A is the fourth section: one note at tick 100 on channel 1.
    ClickSection(3);
    EXPECT_TRUE(form.ButtonStart->isEnabled()) << "channel 1 is used";
    form.ButtonStartClick();
    EXPECT_FALSE(form.IsPlaying());
    EXPECT_TRUE(fake->Sent().empty());
    EXPECT_FALSE(fake->OutputOpen());
    EXPECT_TRUE(form.LabelTempo->isHidden());

    // Only "SFF1" and "SInt" in the style: no section to choose.
    TFormMMPlayer& none = Open({});
    // With no items added, no section is selected.
    EXPECT_EQ(none.SectionIndex(), -1);
    EXPECT_FALSE(none.ButtonStart->isEnabled());
    QTest::keyClick(&none, Qt::Key_S);
    EXPECT_FALSE(none.IsPlaying());

    // A division of 0 would divide by zero in every step.
    host.division = 0;
    // A host division of 0 leaves Start disabled, and S does nothing either.
    TFormMMPlayer& broken = Open();
    EXPECT_FALSE(broken.ButtonStart->isEnabled());
    QTest::keyClick(&broken, Qt::Key_S);
    EXPECT_FALSE(broken.IsPlaying());
    EXPECT_TRUE(fake->Sent().empty());
}

TEST_F(PlayerWindowTest, FailuresToStartAreShownAndThePlayerStaysIdle)
{
    struct Case {
        bool outputFails;
        std::string message;
    };
    // One case fails opening the output. The other opens it but has the play thread refused, and
    // the output must be closed again.
    const Case cases[] = {{true, "MIDI OUT is not open ..."}, {false, "Multimedia Timer is not found..."}};
    for (const Case& c : cases) {
        host.errors.clear();
        fake->SetOpenResult(c.outputFails ? MIDI_ERROR : MIDI_OK);
        SetPlayThreadRefused(!c.outputFails);
        TFormMMPlayer& form = Open();
        form.ButtonStartClick();
        EXPECT_FALSE(form.IsPlaying()) << c.message;
        ASSERT_EQ(host.errors.size(), 1u) << c.message;
        EXPECT_EQ(host.errors[0].text, c.message);
        EXPECT_EQ(host.errors[0].title, "Error");
        EXPECT_TRUE(fake->Sent().empty());
        EXPECT_FALSE(fake->OutputOpen());
        // Start stays enabled, so the user can try again.
        EXPECT_TRUE(form.ButtonStart->isEnabled());
        EXPECT_FALSE(form.ButtonStop->isEnabled());
        EXPECT_TRUE(form.LabelTempo->isHidden());
        EXPECT_EQ(form.LabelPos->text(), "00:00:0000");
    }
}

TEST_F(PlayerWindowTest, DisplayCountsFourBeatsToABarEvery50Ms)
{
    host.beatsPerBar = 3;
    TFormMMPlayer& form = Open();
    // Main B has no end marker. Its 3/4 bars do not change the display, which counts four beats to
    // a bar.
    ClickSection(1);  // Main B: 3 events, no end marker in 3/4
    form.ButtonStartClick();
    EXPECT_EQ(form.LabelTempo->text(), "BPM = 120");
    EXPECT_FALSE(form.LabelTempo->isHidden());
    // At 120 BPM and 480 ticks per quarter, 0.96 ticks pass per ms, so 1550 ms is tick 1488. That
    // is 3 quarters and 48 ticks, shown as 00:03:0048.
    Advance(1550);  // the section's pass began with the first step: tick 1488
    form.Timer1Timer();
    EXPECT_EQ(form.LabelPos->text(), "00:03:0048");
    Advance(1);
    form.Timer1Timer();
    // One more millisecond is not yet 50 since the last update, so the label keeps its text.
    EXPECT_EQ(form.LabelPos->text(), "00:03:0048") << "only every 50 ms";
    // A click switches the label to event figures. By 1600 ms (tick 1536), Main B's events at
    // ticks 0 and 240 have passed, and the section has three.
    QTest::mouseClick(form.LabelPos, Qt::LeftButton);
    Advance(49);
    form.Timer1Timer();
    EXPECT_EQ(form.LabelPos->text(), "2 (3)");

    form.ButtonStopClick();
    // While stopped, each click still switches the form, and both forms show zero.
    form.LabelPosClick();
    EXPECT_EQ(form.LabelPos->text(), "00:00:0000");
    form.LabelPosClick();
    EXPECT_EQ(form.LabelPos->text(), "0 (0)");
}

TEST_F(PlayerWindowTest, TempoEventIsShownOnTheWindowsThread)
{
    TFormMMPlayer& form = Open();
    form.ButtonStartClick();
    // 1000 ms is tick 960 at 120 BPM, the tick of Main A's tempo event.
    Advance(1000);  // tick 960: the tempo event of Main A
    // The new tempo reaches the label only through a call queued to the window's thread, so it
    // changes once RunQueued runs it.
    EXPECT_EQ(form.LabelTempo->text(), "BPM = 120");
    RunQueued();
    // 1000000 µs per quarter is 60 BPM.
    EXPECT_EQ(form.LabelTempo->text(), "BPM = 60");
}

TEST_F(PlayerWindowTest, TempoButtonsKeepOneTo300)
{
    // A style tempo of 0 falls back to 100 BPM.
    host.tempo = 0;  // none in the style: 100 BPM
    TFormMMPlayer& form = Open();
    EXPECT_EQ(form.UpDownBpm->value(), 100);
    QTest::mouseClick(form.SpeedButtonAdd10, Qt::LeftButton);
    EXPECT_EQ(form.UpDownBpm->value(), 110);
    EXPECT_EQ(form.Engine.Bpm.load(), 110);
    form.UpDownBpm->setValue(295);
    QTest::mouseClick(form.SpeedButtonAdd10, Qt::LeftButton);
    // 295 + 10 is held at 300.
    EXPECT_EQ(form.UpDownBpm->value(), 300);
    form.UpDownBpm->setValue(5);
    QTest::mouseClick(form.SpeedButtonSub10, Qt::LeftButton);
    // 5 - 10 is held at 1.
    EXPECT_EQ(form.UpDownBpm->value(), 1);
    // Undo returns to the tempo the window opened with, and the engine follows.
    QTest::mouseClick(form.SpeedButtonUndo, Qt::LeftButton);
    EXPECT_EQ(form.UpDownBpm->value(), 100);
    EXPECT_EQ(form.Engine.Bpm.load(), 100);

    // 60000000 / 150000 = 400 BPM, held at 300 when the window opens.
    host.tempo = 150000;  // 400 BPM is more than the control holds
    EXPECT_EQ(Open().UpDownBpm->value(), 300);
}

// A user aims at Stop where it was before Start: nothing in the window may
// move when play starts, shows its position or tempo, or stops.
TEST_F(PlayerWindowTest, NothingInTheWindowMovesWhenPlayStartsOrStops)
{
    // Five-figure event numbers when the position shows as those.
    TMidiEventList longer;
    // 10000 controller events put ahead of Main A push the event figures to five digits, the
    // widest text the position label shows.
    for (int i = 0; i < 10000; ++i)
        longer.push_back(Short(0, 0xB0, 1, 5));
    // Main A's events are moved after the padding, leaving the old list's elements moved-from
    // until it is replaced.
    for (TMidiEvent& event : host.sections["Main A"])
        longer.push_back(std::move(event));
    host.sections["Main A"] = std::move(longer);
    TFormMMPlayer& form = Open();
    const auto idle = ControlPlaces(form);
    // The centre of Stop in window coordinates, taken while idle. The click below aims at this
    // same point.
    const QPoint stopCentre = form.ButtonStop->mapTo(&form, form.ButtonStop->rect().center());

    QTest::mouseClick(form.ButtonStart, Qt::LeftButton);
    ASSERT_TRUE(form.IsPlaying());
    Advance(1000);  // the tempo event of Main A: 60 BPM shows
    RunQueued();
    form.Timer1Timer();
    ASSERT_FALSE(form.LabelTempo->isHidden());
    // The map taken while idle is compared with one taken while playing, with the tempo label
    // shown.
    EXPECT_EQ(MovedControls(idle, ControlPlaces(form)), "") << "while playing";
    // The position as event numbers, the other way to show it.
    QTest::mouseClick(form.LabelPos, Qt::LeftButton);
    Advance(50);
    form.Timer1Timer();
    EXPECT_EQ(MovedControls(idle, ControlPlaces(form)), "") << "showing " << form.LabelPos->text().toStdString();

    // Checks that the point saved while idle still lies on Stop before clicking it there.
    ASSERT_EQ(form.childAt(stopCentre), form.ButtonStop);
    QTest::mouseClick(form.ButtonStop, Qt::LeftButton, Qt::NoModifier,
                      form.ButtonStop->mapFrom(&form, stopCentre));
    EXPECT_FALSE(form.IsPlaying());
    EXPECT_EQ(MovedControls(idle, ControlPlaces(form)), "") << "after stop";
    // Two clicks while idle show both display forms in turn.
    for (int click = 0; click < 2; ++click) {
        form.LabelPosClick();
        EXPECT_EQ(MovedControls(idle, ControlPlaces(form)), "") << "idle, showing " << form.LabelPos->text().toStdString();
    }
}

TEST_F(PlayerWindowTest, OptionsAreKeptInTheSettings)
{
    // A temporary data folder keeps the test's settings file out of the real one. The old folder
    // is restored at the end.
    testpaths::TempDir temp;
    const std::string dataFolder = DataFolder;
    DataFolder = temp.folderText();
    OpenSettings("Brevanto.ini");
    // Loop and SysEx are written off before the window opens. The Init option is left unwritten,
    // so its default applies.
    SettingsIni->WriteBool("FormMMPlayer", "Loop", false);
    SettingsIni->WriteBool("FormMMPlayer", "SysEx", false);
    TFormMMPlayer& form = Open();
    EXPECT_FALSE(form.CheckBoxLoop->isChecked());
    EXPECT_TRUE(form.CheckBoxEvery->isChecked()) << "default on";
    EXPECT_FALSE(form.CheckBoxSysEx->isChecked());
    EXPECT_FALSE(form.Engine.LoopMode);
    EXPECT_TRUE(form.Engine.InitEveryLoop);
    EXPECT_FALSE(form.Engine.SysExOn);
    // Opening the window applied the host's font scale once.
    EXPECT_EQ(host.scaled, 1);

    form.CheckBoxEvery->setChecked(false);
    form.CheckBoxSysEx->setChecked(true);
    EXPECT_FALSE(form.Engine.InitEveryLoop);
    form.ButtonStartClick();
    // OK closes the window with result 1, stops play and saves the options.
    QTest::mouseClick(form.ButtonOK, Qt::LeftButton);
    EXPECT_EQ(form.result(), 1);
    EXPECT_FALSE(form.IsPlaying()) << "closing stops";
    EXPECT_TRUE(EndsWithAllNotesOff(fake->Sent()));
    EXPECT_FALSE(fake->OutputOpen());
    EXPECT_FALSE(SettingsIni->ReadBool("FormMMPlayer", "Loop", true));
    // The "Every" checkbox is stored under the key Init.
    EXPECT_FALSE(SettingsIni->ReadBool("FormMMPlayer", "Init", true));
    EXPECT_TRUE(SettingsIni->ReadBool("FormMMPlayer", "SysEx", false));
    // Closing the window also saved where it was on screen.
    EXPECT_TRUE(SettingsIni->ReadString("FormMMPlayer", "Left", "").size() > 0);
    CloseSettings();
    DataFolder = dataFolder;
}

}  // namespace
