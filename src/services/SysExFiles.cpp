#include "services/SysExFiles.h"

#include "services/DataFiles.h"
#include "services/File.h"
#include "services/Func.h"
#include "services/XgSysEx.h"

#include <algorithm>

namespace {

// At most maximum bytes from the file's start; false when it cannot be opened.
bool ReadFileStart(const std::string& path, size_t maximum, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    TFile file;
    if (!file.Open(path, TFile::Access::Read, TFile::Disposition::OpenExisting))
        return false;
    const int32_t size = file.Size();
    if (size < 0)
        return false;
    bytes.resize(std::min(static_cast<size_t>(size), maximum));
    if (!bytes.empty() && !file.Read(bytes.data(), bytes.size())) {
        bytes.clear();
        return false;
    }
    return true;
}

}  // namespace

SyxReadResult ReadSyxFile(const std::string& path, std::vector<uint8_t>& body)
{
    body.clear();
    std::vector<uint8_t> bytes;
    // One byte more than a file may hold tells a file that is too long.
    if (!ReadFileStart(path, 1 + kMaxSyxBodyBytes + 1, bytes) || bytes.empty())
        return SyxReadResult::CannotRead;
    if (bytes[0] != 0xF0)
        return SyxReadResult::NotSysEx;
    if (bytes.size() > 1 + kMaxSyxBodyBytes)
        return SyxReadResult::TooLong;
    body.assign(bytes.begin() + 1, bytes.end());
    return SyxReadResult::Ok;
}

bool WriteSyxFile(const std::string& path, const std::vector<uint8_t>& body, std::string* reason)
{
    std::vector<uint8_t> bytes;
    bytes.reserve(body.size() + 1);
    bytes.push_back(0xF0);
    bytes.insert(bytes.end(), body.begin(), body.end());
    return WriteFileReplacing(path, bytes, reason);
}

SsiReadResult ReadSsiFile(const std::string& path, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    TFile file;
    if (!file.Open(path, TFile::Access::Read, TFile::Disposition::OpenExisting))
        return SsiReadResult::CannotOpen;
    const int32_t size = file.Size();
    if (size < 0 || static_cast<size_t>(size) > kMaxSsiBytes)
        return SsiReadResult::Unreadable;
    bytes.resize(static_cast<size_t>(size));
    if (!bytes.empty() && !file.Read(bytes.data(), bytes.size())) {
        bytes.clear();
        return SsiReadResult::Unreadable;
    }
    return SsiReadResult::Ok;
}

bool WriteSsiFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string* reason)
{
    return WriteFileReplacing(path, bytes, reason);
}

CatalogueFileResult ProvideSysExCatalogueFile(std::string& path, std::string* reason)
{
    const std::string fileName = SYSEX_MSG_LIST::kFileName;
    path = FindFileInFolder(DataFolder, fileName);
    if (!path.empty())
        return CatalogueFileResult::Ok;
    const std::string programCopy = FindFileInFolder(GetExeFolder(), fileName);
    if (programCopy.empty())
        return CatalogueFileResult::Missing;
    path = DataFolder + fileName;
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(programCopy, bytes, reason) || !WriteFileReplacing(path, bytes, reason))
        return CatalogueFileResult::CopyFailed;
    return CatalogueFileResult::Ok;
}
