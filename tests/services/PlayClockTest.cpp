// The play thread's clock: the steady clock waits for deadlines and gives
// way to a requested stop at once.
#include "services/PlayClock.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace std::chrono_literals;

TEST(PlayClock, SteadyClockWaitsForItsDeadlineUnlessAStopIsAsked)
{
    TPlayClock& clock = GetPlayClock();
    std::stop_source running;
    const auto start = clock.Now();
    EXPECT_TRUE(clock.WaitUntil(start - 1ms, running.get_token())) << "a past deadline has come";
    EXPECT_TRUE(clock.WaitUntil(start + 2ms, running.get_token()));
    EXPECT_GE(clock.Now(), start + 2ms);

    std::stop_source stopped;
    stopped.request_stop();
    const auto before = clock.Now();
    EXPECT_FALSE(clock.WaitUntil(before + 1h, stopped.get_token()));
    EXPECT_LT(clock.Now(), before + 1s);
}

TEST(PlayClock, InstalledClockIsTheOneInUseUntilRemoved)
{
    class TStoppedClock : public TPlayClock {
    public:
        TimePoint Now() override { return TimePoint(1h); }
        bool WaitUntil(TimePoint, std::stop_token) override { return false; }
    } stopped;
    TPlayClock& steady = GetPlayClock();
    SetPlayClock(&stopped);
    EXPECT_EQ(&GetPlayClock(), &stopped);
    EXPECT_EQ(GetPlayClock().Now(), TPlayClock::TimePoint(1h));
    SetPlayClock(nullptr);
    EXPECT_EQ(&GetPlayClock(), &steady);
}

}  // namespace
