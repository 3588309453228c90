#pragma once
// Whole sections of the CASM table editor's rows: the rows that carry one
// section name. Names compare exactly, letter case included.
#include <array>
#include <string>
#include <vector>

#include "model/CtabRows.h"
#include "model/StyleParts.h"


// The distinct section names of the rows, in list order of first appearance.
std::vector<std::string> DistinctSectionNames(const CTAB_LIST& rows);

// Removes every row of the section, from the last row up; the count removed.
int DeleteSectionRows(CTAB_LIST& rows, const std::string& name);

// Replaces the target section by copies of the source section's rows,
// appended at the end of the list: each copy takes the target name (cut to
// 31 characters) and its colour, is not marked and is modified. The count
// of copies. A section copied onto itself stays as it is (0).
int CopySection(CTAB_LIST& rows, const std::string& target, const std::string& source,
                const std::array<int, kStylePartCount>& casmColors);

// The first target row of channel src becomes a copy of the first source row
// of that channel, keeping its own section name, marked flag and end-of-block
// flag, with the target's colour, modified. The changed row, or null when the
// names are equal or either row is missing.
CTAB* ReplaceChannelRow(CTAB_LIST& rows, const std::string& target, const std::string& source, int src,
                        const std::array<int, kStylePartCount>& casmColors);

// ReplaceChannelRow for every row of the target section; the count changed.
int ReplaceSectionChannels(CTAB_LIST& rows, const std::string& target, const std::string& source,
                           const std::array<int, kStylePartCount>& casmColors);

// The lines of the channel check: one per row whose destination channel is
// one of 1..8 (byte 9 below 8), warning + " " + channel + " " + inSection +
// " " + section name; empty when there is none.
std::vector<std::string> CheckCasmLines(const CTAB_LIST& rows, const std::string& warning,
                                        const std::string& inSection);
