#include "model/CtabRows.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

const char* const NttNames[6] = {"Bypass", "Melody", "Chord", "Bass", "M-m Only(M)", "M-m Only(H)"};
const char* const RtrNames[5] = {"Stop", "PitchShift", "PShiftToRoot", "Retriger", "Ret.ToRoot"};
const char* const CnttNames[11] = {"BYP", "M+B", "CHR", "MM", "MM5", "HM", "HM5", "NM", "NM5", "DOR", "DOR5"};

namespace {

template <size_t N>
std::string TableText(const char* const (&table)[N], uint8_t value)
{
    return value < N ? std::string(table[value]) : std::string("-");
}

}  // namespace

std::string CTAB::Section() const
{
    const char* text = reinterpret_cast<const char*>(Bytes + ctSection);
    return std::string(text, strnlen(text, kCtabSectionNameMax));
}

void CTAB::SetSection(const std::string& name)
{
    std::memset(Bytes + ctSection, 0, kCtabSectionNameMax + 1);
    std::memcpy(Bytes + ctSection, name.data(), std::min<size_t>(name.size(), kCtabSectionNameMax));
}

std::string CTAB::Name() const
{
    return std::string(reinterpret_cast<const char*>(Bytes + ctName), kCtabNameLength);
}

void CTAB::SetName(const std::string& name)
{
    std::memset(Bytes + ctName, ' ', kCtabNameLength);
    std::memcpy(Bytes + ctName, name.data(), std::min<size_t>(name.size(), kCtabNameLength));
}

CHORDMUTE CTAB::ChordMute() const
{
    CHORDMUTE value;
    value.Load(Bytes + ctMuteStart);
    return value;
}

uint32_t CTAB::ReadLE(int at) const
{
    return uint32_t(Bytes[at]) | uint32_t(Bytes[at + 1]) << 8 | uint32_t(Bytes[at + 2]) << 16 |
           uint32_t(Bytes[at + 3]) << 24;
}

void CTAB::WriteLE(int at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        Bytes[at + i] = uint8_t(value >> (8 * i));
}

void InitCtabRecord(CTAB& row)
{
    std::memset(row.Bytes, 0, kCtabRowSize);
    row.Bytes[ctNoteMute] = 0x0F;
    row.Bytes[ctNoteMute + 1] = 0xFF;
    row.Bytes[ctMuteStart] = 0x03;
    std::memset(row.Bytes + ctChordMute, 0xFF, 4);
    row.Bytes[ctChordType] = 2;
    row.Bytes[ctNtt] = 2;
    row.Bytes[ctHighKey] = 7;
    row.Bytes[ctHighLimit] = 127;
    row.Bytes[ctRtr] = 1;
}

bool SameCntt(const CNTT_ENTRY& a, const CNTT_ENTRY& b)
{
    return a.Present == b.Present && a.Value == b.Value;
}

uint32_t GetSectionColor(const std::string& name, const std::array<int, kStylePartCount>& casmColors)
{
    for (int i = 0; i < kStylePartCount; ++i)
        if (strcasecmp(name.c_str(), SectionNames[i]) == 0)
            return uint32_t(casmColors[size_t(i)]);
    return 0xFFFFFF;
}

std::string ChordRootName(uint8_t value)
{
    return TableText(KeyNames, value);
}

std::string ChordTypeName(uint8_t value)
{
    return TableText(ChordTypeNames, value);
}

std::string NtrName(uint8_t value)
{
    return value == 0 ? "Trans" : "Fixed";
}

std::string NttName(uint8_t value)
{
    return TableText(NttNames, value);
}

std::string HighKeyName(uint8_t value)
{
    return TableText(KeyNames, value);
}

std::string RtrName(uint8_t value)
{
    return TableText(RtrNames, value);
}

std::string CnttText(const CTAB& row)
{
    if (row.Bytes[ctCnttPresent] == 0)
        return {};
    uint8_t value = row.Bytes[ctCnttValue];
    if (value <= 10)
        return std::string(CnttNames[value]) + " BOff";
    if (value >= 128 && value <= 138)
        return std::string(CnttNames[value - 128]) + " BOn";
    return std::to_string(value);
}

std::string CtabNameText(const CTAB& row)
{
    std::string name = row.Name();
    for (char& c : name)
        if (uint8_t(c) < 0x20 || uint8_t(c) >= 0x80)
            c = ' ';
    return name;
}

bool NoNoteMuted(const CTAB& row)
{
    return (row.Bytes[ctNoteMute] & 0x0F) == 0x0F && row.Bytes[ctNoteMute + 1] == 0xFF;
}

bool NoChordMuted(const CTAB& row)
{
    return (row.Bytes[ctMuteStart] & 0x03) == 0x03 &&
           std::all_of(row.Bytes + ctChordMute, row.Bytes + ctChordMute + 4, [](uint8_t b) { return b == 0xFF; });
}

void NumberCtabRows(CTAB_LIST& rows, int sortMode)
{
    if (sortMode != csByDst && sortMode != csBySrc) {
        for (size_t i = 0; i < rows.size(); ++i)
            rows[i]->SetDisplayNumber(uint32_t(i + 1));
        return;
    }
    const int byte = sortMode == csByDst ? ctDst : ctSrc;
    uint32_t next = 1;
    for (int channel = 0; channel < 16; ++channel)
        for (auto& row : rows)
            if ((row->Bytes[byte] & 0x0F) == channel)
                row->SetDisplayNumber(next++);
}
