#include "model/AddData.h"

#include "model/ChunkIO.h"
#include "model/Fnr.h"
#include "model/Mh.h"
#include "model/Ots.h"

ADD_DATA_LAYOUT AddDataLayout;

bool ADD_DATA_LAYOUT::Has(Kind kind) const
{
    for (const Slot& slot : Order)
        if (slot.What == kind)
            return true;
    return false;
}

namespace {

bool ReadOtsChunk(TMemStream& in, OTS_Track_LIST& tracks)
{
    uint32_t n;
    if (!in.ReadLongBE(n) || n == 0)
        return false;
    while (n != 0) {
        char id[4];
        if (n < 8 || !ReadStreamId(in, id) || !IsChunkId(id, "MTrk"))
            return false;
        n -= 4;
        uint32_t t;
        if (!in.ReadLongBE(t))
            return false;
        n -= 4;
        if (t < 4 || t > 65535 || t > n || t > in.Remaining())
            return false;
        tracks.Add()->SetData(StreamCurrent(in), t);
        SkipStream(in, t);
        n -= t;
    }
    return true;
}

bool ReadFnrChunk(TMemStream& in, FNRP_LIST& records)
{
    uint32_t n;
    if (!in.ReadLongBE(n) || n == 0)
        return false;
    while (n != 0) {
        uint32_t consumed = records.Add()->Read(in);
        if (consumed == 0 || consumed > n)
            return false;
        n -= consumed;
    }
    return true;
}

bool ReadUnknownChunk(TMemStream& in, const char id[4], ADD_DATA_LAYOUT& layout)
{
    uint32_t n;
    if (!in.ReadLongBE(n) || n > in.Remaining())
        return false;
    RAW_CHUNK chunk;
    for (int i = 0; i < 4; ++i)
        chunk.Id[i] = id[i];
    chunk.Body.assign(StreamCurrent(in), StreamCurrent(in) + n);
    SkipStream(in, n);
    layout.Unknown.push_back(std::move(chunk));
    layout.Order.push_back({ADD_DATA_LAYOUT::Other, int(layout.Unknown.size()) - 1});
    return true;
}

void AddSlot(ADD_DATA_LAYOUT& layout, ADD_DATA_LAYOUT::Kind kind)
{
    if (!layout.Has(kind))
        layout.Order.push_back({kind, -1});
}

void Clear(const ADD_DATA_TARGET& target)
{
    target.Ots.Clear();
    target.Fnr.Clear();
    target.Mh.Clear();
    target.Layout.Clear();
}

}  // namespace

ADD_DATA_TARGET LoadedAddData()
{
    return {OtsTrackList, FnrpList, MhSection, AddDataLayout};
}

void ClearAddData()
{
    Clear(LoadedAddData());
}

bool ReadAddData(const uint8_t* data, size_t size)
{
    return ReadAddData(data, size, LoadedAddData());
}

bool ReadAddData(const uint8_t* data, size_t size, const ADD_DATA_TARGET& into)
{
    Clear(into);
    TMemStream in(data, size);
    while (in.Remaining() > 0) {
        char id[4];
        if (!ReadStreamId(in, id))
            return false;
        if (IsChunkId(id, "OTSc")) {
            AddSlot(into.Layout, ADD_DATA_LAYOUT::Ots);
            if (!ReadOtsChunk(in, into.Ots))
                return false;
        } else if (IsChunkId(id, "FNRc")) {
            AddSlot(into.Layout, ADD_DATA_LAYOUT::Fnr);
            if (!ReadFnrChunk(in, into.Fnr))
                return false;
        } else if (IsChunkId(id, "MHhd")) {
            AddSlot(into.Layout, ADD_DATA_LAYOUT::Mh);
            if (into.Mh.ReadAfterId(in) == 0)
                return false;
            into.Layout.EmptyMhRead = !into.Mh.HasData();
        } else if (!ReadUnknownChunk(in, id, into.Layout)) {
            return false;
        }
    }
    return true;
}

bool LoadAddData(const std::string& fileName)
{
    std::vector<uint8_t> bytes;
    if (!ReadFileBytes(fileName, bytes) || bytes.empty())
        return false;
    return ReadAddData(bytes.data(), bytes.size());
}

namespace {

void WriteKnown(TMemStream& out, ADD_DATA_LAYOUT::Kind kind)
{
    switch (kind) {
    case ADD_DATA_LAYOUT::Ots:
        if (OtsTrackList.Count() > 0)
            OtsTrackList.Write(out);
        break;
    case ADD_DATA_LAYOUT::Fnr:
        if (FnrpList.Count() > 0)
            FnrpList.Write(out);
        break;
    case ADD_DATA_LAYOUT::Mh:
        if (MhSection.HasData() || AddDataLayout.EmptyMhRead)
            MhSection.Write(out);
        break;
    case ADD_DATA_LAYOUT::Other: break;
    }
}

}  // namespace

void WriteAddData(TMemStream& out)
{
    for (const auto& slot : AddDataLayout.Order) {
        if (slot.What != ADD_DATA_LAYOUT::Other) {
            WriteKnown(out, slot.What);
            continue;
        }
        const RAW_CHUNK& chunk = AddDataLayout.Unknown[size_t(slot.UnknownIndex)];
        out.Write(chunk.Id, 4);
        out.WriteLongBE(uint32_t(chunk.Body.size()));
        out.Write(chunk.Body.data(), chunk.Body.size());
    }
    for (auto kind : {ADD_DATA_LAYOUT::Ots, ADD_DATA_LAYOUT::Fnr, ADD_DATA_LAYOUT::Mh})
        if (!AddDataLayout.Has(kind))
            WriteKnown(out, kind);
}

std::vector<uint8_t> AddDataBytes()
{
    TMemStream out;
    WriteAddData(out);
    return out.Bytes();
}
