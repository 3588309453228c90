#include "model/ChunkIO.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

bool ReadStreamBytes(TMemStream& stream, void* buffer, size_t n)
{
    if (n > stream.Remaining())
        return false;
    return stream.Read(buffer, n) == n;
}

bool SkipStream(TMemStream& stream, size_t n)
{
    if (n > stream.Remaining())
        return false;
    stream.SetPosition(stream.Position() + n);
    return true;
}

bool IsChunkId(const char id[4], const char* expected)
{
    return std::memcmp(id, expected, 4) == 0;
}

namespace {

// The system's text for an error number: "Permission denied".
std::string ErrorText(int error)
{
    return std::generic_category().message(error);
}

// Records why a call failed and answers false.
bool Fail(std::string* reason, int error)
{
    if (reason)
        *reason = ErrorText(error);
    return false;
}

bool Succeed(std::string* reason)
{
    if (reason)
        reason->clear();
    return true;
}

}  // namespace

bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& bytes, std::string* reason)
{
    bytes.clear();
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return Fail(reason, errno);
    int error = 0;
    uint8_t buffer[65536];
    for (;;) {
        size_t got = std::fread(buffer, 1, sizeof buffer, file);
        bytes.insert(bytes.end(), buffer, buffer + got);
        if (got < sizeof buffer) {
            if (std::ferror(file))
                error = errno ? errno : EIO;
            break;
        }
    }
    std::fclose(file);
    if (error) {
        bytes.clear();
        return Fail(reason, error);
    }
    return Succeed(reason);
}

namespace {

namespace fs = std::filesystem;

// Linux follows at most 40 links in one path; so do we.
constexpr int kMaxLinkHops = 40;
// A temporary name must stay within the 255 bytes a file name may have.
constexpr size_t kMaxNameInTempName = 200;

// The file a path names with its symbolic links followed; a link to a file
// that does not exist yet names that file. 0, or the error number.
int ResolveLinks(std::string path, std::string& resolved)
{
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            resolved = path;
            return 0;
        }
        std::error_code error;
        fs::path link = fs::read_symlink(path, error);
        if (error)
            return error.value();
        path = link.is_absolute() ? link.string() : (fs::path(path).parent_path() / link).string();
    }
    return ELOOP;
}

std::string FolderOf(const std::string& path)
{
    std::string folder = fs::path(path).parent_path().string();
    return folder.empty() ? std::string(".") : folder;
}

std::string TempPrefixOf(const std::string& resolvedTarget)
{
    const fs::path target(resolvedTarget);
    const std::string name = target.filename().string().substr(0, kMaxNameInTempName);
    return (target.parent_path() / ("." + name + ".brevanto-tmp-")).string();
}

// 0 when the target may be replaced (it may be missing), else why not. The
// owner's write bit is checked by hand: root could write anyway, and a
// rename never looks at the mode of the file it replaces.
int RefusalOf(const std::string& target, struct stat& info, bool& exists)
{
    exists = false;
    if (::stat(target.c_str(), &info) != 0)
        return errno == ENOENT ? 0 : errno;
    exists = true;
    if (S_ISDIR(info.st_mode))
        return EISDIR;
    if (!S_ISREG(info.st_mode))
        return EPERM;  // a device or pipe is never replaced by a plain file
    if ((info.st_mode & S_IWUSR) == 0)
        return EACCES;
    if (::access(target.c_str(), W_OK) != 0)
        return errno;
    return 0;
}

// A temporary file of an earlier save is abandoned when no writer holds its
// lock any more: a save that is still running keeps it locked.
void RemoveIfAbandoned(const std::string& path)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
        ::unlink(path.c_str());
    ::close(fd);
}

void RemoveAbandonedTemps(const std::string& prefix)
{
    const fs::path folder = FolderOf(prefix);
    const std::string namePrefix = fs::path(prefix).filename().string();
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (it->path().filename().string().rfind(namePrefix, 0) == 0)
            RemoveIfAbandoned(it->path().string());
    }
}

std::string RandomPart()
{
    static std::atomic<unsigned> counter{0};
    std::random_device random;
    char text[16];
    std::snprintf(text, sizeof text, "%08x%04x", unsigned(random()), counter++ & 0xFFFFu);
    return text;
}

// A new temporary file, open for writing and locked against removal as
// abandoned; -1 with errno set when none could be made.
int CreateTemp(const std::string& prefix, std::string& temp)
{
    for (int attempt = 0; attempt < 16; ++attempt) {
        temp = prefix + RandomPart();
        // O_EXCL: never open a file some other writer has just created.
        int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return -1;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
            ::close(fd);  // another save is removing it as abandoned
            continue;
        }
        struct stat info {};
        if (::fstat(fd, &info) == 0 && info.st_nlink == 0) {
            ::close(fd);  // removed between the create and the lock
            continue;
        }
        return fd;
    }
    errno = EEXIST;
    return -1;
}

// 0 when every byte was written, else the error number.
int WriteAll(int fd, const uint8_t* data, size_t size)
{
    size_t done = 0;
    while (done < size) {
        ssize_t put = ::write(fd, data + done, size - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0)
            return errno;
        if (put == 0)
            return ENOSPC;
        done += static_cast<size_t>(put);
    }
    return 0;
}

// The new file gets the owner, group and permissions of the one it replaces
// (the owner only where this user may give it).
void TakeOverAttributes(int fd, const struct stat& old)
{
    [[maybe_unused]] int ignored = ::fchown(fd, old.st_uid, old.st_gid);
    ::fchmod(fd, old.st_mode & 07777);
}

// Writes, syncs and closes the temporary file; 0 or the error number. The
// file is closed in every case.
int FillTemp(int fd, const uint8_t* data, size_t size, const struct stat* old)
{
    int error = WriteAll(fd, data, size);
    if (!error && old)
        TakeOverAttributes(fd, *old);
    // On disk before the rename, so a crash never leaves an empty target.
    if (!error && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && !error)
        error = errno;
    return error;
}

// The rename is on disk only when the folder's entry is.
int SyncFolder(const std::string& folder)
{
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    int error = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    // Some file systems cannot sync a folder; their entries are as safe as they get.
    return error == EINVAL || error == ENOTSUP ? 0 : error;
}

}  // namespace

std::string ReplacingWriteTempPrefix(const std::string& target)
{
    std::string resolved;
    if (ResolveLinks(target, resolved) != 0)
        resolved = target;
    return TempPrefixOf(resolved);
}

bool WriteFileBytesReplacing(const std::string& path, const uint8_t* data, size_t size, std::string* reason)
{
    std::string target;
    if (int error = ResolveLinks(path, target))
        return Fail(reason, error);
    struct stat old {};
    bool exists = false;
    if (int error = RefusalOf(target, old, exists))
        return Fail(reason, error);
    const std::string prefix = TempPrefixOf(target);
    RemoveAbandonedTemps(prefix);
    std::string temp;
    int fd = CreateTemp(prefix, temp);
    if (fd < 0)
        return Fail(reason, errno);
    int error = FillTemp(fd, data, size, exists ? &old : nullptr);
    if (!error && ::rename(temp.c_str(), target.c_str()) != 0)
        error = errno;
    if (error) {
        ::unlink(temp.c_str());
        return Fail(reason, error);
    }
    if (int syncError = SyncFolder(FolderOf(target)))
        return Fail(reason, syncError);
    return Succeed(reason);
}
