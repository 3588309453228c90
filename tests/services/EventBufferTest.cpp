#include "services/EventBuffer.h"

#include <gtest/gtest.h>

#include <vector>

TEST(MidiBuf, EmptyQueuePopsNull)
{
    MIDI_BUF queue;
    EXPECT_EQ(queue.Pop(), nullptr);
}

TEST(MidiBuf, ItemsComeOutOldestFirstAndLongOnesAreCopies)
{
    MIDI_BUF queue;
    std::vector<uint8_t> sysex = {0xF0, 0x43, 0x10, 0xF7};
    queue.AddShort(5, 0x90, 60, 100);
    ASSERT_TRUE(queue.AddLong(7, sysex.data(), static_cast<uint16_t>(sysex.size())));
    sysex[1] = 0x00;  // the queue must not see the sender's later changes
    ASSERT_TRUE(queue.AddLong(9, nullptr, 0));

    auto note = queue.Pop();
    ASSERT_TRUE(note);
    EXPECT_FALSE(note->IsLong());
    EXPECT_EQ(note->time, 5u);
    EXPECT_EQ(note->status, 0x90);
    EXPECT_EQ(note->data1, 60);
    EXPECT_EQ(note->data2, 100);

    auto item = queue.Pop();
    ASSERT_TRUE(item);
    ASSERT_TRUE(item->IsLong());
    EXPECT_EQ(item->time, 7u);
    EXPECT_EQ(std::vector<uint8_t>(item->data.get(), item->data.get() + item->length),
              (std::vector<uint8_t>{0xF0, 0x43, 0x10, 0xF7}));

    auto empty = queue.Pop();
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->IsLong());
    EXPECT_EQ(empty->length, 0);
    EXPECT_EQ(queue.Pop(), nullptr);
}

TEST(MidiBuf, ClearFreesEverything)
{
    MIDI_BUF queue;
    uint8_t bytes[] = {0xF0, 0xF7};
    queue.AddShort(0, 0xF8, 0, 0);
    queue.AddLong(0, bytes, 2);
    queue.Clear();
    EXPECT_EQ(queue.Count(), 0u);
    EXPECT_EQ(queue.Pop(), nullptr);
    queue.AddShort(1, 0xFE, 0, 0);  // still usable afterwards
    EXPECT_EQ(queue.Count(), 1u);
}
