#include "services/XgSysEx.h"

#include "model/HexFunc.h"
#include "model/OwnedItems.h"
#include "services/FastIni.h"
#include "services/File.h"
#include "services/XgText.h"

#include <cctype>


namespace {

constexpr char kFlagLetters[] = {0, 'X', 'v', 'M', 'N', 'P', 'R'};

// One template character: its nibble and flag. Anything that is neither a
// hex digit nor a placeholder letter reads as the digit 0.
void ReadNibble(char c, uint8_t& nibble, uint8_t& flag)
{
    nibble = 0;
    flag = SYSEX_MSG::Fixed;
    switch (std::toupper(static_cast<unsigned char>(c))) {
    case 'X': flag = SYSEX_MSG::AnyValue; return;
    case 'V': flag = SYSEX_MSG::Device; return;
    case 'M': flag = SYSEX_MSG::Channel; return;
    case 'N': flag = SYSEX_MSG::Note; return;
    case 'P': flag = SYSEX_MSG::Part; return;
    case 'R': flag = SYSEX_MSG::Controller; return;
    default: nibble = HexDigitValue(c); return;
    }
}

char NibbleChar(uint8_t flag, uint8_t nibble)
{
    if (flag >= SYSEX_MSG::AnyValue && flag <= SYSEX_MSG::Controller)
        return kFlagLetters[flag];
    return "0123456789ABCDEF"[nibble & 0x0F];
}

}  // namespace

// ---- SYSEX_MSG -------------------------------------------------------------

std::string SYSEX_MSG::ToText() const
{
    std::string text;
    for (size_t i = 0; i < Cells.size(); ++i) {
        const uint16_t cell = Cells[i];
        if (i)
            text += ',';
        text += NibbleChar(HighFlag(cell), CellValue(cell) >> 4);
        text += NibbleChar(LowFlag(cell), CellValue(cell) & 0x0F);
    }
    return text;
}

bool SYSEX_MSG::Parse(const std::string& text)
{
    ClearCells();
    size_t pos = 0;
    while (pos < text.size()) {
        if (pos + 1 >= text.size())  // a cell needs two characters
            break;
        uint8_t high, highFlag, low, lowFlag;
        ReadNibble(text[pos], high, highFlag);
        ReadNibble(text[pos + 1], low, lowFlag);
        Cells.push_back(MakeCell(static_cast<uint8_t>(high << 4 | low), highFlag, lowFlag));
        pos += 2;
        if (pos == text.size())
            return true;
        if (text[pos] != ',' || (CellCount() == kMaxCells && pos + 1 < text.size()))
            break;
        ++pos;
        if (pos == text.size())
            return true;
    }
    ClearCells();
    return false;
}

bool SYSEX_MSG::Matches(const uint8_t* body, size_t length) const
{
    // A template without cells (one that did not parse) matches nothing.
    if (Cells.empty() || length != Cells.size() || !body)
        return false;
    for (size_t i = 0; i < length; ++i) {
        const uint16_t cell = Cells[i];
        const uint8_t value = CellValue(cell);
        if (HighFlag(cell) == Fixed && (body[i] & 0xF0) != (value & 0xF0))
            return false;
        if (LowFlag(cell) == Fixed && (body[i] & 0x0F) != (value & 0x0F))
            return false;
    }
    return true;
}

bool SYSEX_MSG::HasFlag(uint8_t flag) const
{
    for (uint16_t cell : Cells)
        if (HighFlag(cell) == flag || LowFlag(cell) == flag)
            return true;
    return false;
}

bool SYSEX_MSG::Equals(const SYSEX_MSG& other) const
{
    return Name == other.Name && Hint == other.Hint && Enabled == other.Enabled &&
           EnabledInOts == other.EnabledInOts && ToText() == other.ToText();
}

bool SYSEX_MSG::LoadFromIni(const TFastIniFile* store, const std::string& section)
{
    if (!store)
        return false;
    std::string data = TrimControls(store->ReadString(section, "DATA", ""));
    if (data.empty())
        return false;
    Parse(data);
    Name = TrimControls(store->ReadString(section, "NAME", ""));
    Hint = TrimControls(store->ReadString(section, "HINT", ""));
    Enabled = store->ReadBool(section, "ENABLE", true);
    EnabledInOts = store->ReadBool(section, "OTS", true);
    return true;
}

void SYSEX_MSG::SaveToIni(TFastIniFile* store, const std::string& section) const
{
    store->ClearSection(section);
    store->WriteString(section, "DATA", ToText());
    store->WriteString(section, "NAME", Name);
    if (!Hint.empty())
        store->WriteString(section, "HINT", Hint);
    if (!Enabled)
        store->WriteString(section, "ENABLE", "0");
    if (!EnabledInOts)
        store->WriteString(section, "OTS", "0");
}

// ---- SYSEX_MSG_LIST --------------------------------------------------------

SYSEX_MSG* SYSEX_MSG_LIST::Get(int index) const
{
    if (index < 0 || index >= Count())
        return nullptr;
    return items_[static_cast<size_t>(index)].get();
}

int SYSEX_MSG_LIST::IndexOf(const SYSEX_MSG* message) const
{
    return IndexOfOwnedItem(items_, message);
}

SYSEX_MSG* SYSEX_MSG_LIST::Add()
{
    items_.push_back(std::make_unique<SYSEX_MSG>());
    return items_.back().get();
}

SYSEX_MSG* SYSEX_MSG_LIST::Insert(int index)
{
    if (index < 0 || index >= Count())
        return Add();
    return items_.insert(items_.begin() + index, std::make_unique<SYSEX_MSG>())->get();
}

void SYSEX_MSG_LIST::Delete(int index)
{
    if (index >= 0 && index < Count())
        items_.erase(items_.begin() + index);
}

bool SYSEX_MSG_LIST::Move(int from, int to)
{
    return MoveOwnedItem(items_, from, to);
}

void SYSEX_MSG_LIST::GetNames(std::vector<std::string>& names) const
{
    names.clear();
    for (const auto& message : items_)
        names.push_back(message->Name);
}

SYSEX_MSG* SYSEX_MSG_LIST::FindMatch(const uint8_t* body, size_t length) const
{
    for (const auto& message : items_)
        if (message->Matches(body, length))
            return message.get();
    return nullptr;
}

void SYSEX_MSG_LIST::LoadFromFile(const std::string& path)
{
    Clear();
    if (path.empty() || !FileExists(path))
        return;
    TFastIniFile store(path);
    for (int n = 0;; ++n) {
        std::string section = std::to_string(n);
        if (!store.SectionExists(section))
            return;
        SYSEX_MSG* message = Add();
        if (!message->LoadFromIni(&store, section))
            Remove(message);
    }
}

bool SYSEX_MSG_LIST::SaveToFile(const std::string& path) const
{
    // A fresh store: the old file is not read, so nothing of it survives.
    TFastIniFile store(path, true);
    for (size_t i = 0; i < items_.size(); ++i)
        items_[i]->SaveToIni(&store, std::to_string(i));
    bool written = store.UpdateFile();
    store.Modified = false;  // a failed write is reported, not retried on the way out
    return written;
}
