#include "services/PlayClock.h"

#include <thread>

namespace {

class TSteadyPlayClock : public TPlayClock {
public:
    TimePoint Now() override { return Clock::now(); }
    bool WaitUntil(TimePoint deadline, std::stop_token stop) override
    {
        // A deadline is never more than a period away, so sleeping through
        // it keeps a stop waiting at most one period.
        if (stop.stop_requested())
            return false;
        std::this_thread::sleep_until(deadline);
        return !stop.stop_requested();
    }
};

TSteadyPlayClock steadyClock;
TPlayClock* installedClock = nullptr;

}  // namespace

TPlayClock& GetPlayClock()
{
    return installedClock ? *installedClock : steadyClock;
}

void SetPlayClock(TPlayClock* clock)
{
    installedClock = clock;
}
