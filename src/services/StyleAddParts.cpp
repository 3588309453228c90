#include "services/StyleAddParts.h"

#include "model/AddData.h"
#include "model/Fnr.h"
#include "model/MemStream.h"
#include "model/Mh.h"
#include "model/MidiEvent.h"
#include "model/NoteStat.h"
#include "model/Ots.h"
#include "services/File.h"

#include <utility>

namespace {

// The file's bytes, or why there are none to read.
PartImport ReadPartFile(const std::string& path, std::vector<uint8_t>& bytes)
{
    if (!ReadWholeFile(path, bytes))
        return PartImport::CannotOpen;
    return bytes.empty() ? PartImport::EmptyFile : PartImport::Taken;
}

PartExport WriteChunk(const std::string& path, const TMemStream& chunk, std::string* reason)
{
    if (chunk.Size() == 0)
        return PartExport::Nothing;
    return WriteFileReplacing(path, chunk.Bytes(), reason) ? PartExport::Written : PartExport::Failed;
}

// Reads the file with read(stream) into a part of its own; take() hands it
// to the style when read() succeeded.
template <class Read, class Take>
PartImport ImportChunkFile(const std::string& path, Read read, Take take)
{
    std::vector<uint8_t> bytes;
    const PartImport state = ReadPartFile(path, bytes);
    if (state != PartImport::Taken)
        return state;
    TMemStream in(std::move(bytes));
    if (!read(in))
        return PartImport::Unknown;
    take();
    return PartImport::Taken;
}

// The "MTrk" body the events write.
std::vector<uint8_t> TrackBody(const MIDI_EVENT_LIST& list)
{
    TMemStream stream;
    list.SaveTrackToStream(stream);
    return stream.Size() > 8 ? std::vector<uint8_t>(stream.Bytes().begin() + 8, stream.Bytes().end())
                             : std::vector<uint8_t>();
}

}  // namespace

PartImport ImportOtsFile(const std::string& path)
{
    OTS_Track_LIST read;
    return ImportChunkFile(
        path, [&](TMemStream& in) { return read.Read(in); }, [&] { OtsTrackList = std::move(read); });
}

PartImport ImportMdbFile(const std::string& path)
{
    FNRP_LIST read;
    return ImportChunkFile(
        path, [&](TMemStream& in) { return read.Read(in); }, [&] { FnrpList.Assign(read); });
}

PartImport ImportMhFile(const std::string& path)
{
    MH_Section read;
    return ImportChunkFile(
        path, [&](TMemStream& in) { return read.Read(in) != 0; }, [&] { MhSection = read; });
}

PartExport ExportOtsFile(const std::string& path, std::string* reason)
{
    TMemStream out;
    if (OtsTrackList.Count() > 0)
        OtsTrackList.Write(out);
    return WriteChunk(path, out, reason);
}

PartExport ExportMdbFile(const std::string& path, std::string* reason)
{
    TMemStream out;
    if (FnrpList.Count() > 0)
        FnrpList.Write(out);
    return WriteChunk(path, out, reason);
}

PartExport ExportMhFile(const std::string& path, std::string* reason)
{
    TMemStream out;
    if (MhSection.HasData())
        MhSection.Write(out);
    return WriteChunk(path, out, reason);
}

PartExport ExportOtsTrackFile(const OTS_Track& track, uint16_t division, const std::string& path,
                              std::string* reason)
{
    TMemStream out;
    track.SaveAsSMF(out, division);
    return WriteChunk(path, out, reason);
}

PartImport TakeOtsTrackBytes(int index, const std::vector<uint8_t>& bytes)
{
    if (bytes.empty())
        return PartImport::EmptyFile;
    OTS_Track read;
    if (ReadOtsTrackFile(bytes, read) != SMF_OK)
        return PartImport::Unknown;
    OTS_Track* target = index < 0 ? OtsTrackList.Add() : OtsTrackList.Get(index);
    if (!target)
        return PartImport::Unknown;
    *target = std::move(read);
    return PartImport::Taken;
}

PartImport ImportOtsTrackFile(int index, const std::string& path)
{
    std::vector<uint8_t> bytes;
    const PartImport state = ReadPartFile(path, bytes);
    if (state != PartImport::Taken)
        return state;
    return TakeOtsTrackBytes(index, bytes);
}

void CreateOtsTrack()
{
    static const uint8_t kEndOfTrack[] = {0x00, 0xFF, 0x2F, 0x00};
    OtsTrackList.Add()->SetData(kEndOfTrack, sizeof kEndOfTrack);
}

void DeleteMhPart()
{
    MhSection.Clear();
    AddDataLayout.EmptyMhRead = false;
}

OTS_TRACK_SUMMARY SummariseOtsTrack(const OTS_Track& track, uint16_t division, MIDI_EVENT_LIST& scratch)
{
    OTS_TRACK_SUMMARY summary;
    if (track.DataSize() == 0)
        return summary;
    if (OtsTrackToEventList(track, division, scratch) != SMF_OK) {
        summary.Notes = "err";
        return summary;
    }
    NOTE_STAT stat;
    CHANNEL_SET channels;
    scratch.NoteHistogram(255, stat, channels);
    summary.Notes = std::to_string(stat.Total());
    summary.Channels = ChannelSetText(channels);
    return summary;
}

void StoreEditedOtsTrack(OTS_Track& track, const MIDI_EVENT_LIST& given, const MIDI_EVENT_LIST& edited)
{
    const std::vector<uint8_t> body = TrackBody(edited);
    if (body.empty() || body == TrackBody(given))
        return;
    track.SetData(body.data(), body.size());
}
