#pragma once
// MIDI variable-length quantities: 7 bits a byte, most significant group
// first, the high bit set on every byte but the last.
#include <cstdint>

// The most bytes a quantity of a Standard MIDI File has: 28 bits of value.
constexpr int kVarLenMaxSize = 4;

// Writes the low 28 bits of value into buffer (room for 4 bytes) and returns
// the number of bytes written, 1 to 4. Bits above bit 27 are dropped.
int EncodeVarLen(uint32_t value, uint8_t* buffer);

// The number of bytes EncodeVarLen writes for value.
inline int VarLenSize(uint32_t value)
{
    value &= 0x0FFFFFFF;
    if (value >= (1u << 21)) return 4;
    if (value >= (1u << 14)) return 3;
    if (value >= (1u << 7)) return 2;
    return 1;
}
