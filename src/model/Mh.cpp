/*
 * Reads and writes the MH data of a style as two chunks, an 8-byte "MHhd" header followed by an
 * "MHtr" chunk of raw bytes. Read and ReadAfterId both clear the data and finish in ReadBody,
 * which returns the bytes consumed or 0.
 */
#include "model/Mh.h"

#include "model/ChunkIO.h"

MH_Section MhSection;

void MH_Section::Write(TMemStream& out) const
{
    WriteStreamId(out, "MHhd");
    out.WriteLongBE(8);
    out.Write(Header, sizeof Header);
    WriteStreamId(out, "MHtr");
    out.WriteLongBE(DataSize());
    out.Write(data_.data(), data_.size());
}

uint32_t MH_Section::Read(TMemStream& in)
{
    Clear();
    char id[4];
    if (!ReadStreamId(in, id) || !IsChunkId(id, "MHhd"))
        return 0;
    return ReadBody(in);
}

uint32_t MH_Section::ReadAfterId(TMemStream& in)
{
    Clear();
    return ReadBody(in);
}

uint32_t MH_Section::ReadBody(TMemStream& in)
{
    uint32_t length;
    // The header chunk must declare exactly 8 bytes.
    if (!in.ReadLongBE(length) || length != 8 || !ReadStreamBytes(in, Header, sizeof Header))
        return 0;
    char id[4];
    uint32_t n;
    // A length larger than what is left in the stream is rejected before any copy.
    if (!ReadStreamId(in, id) || !IsChunkId(id, "MHtr") || !in.ReadLongBE(n) || n > in.Remaining())
        return 0;
    SetData(StreamCurrent(in), n);
    SkipStream(in, n);
    // 24 bytes of framing: the "MHhd" id, its length, the 8 header bytes, the "MHtr" id and its
    // length; the count includes the id even when the caller read it (ReadAfterId).
    return n + 24;
}
