#include "services/XgParam.h"

#include "model/HexFunc.h"
#include "model/OwnedItems.h"
#include "services/FastIni.h"
#include "services/TextFunc.h"
#include "services/XgTables.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr size_t kMaxLineLength = 511;
constexpr int kFieldCount = 11;

std::string HexByte(uint8_t value)
{
    char text[3];
    std::snprintf(text, sizeof text, "%02X", value);
    return text;
}

// w / div with one digit after the point, halves rounded away from zero,
// worked out in integers so that 0.05 does not become 0.0 by a binary fraction.
std::string OneDecimal(int64_t w, int64_t div)
{
    int64_t numerator = w * 10;
    bool negative = (numerator < 0) != (div < 0);
    uint64_t n = static_cast<uint64_t>(numerator < 0 ? -numerator : numerator);
    uint64_t d = static_cast<uint64_t>(div < 0 ? -div : div);
    uint64_t tenths = (2 * n + d) / (2 * d);
    std::string text = std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
    if (negative && tenths != 0)
        text.insert(0, "-");
    return text;
}

}  // namespace

// ---- XgRefusedLines --------------------------------------------------------

const char* const kNotADefinitionLine =
    "not a definition line of eleven fields; it and the lines after it are not read";

void XgRefusedLines::Refuse(const std::string& section, const std::string& key, const std::string& why)
{
    Texts.push_back("\"" + FileName + "\" [" + section + "]" + (key.empty() ? "" : " " + key) + ": " + why);
}

void XgRefusedLines::RefuseFile(const std::string& why)
{
    Texts.push_back("\"" + FileName + "\": " + why);
}

void XgRefusedLines::RefuseUnreadText(const TFastIniFile& store)
{
    if (store.Error)
        RefuseFile("cannot be read whole (" + store.ErrorReason + ")");
    if (store.UnreadLines.empty())
        return;
    std::string why = "line " + std::to_string(store.UnreadLines.front()) +
                      " is neither a section, a key nor a comment";
    if (store.UnreadLines.size() > 1)
        why += ", nor are " + std::to_string(store.UnreadLines.size() - 1) + " more";
    RefuseFile(why);
}

bool IsWholeNumberText(const std::string& text)
{
    const size_t digits = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
    if (text.size() == digits)
        return false;
    return std::all_of(text.begin() + std::ptrdiff_t(digits), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

int32_t ReadDefinitionNumber(const std::string& text, const std::string& field, std::string* refusal)
{
    if (refusal && refusal->empty()) {
        const std::string named = field.empty() ? std::string() : field + " ";
        if (!IsWholeNumberText(text))
            *refusal = named + "\"" + text + "\" is not a number";
        else if (!IniTextFitsInt(text))
            *refusal = named + text + " does not fit in 32 bits";
    }
    return IniTextToInt(text);
}

bool IsDecimalAbove(const std::string& text, int n)
{
    // Nine digits at most: no number of a key or section goes beyond.
    if (text.empty() || text.size() > 9)
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return std::stoi(text) > n;
}

bool HasNumberedKeyAfter(const TIniSection& section, int n)
{
    return std::any_of(section.Params.begin(), section.Params.end(),
                       [n](const TIniParam& param) { return IsDecimalAbove(param.Key, n); });
}

bool HasNumberedSectionAfter(const TFastIniFile& store, int n)
{
    return std::any_of(store.Sections.begin(), store.Sections.end(),
                       [n](const auto& section) { return IsDecimalAbove(section->Name, n); });
}

// ---- TYPE_PARAM ------------------------------------------------------------

void TYPE_PARAM::Init()
{
    *this = TYPE_PARAM();
}

void TYPE_PARAM::InitNew()
{
    Init();
    Name = "Parameter";
    DataKind = "LSB";
    Max = 127;
}

std::string TYPE_PARAM::AddressText() const
{
    return HText() + " " + MText() + " " + LText();
}

std::string TYPE_PARAM::HText() const { return HexByte(H); }
std::string TYPE_PARAM::MText() const { return HexByte(M); }
std::string TYPE_PARAM::LText() const { return HexByte(L); }

std::string TYPE_PARAM::MPlaceholderText() const
{
    if (M == kNotePlaceholder)
        return "nn";
    if (M == kPartPlaceholder)
        return "pn";
    return MText();
}

void TYPE_PARAM::SetHText(const std::string& text)
{
    H = static_cast<uint8_t>(HexToInt(text));
}

void TYPE_PARAM::SetMText(const std::string& text)
{
    M = static_cast<uint8_t>(HexToInt(text));
}

void TYPE_PARAM::SetMPlaceholderText(const std::string& text)
{
    std::string lower = text;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    if (lower == "nn")
        M = kNotePlaceholder;
    else if (lower == "pn")
        M = kPartPlaceholder;
    else
        SetMText(text);
}

void TYPE_PARAM::ParseAddress(const std::string& text)
{
    uint8_t bytes[3] = {0, 0, 0};
    int pairs = 0;
    for (size_t pos = 0; pairs < 3 && pos + 2 <= text.size(); pos += 3)
        bytes[pairs++] = HexPairValue(text[pos], text[pos + 1]);
    if (pairs < 3)
        bytes[0] = bytes[1] = bytes[2] = 0;
    H = bytes[0];
    M = bytes[1];
    L = bytes[2];
}

bool TYPE_PARAM::HasSendableAddress(bool placeholdersAllowed) const
{
    const bool placeholder = placeholdersAllowed && (M == kNotePlaceholder || M == kPartPlaceholder);
    return IsXgDataByte(H) && IsXgDataByte(L) && (IsXgDataByte(M) || placeholder);
}

std::string TYPE_PARAM::AddressRefusal(bool placeholdersAllowed) const
{
    if (HasSendableAddress(placeholdersAllowed))
        return {};
    return "XG address " + AddressText() + " has a byte above 7F";
}

void TYPE_PARAM::ApplyTableUnit()
{
    if (Unit.empty() && IsTable())
        Unit = XgTables.GetUnit(DataKind);
}

std::string TYPE_PARAM::ValueText(uint16_t value) const
{
    if (value == kNoValue)
        return {};
    std::string text;
    if (IsTable()) {
        text = XgTables.GetValueText(DataKind, std::to_string(value));
    } else if (value < Min || value > Max) {
        return std::to_string(value);
    } else {
        // The definitions work in 32-bit integers; wrap like them rather than
        // overflow.
        int32_t w = static_cast<int32_t>((static_cast<uint32_t>(value) + static_cast<uint32_t>(Add)) *
                                         static_cast<uint32_t>(Mul));
        if (Div == 0)
            return "-0-";
        text = Div == 1 ? std::to_string(w) : OneDecimal(w, Div);
    }
    if (!Unit.empty())
        text += " " + Unit;
    return text;
}

std::string TYPE_PARAM::ReadBackText() const
{
    return ReadBackText(DeviceValue, false);
}

std::string TYPE_PARAM::ReadBackText(uint16_t value, bool asNumber) const
{
    if (value == kNoValue)
        return {};
    std::string text = asNumber ? std::to_string(value) : ValueText(value);
    if (value < Min)
        text += " (<Min)";
    if (value > Max)
        text += " (>Max)";
    if (value != Def)
        text += " (!=Def)";
    return text;
}

bool TYPE_PARAM::Parse(const std::string& line, std::string* refusal)
{
    return ParseFields(line, true, refusal);
}

bool TYPE_PARAM::ParseFields(const std::string& line, bool numbered, std::string* refusal)
{
    Init();
    if (line.empty())
        return false;
    std::string text = line.substr(0, kMaxLineLength);
    size_t pos = 0;
    for (int field = 0; field < kFieldCount; ++field) {
        size_t end = text.find_first_of(";\r\n", pos);
        if (end == std::string::npos || text[end] != ';')
            return false;
        std::string value = TrimControls(text.substr(pos, end - pos));
        pos = end + 1;
        switch (field) {
        case 0: ParseAddress(value); break;
        case 1: Name = value; break;
        case 2: DataKind = value; break;
        case 3:
            Unit = value;
            ApplyTableUnit();
            break;
        case 4: Min = ReadDefinitionNumber(value, "Min", refusal); break;
        case 5: Max = ReadDefinitionNumber(value, "Max", refusal); break;
        case 6: Def = ReadDefinitionNumber(value, "Def", refusal); break;
        case 7: Add = ReadDefinitionNumber(value, "Add", refusal); break;
        case 8: Div = ReadDefinitionNumber(value, "Div", refusal); break;
        case 9: Mul = ReadDefinitionNumber(value, "Mul", refusal); break;
        case 10: Number = numbered ? ReadDefinitionNumber(value, "Number", refusal) : IniTextToInt(value); break;
        }
    }
    return true;
}

std::string TYPE_PARAM::NumberRefusal() const
{
    const std::string range = "0.." + std::to_string(kMaxRawValue);
    for (const auto& [field, value] : {std::pair{"Min", Min}, std::pair{"Max", Max}, std::pair{"Def", Def}})
        if (value < 0 || value > kMaxRawValue)
            return std::string(field) + " " + std::to_string(value) + " is outside " + range;
    if (Div == 0)
        return "Div 0 is not a divisor";
    return {};
}

std::string TYPE_PARAM::Refusal(bool placeholdersAllowed) const
{
    std::string why = AddressRefusal(placeholdersAllowed);
    return why.empty() ? NumberRefusal() : why;
}

std::string TYPE_PARAM::ToLine() const
{
    std::string line = AddressText() + ";" + Name + ";" + DataKind + ";" + Unit + ";";
    for (int32_t number : {Min, Max, Def, Add, Div, Mul, Number})
        line += std::to_string(number) + ";";
    return line;
}

int TYPE_PARAM::BuildParamChange(int device, uint8_t* buffer) const
{
    if (!HasSendableAddress(true))
        return 0;
    int n = 0;
    buffer[n++] = 0xF0;
    buffer[n++] = 0x43;
    buffer[n++] = static_cast<uint8_t>(0x10 + (device & 0x0F));
    buffer[n++] = 0x4C;
    buffer[n++] = H;
    buffer[n++] = M;
    buffer[n++] = L;
    const uint16_t v = SendableValue();
    if (DataBytes() == 2)
        buffer[n++] = static_cast<uint8_t>(v >> 7);
    buffer[n++] = static_cast<uint8_t>(v & 0x7F);
    buffer[n++] = 0xF7;
    return n;
}

uint16_t TYPE_PARAM::SendableValue() const
{
    // Max wins where a range edited by hand is empty.
    int32_t v = std::min<int32_t>(std::max<int32_t>(Value, Min), Max);
    return static_cast<uint16_t>(std::clamp<int32_t>(v, 0, DataBytes() == 2 ? kMaxRawValue : 0x7F));
}

// ---- TYPE_PARAM_LIST -------------------------------------------------------

TYPE_PARAM* TYPE_PARAM_LIST::Get(int index) const
{
    if (index < 0 || index >= Count())
        return nullptr;
    return items_[static_cast<size_t>(index)].get();
}

TYPE_PARAM* TYPE_PARAM_LIST::Add()
{
    items_.push_back(std::make_unique<TYPE_PARAM>());
    return items_.back().get();
}

TYPE_PARAM* TYPE_PARAM_LIST::Insert(int index)
{
    if (index < 0 || index >= Count())
        return Add();
    auto it = items_.insert(items_.begin() + index, std::make_unique<TYPE_PARAM>());
    return it->get();
}

void TYPE_PARAM_LIST::Delete(int index)
{
    if (index >= 0 && index < Count())
        items_.erase(items_.begin() + index);
}

void TYPE_PARAM_LIST::Remove(const TYPE_PARAM* param)
{
    Delete(IndexOf(param));
}

int TYPE_PARAM_LIST::IndexOf(const TYPE_PARAM* param) const
{
    return IndexOfOwnedItem(items_, param);
}

bool TYPE_PARAM_LIST::Move(int from, int to)
{
    return MoveOwnedItem(items_, from, to);
}

void TYPE_PARAM_LIST::Assign(const TYPE_PARAM_LIST& other)
{
    if (&other == this)
        return;
    Clear();
    for (const auto& item : other.items_)
        Add()->Assign(*item);
}

TYPE_PARAM* TYPE_PARAM_LIST::FindByAddress(uint32_t packed) const
{
    for (const auto& item : items_)
        if (item->IsAddress(packed))
            return item.get();
    return nullptr;
}

TYPE_PARAM* TYPE_PARAM_LIST::FindByNumber(int number) const
{
    for (const auto& item : items_)
        if (item->Number == number)
            return item.get();
    return nullptr;
}

int TYPE_PARAM_LIST::CountByAddressAndNumber(uint32_t packed, int number) const
{
    return static_cast<int>(std::count_if(items_.begin(), items_.end(), [&](const auto& item) {
        return item->IsAddress(packed) && item->Number == number;
    }));
}

void TYPE_PARAM_LIST::LoadFromIni(const TFastIniFile* store, const std::string& section, XgRefusedLines* refused,
                                  bool numbered)
{
    if (!store)
        return;
    Clear();
    // The keys "0", "1", ... normally stand in that order: while they do,
    // the n-th line is read where it stands instead of searching the file's
    // sections and keys again for each one (which made start-up slow).
    const TIniSection* lines = store->FindSection(section);
    bool inOrder = lines != nullptr;
    for (int n = 0;; ++n) {
        const std::string key = std::to_string(n);
        // After keys 0 .. n-1 in order and no more lines, key n is not there.
        if (!lines || (inOrder && size_t(n) == lines->Params.size()))
            return;
        inOrder = inOrder && lines->Params[size_t(n)].Key == key;
        std::string line = TrimControls(inOrder ? lines->Params[size_t(n)].Value : store->ReadString(section, key, ""));
        if (line.empty()) {
            if (refused && HasNumberedKeyAfter(*lines, n))
                refused->Refuse(section, key, "missing or empty; the lines after it are not read");
            return;
        }
        TYPE_PARAM* param = Add();
        std::string why;
        if (!param->Parse(line, &why)) {
            Remove(param);
            if (refused)
                refused->Refuse(section, key, kNotADefinitionLine);
            return;
        }
        if (why.empty())
            why = param->Refusal();
        if (why.empty() && numbered && param->Number < 0)
            why = "Number " + std::to_string(param->Number) + " is below 0: a type's parameter needs its knob number";
        if (!why.empty()) {
            if (refused)
                refused->Refuse(section, key, why);
            Remove(param);
        }
    }
}

void TYPE_PARAM_LIST::SaveToIni(TFastIniFile* store, const std::string& section) const
{
    if (!store)
        return;
    for (size_t i = 0; i < items_.size(); ++i)
        store->WriteString(section, std::to_string(i), items_[i]->ToLine());
}

void TYPE_PARAM_LIST::RemoveUnnumbered()
{
    std::erase_if(items_, [](const auto& item) { return item->Number < 0; });
}
