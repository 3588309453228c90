// The section player's time base, run by its own thread on a clock that
// moves only when the thread waits or a send takes time: a recording
// output that takes a set time for every SysEx, as a port does that waits
// until the system has taken the message.
#include "PlayerTestSupport.h"

#include "events/PlayEngine.h"
#include "events/PlayThread.h"
#include "services/MidiBackend.h"
#include "services/MidiOut.h"
#include "services/PlayClock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

using namespace playertest;

namespace {

using Bytes = std::vector<uint8_t>;
using std::chrono::milliseconds;

// Time jumps to each deadline the thread waits for. Only the play thread
// touches it while the run goes on.
class TSimulatedClock : public TPlayClock {
public:
    TimePoint Now() override { return now; }
    bool WaitUntil(TimePoint deadline, std::stop_token stop) override
    {
        if (stop.stop_requested())
            return false;
        now = std::max(now, deadline);
        return true;
    }
    TimePoint now{std::chrono::hours(1)};
};

struct TSend {
    milliseconds::rep at;  // ms since the run began, when the send began
    Bytes bytes;
};

// Records every send with its time; a SysEx takes `sysExDelay`. The run
// ends once the clock passes `runFor`.
class TSlowOutput : public MidiOutputConnection {
public:
    TSlowOutput(TSimulatedClock& clock, milliseconds sysExDelay, milliseconds runFor, TPlayEngine& engine,
                std::vector<TSend>& sent)
        : clock_(clock), start_(clock.now), sysExDelay_(sysExDelay), runFor_(runFor), engine_(engine), sent_(sent)
    {
    }
    bool Send(const uint8_t* bytes, size_t length) override
    {
        const auto since = clock_.now - start_;
        sent_.push_back({std::chrono::duration_cast<milliseconds>(since).count(), Bytes(bytes, bytes + length)});
        if (since % milliseconds(1) != std::chrono::nanoseconds(0))
            ADD_FAILURE() << "a send between two whole milliseconds";
        if (bytes[0] == 0xF0)
            clock_.now += sysExDelay_;
        if (clock_.now - start_ > runFor_)
            engine_.EndRun();
        return true;
    }

private:
    TSimulatedClock& clock_;
    TPlayClock::TimePoint start_;
    milliseconds sysExDelay_;
    milliseconds runFor_;
    TPlayEngine& engine_;
    std::vector<TSend>& sent_;
};

class TSlowBackend : public MidiBackend {
public:
    explicit TSlowBackend(std::function<std::unique_ptr<MidiOutputConnection>()> make) : make_(std::move(make)) {}
    std::vector<std::string> InputNames() override { return {}; }
    std::vector<std::string> OutputNames() override { return {"Slow MIDI Out"}; }
    std::unique_ptr<MidiInputConnection> OpenInput(int, MidiInputEvents, int& result) override
    {
        result = MIDI_BAD_DEVICE;
        return nullptr;
    }
    std::unique_ptr<MidiOutputConnection> OpenOutput(int, int& result) override
    {
        result = MIDI_OK;
        return make_();
    }
    std::string LastError() const override { return {}; }

private:
    std::function<std::unique_ptr<MidiOutputConnection>()> make_;
};

class TNoWindow : public TPlayEvents {
public:
    void TempoChanged(uint32_t) override {}
    void SectionPassEnded() override {}
};

// One run of the player's engine and thread on the simulated clock, into
// the slow output, until the clock passes `runFor`.
struct TSlowRun {
    TSlowRun(milliseconds sysExDelay, milliseconds runFor)
    {
        SetMidiBackend(std::make_unique<TSlowBackend>([this, sysExDelay, runFor] {
            return std::make_unique<TSlowOutput>(clock, sysExDelay, runFor, engine, sent);
        }));
        MidiOut.SetDevice(0);
        engine.Division = 480;
        engine.Bpm = 120;
        engine.LoopMode = true;
    }
    ~TSlowRun() { RemoveFakeBackend(); }

    bool Play()
    {
        if (MidiOut.SetActive(true) != MIDI_OK)
            return false;
        engine.BeginRun();
        TPlayThread thread;
        if (!thread.Start(engine, clock))
            return false;
        // The limit only ends a run that never stops.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (engine.Playing() && std::chrono::steady_clock::now() < limit)
            std::this_thread::yield();
        thread.Stop();
        MidiOut.SetActive(false);
        return !engine.Playing();
    }

    TSimulatedClock clock;
    TNoWindow window;
    TPlayEngine engine{MidiOut, window};
    std::vector<TSend> sent;
};

const Bytes InitSysEx{0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7};
const Bytes SectionSysEx{0xF0, 0x43, 0x10, 0x4C, 0x02, 0x01, 0x40, 0x7F, 0xF7};
constexpr int SectionMs = 2000;  // one bar at 120 BPM
constexpr int SysExMs = 500;     // the section's SysEx, at tick 480

// One bar: a note on every sixteenth (125 ms), and a SysEx on the second
// beat, before that beat's note.
TMidiEventList TimingSection()
{
    TMidiEventList section;
    for (int sixteenth = 0; sixteenth < 16; ++sixteenth) {
        if (sixteenth == 4)
            section.push_back(SysExEvent(480, SectionSysEx));
        section.push_back(Short(sixteenth * 120, 0x91, uint8_t(40 + sixteenth), 100));
    }
    AppendEndMarker(section, 480, 4);
    return section;
}

// When each message of a section pass is sent, counted from the pass's
// start: on its musical time, unless the section's SysEx is still being
// sent then; what comes due meanwhile goes out as soon as it is done.
std::vector<int> ExpectedSectionTimes(int sysExDelay)
{
    std::vector<int> times;
    for (int sixteenth = 0; sixteenth < 16; ++sixteenth) {
        if (sixteenth == 4)
            times.push_back(SysExMs);
        const int musical = sixteenth * 125;
        times.push_back(sixteenth >= 4 ? std::max(musical, SysExMs + sysExDelay) : musical);
    }
    return times;
}

TEST(PlayPassTiming, SlowSysExShiftsTheNextPassAndNeverSqueezesOne)
{
    for (const int delay : {0, 5, 50, 600}) {
        SCOPED_TRACE(testing::Message() << "SysEx takes " << delay << " ms");
        TSlowRun run(milliseconds(delay), milliseconds(3 * (SectionMs + 2 * delay)));
        run.engine.InitEveryLoop = true;
        run.engine.InitEvents = Events(SysExEvent(0, InitSysEx), Short(0, 0xB0, 7, 100));
        run.engine.SectionEvents = TimingSection();
        ASSERT_TRUE(run.Play());
        const std::vector<TSend>& sent = run.sent;

        // Passes: the events before the section (SysEx, controller), then
        // the section, over and over.
        const std::vector<int> sectionTimes = ExpectedSectionTimes(delay);
        const size_t cycle = 2 + sectionTimes.size();
        ASSERT_GE(sent.size(), 3 * cycle);
        int initStart = 0;
        for (size_t pass = 0; pass < 3; ++pass) {
            const TSend* init = &sent[pass * cycle];
            const TSend* section = init + 2;
            ASSERT_EQ(init[0].bytes, InitSysEx);
            EXPECT_EQ(init[0].at, initStart) << "pass " << pass;
            EXPECT_EQ(init[1].at, initStart + delay) << "the controller waits for the SysEx before it";
            // The section starts when the events before it are sent.
            const int sectionStart = initStart + delay;
            for (size_t i = 0; i < sectionTimes.size(); ++i)
                EXPECT_EQ(section[i].at - sectionStart, sectionTimes[i]) << "pass " << pass << ", message " << i;
            // The next pass starts after exactly the section's length.
            if (pass < 2) {
                const TSend& next = sent[(pass + 1) * cycle];
                EXPECT_EQ(next.at - sectionStart, SectionMs) << "pass " << pass;
                initStart = static_cast<int>(next.at);
            }
        }
    }
}

// A start-up pass that takes longer than a whole section (130 slow SysEx
// messages at tick 0) delays the section as a whole: its first message is
// not sent with a backlog, and the loop keeps the section's length.
TEST(PlayPassTiming, LongStartUpShiftsTheFirstSectionPass)
{
    TSlowRun run(milliseconds(5), milliseconds(650 + 3 * SectionMs));
    run.engine.InitEveryLoop = false;
    for (int i = 0; i < 130; ++i)
        run.engine.InitEvents.push_back(SysExEvent(0, InitSysEx));
    run.engine.SectionEvents = Events(Short(0, 0x90, 60, 100), Short(1800, 0x80, 60, 0));
    AppendEndMarker(run.engine.SectionEvents, 480, 4);
    ASSERT_TRUE(run.Play());

    std::vector<int> notes;
    for (const TSend& send : run.sent)
        if (send.bytes[0] != 0xF0)
            notes.push_back(static_cast<int>(send.at));
    ASSERT_GE(notes.size(), 6u);
    // The note off at tick 1800 (1875 ms), the pass ends at the bar (2000 ms).
    const std::vector<int> expected{650, 650 + 1875, 650 + 2000, 650 + 3875, 650 + 4000, 650 + 5875};
    EXPECT_EQ(std::vector<int>(notes.begin(), notes.begin() + 6), expected);
}

}  // namespace
