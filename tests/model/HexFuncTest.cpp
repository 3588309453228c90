#include "model/HexFunc.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

std::vector<uint8_t> Bytes(const std::string& text, size_t maximum)
{
    std::vector<uint8_t> buffer(maximum);
    buffer.resize(HexToBytes(text, buffer.data(), maximum));
    return buffer;
}

}  // namespace

TEST(HexFunc, HexToBytes)
{
    EXPECT_EQ(Bytes("03FFFFFFFF", 10), (std::vector<uint8_t>{0x03, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(Bytes("03FFFFFFF", 10), (std::vector<uint8_t>{0x03, 0xFF, 0xFF, 0xFF, 0xF0}));
    EXPECT_EQ(Bytes("0102030405060708090A0B0C", 5).size(), 5u);
    EXPECT_EQ(Bytes("zz1g", 5), (std::vector<uint8_t>{0x00, 0x10}));
}

TEST(HexFunc, BytesToHexAndHexToInt)
{
    const uint8_t bytes[] = {0x0A, 0xFF};
    EXPECT_EQ(BytesToHex(bytes, 2), "0AFF");
    EXPECT_EQ(HexToInt("1A2G"), 418u);
    EXPECT_EQ(HexToInt("ff"), 255u);
    EXPECT_EQ(HexToInt(""), 0u);
    EXPECT_EQ(HexToInt("G1"), 0u);
    EXPECT_EQ(HexPairValue('f', '0'), 0xF0);
}

TEST(HexFunc, HexTextToBuffer)
{
    EXPECT_EQ(HexTextToBuffer("F0 43 10 F7"), 4u);
    EXPECT_EQ(HexBuffer[0], 0xF0);
    EXPECT_EQ(HexBuffer[3], 0xF7);
    EXPECT_EQ(HexTextToBuffer("F0 43 1"), 2u);
    EXPECT_EQ(HexBuffer[1], 0x43);
    // A text longer than the buffer stops at its end.
    std::string longText;
    for (int i = 0; i < 5000; ++i)
        longText += "7F ";
    EXPECT_EQ(HexTextToBuffer(longText), kHexBufferSize);
}

// What HexTextToBytes would misread is found before it reads: the first byte
// that is not two hex digits followed by one separator.
TEST(HexFunc, FindHexTextFaultNamesTheFirstByteThatDoesNotReadAsTyped)
{
    struct Case {
        const char* text;
        size_t byte;       // 0: reads as typed
        const char* item;
    } cases[] = {
        {"43,10,4C", 0, ""},
        {"43 10;4C-F7", 0, ""},
        {"43,10,", 0, ""},
        {"43,10   ", 0, ""},
        {"", 0, ""},
        {"4G", 1, "4G"},
        {"43,1v,GZ,08,F7", 2, "1v"},
        {"43,10,4C,00,00,7D,XX,F7", 7, "XX"},
        {"4310", 1, "4310"},        // a digit where the separator goes
        {"43,1", 2, "1"},           // a lone digit at the end
        {"43, 10", 2, " 10"},       // two separators
        {"43,10 x", 3, "x"},
    };
    for (const Case& c : cases) {
        const auto fault = FindHexTextFault(c.text);
        ASSERT_EQ(fault.has_value(), c.byte != 0) << '"' << c.text << '"';
        if (fault) {
            EXPECT_EQ(fault->Byte, c.byte) << c.text;
            EXPECT_EQ(fault->Item, c.item) << c.text;
        }
    }
    EXPECT_EQ(HexTextFaultText(HexTextFault{3, "GZ"}), "Byte 3 is not a hex byte: \"GZ\".");
    EXPECT_EQ(HexTextFaultText(HexTextFault{1, std::string(30, 'Z')}),
              "Byte 1 is not a hex byte: \"" + std::string(24, 'Z') + "...\".");
}
