#pragma once
// The files one row of the CASM table editor travels in:
// - ".Ctab": the row's 82 bytes as they are;
// - ".ctab": INI text, section "Ctab", one key per field of the channel table;
// - the clipboard "CasmCopy.ini": INI text, one section per row.
// Both INI forms are given here as keys and values; the caller's INI store
// reads and writes the file. ".Ctab" and ".ctab" differ only in letter case,
// so a file is told apart by its content: a row file holds zero bytes, INI
// text none.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/CasmRules.h"
#include "model/CtabRows.h"

// Keys and values in the order they are written.
using CtabKeyValues = std::vector<std::pair<std::string, std::string>>;
// An INI store's reader of one section: (key, default) -> value.
using CtabReadString = std::function<std::string(const std::string& key, const std::string& defaultValue)>;

// A section name that a row takes when it comes from outside a CASM (typed,
// a row file, the clipboard file): one a CASM carries as it is, without a
// control character (bytes below 0x20 and 0x7F). A line break would not
// survive the clipboard file, whose values are one line each, and the
// keyboard shows no such character.
bool IsEnteredSectionName(const std::string& name);
// Why a row does not take such a name, as the user reads it ("the name holds
// a control character ..."); empty when it does.
std::string EnteredSectionNameFault(const std::string& name);

// True for text without a zero byte (an INI file), false for binary data.
bool IsTextContent(const std::vector<uint8_t>& bytes);

// --- ".Ctab" row files.
enum class CtabRowFileResult {
    Ok,
    OpenError,   // cannot be opened or read
    TextFile,    // INI text: a ".ctab" file
    BadLength,   // byte 35 is no record length 27..35
    BadSection,  // a section name a row does not take (see IsEnteredSectionName)
};
// Fills row with the file's first 82 bytes (a shorter file leaves zeros).
// Taken only when byte 35 is 27..35 and the section name is one a row takes
// from outside a CASM; byte 67 is made 0 so the name ends inside its 32 bytes.
// On failure row is unchanged.
CtabRowFileResult ReadCtabRowFile(const std::string& path, CTAB& row);
// The row's 82 bytes through a temporary file renamed over path.
bool WriteCtabRowFile(const std::string& path, const CTAB& row, std::string* reason = nullptr);

// --- ".ctab" text files: section "Ctab".
extern const char* const kCtabTextSection;
// "Len", "Track", "Name", ..., "SpecialFeatures", "unkn27" .. "unkn" + (length - 1).
CtabKeyValues CtabTextKeys(const CTAB& row);

// Which groups of fields a ".ctab" load takes (all by default).
struct CtabLoadFields {
    bool SF = true;  // "Len", "SpecialFeatures", "unkn.."
    bool Track = true, Name = true, Chan = true, ReadOnly = true, NMute = true, CMute = true;
    bool CR = true, CT = true, NTR = true, NTT = true, HK = true, LL = true, HL = true, RTR = true;
};
// A key of a row's INI text whose value is no decimal number from 0 to 255
// ("Track=264", "HighLimit=-1", "NTT=abc", or empty): its byte would be
// another than written, so nothing of the section is taken.
struct CtabKeyFault {
    std::string Key;
    std::string Value;
};
// The message that names the key and its value:
// Track: "264" is not a number from 0 to 255.
std::string CtabKeyFaultText(const CtabKeyFault& fault);

// Reads the chosen fields, each with the row's byte as default; "Len" is
// clamped to 27..35. Returns the first key whose value is no byte (see
// CtabKeyFault), and then leaves the row unchanged.
std::optional<CtabKeyFault> ReadCtabTextKeys(CTAB& row, const CtabLoadFields& fields,
                                             const CtabReadString& readString);

// --- The clipboard file: section "0", "1", ... per row.
// The keys of the row's bytes 0-67, then "CnttPresent" and "CnttValue"
// (bytes 75 and 76).
CtabKeyValues ClipboardKeys(const CTAB& row);
// A new row from one clipboard section read with the clipboard's defaults;
// false when "CasmLen" is no record length 27..35 or "Section" is no name a
// row takes (empty, 32 characters or longer, holding a "," or a control
// character). A file written before the Cntt keys reads without a Cntt.
// An empty "Name" is the channel name of eight zero bytes, as ClipboardKeys
// writes it (".ctab" files likewise); without the key the name is blanks.
// A key whose value is no byte (see CtabKeyFault) refuses the section too,
// and is given in fault. readString gives the raw value or the default.
bool ReadClipboardKeys(CTAB& row, const CtabReadString& readString,
                       std::optional<CtabKeyFault>* fault = nullptr);

// The value of a cell of the byte editor: a decimal number from 0 to 255 in
// Dec, hex digits from 00 to FF in Hex, blanks around it allowed; an empty
// cell is 0. None for any other text, which would be stored as another byte
// (see TypedByteValue).
std::optional<uint8_t> ParseByteText(const std::string& text, bool hex);
