#pragma once
// Helpers of the chunk readers and writers over TMemStream, and the file
// access of the model's chunk formats.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "model/MemStream.h"

// Reads nothing and answers false unless all n bytes are there.
bool ReadStreamBytes(TMemStream& stream, void* buffer, size_t n);
inline bool ReadStreamByte(TMemStream& stream, uint8_t& value) { return stream.ReadByte(value); }
inline bool ReadStreamLongBE(TMemStream& stream, uint32_t& value) { return stream.ReadLongBE(value); }
inline void WriteStreamLongBE(TMemStream& stream, uint32_t value) { stream.WriteLongBE(value); }
// The four bytes of a chunk id.
inline bool ReadStreamId(TMemStream& stream, char id[4]) { return ReadStreamBytes(stream, id, 4); }
inline void WriteStreamId(TMemStream& stream, const char* id) { stream.Write(id, 4); }
// Moves past n bytes; false (and no move) when fewer are left.
bool SkipStream(TMemStream& stream, size_t n);
// The bytes at the stream's position (Remaining() of them).
inline const uint8_t* StreamCurrent(const TMemStream& stream) { return stream.Data() + stream.Position(); }

// True when the 4 bytes are the id.
bool IsChunkId(const char id[4], const char* expected);

// Every failure of the file calls below can say why: reason, when given,
// receives the system's text for it ("Permission denied", "No space left on
// device", "Read-only file system" ...) and is cleared on success.

// The whole file; false when it cannot be opened or read.
bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& bytes, std::string* reason = nullptr);
// Replaces the file with the bytes so that a failure at any step leaves the
// old file whole. A symbolic link is followed: the file it points to is
// replaced and the link stays a link. An existing target without write
// permission for its owner (or for this user) is refused, even for root.
// The bytes go to a temporary file beside the target (".NAME.brevanto-tmp-"
// and a random part), synced, given the old file's owner and permissions,
// and renamed over the target; then the folder is synced (a failed folder
// sync is reported although the file is already replaced). Temporary files
// of the same target that an interrupted save left behind are removed first.
// True on success.
bool WriteFileBytesReplacing(const std::string& path, const uint8_t* data, size_t size,
                             std::string* reason = nullptr);
inline bool WriteFileBytesReplacing(const std::string& path, const std::vector<uint8_t>& bytes,
                                    std::string* reason = nullptr)
{
    return WriteFileBytesReplacing(path, bytes.data(), bytes.size(), reason);
}
// The start of the name of every temporary file a replacing write of the
// target uses, folder included ("/s/.Pop.sty.brevanto-tmp-").
std::string ReplacingWriteTempPrefix(const std::string& target);
