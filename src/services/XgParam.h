#pragma once
// One parameter of the XG instrument's parameter space as the XG definition
// files describe it, its display texts, its one-line definition format and
// the parameter change that sends it; and the owning list of them.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TFastIniFile;
class TIniSection;

// An XG address travelling as one value: H | M << 8 | L << 16.
inline uint32_t PackXgAddress(uint8_t h, uint8_t m, uint8_t l)
{
    return uint32_t(h) | uint32_t(m) << 8 | uint32_t(l) << 16;
}

// Address and data bytes of an XG message have bit 7 clear: a byte above 7F
// inside a SysEx message is a status byte that ends it.
inline bool IsXgDataByte(uint32_t value)
{
    return value <= 0x7F;
}

// The definition lines a loader refused, each named for the user by its
// file, section and key.
struct XgRefusedLines {
    std::string FileName;            // the file the lines come from
    std::vector<std::string> Texts;  // one per refused line
    // Adds ""FILE" [SECTION] KEY: WHY" (no KEY when it is empty).
    void Refuse(const std::string& section, const std::string& key, const std::string& why);
    // Adds ""FILE": WHY", for what concerns the whole file.
    void RefuseFile(const std::string& why);
    // Names a file the store could not read to its end, and the first of
    // the lines in it that are no INI line.
    void RefuseUnreadText(const TFastIniFile& store);
};

// Why a list ends at a line that is not a definition line.
extern const char* const kNotADefinitionLine;

// The text is a whole number in decimal and nothing else: an optional sign,
// then digits.
bool IsWholeNumberText(const std::string& text);
// A number of a definition file, read like atoi (leading digits, else 0; a
// number beyond 32 bits saturates). A text that is no number ("1O", "abc",
// nothing) or a number beyond 32 bits is named in refusal ("FIELD TEXT why",
// without FIELD when it is empty), when refusal is given and still empty.
int32_t ReadDefinitionNumber(const std::string& text, const std::string& field, std::string* refusal);

// The text is a decimal number (digits only) above n.
bool IsDecimalAbove(const std::string& text, int n);
// The section holds a key "m" (decimal) with m above n: a list that ends at
// key n leaves it unread.
bool HasNumberedKeyAfter(const TIniSection& section, int n);
// The store has a section "m" (decimal) with m above n: a list of sections
// that ends at section n leaves it unread.
bool HasNumberedSectionAfter(const TFastIniFile& store, int n);

struct TYPE_PARAM {
    static constexpr uint8_t kNotePlaceholder = 0xFF;  // M "nn": the event's note
    static constexpr uint8_t kPartPlaceholder = 0xFE;  // M "pn": the event's part
    static constexpr uint16_t kNoValue = 0xFFFF;
    static constexpr size_t kMaxParamChange = 10;      // bytes of the longest message
    static constexpr int32_t kMaxRawValue = 0x3FFF;    // the most two 7-bit data bytes carry

    uint8_t H = 0;
    uint8_t M = 0;
    uint8_t L = 0;
    std::string Name;
    // "LSB": one data byte; "MSBLSB": two 7-bit bytes, high first; a text
    // beginning with "TABLE": one byte named through that value table.
    std::string DataKind;
    std::string Unit;
    int32_t Min = 0;
    int32_t Max = 0;
    int32_t Def = 0;
    int32_t Add = 0;
    int32_t Div = 1;
    int32_t Mul = 1;
    int32_t Number = -1;              // knob position in its effect type; -1 none
    uint16_t Value = kNoValue;        // current raw value
    uint16_t DeviceValue = kNoValue;  // raw value last read back from the instrument

    void Init();
    // Init, then the defaults an editor gives a parameter it creates.
    void InitNew();
    void Assign(const TYPE_PARAM& other) { *this = other; }

    std::string AddressText() const;  // "02 01 00"
    std::string HText() const;
    std::string MText() const;
    std::string LText() const;
    std::string MPlaceholderText() const;  // "nn", "pn" or two hex digits
    void SetHText(const std::string& text);
    void SetMText(const std::string& text);
    void SetMPlaceholderText(const std::string& text);
    // Pairs at characters 0, 3 and 6; anything short of three pairs gives 00 00 00.
    void ParseAddress(const std::string& text);

    uint32_t PackedAddress() const { return PackXgAddress(H, M, L); }
    // Every address byte fits an XG message; with placeholders allowed, M
    // may also be the note or part placeholder that the sender replaces.
    bool HasSendableAddress(bool placeholdersAllowed = false) const;
    // "XG address 02 01 99 has a byte above 7F"; empty when the address is
    // sendable.
    std::string AddressRefusal(bool placeholdersAllowed = false) const;
    bool IsAddress(uint32_t packed) const { return PackedAddress() == packed; }
    bool IsNotAddress(uint32_t packed) const { return !IsAddress(packed); }
    bool IsTable() const { return DataKind.compare(0, 5, "TABLE") == 0; }
    int DataBytes() const { return DataKind == "MSBLSB" ? 2 : 1; }
    // A table parameter without a unit of its own takes the table's.
    void ApplyTableUnit();

    // Display text of a raw value; empty for kNoValue.
    std::string ValueText(uint16_t value) const;
    // Display text of the device value with " (<Min)", " (>Max)", " (!=Def)".
    std::string ReadBackText() const;
    // A read value with the same marks; asNumber shows it as the plain
    // number instead of its value text. Empty for kNoValue.
    std::string ReadBackText(uint16_t value, bool asNumber) const;
    std::string NumberText() const { return std::to_string(Number); }

    // Reads a definition line of eleven ";"-ended fields; false when the line
    // is not one (the fields read so far stay set). A number field is read
    // like atoi: one that is no number ("1O", "abc", empty) as its leading
    // digits or 0, one too large for its 32 bits as the nearest number that
    // fits; either is named in refusal (the first such), when given.
    bool Parse(const std::string& line, std::string* refusal = nullptr);
    std::string ToLine() const;
    // Why the range and the display numbers cannot be used ("Min -5 is
    // outside 0..16383"): Min, Max and Def are raw values that a parameter
    // change can carry, and Div is not 0. Empty when they can. (A default
    // outside Min..Max, as the editors allow, is sent as the nearest value
    // of the range.)
    std::string NumberRefusal() const;
    // Why the line read into this record is left out: its address, then its
    // numbers. Empty when it is used.
    std::string Refusal(bool placeholdersAllowed = false) const;

    // F0 43 1n 4C H M L data F7 for the current value on device d into buffer
    // (kMaxParamChange bytes at least); returns 9 or 10. The value sent is
    // SendableValue. A placeholder M is written as it is, for the caller to
    // replace. 0 (nothing built) when an address byte is above 7F.
    int BuildParamChange(int device, uint8_t* buffer) const;
    // The current value brought into Min..Max, then into what the data bytes
    // can carry (0..127, or 0..16383 for "MSBLSB"), so that no data byte has
    // bit 7 set and the instrument gets no value the parameter lacks.
    uint16_t SendableValue() const;

protected:
    // Parse; the eleventh field is read as the number only when numbered.
    bool ParseFields(const std::string& line, bool numbered, std::string* refusal);
};

class TYPE_PARAM_LIST {
public:
    int Count() const { return static_cast<int>(items_.size()); }
    TYPE_PARAM* Get(int index) const;
    TYPE_PARAM* Add();
    // Before index; an index outside the list appends.
    TYPE_PARAM* Insert(int index);
    void Delete(int index);
    void Remove(const TYPE_PARAM* param);
    void Clear() { items_.clear(); }
    int IndexOf(const TYPE_PARAM* param) const;
    // A negative to means the last index; false when nothing moved.
    bool Move(int from, int to);
    void Assign(const TYPE_PARAM_LIST& other);

    TYPE_PARAM* FindByAddress(uint32_t packed) const;
    bool ContainsAddress(uint32_t packed) const { return FindByAddress(packed) != nullptr; }
    TYPE_PARAM* FindByNumber(int number) const;
    int CountByAddressAndNumber(uint32_t packed, int number) const;

    // Keys "0", "1", ... of the section up to the first empty or bad one. A
    // line whose address a message cannot carry, or whose numbers are no
    // numbers or do not fit their fields (Refusal), is left out and named
    // in refused (when given); so is, when numbered (the parameters of an
    // effect type), a line whose number is below 0. The lines after it are
    // read. A bad line, and an empty one followed by more numbered lines,
    // are named there too: the lines from there on are not read.
    void LoadFromIni(const TFastIniFile* store, const std::string& section, XgRefusedLines* refused = nullptr,
                     bool numbered = false);
    // Key n = the definition line of record n; other keys are left alone.
    void SaveToIni(TFastIniFile* store, const std::string& section) const;
    void RemoveUnnumbered();

private:
    std::vector<std::unique_ptr<TYPE_PARAM>> items_;
};
