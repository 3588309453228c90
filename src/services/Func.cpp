#include "services/Func.h"

#include "services/FastIni.h"
#include "services/File.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

#include <cctype>
#include <climits>
#include <filesystem>
#include <unistd.h>

std::string DataFolder;
TFastIniFile* SettingsIni = nullptr;

namespace {

std::string exeFolderOverride;

std::string WithSlash(std::string folder)
{
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

std::string ExecutablePath()
{
    char path[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return {};
    return std::string(path, static_cast<size_t>(n));
}

bool StartsWithNoCase(const std::string& text, const std::string& prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

}  // namespace

std::string ProgramBaseName()
{
    return std::filesystem::path(ExecutablePath()).stem().string();
}

std::string GetExeFolder()
{
    if (!exeFolderOverride.empty())
        return exeFolderOverride;
    std::string folder = std::filesystem::path(ExecutablePath()).parent_path().string();
    std::string result = WithSlash(folder);
    size_t dot = result.find("/./");
    if (dot != std::string::npos)
        result.erase(dot, 2);
    return result;
}

void SetExeFolderOverride(const std::string& folder)
{
    exeFolderOverride = WithSlash(folder);
}

std::string GetDataFolder(const std::string& name)
{
    std::string base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).toStdString();
    std::string folder;
    if (!base.empty()) {
        folder = WithSlash(base) + (name.empty() ? ProgramBaseName() : name) + "/";
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
    }
    if (!FolderExists(folder))
        folder = GetExeFolder();
    return folder;
}

void SettleDataFolder(const std::vector<std::string>& args)
{
    DataFolder.clear();
    if (args.size() >= 2 && IsDataFolderOption(args[0]) && !args[1].empty()) {
        std::string folder = args[1];
        if (IniNamesEqual(folder, "app"))
            folder = GetExeFolder();
        if (FolderExists(folder))
            DataFolder = WithSlash(folder);
    }
    if (DataFolder.empty())
        DataFolder = GetDataFolder("Brevanto");
}

bool IsDataFolderOption(const std::string& parameter)
{
    return StartsWithNoCase(parameter, "-path");
}

std::string DataFilePath(const std::string& fileName)
{
    return DataFolder + fileName;
}

std::string DefaultSettingsPath()
{
    return DataFolder + ProgramBaseName() + ".ini";
}

void OpenSettings(const std::string& fileName)
{
    SettingsIni = new TFastIniFile(fileName.empty() ? DefaultSettingsPath() : DataFolder + fileName);
}

void CloseSettings()
{
    delete SettingsIni;
    SettingsIni = nullptr;
}

uint32_t SwapLong(uint32_t value)
{
    return ((value & 0xFFu) << 24) | ((value & 0xFF00u) << 8) | ((value >> 8) & 0xFF00u) | (value >> 24);
}

uint32_t ReadLongBE(const uint8_t* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

void WriteLongBE(uint8_t* p, uint32_t value)
{
    p[0] = uint8_t(value >> 24);
    p[1] = uint8_t(value >> 16);
    p[2] = uint8_t(value >> 8);
    p[3] = uint8_t(value);
}

int TextToInt(const std::string& text)
{
    return IniTextToInt(text);
}

std::string IntToText(int value)
{
    return std::to_string(value);
}

ProgramVersion GetProgramVersion()
{
    return {BREVANTO_VERSION_MAJOR, BREVANTO_VERSION_MINOR, BREVANTO_VERSION_PATCH, 0};
}

bool GetFileVersion(const std::string& fileName, ProgramVersion& version)
{
    std::error_code ec;
    const bool own = fileName.empty() || std::filesystem::equivalent(fileName, ExecutablePath(), ec);
    version = own ? GetProgramVersion() : ProgramVersion{0, 0, 0, 0};
    return own;
}
