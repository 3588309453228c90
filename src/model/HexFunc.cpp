#include "model/HexFunc.h"

#include <algorithm>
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

// ---------------------------------------------------------------- typed numbers

namespace {

// The text without the blanks and tabs around it.
std::string TrimmedNumberText(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool IsDecimalDigit(char c)
{
    return c >= '0' && c <= '9';
}

}  // namespace

bool NumberTextReadsAsTyped(const std::string& text, bool hex)
{
    std::string number = TrimmedNumberText(text);
    if (number.empty())
        return true;
    if (hex)
        return std::all_of(number.begin(), number.end(), IsHexCharacter);
    if (number[0] == '-' || number[0] == '+')
        number.erase(0, 1);
    return !number.empty() && std::all_of(number.begin(), number.end(), IsDecimalDigit);
}

std::string NotANumberText(const std::string& text, bool hex)
{
    return "\"" + ShownHexItem(text) + "\" is not a " + (hex ? "hex number." : "number.");
}

std::optional<uint8_t> TypedByteValue(const std::string& text, bool hex)
{
    if (!NumberTextReadsAsTyped(text, hex))
        return std::nullopt;
    const std::string number = TrimmedNumberText(text);
    const bool negative = !number.empty() && number[0] == '-';
    unsigned value = 0;
    for (char c : number) {
        if (c == '-' || c == '+')
            continue;
        value = value * (hex ? 16 : 10) + (hex ? HexDigitValue(c) : unsigned(c - '0'));
        if (value > 0xFF)
            return std::nullopt;  // stops before a long text could overflow
    }
    if (negative && value != 0)
        return std::nullopt;
    return uint8_t(value);
}

std::string TypedByteFaultText(const std::string& field, const std::string& text, bool hex)
{
    // Blanks alone are no number where a number must stand.
    const bool number = NumberTextReadsAsTyped(text, hex) && !TrimmedNumberText(text).empty();
    const std::string what = number
                                 ? "\"" + ShownHexItem(text) + "\" is not a " +
                                       (hex ? "hex number from 00 to FF." : "number from 0 to 255.")
                                 : NotANumberText(text, hex);
    return field.empty() ? what : field + ": " + what;
}
