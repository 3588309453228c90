#include "model/Ots.h"

#include "model/ChunkIO.h"

OTS_Track_LIST OtsTrackList;

void OTS_Track::Write(ChunkWriter& out) const
{
    out.Id("MTrk");
    out.LongBE(DataSize());
    out.Bytes(data_.data(), data_.size());
}

uint32_t OTS_Track::Read(ChunkReader& in)
{
    Clear();
    char id[4];
    uint32_t n;
    if (!in.ReadId(id) || !IsChunkId(id, "MTrk") || !in.ReadLongBE(n) || n > in.Remaining())
        return 0;
    SetData(in.Current(), n);
    in.Skip(n);
    return n + 8;
}

void OTS_Track::SaveAsSMF(ChunkWriter& out, uint16_t division) const
{
    if (data_.empty())
        return;
    out.Id("MThd");
    out.LongBE(6);
    const uint8_t header[6] = {0, 0, 0, 1, uint8_t(division >> 8), uint8_t(division)};
    out.Bytes(header, sizeof header);
    Write(out);
}

uint32_t OTS_Track::LoadFromSMF(ChunkReader& in)
{
    Clear();
    char id[4];
    uint32_t length;
    if (!in.ReadId(id) || !IsChunkId(id, "MThd") || !in.ReadLongBE(length) || length != 6 || !in.Skip(6))
        return 0;
    uint32_t n;
    if (!in.ReadId(id) || !IsChunkId(id, "MTrk") || !in.ReadLongBE(n) || n > in.Remaining())
        return 0;
    SetData(in.Current(), n);
    in.Skip(n);
    return n + 22;
}

OTS_Track* OTS_Track_LIST::Get(int index) const
{
    return index >= 0 && index < Count() ? tracks_[size_t(index)].get() : nullptr;
}

int OTS_Track_LIST::IndexOf(const OTS_Track* track) const
{
    for (size_t i = 0; i < tracks_.size(); ++i)
        if (tracks_[i].get() == track)
            return int(i);
    return -1;
}

void OTS_Track_LIST::Delete(int index)
{
    if (index >= 0 && index < Count())
        tracks_.erase(tracks_.begin() + index);
}

OTS_Track* OTS_Track_LIST::Add()
{
    tracks_.push_back(std::make_unique<OTS_Track>());
    return tracks_.back().get();
}

uint32_t OTS_Track_LIST::DataSize() const
{
    uint32_t size = 0;
    for (const auto& track : tracks_)
        size += track->ChunkSize();
    return size;
}

void OTS_Track_LIST::Write(ChunkWriter& out) const
{
    out.Id("OTSc");
    out.LongBE(DataSize());
    for (const auto& track : tracks_)
        track->Write(out);
}

bool OTS_Track_LIST::Read(ChunkReader& in)
{
    Clear();
    char id[4];
    uint32_t n;
    if (!in.ReadId(id) || !IsChunkId(id, "OTSc") || !in.ReadLongBE(n))
        return false;
    while (n != 0) {
        OTS_Track* track = Add();
        uint32_t consumed = track->Read(in);
        // A track that reaches past the chunk's length is no part of it.
        if (consumed == 0 || consumed > n) {
            Remove(track);
            return false;
        }
        n -= consumed;
    }
    return true;
}

bool ExportOtsTrack(const OTS_Track& track, const std::string& fileName, uint16_t division)
{
    if (track.DataSize() == 0)
        return false;
    ChunkWriter out;
    track.SaveAsSMF(out, division);
    return WriteFileBytesReplacing(fileName, out.Data());
}

bool ImportOtsTrack(OTS_Track& track, const std::string& fileName)
{
    std::vector<uint8_t> bytes;
    if (!ReadFileBytes(fileName, bytes))
        return false;
    ChunkReader in(bytes);
    OTS_Track read;
    if (read.LoadFromSMF(in) == 0)
        return false;
    track.SetData(read.Data().data(), read.DataSize());
    return true;
}
