#pragma once
// Small text helpers shared by the XG definition modules.
#include <cstdint>
#include <cstdio>
#include <string>

#include "services/TextFunc.h"

namespace xgtext {

// Two upper-case hex digits.
inline std::string Hex2(uint8_t value)
{
    char text[3];
    std::snprintf(text, sizeof text, "%02X", value);
    return text;
}

}  // namespace xgtext
