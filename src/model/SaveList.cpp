#include "model/SaveList.h"

#include <cstring>
#include <utility>

#include "model/ChunkIO.h"

SAVE_LIST CasmSaveList;

namespace {

// The length and source channel of each record of an entry's stream; false
// when the stream cannot be read back.
bool RecordHeads(const SAVE_LIST_ITEM& item, std::vector<CtabRecordHead>& heads)
{
    heads.clear();
    if (!item.Records)
        return false;
    const std::vector<uint8_t>& stream = *item.Records;
    size_t at = 0;
    for (int r = 0; r < item.Count; ++r) {
        if (at >= stream.size() || stream.size() - at - 1 < stream[at])
            return false;
        const uint8_t length = stream[at];
        heads.push_back({length, length > 0 ? stream[at + 1] : uint8_t(0)});
        at += 1 + length;
    }
    return true;
}

// The "Sdec" text of the group whose first entry is i: its name and the
// names of the later entries of its group number.
std::string GroupSdecText(const SAVE_LIST_ITEM* items, int count, int i)
{
    std::string sdec = items[i].Name;
    for (int j = i + 1; j < count; ++j)
        if (items[i].Group != 0 && items[j].Group == items[i].Group) {
            sdec += kSdecSeparator;
            sdec += items[j].Name;
        }
    return sdec;
}

}  // namespace

void SAVE_LIST::Clear()
{
    for (SAVE_LIST_ITEM& item : items_)
        item = SAVE_LIST_ITEM();
}

int SAVE_LIST::Count() const
{
    int count = 0;
    while (count < kSaveListSize && !items_[count].IsFree())
        ++count;
    return count;
}

int SAVE_LIST::IndexOf(const std::string& name) const
{
    if (name.empty())
        return -1;
    for (int i = 0; i < kSaveListSize && !items_[i].IsFree(); ++i)
        if (name == items_[i].Name)
            return i;
    return -1;
}

const SAVE_LIST_ITEM* SAVE_LIST::Item(int index) const
{
    return index >= 0 && index < Count() ? &items_[index] : nullptr;
}

bool SAVE_LIST::AddSection(const std::string& name)
{
    if (name.empty())
        return false;
    if (Contains(name))
        return true;
    int index = Count();
    if (index >= kSaveListSize || name.size() >= kSaveListNameRoom || name.find('\0') != std::string::npos)
        return false;
    SAVE_LIST_ITEM& item = items_[index];
    item = SAVE_LIST_ITEM();
    std::memcpy(item.Name, name.data(), name.size());
    item.Records = std::make_unique<std::vector<uint8_t>>();
    return true;
}

bool SAVE_LIST::AddCtab(const std::string& name, const uint8_t* record, uint8_t length)
{
    if (!AddSection(name) || (!record && length > 0))
        return false;
    SAVE_LIST_ITEM& item = items_[IndexOf(name)];
    if (item.Count == 255)
        return false;
    item.DataSize += length + 1;
    item.Count++;
    item.Records->push_back(length);
    item.Records->insert(item.Records->end(), record, record + length);
    return true;
}

bool SAVE_LIST::ClearCntt(const std::string& name)
{
    int index = IndexOf(name);
    if (index < 0)
        return false;
    std::memset(items_[index].CnttTable, 0, sizeof items_[index].CnttTable);
    return true;
}

bool SAVE_LIST::SetCntt(const std::string& name, int channel, uint8_t present, uint8_t ntt)
{
    int index = IndexOf(name);
    if (channel < 0 || channel >= 16 || index < 0)
        return false;
    items_[index].CnttTable[channel][0] = present;
    items_[index].CnttTable[channel][1] = ntt;
    return true;
}

int SAVE_LIST::CountCntt(int index) const
{
    if (index < 0 || index >= kSaveListSize)
        return 0;
    int count = 0;
    for (const auto& pair : items_[index].CnttTable)
        if (pair[0])
            ++count;
    return count;
}

bool SAVE_LIST::SameContent(int a, int b) const
{
    if (a == b || a < 0 || b < 0 || a >= kSaveListSize || b >= kSaveListSize)
        return false;
    const SAVE_LIST_ITEM& x = items_[a];
    const SAVE_LIST_ITEM& y = items_[b];
    if (x.IsFree() || y.IsFree() || x.DataSize == 0 || y.DataSize == 0 || x.DataSize != y.DataSize)
        return false;
    if (!x.Records || !y.Records || *x.Records != *y.Records)
        return false;
    return std::memcmp(x.CnttTable, y.CnttTable, sizeof x.CnttTable) == 0;
}

void SAVE_LIST::Group()
{
    int count = Count();
    for (int i = 0; i < count; ++i)
        items_[i].Group = 0;
    int next = 1;
    for (int i = 0; i < count; ++i) {
        if (items_[i].Group != 0)
            continue;
        items_[i].Group = uint8_t(next);
        for (int j = i + 1; j < count; ++j)
            if (items_[j].Group == 0 && SameContent(i, j))
                items_[j].Group = uint8_t(next);
        ++next;
    }
}

bool SAVE_LIST::Swap(int a, int b)
{
    if (a == b || a < 0 || b < 0 || a >= kSaveListSize || b >= kSaveListSize || items_[a].IsFree() ||
        items_[b].IsFree())
        return false;
    std::swap(items_[a], items_[b]);
    return true;
}

std::vector<SAVE_LIST::Fault> SAVE_LIST::Faults() const
{
    std::vector<Fault> faults;
    const int count = Count();
    std::vector<CtabRecordHead> heads;
    for (int i = 0; i < count; ++i) {
        const SAVE_LIST_ITEM& item = items_[i];
        CasmCheck check;
        if (!IsCarriedSectionName(item.Name))
            check.Fault = CasmFault::SectionName;
        else if (RecordHeads(item, heads))
            check = CheckCtabGroup(heads);
        if (check.Fault == CasmFault::None) {
            // Only the first entry of a group writes its "Sdec" text.
            bool first = true;
            for (int j = 0; j < i; ++j)
                first = first && (item.Group == 0 || items_[j].Group != item.Group);
            const size_t sdec = first ? GroupSdecText(items_, count, i).size() : 0;
            if (sdec > size_t(kSdecTextMax))
                check = {CasmFault::SdecTooLong, int(sdec)};
        }
        if (check.Fault != CasmFault::None)
            faults.push_back({item.Name, check});
    }
    return faults;
}

bool SAVE_LIST::BuildCasm(std::vector<uint8_t>& bytes)
{
    bytes.clear();
    int count = Count();
    // What the readers would refuse is never written.
    if (count == 0 || !Faults().empty())
        return false;
    for (int i = 0; i < count; ++i)
        items_[i].Written = 0;

    TMemStream body;
    for (int i = 0; i < count; ++i) {
        SAVE_LIST_ITEM& item = items_[i];
        if (item.Written)
            continue;
        const std::string sdec = GroupSdecText(items_, count, i);
        for (int j = i + 1; j < count; ++j)
            if (item.Group != 0 && items_[j].Group == item.Group)
                items_[j].Written = 1;
        if (!item.Records)
            return false;
        uint32_t recordBytes = uint32_t(item.DataSize) + 7u * item.Count + 10u * uint32_t(CountCntt(i));
        WriteStreamId(body, "CSEG");
        body.WriteLongBE(uint32_t(sdec.size()) + 8 + recordBytes);
        WriteStreamId(body, "Sdec");
        body.WriteLongBE(uint32_t(sdec.size()));
        body.Write(sdec.data(), sdec.size());

        TMemStream records(*item.Records);
        for (int r = 0; r < item.Count; ++r) {
            uint8_t length;
            if (!records.ReadByte(length) || records.Remaining() < length)
                return false;
            WriteStreamId(body, "Ctab");
            body.WriteLongBE(length);
            body.Write(StreamCurrent(records), length);
            SkipStream(records, length);
        }
        for (int channel = 0; channel < 16; ++channel) {
            if (!item.CnttTable[channel][0])
                continue;
            WriteStreamId(body, "Cntt");
            body.WriteLongBE(2);
            body.WriteByte(uint8_t(channel));
            body.WriteByte(item.CnttTable[channel][1]);
        }
        item.Written = 1;
    }
    TMemStream out;
    WriteStreamId(out, "CASM");
    out.WriteLongBE(uint32_t(body.Size()));
    out.Write(body.Bytes().data(), body.Size());
    bytes = out.Bytes();
    return true;
}

bool SAVE_LIST::WriteCasm(const std::string& fileName)
{
    std::vector<uint8_t> bytes;
    return BuildCasm(bytes) && WriteFileBytesReplacing(fileName, bytes);
}
