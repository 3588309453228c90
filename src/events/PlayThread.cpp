#include "events/PlayThread.h"

#include "events/PlayEngine.h"
#include "services/PlayClock.h"

#include <chrono>
#include <system_error>

#ifdef __linux__
#include <sys/prctl.h>
#endif

namespace {

constexpr std::chrono::milliseconds Period{1};
bool threadRefused = false;

// A step is due every millisecond: the thread asks to be woken on time,
// without the timer slack the system adds to sleeps by default (50 µs).
// A real-time priority was tried and measured worse on shared machines.
void AskForTimelyWakeUps()
{
#ifdef __linux__
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
#endif
}

void RunSteps(std::stop_token stop, TPlayEngine& engine, TPlayClock& clock)
{
    AskForTimelyWakeUps();
    engine.UseClock(clock);
    // The first step at once, so the events at tick 0 do not wait a period.
    engine.PlayTick();
    auto grid = engine.RunStart();
    while (engine.Playing()) {
        // The next millisecond of the run still ahead: a step that came
        // late is not followed by the ones it missed, since the engine
        // reads the time itself. An event due before it wakes the thread
        // at its own time.
        const auto now = clock.Now();
        grid += Period;
        if (grid <= now)
            grid += (now - grid) / Period * Period + Period;
        auto deadline = grid;
        const auto due = engine.NextDue();
        if (due > now && due < deadline)
            deadline = due;
        if (!clock.WaitUntil(deadline, stop))
            return;
        engine.PlayTick();
    }
}

}  // namespace

void SetPlayThreadRefused(bool refused)
{
    threadRefused = refused;
}

bool TPlayThread::Start(TPlayEngine& engine, TPlayClock& clock)
{
    Stop();
    if (threadRefused)
        return false;
    try {
        thread_ = std::jthread(RunSteps, std::ref(engine), std::ref(clock));
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void TPlayThread::Stop()
{
    if (!thread_.joinable())
        return;
    thread_.request_stop();
    thread_.join();
}
