#include "services/XgSysEx.h"

#include "model/HexFunc.h"
#include "model/OwnedItems.h"
#include "services/FastIni.h"
#include "services/File.h"
#include "services/XgParam.h"
#include "services/XgText.h"

#include <cctype>


namespace {

constexpr char kFlagLetters[] = {0, 'X', 'v', 'M', 'N', 'P', 'R'};

// One template character: its nibble and flag; false for a character that
// is neither a hex digit nor a placeholder letter.
bool ReadNibble(char c, uint8_t& nibble, uint8_t& flag)
{
    nibble = 0;
    flag = SYSEX_MSG::Fixed;
    switch (std::toupper(static_cast<unsigned char>(c))) {
    case 'X': flag = SYSEX_MSG::AnyValue; return true;
    case 'V': flag = SYSEX_MSG::Device; return true;
    case 'M': flag = SYSEX_MSG::Channel; return true;
    case 'N': flag = SYSEX_MSG::Note; return true;
    case 'P': flag = SYSEX_MSG::Part; return true;
    case 'R': flag = SYSEX_MSG::Controller; return true;
    default: nibble = HexDigitValue(c); return IsHexCharacter(c);
    }
}

bool ReadTemplateCell(const std::string& item, uint16_t& cell)
{
    uint8_t high, highFlag, low, lowFlag;
    if (item.size() != 2 || !ReadNibble(item[0], high, highFlag) || !ReadNibble(item[1], low, lowFlag))
        return false;
    cell = SYSEX_MSG::MakeCell(static_cast<uint8_t>(high << 4 | low), highFlag, lowFlag);
    return true;
}

char NibbleChar(uint8_t flag, uint8_t nibble)
{
    if (flag >= SYSEX_MSG::AnyValue && flag <= SYSEX_MSG::Controller)
        return kFlagLetters[flag];
    return "0123456789ABCDEF"[nibble & 0x0F];
}

std::string TemplateItemRefusal(size_t byte, const std::string& item)
{
    return "Byte " + std::to_string(byte) + " of the SysEx is neither hex nor a placeholder: \"" +
           ShownHexItem(item) + "\". Each byte is two characters, and a \",\" separates the bytes.";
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

bool SYSEX_MSG::Parse(const std::string& text, std::string* refusal)
{
    ClearCells();
    const auto refuse = [refusal](std::string why) {
        if (refusal)
            *refusal = std::move(why);
        return false;
    };
    std::vector<uint16_t> cells;
    // A trailing comma ends the text.
    for (size_t start = 0; start < text.size();) {
        const size_t comma = text.find(',', start);
        const size_t end = comma == std::string::npos ? text.size() : comma;
        const std::string item = text.substr(start, end - start);
        uint16_t cell = 0;
        if (!ReadTemplateCell(item, cell))
            return refuse(TemplateItemRefusal(cells.size() + 1, item));
        if (cells.size() == kMaxCells)
            return refuse("The SysEx holds more than " + std::to_string(kMaxCells) + " bytes.");
        cells.push_back(cell);
        start = end + 1;
    }
    if (cells.empty())
        return refuse("The SysEx holds no byte.");
    Cells = std::move(cells);
    return true;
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
           EnabledInOts == other.EnabledInOts && DataText() == other.DataText();
}

bool SYSEX_MSG::LoadFromIni(const TFastIniFile* store, const std::string& section)
{
    const TIniSection* keys = store ? store->FindSection(section) : nullptr;
    if (!keys || keys->Params.empty())
        return false;
    UnreadData.clear();
    UnreadKeys.clear();
    const std::string data = TrimControls(store->ReadString(section, "DATA", ""));
    if (!Parse(data)) {
        UnreadData = data;
        for (const TIniParam& param : keys->Params)
            UnreadKeys.emplace_back(param.Key, param.Value);
    }
    Name = TrimControls(store->ReadString(section, "NAME", ""));
    Hint = TrimControls(store->ReadString(section, "HINT", ""));
    Enabled = store->ReadBool(section, "ENABLE", true);
    EnabledInOts = store->ReadBool(section, "OTS", true);
    return true;
}

void SYSEX_MSG::SaveToIni(TFastIniFile* store, const std::string& section) const
{
    store->ClearSection(section);
    if (IsUnread() && !UnreadKeys.empty()) {
        TIniSection& keys = store->GetOrAddSection(section);
        for (const auto& [key, value] : UnreadKeys)
            keys.Params.push_back(TIniParam{key, value});
        return;
    }
    store->WriteString(section, "DATA", DataText());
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

void SYSEX_MSG_LIST::LoadFromFile(const std::string& path, std::vector<std::string>* unread,
                                  std::vector<std::string>* refused)
{
    Clear();
    ReadFault.clear();
    if (path.empty() || !FileExists(path))
        return;
    TFastIniFile store(path);
    XgRefusedLines refusals{path.substr(path.find_last_of("/\\") + 1), {}};
    refusals.RefuseUnreadText(store);
    for (int n = 0;; ++n) {
        std::string section = std::to_string(n);
        if (!store.SectionExists(section)) {
            // The sections after a gap are not read: the user learns it, and
            // a save over the file knows.
            if (HasNumberedSectionAfter(store, n))
                refusals.Refuse(section, "", "missing; the entries after it are not read");
            break;
        }
        SYSEX_MSG* message = Add();
        if (!message->LoadFromIni(&store, section))
            Remove(message);
        else if (message->IsUnread() && unread)
            unread->push_back("[" + section + "] " + message->Name);
    }
    if (!refusals.Texts.empty())
        ReadFault = refusals.Texts.front();
    if (refused)
        refused->insert(refused->end(), refusals.Texts.begin(), refusals.Texts.end());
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
