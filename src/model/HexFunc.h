#pragma once
// Conversions between bytes and hexadecimal text (chord-mute and special
// bytes of channel tables, SysEx texts, XG addresses).
#include <cstddef>
#include <cstdint>
#include <string>

constexpr size_t kHexBufferSize = 4096;
// Shared buffer that HexTextToBuffer fills; read at once by the caller.
extern uint8_t HexBuffer[kHexBufferSize];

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
