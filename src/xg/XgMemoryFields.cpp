/*
 * Applies the text of one tagged edit box to an XG memory item and gives each box its text back,
 * keeping numbers inside each field's range and address bytes sendable. The page calls
 * SetXgMemoryField on every edit and redraws cells only when it returns true, so the setters
 * report whether the item changed. Placeholder M bytes stay in the item; ResolvePlaceholderM swaps
 * them for the chosen note or part only when a message or an address is built.
 */
#include "xg/XgMemoryFields.h"

#include "model/HexFunc.h"
#include "services/Func.h"
#include "services/XgTables.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace {

// Upper range limits that RangeLimit picks: kTwoByteLimit for an MSBLSB item, kByteLimit for every
// other kind.
constexpr int kByteLimit = 127;
constexpr int kTwoByteLimit = 16383;

std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

int NumberOf(const std::string& text)
{
    return TextToInt(Trimmed(text));
}

// Lower bound first, so the upper one wins when they cross.
int32_t Clamped(int32_t value, int32_t low, int32_t high)
{
    // Example: Clamped(5, 10, 3) gives max(5, 10) = 10, then min(10, 3) = 3.
    return std::min(std::max(value, low), high);
}

int RangeLimit(const XGMEMORY_ITEM& item)
{
    return item.DataKind == "MSBLSB" ? kTwoByteLimit : kByteLimit;
}

// The byte of a text of hexadecimal digits; more than two significant
// digits are above FF. None for a text with any other character, which
// would otherwise read as some byte the user never typed.
std::optional<uint8_t> HexByteOf(const std::string& text)
{
    const std::string trimmed = Trimmed(text);
    if (!std::all_of(trimmed.begin(), trimmed.end(), [](char c) { return IsHexCharacter(c); }))
        return std::nullopt;
    // Leading zeros don't count: "0012" has two significant digits and reads 12 hex, "123" has
    // three and becomes FF, which the sendable check then refuses.
    const size_t significant = trimmed.find_first_not_of('0');
    if (significant != std::string::npos && trimmed.size() - significant > 2)
        return 0xFF;
    return uint8_t(HexToInt(trimmed));
}

// "nn" and "pn" in any case are the placeholders, anything else hexadecimal.
std::optional<uint8_t> MByteOf(const std::string& text)
{
    std::string lower = Trimmed(text);
    for (char& c : lower)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "nn")
        return TYPE_PARAM::kNotePlaceholder;
    if (lower == "pn")
        return TYPE_PARAM::kPartPlaceholder;
    return HexByteOf(text);
}

bool SetAddressByte(XGMEMORY_ITEM& item, int tag, std::optional<uint8_t> typed)
{
    if (!typed)
        return false;
    const uint8_t byte = *typed;
    // The byte goes into a copy, so a refused address leaves H, M and L of the item untouched.
    XGMEMORY_ITEM changed = item;
    // Any tag other than H or M sets L; the only callers pass xfH, xfM or xfL.
    uint8_t& target = tag == xfH ? changed.H : tag == xfM ? changed.M : changed.L;
    target = byte;
    // A byte above 7F (other than a placeholder M) could never be sent.
    if (!item.IsNotAddress(changed.PackedAddress()) || !changed.HasSendableAddress(true))
        return false;
    item.H = changed.H;
    item.M = changed.M;
    item.L = changed.L;
    return true;
}

template <typename T>
bool Store(T& field, T value)
{
    // Reporting no change lets the page skip the cell update and the change notice for an
    // unchanged value.
    if (field == value)
        return false;
    field = value;
    return true;
}

}  // namespace

bool SetXgMemoryField(XGMEMORY_ITEM& item, int tag, const std::string& text)
{
    const int number = NumberOf(text);
    switch (tag) {
    case xfType:
        return Store(item.Group, text);
    case xfName:
        return Store(item.Name, text);
    case xfUnit:
        return Store(item.Unit, text);
    case xfH:
    case xfL:
        return SetAddressByte(item, tag, HexByteOf(text));
    case xfM:
        return SetAddressByte(item, tag, MByteOf(text));
    case xfMin:
        return Store(item.Min, Clamped(number, 0, RangeLimit(item)));
    case xfMax:
        return Store(item.Max, Clamped(number, 1, RangeLimit(item)));
    case xfDef:
        // Def is clamped to the item's current Min and Max: with 0..127, "200" stores 127.
        return Store(item.Def, Clamped(number, item.Min, item.Max));
    case xfAdd:
        return Store(item.Add, Clamped(number, -127, 127));
    case xfDiv:
        return Store(item.Div, Clamped(number, 1, 100));
    case xfMul:
        return Store(item.Mul, Clamped(number, 1, 1000));
    case xfValue:
        // Clamped to Min..Max, then to 0..0xFFFF so the cast cannot wrap: with Min -10, "-3" stays
        // -3 after the first clamp and becomes 0.
        return Store(item.Value, uint16_t(Clamped(Clamped(number, item.Min, item.Max), 0, 0xFFFF)));
    default:
        return false;
    }
}

std::string XgMemoryFieldText(const XGMEMORY_ITEM& item, int tag)
{
    switch (tag) {
    case xfType:
        return item.Group;
    case xfName:
        return item.Name;
    case xfUnit:
        return item.Unit;
    case xfH:
        return item.HText();
    case xfM:
        return item.MPlaceholderText();
    case xfL:
        return item.LText();
    case xfMin:
        return std::to_string(item.Min);
    case xfMax:
        return std::to_string(item.Max);
    case xfDef:
        return std::to_string(item.Def);
    case xfAdd:
        return std::to_string(item.Add);
    case xfDiv:
        return std::to_string(item.Div);
    case xfMul:
        return std::to_string(item.Mul);
    case xfValue:
        return std::to_string(item.Value);
    case xfPsr:
        return item.ReadBackText(item.DeviceValue, true);
    default:
        return {};
    }
}

bool SetXgMemoryDataKind(XGMEMORY_ITEM& item, const std::string& kind)
{
    if (item.DataKind == kind)
        return false;
    item.DataKind = kind;
    // Non-table kinds keep unit, range, def and value as they are.
    if (!item.IsTable())
        return true;
    item.Unit = XgTables.GetUnit(kind);
    const int first = XgTables.FirstIndex(kind);
    const int last = XgTables.LastIndex(kind);
    // A negative index means the table has no numbered entries, so the range falls back to 0..127.
    item.Min = first < 0 ? 0 : first;
    item.Max = last < 0 ? kByteLimit : last;
    item.Def = Clamped(item.Def, item.Min, item.Max);
    // As an unsigned number, so a value of none counts as above max.
    if (item.Value < item.Min)
        item.Value = uint16_t(item.Min);
    if (item.Value > item.Max)
        item.Value = uint16_t(item.Max);
    return true;
}

uint8_t ResolvePlaceholderM(uint8_t m, int note, int part)
{
    if (m == TYPE_PARAM::kNotePlaceholder)
        return uint8_t(note & 0x7F);
    if (m == TYPE_PARAM::kPartPlaceholder)
        return uint8_t(part & 0x7F);
    return m;
}

int BuildXgMemoryChange(const XGMEMORY_ITEM& item, int device, int note, int part, uint8_t* buffer)
{
    const int length = item.BuildParamChange(device, buffer);
    // M sits at index 5 of the built message; overwriting it after building means the placeholder
    // value itself is never sent.
    if (length > 0)
        buffer[5] = ResolvePlaceholderM(item.M, note, part);
    return length;
}

uint32_t ResolvedXgMemoryAddress(const XGMEMORY_ITEM& item, int note, int part)
{
    return PackXgAddress(item.H, ResolvePlaceholderM(item.M, note, part), item.L);
}
