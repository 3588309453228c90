#pragma once
// The hex dump of a CASM file and the byte-by-byte comparison of two files,
// as text lines, apart from the window that shows them.
#include <cstdint>
#include <string>
#include <vector>

// The dump, one CR LF line per 16 bytes: offset, 16 hex cells, "  |  ",
// 16 characters. A line follows every complete line, so a file whose length
// is a multiple of 16 (an empty one too) ends with a line of blanks.
std::string CasmHexDump(const std::vector<uint8_t>& bytes);

// The result lines of comparing the chosen file with the shown one: each
// differing offset over the common length, "Different length..." when the
// lengths differ, then the count line.
std::vector<std::string> CompareBytesLines(const std::string& chosenName, const std::string& shownPath,
                                           const std::vector<uint8_t>& chosen,
                                           const std::vector<uint8_t>& shown);
