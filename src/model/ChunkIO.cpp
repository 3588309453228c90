#include "model/ChunkIO.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>
#include <sys/stat.h>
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

bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    bool ok = true;
    uint8_t buffer[65536];
    for (;;) {
        size_t got = std::fread(buffer, 1, sizeof buffer, file);
        bytes.insert(bytes.end(), buffer, buffer + got);
        if (got < sizeof buffer) {
            ok = !std::ferror(file);
            break;
        }
    }
    std::fclose(file);
    if (!ok)
        bytes.clear();
    return ok;
}

namespace {

std::string TempNameBeside(const std::string& path)
{
    static std::atomic<unsigned> counter{0};
    std::random_device random;
    char suffix[48];
    std::snprintf(suffix, sizeof suffix, ".~%08x%04x.tmp", unsigned(random()), counter++ & 0xFFFFu);
    return path + suffix;
}

}  // namespace

bool WriteFileBytesReplacing(const std::string& path, const uint8_t* data, size_t size)
{
    std::string temp;
    std::FILE* file = nullptr;
    // "x": never open a file some other writer has just created.
    for (int attempt = 0; attempt < 8 && !file; ++attempt) {
        temp = TempNameBeside(path);
        file = std::fopen(temp.c_str(), "wbx");
    }
    if (!file)
        return false;
    bool ok = size == 0 || std::fwrite(data, 1, size, file) == size;
    ok = std::fflush(file) == 0 && ok;
    // On disk before the rename, so a crash never leaves an empty target.
    ok = ::fsync(::fileno(file)) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    std::error_code error;
    if (ok) {
        // The new file keeps the permissions of the one it replaces.
        struct stat info {};
        if (::stat(path.c_str(), &info) == 0)
            ::chmod(temp.c_str(), info.st_mode & 07777);
        std::filesystem::rename(temp, path, error);
        ok = !error;
    }
    if (!ok)
        std::filesystem::remove(temp, error);
    return ok;
}
