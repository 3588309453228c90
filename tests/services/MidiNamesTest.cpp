#include "DataFolders.h"
#include "services/MidiColors.h"
#include "services/MidiControls.h"

#include <gtest/gtest.h>

using testpaths::writeText;

TEST(ControllerNames, FileThenBuiltInThenNumber)
{
    ScratchDataFolders folders;
    MidiControllers.Unload();
    EXPECT_FALSE(MidiControllers.Load());
    EXPECT_EQ(GetControllerName(7), "MAIN VOLUME");
    EXPECT_EQ(GetControllerName(32), "BANK SELECT LSB");
    EXPECT_EQ(GetControllerName(2), "2");
    EXPECT_EQ(GetControllerName(255), "255");

    writeText(folders.program / "Control.ini", "[Controllers]\r\n7=7 Volume\r\n2=2 Breath\r\n");
    ASSERT_TRUE(MidiControllers.Load());
    EXPECT_EQ(GetControllerName(7), "7 Volume");
    EXPECT_EQ(GetControllerName(2), "2 Breath");
    EXPECT_EQ(GetControllerName(10), "PAN POT");  // not in the file

    MidiControllers.Unload();
    EXPECT_EQ(GetControllerName(7), "MAIN VOLUME");
    EXPECT_EQ(testpaths::readText(folders.program / "Control.ini"), "[Controllers]\r\n7=7 Volume\r\n2=2 Breath\r\n");
}

TEST(GmPatchNames, FirstAndLast)
{
    EXPECT_STREQ(GmPatchNames[0], "Acoustic Grand Piano");
    EXPECT_STREQ(GmPatchNames[4], "Rhodes Piano");
    EXPECT_STREQ(GmPatchNames[127], "Gunshot");
}

TEST(EventKinds, KindsAndColours)
{
    struct Case {
        uint8_t status, data1;
        int kind;
    } cases[] = {
        {0x00, 0, 0},     {0x7F, 0, 0},     {0x80, 60, 1},    {0x8F, 0, 1},   {0x90, 60, 18}, {0x9F, 0, 18},
        {0xA3, 0, 2},     {0xB0, 7, 3},     {0xC5, 0, 4},     {0xD0, 0, 5},   {0xEF, 0, 6},   {0xF0, 0, 7},
        {0xF7, 0, 7},     {0xF1, 0, 0},     {0xF8, 0, 0},     {0xFE, 0, 0},   {0xFF, 0x00, 8}, {0xFF, 0x01, 9},
        {0xFF, 0x05, 9},  {0xFF, 0x06, 10}, {0xFF, 0x07, 9},  {0xFF, 0x08, 0}, {0xFF, 0x09, 0}, {0xFF, 0x20, 11},
        {0xFF, 0x21, 11}, {0xFF, 0x2F, 12}, {0xFF, 0x51, 13}, {0xFF, 0x54, 14}, {0xFF, 0x58, 15},
        {0xFF, 0x59, 16}, {0xFF, 0x7F, 17}, {0xFF, 0xF8, 0},  {0xFF, 0xFE, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EventKind(c.status, c.data1), c.kind) << std::hex << int(c.status) << " " << int(c.data1);

    ResetEventColors();
    uint32_t text = 0, back = 0;
    EXPECT_EQ(GetEventColors(0xFF, 0x06, text, back), 10);
    EXPECT_EQ(back, 0x0000FFu);
    EXPECT_EQ(text, 0xFFFFFFu);
    EventColors[10].Brush = 0x123456;
    GetEventColors(0xFF, 0x06, text, back);
    EXPECT_EQ(back, 0x123456u);
    ResetEventColors();
    EXPECT_EQ(EventColors[10].Brush, 0x0000FFu);
}
