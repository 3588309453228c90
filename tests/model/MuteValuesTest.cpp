// The raw chord-mute and note-mute values the mute dialogs and the table
// editor's rows work on, and the name tables of chord types and keys.
#include <gtest/gtest.h>

#include "model/ChordMute.h"
#include "model/NoteFunc.h"

#include <array>
#include <cstring>

namespace {

using Five = std::array<uint8_t, 5>;
using Two = std::array<uint8_t, 2>;

}  // namespace

TEST(ChordMuteValue, BitsRunFromTheLastByteAcrossTheWholeFirstByte)
{
    struct Case {
        int bit;
        Five expected;
    };
    const Case cases[] = {
        {0, {0x00, 0x00, 0x00, 0x00, 0x01}},
        {19, {0x00, 0x00, 0x08, 0x00, 0x00}},  // "7" alone
        {33, {0x02, 0x00, 0x00, 0x00, 0x00}},
        {39, {0x80, 0x00, 0x00, 0x00, 0x00}},
        {40, {0x00, 0x00, 0x00, 0x00, 0x00}},  // beyond the value: ignored
        {-1, {0x00, 0x00, 0x00, 0x00, 0x00}},
    };
    for (const Case& c : cases) {
        Five value{};
        SetChordMuteBit(value.data(), c.bit, true);
        EXPECT_EQ(value, c.expected) << c.bit;
        EXPECT_EQ(ChordMuteBit(value.data(), c.bit), c.bit >= 0 && c.bit < 40) << c.bit;
        SetChordMuteBit(value.data(), c.bit, false);
        EXPECT_EQ(value, Five{}) << c.bit;
    }
}

TEST(ChordMuteValue, PresetsAllOnClearAndInvert)
{
    Five value{0xFC, 0x12, 0x34, 0x56, 0x78};
    SetChordMuteAllOn(value.data());
    EXPECT_EQ(value, (Five{0x03, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_TRUE(IsChordMuteAllOn(value.data()));
    InvertChordMute(value.data());
    EXPECT_EQ(value, Five{});
    InvertChordMute(value.data());
    EXPECT_EQ(value, (Five{0x03, 0xFF, 0xFF, 0xFF, 0xFF}));

    // Bits 34..39 belong to no chord: invert leaves them, "all on" ignores them.
    Five high{0xFC, 0, 0, 0, 0};
    InvertChordMute(high.data());
    EXPECT_EQ(high, (Five{0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_TRUE(IsChordMuteAllOn(high.data()));
    high[3] = 0xFE;
    EXPECT_FALSE(IsChordMuteAllOn(high.data()));
    ClearChordMuteValue(high.data());
    EXPECT_EQ(high, Five{});
}

TEST(ChordMuteValue, CopyFromARecordDropsTheAutoStartBit)
{
    const uint8_t record13[5] = {0x07, 0x11, 0x22, 0x33, 0x44};
    Five value{};
    CopyChordMute(value.data(), record13);
    EXPECT_EQ(value, (Five{0x03, 0x11, 0x22, 0x33, 0x44}));
}

TEST(ChordMuteValue, PresetDefaultsPlayTheirChords)
{
    // Min only: types 8..18 (min .. dim7); Maj only: 0..7 and 19..33.
    for (int type = 0; type < kChordTypeCount; ++type) {
        EXPECT_EQ(ChordMuteBit(ChordMuteMinDefault, type), type >= 8 && type <= 18) << type;
        EXPECT_EQ(ChordMuteBit(ChordMuteMajDefault, type), type <= 7 || type >= 19) << type;
    }
}

TEST(NoteMuteValue, NotesMapToTheTwoBytes)
{
    struct Case {
        int note;
        Two expected;
    };
    const Case cases[] = {
        {0, {0x00, 0x01}},   // C
        {7, {0x00, 0x80}},   // G
        {8, {0x01, 0x00}},   // G#
        {11, {0x08, 0x00}},  // B
        {15, {0x80, 0x00}},  // beyond the octave, still a bit of byte 0
        {16, {0x00, 0x00}},  // ignored
    };
    for (const Case& c : cases) {
        Two value{};
        NoteMuteSet(value.data(), c.note, true);
        EXPECT_EQ(value, c.expected) << c.note;
        EXPECT_EQ(NoteMuteGet(value.data(), c.note), c.note <= 15) << c.note;
        NoteMuteSet(value.data(), c.note, false);
        EXPECT_EQ(value, Two{}) << c.note;
    }
}

TEST(NoteMuteValue, AllNoneAndCopyIgnoreTheHighHalfOfTheFirstByte)
{
    Two ff{0xFF, 0xFF};
    EXPECT_TRUE(IsNoNoteMuted(ff.data()));
    Two copy{0x55, 0x55};
    CopyNoteMute(copy.data(), ff.data());
    EXPECT_EQ(copy, (Two{0x0F, 0xFF}));

    Two value{0x12, 0x34};
    SetNoNoteMuted(value.data());
    EXPECT_EQ(value, (Two{0x0F, 0xFF}));
    SetAllNotesMuted(value.data());
    EXPECT_EQ(value, (Two{0x00, 0x00}));
    Two oneMuted{0x0F, 0xFE};
    EXPECT_FALSE(IsNoNoteMuted(oneMuted.data()));

    Two back{};
    NoteMuteFromMask(back.data(), 0xFABC);
    EXPECT_EQ(back, (Two{0x0A, 0xBC}));
    EXPECT_EQ(NoteMuteToMask(ff.data()), 0xFFFF);
}

TEST(MuteNames, ChordTypesAndKeys)
{
    EXPECT_STREQ(ChordTypeNames[0], "Maj");
    EXPECT_STREQ(ChordTypeNames[19], "7");
    EXPECT_STREQ(ChordTypeNames[33], "1+2+5");
    EXPECT_EQ(&KeyNames[0], &NoteNames[0]) << "one table of note names";
    EXPECT_STREQ(KeyNames[11], "B");
}
