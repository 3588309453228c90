// What the one-event dialogs show for an event and the bytes they write.
#include <gtest/gtest.h>

#include "SmfTestUtil.h"
#include "model/EventValues.h"

using namespace smftest;

namespace {

Bytes BodyOf(const MIDI_EVENT& e)
{
    return Bytes(e.Body(), e.Body() + e.BodyLength());
}

Bytes BlockOf(const MIDI_EVENT& e)
{
    return Bytes(e.Block(), e.Block() + e.BlockLength());
}

class EventValuesTest : public ::testing::Test {
protected:
    MIDI_EVENT_LIST list;
    MIDI_EVENT* Meta(uint8_t type, const Bytes& body) { return AddMeta(list, type, body); }
};

TEST_F(EventValuesTest, TimeSignatureOpensAsNoteValuesAndStoresCodes)
{
    MIDI_EVENT* e = Meta(kMetaTimeSignature, {0x04, 0x02, 0x18, 0x08});
    const TIME_SIGNATURE_VALUES v = TimeSignatureValues(*e);
    EXPECT_EQ(v.Numerator, 4);
    EXPECT_EQ(v.Denominator, 4);
    EXPECT_EQ(v.Metronome, 24);
    EXPECT_EQ(v.ThirtySeconds, 8);

    const struct {
        int denominator;
        uint8_t code;
    } cases[] = {{8, 3}, {3, 1}, {32, 5}, {2, 1}, {6, 2}, {16, 4}};
    for (const auto& c : cases) {
        MIDI_EVENT* sig = Meta(kMetaTimeSignature, {0x04, 0x02, 0x18, 0x08});
        sig->Modified = 0;
        TIME_SIGNATURE_VALUES changed = TimeSignatureValues(*sig);
        changed.Denominator = c.denominator;
        ApplyTimeSignature(*sig, changed);
        EXPECT_EQ(BodyOf(*sig), (Bytes{0x04, c.code, 0x18, 0x08})) << c.denominator;
        EXPECT_EQ(sig->Modified, c.code != 2 ? 1 : 0) << c.denominator;
    }
}

TEST_F(EventValuesTest, TimeSignatureKeepsBytesItsControlsCannotShow)
{
    // A denominator code above 5 opens as 32 and stays while the denominator is not touched.
    MIDI_EVENT* e = Meta(kMetaTimeSignature, {0x00, 0x07, 0x18, 0x08});
    e->Modified = 0;
    TIME_SIGNATURE_VALUES v = TimeSignatureValues(*e);
    EXPECT_EQ(v.Denominator, 32);
    EXPECT_EQ(v.Numerator, 1);
    EXPECT_FALSE(ApplyTimeSignature(*e, v));
    EXPECT_EQ(BodyOf(*e), (Bytes{0x00, 0x07, 0x18, 0x08}));
    EXPECT_EQ(e->Modified, 0);

    v.Metronome = 36;
    v.ThirtySeconds = 256;  // the control's top is one more than a byte holds
    EXPECT_TRUE(ApplyTimeSignature(*e, v));
    EXPECT_EQ(BodyOf(*e), (Bytes{0x00, 0x07, 36, 0xFF}));
    EXPECT_EQ(e->Modified, 1);
}

TEST_F(EventValuesTest, TempoInBeatsPerMinute)
{
    EXPECT_EQ(TempoBpm(*Meta(kMetaTempo, {0x07, 0xA1, 0x20})), 120);
    EXPECT_EQ(TempoBpm(*Meta(kMetaTempo, {0x00, 0x00, 0x00})), 100) << "no tempo of its own";
    EXPECT_EQ(TempoBpm(*Meta(kMetaTempo, {0x00, 0x00, 0x01})), 480) << "faster than the control";
    EXPECT_EQ(TempoBpm(*Meta(kMetaTempo, {0xFF, 0xFF, 0xFF})), 3);

    const struct {
        int bpm;
        Bytes bytes;
    } cases[] = {
        {100, {0x09, 0x27, 0xC0}}, {120, {0x07, 0xA1, 0x20}}, {4, {0xE4, 0xE1, 0xC0}},
        {3, {0xFF, 0xFF, 0xFF}},   {1, {0xFF, 0xFF, 0xFF}},   {480, {0x01, 0xE8, 0x48}},
    };
    for (const auto& c : cases) {
        MIDI_EVENT* e = Meta(kMetaTempo, {0x07, 0xA1, 0x21});  // 119 BPM
        ApplyTempoBpm(*e, c.bpm);
        EXPECT_EQ(BodyOf(*e), c.bytes) << c.bpm;
    }
}

TEST_F(EventValuesTest, AnUnchangedBpmKeepsTheExactTempo)
{
    for (const Bytes& body : {Bytes{0x00, 0x00, 0x00}, Bytes{0x07, 0xA1, 0x21}, Bytes{0x00, 0x00, 0x01}}) {
        MIDI_EVENT* e = Meta(kMetaTempo, body);
        e->Modified = 0;
        EXPECT_FALSE(ApplyTempoBpm(*e, TempoBpm(*e)));
        EXPECT_EQ(BodyOf(*e), body);
        EXPECT_EQ(e->Modified, 0);
    }
}

TEST_F(EventValuesTest, KeySignatureItemsAndModes)
{
    const struct {
        Bytes body;
        int item, mode;
    } cases[] = {
        {{0xFD, 0x00}, 4, 0}, {{0x00, 0x01}, 7, 1}, {{0xF9, 0x00}, 0, 0},
        {{0x07, 0x01}, 14, 1}, {{0x08, 0x00}, -1, 0}, {{0x00, 0x05}, 7, -1},
    };
    for (const auto& c : cases) {
        const KEY_SIGNATURE_VALUES v = KeySignatureValues(*Meta(kMetaKeySignature, c.body));
        EXPECT_EQ(v.KeyItem, c.item);
        EXPECT_EQ(v.Mode, c.mode);
    }
    MIDI_EVENT* e = Meta(kMetaKeySignature, {0x08, 0x05});
    EXPECT_FALSE(ApplyKeySignature(*e, KeySignatureValues(*e))) << "bytes no item shows stay";
    EXPECT_TRUE(ApplyKeySignature(*e, {4, -1}));
    EXPECT_EQ(BodyOf(*e), (Bytes{0xFD, 0x05}));
    EXPECT_TRUE(ApplyKeySignature(*e, {4, 1}));
    EXPECT_EQ(BodyOf(*e), (Bytes{0xFD, 0x01}));
}

TEST_F(EventValuesTest, SmpteHoursKeepTheFrameRate)
{
    MIDI_EVENT* e = Meta(kMetaSmpte, {0x61, 0x02, 0x03, 0x04, 0x05});  // 30 frames, hour 1
    const SMPTE_VALUES v = SmpteValues(*e);
    EXPECT_EQ(v, (SMPTE_VALUES{1, 2, 3, 4, 5}));
    EXPECT_FALSE(ApplySmpte(*e, v));
    EXPECT_TRUE(ApplySmpte(*e, {5, 2, 3, 4, 99}));
    EXPECT_EQ(BodyOf(*e), (Bytes{0x65, 0x02, 0x03, 0x04, 99}));
}

TEST_F(EventValuesTest, PitchWheelPositions)
{
    MIDI_EVENT* e = AddShort(list, 0xE0, 0x00, 0x40);
    EXPECT_EQ(PitchPosition(*e), 8192);
    EXPECT_TRUE(ApplyPitchPosition(*e, 16383));
    EXPECT_EQ(e->Data1, 0x7F);
    EXPECT_EQ(e->Data2, 0x7F);
    EXPECT_TRUE(ApplyPitchPosition(*e, 129));
    EXPECT_EQ(e->Data1, 0x01);
    EXPECT_EQ(e->Data2, 0x01);
}

TEST_F(EventValuesTest, AfterTouchAndControllerValuesAreClamped)
{
    MIDI_EVENT* key = AddShort(list, 0xA3, 60, 100);
    EXPECT_EQ(AfterTouchValues(*key).Value, 100);
    EXPECT_EQ(AfterTouchValues(*key).Note, 60);
    EXPECT_TRUE(ApplyAfterTouch(*key, {200, -5}));
    EXPECT_EQ(key->Data1, 0);
    EXPECT_EQ(key->Data2, 127);

    MIDI_EVENT* channel = AddShort(list, 0xD3, 40);
    EXPECT_EQ(AfterTouchValues(*channel).Value, 40);
    EXPECT_EQ(AfterTouchValues(*channel).Note, -1);
    EXPECT_TRUE(ApplyAfterTouch(*channel, {300, -1}));
    EXPECT_EQ(channel->Data1, 127);
    EXPECT_EQ(channel->Data2, 0);

    MIDI_EVENT* control = AddShort(list, 0xB0, 7, 100);
    control->Modified = 0;
    EXPECT_FALSE(ApplyControlChange(*control, 7, 100));
    EXPECT_EQ(control->Modified, 0);
    EXPECT_TRUE(ApplyControlChange(*control, 1000, -1));
    EXPECT_EQ(control->Data1, 127);
    EXPECT_EQ(control->Data2, 0);
}

TEST_F(EventValuesTest, DeltaAboveTheTickRangeOpensAtItsValue)
{
    MIDI_EVENT* e = AddShort(list, 0x90, 60, 100, 40000);
    EXPECT_EQ(TickPlusMaximum(*e), 40000);
    EXPECT_FALSE(ApplyDeltaTime(*e, 40000));
    EXPECT_EQ(e->Delta, 40000);
    EXPECT_EQ(TickPlusMaximum(*AddShort(list, 0x90, 60, 100, 10)), 32767);
}

TEST_F(EventValuesTest, MetaChannelAndPortAreCountedFromOne)
{
    MIDI_EVENT* e = Meta(kMetaPort, {0x03});
    EXPECT_EQ(MetaChannelPosition(*e), 4);
    EXPECT_TRUE(ApplyMetaChannelPosition(*e, 16));
    EXPECT_EQ(BodyOf(*e), (Bytes{0x0F}));
    EXPECT_TRUE(IsMetaOfLength(*e, kMetaPort, 1));
    EXPECT_FALSE(IsMetaOfLength(*e, kMetaChannelPrefix, 1));
    EXPECT_FALSE(IsMetaOfLength(*Meta(kMetaTempo, {0x07, 0xA1}), kMetaTempo, 3));
}

TEST_F(EventValuesTest, TextEventsChangeKindAndText)
{
    MIDI_EVENT* e = Meta(0x06, TextBytes("Main A"));
    EXPECT_EQ(TextKindItem(*e), 5);
    EXPECT_EQ(TextEventBytes(*e), "Main A");

    EXPECT_TRUE(ApplyTextEvent(*e, 0, "Genre:Pop"));
    EXPECT_EQ(e->Data1, 0x01);
    EXPECT_EQ(BlockOf(*e), Block(TextBytes("Genre:Pop")));

    EXPECT_FALSE(ApplyTextEvent(*e, 7, "Other")) << "kind 8 is no text";
    EXPECT_EQ(e->Data1, 0x01);

    const std::string longest(kMaxTextEventBytes, 'x');
    EXPECT_TRUE(ApplyTextEvent(*e, 0, longest));
    EXPECT_EQ(BlockOf(*e), Block(TextBytes(longest)));
    EXPECT_FALSE(ApplyTextEvent(*e, 0, longest + "x")) << "a block above the buffer is not written";
    EXPECT_EQ(e->BodyLength(), kMaxTextEventBytes);
}

TEST_F(EventValuesTest, AnUnchangedTextKeepsEveryByte)
{
    // A zero byte ends the text the grid shows; the stored body keeps it.
    const Bytes body = {'A', 0x00, 'B', 0xE9};
    MIDI_EVENT* e = Meta(0x01, body);
    e->Modified = 0;
    EXPECT_FALSE(ApplyTextEvent(*e, 0, TextEventBytes(*e)));
    EXPECT_EQ(BodyOf(*e), body);
    EXPECT_EQ(e->Modified, 0);
}

}  // namespace
