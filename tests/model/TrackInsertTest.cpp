// Events brought into a track leave their End of Track behind: the track
// keeps exactly one, at its end, and the events after the insertion keep
// their times.
#include <gtest/gtest.h>

#include "SmfTestUtil.h"
#include "model/TrackInsert.h"

using namespace smftest;

namespace {

// A list of the events, each given as the bytes a track holds for it; an
// End of Track may stand anywhere, as in a list edited by hand.
void Fill(MIDI_EVENT_LIST& list, const std::vector<Bytes>& events)
{
    for (const Bytes& event : events) {
        TMemStream stream(Smf(event));
        MIDI_EVENT_LIST one;
        ASSERT_EQ(one.LoadFromStream(stream), SMF_OK);
        ASSERT_EQ(one.Count(), 1);
        list.InsertCopies(list.Count(), one);
    }
}

// The events of the list's track chunk.
Bytes TrackEvents(const MIDI_EVENT_LIST& list)
{
    TMemStream stream;
    list.SaveTrackToStream(stream);
    const Bytes& chunk = stream.Bytes();
    return chunk.size() > 8 ? Bytes(chunk.begin() + 8, chunk.end()) : Bytes();
}

Bytes Cat(const std::vector<Bytes>& events)
{
    Bytes out;
    for (const Bytes& event : events)
        out = out + event;
    return out;
}

const Bytes kEnd = {0x00, 0xFF, 0x2F, 0x00};
const std::vector<Bytes> kTrack = {{0x00, 0xC0, 0x01}, {0x10, 0xC0, 0x02}, kEnd};

}  // namespace

TEST(TrackInsert, EventsComeInWithoutTheirEndOfTrack)
{
    struct Case {
        const char* name;
        std::vector<Bytes> track;
        int index;
        std::vector<Bytes> source;
        std::vector<Bytes> after;
    };
    const Case cases[] = {
        {"a file's end in the middle", kTrack, 1, {{0x05, 0xC1, 0x11}, kEnd},
         {{0x00, 0xC0, 0x01}, {0x05, 0xC1, 0x11}, {0x10, 0xC0, 0x02}, kEnd}},
        {"its delta time goes to the next event", kTrack, 1, {{0x05, 0xC1, 0x11}, {0x20, 0xFF, 0x2F, 0x00}},
         {{0x00, 0xC0, 0x01}, {0x05, 0xC1, 0x11}, {0x30, 0xC0, 0x02}, kEnd}},
        {"before the track's own end, which takes the delta time", kTrack, 2,
         {{0x05, 0xC1, 0x11}, {0x20, 0xFF, 0x2F, 0x00}},
         {{0x00, 0xC0, 0x01}, {0x10, 0xC0, 0x02}, {0x05, 0xC1, 0x11}, {0x20, 0xFF, 0x2F, 0x00}}},
        {"at the first row", kTrack, 0, {{0x05, 0xC1, 0x11}, kEnd},
         {{0x05, 0xC1, 0x11}, {0x00, 0xC0, 0x01}, {0x10, 0xC0, 0x02}, kEnd}},
        {"an end between events, as a clipboard may hold", kTrack, 1,
         {{0x05, 0xC1, 0x11}, {0x03, 0xFF, 0x2F, 0x00}, {0x01, 0xC1, 0x12}},
         {{0x00, 0xC0, 0x01}, {0x05, 0xC1, 0x11}, {0x04, 0xC1, 0x12}, {0x10, 0xC0, 0x02}, kEnd}},
        {"a source without an end comes in whole", kTrack, 1, {{0x05, 0xC1, 0x11}, {0x00, 0xC1, 0x12}},
         {{0x00, 0xC0, 0x01}, {0x05, 0xC1, 0x11}, {0x00, 0xC1, 0x12}, {0x10, 0xC0, 0x02}, kEnd}},
        {"an end alone brings nothing", kTrack, 1, {{0x07, 0xFF, 0x2F, 0x00}}, kTrack},
        {"beyond the track, before its own end", kTrack, 3, {{0x05, 0xC1, 0x11}, {0x02, 0xFF, 0x2F, 0x00}},
         {{0x00, 0xC0, 0x01}, {0x10, 0xC0, 0x02}, {0x05, 0xC1, 0x11}, {0x02, 0xFF, 0x2F, 0x00}}},
        {"appended without an end, before the track's own", kTrack, -1, {{0x05, 0xC1, 0x11}},
         {{0x00, 0xC0, 0x01}, {0x10, 0xC0, 0x02}, {0x05, 0xC1, 0x11}, kEnd}},
        {"into an empty list the source's end ends the track", {}, 0, {{0x05, 0xC1, 0x11}, {0x02, 0xFF, 0x2F, 0x00}},
         {{0x05, 0xC1, 0x11}, {0x02, 0xFF, 0x2F, 0x00}}},
        {"the summed delta time stops at the largest a track holds", kTrack, 1,
         {{0x05, 0xC1, 0x11}, {0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0x2F, 0x00}},
         {{0x00, 0xC0, 0x01}, {0x05, 0xC1, 0x11}, {0xFF, 0xFF, 0xFF, 0x7F, 0xC0, 0x02}, kEnd}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MIDI_EVENT_LIST list, source;
        Fill(list, c.track);
        Fill(source, c.source);
        const int expected = int(c.after.size() - c.track.size());
        EXPECT_EQ(CountIntoTrack(source, TrackInsertionPoint(list, c.index) == list.Count()), expected);
        EXPECT_EQ(InsertIntoTrack(list, c.index, source), expected);
        EXPECT_EQ(TrackEvents(list), Cat(c.after));
        EXPECT_EQ(source.Count(), int(c.source.size())) << "the source stays";
    }
}
