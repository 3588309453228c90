#include "model/CasmLoader.h"

#include <cstdio>
#include <vector>

#include "model/CasmRules.h"
#include "model/CasmStruct.h"
#include "model/ChunkIO.h"

uint32_t CasmLength = 0;

namespace {

struct Failure {
    CasmLoadResult result;
};

// Reads the chunk stream, ending any failure through Fail().
class CasmParser {
public:
    CasmParser(const uint8_t* data, size_t size, CSEG_LIST& list, CasmReadMode mode)
        : in_(data, size), list_(list), mode_(mode)
    {
    }

    CasmLoadStatus Run()
    {
        list_.Clear();
        char id[4];
        if (!ReadStreamId(in_, id))
            return Fail(CasmLoadResult::ReadError);
        if (!IsChunkId(id, "CASM"))
            return Fail(CasmLoadResult::WrongData);
        uint32_t length;
        if (!in_.ReadLongBE(length))
            return Fail(CasmLoadResult::ReadError);
        if (length == 0)
            return Fail(CasmLoadResult::WrongData);
        status_.ChunkLength = length;
        status_.End = in_.Position();
        // The chunk ends where its length says (CheckCasmEnd): a group
        // after it, or one whose id the length cuts, is told at its first
        // byte, and nothing else after it is read.
        const CasmCheck end = CheckCasmEnd(in_.Data(), in_.Size(), length);
        if (end.Fault != CasmFault::None)
            return FailAt(CasmLoadResult::WrongData, size_t(CasmChunkEnd(length)) - size_t(end.Value));
        if (in_.Size() > CasmChunkEnd(length))
            in_.SetSize(size_t(CasmChunkEnd(length)));
        casmLength_ = length;
        for (;;) {
            if (!ReadStreamId(in_, id)) {
                if (list_.Count() > 0 && (mode_ == CasmReadMode::WholeGroups || in_.Position() >= size_t(length) + 8))
                    return status_;
                // In strict mode data that ends before the declared length
                // is a cut-off file, not a smaller CASM.
                return Fail(CasmLoadResult::ReadError);
            }
            if (IsChunkId(id, "TrMt")) {
                uint32_t skip;
                if (!in_.ReadLongBE(skip) || !WithinCasm(skip) || !SkipStream(in_, skip))
                    return Fail(CasmLoadResult::WrongData);
                status_.End = in_.Position();
                continue;
            }
            if (!IsChunkId(id, "CSEG"))
                return Fail(CasmLoadResult::WrongData);
            CasmLoadResult result = ReadGroup();
            if (result != CasmLoadResult::Ok)
                return Fail(result);
            status_.End = in_.Position();
        }
    }

private:
    CasmLoadResult ReadGroup()
    {
        uint32_t length;
        if (!in_.ReadLongBE(length))
            return CasmLoadResult::ReadError;
        if (length == 0)
            return CasmLoadResult::WrongData;
        CSEG* group = list_.Add();
        // A group that runs past the chunk's end: the chunk's data ends
        // early, for the table editor's reader as here.
        if (!WithinCasm(length))
            return CasmLoadResult::ReadError;
        char id[4];
        if (!ReadStreamId(in_, id))
            return CasmLoadResult::ReadError;
        if (!IsChunkId(id, "Sdec"))
            return CasmLoadResult::WrongData;
        uint32_t textLength;
        if (!in_.ReadLongBE(textLength))
            return CasmLoadResult::ReadError;
        // 1 to 255 bytes: the table editor's reader takes no other, and a
        // group that names no section serves no part.
        if (CheckSdecLength(textLength).Fault != CasmFault::None)
            return CasmLoadResult::WrongData;
        std::string text(textLength, '\0');
        if (!ReadStreamBytes(in_, text.data(), textLength))
            return CasmLoadResult::ReadError;
        group->LoadSdecText(text);

        std::vector<uint8_t> sources;  // of the group's Ctab records
        int64_t remaining = int64_t(length) - 8 - int64_t(textLength);
        while (remaining != 0) {
            if (!ReadStreamId(in_, id))
                return CasmLoadResult::ReadError;
            uint32_t size;
            if (IsChunkId(id, "TrMt")) {
                if (!in_.ReadLongBE(size) || !SkipStream(in_, size))
                    return CasmLoadResult::ReadError;
                remaining -= int64_t(size) + 8;
            } else if (IsChunkId(id, "Cntt")) {
                uint8_t entry[2];
                if (!in_.ReadLongBE(size) || size != 2 || !ReadStreamBytes(in_, entry, 2))
                    return CasmLoadResult::ReadError;
                if (CheckCntt(entry[0]).Fault != CasmFault::None)
                    return CasmLoadResult::WrongData;
                group->CnttList.Add(entry);
                remaining -= 10;
            } else if (IsChunkId(id, "Ctab") || IsChunkId(id, "Ctb2")) {
                // A group holds one kind of channel table (CheckTableKinds):
                // it is written with one kind, and the other would go.
                const CasmCheck kinds = CheckTableKinds(IsChunkId(id, "Ctab") || !group->CtabList.IsEmpty(),
                                                        IsChunkId(id, "Ctb2") || group->HasCtb2());
                if (kinds.Fault != CasmFault::None) {
                    status_.Rule = kinds;
                    status_.Section = group->SdecText();
                    return CasmLoadResult::WrongData;
                }
                if (!in_.ReadLongBE(size) || size > kCasmRecordMaxSize || size > in_.Remaining())
                    return CasmLoadResult::ReadError;
                if (IsChunkId(id, "Ctab")) {
                    // What the table editor's reader refuses is refused here
                    // too, so the frames editor never writes it back.
                    const uint8_t source = size > 0 ? *StreamCurrent(in_) : 0;
                    if (CheckNextCtab(sources, int(size), source).Fault != CasmFault::None)
                        return CasmLoadResult::WrongData;
                    sources.push_back(source);
                    group->CtabList.Add(StreamCurrent(in_), int32_t(size));
                } else {
                    group->Ctb2List.Add(StreamCurrent(in_), int32_t(size));
                }
                SkipStream(in_, size);
                remaining -= int64_t(size) + 8;
            } else {
                return CasmLoadResult::WrongData;
            }
        }
        // A group without channel tables is refused as the table editor's
        // reader refuses it (CheckCtabGroup): no window could edit it.
        if (group->CtabList.IsEmpty() && group->Ctb2List.IsEmpty())
            return CasmLoadResult::WrongData;
        return CasmLoadResult::Ok;
    }

    // The chunk whose length was just read ends within the CASM's length
    // (CheckWithinCasm).
    bool WithinCasm(uint32_t length) const
    {
        return CheckWithinCasm(in_.Position() + uint64_t(length), casmLength_).Fault == CasmFault::None;
    }

    CasmLoadStatus Fail(CasmLoadResult result)
    {
        return FailAt(result, in_.Position() > 0 ? in_.Position() - 1 : 0);
    }

    CasmLoadStatus FailAt(CasmLoadResult result, size_t position)
    {
        status_.Result = result;
        status_.Position = position;
        return status_;
    }

    TMemStream in_;
    uint32_t casmLength_ = 0;
    CSEG_LIST& list_;
    CasmReadMode mode_;
    CasmLoadStatus status_;
};

// The text with its first "%X" replaced by the value in upper-case hex; a
// translated text is never used as a format string.
std::string WithHexPosition(const std::string& text, size_t value)
{
    char hex[32];
    std::snprintf(hex, sizeof hex, "%zX", value);
    std::string result = text;
    size_t at = result.find("%X");
    if (at != std::string::npos)
        result.replace(at, 2, hex);
    return result;
}

}  // namespace

CasmLoadStatus ReadCasm(const uint8_t* data, size_t size, CSEG_LIST& list, CasmReadMode mode)
{
    return CasmParser(data, size, list, mode).Run();
}

std::vector<uint8_t> CasmOfWholeGroups(const uint8_t* data, size_t size, const CasmLoadStatus& status)
{
    if (status.Result != CasmLoadResult::Ok || status.End <= 8 || status.End > size)
        return {};
    TMemStream casm;
    casm.Write(data, 4);
    casm.WriteLongBE(uint32_t(status.End - 8));
    casm.Write(data + 8, status.End - 8);
    return casm.Bytes();
}

void CasmLoadErrorText(const CasmLoadStatus& status, const std::string& fileName,
                       const std::function<std::string(int, const std::string&)>& text,
                       std::string& message, std::string& title)
{
    auto lang = [&](int number, const char* english) {
        return text ? text(number, english) : std::string(english);
    };
    switch (status.Result) {
    case CasmLoadResult::Ok:
        message.clear();
        title.clear();
        break;
    case CasmLoadResult::OpenError:
        message = lang(103, "Unable to open the file...") + "\n" + fileName;
        title = lang(366, "Error");
        break;
    case CasmLoadResult::ReadError:
        message = lang(92, "Unable to read from file...");
        title = fileName;
        break;
    case CasmLoadResult::WrongData:
        message = WithHexPosition(lang(169, "Wrong data...Position in CASM: %Xh"), status.Position);
        if (status.Rule.Fault != CasmFault::None)
            message += "\n" + SectionFaultText(status.Section, status.Rule);
        title = fileName;
        break;
    }
}

bool LoadCasm(const std::string& fileName, const CasmLoadMessages* messages, CasmLoadStatus* statusOut)
{
    CasmLength = 0;
    CasmLoadStatus status;
    std::vector<uint8_t> bytes;
    if (!ReadFileBytes(fileName, bytes)) {
        status.Result = CasmLoadResult::OpenError;
    } else {
        status = ReadCasm(bytes.data(), bytes.size(), CasmList);
        if (status.ChunkLength != 0)
            CasmLength = status.ChunkLength + 8;
    }
    if (statusOut)
        *statusOut = status;
    if (status.Result != CasmLoadResult::Ok && messages && messages->Show) {
        std::string message, title;
        CasmLoadErrorText(status, fileName, messages->Text, message, title);
        messages->Show(message, title);
    }
    return status.Result == CasmLoadResult::Ok;
}
