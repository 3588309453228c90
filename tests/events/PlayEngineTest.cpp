// The section player's steps, driven millisecond by millisecond, sending
// through the recording MIDI backend.
#include "PlayerTestSupport.h"

#include "events/PlayEngine.h"
#include "services/FakeMidiBackend.h"
#include "services/MidiOut.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace playertest;

namespace {

using Bytes = std::vector<uint8_t>;

class TRecordedEvents : public TPlayEvents {
public:
    void TempoChanged(uint32_t tempo) override { tempos.push_back(tempo); }
    void SectionPassEnded() override { ++sectionEnds; }
    std::vector<uint32_t> tempos;
    int sectionEnds = 0;
};

// One run of an engine from its first step, every message recorded with
// the step that sent it.
struct TRun {
    explicit TRun(FakeMidiBackend& backend) : fake(backend)
    {
        fake.ClearSent();
        engine.Division = 480;
        engine.Bpm = 120;
        // An empty pass of the events before the section would take a step.
        engine.InitEveryLoop = false;
    }

    // A run begins as the thread begins it: one step at once.
    void Begin()
    {
        engine.BeginRun();
        engine.PlayTick();
        Collect();
    }
    // One step per millisecond, until the engine stops by itself.
    void Steps(int count)
    {
        for (int i = 0; i < count && engine.Playing(); ++i) {
            engine.TimerStep(1);
            ++step;
            Collect();
        }
    }
    void Collect()
    {
        auto all = fake.Sent();
        for (size_t i = seen; i < all.size(); ++i)
            sent.push_back({step, all[i]});
        seen = all.size();
    }
    // The step that first sent the message at or after a step; -1 for never.
    int StepOf(const Bytes& message, int from = 0) const
    {
        for (const auto& item : sent)
            if (item.step >= from && item.bytes == message)
                return item.step;
        return -1;
    }
    int Count(const Bytes& message) const
    {
        int count = 0;
        for (const auto& item : sent)
            count += item.bytes == message;
        return count;
    }

    struct Sent {
        int step;
        Bytes bytes;
    };
    FakeMidiBackend& fake;
    TRecordedEvents events;
    TPlayEngine engine{MidiOut, events};
    std::vector<Sent> sent;
    size_t seen = 0;
    int step = 0;
};

class PlayEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fake = InstallFakeBackend();
        ASSERT_EQ(MidiOut.SetActive(true), MIDI_OK);
    }
    void TearDown() override { RemoveFakeBackend(); }

    FakeMidiBackend* fake = nullptr;
};

const Bytes NoteOn{0x90, 60, 100};
const Bytes NoteOff{0x80, 60, 0};
const Bytes InitController{0xB0, 7, 100};

TEST(PlayEndMarker, SectionIsRoundedUpToBeatsThenDownToBars)
{
    struct Case {
        int32_t lastTick;
        uint8_t beatsPerBar;
        int32_t marker;  // tick of the end marker; -1 for none
    };
    const Case cases[] = {
        {7650, 4, 7680},  // 16 beats: four bars
        {7700, 4, -1},    // 17 beats hold four bars, which end before 7700
        {7680, 4, -1},    // already on a bar line
        {4000, 3, 4320},  // 9 beats: three bars of three
        {4400, 3, -1},    // 10 beats: still three bars, ending at 4320
        {100, 4, -1},     // one beat: no whole bar at all
    };
    for (const Case& c : cases) {
        auto events = Events(Short(0, 0x90, 60, 100), Short(c.lastTick, 0x80, 60, 0));
        const bool appended = AppendEndMarker(events, 480, c.beatsPerBar);
        EXPECT_EQ(appended, c.marker >= 0) << c.lastTick << " in " << int(c.beatsPerBar);
        if (c.marker < 0) {
            EXPECT_EQ(events.size(), 2u);
            continue;
        }
        ASSERT_EQ(events.size(), 3u);
        EXPECT_EQ(events.back().Tick, c.marker);
        EXPECT_EQ(events.back().Delta, c.marker - c.lastTick);
        EXPECT_EQ(events.back().Message, 0u);
    }
    TMidiEventList empty;
    EXPECT_FALSE(AppendEndMarker(empty, 480, 4));
    EXPECT_TRUE(empty.empty());
}

TEST_F(PlayEngineTest, EventIsSentAtTheMillisecondItsTickIsReached)
{
    struct Case {
        int bpm;
        int32_t tick;
        int ms;
    };
    // Division 480: due at tick × tempo / 480 µs; sent at the first step
    // at or after that (130 BPM: 461.54 ms per quarter note).
    const Case cases[] = {{120, 480, 500}, {130, 480, 462}, {120, 1, 2}, {100, 1920, 2400}};
    for (const Case& c : cases) {
        TRun run(*fake);
        run.engine.Bpm = c.bpm;
        run.engine.SectionEvents = Events(Short(0, 0xB0, 1, 0), Short(c.tick, 0x90, 60, 100));
        AppendEndMarker(run.engine.SectionEvents, 480, 4);
        run.Begin();  // no events before the section: its pass begins at once
        run.Steps(c.ms + 10);
        EXPECT_EQ(run.StepOf(NoteOn), c.ms) << c.bpm << " BPM, tick " << c.tick;
    }
}

TEST_F(PlayEngineTest, PassesFollowTheLoopOptions)
{
    struct Case {
        bool loop;
        bool initEveryLoop;
        std::string passes;  // I: a pass of the events before the section, S: a section pass
        bool stopsItself;
    };
    const Case cases[] = {
        {false, false, "IS", true},
        {false, true, "IS", true},
        {true, false, "ISSS", false},
        {true, true, "ISISIS", false},
    };
    for (const Case& c : cases) {
        TRun run(*fake);
        run.engine.LoopMode = c.loop;
        run.engine.InitEveryLoop = c.initEveryLoop;
        run.engine.InitEvents = Events(Short(0, 0xB0, 7, 100));
        run.engine.SectionEvents = Events(Short(0, 0x90, 60, 100), Short(1500, 0x80, 60, 0));
        AppendEndMarker(run.engine.SectionEvents, 480, 4);  // one bar: 2000 ms
        run.Begin();
        run.Steps(5000);
        std::string passes;
        for (const auto& item : run.sent)
            if (item.bytes == InitController || item.bytes == NoteOn)
                passes += item.bytes == NoteOn ? 'S' : 'I';
        EXPECT_EQ(passes, c.passes) << "loop " << c.loop << ", init every loop " << c.initEveryLoop;
        EXPECT_EQ(!run.engine.Playing(), c.stopsItself);
        EXPECT_EQ(run.events.sectionEnds, c.stopsItself ? 1 : 0);
        if (c.stopsItself) {
            EXPECT_EQ(run.step, 2000) << "the section's pass ends at its end marker";
        }
    }
}

TEST_F(PlayEngineTest, PassEndsWithItsLastEventWhenNoMarkerWasAdded)
{
    TRun run(*fake);
    run.engine.LoopMode = false;
    run.engine.SectionEvents = Events(Short(0, 0x90, 60, 100), Short(7700, 0x80, 60, 0));
    ASSERT_FALSE(AppendEndMarker(run.engine.SectionEvents, 480, 4));
    run.Begin();
    run.Steps(9000);
    EXPECT_FALSE(run.engine.Playing());
    EXPECT_EQ(run.StepOf(NoteOff), 8021);  // ⌈7700 × 500 / 480⌉
    EXPECT_EQ(run.step, 8021);
}

TEST_F(PlayEngineTest, TempoEventHoldsToTheEndOfItsPass)
{
    TRun run(*fake);
    run.engine.SectionEvents = Events(Short(0, 0x90, 60, 100), Short(480, 0x80, 60, 0), TempoEvent(960, 1000000),
                                   Short(1500, 0x90, 62, 100));
    AppendEndMarker(run.engine.SectionEvents, 480, 4);
    run.Begin();
    run.Steps(4000);
    EXPECT_EQ(run.StepOf(NoteOff), 500);
    EXPECT_EQ(run.StepOf({0x90, 62, 100}), 2125) << "tick 960 at 1000 ms, then 540 ticks at 60 BPM";
    // The end marker at 1920 comes 1000 ms later; the next pass starts
    // then, at 120 BPM again.
    EXPECT_EQ(run.StepOf(NoteOn, 2001), 3000);
    EXPECT_EQ(run.StepOf(NoteOff, 3001), 3500);
    // Told only when it changed: the run starts at 120 BPM.
    EXPECT_EQ(run.events.tempos, (std::vector<uint32_t>{1000000, 500000, 1000000}));
}

TEST_F(PlayEngineTest, TempoEventBelowOneMillisecondPerQuarterCountsAsOne)
{
    struct Case {
        uint32_t tempo;
        uint32_t inForce;
    };
    for (const Case c : {Case{0, 1000}, Case{999, 1000}, Case{1000, 1000}, Case{2500, 2500}}) {
        TRun run(*fake);
        run.engine.SectionEvents = Events(TempoEvent(0, c.tempo), Short(4800, 0x90, 60, 100));
        run.Begin();
        run.Steps(2);
        EXPECT_EQ(run.engine.Tempo(), c.inForce) << c.tempo;
        ASSERT_EQ(run.events.tempos.size(), 1u) << c.tempo;
        EXPECT_EQ(run.events.tempos[0], c.inForce);
        run.Steps(30);
        EXPECT_EQ(run.StepOf(NoteOn), int(c.inForce / 100)) << c.tempo << ": 4800 ticks take 10 quarter notes";
    }
}

TEST_F(PlayEngineTest, BpmChangedWhilePlayingAppliesFromTheNextPass)
{
    TRun run(*fake);
    run.engine.SectionEvents = Events(Short(0, 0x90, 60, 100), Short(480, 0x80, 60, 0), Short(1500, 0xB0, 1, 0));
    AppendEndMarker(run.engine.SectionEvents, 480, 4);  // one bar
    run.Begin();
    run.Steps(100);
    run.engine.Bpm = 60;
    run.Steps(5000);
    EXPECT_EQ(run.StepOf(NoteOff), 500);
    EXPECT_EQ(run.StepOf(NoteOff, 501), 2000 + 1000);
    EXPECT_EQ(run.events.tempos, std::vector<uint32_t>{1000000});
}

// A looped section that takes no time ends passes every step; the window
// hears of the tempo only when the tempo in force after a step changed.
TEST_F(PlayEngineTest, ALoopThatTakesNoTimeTellsOnlyATempoThatChanged)
{
    struct Case {
        const char* name;
        TMidiEventList events;
    };
    Case cases[] = {
        {"notes", Events(Short(0, 0x90, 60, 100), Short(0, 0x80, 60, 0))},
        {"a tempo event", Events(TempoEvent(0, 1000000), Short(0, 0x90, 60, 100))},
    };
    for (Case& c : cases) {
        TRun run(*fake);
        run.engine.SectionEvents = std::move(c.events);
        run.Begin();
        run.Steps(1000);
        EXPECT_TRUE(run.engine.Playing()) << c.name;
        EXPECT_GT(run.Count(NoteOn), 1000) << c.name << ": passes followed each other";
        EXPECT_TRUE(run.events.tempos.empty()) << c.name << ": " << run.events.tempos.size() << " calls";
    }
}

TEST_F(PlayEngineTest, SysExGoesOutOncePerPassOnlyWhenChosen)
{
    const Bytes sysEx{0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7};
    for (bool on : {true, false}) {
        TRun run(*fake);
        run.engine.SysExOn = on;
        run.engine.SectionEvents = Events(Short(0, 0x90, 60, 100), SysExEvent(240, sysEx), Short(480, 0x80, 60, 0),
                                              Short(1500, 0xB0, 1, 0));
        AppendEndMarker(run.engine.SectionEvents, 480, 4);
        run.Begin();
        run.Steps(4100);  // two passes and a bit
        EXPECT_EQ(run.Count(sysEx), on ? 2 : 0);
        if (on) {
            EXPECT_EQ(run.StepOf(sysEx), 250);
            EXPECT_EQ(run.StepOf(sysEx, 251), 2250);
        }
        EXPECT_EQ(run.StepOf(NoteOff), 500) << "the rest plays either way";
    }
}

TEST_F(PlayEngineTest, MutedChannelSwallowsItsNoteOff)
{
    TRun run(*fake);
    run.engine.SectionEvents = Events(Short(0, 0x90, 60, 100), Short(0, 0x91, 64, 100), Short(480, 0x80, 60, 0),
                                   Short(480, 0x81, 64, 0));
    AppendEndMarker(run.engine.SectionEvents, 480, 4);
    run.Begin();
    run.Steps(10);
    run.engine.ChannelOn[0] = false;
    run.Steps(600);
    EXPECT_EQ(run.StepOf(NoteOn), 0);
    EXPECT_EQ(run.StepOf(NoteOff), -1) << "the note sounds on until Stop";
    EXPECT_EQ(run.StepOf({0x81, 64, 0}), 500);
}

TEST_F(PlayEngineTest, TickArithmeticHoldsBeyondThirtyTwoBits)
{
    TRun run(*fake);
    // Division 960 at 120 BPM: 960 × ms passes 2^32 after 75 minutes.
    run.engine.Division = 960;
    run.engine.LoopMode = false;
    run.engine.SectionEvents = Events(Short(0, 0x90, 60, 100), Short(9000000, 0x80, 60, 0));
    run.Begin();
    const uint32_t due = 4687500;  // 9,000,000 × 500 / 960
    for (uint32_t ms = 1; ms < due; ++ms)
        run.engine.TimerStep(1);
    EXPECT_EQ(fake->Sent().size(), 1u);
    run.engine.TimerStep(1);
    auto all = fake->Sent();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all.back(), NoteOff);
    EXPECT_FALSE(run.engine.Playing());
}

}  // namespace
