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

// The whole file; false when it cannot be opened or read.
bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& bytes);
// Writes the bytes to a temporary file beside the target and renames it over
// the target only when every byte was written and the file closed cleanly,
// so a failed write leaves the old file whole. True on success.
bool WriteFileBytesReplacing(const std::string& path, const uint8_t* data, size_t size);
inline bool WriteFileBytesReplacing(const std::string& path, const std::vector<uint8_t>& bytes)
{
    return WriteFileBytesReplacing(path, bytes.data(), bytes.size());
}
