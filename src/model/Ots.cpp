#include "model/Ots.h"

#include "model/ChunkIO.h"
#include "model/MidiEvent.h"
#include "model/OwnedItems.h"

OTS_Track_LIST OtsTrackList;

void OTS_Track::Write(TMemStream& out) const
{
    WriteStreamId(out, "MTrk");
    out.WriteLongBE(DataSize());
    out.Write(data_.data(), data_.size());
}

uint32_t OTS_Track::Read(TMemStream& in)
{
    Clear();
    char id[4];
    uint32_t n;
    if (!ReadStreamId(in, id) || !IsChunkId(id, "MTrk") || !in.ReadLongBE(n) || n > in.Remaining())
        return 0;
    SetData(StreamCurrent(in), n);
    SkipStream(in, n);
    return n + 8;
}

void OTS_Track::SaveAsSMF(TMemStream& out, uint16_t division) const
{
    if (data_.empty())
        return;
    WriteStreamId(out, "MThd");
    out.WriteLongBE(6);
    const uint8_t header[6] = {0, 0, 0, 1, uint8_t(division >> 8), uint8_t(division)};
    out.Write(header, sizeof header);
    Write(out);
}

uint32_t OTS_Track::LoadFromSMF(TMemStream& in)
{
    Clear();
    char id[4];
    uint32_t length;
    if (!ReadStreamId(in, id) || !IsChunkId(id, "MThd") || !in.ReadLongBE(length) || length != 6 || !SkipStream(in, 6))
        return 0;
    uint32_t n;
    if (!ReadStreamId(in, id) || !IsChunkId(id, "MTrk") || !in.ReadLongBE(n) || n > in.Remaining())
        return 0;
    SetData(StreamCurrent(in), n);
    SkipStream(in, n);
    return n + 22;
}

OTS_Track* OTS_Track_LIST::Get(int index) const
{
    return index >= 0 && index < Count() ? tracks_[size_t(index)].get() : nullptr;
}

int OTS_Track_LIST::IndexOf(const OTS_Track* track) const
{
    return IndexOfOwnedItem(tracks_, track);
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

void OTS_Track_LIST::Write(TMemStream& out) const
{
    WriteStreamId(out, "OTSc");
    out.WriteLongBE(DataSize());
    for (const auto& track : tracks_)
        track->Write(out);
}

bool OTS_Track_LIST::Read(TMemStream& in)
{
    Clear();
    char id[4];
    uint32_t n;
    if (!ReadStreamId(in, id) || !IsChunkId(id, "OTSc") || !in.ReadLongBE(n))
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

int OtsTrackToEventList(const OTS_Track& track, uint16_t division, MIDI_EVENT_LIST& list)
{
    TMemStream stream;
    track.SaveAsSMF(stream, division);
    if (stream.Size() == 0) {
        list.Clear();
        return SMF_MISSING_BYTE;
    }
    stream.SetPosition(0);
    return list.LoadFromStream(stream);
}

void EventListToOtsTrack(const MIDI_EVENT_LIST& list, OTS_Track& track)
{
    TMemStream stream;
    list.SaveTrackToStream(stream);
    stream.SetPosition(0);
    if (stream.Size() == 0 || track.Read(stream) == 0)
        track.Clear();
}

bool ExportOtsTrack(const OTS_Track& track, const std::string& fileName, uint16_t division)
{
    if (track.DataSize() == 0)
        return false;
    TMemStream out;
    track.SaveAsSMF(out, division);
    return WriteFileBytesReplacing(fileName, out.Bytes());
}

int ReadOtsTrackFile(const std::vector<uint8_t>& bytes, OTS_Track& track)
{
    TMemStream in(bytes);
    OTS_Track read;
    if (read.LoadFromSMF(in) == 0)
        return SMF_WRONG_DATA;
    // The track is kept as stored; reading it as events only proves it whole.
    MIDI_EVENT_LIST check;
    const int code = OtsTrackToEventList(read, 480, check);
    if (code != SMF_OK)
        return code;
    track.SetData(read.Data().data(), read.DataSize());
    return SMF_OK;
}

int ImportOtsTrack(OTS_Track& track, const std::string& fileName)
{
    std::vector<uint8_t> bytes;
    if (!ReadFileBytes(fileName, bytes))
        return SMF_CANNOT_OPEN;
    return ReadOtsTrackFile(bytes, track);
}
