/*
 * Checks two name helpers: CloneTypeName builds a clone's name by counting up the last character
 * of its source, and IsSafeEffectName accepts or refuses a name for a new effect.
 */
#include "xg/EffectNames.h"

#include <gtest/gtest.h>

// A trailing 9 becomes 10 with no carry ("Chorus 19" gives "Chorus 110"), and a name not ending in
// a digit, even an empty one or one ending in a space, gets "1" appended.
TEST(EffectNames, CloneNamesCountUpTheLastCharacter)
{
    const struct {
        const char* source;
        const char* clone;
    } cases[] = {
        {"Chorus 9", "Chorus 10"}, {"Chorus 19", "Chorus 110"}, {"Chorus 2", "Chorus 3"},
        {"Flanger", "Flanger1"},   {"Hall 0", "Hall 1"},        {"", "1"},
        {"9", "10"},               {"Delay 1 ", "Delay 1 1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CloneTypeName(c.source), c.clone) << '"' << c.source << '"';
}

TEST(EffectNames, ANewEffectNameStaysAFileNameOfTheDataFolder)
{
    for (const char* name : {"x", "My Reverb", "rev.2", "a.b.c", "Über"})
        EXPECT_TRUE(IsSafeEffectName(name)) << name;
    for (const char* name : {"", "../x", "a/b", "a\\b", "..", "x..y", "/abs", "tab\there", "bell\x07", "del\x7F"})
        EXPECT_FALSE(IsSafeEffectName(name)) << name;
}
