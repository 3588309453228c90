#pragma once
// The rows of the SFF1 CASM table editor: one row per section name of a
// section group and Ctab record of that group, held as the 82 bytes that are
// also the content of a ".Ctab" row file, with the texts the grid shows and
// the order numbers of its three sort orders.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/ChordMute.h"
#include "model/StyleParts.h"

constexpr size_t kCtabRowSize = 82;
constexpr int kCtabSectionNameMax = 31;

// Byte offsets of a row.
enum CtabRowByte : int {
    ctSrc = 0,
    ctName = 1,  // 8 bytes
    ctDst = 9,
    ctReadOnly = 10,
    ctNoteMute = 11,  // 2 bytes
    ctMuteStart = 13,  // bits 0-1 chord mute of types 32 and 33, bit 2 auto start
    ctChordMute = 14,  // 4 bytes
    ctChordRoot = 18,
    ctChordType = 19,
    ctNtr = 20,
    ctNtt = 21,
    ctHighKey = 22,
    ctLowLimit = 23,
    ctHighLimit = 24,
    ctRtr = 25,
    ctLength = 35,
    ctSection = 36,  // 32 bytes, zero-ended
    ctModified = 69,
    ctDisplayNumber = 70,  // 32-bit little-endian
    ctSelected = 74,
    ctCnttPresent = 75,
    ctCnttValue = 76,
    ctColor = 77,  // 32-bit little-endian 0x00BBGGRR
    ctEndOfBlock = 81,
};

constexpr int kCtabNameLength = 8;

struct CTAB {
    uint8_t Bytes[kCtabRowSize] = {};

    int Length() const { return Bytes[ctLength]; }
    std::string Section() const;
    // Cut to 31 characters; the bytes behind it become 0.
    void SetSection(const std::string& name);
    // The 8 name bytes as stored.
    std::string Name() const;
    void SetName(const std::string& name);
    bool Modified() const { return Bytes[ctModified] != 0; }
    bool Selected() const { return Bytes[ctSelected] != 0; }
    bool EndOfBlock() const { return Bytes[ctEndOfBlock] != 0; }
    uint32_t DisplayNumber() const { return ReadLE(ctDisplayNumber); }
    void SetDisplayNumber(uint32_t n) { WriteLE(ctDisplayNumber, n); }
    uint32_t Color() const { return ReadLE(ctColor); }
    void SetColor(uint32_t color) { WriteLE(ctColor, color); }
    // The record's chord-mute value (byte 13 bits 0-1, bytes 14-17).
    CHORDMUTE ChordMute() const;
    // Bits 0-11 of the record's note-mute bytes, big-endian.
    uint16_t NoteMute() const { return uint16_t(((Bytes[ctNoteMute] & 0x0F) << 8) | Bytes[ctNoteMute + 1]); }

private:
    uint32_t ReadLE(int at) const;
    void WriteLE(int at, uint32_t value);
};
static_assert(sizeof(CTAB) == kCtabRowSize, "a row is exactly the bytes of a row file");

using CTAB_LIST = std::vector<std::unique_ptr<CTAB>>;

// The standard section names: the style part names, in their order.
inline const char* const (&SectionNames)[kStylePartCount] = StylePartNames;

// The defaults of a new channel; the record length stays 0.
void InitCtabRecord(CTAB& row);

// A Cntt entry of a row or a group: present flag, value.
struct CNTT_ENTRY {
    uint8_t Present = 0;
    uint8_t Value = 0;
};
bool SameCntt(const CNTT_ENTRY& a, const CNTT_ENTRY& b);

// The colour of the first standard section name equal to name, letter case
// ignored; white (0xFFFFFF) for any other name.
uint32_t GetSectionColor(const std::string& name, const std::array<int, kStylePartCount>& casmColors);

// --- Texts of a row's values: the table entry, "-" past the table.
extern const char* const NttNames[6];
extern const char* const RtrNames[5];
extern const char* const CnttNames[11];
std::string ChordRootName(uint8_t value);
std::string ChordTypeName(uint8_t value);
std::string NtrName(uint8_t value);
std::string NttName(uint8_t value);
std::string HighKeyName(uint8_t value);
std::string RtrName(uint8_t value);
// "BYP BOff", "M+B BOn", or the value in decimal; empty without an entry.
std::string CnttText(const CTAB& row);
// The name as the grid shows it: bytes below 0x20 and from 0x80 on as blanks.
std::string CtabNameText(const CTAB& row);
bool NoNoteMuted(const CTAB& row);
bool NoChordMuted(const CTAB& row);

// Sort orders of the grid: 0 file order, 1 by source channel (byte 0), 2 by
// destination channel (byte 9); rows of one channel keep their list order.
enum CtabSortMode { csFileOrder = 0, csBySrc = 1, csByDst = 2 };
// Gives every row its display number (from 1) in the sort mode.
void NumberCtabRows(CTAB_LIST& rows, int sortMode);
