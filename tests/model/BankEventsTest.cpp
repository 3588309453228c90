// Removing bank selects for General MIDI instruments.
#include <gtest/gtest.h>

#include "SmfTestUtil.h"
#include "model/BankEvents.h"

using namespace smftest;

namespace {

struct Ev {
    uint8_t status, d1, d2;
    int32_t delta;
};

std::vector<Ev> Events(const MIDI_EVENT_LIST& list)
{
    std::vector<Ev> out;
    for (int i = 0; i < list.Count(); ++i) {
        const MIDI_EVENT& e = *list.Get(i);
        out.push_back({e.Status, e.Data1, e.Data2, e.Delta});
    }
    return out;
}

bool operator==(const Ev& a, const Ev& b)
{
    return a.status == b.status && a.d1 == b.d1 && a.d2 == b.d2 && a.delta == b.delta;
}

}  // namespace

TEST(BankEvents, MsbZeroGoesLsbFollowsItsChannelsMsb)
{
    MIDI_EVENT_LIST list;
    AddShort(list, 0xB0, 32, 5);       // LSB before any MSB on channel 1: deleted
    AddShort(list, 0xB0, 0, 0);        // MSB 0: deleted
    AddShort(list, 0xB1, 0, 127);      // MSB 127 on channel 2: kept, flag set
    AddShort(list, 0xB1, 32, 0);       // kept: channel 2 had a non-zero MSB
    AddShort(list, 0xB0, 32, 1);       // channel 1 still has no flag: deleted
    AddShort(list, 0xB0, 7, 100);      // other controllers untouched
    AddShort(list, 0xC0, 0, 0);        // program change untouched
    AddShort(list, 0xB1, 0, 0);        // MSB 0 deleted although the flag is set
    AddShort(list, 0xB1, 32, 3);       // the flag stays: kept
    EXPECT_EQ(RemoveBankEvents(list), 4);
    const std::vector<Ev> expected = {
        {0xB1, 0, 127, 0}, {0xB1, 32, 0, 0}, {0xB0, 7, 100, 0}, {0xC0, 0, 0, 0}, {0xB1, 32, 3, 0}};
    EXPECT_EQ(Events(list), expected);
}

TEST(BankEvents, TheTimeOfADeletedEventStaysWithTheNext)
{
    MIDI_EVENT_LIST list;
    AddShort(list, 0x90, 60, 100, 0);
    AddShort(list, 0xB0, 0, 0, 96);
    AddShort(list, 0xB0, 32, 0, 24);
    AddShort(list, 0x80, 60, 0, 0);
    AddMeta(list, 0x2F, {}, 0);
    EXPECT_EQ(RemoveBankEvents(list), 2);
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Get(1)->Status, 0x80);
    EXPECT_EQ(list.Get(1)->Delta, 120) << "the note off keeps its tick";

    MIDI_EVENT_LIST last;  // a deleted last event has nothing to give its time to
    AddShort(last, 0xB0, 0, 0, 10);
    EXPECT_EQ(RemoveBankEvents(last), 1);
    EXPECT_EQ(last.Count(), 0);
}

TEST(BankEvents, ALongListIsDoneInOnePassWithEveryTickKept)
{
    // 200,000 events in groups of four: a bank MSB 0 and an LSB without a
    // non-zero MSB before it (both deleted), a note on and a note off.
    constexpr int kGroups = 50000;
    MIDI_EVENT_LIST list;
    for (int g = 0; g < kGroups; ++g) {
        const uint8_t channel = uint8_t(g % 16);
        AddShort(list, uint8_t(0xB0 | channel), 0, 0, 1);
        AddShort(list, uint8_t(0x90 | channel), 60, 100, 2);
        AddShort(list, uint8_t(0xB0 | channel), 32, 0, 3);
        AddShort(list, uint8_t(0x80 | channel), 60, 0, 4);
    }
    MIDI_EVENT* firstNote = list.Get(1);
    const uint32_t changesBefore = list.ChangeCounter;

    EXPECT_EQ(RemoveBankEvents(list), 2 * kGroups);
    ASSERT_EQ(list.Count(), 2 * kGroups);
    EXPECT_EQ(list.ChangeCounter, changesBefore + 2 * kGroups) << "one change per deleted event";
    EXPECT_EQ(list.Get(0), firstNote) << "kept events are the same objects";
    int64_t ticks = 0;
    for (int i = 0; i < list.Count(); ++i) {
        const MIDI_EVENT& e = *list.Get(i);
        const bool on = i % 2 == 0;
        ASSERT_EQ(e.Status, uint8_t((on ? 0x90 : 0x80) | (i / 2) % 16)) << i;
        ASSERT_EQ(e.Delta, on ? 1 + 2 : 3 + 4) << i;
        ticks += e.Delta;
    }
    EXPECT_EQ(ticks, int64_t(kGroups) * (1 + 2 + 3 + 4)) << "the last event ends on the same tick";
}
