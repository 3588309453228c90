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

// --- Numbers typed into a field or written in a text file.
// The text reads as typed: in hex only hex digits, in decimal a number with
// at most a sign before it, blanks around either; a text of blanks only is
// empty (read as 0). A text with any other character would read as a number
// that was not typed ("1G" as 1 or 16, "12x" as 12).
bool NumberTextReadsAsTyped(const std::string& text, bool hex);
// "\"1G\" is not a hex number." or "\"12x\" is not a number.".
std::string NotANumberText(const std::string& text, bool hex);
// A byte as typed: a text that reads as typed with a value from 0 to 255
// (00 to FF in hex); empty reads 0. None for any other text, which would be
// stored as another byte.
std::optional<uint8_t> TypedByteValue(const std::string& text, bool hex);
// Why a text is no typed byte, after the field it was meant for:
// Dst: "300" is not a number from 0 to 255. Blanks alone are no number.
std::string TypedByteFaultText(const std::string& field, const std::string& text, bool hex);
