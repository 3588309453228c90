#include "model/CtabReader.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "model/CasmRules.h"
#include "model/ChunkIO.h"

namespace {

// One section group as it is read.
struct GroupBuffer {
    std::vector<CTAB> Records;  // record bytes at 0, length in byte 35
    std::vector<uint8_t> Sources;  // their source channels
    CNTT_ENTRY Cntt[kSourceChannelCount];
    std::string Sdec;
};

// The Sdec text split at its commas; the last character always belongs to
// the last name, so a closing comma stays part of it. Every name is cut to
// what a row holds.
std::vector<std::string> SplitSdec(const std::string& text)
{
    std::vector<std::string> names(1);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == kSdecSeparator && i + 1 < text.size())
            names.emplace_back();
        else
            names.back() += text[i];
    }
    for (auto& name : names)
        if (name.size() > size_t(kCtabSectionNameMax))
            name.resize(kCtabSectionNameMax);
    return names;
}

class CtabParser {
public:
    CtabParser(const uint8_t* bytes, size_t size, const std::array<int, kStylePartCount>& colors, CtabLoadData& data,
               const std::function<bool()>& ask)
        : bytes_(bytes), size_(size), colors_(colors), data_(data), ask_(ask)
    {
    }

    CtabLoadStatus Run()
    {
        data_.Rows.clear();
        data_.Sections.clear();
        CtabLoadResult result = ReadChunk();
        if (result != CtabLoadResult::Ok) {
            data_.Rows.clear();
            data_.Sections.clear();
            status_.Result = result;
            status_.Position = failPosition_ ? *failPosition_ : pos_ > 0 ? pos_ - 1 : 0;
        }
        return status_;
    }

private:
    // Reads without the counters (the chunk header).
    bool ReadRaw(void* out, size_t n)
    {
        if (size_ - pos_ < n)
            return false;
        std::memcpy(out, bytes_ + pos_, n);
        pos_ += n;
        return true;
    }

    // Every byte counts once against the CASM counter and, while it is
    // above 0, against the group counter.
    bool ReadCounted(void* out, size_t n)
    {
        auto* target = static_cast<uint8_t*>(out);
        for (size_t i = 0; i < n; ++i) {
            if (casmLeft_ == 0 || pos_ >= size_)
                return false;
            if (target)
                target[i] = bytes_[pos_];
            ++pos_;
            --casmLeft_;
            if (groupLeft_ > 0)
                --groupLeft_;
        }
        return true;
    }
    bool Skip(size_t n) { return ReadCounted(nullptr, n); }
    bool ReadId(char id[4]) { return ReadCounted(id, 4); }
    bool ReadLength(uint32_t& value)
    {
        uint8_t b[4];
        if (!ReadCounted(b, 4))
            return false;
        value = uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
        return true;
    }

    CtabLoadResult ReadChunk()
    {
        char id[4];
        uint8_t length[4];
        if (!ReadRaw(id, 4))
            return CtabLoadResult::ReadError;
        if (!IsChunkId(id, "CASM"))
            return CtabLoadResult::WrongData;
        if (!ReadRaw(length, 4))
            return CtabLoadResult::ReadError;
        casmLeft_ = uint32_t(length[0]) << 24 | uint32_t(length[1]) << 16 | uint32_t(length[2]) << 8 | length[3];
        if (casmLeft_ == 0)
            return CtabLoadResult::WrongData;
        casmLength_ = casmLeft_;
        // The CASM ends where its length says, as for the other reader
        // (CheckCasmEnd): a group after it, or one whose id the length
        // cuts, is told at its first byte.
        const CasmCheck end = CheckCasmEnd(bytes_, size_, casmLength_);
        if (end.Fault != CasmFault::None) {
            failPosition_ = size_t(CasmChunkEnd(casmLength_)) - size_t(end.Value);
            return CtabLoadResult::WrongData;
        }
        while (casmLeft_ != 0) {
            groupLeft_ = 0;
            if (!ReadId(id))
                return AskLength();
            if (IsChunkId(id, "TrMt")) {
                uint32_t skip;
                if (!ReadLength(skip) || !WithinCasm(skip) || !Skip(skip))
                    return CtabLoadResult::WrongData;
                continue;
            }
            if (!IsChunkId(id, "CSEG"))
                return CtabLoadResult::WrongData;
            CtabLoadResult result = ReadGroup();
            if (result != CtabLoadResult::Ok)
                return result;
            ++groups_;
        }
        return GroupsRead();
    }

    CtabLoadResult AskLength()
    {
        if (ask_ && ask_())
            return GroupsRead();
        return CtabLoadResult::ReadError;
    }

    // A CASM without a section group is no CASM, as for the program's
    // other reader (LoadCasm): there is nothing to edit or write back.
    CtabLoadResult GroupsRead() const { return groups_ > 0 ? CtabLoadResult::Ok : CtabLoadResult::ReadError; }

    CtabLoadResult ReadGroup()
    {
        uint32_t length;
        if (!ReadLength(length))
            return CtabLoadResult::ReadError;
        if (length == 0)
            return CtabLoadResult::WrongData;
        // Past the chunk's end the counted reads would fail somewhere inside
        // the group: told here, as the other reader tells it.
        if (!WithinCasm(length))
            return CtabLoadResult::ReadError;
        groupLeft_ = length;
        GroupBuffer group;
        CtabLoadResult result = ReadSdec(group);
        while (result == CtabLoadResult::Ok && groupLeft_ != 0)
            result = ReadGroupChunk(group);
        if (result != CtabLoadResult::Ok)
            return result;
        // The group's rules (CheckCtabGroup): without a channel table it
        // would give names and no rows, and a save would lose it unasked.
        if (group.Records.empty())
            return CtabLoadResult::WrongData;
        MakeRows(group);
        return result;
    }

    // The chunk whose length was just read ends within the CASM's length
    // (CheckWithinCasm).
    bool WithinCasm(uint32_t length) const
    {
        return CheckWithinCasm(pos_ + uint64_t(length), casmLength_).Fault == CasmFault::None;
    }

    // A chunk of the group that ends beyond the group's length: the other
    // reader (LoadCasm) takes the chunks after it as part of the group, so
    // neither reading is sure; the group is refused.
    static bool Overruns(uint32_t room, uint32_t length) { return 8 + uint64_t(length) > room; }

    CtabLoadResult ReadSdec(GroupBuffer& group)
    {
        char id[4];
        uint32_t length;
        const uint32_t room = groupLeft_;
        if (!ReadId(id))
            return CtabLoadResult::ReadError;
        if (!IsChunkId(id, "Sdec"))
            return CtabLoadResult::WrongData;
        if (!ReadLength(length))
            return CtabLoadResult::ReadError;
        if (CheckSdecLength(length).Fault != CasmFault::None || Overruns(room, length))
            return CtabLoadResult::WrongData;
        char text[kSdecTextMax + 1] = {};
        if (!ReadCounted(text, length))
            return CtabLoadResult::ReadError;
        group.Sdec = std::string(text, strnlen(text, length));
        return CtabLoadResult::Ok;
    }

    CtabLoadResult ReadGroupChunk(GroupBuffer& group)
    {
        char id[4];
        uint32_t length;
        const uint32_t room = groupLeft_;
        if (!ReadId(id))
            return CtabLoadResult::ReadError;
        if (IsChunkId(id, "Ctab"))
            return ReadCtab(group, room);
        if (IsChunkId(id, "TrMt")) {
            if (!ReadLength(length) || Overruns(room, length) || !Skip(length))
                return CtabLoadResult::WrongData;
            return CtabLoadResult::Ok;
        }
        if (IsChunkId(id, "Cntt")) {
            uint8_t entry[2];
            if (!ReadLength(length) || length != 2 || Overruns(room, length) || !ReadCounted(entry, 2) ||
                CheckCntt(entry[0]).Fault != CasmFault::None)
                return CtabLoadResult::WrongData;
            group.Cntt[entry[0]] = {1, entry[1]};
            return CtabLoadResult::Ok;
        }
        if (IsChunkId(id, "Ctb2")) {
            // Beside Ctab records it breaks a rule of the group
            // (CheckTableKinds), named as the other reader names it.
            const CasmCheck kinds = CheckTableKinds(!group.Records.empty(), true);
            if (kinds.Fault != CasmFault::None) {
                status_.Rule = kinds;
                status_.Section = group.Sdec;
                return CtabLoadResult::WrongData;
            }
            return CtabLoadResult::Sff2;
        }
        return CtabLoadResult::WrongData;
    }

    CtabLoadResult ReadCtab(GroupBuffer& group, uint32_t room)
    {
        uint32_t length;
        if (!ReadLength(length))
            return CtabLoadResult::ReadError;
        // The group's rules (CheckNextCtab): the length and the count are
        // known before the record is read, its source channel after.
        if (length > uint32_t(kCtabMaxLength) || !IsCtabLength(int(length)) ||
            group.Records.size() >= size_t(kGroupCtabMax) || Overruns(room, length))
            return CtabLoadResult::WrongData;
        CTAB record;
        if (!ReadCounted(record.Bytes, length))
            return CtabLoadResult::ReadError;
        const uint8_t source = record.Bytes[ctSrc];
        if (CheckNextCtab(group.Sources, int(length), source).Fault != CasmFault::None)
            return CtabLoadResult::WrongData;
        record.Bytes[ctLength] = uint8_t(length);
        group.Records.push_back(record);
        group.Sources.push_back(source);
        return CtabLoadResult::Ok;
    }

    void MakeRows(const GroupBuffer& group)
    {
        for (const std::string& name : SplitSdec(group.Sdec)) {
            data_.Sections.push_back(name);
            for (const CTAB& record : group.Records) {
                auto row = std::make_unique<CTAB>();
                std::memcpy(row->Bytes, record.Bytes, size_t(record.Length()));
                row->Bytes[ctLength] = record.Bytes[ctLength];
                row->SetSection(name);
                const uint8_t src = row->Bytes[ctSrc];
                if (IsSourceChannel(src)) {
                    row->Bytes[ctCnttPresent] = group.Cntt[src].Present;
                    row->Bytes[ctCnttValue] = group.Cntt[src].Value;
                }
                row->SetColor(GetSectionColor(name, colors_));
                data_.Rows.push_back(std::move(row));
            }
            if (!group.Records.empty())
                data_.Rows.back()->Bytes[ctEndOfBlock] = 1;
        }
    }

    const uint8_t* bytes_;
    size_t size_;
    size_t pos_ = 0;
    uint32_t casmLength_ = 0;
    uint32_t casmLeft_ = 0;
    uint32_t groupLeft_ = 0;
    // Where a failure is reported when it is not at the last byte read.
    std::optional<size_t> failPosition_;
    int groups_ = 0;
    const std::array<int, kStylePartCount>& colors_;
    CtabLoadData& data_;
    const std::function<bool()>& ask_;
    CtabLoadStatus status_;
};

std::string MessageText(const CtabLoadMessages* messages, int number, const char* english)
{
    return messages && messages->Messages.Text ? messages->Messages.Text(number, english) : std::string(english);
}

void ShowFailure(const CtabLoadStatus& status, const std::string& path, const CtabLoadMessages* messages)
{
    if (!messages || !messages->Messages.Show)
        return;
    if (status.Result == CtabLoadResult::Sff2) {
        messages->Messages.Show(MessageText(messages, 394,
                                            "Found SFF2 CASM format...\nThis version of Brevanto \n"
                                            "does not support SFF2 styles..."),
                                path);
        return;
    }
    CasmLoadStatus casm;
    casm.Position = status.Position;
    casm.Rule = status.Rule;
    casm.Section = status.Section;
    casm.Result = status.Result == CtabLoadResult::OpenError  ? CasmLoadResult::OpenError
                  : status.Result == CtabLoadResult::WrongData ? CasmLoadResult::WrongData
                                                               : CasmLoadResult::ReadError;
    std::string text, title;
    CasmLoadErrorText(casm, path, messages->Messages.Text, text, title);
    messages->Messages.Show(text, title);
}

}  // namespace

CtabLoadStatus ReadCtabRows(const uint8_t* bytes, size_t size, const std::array<int, kStylePartCount>& casmColors,
                            CtabLoadData& data, const std::function<bool()>& ask)
{
    return CtabParser(bytes, size, casmColors, data, ask).Run();
}

bool LoadCasmFile(const std::string& path, const std::array<int, kStylePartCount>& casmColors, CtabLoadData& data,
                  const CtabLoadMessages* messages, CtabLoadStatus* statusOut)
{
    data.Rows.clear();
    data.Sections.clear();
    CtabLoadStatus status;
    std::vector<uint8_t> bytes;
    if (!ReadFileBytes(path, bytes)) {
        status.Result = CtabLoadResult::OpenError;
    } else {
        std::function<bool()> ask = [messages] {
            if (!messages || !messages->Ask)
                return false;
            return messages->Ask(MessageText(messages, 409, "Found wrong CASM data length ! ...") + "\n" +
                                     MessageText(messages, 408, "Do you want to continue loading ?"),
                                 MessageText(messages, 91, "Attention..."));
        };
        status = ReadCtabRows(bytes.data(), bytes.size(), casmColors, data, ask);
    }
    if (statusOut)
        *statusOut = status;
    if (status.Result != CtabLoadResult::Ok)
        ShowFailure(status, path, messages);
    return status.Result == CtabLoadResult::Ok;
}
