#include "model/ChordMute.h"

namespace {

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return 0;
}

}  // namespace

void CHORDMUTE::Load(const uint8_t* recordBytes13)
{
    Bytes[0] = recordBytes13[0] & 0x03;
    for (int i = 1; i < 5; ++i)
        Bytes[i] = recordBytes13[i];
}

void CHORDMUTE::Store(uint8_t* recordBytes13) const
{
    recordBytes13[0] = uint8_t((recordBytes13[0] & ~0x03) | (Bytes[0] & 0x03));
    for (int i = 1; i < 5; ++i)
        recordBytes13[i] = Bytes[i];
}

bool CHORDMUTE::Get(int type) const
{
    if (type < 0 || type >= kChordTypeCount)
        return false;
    if (type >= 32)
        return (Bytes[0] >> (type - 32)) & 1;
    return (Bytes[4 - type / 8] >> (type % 8)) & 1;
}

void CHORDMUTE::Set(int type, bool flag)
{
    if (type < 0 || type >= kChordTypeCount)
        return;
    uint8_t& byte = type >= 32 ? Bytes[0] : Bytes[4 - type / 8];
    uint8_t bit = uint8_t(1u << (type >= 32 ? type - 32 : type % 8));
    byte = flag ? uint8_t(byte | bit) : uint8_t(byte & ~bit);
}

bool CHORDMUTE::Equals(const CHORDMUTE& other) const
{
    if ((Bytes[0] & 0x03) != (other.Bytes[0] & 0x03))
        return false;
    for (int i = 1; i < 5; ++i)
        if (Bytes[i] != other.Bytes[i])
            return false;
    return true;
}

std::string CHORDMUTE::ToHex() const
{
    return ModelBytesToHex(Bytes, 5);
}

void CHORDMUTE::FromHex(const std::string& text)
{
    // Pairs of digits from the start; an odd last digit pairs with a 0.
    if (text.size() != 9 && text.size() != 10)
        return;
    uint8_t bytes[5];
    for (size_t i = 0; i < 5; ++i) {
        int high = HexDigit(text[2 * i]);
        int low = 2 * i + 1 < text.size() ? HexDigit(text[2 * i + 1]) : 0;
        bytes[i] = uint8_t(high * 16 + low);
    }
    Load(bytes);
}

std::string ModelBytesToHex(const uint8_t* bytes, size_t count)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(count * 2);
    for (size_t i = 0; i < count; ++i) {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 15];
    }
    return text;
}
