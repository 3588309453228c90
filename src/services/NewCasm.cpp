#include "services/NewCasm.h"

#include "model/CasmRules.h"
#include "model/ChunkIO.h"
#include "model/CtabRows.h"
#include "model/MidiEvent.h"
#include "services/DataFiles.h"
#include "services/FastIni.h"

#include <algorithm>
#include <array>
#include <climits>
#include <memory>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <system_error>

namespace {

const char* const kSectionPrefixes[] = {"Main", "Fill In", "Intro", "Ending", "Break"};

bool IsSectionMarker(const MIDI_EVENT& event)
{
    if (event.Status != 0xFF || event.Data1 != 6)
        return false;
    const std::string text = event.GetDataText();
    for (const char* prefix : kSectionPrefixes)
        if (text.rfind(prefix, 0) == 0)
            return true;
    return false;
}

struct PartDefaults {
    const char* Name;     // bytes 1 to 8
    const char* Section;  // its section of "Casm.INI"
};
const PartDefaults kParts[kCasmPartTypeCount] = {
    {"", ""},
    {"Melody  ", "MELODY"},
    {"Rhytm   ", "DRUMS"},
    {"Bass    ", "BASS"},
    {"Chord   ", "CHORD"},
    {"Pad     ", "PAD"},
    {"Phrase  ", "PHRASE"},
};

// The "Casm.INI" keys of bytes 10 to 26 with the built-in values.
struct IniByte {
    const char* Key;
    int Byte;
    int Default;
};
const IniByte kIniBytes[] = {
    {"ReadOnly", 10, 0},     {"NoteMute1", 11, 15},  {"NoteMute0", 12, 255}, {"ChordMute4", 13, 3},
    {"ChordMute3", 14, 255}, {"ChordMute2", 15, 255}, {"ChordMute1", 16, 255}, {"ChordMute0", 17, 255},
    {"ChordRoot", 18, 0},    {"ChordType", 19, 2},   {"NTR", 20, 1},         {"NTT", 21, 2},
    {"HighestKey", 22, 7},   {"LowLimit", 23, 0},    {"HighLimit", 24, 127}, {"RTR", 25, 1},
    {"unkn26", 26, 0},
};

void SetPartBytes(int part, uint8_t* record)
{
    switch (part) {
    case cpMelody:
    case cpPhrase:
        record[ctNtt] = 1;
        break;
    case cpDrums:
        record[ctMuteStart] = 7;
        record[ctNtr] = 1;
        record[ctNtt] = 0;
        record[ctHighKey] = 6;
        break;
    case cpBass:
        record[ctNtt] = 3;
        record[ctHighKey] = 3;
        record[ctRtr] = 4;
        break;
    default:
        break;
    }
}

int ReadIniInteger(const TIniSection& section, const char* key, int defaultValue)
{
    const TIniParam* param = section.FindKey(key);
    return param ? IniIntegerOrDefault(param->Value, defaultValue) : defaultValue;
}

void ApplyCasmIni(const TIniSection& section, uint8_t* record)
{
    const std::string name = section.ReadString("Name", "");
    if (!name.empty()) {
        for (int i = 0; i < kCtabNameLength; ++i) {
            const auto c = i < int(name.size()) ? uint8_t(name[size_t(i)]) : uint8_t(' ');
            record[ctName + i] = c < 32 ? uint8_t(' ') : c;
        }
    }
    for (const IniByte& item : kIniBytes)
        record[item.Byte] = uint8_t(ReadIniInteger(section, item.Key, item.Default) & 0xFF);
}

void PutBE(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(uint8_t(value >> shift));
}

void PutId(std::vector<uint8_t>& out, const char* id)
{
    out.insert(out.end(), id, id + 4);
}

}  // namespace

std::string BuildSdecText(const MIDI_EVENT_LIST& events)
{
    std::string text;
    for (int i = 0; i < events.Count(); ++i) {
        const MIDI_EVENT* event = events.Get(i);
        if (!IsSectionMarker(*event))
            continue;
        if (!text.empty())
            text += ',';
        text += event->GetDataText();
    }
    return text;
}

int IniIntegerOrDefault(const std::string& text, int defaultValue)
{
    size_t at = text.find_first_not_of(" \t");
    if (at == std::string::npos)
        return defaultValue;
    bool negative = false;
    if (text[at] == '+' || text[at] == '-') {
        negative = text[at] == '-';
        ++at;
    }
    int base = 10;
    if (at < text.size() && text[at] == '$') {
        base = 16;
        ++at;
    } else if (at + 1 < text.size() && text[at] == '0' && (text[at + 1] == 'x' || text[at + 1] == 'X')) {
        base = 16;
        at += 2;
    }
    const size_t end = text.find_last_not_of(" \t") + 1;
    if (at >= end)
        return defaultValue;
    long long value = 0;
    const auto [ptr, error] = std::from_chars(text.data() + at, text.data() + end, value, base);
    if (error != std::errc() || ptr != text.data() + end)
        return defaultValue;
    if (negative)
        value = -value;
    // Hex texts take 32 bits as they stand ("$FFFFFFFF" is -1).
    if (base == 16 && value >= 0 && value <= 0xFFFFFFFFLL)
        return int(uint32_t(value));
    if (value < INT32_MIN || value > INT32_MAX)
        return defaultValue;
    return int(value);
}

void InitNewCtab(int part, uint8_t record[kNewCtabSize], const TFastIniFile* casmIni)
{
    CTAB row;
    InitCtabRecord(row);
    std::copy(row.Bytes, row.Bytes + kNewCtabSize, record);
    if (part < cpMelody || part > cpPhrase)
        return;
    const PartDefaults& defaults = kParts[part];
    std::copy(defaults.Name, defaults.Name + kCtabNameLength, record + ctName);
    SetPartBytes(part, record);
    const TIniSection* section = casmIni ? casmIni->FindSection(defaults.Section) : nullptr;
    if (section && ReadIniInteger(*section, "USE", 0) != 0)
        ApplyCasmIni(*section, record);
}

int CountAssignedChannels(const CHANNEL_INFO info[16])
{
    int count = 0;
    for (int k = 0; k < 16; ++k)
        count += info[k].PartType != cpUnknown ? 1 : 0;
    return count;
}

std::vector<uint8_t> NewCasmBytes(const std::string& sdecText, const CHANNEL_INFO info[16],
                                  const TFastIniFile* casmIni)
{
    const auto sdecLength = uint32_t(sdecText.size());
    const auto ctabBytes = uint32_t(35 * CountAssignedChannels(info));
    std::vector<uint8_t> out;
    PutId(out, "CASM");
    PutBE(out, 16 + sdecLength + ctabBytes);
    PutId(out, "CSEG");
    PutBE(out, 8 + sdecLength + ctabBytes);
    PutId(out, "Sdec");
    PutBE(out, sdecLength);
    out.insert(out.end(), sdecText.begin(), sdecText.end());
    for (int k = 0; k < 16; ++k) {
        if (info[k].PartType == cpUnknown)
            continue;
        std::array<uint8_t, kNewCtabSize> record{};
        InitNewCtab(info[k].PartType, record.data(), casmIni);
        record[ctSrc] = uint8_t(k);
        record[ctDst] = uint8_t(k);
        PutId(out, "Ctab");
        PutBE(out, uint32_t(kNewCtabSize));
        out.insert(out.end(), record.begin(), record.end());
    }
    return out;
}

std::string FindCasmIni()
{
    std::error_code error;
    std::string folder = std::filesystem::current_path(error).string();
    if (error)
        return {};
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return FindFileInFolder(folder, "Casm.INI");
}

std::unique_ptr<TFastIniFile> OpenCasmIni()
{
    // Our store creates a missing file: open it only when it is there.
    const std::string path = FindCasmIni();
    if (path.empty())
        return nullptr;
    auto ini = std::make_unique<TFastIniFile>(path);
    ini->Modified = false;
    return ini;
}

NewCasmResult WriteNewCasmFile(const std::string& path, const std::string& sdecText, const CHANNEL_INFO info[16],
                               std::string* reason)
{
    if (CountAssignedChannels(info) == 0)
        return NewCasmResult::NoChannel;
    // The readers' rule for an "Sdec" text (1 to 255 bytes).
    if (CheckSdecLength(sdecText.size()).Fault != CasmFault::None)
        return NewCasmResult::SdecTooLong;
    const std::unique_ptr<TFastIniFile> casmIni = OpenCasmIni();
    const std::vector<uint8_t> bytes = NewCasmBytes(sdecText, info, casmIni.get());
    return WriteFileBytesReplacing(path, bytes, reason) ? NewCasmResult::Written : NewCasmResult::WriteFailed;
}
