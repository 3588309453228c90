// The comma-separated hex entries of the SysEx and sequencer-specific
// editors and the memo lines they show.
#include "model/HexEntry.h"
#include "model/HexFunc.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

std::vector<uint8_t> Parse(const std::string& text, HexEntrySkip skip)
{
    std::vector<uint8_t> bytes(16);
    const size_t count = ParseHexEntry(text, skip, bytes.data(), bytes.size());
    bytes.resize(std::min(count, bytes.size()));
    return bytes;
}

}  // namespace

TEST(HexEntry, EachByteIsTheLastTwoDigitsBeforeItsComma)
{
    struct Case {
        const char* text;
        std::vector<uint8_t> oneLine;  // the SysEx entry
        std::vector<uint8_t> memo;     // the sequencer-specific memo
    };
    const Case cases[] = {
        {"01,,02", {0x01, 0x00, 0x02}, {0x01, 0x00, 0x02}},
        {"1", {0x01}, {0x01}},
        {"123", {0x23}, {0x23}},
        {"1 2", {0x12}, {0x12}},
        {",", {0x00}, {0x00}},
        {"", {}, {}},
        {"43,10,", {0x43, 0x10}, {0x43, 0x10}},
        {"4,10", {0x04, 0x10}, {0x04, 0x10}},
        {"7e,Ff,aB", {0x7E, 0xFF, 0xAB}, {0x7E, 0xFF, 0xAB}},
        {"4G", {0x40}, {0x40}},  // not a digit: 0
        {"00,01,\r\n02,", {0x00, 0x01, 0x02}, {0x00, 0x01, 0x02}},
        {"1\r\n2", {0x02}, {0x12}},  // line ends and tabs are digits 0 in one line
        {"1\t2", {0x02}, {0x12}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Parse(c.text, HexEntrySkip::Blanks), c.oneLine) << '"' << c.text << '"';
        EXPECT_EQ(Parse(c.text, HexEntrySkip::Whitespace), c.memo) << '"' << c.text << '"';
    }
}

// The entries are checked before they are read: a character that is neither
// skipped nor a hex digit (which the reading takes as 0), or a comma with no
// digit before it (which the reading takes as 00), names its byte.
TEST(HexEntry, FindHexEntryFaultNamesTheFirstByteWithACharacterThatIsNoDigit)
{
    struct Case {
        const char* text;
        HexEntrySkip skip;
        size_t byte;  // 0: reads as typed
        const char* item;
    } cases[] = {
        {"01,,02", HexEntrySkip::Blanks, 2, ""},
        {"43,,76,F7", HexEntrySkip::Blanks, 2, ""},
        {",43,10", HexEntrySkip::Blanks, 1, ""},
        {",", HexEntrySkip::Whitespace, 1, ""},
        {"43, ,76", HexEntrySkip::Blanks, 2, ""},
        {"00,01,\r\n,02,", HexEntrySkip::Whitespace, 3, ""},
        {"00,01,\r\n\t,02,", HexEntrySkip::Whitespace, 3, ""},
        {"43,10,", HexEntrySkip::Blanks, 0, ""},  // a comma may end the entry
        {"43,10, ", HexEntrySkip::Blanks, 0, ""},
        {"00,01,\r\n\r\n", HexEntrySkip::Whitespace, 0, ""},
        {" 4 , 10 ,2 3", HexEntrySkip::Blanks, 0, ""},
        {"43 10 4C", HexEntrySkip::Blanks, 1, "43 10 4C"},  // only the last two digits would count
        {"01,123", HexEntrySkip::Whitespace, 2, "123"},
        {"", HexEntrySkip::Blanks, 0, ""},
        {"4G", HexEntrySkip::Blanks, 1, "4G"},
        {"43, 1v ,4C", HexEntrySkip::Blanks, 2, "1v"},
        {"43,10,4C,08,PP,07", HexEntrySkip::Blanks, 5, "PP"},
        {"1\t2", HexEntrySkip::Blanks, 1, "1\t2"},
        {"1\t2", HexEntrySkip::Whitespace, 0, ""},
        {"00,01,\r\n02,", HexEntrySkip::Whitespace, 0, ""},
        {"00,01,\r\n0x,", HexEntrySkip::Whitespace, 3, "0x"},
    };
    for (const Case& c : cases) {
        const auto fault = FindHexEntryFault(c.text, c.skip);
        ASSERT_EQ(fault.has_value(), c.byte != 0) << '"' << c.text << '"';
        if (fault) {
            EXPECT_EQ(fault->Byte, c.byte) << c.text;
            EXPECT_EQ(fault->Item, c.item) << c.text;
        }
    }
}

TEST(HexEntry, CountsEveryByteButStoresNoMoreThanTheLimit)
{
    uint8_t buffer[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    EXPECT_EQ(ParseHexEntry("01,02,03,04,05", HexEntrySkip::Blanks, buffer, 3), 5u);
    EXPECT_EQ(buffer[2], 0x03);
    EXPECT_EQ(buffer[3], 0xEE) << "nothing past the limit";
}

TEST(HexEntry, MemoLinesOfSixteenBytes)
{
    std::vector<uint8_t> bytes(17);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = uint8_t(i * 15);
    const auto lines = HexMemoLines(bytes.data(), bytes.size());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "00,0F,1E,2D,3C,4B,5A,69,78,87,96,A5,B4,C3,D2,E1,");
    EXPECT_EQ(lines[1], "F0,");
    EXPECT_TRUE(HexMemoLines(bytes.data(), 0).empty());
    EXPECT_EQ(HexJoined(bytes.data() + 1, 3, ","), "0F,1E,2D");

    // The memo text reads back to the same bytes.
    std::string memo;
    for (const auto& line : lines)
        memo += line + "\r\n";
    std::vector<uint8_t> again(32);
    again.resize(ParseHexEntry(memo, HexEntrySkip::Whitespace, again.data(), again.size()));
    EXPECT_EQ(again, bytes);
}

TEST(HexEntry, ThreeCharacterReadingCountsEveryPair)
{
    const std::pair<const char*, size_t> counts[] = {{"", 0}, {"1", 0}, {"12", 1}, {"12,", 1},
                                                     {"12,3", 1}, {"12,34", 2}, {"12,34,56", 3}};
    for (const auto& [text, count] : counts)
        EXPECT_EQ(HexTextByteCount(text), count) << text;
    uint8_t buffer[2] = {0, 0};
    EXPECT_EQ(HexTextToBytes("4,10", buffer, 2), 1u);
    EXPECT_EQ(buffer[0], 0x40) << "the fixed reading takes \"4,\" as one byte";
}
