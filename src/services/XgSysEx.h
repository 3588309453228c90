#pragma once
// The SysEx catalogue of "xgsys.ini": named templates of System Exclusive
// messages. A template fixes some nibbles of a message body (the bytes after
// F0, F7 included) and leaves others as placeholders: a value typed in by
// the user, the device number, the MIDI channel, a note, a panel part or a
// controller. The catalogue names events, offers messages for insertion and
// marks events the user does not want (disabled, or disabled in OTS tracks).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class TFastIniFile;

class SYSEX_MSG {
public:
    static constexpr int kMaxCells = 256;
    // The placeholder flag of one nibble: 0 fixed, then the letters below.
    enum Flag : uint8_t { Fixed = 0, AnyValue = 1, Device = 2, Channel = 3, Note = 4, Part = 5, Controller = 6 };

    // One cell per body byte: the low byte holds the flags (high nibble for
    // the byte's high nibble), the high byte the fixed value.
    std::vector<uint16_t> Cells;
    std::string Name;
    std::string Hint;
    bool Enabled = true;       // "ENABLE"
    bool EnabledInOts = true;  // "OTS"
    // An entry of the file whose section gave no template ("DATA" missing,
    // empty or no template) keeps what the file held: it has no cells,
    // matches nothing, and is written back as it stood rather than emptied.
    std::string UnreadData;  // "DATA" as read
    // The section's keys as read, written back as they are while the entry
    // is not edited (an edit stores a new message, without them).
    std::vector<std::pair<std::string, std::string>> UnreadKeys;

    int CellCount() const { return static_cast<int>(Cells.size()); }
    static uint16_t MakeCell(uint8_t value, uint8_t highFlag, uint8_t lowFlag)
    {
        return static_cast<uint16_t>(value << 8 | (highFlag & 0x0F) << 4 | (lowFlag & 0x0F));
    }
    static uint8_t CellValue(uint16_t cell) { return static_cast<uint8_t>(cell >> 8); }
    static uint8_t HighFlag(uint16_t cell) { return static_cast<uint8_t>(cell >> 4 & 0x0F); }
    static uint8_t LowFlag(uint16_t cell) { return static_cast<uint8_t>(cell & 0x0F); }

    // "43,1v,4C,00,00,7E,00,F7".
    std::string ToText() const;
    // A template is bytes separated by ",", each two characters, a hex digit
    // or a placeholder letter. False (and no cells) when the text is none;
    // refusal then says why, naming the first item that is no byte.
    bool Parse(const std::string& text, std::string* refusal = nullptr);
    // Only an entry that did not read lacks cells: the window refuses a
    // template that does not parse.
    bool IsUnread() const { return Cells.empty(); }
    // The template as text, or for an unread entry "DATA" as the file held it.
    std::string DataText() const { return IsUnread() ? UnreadData : ToText(); }
    void ClearCells() { Cells.clear(); }
    // Same length as the template, every fixed nibble equal.
    bool Matches(const uint8_t* body, size_t length) const;

    bool HasX() const { return HasFlag(AnyValue); }
    bool HasV() const { return HasFlag(Device); }
    bool HasM() const { return HasFlag(Channel); }
    bool HasN() const { return HasFlag(Note); }
    bool HasP() const { return HasFlag(Part); }
    bool HasR() const { return HasFlag(Controller); }

    bool Equals(const SYSEX_MSG& other) const;
    bool Differs(const SYSEX_MSG& other) const { return !Equals(other); }

    // False only for a section without keys. A section whose "DATA" is
    // missing, empty or no template gives an unread entry (IsUnread).
    bool LoadFromIni(const TFastIniFile* store, const std::string& section);
    void SaveToIni(TFastIniFile* store, const std::string& section) const;

private:
    bool HasFlag(uint8_t flag) const;
};

class SYSEX_MSG_LIST {
public:
    static constexpr const char* kFileName = "xgsys.ini";

    int Count() const { return static_cast<int>(items_.size()); }
    SYSEX_MSG* Get(int index) const;
    int IndexOf(const SYSEX_MSG* message) const;
    SYSEX_MSG* Add();
    // Before index; an index outside the list appends.
    SYSEX_MSG* Insert(int index);
    void Delete(int index);
    void Remove(const SYSEX_MSG* message) { Delete(IndexOf(message)); }
    void Clear() { items_.clear(); }
    // A negative to means the last index; false when nothing moved.
    bool Move(int from, int to);
    void GetNames(std::vector<std::string>& names) const;
    // The first template, in list order, that matches the body; null when none.
    SYSEX_MSG* FindMatch(const uint8_t* body, size_t length) const;

    // Sections "0", "1", ... up to the first missing one; sections without
    // keys are skipped. A missing file gives an empty catalogue. unread
    // receives "[section] name" of every entry that did not read. What of
    // the file is not read (lines that are no INI lines, the sections after
    // a missing one) is named in refused, when given, and the first of it
    // in ReadFault.
    void LoadFromFile(const std::string& path, std::vector<std::string>* unread = nullptr,
                      std::vector<std::string>* refused = nullptr);
    // The whole catalogue through a temporary file renamed over path, so a
    // failed write leaves the old file whole; false when it failed.
    bool SaveToFile(const std::string& path) const;

    // Why the file last read did not read whole (the first part not read);
    // empty when it did, and once a save rewrote it.
    std::string ReadFault;

private:
    std::vector<std::unique_ptr<SYSEX_MSG>> items_;
};
