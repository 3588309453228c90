#include "casm/CasmHexDump.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr size_t kBytesPerLine = 16;

char DumpChar(uint8_t byte)
{
    if (byte < 0x20)
        return '.';
    if (byte > 0x80)
        return '^';
    return static_cast<char>(byte);
}

std::string DumpLine(const std::vector<uint8_t>& bytes, size_t offset)
{
    char cell[16];
    std::snprintf(cell, sizeof cell, "%04zX ", offset);
    std::string line = cell;
    std::string chars;
    for (size_t i = 0; i < kBytesPerLine; ++i) {
        const size_t at = offset + i;
        if (at < bytes.size()) {
            std::snprintf(cell, sizeof cell, "%02X ", bytes[at]);
            line += cell;
            chars += DumpChar(bytes[at]);
        } else {
            line += "   ";
            chars += ' ';
        }
    }
    return line + "  |  " + chars + "\r\n";
}

}  // namespace

std::string CasmHexDump(const std::vector<uint8_t>& bytes)
{
    std::string dump;
    size_t offset = 0;
    do {
        dump += DumpLine(bytes, offset);
        offset += kBytesPerLine;
    } while (offset <= bytes.size());
    return dump;
}

std::vector<std::string> CompareBytesLines(const std::string& chosenName, const std::string& shownPath,
                                           const std::vector<uint8_t>& chosen,
                                           const std::vector<uint8_t>& shown)
{
    std::vector<std::string> lines{"HEXPosition  " + chosenName + "   " + shownPath};
    const size_t common = std::min(chosen.size(), shown.size());
    size_t differences = 0;
    char text[64];
    for (size_t n = 0; n < common; ++n) {
        if (chosen[n] == shown[n])
            continue;
        std::snprintf(text, sizeof text, "%04zX         %02X      %02X", n, chosen[n], shown[n]);
        lines.push_back(text);
        ++differences;
    }
    if (chosen.size() != shown.size())
        lines.push_back("Different length...");
    lines.push_back(std::string(35, '_'));
    lines.push_back("Compared: " + std::to_string(common) + "   No match:" + std::to_string(differences));
    return lines;
}
