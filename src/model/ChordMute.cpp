#include "model/ChordMute.h"

#include "model/HexFunc.h"
#include "model/NoteFunc.h"

#include <algorithm>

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


const char* const ChordTypeNames[kChordTypeCount] = {
    "Maj",     "Maj6",    "Maj7",     "Maj7(#11)", "Maj(9)",   "Maj7(9)", "Maj6(9)", "aug",    "min",
    "min6",    "min7",    "min7b5",   "min(9)",    "min7(9)",  "min7(11)", "minMaj7", "minMaj7(9)", "dim",
    "dim7",    "7",       "7sus4",    "7b5",       "7(9)",     "7(#11)",  "7(13)",   "7(b9)",  "7(b13)",
    "7(#9)",   "Maj7aug", "7aug",     "1+8",       "1+5",      "sus4",    "1+2+5"};

const char* const (&KeyNames)[12] = NoteNames;

const uint8_t ChordMuteMinDefault[5] = {0x00, 0x00, 0x07, 0xFF, 0x00};
const uint8_t ChordMuteMajDefault[5] = {0x03, 0xFF, 0xF8, 0x00, 0xFF};

namespace {
constexpr int kChordMuteBits = 40;
constexpr int kNoteMuteBits = 16;
}  // namespace

bool ChordMuteBit(const uint8_t* value, int n)
{
    if (n < 0 || n >= kChordMuteBits)
        return false;
    return (value[4 - n / 8] >> (n % 8)) & 1;
}

void SetChordMuteBit(uint8_t* value, int n, bool flag)
{
    if (n < 0 || n >= kChordMuteBits)
        return;
    uint8_t& byte = value[4 - n / 8];
    const uint8_t bit = uint8_t(1u << (n % 8));
    byte = flag ? uint8_t(byte | bit) : uint8_t(byte & ~bit);
}

bool IsChordMuteAllOn(const uint8_t* value)
{
    return (value[0] & 0x03) == 0x03 && value[1] == 0xFF && value[2] == 0xFF && value[3] == 0xFF &&
           value[4] == 0xFF;
}

void SetChordMuteAllOn(uint8_t* value)
{
    value[0] = 0x03;
    std::fill(value + 1, value + 5, uint8_t(0xFF));
}

void ClearChordMuteValue(uint8_t* value)
{
    std::fill(value, value + 5, uint8_t(0));
}

void InvertChordMute(uint8_t* value)
{
    for (int n = 0; n < kChordTypeCount; ++n)
        SetChordMuteBit(value, n, !ChordMuteBit(value, n));
}

void CopyChordMute(uint8_t* target, const uint8_t* recordBytes13)
{
    target[0] = recordBytes13[0] & 0x03;
    std::copy(recordBytes13 + 1, recordBytes13 + 5, target + 1);
}

bool NoteMuteGet(const uint8_t* value, int note)
{
    if (note < 0 || note >= kNoteMuteBits)
        return false;
    return value[(15 - note) / 8] & (0x80 >> ((15 - note) % 8));
}

void NoteMuteSet(uint8_t* value, int note, bool on)
{
    if (note < 0 || note >= kNoteMuteBits)
        return;
    uint8_t& byte = value[(15 - note) / 8];
    const uint8_t bit = uint8_t(0x80 >> ((15 - note) % 8));
    byte = on ? uint8_t(byte | bit) : uint8_t(byte & ~bit);
}

bool IsNoNoteMuted(const uint8_t* value)
{
    return (value[0] & 0x0F) == 0x0F && value[1] == 0xFF;
}

void SetNoNoteMuted(uint8_t* value)
{
    value[0] = 0x0F;
    value[1] = 0xFF;
}

void SetAllNotesMuted(uint8_t* value)
{
    value[0] = 0;
    value[1] = 0;
}

void CopyNoteMute(uint8_t* target, const uint8_t* source)
{
    target[0] = source[0] & 0x0F;
    target[1] = source[1];
}

uint16_t NoteMuteToMask(const uint8_t* value)
{
    return uint16_t(value[0] << 8 | value[1]);
}

void NoteMuteFromMask(uint8_t* value, uint16_t mask)
{
    value[0] = uint8_t((mask >> 8) & 0x0F);
    value[1] = uint8_t(mask & 0xFF);
}
