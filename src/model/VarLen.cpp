#include "model/VarLen.h"

int EncodeVarLen(uint32_t value, uint8_t* buffer)
{
    value &= 0x0FFFFFFF;
    const int n = VarLenSize(value);
    for (int i = 0; i < n - 1; ++i)
        buffer[i] = static_cast<uint8_t>(0x80 | (value >> (7 * (n - 1 - i))));
    buffer[n - 1] = static_cast<uint8_t>(value & 0x7F);
    return n;
}
