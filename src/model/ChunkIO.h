#pragma once
// Byte streams for the style file's chunks: a bounded reader over bytes in
// memory and a growing writer. Every chunk reader and writer of the model
// works on these, so file access stays in one place (ReadFileBytes and
// WriteFileBytesReplacing below).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Reads from a block of bytes it does not own. A read that would pass the
// end reads nothing and answers false; the position then stays where it was.
class ChunkReader {
public:
    ChunkReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    explicit ChunkReader(const std::vector<uint8_t>& bytes) : data_(bytes.data()), size_(bytes.size()) {}

    bool ReadByte(uint8_t& value);
    bool ReadBytes(void* buffer, size_t n);
    bool ReadLongBE(uint32_t& value);
    // Four bytes of a chunk id.
    bool ReadId(char id[4]) { return ReadBytes(id, 4); }
    bool Skip(size_t n);

    size_t Position() const { return pos_; }
    size_t Size() const { return size_; }
    size_t Remaining() const { return size_ - pos_; }
    bool AtEnd() const { return pos_ >= size_; }
    const uint8_t* Current() const { return data_ + pos_; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

// Appends to a byte vector of its own.
class ChunkWriter {
public:
    void Byte(uint8_t value) { bytes_.push_back(value); }
    void Bytes(const void* data, size_t n);
    void LongBE(uint32_t value);
    void Id(const char* id) { Bytes(id, 4); }

    size_t Size() const { return bytes_.size(); }
    const std::vector<uint8_t>& Data() const { return bytes_; }
    std::vector<uint8_t> Take() { return std::move(bytes_); }

private:
    std::vector<uint8_t> bytes_;
};

// The stream helpers the chunk readers share.
inline bool ReadStreamByte(ChunkReader& stream, uint8_t& value) { return stream.ReadByte(value); }
inline bool ReadStreamBytes(ChunkReader& stream, void* buffer, size_t n) { return stream.ReadBytes(buffer, n); }
inline bool ReadStreamLongBE(ChunkReader& stream, uint32_t& value) { return stream.ReadLongBE(value); }
inline void WriteStreamLongBE(ChunkWriter& stream, uint32_t value) { stream.LongBE(value); }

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
