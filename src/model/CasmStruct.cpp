/*
 * Holds the CASM in memory: CSEG_LIST owns CSEG groups, and each group holds Ctab or Ctb2
 * channel-table records (byte buffers kept by Ctab_BASE), "Cntt" NTT entries, and the section
 * names of its "Sdec" text. Edits go through SetByte and the setters, which mark a record modified
 * only when a byte actually changes. Writing produces for each object an id, a big-endian length
 * and a body, with Size working out the lengths ahead of time. CSEG_LIST::Write(fileName) runs
 * Check first and writes nothing that breaks the CasmRules. Clear, Swap and both conversions
 * notify Released before they drop or change groups.
 */
#include "model/CasmStruct.h"

#include "model/HexFunc.h"
#include "model/OwnedItems.h"

#include <algorithm>
#include <functional>
#include <utility>
#include <cstring>

#include "model/ChunkIO.h"

// The list that the reader fills and the window works on.
CSEG_LIST CasmList;

// ---- Ctab_BASE -------------------------------------------------------------

Ctab_BASE::Ctab_BASE(const uint8_t* bytes, int32_t n)
{
    // With null bytes or a non-positive n, bytes_ stays empty.
    if (bytes && n > 0)
        bytes_.assign(bytes, bytes + n);
}

void Ctab_BASE::SetData(const uint8_t* bytes, int32_t n)
{
    // Bad input keeps the old bytes instead of clearing them, and the modified flag is left alone.
    if (!bytes || n <= 0)
        return;
    bytes_.assign(bytes, bytes + n);
}

void Ctab_BASE::SetByte(int i, uint8_t value)
{
    // An index out of range is ignored. Writing the value a byte already holds leaves the record
    // unmodified.
    if (i < 0 || i >= Length() || bytes_[size_t(i)] == value)
        return;
    bytes_[size_t(i)] = value;
    modified_ = 1;
}

std::string Ctab_BASE::GetName() const
{
    // The name is bytes 1 to 8, and any byte outside 0x20..0x7F shows as a space, so "Bass"
    // followed by four zeros reads "Bass    ".
    std::string name(8, ' ');
    for (int i = 0; i < 8; ++i) {
        uint8_t c = GetByte(1 + i);
        if (c >= 0x20 && c < 0x80)
            name[size_t(i)] = char(c);
    }
    return name;
}

std::string Ctab_BASE::NameBytes() const
{
    std::string name(8, ' ');
    // Unlike GetName, the raw bytes are kept, control bytes included.
    for (int i = 0; i < 8; ++i)
        name[size_t(i)] = char(GetByte(1 + i));
    return name;
}

void Ctab_BASE::SetName(const std::string& text)
{
    // The text is cut to 8 and padded with spaces. Each byte goes through SetByte, so only the
    // bytes that differ mark the record.
    std::string name = text.substr(0, 8);
    name.resize(8, ' ');
    for (int i = 0; i < 8; ++i)
        SetByte(1 + i, uint8_t(name[size_t(i)]));
}

void Ctab_BASE::SetNoteMute(uint16_t value)
{
    // Big-endian in bytes 11 and 12: 0x1234 puts 0x12 at 11 and 0x34 at 12.
    SetByte(11, uint8_t(value >> 8));
    SetByte(12, uint8_t(value));
}

CHORDMUTE Ctab_BASE::GetChordMute() const
{
    // The chord mute takes bytes 13 to 17.
    uint8_t bytes[5];
    for (int i = 0; i < 5; ++i)
        bytes[i] = GetByte(13 + i);
    CHORDMUTE value;
    value.Load(bytes);
    return value;
}

bool Ctab_BASE::SetChordMute(const CHORDMUTE& value)
{
    if (value.Equals(GetChordMute()))
        return false;
    // Store starts from the bytes the record holds now.
    uint8_t bytes[5];
    for (int i = 0; i < 5; ++i)
        bytes[i] = GetByte(13 + i);
    value.Store(bytes);
    // A record too short for the value keeps what it has; the answer tells
    // whether anything changed.
    bool changed = false;
    for (int i = 0; i < 5; ++i) {
        if (13 + i < Length() && GetByte(13 + i) != bytes[i]) {
            SetByte(13 + i, bytes[i]);
            changed = true;
        }
    }
    return changed;
}

void Ctab_BASE::SetAutoStart(bool flag)
{
    uint8_t byte = GetByte(13);
    // Bit 0x04 of byte 13, which is also the first byte GetChordMute reads; the other bits are
    // kept.
    SetByte(13, flag ? uint8_t(byte | 0x04) : uint8_t(byte & ~0x04));
}

void Ctab_BASE::WriteChunk(TMemStream& out, const char* id) const
{
    // The length field counts only the body, not the 8 header bytes.
    WriteStreamId(out, id);
    out.WriteLongBE(uint32_t(Length()));
    out.Write(Bytes(), size_t(Length()));
}

// ---- Ctab ------------------------------------------------------------------

uint8_t Ctab::GetSpecialLength() const
{
    // The special bytes are whatever follows the fixed part; a record no longer than that has
    // none.
    return Length() > kCtabFixedSize ? uint8_t(Length() - kCtabFixedSize) : 0;
}

std::string Ctab::GetSpecialHex() const
{
    // The min keeps the pointer inside a short record, and the count is then 0.
    return BytesToHex(Bytes() + std::min(Length(), kCtabFixedSize), GetSpecialLength());
}

void Ctab::SetSpecialData(int n, const uint8_t* bytes)
{
    // An n out of range changes nothing at all.
    if (n < 1 || n > kCtabMaxSpecial || !bytes)
        return;
    // The resize comes before the copy so that the bytes fit. Identical data at the same length
    // leaves the record unmodified.
    if (kCtabFixedSize + n != Length()) {
        Resize(kCtabFixedSize + n);
        SetModified(true);
    }
    uint8_t* special = MutableBytes() + kCtabFixedSize;
    if (std::memcmp(special, bytes, size_t(n)) != 0) {
        std::memcpy(special, bytes, size_t(n));
        SetModified(true);
    }
}

// ---- CTB2_RANGE and Ctb2 ---------------------------------------------------

bool CTB2_RANGE::Equals(const CTB2_RANGE& other) const
{
    // Every byte of the array is compared.
    return std::memcmp(Bytes, other.Bytes, sizeof Bytes) == 0;
}

CTB2_RANGE Ctb2::GetRange(int offset) const
{
    CTB2_RANGE range;
    for (int i = 0; i < 6; ++i)
        range.Bytes[i] = GetByte(offset + i);
    return range;
}

void Ctb2::SetRange(int offset, const CTB2_RANGE& range)
{
    // Through SetByte, unchanged bytes do not mark the record and bytes out of range are skipped.
    for (int i = 0; i < 6; ++i)
        SetByte(offset + i, range.Bytes[i]);
}

CTB2_RANGE Ctb2::GetRangeByIndex(int range) const
{
    // 0 is low and 2 is high; any other value, 5 included, gives the middle range.
    if (range == 0)
        return GetLowRange();
    if (range == 2)
        return GetHighRange();
    return GetMidRange();
}

uint8_t Ctb2::GetSpecialLength() const
{
    return Length() > kCtb2FixedSize ? uint8_t(Length() - kCtb2FixedSize) : 0;
}

std::string Ctb2::GetSpecialHex() const
{
    return BytesToHex(Bytes() + std::min(Length(), kCtb2FixedSize), GetSpecialLength());
}

void Ctb2::SetSpecialLength(int n)
{
    // Unlike SetSpecialData, n 0 is allowed here and drops all special bytes. The same length does
    // nothing.
    if (n < 0 || n > kCtb2MaxSpecial || kCtb2FixedSize + n == Length())
        return;
    Resize(kCtb2FixedSize + n);
    SetModified(true);
}

void Ctb2::SetSpecialData(int n, const uint8_t* bytes)
{
    if (n < 1 || n > kCtb2MaxSpecial || !bytes)
        return;
    // Identical data at the same length returns early; any other call marks the record once.
    if (kCtb2FixedSize + n == Length() && std::memcmp(Bytes() + kCtb2FixedSize, bytes, size_t(n)) == 0)
        return;
    if (kCtb2FixedSize + n != Length())
        Resize(kCtb2FixedSize + n);
    std::memcpy(MutableBytes() + kCtb2FixedSize, bytes, size_t(n));
    SetModified(true);
}

// ---- Cntt ------------------------------------------------------------------

void Cntt::SetChannel(uint8_t value)
{
    // Data[2] is set to 1 only when the byte changes.
    if (Data[0] != value) {
        Data[0] = value;
        Data[2] = 1;
    }
}

void Cntt::SetNTT(uint8_t value)
{
    if (Data[1] != value) {
        Data[1] = value;
        Data[2] = 1;
    }
}

void Cntt::Write(TMemStream& out) const
{
    WriteStreamId(out, "Cntt");
    // The length is 2: Data[2] is never written.
    out.WriteLongBE(2);
    out.WriteByte(Data[0]);
    out.WriteByte(Data[1]);
}

void Cntt_LIST::Delete(int index)
{
    // An index out of range is ignored.
    if (index >= 0 && index < Count())
        items_.erase(items_.begin() + index);
}

Cntt* Cntt_LIST::Add(const uint8_t* twoBytes)
{
    if (!twoBytes)
        return nullptr;
    // The list owns the entry; the pointer it returns stays valid until that entry is erased.
    auto entry = std::make_unique<Cntt>();
    entry->Data[0] = twoBytes[0];
    entry->Data[1] = twoBytes[1];
    items_.push_back(std::move(entry));
    return items_.back().get();
}

void Cntt_LIST::AppendCopies(const Cntt_LIST& other)
{
    for (const auto& entry : other.items_) {
        // The copies are deep and start unmodified.
        items_.push_back(std::make_unique<Cntt>(*entry));
        items_.back()->SetModified(false);
    }
}

void Cntt_LIST::SetModified(bool flag)
{
    for (auto& entry : items_)
        entry->SetModified(flag);
}

void Cntt_LIST::Write(TMemStream& out) const
{
    for (const auto& entry : items_)
        entry->Write(out);
}

Cntt* Cntt_LIST::FindChannel(int channel) const
{
    // Only the first entry of a channel is found.
    for (const auto& entry : items_)
        if (entry->GetChannel() == channel)
            return entry.get();
    return nullptr;
}

uint8_t Cntt_LIST::GetNTT(int channel) const
{
    const Cntt* entry = FindChannel(channel);
    // 255 comes back when no entry names the channel.
    return entry ? entry->GetNTT() : 255;
}

bool Cntt_LIST::DeleteChannel(int channel)
{
    // Only the first entry of the channel is removed.
    for (size_t i = 0; i < items_.size(); ++i) {
        if (items_[i]->GetChannel() == channel) {
            items_.erase(items_.begin() + long(i));
            return true;
        }
    }
    return false;
}

Cntt* Cntt_LIST::CloneChannel(int a, int b, int& index)
{
    index = -1;
    // On any failure index stays -1 and nullptr is answered.
    if (!IsChannelFree(a))
        return nullptr;
    const Cntt* source = FindChannel(b);
    if (!source)
        return nullptr;
    index = 0;
    // The new entry goes after every entry whose channel is <= a: with channels 0, 2, 5 and a = 3,
    // index is 2 and the list becomes 0, 2, 3, 5.
    while (index < Count() && items_[size_t(index)]->GetChannel() <= a)
        ++index;
    auto entry = std::make_unique<Cntt>();
    entry->Data[0] = uint8_t(a);
    entry->Data[1] = source->GetNTT();
    // This marks every existing entry as modified, not only the new one.
    SetModified(true);
    entry->SetModified(true);
    items_.insert(items_.begin() + index, std::move(entry));
    return items_[size_t(index)].get();
}

// ---- CSEG ------------------------------------------------------------------

void CSEG::SetParts(const STYLE_PARTS& set)
{
    Parts = set;
    // Unlike LoadSdecText, which sets SavedParts equal to Parts, this empties it.
    SavedParts.Clear();
}

void CSEG::LoadSdecText(const std::string& text)
{
    STYLE_PARTS parts;
    size_t start = 0;
    for (;;) {
        // The text is split at each comma, and every piece goes to AddName, including empty ones;
        // "Main A,Main B" gives "Main A" and "Main B".
        size_t comma = text.find(',', start);
        parts.AddName(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    Parts = parts;
    SavedParts = parts;
    OtherNames = OtherSdecNames(text);
    SavedOtherNames = OtherNames;
    // The text read and what it parsed to are kept so that SdecText can give back the same bytes
    // while nothing has changed.
    sdecRead_ = text;
    sdecReadParts_ = parts;
    sdecReadOthers_ = OtherNames;
    hasSdecRead_ = true;
}

std::string CSEG::SdecText() const
{
    if (hasSdecRead_ && Parts == sdecReadParts_ && OtherNames == sdecReadOthers_)
        return sdecRead_;
    // When the names have changed, a new text is composed, with the text read passed along.
    return ComposeSdecText(Parts, OtherNames, sdecRead_);
}

uint32_t CSEG::Size() const
{
    // A group with Ctb2 records counts only those; its Ctab records and Cntt entries are left out,
    // matching Write.
    uint32_t records = HasCtb2() ? Ctb2List.ChunkSize() : CtabList.ChunkSize() + CnttList.ChunkSize();
    // The total includes the group's own 8-byte header, which is why Write stores Size() - 8.
    return 8 + uint32_t(SdecText().size()) + records + 8;
}

void CSEG::Write(TMemStream& out) const
{
    WriteStreamId(out, "CSEG");
    out.WriteLongBE(Size() - 8);
    WriteSdecChunk(out, SdecText());
    // With Ctb2 present, the Ctab records and Cntt entries are not written.
    if (HasCtb2()) {
        Ctb2List.Write(out);
    } else {
        CtabList.Write(out);
        CnttList.Write(out);
    }
}

void CSEG::ClearModified()
{
    CtabList.SetModified(false);
    Ctb2List.SetModified(false);
    CnttList.SetModified(false);
}

bool CSEG::IsChannelFree(int channel) const
{
    if (HasCtb2())
        return Ctb2List.IsChannelFree(channel);
    if (!CtabList.IsEmpty())
        return CtabList.IsChannelFree(channel);
    // A group without records of either kind has no free channel.
    return false;
}

bool CSEG::DeleteChannel(int channel)
{
    if (HasCtb2())
        return Ctb2List.DeleteChannel(channel);
    if (CtabList.IsEmpty())
        return false;
    // The channel's Cntt entry goes along with its Ctab record; the answer is the Ctab deletion's.
    CnttList.DeleteChannel(channel);
    return CtabList.DeleteChannel(channel);
}

// ---- CSEG_LIST -------------------------------------------------------------

void CSEG_LIST::Clear()
{
    // Listeners are told while the groups still exist, and then ChangeCount starts again from 0.
    Released.Notify();
    groups_.clear();
    ChangeCount = 0;
}

int CSEG_LIST::IndexOf(const CSEG* group) const
{
    return IndexOfOwnedItem(groups_, group);
}

CSEG* CSEG_LIST::Add()
{
    groups_.push_back(std::make_unique<CSEG>());
    return groups_.back().get();
}

CSEG* CSEG_LIST::AddCopy(const CSEG& group, const STYLE_PARTS& parts)
{
    auto copy = std::make_unique<CSEG>();
    // The copy takes the given parts, not the group's, and its records are deep copies that start
    // unmodified.
    copy->SetParts(parts);
    copy->CtabList.AppendCopies(group.CtabList);
    copy->Ctb2List.AppendCopies(group.Ctb2List);
    copy->CnttList.AppendCopies(group.CnttList);
    groups_.push_back(std::move(copy));
    return groups_.back().get();
}

void CSEG_LIST::Delete(int index)
{
    if (index < 0 || index >= Count())
        return;
    groups_.erase(groups_.begin() + index);
    // ChangeCount rises only when a group is actually removed.
    ++ChangeCount;
}

void CSEG_LIST::Remove(const CSEG* group)
{
    int index = IndexOf(group);
    if (index >= 0)
        Delete(index);
}

int CSEG_LIST::CountCtab() const
{
    int count = 0;
    for (const auto& group : groups_)
        count += group->CtabList.Count();
    return count;
}

int CSEG_LIST::CountCtb2() const
{
    int count = 0;
    for (const auto& group : groups_)
        count += group->Ctb2List.Count();
    return count;
}

int CSEG_LIST::CountCntt() const
{
    int count = 0;
    for (const auto& group : groups_)
        count += group->CnttList.Count();
    return count;
}

STYLE_PARTS CSEG_LIST::GetAllParts() const
{
    STYLE_PARTS all;
    for (const auto& group : groups_)
        all = all | group->Parts;
    return all;
}

uint32_t CSEG_LIST::Size() const
{
    // The "CASM" header is not counted; Write stores this sum as the chunk's length.
    uint32_t size = 0;
    for (const auto& group : groups_)
        size += group->Size();
    return size;
}

void CSEG_LIST::Write(TMemStream& out) const
{
    WriteStreamId(out, "CASM");
    out.WriteLongBE(Size());
    for (const auto& group : groups_)
        group->Write(out);
}

std::vector<uint8_t> CSEG_LIST::ToBytes() const
{
    TMemStream out;
    Write(out);
    return out.Bytes();
}

namespace {

std::vector<CtabRecordHead> RecordHeads(const Ctab_LIST& records)
{
    std::vector<CtabRecordHead> heads;
    for (int r = 0; r < records.Count(); ++r) {
        const Ctab& record = *records.Get(r);
        // The source channel is the first byte; an empty record gives length 0 and source 0, which
        // fails as BadLength.
        heads.push_back({record.Length(), record.Length() > 0 ? record.Bytes()[0] : uint8_t(0)});
    }
    return heads;
}

// The rules of one group as the readers apply them to what Write makes of it.
CasmCheck CheckGroup(const CSEG& group)
{
    // A group with Ctb2 records is written without its Ctab records and
    // "Cntt" entries; the table editor's reader takes no such group anyway.
    if (!group.HasCtb2()) {
        CasmCheck check = CheckCtabGroup(RecordHeads(group.CtabList));
        // Cntt entries are checked only while no fault has been found.
        for (int i = 0; check.Fault == CasmFault::None && i < group.CnttList.Count(); ++i)
            check = CheckCntt(group.CnttList.Get(i)->GetChannel());
        if (check.Fault != CasmFault::None)
            return check;
    }
    // The Sdec length is checked last, on the text Write would write.
    return CheckSdecLength(group.SdecText().size());
}

}  // namespace

CasmCheck CSEG_LIST::Check(int* index) const
{
    // index stays -1 unless a group is at fault.
    if (index)
        *index = -1;
    if (groups_.empty())
        return {CasmFault::NoGroup, 0};
    for (int i = 0; i < Count(); ++i) {
        const CasmCheck check = CheckGroup(*groups_[size_t(i)]);
        if (check.Fault != CasmFault::None) {
            if (index)
                *index = i;
            return check;
        }
    }
    return {};
}

namespace {

// A group a conversion cannot take: one without channel tables at all, or
// one without tables of the layout converted from (sff: 1 or 2).
CasmCheck CheckConvertible(const CSEG& group, bool hasSource, int sff)
{
    // An empty group reports NoChannelTable before NothingToConvert.
    if (!group.HasChannelTables())
        return {CasmFault::NoChannelTable, 0};
    if (!hasSource)
        return {CasmFault::NothingToConvert, sff};
    return {};
}

// The first group for which check answers a fault, and that fault.
CasmCheck FirstFault(const std::vector<std::unique_ptr<CSEG>>& groups, int* index,
                     const std::function<CasmCheck(const CSEG&)>& check)
{
    if (index)
        *index = -1;
    if (groups.empty())
        return {CasmFault::NoGroup, 0};
    for (size_t i = 0; i < groups.size(); ++i) {
        const CasmCheck fault = check(*groups[i]);
        if (fault.Fault != CasmFault::None) {
            if (index)
                *index = int(i);
            return fault;
        }
    }
    return {};
}

}  // namespace

CasmCheck CSEG_LIST::CheckSFF1(int range, int* index) const
{
    return FirstFault(groups_, index, [range](const CSEG& group) {
        CasmCheck check = CheckConvertible(group, group.HasCtb2(), 2);
        if (check.Fault != CasmFault::None)
            return check;
        // A trial conversion is checked as Ctab records, so one that would give more than 16
        // tables or repeat a channel is reported before ToSFF1 runs.
        Ctab_LIST converted;
        Ctab_LIST::FromCtb2List(converted, group.Ctb2List, range);
        check = CheckCtabGroup(RecordHeads(converted));
        if (check.Fault != CasmFault::None)
            return check;
        return CheckSdecLength(group.SdecText().size());
    });
}

CasmCheck CSEG_LIST::CheckSFF2(int* index) const
{
    return FirstFault(groups_, index, [](const CSEG& group) {
        // Conversion to SFF2 needs Ctab records.
        const CasmCheck check = CheckConvertible(group, !group.CtabList.IsEmpty(), 1);
        if (check.Fault != CasmFault::None)
            return check;
        return CheckSdecLength(group.SdecText().size());
    });
}

bool CSEG_LIST::Write(const std::string& fileName) const
{
    // When Check reports a fault, no file is touched.
    return Check().Fault == CasmFault::None && WriteFileBytesReplacing(fileName, ToBytes());
}

void CSEG_LIST::ClearModified()
{
    for (auto& group : groups_)
        group->ClearModified();
    ChangeCount = 0;
}

void CSEG_LIST::SaveParts()
{
    for (auto& group : groups_)
        group->SaveParts();
}

bool CSEG_LIST::ToSFF1(int range, bool withCntt)
{
    // All groups or none: a list converted in part is of neither layout.
    const bool convertible = std::all_of(groups_.begin(), groups_.end(), [](const auto& g) { return g->HasCtb2(); });
    if (!convertible)
        return false;
    Released.Notify();
    for (auto& group : groups_)
        group->ToSFF1(range, withCntt);
    return true;
}

bool CSEG_LIST::ToSFF2(uint8_t midLow, uint8_t midHigh)
{
    const bool convertible =
        std::all_of(groups_.begin(), groups_.end(), [](const auto& g) { return !g->CtabList.IsEmpty(); });
    if (!convertible)
        return false;
    Released.Notify();
    for (auto& group : groups_)
        group->ToSFF2(midLow, midHigh);
    return true;
}

void CSEG_LIST::Swap(CSEG_LIST& other)
{
    // Both lists notify before their groups trade places.
    Released.Notify();
    other.Released.Notify();
    groups_.swap(other.groups_);
    std::swap(ChangeCount, other.ChangeCount);
}
