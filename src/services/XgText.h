#pragma once
// Small text helpers shared by the XG definition modules.
#include <cstdint>
#include <cstdio>
#include <string>

namespace xgtext {

// The text without characters of code 32 or below at either end.
inline std::string Trim(const std::string& text)
{
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && static_cast<unsigned char>(text[begin]) <= 32)
        ++begin;
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= 32)
        --end;
    return text.substr(begin, end - begin);
}

// Two upper-case hex digits.
inline std::string Hex2(uint8_t value)
{
    char text[3];
    std::snprintf(text, sizeof text, "%02X", value);
    return text;
}

}  // namespace xgtext
