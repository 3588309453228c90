#pragma once
// The section collector of the CASM table editor: takes the editor's rows one
// section at a time, finds sections of identical content, and writes them as
// one "CASM" chunk in which such sections share one group.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/CasmRules.h"

constexpr int kSaveListSize = 64;
constexpr int kSaveListNameRoom = 32;  // 31 characters and a terminating zero

struct SAVE_LIST_ITEM {
    char Name[kSaveListNameRoom] = {};
    int32_t DataSize = 0;  // sum of (record length + 1)
    uint8_t Written = 0;
    uint8_t Group = 0;  // 0 = none
    uint8_t Count = 0;  // records, at most 255
    // Each record as one length byte followed by its bytes; null for a free entry.
    std::unique_ptr<std::vector<uint8_t>> Records;
    // Per channel 0..15: present flag, NTT byte.
    uint8_t CnttTable[16][2] = {};

    bool IsFree() const { return Name[0] == 0; }
};

class SAVE_LIST {
public:
    SAVE_LIST() = default;
    SAVE_LIST(const SAVE_LIST&) = delete;
    SAVE_LIST& operator=(const SAVE_LIST&) = delete;

    void Clear();
    int Count() const;
    bool Contains(const std::string& name) const { return IndexOf(name) >= 0; }
    int IndexOf(const std::string& name) const;
    const SAVE_LIST_ITEM* Item(int index) const;

    // False for an empty name, a name longer than 31 characters or a full
    // table; true (and nothing changes) when the name is there already.
    bool AddSection(const std::string& name);
    // Appends one Ctab record (at most 255 bytes, at most 255 per section).
    bool AddCtab(const std::string& name, const uint8_t* record, uint8_t length);
    bool ClearCntt(const std::string& name);
    bool SetCntt(const std::string& name, int channel, uint8_t present, uint8_t ntt);
    int CountCntt(int index) const;
    bool SameContent(int a, int b) const;
    // Gives entries of the same content the same group number (from 1).
    void Group();
    bool Swap(int a, int b);

    // Every used entry that breaks a rule of what the CASM readers take back
    // (CasmRules.h): its name, its records as the records of a group, and,
    // by the numbers of the last Group(), the names written with it in one
    // "Sdec" text. One fault per entry, in entry order.
    struct Fault {
        std::string Section;
        CasmCheck Check;
    };
    std::vector<Fault> Faults() const;

    // The "CASM" chunk, entries of one group written as one section group
    // at the place of the first; false when there is nothing to write, a
    // record stream cannot be read back, or an entry breaks a rule (Faults).
    bool BuildCasm(std::vector<uint8_t>& bytes);
    // BuildCasm written to the file through a temporary file; false (and the
    // old file whole) when it cannot be built or written.
    bool WriteCasm(const std::string& fileName);

private:
    SAVE_LIST_ITEM items_[kSaveListSize];
};

// The program's one section collector, empty between uses.
extern SAVE_LIST CasmSaveList;
