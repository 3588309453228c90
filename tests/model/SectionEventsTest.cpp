// The events the section player is fed: the start-up stretch and named
// sections, their absolute ticks, channel filter, SysEx and packed tempos.
#include <gtest/gtest.h>

#include "SmfTestUtil.h"
#include "TestPaths.h"
#include "model/SectionEvents.h"

using namespace smftest;

namespace {

// SFF2 (0), SInt after 96 ticks, then the start-up events, "Main A" and
// its events, "Main B" and one more note.
void BuildStyle(MIDI_EVENT_LIST& list)
{
    AddMarker(list, "SFF2");
    AddMarker(list, "SInt")->Delta = 96;
    AddShort(list, 0xC0, 5, 0, 0);
    AddMeta(list, 0x51, {0x07, 0xA1, 0x20}, 4);  // start-up tempo: not played
    AddSysEx(list, {0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7});
    AddShort(list, 0x91, 60, 100, 10);
    AddMarker(list, "Main A")->Delta = 2;
    AddMeta(list, 0x51, {0x09, 0x27, 0xC0}, 0);
    AddShort(list, 0x90, 62, 90, 8);
    AddMarker(list, "SInt")->Delta = 1;  // passed over inside a section too
    AddShort(list, 0x91, 64, 80, 3);
    AddMarker(list, "Main B")->Delta = 5;
    AddShort(list, 0x90, 65, 70, 0);
}

struct Played {
    uint32_t message;
    int32_t tick;
    bool operator==(const Played&) const = default;
};

std::vector<Played> Messages(const TMidiEventList& events)
{
    std::vector<Played> out;
    for (const TMidiEvent& e : events)
        out.push_back({e.Message, e.Tick});
    return out;
}

}  // namespace

TEST(SectionEvents, StartUpStretchEndsAtTheFirstSectionAndCountsLayoutMarkerDeltas)
{
    MIDI_EVENT_LIST list;
    BuildStyle(list);
    TMidiEventList events;
    CollectSectionEvents(list, events, std::nullopt, 255);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(Messages(events), (std::vector<Played>{{0x05C0, 96}, {0xF0, 100}, {0x643C91, 110}}));
    const std::vector<uint8_t> sysex(events[1].Block.get(), events[1].Block.get() + events[1].BlockLength);
    EXPECT_EQ(sysex, (std::vector<uint8_t>{0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7}));
}

TEST(SectionEvents, NamedSectionPacksTempoAndFiltersChannels)
{
    MIDI_EVENT_LIST list;
    BuildStyle(list);
    struct Case {
        uint8_t channel;
        std::vector<Played> expected;
    };
    const Case cases[] = {
        {255, {{0xC02709FF, 0}, {0x5A3E90, 8}, {0x504091, 12}}},
        {1, {{0xC02709FF, 0}, {0x504091, 12}}},  // the tempo belongs to no channel
    };
    for (const Case& c : cases) {
        TMidiEventList events;
        CollectSectionEvents(list, events, std::string("Main A"), c.channel);
        EXPECT_EQ(Messages(events), c.expected) << int(c.channel);
    }
    // A missing marker starts at the list's start, where tempos now count.
    TMidiEventList events;
    CollectSectionEvents(list, events, std::string("Fill In AA"), 0);
    EXPECT_EQ(Messages(events), (std::vector<Played>{{0x05C0, 96}, {0x20A107FF, 100}, {0xF0, 100}}));
}

TEST(SectionEvents, RealStylesStartUpStretchStopsBeforeTheFirstSection)
{
    for (const auto& path : testpaths::styleFiles()) {
        MIDI_EVENT_LIST list;
        list.LoadFromFile(path.string());
        ASSERT_GT(list.Count(), 0) << path;
        int firstSection = list.Count();
        int32_t sectionTick = 0, tick = 0;
        size_t expected = 0;
        for (int i = 0; i < list.Count(); ++i) {
            const MIDI_EVENT& e = *list.Get(i);
            tick += e.Delta;
            if (e.Status == 0xFF && e.Data1 == 0x06 && !e.IsMarker("SFF1") && !e.IsMarker("SFF2") &&
                !e.IsMarker("SInt")) {
                firstSection = i;
                sectionTick = tick;
                break;
            }
            if (e.Status < 0xF0)
                ++expected;
        }
        ASSERT_LT(firstSection, list.Count()) << path;
        TMidiEventList events;
        CollectSectionEvents(list, events, std::nullopt, 255);
        size_t channelMessages = 0;
        for (const TMidiEvent& e : events) {
            channelMessages += (e.Message & 0xFF) < 0xF0;
            EXPECT_LE(e.Tick, sectionTick) << path;
        }
        EXPECT_EQ(channelMessages, expected) << path;
    }
}
