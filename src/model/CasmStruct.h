#pragma once
// The CASM in memory: channel tables (SFF1 "Ctab", SFF2 "Ctb2"), NTT
// overrides ("Cntt"), their lists, section groups (CSEG) and the whole CASM
// (CSEG_LIST, global CasmList).
//
// Records keep the raw bytes of their chunk body and every accessor works on
// those bytes in place, so a record read and not edited is written back byte
// for byte whatever its length. A record shorter than its layout reads 0 for
// the missing bytes; setters of such bytes change nothing.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/CasmRules.h"
#include "model/ChordMute.h"
#include "model/ReleaseNotice.h"
#include "model/StyleParts.h"

class TMemStream;

// Fixed bytes of the two layouts.
constexpr int kCtabFixedSize = 26;
constexpr int kCtb2FixedSize = 40;
constexpr int kCtabMaxSpecial = 9;
constexpr int kCtb2MaxSpecial = 32;
static_assert(kCtabMinLength == kCtabFixedSize + 1 && kCtabMaxLength == kCtabFixedSize + kCtabMaxSpecial,
              "a Ctab record holds 1 to 9 special bytes");
// The reader takes record bodies up to this size.
constexpr int kCasmRecordMaxSize = 256;

// The common base of Ctab and Ctb2: the record's bytes and the accessors of
// bytes 0-19, which both layouts share.
class Ctab_BASE {
public:
    Ctab_BASE(const uint8_t* bytes, int32_t n);
    Ctab_BASE(const Ctab_BASE&) = default;
    Ctab_BASE& operator=(const Ctab_BASE&) = default;

    const uint8_t* Bytes() const { return bytes_.data(); }
    int32_t Length() const { return int32_t(bytes_.size()); }
    bool IsModified() const { return modified_ != 0; }
    void SetModified(bool flag) { modified_ = flag ? 1 : 0; }
    // Replaces the bytes (n = 0: nothing); the modified flag stays.
    void SetData(const uint8_t* bytes, int32_t n);

    // Byte i of the record, 0 past its end.
    uint8_t GetByte(int i) const { return i >= 0 && i < Length() ? bytes_[size_t(i)] : 0; }
    // Writes byte i when it lies inside the record and differs; raises modified.
    void SetByte(int i, uint8_t value);

    uint8_t GetSrcChannel() const { return GetByte(0); }
    void SetSrcChannel(uint8_t value) { SetByte(0, value); }
    uint8_t GetDstChannel() const { return GetByte(9); }
    void SetDstChannel(uint8_t value) { SetByte(9, value); }
    // Non-zero = the keyboard treats the channel as read-only.
    uint8_t GetReadOnly() const { return GetByte(10); }
    void SetReadOnly(uint8_t value) { SetByte(10, value); }
    uint8_t GetChordRoot() const { return GetByte(18); }
    void SetChordRoot(uint8_t value) { SetByte(18, value); }
    uint8_t GetChordType() const { return GetByte(19); }
    void SetChordType(uint8_t value) { SetByte(19, value); }

    // The 8 name bytes as 8 characters; control and non-ASCII bytes as blanks.
    std::string GetName() const;
    // The first 8 characters, blank-padded.
    void SetName(const std::string& text);
    // The 8 name bytes as stored.
    std::string NameBytes() const;
    // Bit n = note n of the octave plays (C = 0 .. B = 11).
    uint16_t GetNoteMute() const { return uint16_t(GetByte(11) << 8 | GetByte(12)); }
    void SetNoteMute(uint16_t value);
    CHORDMUTE GetChordMute() const;
    // False when the value equals the record's; else stores it (auto start
    // and the other bits of byte 13 stay), raises modified and answers true.
    bool SetChordMute(const CHORDMUTE& value);
    bool GetAutoStart() const { return (GetByte(13) >> 2) & 1; }
    void SetAutoStart(bool flag);

    // Chunk with the given id, its length and the bytes.
    void WriteChunk(TMemStream& out, const char* id) const;

protected:
    // Resizes to n bytes: zero-filled growth, shrinking cuts the end.
    void Resize(int32_t n) { bytes_.resize(size_t(n), 0); }
    uint8_t* MutableBytes() { return bytes_.data(); }

private:
    std::vector<uint8_t> bytes_;
    uint8_t modified_ = 0;
};

class Ctb2;
struct Cntt;

// SFF1 channel table, 27 to 35 bytes: 26 fixed bytes and 1 to 9 special bytes.
class Ctab : public Ctab_BASE {
public:
    using Ctab_BASE::Ctab_BASE;

    uint8_t GetNTR() const { return GetByte(20); }
    void SetNTR(uint8_t value) { SetByte(20, value); }
    // SFF1 numbering, 0..5.
    uint8_t GetNTT() const { return GetByte(21); }
    void SetNTT(uint8_t value) { SetByte(21, value); }
    uint8_t GetHighKey() const { return GetByte(22); }
    void SetHighKey(uint8_t value) { SetByte(22, value); }
    uint8_t GetNoteLow() const { return GetByte(23); }
    void SetNoteLow(uint8_t value) { SetByte(23, value); }
    uint8_t GetNoteHigh() const { return GetByte(24); }
    void SetNoteHigh(uint8_t value) { SetByte(24, value); }
    uint8_t GetRTR() const { return GetByte(25); }
    void SetRTR(uint8_t value) { SetByte(25, value); }
    uint8_t GetSpecialByte() const { return GetByte(26); }
    void SetSpecialByte(uint8_t value) { SetByte(26, value); }

    // Bytes from byte 26 on (0 for a record of 26 bytes or fewer).
    uint8_t GetSpecialLength() const;
    const uint8_t* GetSpecialData() const { return GetSpecialLength() ? Bytes() + kCtabFixedSize : nullptr; }
    std::string GetSpecialHex() const;
    // n = 1..9 special bytes; resizes the record when the count differs.
    void SetSpecialData(int n, const uint8_t* bytes);

    void Write(TMemStream& out) const { WriteChunk(out, "Ctab"); }

    // SFF2 > SFF1: fills ctab (made anew, 27 bytes) from ctb2's chosen range
    // (0 low, 2 high, else middle).
    static void FromCtb2(std::unique_ptr<Ctab>& ctab, const Ctb2& ctb2, int range);
};

// The 6-byte key-range block of a Ctb2.
struct CTB2_RANGE {
    uint8_t Bytes[6] = {0, 0, 0, 0, 0, 0};

    uint8_t GetNTR() const { return Bytes[0]; }
    void SetNTR(uint8_t value) { Bytes[0] = value; }
    // SFF2 numbering, bits 0-6 of byte 1.
    uint8_t GetNTT() const { return Bytes[1] & 0x7F; }
    // Bits 0-6 take the value; the bass bit stays.
    void SetNTT(uint8_t value) { Bytes[1] = uint8_t((value & 0x7F) | (Bytes[1] & 0x80)); }
    bool GetBass() const { return Bytes[1] & 0x80; }
    void SetBass(bool flag) { Bytes[1] = flag ? uint8_t(Bytes[1] | 0x80) : uint8_t(Bytes[1] & 0x7F); }
    uint8_t GetHighKey() const { return Bytes[2]; }
    void SetHighKey(uint8_t value) { Bytes[2] = value; }
    uint8_t GetNoteLow() const { return Bytes[3]; }
    void SetNoteLow(uint8_t value) { Bytes[3] = value; }
    uint8_t GetNoteHigh() const { return Bytes[4]; }
    void SetNoteHigh(uint8_t value) { Bytes[4] = value; }
    uint8_t GetRTR() const { return Bytes[5]; }
    void SetRTR(uint8_t value) { Bytes[5] = value; }
    bool Equals(const CTB2_RANGE& other) const;
};

// SFF2 channel table, 40 to 72 bytes: 40 fixed bytes and 0 to 32 special bytes.
class Ctb2 : public Ctab_BASE {
public:
    using Ctab_BASE::Ctab_BASE;

    uint8_t GetMidLow() const { return GetByte(20); }
    void SetMidLow(uint8_t value) { SetByte(20, value); }
    uint8_t GetMidHigh() const { return GetByte(21); }
    void SetMidHigh(uint8_t value) { SetByte(21, value); }
    CTB2_RANGE GetLowRange() const { return GetRange(22); }
    CTB2_RANGE GetMidRange() const { return GetRange(28); }
    CTB2_RANGE GetHighRange() const { return GetRange(34); }
    void SetLowRange(const CTB2_RANGE& range) { SetRange(22, range); }
    void SetMidRange(const CTB2_RANGE& range) { SetRange(28, range); }
    void SetHighRange(const CTB2_RANGE& range) { SetRange(34, range); }
    // 0 low, 2 high, any other value the middle range.
    CTB2_RANGE GetRangeByIndex(int range) const;

    uint8_t GetSpecialLength() const;
    const uint8_t* GetSpecialData() const { return GetSpecialLength() ? Bytes() + kCtb2FixedSize : nullptr; }
    std::string GetSpecialHex() const;
    // n = 0..32 special bytes (new ones zero).
    void SetSpecialLength(int n);
    // n = 1..32 special bytes; resizes the record when the count differs.
    void SetSpecialData(int n, const uint8_t* bytes);

    void Write(TMemStream& out) const { WriteChunk(out, "Ctb2"); }

    // SFF1 > SFF2: fills ctb2 (made anew, 47 bytes) from ctab; cnttNtt is the
    // channel's Cntt NTT or 255 when it has none.
    static void FromCtab(std::unique_ptr<Ctb2>& ctb2, const Ctab& ctab, uint8_t cnttNtt,
                         uint8_t midLow, uint8_t midHigh);

private:
    CTB2_RANGE GetRange(int offset) const;
    void SetRange(int offset, const CTB2_RANGE& range);
};

// One NTT override of an SFF1 group: channel, SFF2 NTT (bit 7 = bass on)
// and a modified flag. Only the first two bytes are stored in the file.
struct Cntt {
    uint8_t Data[3] = {0, 0, 0};

    uint8_t GetChannel() const { return Data[0]; }
    void SetChannel(uint8_t value);
    uint8_t GetNTT() const { return Data[1]; }
    void SetNTT(uint8_t value);
    bool IsModified() const { return Data[2] != 0; }
    void SetModified(bool flag) { Data[2] = flag ? 1 : 0; }
    // "Cntt", length 2, channel, NTT.
    void Write(TMemStream& out) const;

    // SFF2 > SFF1 override from ctb2's chosen range: the full SFF2 NTT.
    static void FromCtb2(Cntt& entry, const Ctb2& ctb2, int range);
};

// The owning, ordered record lists of a group (file order). They allow more
// than one record per channel; the channel operations act on the first.
template <class T>
class RecordList {
public:
    int Count() const { return int(items_.size()); }
    bool IsEmpty() const { return items_.empty(); }
    T* Get(int index) const { return index >= 0 && index < Count() ? items_[size_t(index)].get() : nullptr; }
    void Delete(int index)
    {
        if (index >= 0 && index < Count())
            items_.erase(items_.begin() + index);
    }
    void Clear() { items_.clear(); }
    // A copy of the n bytes appended; null bytes add nothing.
    T* Add(const uint8_t* bytes, int32_t n)
    {
        if (!bytes)
            return nullptr;
        items_.push_back(std::make_unique<T>(bytes, n));
        return items_.back().get();
    }
    T* Append(std::unique_ptr<T> item)
    {
        items_.push_back(std::move(item));
        return items_.back().get();
    }
    void AppendCopies(const RecordList& other)
    {
        for (const auto& item : other.items_) {
            items_.push_back(std::make_unique<T>(*item));
            items_.back()->SetModified(false);
        }
    }
    void SetModified(bool flag)
    {
        for (auto& item : items_)
            item->SetModified(flag);
    }
    // Bytes the records take as chunks.
    uint32_t ChunkSize() const
    {
        uint32_t size = 0;
        for (const auto& item : items_)
            size += uint32_t(item->Length()) + 8;
        return size;
    }
    void Write(TMemStream& out) const
    {
        for (const auto& item : items_)
            item->Write(out);
    }
    bool IsChannelFree(int channel) const { return FindChannel(channel) == nullptr; }
    T* FindChannel(int channel) const
    {
        for (const auto& item : items_)
            if (item->Length() > 0 && item->GetSrcChannel() == channel)
                return item.get();
        return nullptr;
    }
    // Deletes the channel's record and marks the others modified.
    bool DeleteChannel(int channel)
    {
        for (size_t i = 0; i < items_.size(); ++i) {
            if (items_[i]->Length() > 0 && items_[i]->GetSrcChannel() == channel) {
                items_.erase(items_.begin() + long(i));
                SetModified(true);
                return true;
            }
        }
        return false;
    }
    // A copy of channel b's record as channel a ("Chan" + a + 1), inserted in
    // channel order; null (index -1) when a is in use or b has no record.
    T* CloneChannel(int a, int b, int& index)
    {
        index = -1;
        if (!IsChannelFree(a))
            return nullptr;
        T* source = FindChannel(b);
        if (!source)
            return nullptr;
        index = InsertIndex(a);
        auto copy = std::make_unique<T>(*source);
        copy->SetSrcChannel(uint8_t(a));
        copy->SetModified(true);
        copy->SetName("Chan" + std::to_string(a + 1));
        SetModified(true);
        items_.insert(items_.begin() + index, std::move(copy));
        return items_[size_t(index)].get();
    }

protected:
    int InsertIndex(int channel) const
    {
        int index = 0;
        while (index < Count() && items_[size_t(index)]->GetSrcChannel() <= channel)
            ++index;
        return index;
    }
    std::vector<std::unique_ptr<T>> items_;
};

class Ctab_LIST : public RecordList<Ctab> {
public:
    // Replaces the list by SFF1 records converted from every Ctb2.
    static void FromCtb2List(Ctab_LIST& list, const class Ctb2_LIST& from, int range);
};

class Ctb2_LIST : public RecordList<Ctb2> {
public:
    // Replaces the list by SFF2 records converted from every Ctab, taking the
    // channel's Cntt NTT when the Cntt list holds entries.
    static void FromCtabList(Ctb2_LIST& list, const Ctab_LIST& from, const class Cntt_LIST& cntt,
                             uint8_t midLow, uint8_t midHigh);
};

class Cntt_LIST {
public:
    int Count() const { return int(items_.size()); }
    bool IsEmpty() const { return items_.empty(); }
    Cntt* Get(int index) const { return index >= 0 && index < Count() ? items_[size_t(index)].get() : nullptr; }
    void Delete(int index);
    void Clear() { items_.clear(); }
    // A new entry {channel, NTT} appended, modified clear; null for null bytes.
    Cntt* Add(const uint8_t* twoBytes);
    void AppendCopies(const Cntt_LIST& other);
    void SetModified(bool flag);
    uint32_t ChunkSize() const { return uint32_t(items_.size()) * 10; }
    void Write(TMemStream& out) const;
    bool IsChannelFree(int channel) const { return FindChannel(channel) == nullptr; }
    Cntt* FindChannel(int channel) const;
    // The channel's NTT byte, 255 when it has no entry.
    uint8_t GetNTT(int channel) const;
    bool DeleteChannel(int channel);
    Cntt* CloneChannel(int a, int b, int& index);

    // Replaces the list by one entry per Ctb2, from its chosen range.
    static void FromCtb2List(Cntt_LIST& list, const Ctb2_LIST& from, int range);

private:
    std::vector<std::unique_ptr<Cntt>> items_;
};

// One section group: the parts it serves and their channel tables, either
// Ctb2 records or Ctab records with Cntt entries. Where both lists hold
// records the Ctb2 list is the one written, sized, searched and deleted from.
class CSEG {
public:
    STYLE_PARTS Parts;
    Ctab_LIST CtabList;
    Ctb2_LIST Ctb2List;
    Cntt_LIST CnttList;
    // The parts as last loaded or saved; the frames editor compares them with Parts.
    STYLE_PARTS SavedParts;
    // The section names of the "Sdec" text that are no style part ("Intro D",
    // "Ending D"), in text order: they stay with the group, whatever becomes
    // of its parts, until they are taken out of this list.
    std::vector<std::string> OtherNames;
    // The other names as last loaded or saved.
    std::vector<std::string> SavedOtherNames;

    // Parts := set, saved parts := empty.
    void SetParts(const STYLE_PARTS& set);
    void SaveParts()
    {
        SavedParts = Parts;
        SavedOtherNames = OtherNames;
    }
    // The parts or the other names differ from those last loaded or saved.
    bool NamesChanged() const { return Parts != SavedParts || OtherNames != SavedOtherNames; }
    // The group names no section at all: neither a part nor another name.
    bool NamesNothing() const { return Parts.IsEmpty() && OtherNames.empty(); }

    // Takes a "Sdec" text as read: the parts it names, its other names, and
    // the text itself, which is written back unchanged as long as the names
    // still match it (keyboards list the names in their own order).
    void LoadSdecText(const std::string& text);
    // The "Sdec" text to write: the text as read while the names are those
    // it holds, else the parts' names in table order with the other names
    // in their place (ComposeSdecText).
    std::string SdecText() const;

    // The "CSEG" chunk's bytes with its header.
    uint32_t Size() const;
    void Write(TMemStream& out) const;
    void ClearModified();
    bool IsChannelFree(int channel) const;
    bool DeleteChannel(int channel);
    bool HasCtb2() const { return !Ctb2List.IsEmpty(); }
    // False for a group the readers refuse: one without Ctab and Ctb2 records.
    bool HasChannelTables() const { return !CtabList.IsEmpty() || HasCtb2(); }

    bool ToSFF1(int range, bool withCntt);
    bool ToSFF2(uint8_t midLow, uint8_t midHigh);

private:
    std::string sdecRead_;
    STYLE_PARTS sdecReadParts_;
    std::vector<std::string> sdecReadOthers_;
    bool hasSdecRead_ = false;
};

// The whole CASM: section groups in file order and a counter of deletions.
class CSEG_LIST {
public:
    CSEG_LIST() = default;
    CSEG_LIST(const CSEG_LIST&) = delete;
    CSEG_LIST& operator=(const CSEG_LIST&) = delete;

    int Count() const { return int(groups_.size()); }
    void Clear();
    CSEG* Get(int index) const { return index >= 0 && index < Count() ? groups_[size_t(index)].get() : nullptr; }
    int IndexOf(const CSEG* group) const;
    CSEG* Add();
    // A new group with the given parts and copies of the group's records.
    CSEG* AddCopy(const CSEG& group, const STYLE_PARTS& parts);
    void Delete(int index);
    void Remove(const CSEG* group);
    // Exchanges the groups and change counters of two lists (a CASM read
    // into a list of its own takes the place of the loaded one).
    void Swap(CSEG_LIST& other);

    int CountCtab() const;
    int CountCtb2() const;
    int CountCntt() const;
    STYLE_PARTS GetAllParts() const;
    // The bytes of all groups (the "CASM" length).
    uint32_t Size() const;
    // The "CASM" chunk: "CASM", Size(), every group.
    void Write(TMemStream& out) const;
    std::vector<uint8_t> ToBytes() const;
    // The first rule of what the CASM readers take back (CasmRules.h) that
    // the list breaks: no group at all, or a group that breaks the group
    // rules (its "Sdec" text, its channel tables, its "Cntt" entries);
    // index is that group's (-1 for none).
    CasmCheck Check(int* index = nullptr) const;
    // The same for the list ToSFF1(range, ...) would make of it, worked out
    // without changing the list: the Ctab records of one group come one per
    // Ctb2 record, so a group the readers refuse can come of an SFF2 one.
    // A group the conversion cannot take (no channel tables, or none of
    // SFF2) is named too, as is a list without groups.
    CasmCheck CheckSFF1(int range, int* index = nullptr) const;
    // The same for ToSFF2: every group must hold Ctab records.
    CasmCheck CheckSFF2(int* index = nullptr) const;
    // The "CASM" chunk as a file (".csm", "#casm.csm"), written through a
    // temporary file; false when the list breaks a rule (Check), nothing is
    // then written, or when any write failed (the old file stays).
    bool Write(const std::string& fileName) const;

    void ClearModified();
    void SaveParts();
    // Every group, or none when any group holds no records of the layout
    // converted from: false then, and the list is as it was.
    bool ToSFF1(int range, bool withCntt);
    bool ToSFF2(uint8_t midLow, uint8_t midHigh);

    // Groups deleted since the last Clear or ClearModified.
    int32_t ChangeCount = 0;
    // Told before Clear, Swap, ToSFF1 or ToSFF2 free groups or records:
    // windows that show them by pointer let go of them then. Delete and
    // Remove tell nobody; only the window that shows the group calls them.
    // It stays with the list in a Swap.
    TReleaseNotice Released;

private:
    std::vector<std::unique_ptr<CSEG>> groups_;
};

// The CASM of the loaded style.
extern CSEG_LIST CasmList;
