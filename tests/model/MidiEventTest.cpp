// MIDI_EVENT, MIDI_EVENT_LIST and the small records that travel with them.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "SmfTestUtil.h"
#include "model/NoteStat.h"
#include "model/TimedEvent.h"
#include "model/XgLookup.h"

using namespace smftest;

// Each byte carries seven bits, and the top bit is set on all bytes but the last. For example, 128
// is 1 times 128 plus 0, which gives 81 00. Only the low 28 bits are encoded, so 268435456 plus 5
// becomes 05 and FFFFFFFF becomes FF FF FF 7F.
TEST(VarLen, EncodesTheLow28Bits)
{
    const struct {
        uint32_t value;
        Bytes bytes;
    } cases[] = {
        {0, {0x00}},
        {127, {0x7F}},
        {128, {0x81, 0x00}},
        {16383, {0xFF, 0x7F}},
        {16384, {0x81, 0x80, 0x00}},
        {2097151, {0xFF, 0xFF, 0x7F}},
        {2097152, {0x81, 0x80, 0x80, 0x00}},
        {268435455, {0xFF, 0xFF, 0xFF, 0x7F}},
        {268435456 + 5, {0x05}},
        {0xFFFFFFFF, {0xFF, 0xFF, 0xFF, 0x7F}},
    };
    for (const auto& c : cases) {
        // Four bytes are enough because at most 28 bits are written. VarLenSize must report the
        // same count that EncodeVarLen writes.
        uint8_t buffer[4] = {};
        const int n = EncodeVarLen(c.value, buffer);
        EXPECT_EQ(Bytes(buffer, buffer + n), c.bytes) << c.value;
        EXPECT_EQ(VarLenSize(c.value), n) << c.value;
    }
}

TEST(MidiEvent, IsCompact)
{
    // Millions of events are held; a channel message owns no heap memory.
    EXPECT_LE(sizeof(MIDI_EVENT), 16u);
}

TEST(MidiEvent, SettersRaiseModifiedOnlyOnAChange)
{
    // A default event has status 0 and no block.
    MIDI_EVENT e;
    EXPECT_EQ(e.Status, 0);
    EXPECT_EQ(e.Block(), nullptr);
    // Setting the value already held leaves Modified at 0.
    e.SetStatus(0);
    e.SetNote(0);
    EXPECT_EQ(e.Modified, 0);
    e.SetStatus(0x93);
    EXPECT_EQ(e.Modified, 1);

    using Setter = void (MIDI_EVENT::*)(uint8_t);
    // Each setter is paired with the field it must write, so one loop can check all nine through
    // member pointers.
    const struct {
        Setter set;
        uint8_t MIDI_EVENT::*field;
    } setters[] = {
        {&MIDI_EVENT::SetNote, &MIDI_EVENT::Data1},          {&MIDI_EVENT::SetVelocity, &MIDI_EVENT::Data2},
        {&MIDI_EVENT::SetController, &MIDI_EVENT::Data1},    {&MIDI_EVENT::SetControllerValue, &MIDI_EVENT::Data2},
        {&MIDI_EVENT::SetProgram, &MIDI_EVENT::Data1},       {&MIDI_EVENT::SetPressure, &MIDI_EVENT::Data1},
        {&MIDI_EVENT::SetPitchLsb, &MIDI_EVENT::Data1},      {&MIDI_EVENT::SetPitchMsb, &MIDI_EVENT::Data2},
        {&MIDI_EVENT::SetMetaType, &MIDI_EVENT::Data1},
    };
    for (const auto& s : setters) {
        MIDI_EVENT ev;
        // The field is preset to 5 directly. Setting 5 is then no change, and setting 6 is a
        // change.
        ev.*s.field = 5;
        (ev.*s.set)(5);
        EXPECT_EQ(ev.Modified, 0);
        (ev.*s.set)(6);
        EXPECT_EQ(ev.*s.field, 6);
        EXPECT_EQ(ev.Modified, 1);
    }
}

TEST(MidiEvent, Channels)
{
    MIDI_EVENT e;
    uint8_t ch = 0;
    // GetChannel counts from 1: the low nibble A of status 9A gives channel 10.
    e.Status = 0x9A;
    EXPECT_TRUE(e.GetChannel(ch));
    EXPECT_EQ(ch, 10);
    // SetChannel returns the channel held before, counted from 1, and writes the low nibble of its
    // argument as it is. So 13 puts 3 into the status, which becomes 93.
    EXPECT_EQ(e.SetChannel(0x13), 10);  // only the low nibble counts
    EXPECT_EQ(e.Status, 0x93);
    EXPECT_EQ(e.Modified, 1);

    // System and meta statuses have no channel. GetChannel returns false with 255, and SetChannel
    // returns 255 and changes neither the status nor Modified.
    for (uint8_t status : {uint8_t(0xF0), uint8_t(0xFF)}) {
        MIDI_EVENT s;
        s.Status = status;
        EXPECT_FALSE(s.GetChannel(ch));
        EXPECT_EQ(ch, 255);
        EXPECT_EQ(s.SetChannel(3), 255);
        EXPECT_EQ(s.Status, status);
        EXPECT_EQ(s.Modified, 0);
    }
}

TEST(MidiEvent, DataBlockPrefixAndBody)
{
    // The block begins with a length prefix that runs through the first byte below 80. DataStart
    // is the size of that prefix and DataLength is the value it encodes. For example, 81 00
    // declares 128 bytes while holding none. BodyLength counts only what actually follows the
    // prefix.
    const struct {
        Bytes block;
        uint32_t start, length;
    } cases[] = {
        {{}, 0, 0},
        {{0x03, 'a', 'b', 'c'}, 1, 3},
        {{0x81, 0x00}, 2, 128},
        {{0x80, 0x80}, 2, 0},  // no byte below 80: the whole block is prefix
    };
    for (const auto& c : cases) {
        MIDI_EVENT e;
        // SetData leaves Modified at 0. ChangeData sets it only when the new bytes differ from the
        // old ones.
        e.SetData(c.block.data(), uint32_t(c.block.size()));
        EXPECT_EQ(e.BlockLength(), c.block.size());
        EXPECT_EQ(e.DataStart(), c.start);
        EXPECT_EQ(e.DataLength(), c.length);
        EXPECT_EQ(e.BodyLength(), c.block.size() - c.start);
        EXPECT_EQ(e.Modified, 0);
    }

    MIDI_EVENT e;
    const Bytes block = {0x03, 1, 2, 3};
    e.ChangeData(block.data(), 4);
    EXPECT_EQ(e.Modified, 1);
    e.Modified = 0;
    e.ChangeData(block.data(), 4);
    EXPECT_EQ(e.Modified, 0);
    const Bytes other = {0x03, 1, 2, 4};
    e.ChangeData(other.data(), 4);
    EXPECT_EQ(e.Modified, 1);
    e.Modified = 0;
    // Clearing the block with a null pointer counts as a change and leaves no block.
    e.ChangeData(nullptr, 0);
    EXPECT_EQ(e.Modified, 1);
    EXPECT_EQ(e.Block(), nullptr);
    // A block may be replaced by a part of itself.
    e.SetData(block.data(), 4);
    // The new data lies inside the block it replaces. The result must still be bytes 1 and 2 of
    // the old block.
    e.SetData(e.Block() + 1, 2);
    EXPECT_EQ(Bytes(e.Block(), e.Block() + 2), (Bytes{1, 2}));
}

TEST(MidiEvent, TextsAndSysExBodies)
{
    MIDI_EVENT_LIST list;
    MIDI_EVENT* marker = AddMarker(list, "Main A");
    EXPECT_TRUE(marker->IsMarker("Main A"));
    // IsMarker compares the text case-sensitively.
    EXPECT_FALSE(marker->IsMarker("Main a"));
    MIDI_EVENT* text = AddMeta(list, 0x01, {'a', 'b', 0, 'c'});
    EXPECT_EQ(text->BodyText(), "ab");  // the text ends at a zero byte
    // The body reads "ab" but the meta type is 01, so IsMarker is false: a marker needs its own
    // meta type as well as the text.
    EXPECT_FALSE(text->IsMarker("ab"));

    MIDI_EVENT* sysex = AddSysEx(list, {0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7});
    uint8_t buffer[8];
    // The whole SysEx body, closing F7 included, is copied only when the buffer can hold all of
    // it. Otherwise nothing is copied and 0 is returned.
    EXPECT_EQ(sysex->GetSysExData(buffer, 8), 8u);
    EXPECT_EQ(buffer[7], 0xF7);
    EXPECT_EQ(sysex->GetSysExData(buffer, 7), 0u);  // does not fit
    EXPECT_EQ(text->GetSysExData(buffer, 8), 0u);   // no SysEx
}

TEST(MidiEvent, AssignAndCopies)
{
    MIDI_EVENT a;
    a.Delta = 120;
    a.Status = 0xFF;
    a.Data1 = 0x03;
    const Bytes block = {0x02, 'h', 'i'};
    a.SetData(block.data(), 3);
    a.Modified = 1;

    MIDI_EVENT b;
    // Assign copies the fields into a block of the copy's own and clears Modified.
    b.Assign(a);
    EXPECT_EQ(b.Delta, 120);
    EXPECT_EQ(b.Data1, 0x03);
    EXPECT_EQ(b.BodyText(), "hi");
    EXPECT_NE(b.Block(), a.Block());
    EXPECT_EQ(b.Modified, 0);

    // The copy constructor, unlike Assign, keeps Modified. Moving takes the block and leaves the
    // source without one.
    MIDI_EVENT c(a);
    EXPECT_EQ(c.Modified, 1);
    EXPECT_EQ(c.BodyText(), "hi");
    MIDI_EVENT d(std::move(c));
    EXPECT_EQ(d.BodyText(), "hi");
    EXPECT_EQ(c.Block(), nullptr);
}

TEST(MidiEventList, InsertDeleteExchangeAndCounter)
{
    MIDI_EVENT_LIST list;
    // A fresh list has Numerator 0. Only Clear sets it to 4.
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Numerator, 0);
    MIDI_EVENT* first = AddShort(list, 0x90, 1);
    AddShort(list, 0x90, 2);
    EXPECT_EQ(list.ChangeCounter, 0u);  // appending is not counted

    // Insert puts a blank event at the row. A row past the end, or -1, appends it, and each insert
    // adds 1 to ChangeCounter.
    MIDI_EVENT* inserted = list.Insert(1);
    EXPECT_EQ(inserted, list.Get(1));
    EXPECT_EQ(inserted->Status, 0);
    inserted = list.Insert(99);  // out of range: appended
    EXPECT_EQ(inserted, list.Get(3));
    inserted = list.Insert(-1);
    EXPECT_EQ(inserted, list.Get(4));
    EXPECT_EQ(list.ChangeCounter, 3u);
    EXPECT_EQ(list.Count(), 5);

    // A delete in range adds 1 to ChangeCounter. A delete out of range does nothing at all.
    list.Delete(1);
    EXPECT_EQ(list.ChangeCounter, 4u);
    list.Delete(-1);
    list.Delete(4);
    EXPECT_EQ(list.ChangeCounter, 4u);  // out of range: nothing happens
    EXPECT_EQ(list.Count(), 4);
    // DeleteRows returns how many events it removed. Here all three rows lie outside the
    // four-event list.
    EXPECT_EQ(list.DeleteRows({42, 4, -3}), 0);  // rows past the end count not at all
    EXPECT_EQ(list.Count(), 4);
    EXPECT_EQ(list.ChangeCounter, 4u);

    // An exchange out of range changes nothing. An exchange in range sets ChangeCounter to 1
    // rather than adding to it, so it goes from 4 to 1.
    list.Exchange(0, 9);
    EXPECT_EQ(list.ChangeCounter, 4u);
    EXPECT_EQ(list.Get(0), first);
    list.Exchange(0, 1);
    EXPECT_EQ(list.ChangeCounter, 1u);
    EXPECT_EQ(list.Get(1), first);
    EXPECT_EQ(list.IndexOf(first), 1);
    EXPECT_EQ(list.Get(4), nullptr);
    EXPECT_EQ(list.Get(-1), nullptr);

    list.Division = 96;
    list.Tempo = 5;
    list.TrackLength = 77;
    // Clear empties the list and resets ChangeCounter, Division and Tempo, sets Numerator to 4 and
    // keeps TrackLength.
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.ChangeCounter, 0u);
    EXPECT_EQ(list.Division, 0);
    EXPECT_EQ(list.Tempo, 0u);
    EXPECT_EQ(list.Numerator, 4);
    EXPECT_EQ(list.TrackLength, 77u);
}

TEST(MidiEventList, EventsKeepTheirAddressWhileOthersComeAndGo)
{
    MIDI_EVENT_LIST list;
    // The marker starts at row 0. The 3000 inserts at the front move it to row 3000, of 8001
    // events. Deleting 4000 from the end takes only the appended events, so the kept pointer must
    // still reach the same event.
    MIDI_EVENT* kept = AddMarker(list, "keep me");
    for (int i = 0; i < 5000; ++i) AddShort(list, 0x90, uint8_t(i & 0x7F));
    for (int i = 0; i < 3000; ++i) list.Insert(0)->Status = 0xC0;
    for (int i = 0; i < 4000; ++i) list.Delete(list.Count() - 1);
    for (int i = 0; i < 2000; ++i) AddMarker(list, "reused slot");
    ASSERT_EQ(list.IndexOf(kept), 3000);
    EXPECT_TRUE(kept->IsMarker("keep me"));
    EXPECT_TRUE(list.Get(list.Count() - 1)->IsMarker("reused slot"));
}

// The program numbers of the marked events, in list order.
static std::vector<int> MarkedPrograms(const MIDI_EVENT_LIST& list)
{
    // The program number sits in Data1 of the 0xC0 events built for these cases.
    std::vector<int> out;
    for (int i = 0; i < list.Count(); ++i)
        if (list.Marked(i)) out.push_back(list.Get(i)->Data1);
    return out;
}

TEST(MidiEventList, MarksTravelWithTheirEventsThroughEveryChange)
{
    // Programs 0..5, with 1, 3 and 5 marked; each change must leave exactly
    // the marked events that remain marked, whatever rows they now hold.
    struct Case {
        const char* change;
        void (*apply)(MIDI_EVENT_LIST&);
        std::vector<int> marked;
    };
    // "delete rows" removes programs 0, 1 and 4, so marked 1 goes and 3 and 5 remain. The inserted
    // copies come in unmarked, so only the original marks show.
    const Case cases[] = {
        {"insert above", [](MIDI_EVENT_LIST& l) { l.Insert(0)->Status = 0xC0; }, {1, 3, 5}},
        {"delete a marked event", [](MIDI_EVENT_LIST& l) { l.Delete(3); }, {1, 5}},
        {"delete an unmarked one above", [](MIDI_EVENT_LIST& l) { l.Delete(0); }, {1, 3, 5}},
        {"delete rows", [](MIDI_EVENT_LIST& l) { l.DeleteRows({0, 1, 4}); }, {3, 5}},
        {"insert copies",
         [](MIDI_EVENT_LIST& l) {
             MIDI_EVENT_LIST more;
             AddShort(more, 0xC1, 77);
             AddShort(more, 0xC1, 78);
             l.InsertCopies(2, more);
         },
         {1, 3, 5}},
        {"exchange", [](MIDI_EVENT_LIST& l) { l.Exchange(1, 2); }, {1, 3, 5}},
        {"append", [](MIDI_EVENT_LIST& l) { AddShort(l, 0xC0, 99); }, {1, 3, 5}},
        {"clear", [](MIDI_EVENT_LIST& l) { l.Clear(); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        MIDI_EVENT_LIST list;
        // Each case starts from a fresh list with programs 0 to 5, with rows 1, 3 and 5 marked.
        for (int p = 0; p < 6; ++p) AddShort(list, 0xC0, uint8_t(p));
        for (int row : {1, 3, 5}) list.SetMarked(row, true);
        c.apply(list);
        EXPECT_EQ(MarkedPrograms(list), c.marked);
        EXPECT_EQ(list.MarkedCount(), int(c.marked.size()));
    }

    // Copies start unmarked: a marked source does not mark what it fills.
    MIDI_EVENT_LIST source;
    AddShort(source, 0xC0, 1);
    source.SetMarked(0, true);
    // Marking a row out of range is ignored. Neither Assign nor InsertCopies carries the source's
    // mark into the copy.
    source.SetMarked(7, true);  // out of range: nothing
    MIDI_EVENT_LIST copy;
    copy.Assign(source);
    copy.InsertCopies(0, source);
    EXPECT_EQ(MarkedPrograms(copy), std::vector<int>{});
    // A read list starts unmarked.
    TMemStream stream;
    source.SaveToStream(stream);
    // The stream is rewound after saving so that LoadFromStream reads from the first byte.
    stream.SetPosition(0);
    MIDI_EVENT_LIST read;
    ASSERT_EQ(read.LoadFromStream(stream), SMF_OK);
    EXPECT_EQ(read.MarkedCount(), 0);
    EXPECT_EQ(read.MarkedIndexes(), std::vector<int>{});
}

namespace {

// The event list and a plain vector put through the same edits. Each event
// carries its serial number in Delta, so the order, the marks, the mark
// count and the change counter can be compared after every step.
class ListAgainstVector {
public:
    // Each event's delta is its serial number. The counter is taken from the list after building,
    // because appends do not count.
    explicit ListAgainstVector(int size)
    {
        for (int i = 0; i < size; ++i) {
            AddShort(list_, 0x90, uint8_t(i & 0x7F), 64, next_);
            ids_.push_back(next_++);
            marks_.push_back(0);
        }
        counter_ = list_.ChangeCounter;
    }
    int Size() const { return int(ids_.size()); }

    // An insert out of range appends in the list, so the mirror places it at Clamp(at), and every
    // insert counts 1.
    void Insert(int at)
    {
        MIDI_EVENT* event = list_.Insert(at);
        event->Status = 0xC0;
        event->Delta = next_;
        ids_.insert(ids_.begin() + Clamp(at), next_++);
        marks_.insert(marks_.begin() + Clamp(at), 0);
        ++counter_;
    }
    // The list is always called, but the mirror changes and counts only for a row in range,
    // matching the list's rule.
    void Delete(int at)
    {
        list_.Delete(at);
        if (at < 0 || at >= Size())
            return;
        ids_.erase(ids_.begin() + at);
        marks_.erase(marks_.begin() + at);
        ++counter_;
    }
    // The counter grows by one per copied event. The source rows are marked, yet the mirror
    // records each copy as unmarked.
    void InsertCopies(int at, int count)
    {
        MIDI_EVENT_LIST source;
        for (int i = 0; i < count; ++i) {
            AddShort(source, 0xB0, 7, 100, next_);
            source.SetMarked(i, true);  // copies start unmarked all the same
            ids_.insert(ids_.begin() + Clamp(at) + i, next_++);
            marks_.insert(marks_.begin() + Clamp(at) + i, 0);
        }
        list_.InsertCopies(at, source);
        counter_ += uint32_t(count);
    }
    // Rows out of range are dropped, then the rest are sorted, and duplicates are removed. The
    // erasing runs from the back so that earlier indexes stay valid. For {at, at+2, at+2, at+9,
    // at-30} the repeated at+2 counts once, and the list must return the same number.
    void DeleteRows(const std::vector<int>& rows)
    {
        std::vector<int> doomed;
        for (int row : rows)
            if (row >= 0 && row < Size())
                doomed.push_back(row);
        std::sort(doomed.begin(), doomed.end());
        doomed.erase(std::unique(doomed.begin(), doomed.end()), doomed.end());
        for (auto row = doomed.rbegin(); row != doomed.rend(); ++row) {
            ids_.erase(ids_.begin() + *row);
            marks_.erase(marks_.begin() + *row);
        }
        EXPECT_EQ(list_.DeleteRows(rows), int(doomed.size()));
        counter_ += uint32_t(doomed.size());
    }
    // A valid exchange sets the expected counter to 1, as the list does.
    void Exchange(int i, int j)
    {
        list_.Exchange(i, j);
        if (i < 0 || i >= Size() || j < 0 || j >= Size())
            return;
        std::swap(ids_[size_t(i)], ids_[size_t(j)]);
        std::swap(marks_[size_t(i)], marks_[size_t(j)]);
        counter_ = 1;
    }
    void SetMarked(int at, bool flag)
    {
        list_.SetMarked(at, flag);
        if (at >= 0 && at < Size())
            marks_[size_t(at)] = flag;
    }
    void SetAllMarked(bool flag)
    {
        list_.SetAllMarked(flag);
        std::fill(marks_.begin(), marks_.end(), flag);
    }
    // Marks every step-th event of the first count; the others are cleared.
    void SetMarks(int count, int step)
    {
        // A negative count gives an empty mark vector. Rows past the vector are cleared in the
        // mirror, and the list must clear them too.
        std::vector<uint8_t> marks(size_t(std::max(0, count)), 0);
        for (size_t i = 0; i < marks.size(); i += size_t(step))
            marks[i] = 1;
        list_.SetMarks(marks);
        for (size_t i = 0; i < marks_.size(); ++i)
            marks_[i] = i < marks.size() ? marks[i] : 0;
    }

    // Stops at the first step where the two differ.
    bool Agree() const
    {
        // Each event is identified by the serial number in its Delta. HasFailure covers every
        // failure so far in the test, so after one mismatch the result stays false.
        std::vector<int> ids, marked;
        for (int i = 0; i < list_.Count(); ++i) {
            ids.push_back(list_.Get(i)->Delta);
            if (list_.Marked(i))
                marked.push_back(i);
        }
        std::vector<int> expectedMarked;
        for (int i = 0; i < Size(); ++i)
            if (marks_[size_t(i)])
                expectedMarked.push_back(i);
        EXPECT_EQ(list_.Count(), Size());
        EXPECT_EQ(ids, ids_);
        EXPECT_EQ(marked, expectedMarked);
        EXPECT_EQ(list_.MarkedIndexes(), expectedMarked);
        EXPECT_EQ(list_.MarkedCount(), int(expectedMarked.size()));
        EXPECT_EQ(list_.ChangeCounter, counter_);
        return !::testing::Test::HasFailure();
    }
    const MIDI_EVENT_LIST& List() const { return list_; }

private:
    // Clamp follows the list's rule that a row out of range, -1 included, means the end.
    int Clamp(int at) const { return at >= 0 && at < Size() ? at : Size(); }

    MIDI_EVENT_LIST list_;
    std::vector<int> ids_;
    std::vector<uint8_t> marks_;
    uint32_t counter_ = 0;
    int next_ = 0;
};

}  // namespace

TEST(MidiEventList, EditSequencesKeepWhatAPlainVectorKeeps)
{
    // Where each step edits: one end, the middle, one place over and over,
    // or anywhere (now and then out of range).
    using Where = int (*)(std::mt19937&, int size);
    // The places can fall outside the list: "jumping around" gives -1 to size plus 1, "at the end"
    // gives up to size, and the fixed 150 may pass the end after deletions.
    const struct {
        const char* name;
        Where where;
    } cases[] = {
        {"at the start", [](std::mt19937& r, int) { return int(r() % 3); }},
        {"in the middle", [](std::mt19937& r, int size) { return size / 2 - 2 + int(r() % 5); }},
        {"at the end", [](std::mt19937& r, int size) { return size - 3 + int(r() % 4); }},
        {"at one place", [](std::mt19937&, int) { return 150; }},
        {"jumping around", [](std::mt19937& r, int size) { return int(r() % unsigned(size + 3)) - 1; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixed seed makes every run go through the same 1500 steps.
        std::mt19937 random(44);
        ListAgainstVector lists(300);
        for (int row = 0; row < 300; row += 7)
            lists.SetMarked(row, true);
        for (int step = 0; step < 1500; ++step) {
            const int at = c.where(random, lists.Size());
            // Of the 16 outcomes, inserts, deletes and setting marks take three each, and the rest
            // take one.
            switch (random() % 16) {
            case 0:
            case 1:
            case 2: lists.Insert(at); break;
            case 3:
            case 4:
            case 5: lists.Delete(at); break;
            case 6: lists.InsertCopies(at, 1 + int(random() % 40)); break;
            case 7: lists.DeleteRows({at, at + 2, at + 2, at + 9, at - 30}); break;
            case 8: lists.Exchange(at, at + 1); break;
            case 9: lists.Exchange(at, int(random() % unsigned(lists.Size()))); break;
            case 10:
            case 11:
            case 12: lists.SetMarked(at, true); break;
            case 13: lists.SetMarked(at, false); break;
            // The new event lands at the row, so the delete at the next row removes the event that
            // stood there before.
            case 14: lists.Insert(at), lists.Delete(at + 1); break;
            default:
                if (random() % 8 == 0)
                    lists.SetAllMarked(random() % 4 == 0);
                else if (random() % 8 == 0)
                    lists.SetMarks(lists.Size() - 20, 3);
                break;
            }
            ASSERT_TRUE(lists.Agree()) << "step " << step;
        }
        // What the edits left is written and read back event for event.
        TMemStream stream;
        // The deltas hold the serial numbers, so after the save and the read they must come back
        // in the edited order.
        lists.List().SaveToStream(stream);
        stream.SetPosition(0);
        MIDI_EVENT_LIST read;
        ASSERT_EQ(read.LoadFromStream(stream), SMF_OK);
        ASSERT_EQ(read.Count(), lists.List().Count());
        for (int i = 0; i < read.Count(); ++i)
            ASSERT_EQ(read.Get(i)->Delta, lists.List().Get(i)->Delta) << i;
    }
}

TEST(MidiEventList, AssignCopiesEventsAndNumbers)
{
    MIDI_EVENT_LIST source;
    AddMarker(source, "SFF1");
    AddShort(source, 0x90, 60, 100, 480)->Modified = 1;
    source.Division = 1920;
    source.Tempo = 500000;
    source.Numerator = 3;
    source.TrackLength = 55;

    MIDI_EVENT_LIST copy;
    AddShort(copy, 0x80, 1);
    copy.TrackLength = 9;
    // Assign replaces the events and copies Division, Tempo and Numerator. It keeps the copy's own
    // TrackLength, 9 and not 55, and resets ChangeCounter and each copied event's Modified.
    copy.Assign(source);
    ASSERT_EQ(copy.Count(), 2);
    EXPECT_TRUE(copy.Get(0)->IsMarker("SFF1"));
    EXPECT_NE(copy.Get(0)->Block(), source.Get(0)->Block());
    EXPECT_EQ(copy.Get(1)->Delta, 480);
    EXPECT_EQ(copy.Get(1)->Modified, 0);
    EXPECT_EQ(copy.Division, 1920);
    EXPECT_EQ(copy.Tempo, 500000u);
    EXPECT_EQ(copy.Numerator, 3);
    EXPECT_EQ(copy.TrackLength, 9u);
    EXPECT_EQ(copy.ChangeCounter, 0u);
}

TEST(NoteStat, CountersAndChannelSetText)
{
    NOTE_STAT stat;
    EXPECT_EQ(stat.MeanHits(), 0u);
    stat.Count[60] = 3;
    stat.Count[64] = 2;
    // Counts of 3 and 2 give a mean of 2, a maximum of 3 and a total of 5.
    EXPECT_EQ(stat.MeanHits(), 2u);
    EXPECT_EQ(stat.MaxHits(), 3u);
    EXPECT_EQ(stat.Total(), 5u);
    stat.Clear();
    EXPECT_EQ(stat.Total(), 0u);

    // The set holds channels from 0, and the text shows them from 1. Runs of three or more become
    // a range, while a pair stays two items, as in "15, 16". Channels 16 and 99 fall outside the
    // set and do not show.
    const struct {
        std::vector<unsigned> channels;
        const char* text;
    } cases[] = {
        {{}, ""},
        {{0, 1, 4, 8, 9, 10, 11, 12, 13, 14, 15}, "1, 2, 5, 9-16"},
        {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, "1-16"},
        {{14, 15}, "15, 16"},
        {{3}, "4"},
        {{0, 2, 4, 5, 6, 16, 99}, "1, 3, 5-7"},
    };
    for (const auto& c : cases) {
        CHANNEL_SET set;
        for (unsigned ch : c.channels) set.Set(ch);
        EXPECT_EQ(ChannelSetText(set), c.text);
    }
}

TEST(TimedEvent, MessagesAndEndTime)
{
    // SetShort packs status, first and second data byte from the low byte up, so 90 3C 64 gives
    // 643C90. An empty list has end time 0.
    TMidiEventList list;
    EXPECT_EQ(MidiEventsEndTime(list), 0);
    list.emplace_back();
    list.back().SetShort(0, 0, 0x90, 0x3C, 0x64);
    EXPECT_EQ(list.back().Message, 0x643C90u);
    EXPECT_EQ(list.back().BlockLength, 0);
    const uint8_t sysex[] = {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7};
    list.emplace_back();
    // SetLong keeps the status in Message and copies the six-byte block with its length. After
    // this the end time is 1920.
    list.back().SetLong(480, 1920, 0xF0, 6, sysex);
    EXPECT_EQ(list.back().Message, 0xF0u);
    EXPECT_EQ(list.back().BlockLength, 6);
    EXPECT_EQ(list.back().Block[5], 0xF7);
    EXPECT_EQ(MidiEventsEndTime(list), 1920);
    // A zero length leaves the event with no block.
    list.back().SetLong(0, 0, 0xF0, 0, sysex);
    EXPECT_EQ(list.back().Block, nullptr);
}

TEST(MemStream, ReadsWritesAndPositions)
{
    // Long values are written big-endian. A read that asks for more than remains fails. A position
    // past the end is allowed, and writing there fills the gap with zeros, as the last bytes show.
    TMemStream s;
    s.WriteLongBE(0x01020304);
    s.WriteByte(5);
    EXPECT_EQ(s.Size(), 5u);
    EXPECT_EQ(s.Position(), 5u);
    s.SetPosition(0);
    uint32_t v = 0;
    uint8_t b = 0;
    EXPECT_TRUE(s.ReadLongBE(v));
    EXPECT_EQ(v, 0x01020304u);
    EXPECT_FALSE(s.ReadLongBE(v));  // one byte left
    EXPECT_TRUE(s.ReadByte(b));
    EXPECT_EQ(b, 5);
    EXPECT_FALSE(s.ReadByte(b));
    s.SetPosition(8);
    EXPECT_EQ(s.Remaining(), 0u);
    uint8_t buf[4];
    EXPECT_EQ(s.Read(buf, 4), 0u);
    s.WriteByte(9);  // fills the gap with zeros
    EXPECT_EQ(s.Bytes(), (Bytes{1, 2, 3, 4, 5, 0, 0, 0, 9}));
    s.Clear();
    EXPECT_EQ(s.Size(), 0u);
    EXPECT_EQ(s.Position(), 0u);
}
