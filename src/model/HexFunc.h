#pragma once
// Conversions between bytes and hexadecimal text (chord-mute and special
// bytes of channel tables, SysEx texts, XG addresses).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

constexpr size_t kHexBufferSize = 4096;
// Shared buffer that HexTextToBuffer fills; read at once by the caller.
extern uint8_t HexBuffer[kHexBufferSize];

// 0 to 9, A to F or a to f.
bool IsHexCharacter(char c);
// 0..15 for a hex digit of either case, 0 for any other character.
uint8_t HexDigitValue(char c);
inline int HexCharToInt(char c) { return HexDigitValue(c); }
inline uint8_t HexCharToByte(char c) { return HexDigitValue(c); }
// Two hex digits, high first.
uint8_t HexPairValue(char high, char low);

// Pairs of characters from the text's start, one byte each (an odd last
// character pairs with a 0 digit), at most maximum bytes; returns the count.
size_t HexToBytes(const std::string& text, uint8_t* buffer, size_t maximum);
// Two upper-case digits per byte, no separators.
std::string BytesToHex(const uint8_t* bytes, size_t count);
// Leading hex digits as a number; 0 when the text starts otherwise.
uint32_t HexToInt(const std::string& text);
// Bytes written as two digits and one separator each ("F0 43 10 F7") into
// HexBuffer; stops at the buffer's end. Returns the count.
size_t HexTextToBuffer(const std::string& text);
// The same reading into buffer, at most maximum bytes.
size_t HexTextToBytes(const std::string& text, uint8_t* buffer, size_t maximum);
// The number of bytes that reading finds in the text, however many they are.
size_t HexTextByteCount(const std::string& text);

// The first item of a typed hex text that does not read as it was typed:
// the byte it stands for, counted from 1, and the item as typed.
struct HexTextFault {
    size_t Byte = 0;
    std::string Item;
};
// A text as HexTextToBytes reads it, checked: every byte must be two hex
// digits, and the character after them, if any, one separator that is no
// letter and no digit ("43,10" or "43 10"). Blanks after the last byte do no
// harm. None when the text reads as typed.
std::optional<HexTextFault> FindHexTextFault(const std::string& text);
// The message that names the item: Byte 3 is not a hex byte: "GZ".
std::string HexTextFaultText(const HexTextFault& fault);
// An item as a message shows it: a long one cut, with "..." after it.
std::string ShownHexItem(const std::string& item);
