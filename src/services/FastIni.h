#pragma once
// The program's own INI store: a whole INI text file in memory, sections of
// key-value pairs looked up case-insensitively, written back whole when the
// store is destroyed after a change.
#include <memory>
#include <string>
#include <vector>

struct TIniParam {
    std::string Key;
    std::string Value;
};

class TIniSection {
public:
    explicit TIniSection(std::string name) : Name(std::move(name)) {}

    std::string Name;
    std::vector<TIniParam> Params;  // file order; new keys are appended

    // First key of that name, case ignored; null when missing.
    TIniParam* FindKey(const std::string& key);
    const TIniParam* FindKey(const std::string& key) const;
    bool ValueExists(const std::string& key) const { return FindKey(key) != nullptr; }
    std::string ReadString(const std::string& key, const std::string& defaultValue) const;
    int ReadInteger(const std::string& key, int defaultValue) const;
    // The integer when it lies in low..high; else, and when the key is
    // missing, the default.
    int ReadIntegerIn(const std::string& key, int low, int high, int defaultValue) const;
    bool ReadBool(const std::string& key, bool defaultValue) const;
    void WriteString(const std::string& key, const std::string& value);
    void WriteInteger(const std::string& key, int value);
    void WriteBool(const std::string& key, bool value);
    // True when the key was there.
    bool DeleteKey(const std::string& key);
    void Clear() { Params.clear(); }
};

class TFastIniFile {
public:
    // An empty store for the file, read at once unless doNotLoad is set.
    // Reading a file that does not exist creates it empty.
    explicit TFastIniFile(std::string fileName, bool doNotLoad = false);
    // Writes the file back when modified.
    ~TFastIniFile();
    TFastIniFile(const TFastIniFile&) = delete;
    TFastIniFile& operator=(const TFastIniFile&) = delete;

    bool SectionExists(const std::string& section) const;
    bool ValueExists(const std::string& section, const std::string& key) const;
    std::string ReadString(const std::string& section, const std::string& key,
                           const std::string& defaultValue) const;
    int ReadInteger(const std::string& section, const std::string& key, int defaultValue) const;
    // A setting with a range: a value outside low..high, like a missing
    // one, gives the default.
    int ReadIntegerIn(const std::string& section, const std::string& key, int low, int high,
                      int defaultValue) const;
    bool ReadBool(const std::string& section, const std::string& key, bool defaultValue) const;
    void WriteString(const std::string& section, const std::string& key, const std::string& value);
    void WriteInteger(const std::string& section, const std::string& key, int value);
    void WriteBool(const std::string& section, const std::string& key, bool value);
    void DeleteKey(const std::string& section, const std::string& key);
    void EraseSection(const std::string& section);
    void ClearSection(const std::string& section);
    void ReadSections(std::vector<std::string>& names) const;

    // First section of that name, case ignored; null when missing.
    TIniSection* FindSection(const std::string& section);
    const TIniSection* FindSection(const std::string& section) const;
    // The section, appended when missing.
    TIniSection& GetOrAddSection(const std::string& section);

    // Reads the file again, replacing what the store holds.
    void Load();
    // Writes the whole file now; true on success. The text goes to a
    // temporary file renamed over the old one, so a failed write leaves the
    // old file whole. Each key is written "key=value" with no blank around
    // "=", and a load takes everything after the first "=" as the value.
    bool UpdateFile();

    std::string FileName;
    bool Modified = false;
    bool Error = false;  // raised on any file failure, never cleared
    std::string ErrorReason;  // why the last failing read or write failed ("Permission denied")
    std::vector<std::unique_ptr<TIniSection>> Sections;  // file order
    // Numbers (from 1) of the lines the last load could not take: neither a
    // section, a key of one, a comment nor blank. A write leaves them out.
    std::vector<size_t> UnreadLines;

private:
    mutable size_t lastFound_ = size_t(-1);  // index of the section FindSection found last
};

// Names match with ASCII letter case ignored.
bool IniNamesEqual(const std::string& a, const std::string& b);
// The C library's decimal conversion: blanks, sign, digits up to the first other character.
int IniTextToInt(const std::string& text);
// The number at the start of the text fits in 32 bits (no digits read as 0,
// which fits).
bool IniTextFitsInt(const std::string& text);
