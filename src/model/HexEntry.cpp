#include "model/HexEntry.h"

#include "model/HexFunc.h"

#include <algorithm>

namespace {

bool IsSkipped(char c, HexEntrySkip skip)
{
    if (c == ' ')
        return true;
    return skip == HexEntrySkip::Whitespace && (c == '\t' || c == '\r' || c == '\n');
}

}  // namespace

size_t ParseHexEntry(std::string_view text, HexEntrySkip skip, uint8_t* buffer, size_t maximum)
{
    size_t count = 0;
    uint8_t high = 0, low = 0;
    bool digitSinceComma = false;
    auto store = [&] {
        if (count < maximum)
            buffer[count] = static_cast<uint8_t>(high * 16 + low);
        ++count;
        high = low = 0;
        digitSinceComma = false;
    };
    for (char c : text) {
        if (IsSkipped(c, skip))
            continue;
        if (c == ',') {
            store();
            continue;
        }
        high = low;
        low = HexCharToByte(c);
        digitSinceComma = true;
    }
    if (digitSinceComma)
        store();
    return count;
}

std::optional<HexTextFault> FindHexEntryFault(std::string_view text, HexEntrySkip skip)
{
    size_t byte = 1;
    size_t itemStart = 0;
    for (size_t pos = 0; pos <= text.size(); ++pos) {
        if (pos < text.size() && text[pos] != ',')
            continue;
        const std::string_view item = text.substr(itemStart, pos - itemStart);
        size_t digits = 0;
        bool readsAsTyped = true;
        for (char c : item) {
            if (IsSkipped(c, skip))
                continue;
            readsAsTyped = readsAsTyped && IsHexCharacter(c) && ++digits <= 2;
        }
        // A comma after no digit would store a 00 that was never typed
        // ("43,,76" or a leading comma); after the last comma an empty item
        // stores nothing.
        const bool endedByComma = pos < text.size();
        if (!readsAsTyped || (digits == 0 && endedByComma)) {
            size_t first = 0, last = item.size();
            while (first < last && IsSkipped(item[first], skip))
                ++first;
            while (last > first && IsSkipped(item[last - 1], skip))
                --last;
            return HexTextFault{byte, std::string(item.substr(first, last - first))};
        }
        ++byte;
        itemStart = pos + 1;
    }
    return std::nullopt;
}

std::string HexJoined(const uint8_t* bytes, size_t count, std::string_view separator)
{
    std::string text;
    for (size_t i = 0; i < count; ++i) {
        if (i > 0)
            text += separator;
        text += BytesToHex(bytes + i, 1);
    }
    return text;
}

std::string HexMemoLine(const uint8_t* bytes, size_t count)
{
    std::string line;
    line.reserve(count * 3);
    for (size_t i = 0; i < count; ++i) {
        line += BytesToHex(bytes + i, 1);
        line += ',';
    }
    return line;
}

std::vector<std::string> HexMemoLines(const uint8_t* bytes, size_t count, size_t bytesPerLine)
{
    std::vector<std::string> lines;
    for (size_t start = 0; start < count; start += bytesPerLine)
        lines.push_back(HexMemoLine(bytes + start, std::min(bytesPerLine, count - start)));
    return lines;
}
