#pragma once
// Reader of the "CASM" chunk (a ".csm" file is exactly one such chunk) into
// the global CasmList.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/CasmRules.h"

class CSEG_LIST;

// Bytes of the "CASM" chunk last read, its 8-byte header included; 0 while
// none is loaded and from the start of a read until its length was read.
extern uint32_t CasmLength;

enum class CasmLoadResult {
    Ok,
    OpenError,  // the file cannot be opened
    ReadError,  // the data ends early, or a record's length is out of range
    WrongData,  // an id or a length that a CASM cannot hold
};

struct CasmLoadStatus {
    CasmLoadResult Result = CasmLoadResult::Ok;
    // For WrongData: the offset of the last byte read; for a group after
    // the chunk's end, the offset of its first byte.
    size_t Position = 0;
    // The "CASM" length as read (0 when it was not read).
    uint32_t ChunkLength = 0;
    // The offset just after the last whole top-level chunk read (a group or
    // a "TrMt"); 8 when none was.
    size_t End = 0;
    // For WrongData that breaks a rule the message names (a group holding
    // both kinds of channel tables): the rule and the group's "Sdec" text.
    CasmCheck Rule;
    std::string Section;
};

// How the end of the data is taken.
enum class CasmReadMode {
    // Data that ends before the chunk's declared length is a read error.
    Strict,
    // A chunk cut short by the end of its file: the whole groups before the
    // cut are the CASM, as long as there is at least one. A cut inside a
    // group is still a read error.
    WholeGroups,
};

// The window's side of a failed read: the texts come from the program's
// language texts (number, English text) and are shown by the window.
struct CasmLoadMessages {
    std::function<std::string(int number, const std::string& english)> Text;
    std::function<void(const std::string& text, const std::string& title)> Show;
};

// Reads one "CASM" chunk from bytes into list (cleared first). Groups are
// read within the chunk's length, and nothing after it, except that a group
// right after it, or one whose id the length cuts, is wrong data, reported
// at its first byte (CheckCasmEnd);
// how data that ends before the chunk's declared length is taken is the
// mode's. What was read before a failure stays in the list.
CasmLoadStatus ReadCasm(const uint8_t* data, size_t size, CSEG_LIST& list,
                        CasmReadMode mode = CasmReadMode::Strict);

// The "CASM" chunk of the whole groups of a chunk cut short: its bytes up to
// status.End (as ReadCasm in WholeGroups mode gave it) with the length
// field set to what they hold. Empty when no group was read whole.
std::vector<uint8_t> CasmOfWholeGroups(const uint8_t* data, size_t size, const CasmLoadStatus& status);

// Reads the file into CasmList and sets CasmLength. True when the file was
// read to its end and gave at least one group. With messages, a failure is
// passed out as a text and a title; a file that cannot be opened leaves
// CasmList untouched.
bool LoadCasm(const std::string& fileName, const CasmLoadMessages* messages = nullptr,
              CasmLoadStatus* status = nullptr);

// The message and title of a failed read, in the program's texts; a rule
// the status names follows the position on a line of its own.
void CasmLoadErrorText(const CasmLoadStatus& status, const std::string& fileName,
                       const std::function<std::string(int, const std::string&)>& text,
                       std::string& message, std::string& title);
