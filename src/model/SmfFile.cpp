// Standard MIDI File reader and writer of MIDI_EVENT_LIST: format 0, one
// track. The reader works straight on the memory stream's bytes with a
// cursor and two limits (the stream's end and the track's end), so no byte
// past either is ever touched and every shortage becomes a result code.
#include <algorithm>
#include <cstring>

#include "model/ChunkIO.h"
#include "model/MemStream.h"
#include "model/MidiEvent.h"
#include "model/VarLen.h"

namespace {

bool IsPseudoMeta(uint8_t type)
{
    return type == 0xF8 || type == 0xFA || type == 0xFC || type == 0xFE;
}

// Meta types the reader accepts with a data block.
bool IsBlockMeta(uint8_t type)
{
    return type <= 0x09 || type == 0x20 || type == 0x21 || type == 0x7F || type == 0x2F ||
           type == 0x51 || type == 0x54 || type == 0x58 || type == 0x59;
}

constexpr uint8_t kHeaderId[4] = {'M', 'T', 'h', 'd'};
constexpr uint8_t kTrackId[4] = {'M', 'T', 'r', 'k'};

}  // namespace

// --------------------------------------------------------------------- read

class SmfReader {
public:
    SmfReader(MIDI_EVENT_LIST& list, TMemStream& stream)
        : list_(list), stream_(stream), data_(stream.Data()), pos_(stream.Position()), size_(stream.Size())
    {
    }

    int Run()
    {
        list_.Clear();
        list_.Tempo = 0;
        list_.RunningStatus = 0;
        list_.BytesLeft = 0;
        int code = ReadHeader();
        if (code == SMF_OK) code = ReadEvents();
        list_.RunningStatus = running_;
        stream_.SetPosition(pos_);
        return code;
    }

private:
    int ReadHeader()
    {
        if (pos_ >= size_) return SMF_MISSING_BYTE;
        limit_ = size_;
        uint8_t id[4];
        uint32_t length = 0;
        if (!ReadBytes(id, 4)) return SMF_MISSING_BYTE;
        if (std::memcmp(id, kHeaderId, 4) != 0) return SMF_WRONG_DATA;
        if (!ReadLong(length)) return SMF_MISSING_BYTE;
        if (length != 6) return SMF_WRONG_DATA;
        uint8_t header[6];
        if (!ReadBytes(header, 6)) return SMF_MISSING_BYTE;
        if (header[0] != 0 || header[1] != 0 || header[2] != 0 || header[3] != 1) return SMF_NOT_FORMAT_0;
        list_.Division = static_cast<uint16_t>((header[4] << 8) | header[5]);

        if (!ReadBytes(id, 4)) return SMF_MISSING_BYTE;
        if (std::memcmp(id, kTrackId, 4) != 0) return SMF_WRONG_DATA;
        if (!ReadLong(length)) return SMF_MISSING_BYTE;
        list_.TrackLength = length;
        trackEnd_ = chunkEnd_ = pos_ + length;
        SetLimit();
        // Room for the events of a track of this size at three bytes an
        // event (the smallest without running status), so the list is not
        // copied while it grows; the length is trusted only as far as the
        // stream backs it.
        list_.events_.reserve(std::min<size_t>(length, size_ - pos_) / 3 + 16);
        list_.marks_.reserve(list_.events_.capacity());
        return SMF_OK;
    }

    int ReadEvents()
    {
        for (;;) {
            if (pos_ >= trackEnd_) return Finish(SMF_OK);  // a track may end without FF 2F

            uint32_t delta = 0;
            const size_t deltaAt = pos_;
            for (;;) {
                if (pos_ >= limit_) return Finish(SMF_BAD_DELTA);
                const uint8_t b = data_[pos_++];
                delta = (delta << 7) | (b & 0x7F);
                if (b < 0x80) break;
            }
            // A time of more than four bytes holds more than 28 bits: taken,
            // it would wrap, and a save would write another time.
            if (pos_ - deltaAt > size_t(kVarLenMaxSize)) return Finish(SMF_WRONG_DATA);
            list_.GrowIfFull();
            MIDI_EVENT* event = list_.NewEvent();
            list_.Append(event);
            event->Delta = static_cast<int32_t>(delta);

            if (pos_ >= limit_) return Finish(SMF_MISSING_BYTE);
            uint8_t status = data_[pos_];
            if (status < 0x80)
                status = running_;  // running status: that byte is the first data byte
            else
                ++pos_;
            if (status != 0xFF) running_ = status;
            event->Status = status;

            if (status < 0x80) return Finish(SMF_UNKNOWN_STATUS);  // data byte and no running status
            if (status < 0xC0) {
                if (pos_ >= limit_) return Finish(SMF_MISSING_BYTE);
                event->Data1 = data_[pos_++];
                if (pos_ >= limit_) return Finish(SMF_MISSING_BYTE);
                event->Data2 = data_[pos_++];
            } else if (status < 0xE0) {
                if (pos_ >= limit_) return Finish(SMF_MISSING_BYTE);
                event->Data1 = data_[pos_++];
            } else if (status < 0xF0) {
                if (pos_ >= limit_) return Finish(SMF_MISSING_BYTE);
                event->Data1 = data_[pos_++] & 0x7F;
                if (pos_ >= limit_) return Finish(SMF_MISSING_BYTE);
                event->Data2 = data_[pos_++] & 0x7F;
            } else if (status == 0xF0) {
                const int code = ReadBlock(*event);
                if (code != SMF_OK) return Finish(code);
            } else if (status == 0xFF) {
                const int code = ReadMeta(*event);
                if (code != SMF_OK || ended_) return Finish(code);
            } else {
                return Finish(SMF_UNKNOWN_STATUS);
            }
        }
    }

    int ReadMeta(MIDI_EVENT& event)
    {
        if (pos_ >= limit_) return SMF_MISSING_BYTE;
        const uint8_t type = data_[pos_++];
        event.Data1 = type;
        if (IsPseudoMeta(type)) return SMF_OK;
        if (!IsBlockMeta(type)) return SMF_UNKNOWN_META;

        if (type == 0x2F && pos_ >= trackEnd_) {
            // A track length that stops right after FF 2F: its length byte is
            // still read.
            trackEnd_ = pos_ + 1;
            SetLimit();
        }
        const int code = ReadBlock(event);
        if (code != SMF_OK) return code;

        const uint32_t length = event.BlockLength();
        const uint8_t* block = event.Block();
        switch (type) {
        case 0x2F:
            ended_ = true;  // the stream stands right after the event
            trackEnd_ = pos_;
            break;
        case 0x51:
            if (length != 4 || block[0] != 0x03) return SMF_WRONG_DATA;
            list_.Tempo = (uint32_t(block[1]) << 16) | (uint32_t(block[2]) << 8) | block[3];
            break;
        case 0x54:
            if (length != 6) return SMF_WRONG_DATA;
            break;
        case 0x58:
            if (length != 5) return SMF_WRONG_DATA;
            if (event.BodyLength() > 0) list_.Numerator = event.Body()[0];
            break;
        case 0x59:
            if (length != 3) return SMF_WRONG_DATA;
            break;
        default:
            break;
        }
        return SMF_OK;
    }

    // The length prefix and the body it counts; together at most
    // DataBufferSize bytes, the size every editor of a block works with.
    int ReadBlock(MIDI_EVENT& event)
    {
        const size_t start = pos_;
        uint64_t length = 0;
        for (;;) {
            if (pos_ >= limit_ || pos_ - start >= DataBufferSize) return SMF_MISSING_BYTE;
            const uint8_t b = data_[pos_++];
            length = std::min<uint64_t>((length << 7) | (b & 0x7F), uint64_t(1) << 40);
            if (b < 0x80) break;
        }
        const size_t prefix = pos_ - start;
        // A whole length of more than four bytes is no length of the
        // standard's; one that runs past the buffer is cut short (above).
        if (prefix > size_t(kVarLenMaxSize)) return SMF_WRONG_DATA;
        if (prefix + length > DataBufferSize) return SMF_MISSING_BYTE;
        if (limit_ - pos_ < length) {
            pos_ = limit_;
            return SMF_MISSING_BYTE;
        }
        pos_ += static_cast<size_t>(length);
        event.SetData(data_ + start, static_cast<uint32_t>(prefix + length));
        return SMF_OK;
    }

    // After End of Track too, the bytes the track's length still counts are
    // told: they are no events, but the chunk structure says the next chunk
    // begins behind them.
    int Finish(int code)
    {
        list_.BytesLeft = pos_ < chunkEnd_ ? static_cast<uint32_t>(chunkEnd_ - pos_) : 0;
        return code;
    }

    bool ReadBytes(uint8_t* out, size_t n)
    {
        if (limit_ - pos_ < n) {
            pos_ = limit_;
            return false;
        }
        std::memcpy(out, data_ + pos_, n);
        pos_ += n;
        return true;
    }

    bool ReadLong(uint32_t& value)
    {
        uint8_t b[4];
        if (!ReadBytes(b, 4)) return false;
        value = (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | b[3];
        return true;
    }

    void SetLimit() { limit_ = std::min(size_, trackEnd_); }

    MIDI_EVENT_LIST& list_;
    TMemStream& stream_;
    const uint8_t* data_;
    size_t pos_;
    size_t size_;
    size_t limit_ = 0;     // no byte at or past it is read
    size_t trackEnd_ = 0;  // where the read of events stops
    size_t chunkEnd_ = 0;  // where the track's length field says it ends
    uint8_t running_ = 0;
    bool ended_ = false;
};

int MIDI_EVENT_LIST::LoadFromStream(TMemStream& stream)
{
    return SmfReader(*this, stream).Run();
}

int MIDI_EVENT_LIST::LoadFromFile(const std::string& fileName)
{
    TMemStream stream;
    if (!stream.LoadFromFile(fileName)) return SMF_CANNOT_OPEN;
    return LoadFromStream(stream);
}

// -------------------------------------------------------------------- write

bool MIDI_EVENT::HasByteForm() const
{
    if (Status >= 0x80 && Status < 0xF0) return true;
    if (Status == 0xF0) return true;
    if (Status == 0xFF) return IsPseudoMeta(Data1) || IsBlockMeta(Data1);
    return false;
}

uint32_t MIDI_EVENT::ByteSize() const
{
    if (!HasByteForm()) return 0;
    const uint32_t delta = static_cast<uint32_t>(VarLenSize(static_cast<uint32_t>(Delta)));
    // A missing block is written as an empty one (length 0), so the file
    // stays readable.
    const uint32_t block = std::max<uint32_t>(BlockLength(), 1);
    if (Status == 0xF0) return delta + 1 + block;
    if (Status == 0xFF) return delta + 2 + (IsPseudoMeta(Data1) ? 0 : block);
    if (Status >= 0xC0 && Status < 0xE0) return delta + 2;
    return delta + 3;
}

uint8_t* MIDI_EVENT::WriteTo(uint8_t* out) const
{
    if (!HasByteForm()) return out;
    out += EncodeVarLen(static_cast<uint32_t>(Delta), out);
    *out++ = Status;
    if (Status == 0xF0 || Status == 0xFF) {
        if (Status == 0xFF) {
            *out++ = Data1;
            if (IsPseudoMeta(Data1)) return out;
        }
        const uint32_t n = BlockLength();
        if (n == 0) {
            *out++ = 0x00;
        } else {
            std::memcpy(out, Block(), n);
            out += n;
        }
        return out;
    }
    *out++ = Data1;
    if (Status < 0xC0 || Status >= 0xE0) *out++ = Data2;
    return out;
}

void MIDI_EVENT::WriteToStream(TMemStream& stream) const
{
    const uint32_t n = ByteSize();
    if (n > 0) WriteTo(stream.Reserve(n));
}

uint32_t MIDI_EVENT_LIST::TrackByteSize() const
{
    uint32_t total = 0;
    for (const MIDI_EVENT* event : events_) total += event->ByteSize();
    return total;
}

namespace {
uint8_t* WriteLongAt(uint8_t* out, uint32_t value)
{
    out[0] = uint8_t(value >> 24);
    out[1] = uint8_t(value >> 16);
    out[2] = uint8_t(value >> 8);
    out[3] = uint8_t(value);
    return out + 4;
}
}  // namespace

void MIDI_EVENT_LIST::SaveToStream(TMemStream& stream) const
{
    const uint32_t total = TrackByteSize();
    if (total == 0) return;
    uint8_t* out = stream.Reserve(14 + 8 + size_t(total));
    std::memcpy(out, kHeaderId, 4);
    out = WriteLongAt(out + 4, 6);
    const uint8_t header[6] = {0, 0, 0, 1, uint8_t(Division >> 8), uint8_t(Division)};
    std::memcpy(out, header, 6);
    out += 6;
    std::memcpy(out, kTrackId, 4);
    out = WriteLongAt(out + 4, total);
    for (const MIDI_EVENT* event : events_) out = event->WriteTo(out);
}

void MIDI_EVENT_LIST::SaveTrackToStream(TMemStream& stream) const
{
    const uint32_t total = TrackByteSize();
    if (total == 0) return;
    uint8_t* out = stream.Reserve(8 + size_t(total));
    std::memcpy(out, kTrackId, 4);
    out = WriteLongAt(out + 4, total);
    for (const MIDI_EVENT* event : events_) out = event->WriteTo(out);
}

bool MIDI_EVENT_LIST::SaveToFile(const std::string& fileName) const
{
    TMemStream stream;
    SaveToStream(stream);
    return WriteFileBytesReplacing(fileName, stream.Bytes());
}
