#include "services/XgTables.h"

#include "services/DataFiles.h"
#include "services/FastIni.h"
#include "services/Func.h"
#include "services/TextFunc.h"

#include <cstdio>

XGTABLES XgTables;

namespace {

constexpr int kHighestKey = 127;

}  // namespace

XGTABLES::XGTABLES() = default;

XGTABLES::~XGTABLES()
{
    Close();
}

bool XGTABLES::Open()
{
    Close();
    std::string path = FindDataFile(kFileName);
    if (path.empty())
        return false;
    store_ = std::make_unique<TFastIniFile>(path);
    return true;
}

void XGTABLES::Close()
{
    if (store_)
        store_->Modified = false;  // never written back behind the user's back
    store_.reset();
}

bool XGTABLES::Save()
{
    if (!store_)
        return false;
    store_->FileName = DataFolder + kFileName;
    return store_->UpdateFile();
}

void XGTABLES::RestoreDefaults()
{
    std::remove((DataFolder + kFileName).c_str());
    Close();
    Open();
}

bool XGTABLES::TableExists(const std::string& name) const
{
    return store_ && store_->SectionExists(name);
}

void XGTABLES::GetTableNames(std::vector<std::string>& names) const
{
    names.clear();
    if (store_)
        store_->ReadSections(names);
}

void XGTABLES::GetTableList(std::vector<std::string>& lines) const
{
    GetTableNames(lines);
    for (std::string& line : lines)
        line = line + " - " + GetHint(line);
}

std::string XGTABLES::Read(const std::string& name, const std::string& key) const
{
    return store_ ? store_->ReadString(name, key, "") : std::string();
}

void XGTABLES::Write(const std::string& name, const std::string& key, const std::string& text)
{
    if (store_)
        store_->WriteString(name, key, text);
}

std::string XGTABLES::GetHint(const std::string& name) const { return Read(name, "HINT"); }
void XGTABLES::SetHint(const std::string& name, const std::string& text) { Write(name, "HINT", text); }
std::string XGTABLES::GetUnit(const std::string& name) const { return Read(name, "UNIT"); }
void XGTABLES::SetUnit(const std::string& name, const std::string& text) { Write(name, "UNIT", text); }
std::string XGTABLES::GetNotFound(const std::string& name) const { return Read(name, "NOTFOUND"); }
void XGTABLES::SetNotFound(const std::string& name, const std::string& text) { Write(name, "NOTFOUND", text); }

std::string XGTABLES::GetValueText(const std::string& name, const std::string& key) const
{
    std::string text = Read(name, key);
    return text.empty() ? GetNotFound(name) : text;
}

int XGTABLES::FirstIndex(const std::string& name) const
{
    if (!store_)
        return -1;
    for (int n = 0; n <= kHighestKey; ++n)
        if (store_->ValueExists(name, std::to_string(n)))
            return n;
    return -1;
}

int XGTABLES::LastIndex(const std::string& name) const
{
    if (!store_)
        return -1;
    for (int n = kHighestKey; n >= 0; --n)
        if (store_->ValueExists(name, std::to_string(n)))
            return n;
    return -1;
}

void XGTABLES::GetLines(const std::string& name, std::vector<std::string>& lines) const
{
    lines.clear();
    if (!store_)
        return;
    for (int n = 0; n <= kHighestKey; ++n) {
        std::string key = std::to_string(n);
        if (store_->ValueExists(name, key))
            lines.push_back(key + "=" + store_->ReadString(name, key, ""));
    }
}

void XGTABLES::SetLines(const std::string& name, const std::vector<std::string>& lines)
{
    if (!store_)
        return;
    for (int n = 0; n <= kHighestKey; ++n)
        store_->DeleteKey(name, std::to_string(n));
    for (const std::string& line : lines) {
        size_t equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        std::string text = TrimControls(line.substr(equals + 1));
        if (text.empty())
            continue;
        store_->WriteString(name, std::to_string(IniTextToInt(line)), text);
    }
}

void XGTABLES::DeleteTable(const std::string& name)
{
    if (store_)
        store_->EraseSection(name);
}

std::vector<std::string> XGTABLES::DataKinds() const
{
    std::vector<std::string> kinds = {"LSB", "MSBLSB"};
    std::vector<std::string> tables;
    GetTableNames(tables);
    kinds.insert(kinds.end(), tables.begin(), tables.end());
    return kinds;
}
