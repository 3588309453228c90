#pragma once
// The hex entries of the SysEx and sequencer-specific data editors: bytes
// separated by commas, each made of the last two digits typed before its
// comma ("4,10" is 04 10, "123" is 23), and the texts those editors show.
#include "model/HexFunc.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Which characters an entry skips: a one-line entry skips blanks only (a tab
// there reads as the digit 0); a memo also skips tabs and line ends.
enum class HexEntrySkip { Blanks, Whitespace };

// Reads the entry: "," ends a byte (00 when no digit came since the last
// one), a skipped character is ignored, every other character is a digit
// (not a hex digit: 0); digits after the last comma make one more byte.
// Stores at most maximum bytes into buffer and returns how many bytes the
// entry holds, which may be more than were stored.
size_t ParseHexEntry(std::string_view text, HexEntrySkip skip, uint8_t* buffer, size_t maximum);
// The entry checked before it is read: the first byte (between commas) that
// would not read as typed, with a character that is neither skipped nor a
// hex digit (read as the digit 0), more than two digits (the first ones
// dropped: "43 10 4C" is one byte) or no digit before its comma (read as 00:
// "43,,76", ",43"; a comma may end the entry). The item is shown without the
// characters the entry skips around it. None when every byte reads as typed.
std::optional<HexTextFault> FindHexEntryFault(std::string_view text, HexEntrySkip skip);

// The bytes as "%02X" joined by separator ("43,10,4C").
std::string HexJoined(const uint8_t* bytes, size_t count, std::string_view separator);
// One memo line: every byte as "%02X," ("00,01,").
std::string HexMemoLine(const uint8_t* bytes, size_t count);
// The memo lines of the bytes, bytesPerLine a line (the last may be shorter);
// no line for no bytes.
std::vector<std::string> HexMemoLines(const uint8_t* bytes, size_t count, size_t bytesPerLine = 16);
