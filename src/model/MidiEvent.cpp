/*
 * Implements the compact event and the list that owns it. An event stores its data block as one
 * heap allocation whose first 4 bytes hold the block's length; copies duplicate that allocation
 * and moves hand it over. The list builds events in place in pooled chunks and reuses freed slots,
 * so an event's address stays fixed. It keeps the event pointers and a parallel array of 0/1 marks
 * in two gap arrays that every operation changes together, with markedCount_ kept equal to the
 * number of set marks.
 */
#include "model/MidiEvent.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "model/XgLookup.h"

uint8_t DataBuffer[DataBufferSize];

// A block pointer plus the 4-byte delta and four 1-byte fields must not outgrow 16 bytes.
static_assert(sizeof(MIDI_EVENT) <= 16, "MIDI_EVENT must stay compact: millions of them are held");

// ---------------------------------------------------------------- MIDI_EVENT

MIDI_EVENT::MIDI_EVENT(const MIDI_EVENT& other)
    : Delta(other.Delta), Status(other.Status), Data1(other.Data1), Data2(other.Data2),
      Modified(other.Modified)
{
    // Duplicates the other event's block, so the two never share an allocation.
    SetData(other.Block(), other.BlockLength());
}

MIDI_EVENT& MIDI_EVENT::operator=(const MIDI_EVENT& other)
{
    if (this != &other) {
        // Assign clears Modified, so the other event's flag is saved and put back to make this a
        // full copy.
        const uint8_t modified = other.Modified;
        Assign(other);
        Modified = modified;
    }
    return *this;
}

MIDI_EVENT::MIDI_EVENT(MIDI_EVENT&& other) noexcept
    : Delta(other.Delta), Status(other.Status), Data1(other.Data1), Data2(other.Data2),
      Modified(other.Modified), block_(other.block_)
{
    // The source keeps a null block, so its destructor frees nothing.
    other.block_ = nullptr;
}

MIDI_EVENT& MIDI_EVENT::operator=(MIDI_EVENT&& other) noexcept
{
    if (this != &other) {
        // This event's own block is freed before the source's is taken over.
        FreeBlock();
        Delta = other.Delta;
        Status = other.Status;
        Data1 = other.Data1;
        Data2 = other.Data2;
        Modified = other.Modified;
        block_ = other.block_;
        other.block_ = nullptr;
    }
    return *this;
}

void MIDI_EVENT::FreeBlock()
{
    ::operator delete(block_);
    block_ = nullptr;
}

uint32_t MIDI_EVENT::BlockLength() const
{
    if (!block_) return 0;
    uint32_t n;
    // memcpy reads the length without assuming the allocation is aligned for a 32-bit read.
    std::memcpy(&n, block_, sizeof n);
    return n;
}

void MIDI_EVENT::SetData(const uint8_t* bytes, uint32_t n)
{
    if (n == 0 || !bytes) {
        FreeBlock();
        return;
    }
    // The source may be this event's own block.
    auto* fresh = static_cast<uint8_t*>(::operator new(kHeader + size_t(n)));
    std::memcpy(fresh, &n, sizeof n);
    std::memcpy(fresh + kHeader, bytes, n);
    FreeBlock();
    block_ = fresh;
}

void MIDI_EVENT::ChangeData(const uint8_t* bytes, uint32_t n)
{
    const uint32_t length = BlockLength();
    // Modified is raised only for a different length or different bytes; identical data leaves the
    // event and its flag unchanged.
    if (n != length || (n > 0 && std::memcmp(bytes, Block(), n) != 0)) {
        Modified = 1;
        SetData(bytes, n);
    }
}

uint32_t MIDI_EVENT::DataStart() const
{
    const uint32_t n = BlockLength();
    const uint8_t* b = Block();
    for (uint32_t i = 0; i < n; ++i)
        if (b[i] < 0x80) return i + 1;
    return n;
}

uint32_t MIDI_EVENT::DataLength() const
{
    const uint32_t n = BlockLength();
    const uint8_t* b = Block();
    uint32_t value = 0;
    for (uint32_t i = 0; i < n; ++i) {
        // Seven bits per prefix byte, most significant first: 81 00 gives 128.
        value = (value << 7) | (b[i] & 0x7F);
        if (b[i] < 0x80) break;
    }
    return value;
}

std::string MIDI_EVENT::BodyText() const
{
    const uint8_t* body = Body();
    if (!body) return {};
    // At most DataBufferSize - 2 = 4094 bytes are read as text.
    const uint32_t n = std::min<uint32_t>(BodyLength(), DataBufferSize - 2);
    const auto* text = reinterpret_cast<const char*>(body);
    const void* zero = std::memchr(text, 0, n);
    return std::string(text, zero ? static_cast<const char*>(zero) - text : n);
}

void MIDI_EVENT::Assign(const MIDI_EVENT& other)
{
    // Self-assignment only clears Modified, keeping Assign's promise without freeing the block
    // being copied.
    if (this == &other) {
        Modified = 0;
        return;
    }
    Delta = other.Delta;
    Status = other.Status;
    Data1 = other.Data1;
    Data2 = other.Data2;
    SetData(other.Block(), other.BlockLength());
    Modified = 0;
}

bool MIDI_EVENT::GetChannel(uint8_t& channel) const
{
    channel = Channel();
    return channel != 255;
}

uint8_t MIDI_EVENT::SetChannel(uint8_t channel)
{
    const uint8_t previous = Channel();
    if (previous == 255) return 255;
    // Goes through SetStatus, so Modified is raised only when the channel really changes.
    SetStatus(static_cast<uint8_t>((Status & 0xF0) | (channel & 0x0F)));
    return previous;
}

uint32_t MIDI_EVENT::GetSysExData(uint8_t* buffer, uint32_t max) const
{
    if (Status != 0xF0) return 0;
    const uint32_t n = BodyLength();
    if (n == 0 || n > max) return 0;
    std::memcpy(buffer, Body(), n);
    return n;
}

namespace {
// The catalogue flags of an F0 event's body (at most 256 bytes); false when
// the event is no such SysEx or no template matches.
bool FindSysExFlags(const MIDI_EVENT& event, SysExTemplateFlags& flags)
{
    if (event.Status != 0xF0) return false;
    const uint32_t n = event.BodyLength();
    // Empty bodies and bodies over 256 bytes are never looked up in the catalogue.
    if (n == 0 || n > 256) return false;
    return CurrentXgLookup().FindSysExTemplate(event.Body(), n, flags);
}
}  // namespace

bool MIDI_EVENT::IsDisabledSysEx() const
{
    SysExTemplateFlags flags;
    return FindSysExFlags(*this, flags) && !flags.Enabled;
}

bool MIDI_EVENT::IsNonOtsSysEx() const
{
    SysExTemplateFlags flags;
    return FindSysExFlags(*this, flags) && !flags.EnabledInOts;
}

bool MIDI_EVENT::IsMarker(const std::string& text) const
{
    return Status == 0xFF && Data1 == 0x06 && BodyText() == text;
}

// ----------------------------------------------------------- MIDI_EVENT_LIST

MIDI_EVENT_LIST::MIDI_EVENT_LIST() = default;

MIDI_EVENT_LIST::~MIDI_EVENT_LIST()
{
    ReleaseAll();
}

MIDI_EVENT* MIDI_EVENT_LIST::NewEvent()
{
    // A freed slot is reused before any new storage, by constructing a fresh event in place.
    if (!free_.empty()) {
        MIDI_EVENT* slot = free_.back();
        free_.pop_back();
        return new (slot) MIDI_EVENT();
    }
    if (chunks_.empty() || chunkUsed_ == chunks_.back().capacity) {
        // Chunks grow with the list, so a small list stays small and a large
        // one needs few allocations.
        const size_t capacity = chunks_.empty() ? 64 : std::min<size_t>(chunks_.back().capacity * 2, 16384);
        chunks_.push_back({std::make_unique<unsigned char[]>(capacity * sizeof(MIDI_EVENT)), capacity});
        chunkUsed_ = 0;
    }
    // Slots are handed out in order within the newest chunk; chunks are never moved, which keeps
    // event addresses stable.
    void* slot = chunks_.back().storage.get() + chunkUsed_ * sizeof(MIDI_EVENT);
    ++chunkUsed_;
    return new (slot) MIDI_EVENT();
}

void MIDI_EVENT_LIST::FreeEvent(MIDI_EVENT* event)
{
    // The event is destroyed (its block freed) but its slot stays in the chunk for NewEvent to
    // reuse.
    event->~MIDI_EVENT();
    free_.push_back(event);
}

void MIDI_EVENT_LIST::ReleaseAll()
{
    // Each live event is destroyed before its chunk's raw storage is dropped.
    for (MIDI_EVENT* event : events_) event->~MIDI_EVENT();
    events_.release();
    marks_.release();
    markedCount_ = 0;
    free_.clear();
    free_.shrink_to_fit();
    chunks_.clear();
    chunkUsed_ = 0;
}

void MIDI_EVENT_LIST::GrowFor(size_t count)
{
    events_.reserve(events_.size() + count);
    marks_.reserve(marks_.size() + count);
}

void MIDI_EVENT_LIST::GrowIfFull()
{
    // Room first, so a failed growth cannot leak a taken slot.
    GrowFor(1);
}

void MIDI_EVENT_LIST::Append(MIDI_EVENT* event)
{
    events_.push_back(event);
    // Each new event starts unmarked, at the same index as its event.
    marks_.push_back(0);
}

MIDI_EVENT* MIDI_EVENT_LIST::Add()
{
    GrowIfFull();
    MIDI_EVENT* event = NewEvent();
    Append(event);
    return event;
}

MIDI_EVENT* MIDI_EVENT_LIST::Insert(int index)
{
    GrowIfFull();
    MIDI_EVENT* event = NewEvent();
    // An index out of range appends rather than failing.
    const size_t at = index >= 0 && index < Count() ? static_cast<size_t>(index) : events_.size();
    events_.insert(at, 1, event);
    marks_.insert(at, 1, 0);
    ++ChangeCounter;
    return event;
}

void MIDI_EVENT_LIST::Delete(int index)
{
    if (index < 0 || index >= Count()) return;
    const auto at = static_cast<size_t>(index);
    MIDI_EVENT* event = events_[at];
    // The event's mark (0 or 1) leaves the count before the entry is erased.
    markedCount_ -= marks_[at];
    events_.erase(at, 1);
    marks_.erase(at, 1);
    FreeEvent(event);
    ++ChangeCounter;
}

void MIDI_EVENT_LIST::InsertCopies(int index, const MIDI_EVENT_LIST& source)
{
    // Pasting a list into itself or pasting nothing changes nothing.
    if (&source == this || source.events_.empty()) return;
    const size_t count = source.events_.size();
    // Room and copies first: a failed allocation leaves the list as it was.
    GrowFor(count);
    std::vector<MIDI_EVENT*> copies;
    copies.reserve(count);
    try {
        for (const MIDI_EVENT* from : source.events_) {
            copies.push_back(NewEvent());
            copies.back()->Assign(*from);
        }
    } catch (...) {
        // Copies made before the failure go back to the pool, and the list itself has not changed
        // yet.
        for (MIDI_EVENT* copy : copies) FreeEvent(copy);
        throw;
    }
    const size_t at = index >= 0 && index < Count() ? static_cast<size_t>(index) : events_.size();
    events_.insert(at, copies.data(), count);
    marks_.insert(at, count, 0);
    ChangeCounter += static_cast<uint32_t>(count);
}

int MIDI_EVENT_LIST::DeleteRows(std::vector<int> rows)
{
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    // After sorting and removing duplicates, negative rows and rows at or past Count are dropped:
    // {5, 2, 2, 9, -1} with 8 events becomes {2, 5}.
    rows.erase(rows.begin(), std::lower_bound(rows.begin(), rows.end(), 0));
    rows.erase(std::lower_bound(rows.begin(), rows.end(), Count()), rows.end());
    if (rows.empty()) return 0;
    // Only the span from the first to the last removed event is rewritten:
    // the gap moves behind it, the kept events close up and the gap takes
    // the removed ones' places.
    const auto first = static_cast<size_t>(rows.front());
    const size_t end = static_cast<size_t>(rows.back()) + 1;
    const std::span<MIDI_EVENT*> events = events_.Front(end);
    const std::span<uint8_t> marks = marks_.Front(end);
    size_t next = 0, kept = first;
    // Kept events shift down over removed ones, each taking its mark along. For rows {2, 5}: row 2
    // is freed, rows 3 and 4 move to 2 and 3, row 5 is freed, and kept ends at 4.
    for (size_t i = first; i < end; ++i) {
        if (next < rows.size() && static_cast<size_t>(rows[next]) == i) {
            FreeEvent(events[i]);
            markedCount_ -= marks[i];
            ++next;
        } else {
            marks[kept] = marks[i];
            events[kept++] = events[i];
        }
    }
    // For rows {2, 5}, end 6 minus kept 4 gives 2; the last two entries of the span are then stale
    // and are dropped.
    const size_t removed = end - kept;
    events_.DropBack(removed);
    marks_.DropBack(removed);
    ChangeCounter += static_cast<uint32_t>(removed);
    return static_cast<int>(removed);
}

void MIDI_EVENT_LIST::Exchange(int i, int j)
{
    if (i < 0 || i >= Count() || j < 0 || j >= Count()) return;
    std::swap(events_[static_cast<size_t>(i)], events_[static_cast<size_t>(j)]);
    std::swap(marks_[static_cast<size_t>(i)], marks_[static_cast<size_t>(j)]);
    // Sets the counter to 1 rather than adding to it.
    ChangeCounter = 1;
}

void MIDI_EVENT_LIST::Clear()
{
    ReleaseAll();
    ChangeCounter = 0;
    Division = 0;
    Tempo = 0;
    // Clear leaves 4 as the numerator rather than 0.
    Numerator = 4;
}

void MIDI_EVENT_LIST::Assign(const MIDI_EVENT_LIST& other)
{
    if (this == &other) return;
    Clear();
    // Room to spare, so the first insertions after a copy do not move the
    // whole list to fresh memory.
    const size_t count = other.events_.size();
    // 12.5 percent plus 64 to spare: copying 800 events reserves room for 964.
    GrowFor(count + count / 8 + 64);
    // Add does not touch the change counter, so after the copy it is still the 0 that Clear set.
    for (const MIDI_EVENT* source : other.events_) Add()->Assign(*source);
    Division = other.Division;
    Tempo = other.Tempo;
    Numerator = other.Numerator;
}

void MIDI_EVENT_LIST::SetMarked(int index, bool flag)
{
    if (index < 0 || index >= Count()) return;
    uint8_t& mark = marks_[static_cast<size_t>(index)];
    // Adds the difference between the new and old mark, so setting an already set mark leaves the
    // count unchanged.
    markedCount_ += int(flag) - int(mark);
    mark = flag ? 1 : 0;
}

void MIDI_EVENT_LIST::SetMarks(const std::vector<uint8_t>& marks)
{
    markedCount_ = 0;
    for (size_t i = 0; i < marks_.size(); ++i) {
        // Any nonzero entry counts as marked; entries beyond the given vector are cleared.
        const uint8_t mark = i < marks.size() && marks[i] ? 1 : 0;
        marks_[i] = mark;
        markedCount_ += mark;
    }
}

void MIDI_EVENT_LIST::SetAllMarked(bool flag)
{
    // Clearing marks that are all clear already costs nothing.
    if (!flag && markedCount_ == 0) return;
    marks_.fill(flag ? 1 : 0);
    markedCount_ = flag ? Count() : 0;
}

std::vector<int> MIDI_EVENT_LIST::MarkedIndexes() const
{
    std::vector<int> indexes;
    indexes.reserve(static_cast<size_t>(markedCount_));
    // A mark is 0 or 1, so the marks are searched a block of bytes at a
    // time, and the search stops at the last marked event.
    size_t offset = 0;
    // The gap array stores its entries in two runs; offset turns a position inside the second run
    // into a list index.
    for (const std::span<const uint8_t> run : {marks_.BeforeGap(), marks_.AfterGap()}) {
        const uint8_t* begin = run.data();
        const uint8_t* end = begin + run.size();
        // The search stops once markedCount_ indexes are found, so nothing after the last marked
        // event is scanned.
        for (const uint8_t* at = begin; at < end && indexes.size() < size_t(markedCount_); ++at) {
            // memchr jumps straight to the next byte equal to 1, the only value a set mark has.
            at = static_cast<const uint8_t*>(std::memchr(at, 1, size_t(end - at)));
            if (!at) break;
            indexes.push_back(static_cast<int>(offset + size_t(at - begin)));
        }
        offset += run.size();
    }
    return indexes;
}

int MIDI_EVENT_LIST::IndexOf(const MIDI_EVENT* event) const
{
    // Compares pointers only, a linear scan of the whole list.
    for (size_t i = 0; i < events_.size(); ++i)
        if (events_[i] == event) return static_cast<int>(i);
    return -1;
}
