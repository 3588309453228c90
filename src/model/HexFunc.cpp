#include "model/HexFunc.h"

#include <cctype>

uint8_t HexBuffer[kHexBufferSize];

uint8_t HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return static_cast<uint8_t>(c - '0');
    if (c >= 'A' && c <= 'F')
        return static_cast<uint8_t>(c - 'A' + 10);
    if (c >= 'a' && c <= 'f')
        return static_cast<uint8_t>(c - 'a' + 10);
    return 0;
}

uint8_t HexPairValue(char high, char low)
{
    return static_cast<uint8_t>(HexDigitValue(high) * 16 + HexDigitValue(low));
}

size_t HexToBytes(const std::string& text, uint8_t* buffer, size_t maximum)
{
    size_t count = 0;
    for (size_t i = 0; i < text.size() && count < maximum; i += 2) {
        char low = i + 1 < text.size() ? text[i + 1] : '0';
        buffer[count++] = HexPairValue(text[i], low);
    }
    return count;
}

std::string BytesToHex(const uint8_t* bytes, size_t count)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(count * 2);
    for (size_t i = 0; i < count; ++i) {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 0x0F];
    }
    return text;
}

bool IsHexCharacter(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

uint32_t HexToInt(const std::string& text)
{
    uint32_t value = 0;
    for (char c : text) {
        if (!IsHexCharacter(c))
            break;
        value = value * 16 + HexDigitValue(c);
    }
    return value;
}

size_t HexTextToBuffer(const std::string& text)
{
    return HexTextToBytes(text, HexBuffer, kHexBufferSize);
}

size_t HexTextToBytes(const std::string& text, uint8_t* buffer, size_t maximum)
{
    size_t count = 0;
    for (size_t pos = 0; pos + 1 < text.size() && count < maximum; pos += 3)
        buffer[count++] = HexPairValue(text[pos], text[pos + 1]);
    return count;
}

size_t HexTextByteCount(const std::string& text)
{
    // A byte starts at every third character that has a second one after it.
    return text.size() < 2 ? 0 : (text.size() - 2) / 3 + 1;
}

namespace {

bool IsHexSeparator(char c)
{
    return !std::isalnum(static_cast<unsigned char>(c));
}

bool IsBlankTail(const std::string& text, size_t from)
{
    return text.find_first_not_of(' ', from) == std::string::npos;
}

// The item that starts at from: up to the next separator, at least two
// characters, so that a separator typed in place of a digit shows too.
std::string HexItemAt(const std::string& text, size_t from)
{
    size_t end = from;
    while (end < text.size() && (end < from + 2 || !IsHexSeparator(text[end])))
        ++end;
    return text.substr(from, end - from);
}

}  // namespace

std::optional<HexTextFault> FindHexTextFault(const std::string& text)
{
    size_t byte = 1;
    for (size_t pos = 0; pos < text.size() && !IsBlankTail(text, pos); pos += 3, ++byte) {
        const bool twoDigits = pos + 1 < text.size() && IsHexCharacter(text[pos]) && IsHexCharacter(text[pos + 1]);
        const bool separated = pos + 2 >= text.size() || IsHexSeparator(text[pos + 2]);
        if (!twoDigits || !separated)
            return HexTextFault{byte, HexItemAt(text, pos)};
    }
    return std::nullopt;
}

std::string ShownHexItem(const std::string& item)
{
    constexpr size_t kShownLength = 24;
    return item.size() <= kShownLength ? item : item.substr(0, kShownLength) + "...";
}

std::string HexTextFaultText(const HexTextFault& fault)
{
    return "Byte " + std::to_string(fault.Byte) + " is not a hex byte: \"" + ShownHexItem(fault.Item) + "\".";
}
