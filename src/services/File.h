#pragma once
// Thin file object: every call returns false on failure and keeps an error
// flag, nothing throws. Positions and sizes are 32-bit.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "model/ChunkIO.h"

class TFile {
public:
    enum class Access { Read, Write, ReadWrite };
    enum class Share { None, Read };  // kept for callers; this platform does not lock files
    enum class Disposition { CreateAlways, OpenExisting, OpenAlways };
    enum class Origin { Begin, Current, End };

    TFile() = default;
    TFile(const std::string& name, Access access, Disposition disposition, Share share = Share::None);
    virtual ~TFile();
    TFile(const TFile&) = delete;
    TFile& operator=(const TFile&) = delete;

    // False when a file is open already (it stays open) or the open fails.
    bool Open(const std::string& name, Access access, Disposition disposition, Share share = Share::None);
    bool Close();
    bool IsOpen() const { return fd_ >= 0; }

    // True only when all n bytes were read / written.
    bool Read(void* buffer, size_t n);
    bool Write(const void* buffer, size_t n);
    bool Seek(int32_t distance, Origin origin);
    bool SeekTo(int32_t position) { return Seek(position, Origin::Begin); }
    int32_t Position();
    int32_t Size();

    // The next text line without its line end (CR LF or LF). A line whose
    // text and line end do not fit in size - 1 bytes is refused (false).
    bool ReadLine(char* buffer, size_t size);
    // The rest of the file from the current position.
    bool ReadAll(std::string& text);

    bool Error = false;  // the last call failed
    int ErrorNumber = 0;  // the system's error number of that failure; 0 when it had none

protected:
    // Error and ErrorNumber (errno) from the outcome; true when it did not fail.
    bool SetError(bool failed);

    int fd_ = -1;
};

// Opened for writing at the end of the file, created when missing.
class TAppendFile : public TFile {
public:
    explicit TAppendFile(const std::string& name);
};

// Whole-file reads and replacing writes are the model's (the style's
// readers and writers use them too); these names serve the services.
// reason, when given, receives why a call failed (see model/ChunkIO.h).
inline bool WriteFileReplacing(const std::string& path, const void* data, size_t size,
                               std::string* reason = nullptr)
{
    return WriteFileBytesReplacing(path, static_cast<const uint8_t*>(data), size, reason);
}
inline bool WriteFileReplacing(const std::string& path, const std::vector<uint8_t>& bytes,
                               std::string* reason = nullptr)
{
    return WriteFileBytesReplacing(path, bytes, reason);
}
inline bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, std::string* reason = nullptr)
{
    return ReadFileBytes(path, bytes, reason);
}
bool FileExists(const std::string& path);
// Both names lead to one existing file (links and ".." resolved).
bool SameFile(const std::string& a, const std::string& b);
bool FolderExists(const std::string& path);
