#include "services/XgMemory.h"

#include "model/OwnedItems.h"
#include "services/FastIni.h"
#include "services/XgText.h"

#include <string_view>


// ---- XGMEMORY_ITEM ---------------------------------------------------------

bool XGMEMORY_ITEM::Parse(const std::string& line, std::string* refusal)
{
    Init();
    // The line is a parameter line in all but its last field, which names
    // the group instead of a knob number.
    if (!ParseFields(line, false, refusal))
        return false;
    Number = -1;
    std::string_view text(line);
    text = text.substr(0, 511);
    // The eleventh field: after the tenth ";" up to the eleventh.
    size_t pos = 0;
    for (int field = 0; field < 10; ++field)
        pos = text.find(';', pos) + 1;
    Group = TrimControls(std::string(text.substr(pos, text.find(';', pos) - pos)));
    return true;
}

std::string XGMEMORY_ITEM::ToLine() const
{
    std::string line = TYPE_PARAM::AddressText() + ";" + Name + ";" + DataKind + ";" + Unit + ";";
    for (int32_t number : {Min, Max, Def, Add, Div, Mul})
        line += std::to_string(number) + ";";
    return line + Group + ";";
}

std::string XGMEMORY_ITEM::AddressText() const
{
    return HText() + " " + MPlaceholderText() + " " + LText();
}

bool XGMEMORY_ITEM::MatchesBody(const uint8_t* body, size_t length) const
{
    if (!body || length < 6)
        return false;
    const uint8_t address[3] = {H, M, L};
    for (int i = 0; i < 3; ++i)
        if (address[i] < 0x80 && address[i] != body[3 + i])
            return false;
    return true;
}

// ---- XGMEMORY_ITEM_LIST ----------------------------------------------------

XGMEMORY_ITEM* XGMEMORY_ITEM_LIST::Get(int index) const
{
    if (index < 0 || index >= Count())
        return nullptr;
    return items_[static_cast<size_t>(index)].get();
}

XGMEMORY_ITEM* XGMEMORY_ITEM_LIST::Add()
{
    items_.push_back(std::make_unique<XGMEMORY_ITEM>());
    return items_.back().get();
}

XGMEMORY_ITEM* XGMEMORY_ITEM_LIST::Insert(int index)
{
    if (index < 0 || index >= Count())
        return Add();
    return items_.insert(items_.begin() + index, std::make_unique<XGMEMORY_ITEM>())->get();
}

void XGMEMORY_ITEM_LIST::Delete(int index)
{
    if (index >= 0 && index < Count())
        items_.erase(items_.begin() + index);
}

int XGMEMORY_ITEM_LIST::IndexOf(const XGMEMORY_ITEM* item) const
{
    return IndexOfOwnedItem(items_, item);
}

bool XGMEMORY_ITEM_LIST::Move(int from, int to)
{
    return MoveOwnedItem(items_, from, to);
}

void XGMEMORY_ITEM_LIST::Assign(const XGMEMORY_ITEM_LIST& other)
{
    if (&other == this)
        return;
    Clear();
    for (const auto& item : other.items_)
        Add()->Assign(*item);
}

void XGMEMORY_ITEM_LIST::LoadFromIni(const TFastIniFile* store, XgRefusedLines* refused)
{
    Clear();
    if (!store)
        return;
    for (int n = 0;; ++n) {
        std::string key = std::to_string(n);
        if (!store->ValueExists(kSection, key)) {
            const TIniSection* lines = store->FindSection(kSection);
            if (refused && lines && HasNumberedKeyAfter(*lines, n))
                refused->Refuse(kSection, key, "missing; the lines after it are not read");
            return;
        }
        std::string line = TrimControls(store->ReadString(kSection, key, ""));
        if (line.empty())
            continue;
        XGMEMORY_ITEM* item = Add();
        std::string why;
        if (!item->Parse(line, &why)) {
            Remove(item);
            if (refused)
                refused->Refuse(kSection, key, kNotADefinitionLine);
            return;
        }
        if (why.empty())
            why = item->Refusal(true);
        if (!why.empty()) {
            if (refused)
                refused->Refuse(kSection, key, why);
            Remove(item);
        }
    }
}

void XGMEMORY_ITEM_LIST::SaveToIni(TFastIniFile* store) const
{
    if (!store)
        return;
    store->ClearSection(kSection);
    for (size_t i = 0; i < items_.size(); ++i)
        store->WriteString(kSection, std::to_string(i), items_[i]->ToLine());
    store->Modified = true;
}

XGMEMORY_ITEM* XGMEMORY_ITEM_LIST::FindByAddress(const uint8_t* body, size_t length) const
{
    for (const auto& item : items_)
        if (item->MatchesBody(body, length))
            return item.get();
    return nullptr;
}
