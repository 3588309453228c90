// The one check of the bytes a SysEx event may carry, and the event list
// that refuses to take others.
#include "model/MidiEvent.h"
#include "model/SysExData.h"

#include <gtest/gtest.h>
#include <vector>

TEST(SysExData, OnlyTheClosingF7MayBeAbove7F)
{
    struct Case {
        std::vector<uint8_t> body;  // after F0
        int first;                  // -1: every byte fits
    } cases[] = {
        {{0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7}, -1},
        {{0x43, 0x15, 0x4C, 0x08, 0x03, 0x0B, 0xFF, 0xF7}, 6},
        {{0x43, 0xF7, 0x10, 0xF7}, 1},  // an F7 before the end ends the message there
        {{0x43, 0x10}, -1},             // no closing F7: a first packet
        {{0x43, 0x80}, 1},
        {{0xF7}, -1},
        {{}, -1},
    };
    for (const auto& c : cases) {
        const auto found = FindNonDataSysExByte(c.body.data(), c.body.size());
        EXPECT_EQ(found ? int(*found) : -1, c.first);
        EXPECT_EQ(IsSysExBodySendable(c.body.data(), c.body.size()), c.first < 0);
    }
    const uint8_t body[] = {0x43, 0x15, 0x4C, 0x08, 0x03, 0x0B, 0xFF, 0xF7};
    EXPECT_EQ(NonDataSysExByteText(body, 6),
              "Byte 7 after F0 is FF: the bytes of a System Exclusive message between F0 and F7 go from 00 to 7F.");
}

TEST(SysExData, TheEventListInsertsNoSysExWithAByteAbove7F)
{
    MIDI_EVENT_LIST list;
    const uint8_t good[] = {0x43, 0x15, 0x4C, 0x08, 0x03, 0x0B, 0x7F, 0xF7};
    const uint8_t bad[] = {0x43, 0x15, 0x4C, 0x08, 0x03, 0x0B, 0xFF, 0xF7};
    EXPECT_FALSE(list.InsertSysEx(bad, sizeof bad, 0));
    EXPECT_EQ(list.Count(), 0);
    EXPECT_TRUE(list.InsertSysEx(good, sizeof good, 0));
    EXPECT_EQ(list.Count(), 1);
}
