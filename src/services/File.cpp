#include "services/File.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>

#include <filesystem>
#include <unistd.h>

namespace {

int OpenFlags(TFile::Access access, TFile::Disposition disposition)
{
    int flags = O_CLOEXEC;
    switch (access) {
    case TFile::Access::Read: flags |= O_RDONLY; break;
    case TFile::Access::Write: flags |= O_WRONLY; break;
    case TFile::Access::ReadWrite: flags |= O_RDWR; break;
    }
    switch (disposition) {
    case TFile::Disposition::CreateAlways: flags |= O_CREAT | O_TRUNC; break;
    case TFile::Disposition::OpenExisting: break;
    case TFile::Disposition::OpenAlways: flags |= O_CREAT; break;
    }
    return flags;
}

}  // namespace

bool TFile::SetError(bool failed)
{
    Error = failed;
    ErrorNumber = failed ? errno : 0;
    return !failed;
}

TFile::TFile(const std::string& name, Access access, Disposition disposition, Share share)
{
    Open(name, access, disposition, share);
}

TFile::~TFile()
{
    Close();
}

bool TFile::Open(const std::string& name, Access access, Disposition disposition, Share)
{
    if (IsOpen())
        return false;
    fd_ = ::open(name.c_str(), OpenFlags(access, disposition), 0666);
    return SetError(fd_ < 0);
}

bool TFile::Close()
{
    if (!IsOpen())
        return false;
    const bool failed = ::close(fd_) != 0;
    fd_ = -1;
    return SetError(failed);
}

bool TFile::Read(void* buffer, size_t n)
{
    if (!IsOpen())
        return false;
    auto* out = static_cast<char*>(buffer);
    size_t done = 0;
    errno = 0;  // the end of the file is a failure without an error number
    while (done < n) {
        ssize_t got = ::read(fd_, out + done, n - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += static_cast<size_t>(got);
    }
    return SetError(done != n);
}

bool TFile::Write(const void* buffer, size_t n)
{
    if (!IsOpen())
        return false;
    const auto* in = static_cast<const char*>(buffer);
    size_t done = 0;
    while (done < n) {
        ssize_t put = ::write(fd_, in + done, n - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put == 0)
            errno = ENOSPC;  // nothing more fits
        if (put <= 0)
            break;
        done += static_cast<size_t>(put);
    }
    return SetError(done != n);
}

bool TFile::Seek(int32_t distance, Origin origin)
{
    if (!IsOpen())
        return false;
    int whence = origin == Origin::Begin ? SEEK_SET : origin == Origin::Current ? SEEK_CUR : SEEK_END;
    off_t result = ::lseek(fd_, distance, whence);
    if (result > INT32_MAX)
        errno = EFBIG;
    return SetError(result < 0 || result > INT32_MAX);
}

int32_t TFile::Position()
{
    if (!IsOpen())
        return 0;
    off_t result = ::lseek(fd_, 0, SEEK_CUR);
    if (result > INT32_MAX)
        errno = EFBIG;
    return SetError(result < 0 || result > INT32_MAX) ? static_cast<int32_t>(result) : -1;
}

int32_t TFile::Size()
{
    if (!IsOpen())
        return 0;
    struct stat info {};
    if (::fstat(fd_, &info) != 0) {
        SetError(true);
        return -1;
    }
    if (info.st_size > INT32_MAX)
        errno = EFBIG;
    return SetError(info.st_size > INT32_MAX) ? static_cast<int32_t>(info.st_size) : -1;
}

bool TFile::ReadLine(char* buffer, size_t size)
{
    if (!IsOpen() || size < 2)
        return false;
    int32_t start = Position();
    if (start < 0)
        return false;
    ssize_t got;
    do {
        got = ::read(fd_, buffer, size - 1);
    } while (got < 0 && errno == EINTR);
    if (got == 0)
        errno = 0;  // the end of the file
    if (got <= 0)
        return SetError(true);
    buffer[got] = '\0';
    // The line ends after its first LF (a CR LF or a lone LF).
    char* lf = static_cast<char*>(std::memchr(buffer, '\n', static_cast<size_t>(got)));
    size_t consumed;
    if (lf) {
        consumed = static_cast<size_t>(lf - buffer) + 1;
    } else if (static_cast<size_t>(got) == size - 1) {
        errno = 0;  // the line does not fit
        return SetError(true);
    } else {
        consumed = static_cast<size_t>(got);  // last line without line end
    }
    buffer[consumed] = '\0';
    if (!SeekTo(start + static_cast<int32_t>(consumed)))
        return false;
    // A zero byte inside the line ends its text; the position is already past it.
    size_t length = std::strlen(buffer);
    for (int i = 0; i < 2 && length > 0 && (buffer[length - 1] == '\n' || buffer[length - 1] == '\r'); ++i)
        buffer[--length] = '\0';
    return SetError(false);
}

bool TFile::ReadAll(std::string& text)
{
    text.clear();
    if (!IsOpen())
        return false;
    char chunk[65536];
    for (;;) {
        ssize_t got = ::read(fd_, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return SetError(true);
        if (got == 0)
            break;
        text.append(chunk, static_cast<size_t>(got));
    }
    return SetError(false);
}

TAppendFile::TAppendFile(const std::string& name)
{
    if (Open(name, Access::Write, Disposition::OpenAlways))
        Seek(0, Origin::End);
}

bool SameFile(const std::string& a, const std::string& b)
{
    std::error_code error;
    return std::filesystem::equivalent(a, b, error);
}

bool FileExists(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool FolderExists(const std::string& path)
{
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}
