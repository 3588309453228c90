#include "model/Mh.h"

#include "model/ChunkIO.h"

MH_Section MhSection;

void MH_Section::Write(ChunkWriter& out) const
{
    out.Id("MHhd");
    out.LongBE(8);
    out.Bytes(Header, sizeof Header);
    out.Id("MHtr");
    out.LongBE(DataSize());
    out.Bytes(data_.data(), data_.size());
}

uint32_t MH_Section::Read(ChunkReader& in)
{
    Clear();
    char id[4];
    if (!in.ReadId(id) || !IsChunkId(id, "MHhd"))
        return 0;
    return ReadBody(in);
}

uint32_t MH_Section::ReadAfterId(ChunkReader& in)
{
    Clear();
    return ReadBody(in);
}

uint32_t MH_Section::ReadBody(ChunkReader& in)
{
    uint32_t length;
    if (!in.ReadLongBE(length) || length != 8 || !in.ReadBytes(Header, sizeof Header))
        return 0;
    char id[4];
    uint32_t n;
    if (!in.ReadId(id) || !IsChunkId(id, "MHtr") || !in.ReadLongBE(n) || n > in.Remaining())
        return 0;
    SetData(in.Current(), n);
    in.Skip(n);
    return n + 24;
}
