#pragma once
// The clock of the section player's play thread: absolute deadlines on the
// steady clock. Tests install a clock of their own, so that the thread's
// time moves only when the test moves it.
#include <chrono>
#include <stop_token>

class TPlayClock {
public:
    using Clock = std::chrono::steady_clock;
    using TimePoint = Clock::time_point;

    virtual ~TPlayClock() = default;
    virtual TimePoint Now() = 0;
    // Returns once the deadline has come (at once for one already past), or
    // as soon as a stop is requested, and then false.
    virtual bool WaitUntil(TimePoint deadline, std::stop_token stop) = 0;
};

// The clock in use: the installed one, else the steady clock.
TPlayClock& GetPlayClock();
// Installs a clock (not owned); null returns to the steady clock. Install
// it while no play thread runs.
void SetPlayClock(TPlayClock* clock);
