#pragma once
// XG effect blocks and their effect types, as the effect definition files
// describe them. A block (reverb, chorus, variation, ...) is selected by
// writing a two-byte type value to its base address; what its other
// parameters mean depends on that type. Each block lives in a definition
// file of its own: the block's name and base address, the parameters common
// to every type, and one section per type with its parameters.
#include "services/XgParam.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TFastIniFile;
class TFrameEffect;  // the window frame that shows an effect, if any

struct XGEFFECT_TYPE {
    uint16_t Value = 0;  // MSB << 8 | LSB, written to the block's base address
    std::string Name;
    std::string Hint;
    TYPE_PARAM_LIST Params;

    uint8_t Msb() const { return static_cast<uint8_t>(Value >> 8); }
    uint8_t Lsb() const { return static_cast<uint8_t>(Value & 0xFF); }
    // Four upper-case hex digits, MSB first ("0100").
    std::string ValueText() const;
    // The first four characters as hex digits; a text shorter than four
    // leaves the value, a non-hex character among them gives 0.
    void ParseValue(const std::string& text);
    void Clear();
    void Assign(const XGEFFECT_TYPE& other);
    // Both bytes of the value fit an XG message.
    bool HasSendableValue() const { return IsXgDataByte(Msb()) && IsXgDataByte(Lsb()); }
    // False when "VALUE" or "NAME" is missing or empty. Parameter lines a
    // message cannot carry are left out and named in refused.
    bool LoadFromIni(const TFastIniFile* store, const std::string& section, XgRefusedLines* refused = nullptr);
    void SaveToIni(TFastIniFile* store, const std::string& section) const;
};

class XGEFFECT_TYPE_LIST {
public:
    int Count() const { return static_cast<int>(items_.size()); }
    XGEFFECT_TYPE* Get(int index) const;
    int IndexOf(const XGEFFECT_TYPE* type) const;
    // A cleared type (empty name) at the end.
    XGEFFECT_TYPE* Add();
    // A cleared type named "NEW TYPE" before index; outside the list: Add.
    XGEFFECT_TYPE* Insert(int index);
    void Delete(int index);
    void Remove(const XGEFFECT_TYPE* type) { Delete(IndexOf(type)); }
    void Clear() { items_.clear(); }
    // A negative to means the last index; false when nothing moved.
    bool Move(int from, int to);
    int GetNames(std::vector<std::string>& names) const;
    int IndexOfValue(uint8_t msb, uint8_t lsb) const;
    XGEFFECT_TYPE* FindByValue(uint16_t value) const;
    // Sections "0", "1", ... up to the first missing or bad one; unnumbered
    // parameters of each type are dropped. A type whose value a message
    // cannot carry is left out and named in refused; the sections after it
    // are read. A bad section, and a missing one with more numbered
    // sections after it, are named there too. True whenever a store is given.
    // Types whose value cannot be sent are left out; `dropped` gets their
    // section numbers, so an index into the file's types can follow.
    bool LoadFromIni(const TFastIniFile* store, XgRefusedLines* refused = nullptr,
                     std::vector<int>* dropped = nullptr);
    void SaveToIni(TFastIniFile* store) const;

private:
    std::vector<std::unique_ptr<XGEFFECT_TYPE>> items_;
};

class XGEFFECT {
public:
    static constexpr int kSharedAddresses = 32;
    // One row of the shared-address tables: H, M, L.
    using ADDRESS_TABLE = uint8_t[kSharedAddresses][3];

    XGEFFECT() { Init(); }
    void Init();

    std::string Name;
    uint8_t H = 0, M = 0, L = 0;  // base address: where the type value goes
    int32_t DefaultType = -1;     // index into Types; -1 none
    XGEFFECT_TYPE_LIST Types;
    TYPE_PARAM_LIST CommonParams;  // valid for every type
    std::string FilePath;          // the definition file it was read from
    // Why its file did not read whole (the first line or part not used);
    // empty when it did, for a new effect, and once a save rewrote the file.
    std::string ReadFault;
    XGEFFECT_TYPE* CurrentType = nullptr;  // one of Types, or null
    TFrameEffect* Frame = nullptr;         // not owned

    uint32_t BaseAddress() const { return PackXgAddress(H, M, L); }
    std::string AddressText() const;
    // False when the file is missing (nothing changes) or lacks "ADR" or
    // "NAME", or when its base address has a byte above 7F (the effect then
    // stays without address, name and types). Lines a message cannot carry
    // are left out; they, and whatever of the file is not read, are named
    // in refused, when given, and the first of them in ReadFault.
    bool LoadFromFile(const std::string& path, std::vector<std::string>* refused = nullptr);
    // Writes the definition through a temporary file renamed over path, so
    // a failed write leaves the old file whole; false when it failed.
    bool SaveToFile(const std::string& path) const;

    XGEFFECT_TYPE* GetType(int index) const { return Types.Get(index); }
    TYPE_PARAM_LIST* GetTypeParams(int typeIndex) const;
    TYPE_PARAM* GetTypeParam(int typeIndex, int paramIndex) const;
    TYPE_PARAM* FindTypeParamByAddress(int typeIndex, uint32_t packed) const;
    int GetTypeNames(std::vector<std::string>& names) const { return Types.GetNames(names); }
    int FindTypeIndex(uint8_t msb, uint8_t lsb) const { return Types.IndexOfValue(msb, lsb); }
    XGEFFECT_TYPE* FindTypeByValue(uint16_t value) const { return Types.FindByValue(value); }
    void SelectDefaultType() { CurrentType = Types.Get(DefaultType); }
    // A common parameter or a parameter of any type has the address.
    bool HasAddress(uint32_t packed) const;
    // The current type's parameters (when there is one), then the common ones.
    void GetCurrentParams(std::vector<TYPE_PARAM*>& params) const;
    // F0 43 1n 4C H M L MSB LSB F7 into buffer (10 bytes at least); 0 when
    // there is no type at that index, or when the address or the type value
    // has a byte above 7F.
    int BuildTypeChange(int typeIndex, int device, uint8_t* buffer) const;
    // For each knob number, the address that at least four types share.
    void BuildSharedAddressTables(ADDRESS_TABLE& tableA, ADDRESS_TABLE& tableB) const;
};

// The result of a parameter look-up by address; nothing in it is owned.
struct XGPARAM_REF {
    TYPE_PARAM* Param = nullptr;
    XGEFFECT_TYPE* Type = nullptr;  // null when the type is not known
    XGEFFECT* Effect = nullptr;
    void Clear() { *this = XGPARAM_REF(); }
};

class XGEFFECT_LIST {
public:
    int Count() const { return static_cast<int>(items_.size()); }
    XGEFFECT* Get(int index) const;
    int IndexOf(const XGEFFECT* effect) const;
    XGEFFECT* Add();
    void Delete(int index);
    void Clear() { items_.clear(); }
    // The effect files listed in section "EFFECTS" of the store, each found
    // with FindDataFile; missing files are skipped. Appends, never clears.
    // The lines the effect files could not give are named in refused.
    bool LoadFromIni(const TFastIniFile* store, std::vector<std::string>* refused = nullptr);
    XGEFFECT* FindByAddress(uint32_t packed) const;
    // May select an effect's default type as its current type on the way.
    bool FindParamByAddress(uint32_t packed, XGPARAM_REF& ref) const;

private:
    std::vector<std::unique_ptr<XGEFFECT>> items_;
};
