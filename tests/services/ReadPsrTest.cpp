#include "services/ReadPsr.h"

#include <gtest/gtest.h>

TEST(TickTimer, StartsZeroedWithItemIndex1000)
{
    TICK_TIMER timer;
    EXPECT_EQ(timer.StartTime, 0u);
    EXPECT_EQ(timer.Phase, 0);
    EXPECT_EQ(timer.Data, nullptr);
    EXPECT_EQ(timer.ItemIndex, 1000);
    EXPECT_EQ(timer.AddressH | timer.AddressM | timer.AddressL, 0);

    timer.Phase = 2;
    timer.ItemIndex = -1;
    timer.AddressL = 0x40;
    timer.Reset();
    EXPECT_EQ(timer.Phase, 0);
    EXPECT_EQ(timer.ItemIndex, 1000);
    EXPECT_EQ(timer.AddressL, 0);
}

TEST(TickTimer, ElapsedSurvivesTheTickCountWrapping)
{
    uint32_t now = 0xFFFFFF00u;
    SetTickCountSource([&] { return now; });
    TICK_TIMER timer;
    timer.Start();
    now += 0x100 + 1500;  // wraps past zero
    EXPECT_EQ(timer.Elapsed(), 0x100u + 1500u);
    SetTickCountSource(nullptr);
}
