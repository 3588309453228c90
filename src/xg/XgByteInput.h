#pragma once
// Typed XG address bytes and effect type values: an XG message carries only
// bytes 00 to 7F, so a text whose byte would be above 7F is refused. The
// fields refuse the key that would make one; the parsers refuse such a text
// that comes another way (a paste, a text set by code).
#include <cstdint>
#include <optional>
#include <string>

class QLineEdit;

// The byte of a text of hexadecimal digits (blanks around them allowed; an
// empty text is 0), or none when it is above 7F or the text holds any other
// character, which would read as a byte that was not typed.
std::optional<uint8_t> XgByteOfText(const std::string& text);
// The type value of a text of four hexadecimal digits, or none when either
// byte is above 7F or the text is anything else.
std::optional<uint16_t> XgTypeValueOfText(const std::string& text);

// The message for a typed text that XgByteOfText refuses: one that is no hex
// number, or whose byte is above 7F.
std::string XgByteRefusedText(const std::string& text);

// The field takes only texts of hex digits whose byte (or type value bytes,
// as far as typed) stay at 7F or below.
void AcceptOnlyXgBytes(QLineEdit& edit);
void AcceptOnlyXgTypeValues(QLineEdit& edit);
// The field takes only a decimal number as typed: digits with at most a sign
// before them, or the sign alone while the number is being typed.
void AcceptOnlyDecimalNumbers(QLineEdit& edit);
