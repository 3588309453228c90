#include "model/Fnr.h"

#include "model/ChunkIO.h"

FNRP_LIST FnrpList;

bool ReadTaggedText(TMemStream& in, int64_t available, const char* id, std::string& text, uint32_t& consumed)
{
    consumed = 0;
    char tag[4];
    uint32_t length;
    if (available < 8 || !ReadStreamId(in, tag) || !IsChunkId(tag, id) || !in.ReadLongBE(length))
        return false;
    consumed = 8;
    text.clear();
    if (int64_t(length) > available - 8)
        return false;
    if (length == 0)
        return true;
    if (length > kFnrpMaxText || length > in.Remaining())
        return false;
    text.assign(reinterpret_cast<const char*>(StreamCurrent(in)), length);
    SkipStream(in, length);
    consumed = 8 + length;
    return true;
}

uint32_t FNRP::Size() const
{
    return 37 + uint32_t(SongTitle.size() + Genre.size() + Keyword1.size() + Keyword2.size());
}

std::string FNRP::GetTimeSigText() const
{
    return std::to_string(Numerator()) + "/" + std::to_string(Denominator());
}

uint32_t FNRP::GetBPM() const
{
    return Tempo ? 60000000u / Tempo : 0;
}

std::string FNRP::GetBPMText() const
{
    return Tempo ? std::to_string(GetBPM()) : std::string();
}

void FNRP::SetBPM(uint32_t bpm)
{
    if (bpm != 0)
        Tempo = 60000000u / bpm;
}

void FNRP::WriteText(TMemStream& out, const char* id, const std::string& text)
{
    WriteStreamId(out, id);
    out.WriteLongBE(uint32_t(text.size()));
    out.Write(text.data(), text.size());
}

void FNRP::Write(TMemStream& out) const
{
    WriteStreamId(out, "FNRP");
    out.WriteLongBE(Size());
    out.WriteByte(uint8_t(Tempo >> 16));
    out.WriteByte(uint8_t(Tempo >> 8));
    out.WriteByte(uint8_t(Tempo));
    out.WriteByte(Numerator());
    out.WriteByte(Denominator());
    WriteText(out, "Mnam", SongTitle);
    WriteText(out, "Gnam", Genre);
    WriteText(out, "Kwd1", Keyword1);
    WriteText(out, "Kwd2", Keyword2);
}

uint32_t FNRP::Read(TMemStream& in)
{
    char id[4];
    uint32_t length;
    if (!ReadStreamId(in, id) || !IsChunkId(id, "FNRP") || !in.ReadLongBE(length) || length <= 36)
        return 0;
    uint8_t fixed[5];
    if (!ReadStreamBytes(in, fixed, sizeof fixed))
        return 0;
    Tempo = uint32_t(fixed[0]) << 16 | uint32_t(fixed[1]) << 8 | fixed[2];
    SetTimeSig(fixed[3], fixed[4]);
    int64_t available = int64_t(length) - 5;
    uint32_t total = 13;
    std::string* texts[4] = {&SongTitle, &Genre, &Keyword1, &Keyword2};
    const char* ids[4] = {"Mnam", "Gnam", "Kwd1", "Kwd2"};
    for (int i = 0; i < 4; ++i) {
        uint32_t consumed;
        if (!ReadTaggedText(in, available, ids[i], *texts[i], consumed))
            return 0;
        available -= consumed;
        total += consumed;
    }
    // A stated length past the fields would be written back shorter: the
    // record is not taken, so its chunk is carried as read.
    if (available != 0)
        return 0;
    return total;
}

FNRP* FNRP_LIST::Get(int index) const
{
    return index >= 0 && index < Count() ? records_[size_t(index)].get() : nullptr;
}

void FNRP_LIST::Delete(int index)
{
    if (index >= 0 && index < Count())
        records_.erase(records_.begin() + index);
}

FNRP* FNRP_LIST::Add()
{
    records_.push_back(std::make_unique<FNRP>());
    return records_.back().get();
}

void FNRP_LIST::Assign(const FNRP_LIST& other)
{
    if (&other == this)
        return;
    Clear();
    for (const auto& record : other.records_)
        records_.push_back(std::make_unique<FNRP>(*record));
}

uint32_t FNRP_LIST::DataSize() const
{
    uint32_t size = 0;
    for (const auto& record : records_)
        size += record->ChunkSize();
    return size;
}

void FNRP_LIST::Write(TMemStream& out) const
{
    WriteStreamId(out, "FNRc");
    out.WriteLongBE(DataSize());
    for (const auto& record : records_)
        record->Write(out);
}

bool FNRP_LIST::Read(TMemStream& in)
{
    Clear();
    char id[4];
    uint32_t n;
    if (!ReadStreamId(in, id) || !IsChunkId(id, "FNRc") || !in.ReadLongBE(n))
        return false;
    while (n != 0) {
        uint32_t consumed = Add()->Read(in);
        if (consumed == 0 || consumed > n)
            return false;
        n -= consumed;
    }
    return true;
}
