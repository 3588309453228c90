#pragma once
// What an SFF1 section group may hold, stated once: the CASM readers refuse
// what breaks these rules, and every writer checks them before it writes,
// so that nothing the program writes is refused when it is read again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A Ctab record: 26 fixed bytes and 1 to 9 special bytes.
constexpr int kCtabMinLength = 27;
constexpr int kCtabMaxLength = 35;
// Ctab records in one section group: one per source channel.
constexpr int kGroupCtabMax = 16;
// What an "Sdec" text holds for all the names of one group.
constexpr int kSdecTextMax = 255;
// Names in an "Sdec" text are separated by this character.
constexpr char kSdecSeparator = ',';
// Source channels are 0 to 15 (shown as 1 to 16): a Ctab record and a
// "Cntt" entry name one in their first byte.
constexpr int kSourceChannelCount = 16;
// A chunk's id, and the "CASM" chunk's id and length before its groups.
constexpr size_t kChunkIdSize = 4;
constexpr size_t kCasmHeaderSize = 8;

bool IsCtabLength(int length);
bool IsSourceChannel(int channel);

// A section name that a CASM and a table row carry as it is: 1 to 31
// characters, none of them the "Sdec" separator or a zero byte.
bool IsCarriedSectionName(const std::string& name);

// The rule a CASM breaks.
enum class CasmFault {
    None,
    TooManyRecords,  // a group of more than 16 Ctab records
    SameSource,      // two Ctab records of one source channel in a group
    BadLength,       // a Ctab record length outside 27..35
    SectionName,     // a section name a CASM cannot carry as it is
    SdecTooLong,     // the names of one group longer than an "Sdec" text
    NoGroup,         // a CASM without a section group
    BadSource,       // a Ctab record of a source channel above 15
    BadCnttSource,   // a "Cntt" entry of a source channel above 15
    NoSdecText,      // a group whose "Sdec" text is empty: it names no section
    NoChannelTable,  // a group without channel tables (neither Ctab nor Ctb2)
    NothingToConvert, // a group without channel tables of the layout converted from (Value: 1 or 2, SFF1 or SFF2)
    GroupAfterCasm,  // a "CSEG" or "TrMt" right after the "CASM" chunk's end, or up to 3 bytes before it (Value: how many)
    PastCasmEnd,     // a chunk of the CASM running past the "CASM" chunk's end (Value: the bytes past it)
    MixedTables,     // a group holding both Ctab and Ctb2 records
};

struct CasmCheck {
    CasmFault Fault = CasmFault::None;
    int Value = 0;  // the count, the source channel or the length
};

// One Ctab record after the others of its group, as a reader takes them one
// at a time: sources holds the source channels taken before.
CasmCheck CheckNextCtab(const std::vector<uint8_t>& sources, int length, uint8_t source);

// A whole group, given the length and source channel of each Ctab record in order.
struct CtabRecordHead {
    int Length = 0;
    uint8_t Source = 0;
};
// An empty list breaks the rule that a group holds channel tables.
CasmCheck CheckCtabGroup(const std::vector<CtabRecordHead>& records);

// The channel byte of a "Cntt" entry.
CasmCheck CheckCntt(uint8_t channel);
// The length of a group's "Sdec" text: 1 to 255 bytes.
CasmCheck CheckSdecLength(size_t length);
// The kinds of channel tables one group holds: Ctab records (SFF1) or Ctb2
// records (SFF2), never both. A group is written with one kind only, so the
// other would be lost on the next save.
CasmCheck CheckTableKinds(bool hasCtab, bool hasCtb2);

// Where a CASM ends: at the end its "CASM" length gives, in a ".csm" file as
// in a style, where the add-on chunks follow. Both readers take the section
// groups within that length and read nothing after it, so they take the
// same groups or refuse the same CASM.
// A group that runs past that end is data that ends early (CheckWithinCasm).
// Data after the end that goes on with a chunk of a CASM's own body (a
// "CSEG" or a "TrMt") tells a length that holds fewer of the CASM's groups
// than the data: it is refused (CheckCasmEnd), or a save of what was read
// would write fewer groups than the file held. So is such a chunk whose id
// the end cuts, 1 to 3 bytes into it: the chunk starts Value bytes before
// the end. Any other data there is not the CASM's and is not read.
// data, size: the bytes given to the reader, from the chunk's "CASM" on;
// casmLength: the chunk's length field.
CasmCheck CheckCasmEnd(const uint8_t* data, size_t size, uint32_t casmLength);
// Where the bytes of such a CASM end: after the whole "CSEG" and "TrMt"
// chunks that follow one another from the one CheckCasmEnd found; the end
// its length gives when it found none.
uint64_t CasmDataEnd(const uint8_t* data, size_t size, uint32_t casmLength);
// A top-level chunk of the CASM (a section group, a "TrMt") whose bytes end
// at chunkEnd, counted from the "CASM", lies within the chunk's length.
CasmCheck CheckWithinCasm(uint64_t chunkEnd, uint32_t casmLength);
// The offset just after the "CASM" chunk whose length field is casmLength.
uint64_t CasmChunkEnd(uint32_t casmLength);

// The rule as the user reads it, e.g. "17 channel tables; a section holds at
// most 16.".
std::string CasmFaultText(const CasmCheck& check);
// The same, naming the section: "Section "Main B": " and the rule.
std::string SectionFaultText(const std::string& section, const CasmCheck& check);
