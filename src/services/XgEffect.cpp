/*
 * Reads and writes effect definition files and keeps the effect blocks they describe.
 * XGEFFECT_LIST::LoadFromIni walks the file names under "EFFECTS", and each XGEFFECT::LoadFromFile
 * reads its file: the block's address, name and default type from "TYPE", then the common
 * parameters, then the numbered type sections through XGEFFECT_TYPE_LIST and XGEFFECT_TYPE. Lines
 * that cannot be used are gathered in one XgRefusedLines per file and handed out as texts. The
 * lists own their items through unique_ptr, so the pointers that CurrentType and XGPARAM_REF hold
 * stay valid until a Delete, Clear or reload. Saving always builds a fresh store, so nothing of
 * the old file survives.
 */
#include "services/XgEffect.h"

#include "model/HexFunc.h"
#include "model/OwnedItems.h"
#include "services/DataFiles.h"
#include "services/FastIni.h"
#include "services/File.h"
#include "services/XgText.h"

#include <cctype>

using xgtext::Hex2;

namespace {

constexpr const char* kTypeSection = "TYPE";
constexpr const char* kCommonSection = "COMMON";
constexpr const char* kEffectsSection = "EFFECTS";

bool IsHexDigit(char c)
{
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

}  // namespace

// ---- XGEFFECT_TYPE ---------------------------------------------------------

std::string XGEFFECT_TYPE::ValueText() const
{
    return Hex2(Msb()) + Hex2(Lsb());
}

// Example: "0140" builds 0x0, 0x01, 0x014, 0x0140, so MSB is 01 and LSB is 40. With "01G0" the
// loop breaks and 0 is stored. Characters after the fourth are ignored.
void XGEFFECT_TYPE::ParseValue(const std::string& text)
{
    if (text.size() < 4)
        return;
    uint16_t value = 0;
    for (size_t i = 0; i < 4; ++i) {
        if (!IsHexDigit(text[i])) {
            value = 0;
            break;
        }
        // Four digits of four bits each fill exactly 16 bits, so nothing is shifted out.
        value = static_cast<uint16_t>(value << 4 | HexDigitValue(text[i]));
    }
    Value = value;
}

void XGEFFECT_TYPE::Clear()
{
    Value = 0;
    Name.clear();
    Hint.clear();
    Params.Clear();
}

void XGEFFECT_TYPE::Assign(const XGEFFECT_TYPE& other)
{
    if (&other == this)
        return;
    Value = other.Value;
    Name = other.Name;
    Hint = other.Hint;
    Params.Assign(other.Params);
}

// Clearing first means a false return leaves an empty type. A VALUE shorter than four characters
// leaves the cleared value 0 but still counts as present.
bool XGEFFECT_TYPE::LoadFromIni(const TFastIniFile* store, const std::string& section, XgRefusedLines* refused)
{
    Clear();
    if (!store)
        return false;
    std::string value = TrimControls(store->ReadString(section, "VALUE", ""));
    if (value.empty())
        return false;
    ParseValue(value);
    std::string name = TrimControls(store->ReadString(section, "NAME", ""));
    if (name.empty())
        return false;
    Name = name;
    // HINT is optional; only VALUE and NAME decide the result.
    Hint = TrimControls(store->ReadString(section, "HINT", ""));
    // A type's parameter without its knob number is left out, and named.
    Params.LoadFromIni(store, section, refused, true);
    return true;
}

void XGEFFECT_TYPE::SaveToIni(TFastIniFile* store, const std::string& section) const
{
    // Erasing first drops keys of parameters no longer in the list, which would otherwise linger
    // in the section.
    store->EraseSection(section);
    store->WriteString(section, "VALUE", ValueText());
    store->WriteString(section, "NAME", Name);
    store->WriteString(section, "HINT", Hint);
    Params.SaveToIni(store, section);
}

// ---- XGEFFECT_TYPE_LIST ----------------------------------------------------

XGEFFECT_TYPE* XGEFFECT_TYPE_LIST::Get(int index) const
{
    if (index < 0 || index >= Count())
        return nullptr;
    return items_[static_cast<size_t>(index)].get();
}

int XGEFFECT_TYPE_LIST::IndexOf(const XGEFFECT_TYPE* type) const
{
    return IndexOfOwnedItem(items_, type);
}

XGEFFECT_TYPE* XGEFFECT_TYPE_LIST::Add()
{
    items_.push_back(std::make_unique<XGEFFECT_TYPE>());
    return items_.back().get();
}

XGEFFECT_TYPE* XGEFFECT_TYPE_LIST::Insert(int index)
{
    // Example: with three types, Insert(3) goes to Add, and the new type gets an empty name rather
    // than "NEW TYPE".
    if (index < 0 || index >= Count())
        return Add();
    auto it = items_.insert(items_.begin() + index, std::make_unique<XGEFFECT_TYPE>());
    (*it)->Name = "NEW TYPE";
    return it->get();
}

void XGEFFECT_TYPE_LIST::Delete(int index)
{
    if (index >= 0 && index < Count())
        items_.erase(items_.begin() + index);
}

bool XGEFFECT_TYPE_LIST::Move(int from, int to)
{
    return MoveOwnedItem(items_, from, to);
}

int XGEFFECT_TYPE_LIST::GetNames(std::vector<std::string>& names) const
{
    names.clear();
    for (const auto& type : items_)
        names.push_back(type->Name);
    return Count();
}

int XGEFFECT_TYPE_LIST::IndexOfValue(uint8_t msb, uint8_t lsb) const
{
    // A linear search; when two types share a value, the first one wins.
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i]->Msb() == msb && items_[i]->Lsb() == lsb)
            return static_cast<int>(i);
    return -1;
}

XGEFFECT_TYPE* XGEFFECT_TYPE_LIST::FindByValue(uint16_t value) const
{
    for (const auto& type : items_)
        if (type->Value == value)
            return type.get();
    return nullptr;
}

namespace {

// Where the type at `index` of a file stands once the `dropped` sections
// (ascending) are left out: -1 when it was one of them.
int TypeIndexAfterDrops(int index, const std::vector<int>& dropped)
{
    // Example: with dropped {1, 3}, index 4 becomes 2, index 3 gives -1, and index 0 stays 0. A
    // DEF that names a dropped type thus leaves the effect with no default type.
    int before = 0;
    for (int d : dropped) {
        if (d == index)
            return -1;
        if (d < index)
            ++before;
    }
    return index - before;
}

}  // namespace

bool XGEFFECT_TYPE_LIST::LoadFromIni(const TFastIniFile* store, XgRefusedLines* refused, std::vector<int>* dropped)
{
    // Reading stops at the first gap. With sections 0, 1 and 3, section "2" is named as missing
    // and type 3 is never read.
    Clear();
    if (!store)
        return false;
    for (int n = 0;; ++n) {
        std::string section = std::to_string(n);
        if (!store->SectionExists(section)) {
            if (refused && HasNumberedSectionAfter(*store, n))
                refused->Refuse(section, "", "missing; the types after it are not read");
            break;
        }
        XGEFFECT_TYPE* type = Add();
        if (!type->LoadFromIni(store, section, refused)) {
            // Add already appended the type, so a failed load must take it out again before
            // reading stops.
            Remove(type);
            if (refused)
                refused->Refuse(section, "", "no VALUE or NAME; it and the types after it are not read");
            break;
        }
        // Unlike a bad section, an unsendable value does not end the reading. The section number
        // goes to dropped so that DEF can be remapped.
        if (!type->HasSendableValue()) {
            if (refused)
                refused->Refuse(section, "VALUE", "type value " + type->ValueText() + " has a byte above 7F");
            Remove(type);
            if (dropped)
                dropped->push_back(n);
            continue;
        }
        // The load named and left out the unnumbered ones already.
        type->Params.RemoveUnnumbered();
    }
    return true;
}

void XGEFFECT_TYPE_LIST::SaveToIni(TFastIniFile* store) const
{
    // Sections are renumbered from the list order, so a file that had dropped types comes back
    // without gaps. DEF is saved as an index into this same order.
    for (size_t i = 0; i < items_.size(); ++i)
        items_[i]->SaveToIni(store, std::to_string(i));
}

// ---- XGEFFECT --------------------------------------------------------------

void XGEFFECT::Init()
{
    Name.clear();
    H = M = L = 0;
    DefaultType = -1;
    Types.Clear();
    CommonParams.Clear();
    FilePath.clear();
    ReadFault.clear();
    // Frame is not owned, so it is only forgotten here.
    CurrentType = nullptr;
    Frame = nullptr;
}

std::string XGEFFECT::AddressText() const
{
    // The three address bytes as Hex2 texts, separated by spaces.
    return Hex2(H) + " " + Hex2(M) + " " + Hex2(L);
}

bool XGEFFECT::LoadFromFile(const std::string& path, std::vector<std::string>* refused)
{
    // Here nothing of the effect is touched, not even FilePath.
    if (path.empty() || !FileExists(path))
        return false;
    // The effect names its file even when nothing of it is used: the
    // windows name it, and a save goes back to it.
    FilePath = path;
    TFastIniFile store(path);
    // The refusals carry the file name after the last slash or backslash. With no separator, npos
    // + 1 wraps to 0 and the whole path is used.
    XgRefusedLines refusals{path.substr(path.find_last_of("/\\") + 1), {}};
    // Whatever the outcome, the user learns what of the file is not used,
    // and a save over it knows.
    const auto passRefusals = [&] {
        // Only the first refusal becomes ReadFault; all of them go to the caller's list.
        ReadFault = refusals.Texts.empty() ? std::string() : refusals.Texts.front();
        if (refused)
            refused->insert(refused->end(), refusals.Texts.begin(), refusals.Texts.end());
    };
    // This runs before any key is read, so whatever it refuses comes first in the texts and
    // becomes ReadFault.
    refusals.RefuseUnreadText(store);
    std::string address = TrimControls(store.ReadString(kTypeSection, "ADR", ""));
    if (address.empty()) {
        refusals.Refuse(kTypeSection, "ADR", "missing; nothing of the file is used");
        passRefusals();
        return false;
    }
    TYPE_PARAM base;
    base.ParseAddress(address);
    // The address is parsed into a scratch parameter and copied to H, M and L only after
    // AddressRefusal passes, so a refused address never reaches the effect.
    if (const std::string why = base.AddressRefusal(); !why.empty()) {
        refusals.Refuse(kTypeSection, "ADR", why);
        passRefusals();
        return false;
    }
    H = base.H;
    M = base.M;
    L = base.L;
    std::string name = TrimControls(store.ReadString(kTypeSection, "NAME", ""));
    if (name.empty()) {
        refusals.Refuse(kTypeSection, "NAME", "missing; nothing of the file is used");
        passRefusals();
        return false;
    }
    Name = name;
    // A missing or empty "DEF" gives the first type; a text that is no
    // number does too, and is named.
    const std::string def = TrimControls(store.ReadString(kTypeSection, "DEF", ""));
    std::string defRefusal;
    // Example: an empty DEF gives 0. A DEF that does not read as a number is named, and the first
    // type becomes the default.
    DefaultType = def.empty() ? 0 : ReadDefinitionNumber(def, "", &defRefusal);
    if (!defRefusal.empty()) {
        refusals.Refuse(kTypeSection, "DEF", defRefusal + "; the first type is the default");
        DefaultType = 0;
    }
    // The current type points into the types about to be replaced.
    CurrentType = nullptr;
    // Common parameters are read before the types. The raw DEF index is remapped only after the
    // types are known; an index past the last type stays as it is, and SelectDefaultType then
    // yields null.
    CommonParams.LoadFromIni(&store, kCommonSection, &refusals);
    std::vector<int> dropped;
    Types.LoadFromIni(&store, &refusals, &dropped);
    DefaultType = TypeIndexAfterDrops(DefaultType, dropped);
    passRefusals();
    return true;
}

bool XGEFFECT::SaveToFile(const std::string& path) const
{
    // A fresh store: the old file is not read, so nothing of it survives.
    TFastIniFile store(path, true);
    store.WriteString(kTypeSection, "ADR", AddressText());
    store.WriteString(kTypeSection, "NAME", Name);
    // DefaultType is already an index into Types, which SaveToIni numbers the same way.
    store.WriteInteger(kTypeSection, "DEF", DefaultType);
    CommonParams.SaveToIni(&store, kCommonSection);
    Types.SaveToIni(&store);
    bool written = store.UpdateFile();
    store.Modified = false;  // a failed write is reported, not retried on the way out
    return written;
}

TYPE_PARAM_LIST* XGEFFECT::GetTypeParams(int typeIndex) const
{
    // Each of these getters gives null for an unknown type index instead of failing.
    XGEFFECT_TYPE* type = Types.Get(typeIndex);
    return type ? &type->Params : nullptr;
}

TYPE_PARAM* XGEFFECT::GetTypeParam(int typeIndex, int paramIndex) const
{
    TYPE_PARAM_LIST* params = GetTypeParams(typeIndex);
    return params ? params->Get(paramIndex) : nullptr;
}

TYPE_PARAM* XGEFFECT::FindTypeParamByAddress(int typeIndex, uint32_t packed) const
{
    TYPE_PARAM_LIST* params = GetTypeParams(typeIndex);
    return params ? params->FindByAddress(packed) : nullptr;
}

bool XGEFFECT::HasAddress(uint32_t packed) const
{
    // Every type is searched, not only the current one, so an address of any type counts.
    if (CommonParams.ContainsAddress(packed))
        return true;
    for (int i = 0; i < Types.Count(); ++i)
        if (Types.Get(i)->Params.ContainsAddress(packed))
            return true;
    return false;
}

void XGEFFECT::GetCurrentParams(std::vector<TYPE_PARAM*>& params) const
{
    params.clear();
    // Without a current type, only the common parameters are listed.
    if (CurrentType)
        for (int i = 0; i < CurrentType->Params.Count(); ++i)
            params.push_back(CurrentType->Params.Get(i));
    for (int i = 0; i < CommonParams.Count(); ++i)
        params.push_back(CommonParams.Get(i));
}

int XGEFFECT::BuildTypeChange(int typeIndex, int device, uint8_t* buffer) const
{
    const XGEFFECT_TYPE* type = Types.Get(typeIndex);
    // The checks come before anything is written, so on 0 the buffer is untouched.
    if (!type || !IsXgDataByte(H) || !IsXgDataByte(M) || !IsXgDataByte(L) || !type->HasSendableValue())
        return 0;
    // Only the low four bits of device are used. Example: type 0x0100 at base 02 01 00 with device
    // 0 gives F0 43 10 4C 02 01 00 01 00 F7.
    const uint8_t bytes[10] = {0xF0, 0x43, static_cast<uint8_t>(0x10 + (device & 0x0F)), 0x4C, H, M, L,
                               type->Msb(), type->Lsb(), 0xF7};
    for (int i = 0; i < 10; ++i)
        buffer[i] = bytes[i];
    return 10;
}

void XGEFFECT::BuildSharedAddressTables(ADDRESS_TABLE& tableA, ADDRESS_TABLE& tableB) const
{
    for (int j = 0; j < kSharedAddresses; ++j)
        for (int b = 0; b < 3; ++b)
            tableA[j][b] = tableB[j][b] = 0;
    // The tables are zeroed first, so with fewer than four types every row stays 0 0 0.
    if (Types.Count() < 4)
        return;
    // The address that parameters with this number share across the types:
    // the first type's own parameter counts in table A, not in table B.
    auto fill = [this](ADDRESS_TABLE& table, int slot, int number, int firstCount) {
        for (int t = 0; t < Types.Count(); ++t) {
            const TYPE_PARAM* param = Types.Get(t)->Params.FindByNumber(number);
            // A packed address of 0 counts as no address and is skipped.
            if (!param || param->PackedAddress() == 0)
                continue;
            const uint32_t address = param->PackedAddress();
            int count = firstCount;
            for (int later = t + 1; later < Types.Count(); ++later)
                count += Types.Get(later)->Params.CountByAddressAndNumber(address, number);
            if (count >= 4) {
                table[slot][0] = param->H;
                table[slot][1] = param->M;
                table[slot][2] = param->L;
                return;
            }
        }
    };
    for (int j = 0; j < kSharedAddresses; ++j) {
        fill(tableA, j, j, 1);
        fill(tableB, j, -j, 0);
    }
}

// ---- XGEFFECT_LIST ---------------------------------------------------------

XGEFFECT* XGEFFECT_LIST::Get(int index) const
{
    if (index < 0 || index >= Count())
        return nullptr;
    return items_[static_cast<size_t>(index)].get();
}

int XGEFFECT_LIST::IndexOf(const XGEFFECT* effect) const
{
    return IndexOfOwnedItem(items_, effect);
}

XGEFFECT* XGEFFECT_LIST::Add()
{
    items_.push_back(std::make_unique<XGEFFECT>());
    return items_.back().get();
}

void XGEFFECT_LIST::Delete(int index)
{
    if (index >= 0 && index < Count())
        items_.erase(items_.begin() + index);
}

bool XGEFFECT_LIST::LoadFromIni(const TFastIniFile* store, std::vector<std::string>* refused)
{
    if (!store)
        return false;
    // Keys "0", "1", ... are read up to the first missing one. An empty name or a file that
    // FindDataFile cannot find is skipped, and the keys after it are still read.
    for (int n = 0;; ++n) {
        std::string key = std::to_string(n);
        if (!store->ValueExists(kEffectsSection, key))
            break;
        std::string fileName = TrimControls(store->ReadString(kEffectsSection, key, ""));
        if (fileName.empty())
            continue;
        std::string path = FindDataFile(fileName);
        if (path.empty())
            continue;
        // An effect whose file lacks its name or address stays, empty: the
        // windows show it and the user can mend the file.
        Add()->LoadFromFile(path, refused);
    }
    return true;
}

XGEFFECT* XGEFFECT_LIST::FindByAddress(uint32_t packed) const
{
    // The first effect whose base address matches wins.
    for (const auto& effect : items_)
        if (effect->BaseAddress() == packed)
            return effect.get();
    return nullptr;
}

bool XGEFFECT_LIST::FindParamByAddress(uint32_t packed, XGPARAM_REF& ref) const
{
    // Effects are searched in list order, and the first match wins. Common parameters come first.
    // With a current type, only its own parameters are searched after them. Without one, all types
    // are searched in order, and ref.Type stays null. A match among the common parameters reports
    // the current type, which may be null.
    for (const auto& item : items_) {
        XGEFFECT* effect = item.get();
        if (!effect->CurrentType)
            effect->SelectDefaultType();
        TYPE_PARAM* param = effect->CommonParams.FindByAddress(packed);
        XGEFFECT_TYPE* type = effect->CurrentType;
        if (!param && !type) {
            for (int t = 0; t < effect->Types.Count() && !param; ++t)
                param = effect->Types.Get(t)->Params.FindByAddress(packed);
        } else if (!param) {
            param = type->Params.FindByAddress(packed);
        }
        if (param) {
            ref.Param = param;
            ref.Type = type;
            ref.Effect = effect;
            return true;
        }
    }
    return false;
}
