// ".chordmute" files: one section, one key, ten hex digits.
#include "services/ChordMuteFile.h"

#include "TestPaths.h"

#include <array>
#include <filesystem>
#include <gtest/gtest.h>

using testpaths::readText;
using testpaths::TempDir;
using testpaths::writeText;

namespace {
using Five = std::array<uint8_t, 5>;
}

TEST(ChordMuteFile, SaveReplacesTheWholeFileAndLoadsBack)
{
    TempDir dir;
    const std::string path = (dir / "groups.chordmute").string();
    writeText(path, "[Other]\r\nKey=1\r\n[CHORDMUTE]\r\nValue=0000000000\r\nMore=2\r\n");
    const Five value{0x03, 0xFF, 0xFF, 0xF8, 0x00};
    ASSERT_TRUE(SaveChordMuteFile(path, value.data()));
    EXPECT_EQ(readText(path), "[CHORDMUTE]\r\nValue=03FFFFF800\r\n");

    Five loaded{};
    EXPECT_TRUE(LoadChordMuteFile(path, loaded.data()));
    EXPECT_EQ(loaded, value);
}

TEST(ChordMuteFile, AFailedWriteIsReportedAndLeavesNoFile)
{
    TempDir dir;
    const std::string path = (dir / "missing folder" / "x.chordmute").string();
    const Five value{};
    std::string reason;
    EXPECT_FALSE(SaveChordMuteFile(path, value.data(), &reason));
    EXPECT_FALSE(reason.empty());
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(ChordMuteFile, OnlyATextOfFiveBytesLoads)
{
    TempDir dir;
    const std::string path = (dir / "a.chordmute").string();
    struct Case {
        const char* text;  // file contents
        bool loads;
        Five expected;
    };
    const Five before{0x01, 0x02, 0x03, 0x04, 0x05};
    const Case cases[] = {
        {"[CHORDMUTE]\r\nValue=07FFFFF800\r\n", true, {0x03, 0xFF, 0xFF, 0xF8, 0x00}},  // bits 0-1 of byte 0
        {"[chordmute]\nvalue=010203045\n", true, {0x01, 0x02, 0x03, 0x04, 0x50}},        // 9 digits, any case
        {"[CHORDMUTE]\r\nValue=01020304\r\n", false, before},
        {"[CHORDMUTE]\r\nValue=\r\n", false, before},
        {"[CHORDMUTE]\r\nOther=03FFFFFFFF\r\n", false, before},
    };
    for (const Case& c : cases) {
        writeText(path, c.text);
        Five value = before;
        EXPECT_EQ(LoadChordMuteFile(path, value.data()), c.loads) << c.text;
        EXPECT_EQ(value, c.expected) << c.text;
    }
    Five value = before;
    EXPECT_FALSE(LoadChordMuteFile((dir / "none.chordmute").string(), value.data()));
    EXPECT_FALSE(std::filesystem::exists(dir / "none.chordmute")) << "loading creates no file";
}
