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

bool ADD_DATA_LAYOUT::KeepsUnread(Kind kind) const
{
    const char* id = kind == Ots ? "OTSc" : kind == Fnr ? "FNRc" : kind == Mh ? "MHhd" : nullptr;
    for (const std::string& unread : UnreadChunks)
        if (id && unread == id)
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

namespace {

// A chunk of records appended to the list; one that does not read whole
// takes back what it appended.
template <typename List, typename Reader>
bool ReadRecordsWhole(TMemStream& in, List& list, Reader read)
{
    const int before = list.Count();
    const bool whole = read(in, list);
    while (!whole && list.Count() > before)
        list.Delete(list.Count() - 1);
    return whole;
}

// A known chunk (after its id) into its store. A chunk that does not read
// leaves the store and the layout as they were before it, so its bytes can
// be carried as read instead: nothing half-read is ever written back.
bool ReadKnownChunk(TMemStream& in, ADD_DATA_LAYOUT::Kind kind, const ADD_DATA_TARGET& into)
{
    const bool newSlot = !into.Layout.Has(kind);
    AddSlot(into.Layout, kind);
    bool read = false;
    switch (kind) {
    case ADD_DATA_LAYOUT::Ots: read = ReadRecordsWhole(in, into.Ots, ReadOtsChunk); break;
    case ADD_DATA_LAYOUT::Fnr: read = ReadRecordsWhole(in, into.Fnr, ReadFnrChunk); break;
    case ADD_DATA_LAYOUT::Mh: {
        MH_Section mh;
        read = mh.ReadAfterId(in) != 0;
        if (read) {
            into.Mh = mh;
            into.Layout.EmptyMhRead = !into.Mh.HasData();
        }
        break;
    }
    case ADD_DATA_LAYOUT::Other: break;
    }
    if (!read && newSlot)
        into.Layout.Order.pop_back();
    return read;
}

bool KnownKind(const char id[4], ADD_DATA_LAYOUT::Kind& kind)
{
    if (IsChunkId(id, "OTSc"))
        kind = ADD_DATA_LAYOUT::Ots;
    else if (IsChunkId(id, "FNRc"))
        kind = ADD_DATA_LAYOUT::Fnr;
    else if (IsChunkId(id, "MHhd"))
        kind = ADD_DATA_LAYOUT::Mh;
    else
        return false;
    return true;
}

}  // namespace

bool ReadAddData(const uint8_t* data, size_t size, const ADD_DATA_TARGET& into)
{
    Clear(into);
    TMemStream in(data, size);
    bool whole = true;
    while (in.Remaining() > 0) {
        const size_t start = in.Position();
        char id[4];
        uint32_t length;
        if (!ReadStreamId(in, id) || !in.ReadLongBE(length) || length > in.Remaining()) {
            // No whole chunk starts here: the rest is carried as it is.
            into.Layout.UnreadTail.assign(data + start, data + size);
            return false;
        }
        const size_t end = in.Position() + length;
        in.SetPosition(start + 4);
        ADD_DATA_LAYOUT::Kind kind;
        if (!KnownKind(id, kind)) {
            ReadUnknownChunk(in, id, into.Layout);  // its length fits: it reads
            continue;
        }
        if (ReadKnownChunk(in, kind, into))
            continue;
        // Our reader refuses the body (a text longer than it takes, a record
        // cut short): the chunk is kept as read, and what follows it read on.
        in.SetPosition(start + 4);
        ReadUnknownChunk(in, id, into.Layout);
        into.Layout.UnreadChunks.push_back(std::string(id, 4));
        in.SetPosition(end);
        whole = false;
    }
    return whole;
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
    // Last, as it was read: no chunk can follow bytes that do not form one.
    out.Write(AddDataLayout.UnreadTail.data(), AddDataLayout.UnreadTail.size());
}

std::vector<uint8_t> AddDataBytes()
{
    TMemStream out;
    WriteAddData(out);
    return out.Bytes();
}
