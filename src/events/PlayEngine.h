#pragma once
// The section player's play position and its step, apart from the window:
// which events are due at the elapsed time, sending them, tempo events and
// the passes over the events before the first section and the section.
// The play thread runs the steps; the user-interface thread starts a run,
// keeps the options current and reads the position for its display.
//
// Time is musical time counted from the moment a pass really starts: an
// event is due when the time since its tempo's start reaches its tick, and
// a pass ends at its last event's due time, so pass follows pass with no
// loss or gain however late the steps run. Sends that take long (a SysEx
// waiting for its port) hold back only the events due meanwhile, which go
// out right after; when they run past the end of the pass, the next pass
// starts when they are done, shifted as a whole, never squeezed.
#include "model/TimedEvent.h"
#include "services/PlayClock.h"

#include <array>
#include <atomic>
#include <cstdint>

class CMIDIOUT;

// What a step hands out; both run on the play thread, so the window passes
// them on to its own thread. Called only from a step, never while idle.
class TPlayEvents {
public:
    virtual ~TPlayEvents() = default;
    // The tempo in force after a step differs from the one last told (a
    // tempo event, the end of a pass): at most once a step.
    virtual void TempoChanged(uint32_t tempo) = 0;
    // A section pass ended without "Loop mode": Playing is already off and
    // the thread ends; the rest of Stop is the owner's.
    virtual void SectionPassEnded() = 0;
};

// A tempo below this many microseconds per quarter note is taken as this:
// the tick arithmetic divides by tempo / 1000.
constexpr uint32_t MinPlayTempo = 1000;
constexpr uint32_t DefaultStyleTempo = 600000;  // 100 BPM
constexpr int MinBpm = 1;
constexpr int MaxBpm = 300;

// Microseconds per quarter note at a BPM setting (kept to 1 .. 300).
uint32_t TempoOfBpm(int bpm);
// 60000000 / tempo: the BPM a tempo shows as (a tempo of 0 as the slowest).
uint32_t BpmOfTempo(uint32_t tempo);

// Rounds the section up to whole beats, then down to whole bars; when that
// end lies after the last event's tick, an end marker (message 0) is
// appended there. True when one was appended. Division and beats per bar
// must not be 0.
bool AppendEndMarker(TMidiEventList& events, uint16_t division, uint8_t beatsPerBar);

class TPlayEngine {
public:
    TPlayEngine(CMIDIOUT& output, TPlayEvents& events);

    // The two lists; not touched while a run is on.
    TMidiEventList InitEvents;
    TMidiEventList SectionEvents;
    uint16_t Division = 0;

    // Kept current by the user-interface thread, read by the steps.
    std::atomic<bool> LoopMode{true};
    std::atomic<bool> InitEveryLoop{true};
    std::atomic<bool> SysExOn{true};
    std::atomic<int> Bpm{100};
    std::array<std::atomic<bool>, 16> ChannelOn{};

    // Written by the steps, read by the display: set when the elapsed time
    // is a multiple of 50 ms; the position after the last step.
    std::atomic<bool> RefreshDue{false};
    std::atomic<uint64_t> ShownTick{0};
    std::atomic<uint32_t> ShownIndex{0};

    using TimePoint = TPlayClock::TimePoint;

    // Rewinds to the start of a run (the events before the first section
    // first) at the tempo of the BPM setting, and turns Playing on. Time
    // then moves only by TimerStep until UseClock hands a clock over. Only
    // while no thread runs steps.
    void BeginRun();
    // From now on the steps read this clock; the run starts at its now.
    // Before the first step only.
    void UseClock(TPlayClock& clock);
    // Turns Playing off: the next step does nothing.
    void EndRun() { playing_.store(false); }
    bool Playing() const { return playing_.load(); }

    // Without a clock: the milliseconds of a period are added, then a step.
    void TimerStep(uint32_t periodMs);
    // One step at the clock's now: sends every event due by then. It
    // allocates nothing.
    void PlayTick();
    // When the next event of the pass is due; a time not after the last
    // step's when the pass has ended and the next one waits for a step.
    TimePoint NextDue() const;

    // The play thread's own state; readable by whoever runs the steps.
    uint32_t Tempo() const { return tempo_; }
    uint64_t ElapsedMs() const;
    uint64_t CurrentTick() const { return currentTick_; }
    uint32_t NextIndex() const { return nextIndex_; }
    bool PlayingInit() const { return playingInit_; }
    // When the run and the pass now playing really started.
    TimePoint RunStart() const { return runStart_; }
    TimePoint PassStart() const { return passStart_; }

private:
    TimePoint Now() const;
    TimePoint DueTime(int64_t tick) const;
    const TMidiEventList& PassEvents() const { return playingInit_ ? InitEvents : SectionEvents; }
    void StartPass(TimePoint start);
    void Dispatch(const TMidiEvent& event, TimePoint due);
    void NoteSend(TimePoint due, TimePoint began);
    void ApplyTempoEvent(const TMidiEvent& event);
    void EndOfPass(TimePoint end);
    // Tells the tempo in force when it is not the one last told.
    void TellTempo();
    void RaiseRefresh(TimePoint now);

    CMIDIOUT& output_;
    TPlayEvents& events_;
    std::atomic<bool> playing_{false};
    TPlayClock* clock_ = nullptr;
    TimePoint manualNow_{};      // the time without a clock
    TimePoint runStart_{};
    TimePoint passStart_{};
    TimePoint tempoStart_{};     // the due time of the tick the tempo took over at
    TimePoint portFreeAt_{};     // when this pass's sends would be done had each begun on time
    TimePoint lastStep_{};
    uint64_t refreshSlot_ = 0;   // 50 ms slots of the run already flagged
    uint32_t tempo_ = DefaultStyleTempo;
    uint32_t toldTempo_ = DefaultStyleTempo;  // the tempo the window last heard of (or started with)
    uint64_t tickOffset_ = 0;    // the tick the tempo took over at
    uint64_t currentTick_ = 0;
    uint32_t nextIndex_ = 0;
    bool playingInit_ = true;
};
