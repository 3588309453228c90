#pragma once
// One MIDI track in memory: the events (MIDI_EVENT) and the owning list
// (MIDI_EVENT_LIST) with its Standard MIDI File reader and writer and the
// queries the windows put to a track.
//
// Memory matters here: a style holds tens of thousands of events and an
// edited file may hold millions, so an event is 16 bytes and owns a heap
// block only when it is a System Exclusive or meta event. The list keeps its
// events in pooled storage, so an event's address stays the same while other
// events are inserted or deleted, and its order in a gap buffer, so an edit
// moves only the entries between the previous edit point and its own.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/GapArray.h"
#include "model/NoteStat.h"

class TMemStream;
class XGEFFECT;

// The shared scratch buffer in which single calls assemble event data blocks
// (length prefix and body). Nothing in it outlives the call that filled it.
constexpr size_t DataBufferSize = 4096;
extern uint8_t DataBuffer[DataBufferSize];

class MIDI_EVENT {
public:
    MIDI_EVENT() = default;
    ~MIDI_EVENT() { FreeBlock(); }
    // Full copies, the modified flag included (Assign clears it).
    MIDI_EVENT(const MIDI_EVENT& other);
    MIDI_EVENT& operator=(const MIDI_EVENT& other);
    MIDI_EVENT(MIDI_EVENT&& other) noexcept;
    MIDI_EVENT& operator=(MIDI_EVENT&& other) noexcept;

    int32_t Delta = 0;     // ticks since the previous event of the list
    uint8_t Status = 0;    // 80..EF channel messages, F0 System Exclusive, FF meta
    uint8_t Data1 = 0;     // first data byte; the meta type of an FF event
    uint8_t Data2 = 0;     // second data byte
    uint8_t Modified = 0;  // raised by the setters when a value really changes

    // --- Data block: for F0 and FF events the variable-length length prefix
    // followed by the body, exactly as the file stores it.
    const uint8_t* Block() const { return block_ ? block_ + kHeader : nullptr; }
    uint32_t BlockLength() const;
    // Replaces the block by a copy of n bytes (n = 0: no block). Leaves Modified.
    void SetData(const uint8_t* bytes, uint32_t n);
    // SetData, raising Modified when the block really changes.
    void ChangeData(const uint8_t* bytes, uint32_t n);
    // Index of the first body byte: 0 without a block, else one past the
    // first prefix byte below 80 (the block length when there is none).
    uint32_t DataStart() const;
    // The value of the length prefix; 0 without a block.
    uint32_t DataLength() const;
    // The body: the block after its length prefix (null without a block).
    const uint8_t* Body() const { return block_ ? Block() + DataStart() : nullptr; }
    uint32_t BodyLength() const { return BlockLength() - DataStart(); }
    // The body read as a text: at most 4,094 bytes, ending at the first zero
    // byte. The marker and text searches compare this text.
    std::string BodyText() const;

    // Copies delta, status, data bytes and block; Modified cleared.
    void Assign(const MIDI_EVENT& other);

    // Channel messages (status below F0) have a channel 0..15; the others 255.
    bool GetChannel(uint8_t& channel) const;
    uint8_t Channel() const { return Status < 0xF0 ? (Status & 0x0F) : 255; }
    // Puts channel & 0F into a channel message and returns the previous
    // channel; 255 and no change for other events.
    uint8_t SetChannel(uint8_t channel);

    // Setters of one byte: each writes only a different value and then
    // raises Modified.
    void SetStatus(uint8_t value) { SetByte(Status, value); }
    void SetNote(uint8_t value) { SetByte(Data1, value); }
    void SetVelocity(uint8_t value) { SetByte(Data2, value); }
    void SetController(uint8_t value) { SetByte(Data1, value); }
    void SetControllerValue(uint8_t value) { SetByte(Data2, value); }
    void SetProgram(uint8_t value) { SetByte(Data1, value); }
    void SetPressure(uint8_t value) { SetByte(Data1, value); }
    void SetPitchLsb(uint8_t value) { SetByte(Data1, value); }
    void SetPitchMsb(uint8_t value) { SetByte(Data2, value); }
    void SetMetaType(uint8_t value) { SetByte(Data1, value); }

    // For an F0 event whose body is not empty and at most max bytes: copies
    // the body and returns its length; else 0.
    uint32_t GetSysExData(uint8_t* buffer, uint32_t max) const;
    // F0 event whose body (at most 256 bytes) matches a SysEx catalogue
    // template that is disabled / disabled in OTS tracks.
    bool IsDisabledSysEx() const;
    bool IsNonOtsSysEx() const;
    // Marker (FF 06) whose text equals text exactly.
    bool IsMarker(const std::string& text) const;

    // --- Byte form in a Standard MIDI File.
    // False for events that only a failed read leaves behind (a status below
    // 80 or F1..FE, a meta type the reader does not know); the writer skips
    // them, so a written file never holds bytes it cannot read back.
    bool HasByteForm() const;
    // The bytes the writer produces: delta, status, data (0 without a byte form).
    uint32_t ByteSize() const;
    void WriteToStream(TMemStream& stream) const;
    // Writes ByteSize() bytes at out and returns the end.
    uint8_t* WriteTo(uint8_t* out) const;

    // --- Texts of the event grids (defined beside the event names).
    // The event's type ("Note on", "Tempo" ...).
    std::string GetTypeName() const;
    // The status bytes in hex: "90"; for FF the type and the length prefix ("FF 51 03").
    std::string GetHexText() const;
    // The data column: data bytes or body in hex, or the text of a text event.
    std::string GetDataText() const;
    // The body bytes in hex, separated by "," or by a blank.
    std::string GetDataHex(bool comma) const;
    // The value column: note and velocity, controller name and value, tempo ...
    std::string GetValueText() const;
    // The instrument of a program change in bank msb/lsb; "Patch n" when no
    // name is known; empty for other events.
    std::string GetPatchName(uint8_t msb, uint8_t lsb) const;

private:
    static constexpr uint32_t kHeader = 4;  // the block's length precedes its bytes
    void SetByte(uint8_t& field, uint8_t value)
    {
        if (field != value) {
            field = value;
            Modified = 1;
        }
    }
    void FreeBlock();

    uint8_t* block_ = nullptr;  // null, or a 32-bit length followed by the bytes
};

// The summary of one MIDI channel of an event list; always 16 of them,
// index = channel.
struct CHANNEL_INFO {
    uint8_t Used = 0;           // the channel plays in the range examined
    uint8_t BankMsb = 0;        // value of the last controller 0 seen
    uint8_t BankLsb = 0;        // value of the last controller 32 seen
    uint8_t Program = 255;      // last program change; 255 = none
    uint32_t NoteOns = 0;       // note-on events, velocity 0 included
    uint32_t MeanHits = 0;      // note-ons / distinct note numbers played
    uint32_t MaxHits = 0;       // note-ons of the most played note number
    uint8_t PartType = 0;       // kept for the create-CASM part assignment
    uint32_t ProgramIndex = 0;  // list index of the last program change
    uint32_t BankMsbIndex = 0;  // list index of the last controller 0
    uint32_t BankLsbIndex = 0;  // list index of the last controller 32
    uint8_t MeanNote = 255;     // note-on-weighted mean note; 255 = none

    void Reset() { *this = CHANNEL_INFO(); }
};

// Result codes of MIDI_EVENT_LIST::LoadFromStream / LoadFromFile.
enum SmfResult : int {
    SMF_OK = 0,
    SMF_MISSING_BYTE = 1,    // the stream or the track ran out, or a data block above 4,096 bytes
    SMF_WRONG_DATA = 2,      // no "MThd"/"MTrk", header length not 6, bad tempo/SMPTE/time/key block
    SMF_BAD_DELTA = 3,       // a delta time was cut short
    SMF_UNKNOWN_META = 6,    // a meta type the reader does not know
    SMF_UNKNOWN_STATUS = 7,  // status F1..FE, or a data byte with no running status
    SMF_NOT_FORMAT_0 = 8,    // format other than 0 or a track count other than 1
    SMF_CANNOT_OPEN = -1,    // LoadFromFile only: the file cannot be read
};

class MIDI_EVENT_LIST {
public:
    MIDI_EVENT_LIST();
    ~MIDI_EVENT_LIST();
    MIDI_EVENT_LIST(const MIDI_EVENT_LIST&) = delete;
    MIDI_EVENT_LIST& operator=(const MIDI_EVENT_LIST&) = delete;

    int Count() const { return static_cast<int>(events_.size()); }
    // The event, or null for an index out of range. The pointer stays valid
    // until that event is deleted or the list cleared.
    MIDI_EVENT* Get(int index) const
    {
        return index >= 0 && index < Count() ? events_[static_cast<size_t>(index)] : nullptr;
    }
    // Appends a new zero event (the change counter is not touched).
    MIDI_EVENT* Add();
    // A new zero event before index, appended when index is out of range;
    // change counter + 1.
    MIDI_EVENT* Insert(int index);
    // Removes and frees the event; change counter + 1. Nothing happens for
    // an index out of range.
    void Delete(int index);
    // Copies of every event of source, in its order, before index (appended
    // when out of range); change counter + their number. One move of the
    // events below, so a large paste costs no more than a small one.
    void InsertCopies(int index, const MIDI_EVENT_LIST& source);
    // Removes and frees the events at the given indexes (any order; indexes
    // out of range or given twice count once or not at all) in one pass;
    // change counter + the number removed, which is returned.
    int DeleteRows(std::vector<int> rows);
    // Swaps two events when both indexes are valid; change counter := 1.
    void Exchange(int i, int j);
    // Frees every event: change counter, division and tempo 0, numerator 4.
    // The track length stays.
    void Clear();
    // Clear, copies of other's events, then its division, tempo and numerator.
    void Assign(const MIDI_EVENT_LIST& other);
    // Index of the event in the list; -1 when it is not there.
    int IndexOf(const MIDI_EVENT* event) const;

    // --- Row marks: the flag the event grids show as the user's selection.
    // It belongs to the event, not to its position: inserting, deleting or
    // moving events never puts a mark on another event, and a deleted event
    // takes its mark with it. New events and copies start unmarked.
    bool Marked(int index) const
    {
        return index >= 0 && index < Count() && marks_[static_cast<size_t>(index)] != 0;
    }
    // Nothing happens for an index out of range.
    void SetMarked(int index, bool flag);
    // Every event marked or unmarked.
    void SetAllMarked(bool flag);
    // Every event's mark from marks, one per event in list order (missing
    // ones cleared).
    void SetMarks(const std::vector<uint8_t>& marks);
    // The number of marked events, kept as marks change (no search).
    int MarkedCount() const { return markedCount_; }
    // The indexes of the marked events, in order; nothing is searched when
    // none is marked.
    std::vector<int> MarkedIndexes() const;

    // --- Standard MIDI File (format 0, one track).
    // Reads from the stream's position into the list and returns an
    // SmfResult; the stream then stands after the last byte read (after the
    // end-of-track event on success), and BytesLeft tells how many bytes the
    // track's length counts beyond it. What was read before a failure stays.
    int LoadFromStream(TMemStream& stream);
    // The whole file through LoadFromStream; SMF_CANNOT_OPEN when it cannot
    // be read.
    int LoadFromFile(const std::string& fileName);
    // Header and track chunk; nothing for a list with no bytes to write.
    void SaveToStream(TMemStream& stream) const;
    // The track chunk alone ("MTrk", length, events); nothing when empty.
    void SaveTrackToStream(TMemStream& stream) const;
    // SaveToStream's bytes into the file, written under a temporary name and
    // renamed over it; false when that failed (the old file stays whole).
    bool SaveToFile(const std::string& fileName) const;
    // Bytes of the events in a written track (the sum of ByteSize).
    uint32_t TrackByteSize() const;

    // --- Queries.
    // Bank select before the program change at index; true when both
    // controllers 0 and 32 were found. msb and lsb keep what was found.
    bool FindBank(int index, uint8_t& msb, uint8_t& lsb) const;
    // Writes a 14-bit bank into the bank selects before the program change
    // at index, inserting the missing ones directly before it.
    void SetBank(int index, uint16_t bank);
    // Note-on counts of one channel (255: every channel) and the channels used.
    void NoteHistogram(uint8_t channel, NOTE_STAT& stat, CHANNEL_SET& set) const;
    void GetChannelInfo(CHANNEL_INFO items[16]) const;
    void GetSectionChannelInfo(CHANNEL_INFO items[16], const std::string& name) const;
    // The used flags of one section; false when its marker is missing.
    bool GetSectionChannels(CHANNEL_INFO items[16], const std::string& name) const;
    // First marker (FF 06) / text meta (FF 01..07) with that text; -1 when none.
    int FindMarker(const std::string& text) const;
    int FindText(const std::string& text) const;
    // Deletes every marker that is neither "SFF1", "SInt", "SFF2" nor a
    // standard section name; returns the number deleted.
    int DeleteForeignMarkers();
    // First XG parameter change of device 0..15 at the packed address
    // (H + M * 256 + L * 65536), from index from on; -1 when none.
    int FindXgParam(uint8_t device, uint32_t address, int from) const;
    // Deletes the XG parameter changes of one effect block (device 255: any
    // device); returns the number deleted.
    int DeleteXgParams(const XGEFFECT* effect, uint8_t device);
    // Deletes every XG parameter change of device 0..15 at the packed
    // address; returns the number deleted.
    int DeleteXgParamsAt(uint8_t device, uint32_t address);
    // Inserts an F0 event whose body is the n bytes (F7 included) before
    // index; false when n is 0, the block would exceed DataBufferSize, or a
    // byte before the closing F7 is above 7F (IsSysExBodySendable).
    bool InsertSysEx(const uint8_t* bytes, uint32_t n, int index);

    uint8_t RunningStatus = 0;   // reader state
    uint32_t BytesLeft = 0;      // reader state: bytes the track length counts that were not read
    uint32_t ChangeCounter = 0;  // + 1 per insertion and deletion, 1 after an exchange
    uint32_t TrackLength = 0;    // length field of the last "MTrk" read; 0 until a read
    uint16_t Division = 0;       // ticks per quarter note
    uint32_t Tempo = 0;          // microseconds per quarter note of the last Set Tempo read
    uint8_t Numerator = 0;       // numerator of the last Time Signature read

private:
    MIDI_EVENT* NewEvent();
    void FreeEvent(MIDI_EVENT* event);
    void ReleaseAll();
    void GrowIfFull();
    // Appends an event taken from the pool, unmarked.
    void Append(MIDI_EVENT* event);
    // Room for count more events in both arrays.
    void GrowFor(size_t count);
    friend class SmfReader;

    // The track in file order and one row mark per event (0 or 1); the two
    // arrays always change together, so an event's mark shares its index.
    TGapArray<MIDI_EVENT*> events_;
    TGapArray<uint8_t> marks_;
    int markedCount_ = 0;
    // Pooled storage: chunks of raw event slots, filled in order; freed
    // slots are reused before a new chunk is taken.
    struct Chunk {
        std::unique_ptr<unsigned char[]> storage;  // not "slots": Qt windows include this header
        size_t capacity;
    };
    std::vector<Chunk> chunks_;
    size_t chunkUsed_ = 0;  // slots taken in the last chunk
    std::vector<MIDI_EVENT*> free_;
};
