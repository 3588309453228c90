#pragma once
// The data folder, the settings store and the small services every window
// shares. Folder texts always end with "/".
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TFastIniFile;

// The data folder: working files and the settings file live there.
extern std::string DataFolder;
// The settings store of "Brevanto.ini" in the data folder; null while closed.
extern TFastIniFile* SettingsIni;

// The per-user data folder "<name>/" under the desktop's data location,
// created on demand; the program's folder when it cannot be had.
std::string GetDataFolder(const std::string& name);
// Settles DataFolder from the command line: "-path FOLDER" (option compared
// over five characters, case ignored; "app" = the program's folder) when
// that folder exists, else GetDataFolder("Brevanto"). A folder given after
// "-path" is never created.
void SettleDataFolder(const std::vector<std::string>& args);
// The parameter is the data folder option: it begins with "-path", letter
// case ignored.
bool IsDataFolderOption(const std::string& parameter);

// The program file's name without folder and extension.
std::string ProgramBaseName();
// The folder of the program file, ending with "/".
std::string GetExeFolder();
// Lets tests and tools name the program's folder when it is not the
// executable's (empty: back to the executable's folder).
void SetExeFolderOverride(const std::string& folder);

std::string DataFilePath(const std::string& fileName);
std::string DefaultSettingsPath();
// Opens SettingsIni on DataFolder + fileName (DefaultSettingsPath when empty).
void OpenSettings(const std::string& fileName);
// Frees SettingsIni, written back when changed.
void CloseSettings();

// The 32-bit value with its bytes reversed (chunk lengths are big-endian).
uint32_t SwapLong(uint32_t value);
// Big-endian 32-bit value at p (4 bytes).
uint32_t ReadLongBE(const uint8_t* p);
void WriteLongBE(uint8_t* p, uint32_t value);

// The C library's decimal conversion; 0 for no digits.
int TextToInt(const std::string& text);
std::string IntToText(int value);

// The program's version numbers, shown in the about box.
struct ProgramVersion {
    int Major, Minor, Release, Build;
};
ProgramVersion GetProgramVersion();
// The version of a program file: for this program's own file (or an empty
// name) the built-in numbers; false with all four 0 for any other file,
// whose version the program cannot read.
bool GetFileVersion(const std::string& fileName, ProgramVersion& version);
