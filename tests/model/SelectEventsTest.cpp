// The Select Events matching over a list and its row marks.
#include "model/SelectEvents.h"
#include "model/MidiEvent.h"
#include "SelectTestEvents.h"

#include <gtest/gtest.h>

using namespace smftest;

namespace {

// One event of every kind the table knows, on channels 1 and 2.
class SelectEventsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        AddSelectTestMessages(list);  // rows 0 to 5
        AddMeta(list, 0x20, {0x01});           // 6 MIDI Channel
        AddMeta(list, 0x51, {0x07, 0xA1, 0x20});  // 7 Tempo
        AddMeta(list, 0x7F, {0x43, 0x7B});     // 8 sequencer-specific
        AddSysEx(list, {0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7});  // 9
        AddShort(list, 0x90, 64, 0);           // 10 Note On ch1
        AddMarker(list, "Main A");             // 11
        marks.assign(size_t(list.Count()), 0);
    }

    std::vector<int> Marked() const { return MarkedRows(marks); }

    MIDI_EVENT_LIST list;
    std::vector<uint8_t> marks;
};

SELECT_EVENTS_FILTER Row(int row)
{
    SELECT_EVENTS_FILTER filter;
    filter.EventType = row;
    return filter;
}

}  // namespace

TEST_F(SelectEventsTest, MarksExactlyTheMatchingRows)
{
    struct Case {
        const char* what;
        SELECT_EVENTS_FILTER filter;
        std::vector<int> marked;
    };
    SELECT_EVENTS_FILTER volumeOfChannel2 = Row(3);
    volumeOfChannel2.AnyChan = false;
    volumeOfChannel2.SelectChan = 2;
    volumeOfChannel2.Data1L = volumeOfChannel2.Data1H = 7;
    SELECT_EVENTS_FILTER midiChannelLow = Row(16);
    midiChannelLow.Data1L = 0;
    midiChannelLow.Data1H = 10;
    SELECT_EVENTS_FILTER tempoData2 = Row(19);
    tempoData2.Data2L = 1;
    SELECT_EVENTS_FILTER noteOnVelocity = Row(1);
    noteOnVelocity.Data2L = 1;
    SELECT_EVENTS_FILTER metaOnChannel = Row(14);
    metaOnChannel.AnyChan = false;
    metaOnChannel.SelectChan = 5;  // events without a channel pass
    SELECT_EVENTS_FILTER outside = Row(24);
    const Case cases[] = {
        {"defaults: every Note Off", SELECT_EVENTS_FILTER{}, {0, 5}},
        {"channel 2 volume", volumeOfChannel2, {2}},
        {"MIDI Channel with data 1 from 0 to 10", midiChannelLow, {}},
        {"Tempo with data 2 from 1", tempoData2, {}},
        {"MIDI Channel in full range", Row(16), {6}},
        {"sequencer-specific", Row(23), {8}},
        {"F0 SysEx", Row(7), {9}},
        {"F7 SysEx", Row(8), {}},
        {"Note On with velocity from 1", noteOnVelocity, {1}},
        {"marker whatever the channel", metaOnChannel, {11}},
        {"a kind outside the table", outside, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        marks.assign(marks.size(), 0);
        ApplySelection(list, marks, c.filter);
        EXPECT_EQ(Marked(), c.marked);
    }
}

TEST_F(SelectEventsTest, UnselectUnmarksOnlyTheMatchingRows)
{
    marks.assign(marks.size(), 1);
    marks[2] = 0;
    SELECT_EVENTS_FILTER filter = Row(1);
    filter.Unselect = true;
    EXPECT_EQ(ApplySelection(list, marks, filter), 2);
    EXPECT_EQ(Marked(), (std::vector<int>{0, 3, 4, 5, 6, 7, 8, 9, 11}));
}

TEST_F(SelectEventsTest, RowsBeyondTheMarksAreLeftAlone)
{
    marks.resize(3);
    ApplySelection(list, marks, Row(0));
    EXPECT_EQ(Marked(), (std::vector<int>{0}));
}

TEST(SelectBounds, TypedTextsKeepTheirLowEightBits)
{
    struct Case {
        const char* text;
        bool hex;
        uint8_t value;
    };
    const Case cases[] = {
        {"7f", true, 127}, {"1FF", true, 0xFF}, {"zz", true, 0}, {"0A", true, 10}, {"", true, 0},
        {"007", false, 7}, {"255", false, 255}, {"256", false, 0}, {"12ab", false, 12}, {"ab", false, 0},
        {" 9", false, 9}, {"", false, 0}, {"99999999999", false, uint8_t(99999999999ull % 256)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseSelectBound(c.text, c.hex), c.value) << c.text << (c.hex ? " hex" : " dec");
    const Case asTyped[] = {{"7f", true, 1}, {" 1FF ", true, 1}, {"", true, 1}, {"1G", true, 0}, {"0x7F", true, 0},
                            {"007", false, 1}, {" -5 ", false, 1}, {"", false, 1}, {"12ab", false, 0},
                            {"ab", false, 0},  {"-", false, 0},   {"1 2", false, 0}};
    for (const Case& c : asTyped)
        EXPECT_EQ(SelectBoundReadsAsTyped(c.text, c.hex), c.value == 1) << c.text << (c.hex ? " hex" : " dec");
    EXPECT_EQ(SelectBoundText(7, false), "007");
    EXPECT_EQ(SelectBoundText(255, true), "FF");
    EXPECT_EQ(SelectBoundText(10, true), "0A");
}
