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
