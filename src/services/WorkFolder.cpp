#include "services/WorkFolder.h"

#include "services/Func.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

std::string WorkFolder;
const char* const WorkFoldersName = "#work";

namespace {

namespace fs = std::filesystem;

// The lock file in each working folder. flock locks belong to the open
// file, not to a process id, so a reused process id cannot pass for the
// copy that held it, and the kernel lets the lock go when that copy ends.
const char* const kLockFileName = ".lock";

// The open lock file of this copy's folder; -1 while none is settled.
int heldLock = -1;
// The process that settled it: a child forked from this copy inherits the
// open file, and must not remove the folder of the copy it came from.
pid_t heldBy = -1;

// The names of the working files that hold the open style's data.
std::set<std::string> heldWorkFiles;

std::function<bool(const std::string&)> workFileRemoval;

fs::path FoldersUnder(const std::string& dataFolder)
{
    return fs::path(dataFolder) / WorkFoldersName;
}

// The lock file opened (made when missing) and locked without waiting;
// -1 when a live copy holds it or it cannot be opened (errno says why).
int LockFolder(const fs::path& folder)
{
    const std::string lock = (folder / kLockFileName).string();
    const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

// True when the lock file at its path is still the one fd holds: a copy
// clearing dead folders may have removed the folder between the open and
// the lock.
bool StillInPlace(int fd, const fs::path& folder)
{
    struct stat held {}, named {};
    const std::string lock = (folder / kLockFileName).string();
    return ::fstat(fd, &held) == 0 && ::stat(lock.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
}

std::string WithSlash(const fs::path& folder)
{
    std::string text = folder.string();
    if (text.empty() || text.back() != '/')
        text += '/';
    return text;
}

std::string ErrorText(int error)
{
    return error ? std::string(std::strerror(error)) : std::string();
}

}  // namespace

int ClearDeadWorkFolders(const std::string& dataFolder)
{
    std::error_code error;
    int removed = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(FoldersUnder(dataFolder), error)) {
        std::error_code ignored;
        if (!entry.is_directory(ignored) || entry.is_symlink(ignored))
            continue;
        // Our own lock is held by this process through another open file:
        // flock refuses it here as it refuses any live copy's.
        const int fd = LockFolder(entry.path());
        if (fd < 0)
            continue;
        fs::remove_all(entry.path(), ignored);
        ::close(fd);  // the lock is let go only after the folder is gone
        ++removed;
    }
    return removed;
}

bool SettleWorkFolder(std::string* reason)
{
    ReleaseWorkFolder();
    heldWorkFiles.clear();
    ClearDeadWorkFolders(DataFolder);
    const fs::path parent = FoldersUnder(DataFolder);
    const std::string pid = std::to_string(::getpid());
    int error = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path folder = parent / (attempt == 0 ? pid : pid + "-" + std::to_string(attempt));
        WorkFolder = WithSlash(folder);
        std::error_code made;
        fs::create_directories(folder, made);
        if (made) {
            error = made.value();
            break;
        }
        const int fd = LockFolder(folder);
        if (fd < 0) {
            error = errno;
            if (error == EWOULDBLOCK)
                continue;  // a live copy holds this name
            break;
        }
        if (!StillInPlace(fd, folder)) {
            ::close(fd);  // cleared under us by a copy starting now: the next name
            continue;
        }
        heldLock = fd;
        heldBy = ::getpid();
        if (reason)
            reason->clear();
        return true;
    }
    // A folder no copy makes: the working files fail to write and say so.
    WorkFolder = WithSlash(parent / (pid + "-unavailable"));
    if (reason)
        *reason = ErrorText(error ? error : EWOULDBLOCK);
    return false;
}

void ReleaseWorkFolder()
{
    if (heldLock >= 0) {
        std::error_code ignored;
        if (heldBy == ::getpid())
            fs::remove_all(WorkFolder, ignored);
        ::close(heldLock);
        heldLock = -1;
    }
    WorkFolder.clear();
    heldWorkFiles.clear();
}

std::string WorkFilePath(const std::string& fileName)
{
    return (WorkFolder.empty() ? DataFolder : WorkFolder) + fileName;
}

void HoldWorkFile(const std::string& fileName)
{
    heldWorkFiles.insert(fileName);
}

bool WorkFileHeld(const std::string& fileName)
{
    return heldWorkFiles.count(fileName) > 0;
}

bool RemoveWorkFile(const std::string& fileName)
{
    heldWorkFiles.erase(fileName);
    const std::string path = WorkFilePath(fileName);
    if (workFileRemoval)
        return workFileRemoval(path);
    std::error_code ignored;
    fs::remove(path, ignored);
    struct stat left {};
    return ::lstat(path.c_str(), &left) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

void SetWorkFileRemoval(std::function<bool(const std::string& path)> removal)
{
    workFileRemoval = std::move(removal);
}
