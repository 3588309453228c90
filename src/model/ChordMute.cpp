#include "model/ChordMute.h"

#include "model/HexFunc.h"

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
    return BytesToHex(Bytes, 5);
}

void CHORDMUTE::FromHex(const std::string& text)
{
    // Pairs of digits from the start; an odd last digit pairs with a 0.
    if (text.size() != 9 && text.size() != 10)
        return;
    uint8_t bytes[5];
    HexToBytes(text, bytes, 5);
    Load(bytes);
}

