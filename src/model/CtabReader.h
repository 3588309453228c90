#pragma once
// The CASM table editor's own reader of a ".csm" file (one "CASM" chunk):
// it turns the SFF1 section groups into the editor's flat rows. It never
// touches the loaded CASM of the rest of the program.
#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "model/CasmLoader.h"
#include "model/CtabRows.h"

enum class CtabLoadResult {
    Ok,
    OpenError,  // the file cannot be opened
    ReadError,  // the data ends early, or No to the length question
    WrongData,  // an id, a length or a count a SFF1 CASM cannot hold
    Sff2,       // the CASM holds "Ctb2" records
};

struct CtabLoadStatus {
    CtabLoadResult Result = CtabLoadResult::Ok;
    // For WrongData: the file offset of the last byte read.
    size_t Position = 0;
    // For WrongData that breaks a rule the message names, as the other
    // reader names it (CasmLoadStatus): the rule and the group's "Sdec" text.
    CasmCheck Rule;
    std::string Section;
};

// The window's side of a read: the texts, the message boxes and the
// question asked when the chunk's stated length is longer than its groups.
struct CtabLoadMessages {
    CasmLoadMessages Messages;
    // (text, title) -> true on "Yes".
    std::function<bool(const std::string& text, const std::string& title)> Ask;
};

// What one read gives: the rows in file order and the Sdec names in file
// order (a name once per group that holds it).
struct CtabLoadData {
    CTAB_LIST Rows;
    std::vector<std::string> Sections;
};

// Reads the bytes of a "CASM" chunk. On failure the data is empty. ask
// answers the length question (null = No).
CtabLoadStatus ReadCtabRows(const uint8_t* bytes, size_t size, const std::array<int, kStylePartCount>& casmColors,
                            CtabLoadData& data, const std::function<bool()>& ask);

// Reads the file into data (emptied first); a failure is passed out through
// messages (title and text as the program shows them) and leaves data empty.
bool LoadCasmFile(const std::string& path, const std::array<int, kStylePartCount>& casmColors, CtabLoadData& data,
                  const CtabLoadMessages* messages = nullptr, CtabLoadStatus* status = nullptr);
