#pragma once
// Typed XG address bytes and effect type values: an XG message carries only
// bytes 00 to 7F, so a text whose byte would be above 7F is refused. The
// fields refuse the key that would make one; the parsers refuse such a text
// that comes another way (a paste, a text set by code).
#include <cstdint>
#include <optional>
#include <string>

class QLineEdit;

// The byte of the text's leading hexadecimal digits (no digit: 0), or none
// when it is above 7F.
std::optional<uint8_t> XgByteOfText(const std::string& text);
// The type value of the text's first four characters read as hexadecimal
// digits (a character that is not one gives 0), or none when either byte is
// above 7F or the text is shorter than four characters.
std::optional<uint16_t> XgTypeValueOfText(const std::string& text);

// The message for a typed text whose byte is above 7F.
std::string XgByteRefusedText(const std::string& text);

// The field takes only texts whose byte (or type value bytes, as far as
// typed) stay at 7F or below.
void AcceptOnlyXgBytes(QLineEdit& edit);
void AcceptOnlyXgTypeValues(QLineEdit& edit);
