#include "model/SysExData.h"

#include "model/HexFunc.h"

std::optional<size_t> FindNonDataSysExByte(const uint8_t* body, size_t length)
{
    for (size_t i = 0; i < length; ++i) {
        const bool closing = i + 1 == length && body[i] == 0xF7;
        if (body[i] > 0x7F && !closing)
            return i;
    }
    return std::nullopt;
}

std::string NonDataSysExByteText(const uint8_t* body, size_t index)
{
    return "Byte " + std::to_string(index + 1) + " after F0 is " + BytesToHex(body + index, 1) +
           ": the bytes of a System Exclusive message between F0 and F7 go from 00 to 7F.";
}
