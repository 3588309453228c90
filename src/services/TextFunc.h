#pragma once
// Small text helpers of the definition-file readers.
#include <string>

// The text without control characters and blanks (codes 0..32) at either end.
inline std::string TrimControls(const std::string& text)
{
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && static_cast<unsigned char>(text[begin]) <= 32)
        ++begin;
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= 32)
        --end;
    return text.substr(begin, end - begin);
}
