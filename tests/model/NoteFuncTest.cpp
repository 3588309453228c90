#include "model/NoteFunc.h"

#include <gtest/gtest.h>

TEST(NoteName, LettersOctavesAndPadding)
{
    struct Case {
        unsigned note;
        const char* name;
    } cases[] = {
        {60, "C3 "}, {61, "C#3"}, {1, "C#-2"}, {0, "C-2"}, {127, "G8 "}, {128, "128"}, {255, "255"}, {23, "B-1"},
        {69, "A3 "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NoteName(c.note), c.name) << c.note;
}

TEST(NoteFromName, NamesAndNonNames)
{
    struct Case {
        const char* text;
        int note;
    } cases[] = {
        {"C3", 60},  {"c#-2", 1}, {"A8", 127}, {"G8", 127}, {"C-2", 0},  {"a#3", 70}, {"C", 24},
        {"B#3", 0},  {"E#3", 0},  {"H3", 0},   {"C9", 0},   {"C-3", 0},  {"", 0},     {"C3 ", 60},
        {"F#99999999999", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NoteFromName(c.text), c.note) << c.text;
    for (unsigned note = 0; note < 128; ++note)
        EXPECT_EQ(NoteFromName(NoteName(note)), static_cast<int>(note)) << note;
}
