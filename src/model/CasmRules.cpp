/*
 * Holds the checks behind the CASM rules, each answering a CasmCheck that is empty when the rule
 * holds and otherwise names the fault and one number. CheckCtabGroup runs CheckNextCtab over a
 * group's records one at a time, handing it the source channels already accepted. CheckCasmEnd
 * looks for a "CSEG" or "TrMt" id at the end the length gives or up to three bytes before it.
 * CasmDataEnd starts from that find and walks the whole chunks that follow. CasmFaultText turns a
 * check into the user's text and shows source channels one-based.
 */
#include "model/CasmRules.h"

#include <algorithm>
#include <cstring>

#include "model/CtabRows.h"

bool IsCtabLength(int length)
{
    // Both ends are included: 27 and 35 pass, 26 and 36 do not.
    return length >= kCtabMinLength && length <= kCtabMaxLength;
}

bool IsSourceChannel(int channel)
{
    return channel >= 0 && channel < kSourceChannelCount;
}

bool IsCarriedSectionName(const std::string& name)
{
    // The set is built from std::string pieces so that the zero byte stays in it; a C string
    // literal would end there. The length limit counts bytes.
    return !name.empty() && name.size() <= size_t(kCtabSectionNameMax) &&
           name.find_first_of(std::string(1, kSdecSeparator) + std::string(1, '\0')) == std::string::npos;
}

CasmCheck CheckNextCtab(const std::vector<uint8_t>& sources, int length, uint8_t source)
{
    // The length is tested first, so a record that breaks several rules reports BadLength.
    if (!IsCtabLength(length))
        return {CasmFault::BadLength, length};
    // sources holds only the records before this one, so a seventeenth record finds 16 and reports
    // 17.
    if (sources.size() >= size_t(kGroupCtabMax))
        return {CasmFault::TooManyRecords, int(sources.size()) + 1};
    // The table editor keeps a group's NTT overrides per source channel
    // 0..15, and the keyboard plays no other.
    if (!IsSourceChannel(source))
        return {CasmFault::BadSource, source};
    // The group's "Cntt" entries are per source channel: a second record of
    // one channel would share, and lose, the first one's entry.
    if (std::find(sources.begin(), sources.end(), source) != sources.end())
        return {CasmFault::SameSource, source};
    return {};
}

CasmCheck CheckCtabGroup(const std::vector<CtabRecordHead>& records)
{
    // Too many records is told first, with the whole count: a group of
    // twenty records holds some channel twice as well.
    if (records.size() > size_t(kGroupCtabMax))
        return {CasmFault::TooManyRecords, int(records.size())};
    // A group without channel tables plays nothing, and a CASM of such
    // groups is one neither CASM window can edit.
    if (records.empty())
        return {CasmFault::NoChannelTable, 0};
    // sources grows only after a record passes, and the first fault stops the loop; sources 0, 3,
    // 0 stop at the third record with SameSource 0, shown as channel 1.
    std::vector<uint8_t> sources;
    for (const CtabRecordHead& record : records) {
        const CasmCheck check = CheckNextCtab(sources, record.Length, record.Source);
        if (check.Fault != CasmFault::None)
            return check;
        sources.push_back(record.Source);
    }
    return {};
}

CasmCheck CheckCntt(uint8_t channel)
{
    if (!IsSourceChannel(channel))
        return {CasmFault::BadCnttSource, channel};
    return {};
}

CasmCheck CheckSdecLength(size_t length)
{
    if (length == 0)
        return {CasmFault::NoSdecText, 0};
    if (length > size_t(kSdecTextMax))
        return {CasmFault::SdecTooLong, int(length)};
    return {};
}

uint64_t CasmChunkEnd(uint32_t casmLength)
{
    // The sum is widened to 64 bits, so a length of 0xFFFFFFFF gives 0x100000007 instead of
    // wrapping.
    return uint64_t(casmLength) + kCasmHeaderSize;
}

CasmCheck CheckTableKinds(bool hasCtab, bool hasCtb2)
{
    if (hasCtab && hasCtb2)
        return {CasmFault::MixedTables, 0};
    return {};
}

namespace {

bool IsCasmBodyChunk(const uint8_t* id)
{
    // Exactly four bytes are compared; the caller must have them in range.
    return std::memcmp(id, "CSEG", kChunkIdSize) == 0 || std::memcmp(id, "TrMt", kChunkIdSize) == 0;
}

}  // namespace

CasmCheck CheckCasmEnd(const uint8_t* data, size_t size, uint32_t casmLength)
{
    const uint64_t end = CasmChunkEnd(casmLength);
    // An id that the end cuts lies partly after it; one within the length
    // (no byte after the end) is the reader's to take.
    for (uint64_t back = 0; back < kChunkIdSize && back + kCasmHeaderSize <= end; ++back) {
        const uint64_t at = end - back;
        // The id's four bytes must lie within size.
        if (size >= at + kChunkIdSize && IsCasmBodyChunk(data + at))
            return {CasmFault::GroupAfterCasm, int(back)};
    }
    return {};
}

uint64_t CasmDataEnd(const uint8_t* data, size_t size, uint32_t casmLength)
{
    const uint64_t end = CasmChunkEnd(casmLength);
    const CasmCheck check = CheckCasmEnd(data, size, casmLength);
    if (check.Fault == CasmFault::None)
        return end;
    // at is the start of the chunk that was found, and its id bytes are known to be in range.
    uint64_t at = end - uint64_t(check.Value);
    // Each step reads the chunk's big-endian length and stops at a chunk that is not whole, at
    // another id, or with fewer than 8 bytes left.
    while (size - at >= kCasmHeaderSize && IsCasmBodyChunk(data + at)) {
        const uint8_t* field = data + at + kChunkIdSize;
        const uint32_t length = uint32_t(field[0]) << 24 | uint32_t(field[1]) << 16 | uint32_t(field[2]) << 8 | field[3];
        const uint64_t next = at + kCasmHeaderSize + length;
        if (next > size)
            break;
        at = next;
    }
    // A found chunk that is cut short leaves at before end, and then end is answered.
    return std::max(at, end);
}

CasmCheck CheckWithinCasm(uint64_t chunkEnd, uint32_t casmLength)
{
    const uint64_t end = CasmChunkEnd(casmLength);
    // The excess is clamped to INT32_MAX so that it fits Value.
    if (chunkEnd > end)
        return {CasmFault::PastCasmEnd, int(std::min<uint64_t>(chunkEnd - end, INT32_MAX))};
    return {};
}

std::string CasmFaultText(const CasmCheck& check)
{
    const std::string value = std::to_string(check.Value);
    switch (check.Fault) {
    case CasmFault::None: return {};
    case CasmFault::TooManyRecords:
        return value + " channel tables; a section holds at most " + std::to_string(kGroupCtabMax) + ".";
    case CasmFault::SameSource:
        // Channels are stored 0 to 15 and shown 1 to 16.
        return "more than one channel table of source channel " + std::to_string(check.Value + 1) +
               "; a section holds one per source channel.";
    case CasmFault::BadLength:
        return "a channel table of " + value + " bytes; a channel table holds " + std::to_string(kCtabMinLength) +
               " to " + std::to_string(kCtabMaxLength) + " bytes.";
    case CasmFault::SectionName:
        return "the name holds a \"" + std::string(1, kSdecSeparator) + "\", which separates section names.";
    case CasmFault::SdecTooLong:
        return "the names saved together with it take " + value + " bytes; a section group holds at most " +
               std::to_string(kSdecTextMax) + ".";
    case CasmFault::NoGroup: return "the CASM holds no section group.";
    case CasmFault::BadSource:
        return "a channel table of source channel " + std::to_string(check.Value + 1) +
               "; a source channel is 1 to 16.";
    case CasmFault::BadCnttSource:
        return "an NTT entry (Cntt) of source channel " + std::to_string(check.Value + 1) +
               "; a source channel is 1 to 16.";
    case CasmFault::NoSdecText: return "the section group names no section.";
    case CasmFault::NoChannelTable: return "the section group holds no channel tables.";
    case CasmFault::NothingToConvert:
        return "the section group holds no SFF" + value + " channel tables to convert.";
    case CasmFault::GroupAfterCasm:
        // Value 0 means the chunk starts right at the end.
        if (check.Value > 0)
            return "a section group starts " + value + " bytes before the end that the CASM length gives.";
        return "a section group follows the end that the CASM length gives.";
    case CasmFault::PastCasmEnd:
        return "a section group runs " + value + " bytes past the end that the CASM length gives.";
    case CasmFault::MixedTables:
        return "the section group holds both Ctab (SFF1) and Ctb2 (SFF2) channel tables; a section group holds one "
               "kind.";
    }
    // Reached only for a Fault value outside the enumerators; the text is then empty.
    return {};
}

std::string SectionFaultText(const std::string& section, const CasmCheck& check)
{
    return "Section \"" + section + "\": " + CasmFaultText(check);
}
