#include "services/DataFiles.h"

#include "services/FastIni.h"
#include "services/File.h"
#include "services/Func.h"

#include <filesystem>
#include <system_error>

std::string FindFileInFolder(const std::string& folder, const std::string& fileName)
{
    if (folder.empty() || fileName.empty())
        return {};
    std::string exact = folder + fileName;
    if (FileExists(exact))
        return exact;
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    if (ec)
        return {};
    for (const auto& entry : it) {
        std::string name = entry.path().filename().string();
        if (IniNamesEqual(name, fileName) && entry.is_regular_file(ec))
            return folder + name;
    }
    return {};
}

std::string FindDataFile(const std::string& fileName)
{
    std::string found = FindFileInFolder(DataFolder, fileName);
    if (found.empty())
        found = FindFileInFolder(GetExeFolder(), fileName);
    return found;
}
