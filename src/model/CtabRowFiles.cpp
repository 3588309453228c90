#include "model/CtabRowFiles.h"

#include "model/ChunkIO.h"
#include "model/HexFunc.h"

#include <algorithm>
#include <cstring>

const char* const kCtabTextSection = "Ctab";

namespace {

// The clipboard's keys of single bytes, in file order after "CasmLen",
// "Section", "Track" and "Name"; with the value a missing key reads as.
struct ByteKey {
    const char* Key;
    int Byte;
    int Default;
};

constexpr ByteKey kClipboardTail[] = {
    {"MidiChan", ctDst, 0},        {"ReadOnly", ctReadOnly, 0},      {"NoteMute1", 11, 15},
    {"NoteMute0", 12, 255},        {"ChordMute4", 13, 3},            {"ChordMute3", 14, 255},
    {"ChordMute2", 15, 255},       {"ChordMute1", 16, 255},          {"ChordMute0", 17, 255},
    {"ChordRoot", ctChordRoot, 0}, {"ChordType", ctChordType, 0},    {"NTR", ctNtr, 0},
    {"NTT", ctNtt, 0},             {"HighestKey", ctHighKey, 0},     {"LowLimit", ctLowLimit, 0},
    {"HighLimit", ctHighLimit, 127}, {"RTR", ctRtr, 0},
};

// The row's Cntt (bytes 75 and 76), the last keys of a clipboard section.
const char* const kCnttPresentKey = "CnttPresent";
const char* const kCnttValueKey = "CnttValue";

// The 8 name bytes, cut at the first zero byte.
std::string NameText(const CTAB& row)
{
    const char* name = reinterpret_cast<const char*>(row.Bytes + ctName);
    return std::string(name, strnlen(name, kCtabNameLength));
}

// The first 8 characters, padded with blanks. An empty text is the name of
// eight zero bytes, found in real styles: the text of a name ends at its
// first zero byte, so that name is written as an empty value, and read back
// as it was.
void StoreName(CTAB& row, const std::string& text)
{
    if (text.empty()) {
        std::fill_n(row.Bytes + ctName, kCtabNameLength, uint8_t(0));
        return;
    }
    row.SetName(text.substr(0, kCtabNameLength));
}

// What a reader of INI values gives for a key the section does not hold: no
// value can be it, since every value is one line.
const char* const kKeyMissing = "\n";

std::string Decimal(uint8_t value)
{
    return std::to_string(unsigned(value));
}

std::string UnknownKey(int byte)
{
    return "unkn" + std::to_string(byte);
}

// Reads the byte keys of one section. A key the section lacks gives its
// default; a value that is no decimal number from 0 to 255 would be stored
// as another byte (its low 8 bits, or the default for a word), so the first
// such key is kept as the fault and the caller stores nothing.
class TByteKeyReader {
public:
    explicit TByteKeyReader(const CtabReadString& readString) : readString_(readString) {}

    uint8_t Byte(const std::string& key, int defaultValue)
    {
        const std::string value = readString_(key, kKeyMissing);
        if (value == kKeyMissing)
            return uint8_t(defaultValue);
        const bool blank = value.find_first_not_of(" \t") == std::string::npos;
        if (const std::optional<uint8_t> byte = TypedByteValue(value, false); byte && !blank)
            return *byte;
        if (!Fault)
            Fault = CtabKeyFault{key, value};
        return uint8_t(defaultValue);
    }

    std::optional<CtabKeyFault> Fault;

private:
    const CtabReadString& readString_;
};

}  // namespace

std::string EnteredSectionNameFault(const std::string& name)
{
    if (name.empty())
        return "the name is empty.";
    if (name.size() > size_t(kCtabSectionNameMax))
        return "the name has " + std::to_string(name.size()) + " characters; a section name holds at most " +
               std::to_string(kCtabSectionNameMax) + ".";
    const bool control = std::any_of(name.begin(), name.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
    if (control)
        return "the name holds a control character (a line break, a tab), which a section name cannot hold.";
    if (!IsCarriedSectionName(name))
        return CasmFaultText({CasmFault::SectionName});
    return {};
}

bool IsEnteredSectionName(const std::string& name)
{
    return EnteredSectionNameFault(name).empty();
}

bool IsTextContent(const std::vector<uint8_t>& bytes)
{
    return std::find(bytes.begin(), bytes.end(), uint8_t(0)) == bytes.end();
}

CtabRowFileResult ReadCtabRowFile(const std::string& path, CTAB& row)
{
    std::vector<uint8_t> bytes;
    if (!ReadFileBytes(path, bytes))
        return CtabRowFileResult::OpenError;
    if (!bytes.empty() && IsTextContent(bytes))
        return CtabRowFileResult::TextFile;
    CTAB read;
    std::copy_n(bytes.begin(), std::min(bytes.size(), kCtabRowSize), read.Bytes);
    if (!IsCtabLength(read.Length()))
        return CtabRowFileResult::BadLength;
    read.Bytes[ctSection + kCtabSectionNameMax] = 0;
    // A name with a "," would come back from a save as two sections; one
    // with a line break would lose it in the clipboard file.
    if (!IsEnteredSectionName(read.Section()))
        return CtabRowFileResult::BadSection;
    row = read;
    return CtabRowFileResult::Ok;
}

bool WriteCtabRowFile(const std::string& path, const CTAB& row, std::string* reason)
{
    return WriteFileBytesReplacing(path, row.Bytes, kCtabRowSize, reason);
}

// ---------------------------------------------------------------- ".ctab"

CtabKeyValues CtabTextKeys(const CTAB& row)
{
    const uint8_t* b = row.Bytes;
    CtabKeyValues keys = {{"Len", Decimal(b[ctLength])}, {"Track", Decimal(b[ctSrc])}, {"Name", NameText(row)}};
    for (const ByteKey& key : kClipboardTail)
        keys.emplace_back(key.Key, Decimal(b[key.Byte]));
    keys.emplace_back("SpecialFeatures", Decimal(b[26]));
    for (int byte = 27; byte < std::min(row.Length(), kCtabMaxLength); ++byte)
        keys.emplace_back(UnknownKey(byte), Decimal(b[byte]));
    return keys;
}

std::optional<CtabKeyFault> ReadCtabTextKeys(CTAB& row, const CtabLoadFields& fields,
                                             const CtabReadString& readString)
{
    CTAB read = row;
    uint8_t* b = read.Bytes;
    TByteKeyReader keys(readString);
    auto byte = [&](bool wanted, const std::string& key, int index) {
        if (wanted)
            b[index] = keys.Byte(key, b[index]);
    };
    if (fields.SF)
        b[ctLength] = uint8_t(std::clamp(int(keys.Byte("Len", b[ctLength])), kCtabMinLength, kCtabMaxLength));
    byte(fields.Track, "Track", ctSrc);
    if (fields.Name)
        StoreName(read, readString("Name", read.Name()));
    byte(fields.Chan, "MidiChan", ctDst);
    byte(fields.ReadOnly, "ReadOnly", ctReadOnly);
    byte(fields.NMute, "NoteMute1", 11);
    byte(fields.NMute, "NoteMute0", 12);
    for (int i = 0; i < 5; ++i)
        byte(fields.CMute, "ChordMute" + std::to_string(4 - i), 13 + i);
    byte(fields.CR, "ChordRoot", ctChordRoot);
    byte(fields.CT, "ChordType", ctChordType);
    byte(fields.NTR, "NTR", ctNtr);
    byte(fields.NTT, "NTT", ctNtt);
    byte(fields.HK, "HighestKey", ctHighKey);
    byte(fields.LL, "LowLimit", ctLowLimit);
    byte(fields.HL, "HighLimit", ctHighLimit);
    byte(fields.RTR, "RTR", ctRtr);
    if (fields.SF) {
        byte(true, "SpecialFeatures", 26);
        for (int index = 27; index < std::min(read.Length(), kCtabMaxLength); ++index)
            byte(true, UnknownKey(index), index);
    }
    if (keys.Fault)
        return keys.Fault;
    row = read;
    return std::nullopt;
}

// ---------------------------------------------------------------- clipboard

CtabKeyValues ClipboardKeys(const CTAB& row)
{
    const uint8_t* b = row.Bytes;
    CtabKeyValues keys = {{"CasmLen", Decimal(b[ctLength])},
                          {"Section", row.Section()},
                          {"Track", Decimal(b[ctSrc])},
                          {"Name", NameText(row)}};
    for (const ByteKey& key : kClipboardTail)
        keys.emplace_back(key.Key, Decimal(b[key.Byte]));
    for (int byte = 26; byte <= 34; ++byte)
        keys.emplace_back(UnknownKey(byte), Decimal(b[byte]));
    // After the others, so that a file stays readable where these are unknown.
    keys.emplace_back(kCnttPresentKey, Decimal(b[ctCnttPresent]));
    keys.emplace_back(kCnttValueKey, Decimal(b[ctCnttValue]));
    return keys;
}

bool ReadClipboardKeys(CTAB& row, const CtabReadString& readString, std::optional<CtabKeyFault>* fault)
{
    TByteKeyReader keys(readString);
    auto refused = [&] {
        if (fault)
            *fault = keys.Fault;
        return false;
    };
    const int length = keys.Byte("CasmLen", 0);
    if (keys.Fault || !IsCtabLength(length))
        return refused();
    const std::string section = readString("Section", "");
    if (!IsEnteredSectionName(section))
        return refused();
    CTAB read;
    read.Bytes[ctLength] = uint8_t(length);
    read.SetSection(section);
    read.Bytes[ctSrc] = keys.Byte("Track", 0);
    // Without the key, the name is blanks, as it always was.
    const std::string name = readString("Name", kKeyMissing);
    read.SetName("");
    if (name != kKeyMissing)
        StoreName(read, name);
    for (const ByteKey& key : kClipboardTail)
        read.Bytes[key.Byte] = keys.Byte(key.Key, key.Default);
    for (int byte = 26; byte <= 34; ++byte)
        read.Bytes[byte] = keys.Byte(UnknownKey(byte), 0);
    // Absent in files written before they were kept: no Cntt, as then.
    read.Bytes[ctCnttPresent] = keys.Byte(kCnttPresentKey, 0);
    read.Bytes[ctCnttValue] = keys.Byte(kCnttValueKey, 0);
    if (keys.Fault)
        return refused();
    row = read;
    return true;
}

std::string CtabKeyFaultText(const CtabKeyFault& fault)
{
    return TypedByteFaultText(fault.Key, fault.Value, false);
}

// ---------------------------------------------------------------- byte editor cells

std::optional<uint8_t> ParseByteText(const std::string& text, bool hex)
{
    return TypedByteValue(text, hex);
}
