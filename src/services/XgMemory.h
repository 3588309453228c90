#pragma once
// The XG memory list: single parameters of the instrument, each with the
// group it is listed under, kept in section "XGMEMORY" of "xgmemory.ini".
// An item's M byte may be a placeholder for the note (FF, "nn") or the part
// (FE, "pn") that the parameter change carries.
#include "services/XgParam.h"

#include <memory>
#include <string>
#include <vector>

class TFastIniFile;

struct XGMEMORY_ITEM : TYPE_PARAM {
    std::string Group;

    void Init() { *this = XGMEMORY_ITEM(); }
    void Assign(const XGMEMORY_ITEM& other) { *this = other; }
    // A definition line whose eleventh field is the group; the number stays
    // -1. A number too large for its field is named in refusal, when given.
    bool Parse(const std::string& line, std::string* refusal = nullptr);
    std::string ToLine() const;
    // "30 nn 0B": M as "nn" / "pn" for the placeholders.
    std::string AddressText() const;
    // Bytes 3, 4, 5 of a SysEx body against the address; an address byte of
    // 80 or above matches any value. False for a body too short to hold them.
    bool MatchesBody(const uint8_t* body, size_t length) const;
};

class XGMEMORY_ITEM_LIST {
public:
    static constexpr const char* kSection = "XGMEMORY";

    int Count() const { return static_cast<int>(items_.size()); }
    XGMEMORY_ITEM* Get(int index) const;
    XGMEMORY_ITEM* Add();
    // Before index; an index outside the list appends.
    XGMEMORY_ITEM* Insert(int index);
    void Delete(int index);
    void Remove(const XGMEMORY_ITEM* item) { Delete(IndexOf(item)); }
    void Clear() { items_.clear(); }
    int IndexOf(const XGMEMORY_ITEM* item) const;
    // A negative to means the last index; false when nothing moved.
    bool Move(int from, int to);
    void Assign(const XGMEMORY_ITEM_LIST& other);

    // Keys "0", "1", ... of "XGMEMORY" up to the first missing key; empty
    // values are skipped, a bad line ends the list. A line whose address a
    // message cannot carry (M may be a placeholder), or whose numbers do not
    // fit their fields, is left out and named in refused, when given; so are
    // a bad line and a missing key with more numbered keys after it, where
    // the list ends.
    void LoadFromIni(const TFastIniFile* store, XgRefusedLines* refused = nullptr);
    // Replaces the keys of "XGMEMORY" by the items (marks the store modified).
    void SaveToIni(TFastIniFile* store) const;
    // The first item whose address matches bytes 3..5 of the SysEx body.
    XGMEMORY_ITEM* FindByAddress(const uint8_t* body, size_t length) const;

private:
    std::vector<std::unique_ptr<XGMEMORY_ITEM>> items_;
};
