/*
 * Keeps a byte vector and one position shared by reads and writes. Reads copy only what lies
 * between the position and the end and report how much that was. Writes go through Reserve, which
 * zero-extends the vector when the position plus the count runs past its size.
 */
#include "model/MemStream.h"

#include "model/ChunkIO.h"

#include <cstring>

TMemStream::TMemStream(const void* data, size_t n)
    : bytes_(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + n)
{
}

size_t TMemStream::Read(void* buffer, size_t n)
{
    // The count is clamped to Remaining, which is 0 when the position stands past the end.
    const size_t count = n < Remaining() ? n : Remaining();
    if (count > 0) {
        std::memcpy(buffer, bytes_.data() + pos_, count);
        pos_ += count;
    }
    return count;
}

bool TMemStream::ReadByte(uint8_t& value)
{
    if (pos_ >= bytes_.size()) return false;
    value = bytes_[pos_++];
    return true;
}

bool TMemStream::ReadLongBE(uint32_t& value)
{
    if (Remaining() < 4) return false;
    const uint8_t* p = bytes_.data() + pos_;
    // Big-endian: bytes 00 00 01 E0 give 480.
    value = (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
    pos_ += 4;
    return true;
}

uint8_t* TMemStream::Reserve(size_t n)
{
    // resize zero-fills any gap between the old end and a position set beyond it.
    if (pos_ + n > bytes_.size()) bytes_.resize(pos_ + n);
    // The pointer stays valid only until the vector next grows.
    uint8_t* at = bytes_.data() + pos_;
    pos_ += n;
    return at;
}

void TMemStream::Write(const void* data, size_t n)
{
    // Returning early keeps a null data pointer out of memcpy when there is nothing to write.
    if (n == 0) return;
    std::memcpy(Reserve(n), data, n);
}

void TMemStream::WriteLongBE(uint32_t value)
{
    const uint8_t bytes[4] = {uint8_t(value >> 24), uint8_t(value >> 16), uint8_t(value >> 8),
                              uint8_t(value)};
    Write(bytes, 4);
}

void TMemStream::Clear()
{
    bytes_.clear();
    pos_ = 0;
}

bool TMemStream::LoadFromFile(const std::string& path)
{
    std::vector<uint8_t> bytes;
    // The stream is replaced only after the whole file was read; a failed read leaves it as it
    // was.
    if (!ReadFileBytes(path, bytes)) return false;
    bytes_ = std::move(bytes);
    pos_ = 0;
    return true;
}
