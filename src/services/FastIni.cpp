#include "services/FastIni.h"

#include "services/File.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <system_error>

namespace {

// The name an empty section name stands for.
const char* const kUnnamedSection = "NONAMED";

std::string SectionName(const std::string& name)
{
    return name.empty() ? std::string(kUnnamedSection) : name;
}

// Keys and values are one line in the file: a CR or LF inside them would
// start a new line, so each becomes a blank.
std::string SingleLine(std::string text)
{
    for (char& c : text)
        if (c == '\r' || c == '\n')
            c = ' ';
    return text;
}

std::string TrimRightBlanks(const std::string& text)
{
    size_t end = text.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

}  // namespace

bool IniNamesEqual(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    // ASCII letters only, and no call into the locale per character: the
    // XG definitions look names up many thousands of times at start-up.
    const auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c | 0x20) : c; };
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(static_cast<unsigned char>(a[i])) != lower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

namespace {

// The number at the start of the text as the C library reads it, saturated
// beyond what 32 bits hold on either side, so a caller can tell that it did
// not fit.
long long LeadingNumber(const std::string& text)
{
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > static_cast<long long>(INT_MAX) + 2)
            value = static_cast<long long>(INT_MAX) + 2;
    }
    if (negative)
        value = -value;
    return value;
}

}  // namespace

int IniTextToInt(const std::string& text)
{
    // Saturated like strtol.
    return static_cast<int>(std::clamp<long long>(LeadingNumber(text), INT_MIN, INT_MAX));
}

bool IniTextFitsInt(const std::string& text)
{
    const long long value = LeadingNumber(text);
    return value >= INT_MIN && value <= INT_MAX;
}

int TIniSection::ReadIntegerIn(const std::string& key, int low, int high, int defaultValue) const
{
    const TIniParam* param = FindKey(key);
    if (!param || !IniTextFitsInt(param->Value))
        return defaultValue;
    const int value = IniTextToInt(param->Value);
    return value >= low && value <= high ? value : defaultValue;
}

int TFastIniFile::ReadIntegerIn(const std::string& section, const std::string& key, int low, int high,
                                int defaultValue) const
{
    const TIniSection* s = FindSection(section);
    return s ? s->ReadIntegerIn(key, low, high, defaultValue) : defaultValue;
}

// ---- TIniSection ----------------------------------------------------------

TIniParam* TIniSection::FindKey(const std::string& key)
{
    for (auto& param : Params)
        if (IniNamesEqual(param.Key, key))
            return &param;
    return nullptr;
}

const TIniParam* TIniSection::FindKey(const std::string& key) const
{
    return const_cast<TIniSection*>(this)->FindKey(key);
}

std::string TIniSection::ReadString(const std::string& key, const std::string& defaultValue) const
{
    const TIniParam* param = FindKey(key);
    return param ? param->Value : defaultValue;
}

int TIniSection::ReadInteger(const std::string& key, int defaultValue) const
{
    const TIniParam* param = FindKey(key);
    return param ? IniTextToInt(param->Value) : defaultValue;
}

bool TIniSection::ReadBool(const std::string& key, bool defaultValue) const
{
    const TIniParam* param = FindKey(key);
    return param ? IniTextToInt(param->Value) != 0 : defaultValue;
}

void TIniSection::WriteString(const std::string& key, const std::string& value)
{
    if (TIniParam* param = FindKey(key))
        param->Value = SingleLine(value);
    else
        Params.push_back({SingleLine(key), SingleLine(value)});
}

void TIniSection::WriteInteger(const std::string& key, int value)
{
    WriteString(key, std::to_string(value));
}

void TIniSection::WriteBool(const std::string& key, bool value)
{
    WriteString(key, value ? "1" : "0");
}

bool TIniSection::DeleteKey(const std::string& key)
{
    for (auto it = Params.begin(); it != Params.end(); ++it) {
        if (IniNamesEqual(it->Key, key)) {
            Params.erase(it);
            return true;
        }
    }
    return false;
}

// ---- TFastIniFile ---------------------------------------------------------

TFastIniFile::TFastIniFile(std::string fileName, bool doNotLoad) : FileName(std::move(fileName))
{
    if (!doNotLoad)
        Load();
}

TFastIniFile::~TFastIniFile()
{
    if (Modified)
        UpdateFile();
}

TIniSection* TFastIniFile::FindSection(const std::string& section)
{
    std::string name = SectionName(section);
    // Readers ask for the keys of one section after another: the section
    // found last is tried first. Erasing or loading forgets it, so it is
    // always the first section of its name.
    if (lastFound_ < Sections.size() && IniNamesEqual(Sections[lastFound_]->Name, name))
        return Sections[lastFound_].get();
    for (size_t i = 0; i < Sections.size(); ++i)
        if (IniNamesEqual(Sections[i]->Name, name)) {
            lastFound_ = i;
            return Sections[i].get();
        }
    return nullptr;
}

const TIniSection* TFastIniFile::FindSection(const std::string& section) const
{
    return const_cast<TFastIniFile*>(this)->FindSection(section);
}

TIniSection& TFastIniFile::GetOrAddSection(const std::string& section)
{
    if (TIniSection* found = FindSection(section))
        return *found;
    Sections.push_back(std::make_unique<TIniSection>(SingleLine(SectionName(section))));
    return *Sections.back();
}

bool TFastIniFile::SectionExists(const std::string& section) const
{
    return FindSection(section) != nullptr;
}

bool TFastIniFile::ValueExists(const std::string& section, const std::string& key) const
{
    const TIniSection* s = FindSection(section);
    return s && s->ValueExists(key);
}

std::string TFastIniFile::ReadString(const std::string& section, const std::string& key,
                                     const std::string& defaultValue) const
{
    const TIniSection* s = FindSection(section);
    return s ? s->ReadString(key, defaultValue) : defaultValue;
}

int TFastIniFile::ReadInteger(const std::string& section, const std::string& key, int defaultValue) const
{
    const TIniSection* s = FindSection(section);
    return s ? s->ReadInteger(key, defaultValue) : defaultValue;
}

bool TFastIniFile::ReadBool(const std::string& section, const std::string& key, bool defaultValue) const
{
    const TIniSection* s = FindSection(section);
    return s ? s->ReadBool(key, defaultValue) : defaultValue;
}

void TFastIniFile::WriteString(const std::string& section, const std::string& key, const std::string& value)
{
    GetOrAddSection(section).WriteString(key, value);
    Modified = true;
}

void TFastIniFile::WriteInteger(const std::string& section, const std::string& key, int value)
{
    WriteString(section, key, std::to_string(value));
}

void TFastIniFile::WriteBool(const std::string& section, const std::string& key, bool value)
{
    WriteString(section, key, value ? "1" : "0");
}

void TFastIniFile::DeleteKey(const std::string& section, const std::string& key)
{
    TIniSection* s = FindSection(section);
    if (!s)
        return;
    s->DeleteKey(key);
    if (s->Params.empty())
        EraseSection(section);
    Modified = true;
}

void TFastIniFile::EraseSection(const std::string& section)
{
    std::string name = SectionName(section);
    for (auto it = Sections.begin(); it != Sections.end(); ++it) {
        if (IniNamesEqual((*it)->Name, name)) {
            Sections.erase(it);
            lastFound_ = size_t(-1);
            Modified = true;
            return;
        }
    }
}

void TFastIniFile::ClearSection(const std::string& section)
{
    if (TIniSection* s = FindSection(section)) {
        s->Clear();
        Modified = true;
    }
}

void TFastIniFile::ReadSections(std::vector<std::string>& names) const
{
    names.clear();
    for (const auto& s : Sections)
        names.push_back(s->Name);
}

void TFastIniFile::Load()
{
    Sections.clear();
    UnreadLines.clear();
    lastFound_ = size_t(-1);
    Modified = false;

    TFile file(FileName, TFile::Access::Read, TFile::Disposition::OpenAlways);
    if (!file.IsOpen()) {
        Error = true;
        ErrorReason = std::generic_category().message(file.ErrorNumber);
        return;
    }
    std::string text;
    if (!file.ReadAll(text)) {
        Error = true;  // keep what could be read
        ErrorReason = std::generic_category().message(file.ErrorNumber);
    }
    file.Close();

    TIniSection* current = nullptr;
    size_t pos = 0;
    size_t lineNumber = 0;
    while (pos < text.size()) {
        // Lines of any length are taken whole, so nothing is lost when the
        // store is written back.
        size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;

        while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
            line.pop_back();
        size_t start = line.find_first_not_of(' ');
        if (start == std::string::npos)
            continue;
        std::string rest = line.substr(start);
        if (rest[0] == ';')
            continue;
        if (rest[0] == '[') {
            size_t close = rest.find(']', 1);
            if (close != std::string::npos && close > 1) {
                Sections.push_back(std::make_unique<TIniSection>(rest.substr(1, close - 1)));
                current = Sections.back().get();
            } else {
                UnreadLines.push_back(lineNumber);
            }
            continue;
        }
        size_t equals = rest.find('=');
        if (!current || equals == std::string::npos || equals == 0) {
            UnreadLines.push_back(lineNumber);
            continue;
        }
        // The value is everything after the first "=", blanks included, so
        // a value reads back exactly as it was written; the number readers
        // skip the blanks themselves.
        current->Params.push_back({TrimRightBlanks(rest.substr(0, equals)), rest.substr(equals + 1)});
    }
}

bool TFastIniFile::UpdateFile()
{
    std::string text;
    for (const auto& s : Sections) {
        text += "[" + s->Name + "]\r\n";
        for (const auto& param : s->Params)
            text += param.Key + "=" + param.Value + "\r\n";
    }
    if (!WriteFileReplacing(FileName, text.data(), text.size(), &ErrorReason)) {
        Error = true;
        return false;
    }
    Modified = false;
    return true;
}
