// SFF1 <> SFF2 conversion of records, lists, groups and the whole CASM.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "CasmTestData.h"
#include "model/CasmLoader.h"
#include "model/CasmStruct.h"
#include "model/Conv.h"

using namespace casmtest;

namespace {

// The destructor copies DefaultNttTable back over NttTable, so a test that writes into the table
// (as NttNumbers does) leaves it as it was for later tests, even when an ASSERT returns early.
struct NttTableGuard {
    ~NttTableGuard() { std::copy(DefaultNttTable, DefaultNttTable + kNttTableSize, NttTable); }
};

// Builds a 47-byte Ctb2 record of channel 4 whose three ranges, starting at offsets 22, 28 and 34,
// are made identical, so a result cannot depend on which range a conversion picks.
Bytes Ctb2WithRange(uint8_t ntt, uint8_t low, uint8_t high)
{
    Bytes r = Record(47, 4);
    for (int offset : {22, 28, 34}) {
        r[size_t(offset)] = 2;          // NTR
        r[size_t(offset + 1)] = ntt;    // NTT
        r[size_t(offset + 2)] = 7;      // high key
        r[size_t(offset + 3)] = low;
        r[size_t(offset + 4)] = high;
        r[size_t(offset + 5)] = 1;      // RTR
    }
    return r;
}

}  // namespace

TEST(Conv, NttNumbers)
{
    NttTableGuard guard;
    EXPECT_EQ(NttToSFF1(10), kSff1MelMin);        // Dorian 5
    EXPECT_EQ(NttToSFF1(0x8A), kSff1Bass);        // Dorian 5 with bass on
    EXPECT_EQ(NttToSFF1(12), kSff1Bypass);        // no such table
    EXPECT_EQ(NttToSFF1(6), kSff1HarMin);         // Har min 5
    // Overwriting entry 3 shows that NttToSFF1 looks its answer up in NttTable rather than in
    // fixed code.
    NttTable[3] = kSff1HarMin;
    EXPECT_EQ(NttToSFF1(3), kSff1HarMin);
    // Each pair is an SFF2 number and the SFF1 number it should map to; 200 lies past every table
    // and maps to 0.
    const uint8_t toSff2[][2] = {{0, 0}, {1, 1}, {2, 2}, {3, 1}, {4, 3}, {5, 5}, {6, 0}, {200, 0}};
    for (const auto& pair : toSff2)
        EXPECT_EQ(NttToSFF2(pair[0]), pair[1]) << int(pair[0]);
    // Indexes outside the table, above or below it, read as 0 rather than reaching past the array.
    EXPECT_EQ(NttTableEntry(11), 0);
    EXPECT_EQ(NttTableEntry(-1), 0);
}

TEST(Conv, Ctb2ToCtab)
{
    NttTableGuard guard;
    // The range limits 200 and 128 do not survive: the expected Ctab tail below holds 0 and 127 in
    // their places.
    Bytes source = Ctb2WithRange(10, 200, 128);
    Ctb2 ctb2(source.data(), 47);
    std::unique_ptr<Ctab> ctab;
    // All three ranges of the source are equal, so the expected tail holds whatever range the last
    // argument selects.
    Ctab::FromCtb2(ctab, ctb2, 1);
    ASSERT_EQ(ctab->Length(), 27);
    EXPECT_EQ(Bytes(ctab->Bytes(), ctab->Bytes() + 20), Bytes(source.begin(), source.begin() + 20));
    const uint8_t tail[] = {2, kSff1MelMin, 7, 0, 127, 1, 0};
    EXPECT_EQ(Bytes(ctab->Bytes() + 20, ctab->Bytes() + 27), Bytes(tail, tail + 7));

    // The Cntt entry keeps the raw SFF2 NTT (10, and 0x8A below), while the Ctab record gets the
    // SFF1 number it maps to.
    Cntt entry;
    Cntt::FromCtb2(entry, ctb2, 1);
    EXPECT_EQ(entry.GetChannel(), 4);
    EXPECT_EQ(entry.GetNTT(), 10);

    Bytes bass = Ctb2WithRange(0x8A, 10, 100);
    Ctb2 withBass(bass.data(), 47);
    Ctab::FromCtb2(ctab, withBass, 0);
    EXPECT_EQ(ctab->GetNTT(), kSff1Bass);
    Cntt::FromCtb2(entry, withBass, 2);
    EXPECT_EQ(entry.GetNTT(), 0x8A);
}

TEST(Conv, CtabToCtb2)
{
    // A 30-byte Ctab, longer than the 27 bytes of a plain row, whose byte 21 (the NTT) is set to
    // the bass value.
    Bytes source = Record(30, 3);
    source[21] = kSff1Bass;
    Ctab ctab(source.data(), 30);
    std::unique_ptr<Ctb2> ctb2;
    Ctb2::FromCtab(ctb2, ctab, 255, 48, 72);
    ASSERT_EQ(ctb2->Length(), 47);
    EXPECT_EQ(Bytes(ctb2->Bytes(), ctb2->Bytes() + 20), Bytes(source.begin(), source.begin() + 20));
    EXPECT_EQ(ctb2->GetMidLow(), 48);
    EXPECT_EQ(ctb2->GetMidHigh(), 72);
    for (const CTB2_RANGE& range : {ctb2->GetLowRange(), ctb2->GetMidRange(), ctb2->GetHighRange()}) {
        // Every range copies Ctab bytes 20 and 22 to 25 around its NTT, so the three ranges come
        // out identical.
        const uint8_t expected[] = {source[20], 0x81, source[22], source[23], source[24], source[25]};
        EXPECT_EQ(Bytes(range.Bytes, range.Bytes + 6), Bytes(expected, expected + 6));
    }
    EXPECT_EQ(ctb2->GetSpecialHex(), "00000000000000");

    Ctb2::FromCtab(ctb2, ctab, 0x83, 48, 72);  // Cntt: Mel min, bass on
    EXPECT_EQ(ctb2->GetMidRange().Bytes[1], 0x83);
}

// The first group pairs its Ctab of channel 5 with a Cntt entry; the second group holds a single
// Ctab.
TEST(Conv, GroupsAndLists)
{
    CSEG_LIST list;
    CSEG* sff1 = list.Add();
    sff1->Parts.AddName("Main A");
    sff1->CtabList.Add(Record(27, 0).data(), 27);
    sff1->CtabList.Add(Record(27, 5).data(), 27);
    const uint8_t entry[2] = {5, 0x89};
    sff1->CnttList.Add(entry);
    CSEG* onlyCtab = list.Add();
    onlyCtab->CtabList.Add(Record(27, 1).data(), 27);

    ASSERT_TRUE(list.ToSFF2(36, 84));
    EXPECT_EQ(list.CountCtab(), 0);
    EXPECT_EQ(list.CountCntt(), 0);
    EXPECT_EQ(list.CountCtb2(), 3);
    // The channel 5 record takes its NTT from the group's Cntt entry (0x89). The channel 0 record
    // has none, so its NTT is mapped from its own byte 21.
    EXPECT_EQ(sff1->Ctb2List.Get(1)->GetLowRange().Bytes[1], 0x89);
    EXPECT_EQ(sff1->Ctb2List.Get(0)->GetLowRange().Bytes[1], NttToSFF2(Record(27, 0)[21]));

    // A group without records of the source layout stops the conversion
    // before it starts: here the second group holds only Ctab records. No
    // group is converted, and nobody is told to let go of records.
    list.Delete(1);
    // The list now holds an SFF2 group, an SFF1 group and another SFF2 group, so neither
    // conversion finds every group in its source layout.
    CSEG* onlySff1 = list.Add();
    onlySff1->CtabList.Add(Record(27, 1).data(), 27);
    CSEG* later = list.Add();
    later->Ctb2List.Add(Record(47, 2).data(), 47);
    const Bytes before = list.ToBytes();
    int released = 0;
    // The subscription counts every Released notification, so the test can show that a refused
    // conversion lets go of nothing.
    TReleaseSubscription subscription(list.Released, [&released] { ++released; });
    EXPECT_FALSE(list.ToSFF1(1, true));
    EXPECT_EQ(list.ToBytes(), before);
    EXPECT_EQ(sff1->CtabList.Count(), 0);
    EXPECT_EQ(sff1->Ctb2List.Count(), 2);
    EXPECT_EQ(later->Ctb2List.Count(), 1);
    // The same the other way: the first and last groups hold no Ctab records.
    EXPECT_FALSE(list.ToSFF2(36, 84));
    EXPECT_EQ(list.ToBytes(), before);
    EXPECT_EQ(released, 0);

    CSEG group;
    group.Ctb2List.Add(Record(47, 2).data(), 47);
    // With false as the last argument, the conversion adds no Cntt entry for the record.
    ASSERT_TRUE(group.ToSFF1(0, false));
    EXPECT_TRUE(group.CnttList.IsEmpty());
    EXPECT_EQ(group.CtabList.Count(), 1);
}

TEST(Conv, RealStylesConvertBothWays)
{
    REQUIRE_STYLES();
    for (const auto& path : testpaths::styleFiles()) {
        Bytes casm, rest;
        ASSERT_TRUE(SplitStyle(testpaths::readFile(path), casm, rest));
        CSEG_LIST list;
        ASSERT_EQ(ReadCasm(casm.data(), casm.size(), list).Result, CasmLoadResult::Ok);
        // The layout is judged by whether any Ctb2 record was read. The style is converted away
        // and back, and the count of records in the starting layout must be unchanged.
        bool wasSff2 = list.CountCtb2() > 0;
        int records = wasSff2 ? list.CountCtb2() : list.CountCtab();
        ASSERT_TRUE(wasSff2 ? list.ToSFF1(1, true) : list.ToSFF2(0, 127)) << path;
        ASSERT_TRUE(wasSff2 ? list.ToSFF2(0, 127) : list.ToSFF1(1, true)) << path;
        EXPECT_EQ(wasSff2 ? list.CountCtb2() : list.CountCtab(), records) << path;
        // The converted CASM reads back as it was written.
        Bytes written = list.ToBytes();
        CSEG_LIST again;
        ASSERT_EQ(ReadCasm(written.data(), written.size(), again).Result, CasmLoadResult::Ok) << path;
        // Writing, reading back and writing again must give identical bytes.
        EXPECT_EQ(again.ToBytes(), written) << path;
    }
}

// What CheckSFF1 foretells is what ToSFF1 makes: a group the readers refuse
// exactly when its check names it, and the list unchanged by the check.
TEST(Conv, TheSff1CheckForetellsWhatTheReadersRefuseAfterTheConversion)
{
    // Wraps a 47-byte record of the given channel as a Ctb2 chunk.
    auto ctb2 = [](uint8_t channel) { return Chunk("Ctb2", Record(47, channel)); };
    Bytes body = Chunk("Sdec", Text("Main B"));
    // Channels 0 to 15 and then 0 again. The expected fault is TooManyRecords, not SameSource,
    // even though the 17th record repeats channel 0.
    for (int channel = 0; channel < 17; ++channel)
        body = Cat({body, ctb2(uint8_t(channel % 16))});
    const Bytes seventeen = Chunk("CSEG", body);
    struct Case {
        const char* Name;
        Bytes Casm;
        CasmFault Fault;
        int Group;
    };
    const Case cases[] = {
        {"one per channel", Chunk("CASM", Group("Main A", {ctb2(0), ctb2(9), ctb2(15)})), CasmFault::None, -1},
        {"channel twice", Chunk("CASM", Group("Main A", {ctb2(0), ctb2(9), ctb2(9)})), CasmFault::SameSource, 0},
        {"second group of 17", Chunk("CASM", Cat({Group("Main A", {ctb2(0)}), seventeen})),
         CasmFault::TooManyRecords, 1},
        // A group without Ctb2 records cannot be converted: it is named, and
        // the conversion converts nothing.
        {"a group of Ctab records",
         Chunk("CASM", Cat({Group("Main A", {ctb2(0)}), Group("Main B", {Chunk("Ctab", Record(27, 0))})})),
         CasmFault::NothingToConvert, 1},
    };
    for (const Case& c : cases) {
        CSEG_LIST list;
        ASSERT_EQ(ReadCasm(c.Casm.data(), c.Casm.size(), list).Result, CasmLoadResult::Ok) << c.Name;
        // -2 is a value the check never writes, so a passing case shows that CheckSFF1 set the
        // group (-1 when there is no fault).
        int group = -2;
        const CasmCheck check = list.CheckSFF1(1, &group);
        EXPECT_EQ(check.Fault, c.Fault) << c.Name;
        EXPECT_EQ(group, c.Group) << c.Name;
        // The check alone must leave the list's bytes exactly as they were read.
        EXPECT_EQ(list.ToBytes(), c.Casm) << c.Name;

        if (c.Fault == CasmFault::NothingToConvert) {
            EXPECT_EQ(CasmFaultText(check), "the section group holds no SFF2 channel tables to convert.");
            EXPECT_FALSE(list.ToSFF1(1, true)) << c.Name;
            EXPECT_EQ(list.ToBytes(), c.Casm) << c.Name;
            continue;
        }
        // The conversion runs even on faulty lists. Afterwards the general check must report the
        // same fault, and the written CASM reads back only when there was none.
        list.ToSFF1(1, true);
        EXPECT_EQ(list.Check().Fault, c.Fault) << c.Name;
        const Bytes written = list.ToBytes();
        CSEG_LIST again;
        EXPECT_EQ(ReadCasm(written.data(), written.size(), again).Result == CasmLoadResult::Ok,
                  c.Fault == CasmFault::None)
            << c.Name;
    }
}

// A group the frames editor left without channel tables, or without those
// of the layout converted from, is named by the check of either conversion
// before anything changes; so is a group whose names the editor took away.
TEST(Conv, TheChecksNameEveryGroupAConversionCannotTake)
{
    const Bytes ctab = Chunk("Ctab", Record(27, 0));
    const Bytes ctb2 = Chunk("Ctb2", Record(47, 0));
    const Bytes sff1 = Chunk("CASM", Cat({Group("Main A", {ctab}), Group("Main B", {ctab}), Group("Intro A", {ctab})}));
    const Bytes sff2 = Chunk("CASM", Cat({Group("Main A", {ctb2}), Group("Main B", {ctb2}), Group("Intro A", {ctb2})}));
    // Deleting channel 0 until DeleteChannel returns false removes every channel table of the
    // chosen group.
    auto emptyGroup = [](int index) {
        return [index](CSEG_LIST& list) {
            CSEG& group = *list.Get(index);
            while (group.DeleteChannel(0)) {
            }
        };
    };
    // Replacing the parts with a default STYLE_PARTS leaves group 1 with no name for its Sdec
    // text.
    auto noNames = [](CSEG_LIST& list) { list.Get(1)->SetParts(STYLE_PARTS()); };
    struct Case {
        const char* name;
        const Bytes& casm;
        std::function<void(CSEG_LIST&)> edit;
        CasmFault fault;
        int group;
    } cases[] = {
        {"SFF1, the last group emptied", sff1, emptyGroup(2), CasmFault::NoChannelTable, 2},
        {"SFF1, the first group emptied", sff1, emptyGroup(0), CasmFault::NoChannelTable, 0},
        {"SFF1, a group naming nothing", sff1, noNames, CasmFault::NoSdecText, 1},
        {"SFF2, the last group emptied", sff2, emptyGroup(2), CasmFault::NoChannelTable, 2},
        {"SFF2, a group naming nothing", sff2, noNames, CasmFault::NoSdecText, 1},
    };
    for (const Case& c : cases) {
        CSEG_LIST list;
        ASSERT_EQ(ReadCasm(c.casm.data(), c.casm.size(), list).Result, CasmLoadResult::Ok) << c.name;
        c.edit(list);
        const Bytes edited = list.ToBytes();
        const bool isSff1 = &c.casm == &sff1;
        int group = -2;
        // SFF1 data is checked for the SFF1 > SFF2 conversion, and SFF2 data for the opposite one.
        const CasmCheck check = isSff1 ? list.CheckSFF2(&group) : list.CheckSFF1(1, &group);
        EXPECT_EQ(check.Fault, c.fault) << c.name;
        EXPECT_EQ(group, c.group) << c.name;
        EXPECT_EQ(list.ToBytes(), edited) << c.name;
        // Only the emptied groups also try the conversion, which must refuse and leave the edited
        // bytes alone.
        if (c.fault == CasmFault::NoChannelTable) {
            EXPECT_FALSE(isSff1 ? list.ToSFF2(48, 127) : list.ToSFF1(1, true)) << c.name;
            EXPECT_EQ(list.ToBytes(), edited) << c.name << ": nothing is converted";
        }
    }
    // An SFF1 group among SFF2 ones is named by the SFF1 > SFF2 check too.
    CSEG_LIST mixed;
    // Group 0 holds a Ctab and group 1 a Ctb2, so the SFF1 > SFF2 check names group 1 as having
    // nothing to convert.
    const Bytes mixedCasm = Chunk("CASM", Cat({Group("Main A", {ctab}), Group("Main B", {ctb2})}));
    ASSERT_EQ(ReadCasm(mixedCasm.data(), mixedCasm.size(), mixed).Result, CasmLoadResult::Ok);
    int group = -2;
    const CasmCheck check = mixed.CheckSFF2(&group);
    EXPECT_EQ(check.Fault, CasmFault::NothingToConvert);
    EXPECT_EQ(group, 1);
    EXPECT_EQ(CasmFaultText(check), "the section group holds no SFF1 channel tables to convert.");
    // A list without groups is refused as NoGroup.
    EXPECT_EQ(CSEG_LIST().CheckSFF2(&group).Fault, CasmFault::NoGroup);
}

// A conversion of a CASM whose parts the frames editor changed writes the
// group's names the program does not know in their place, both ways.
TEST(Conv, NamesThatAreNoPartSurviveAConversionOfChangedParts)
{
    const Bytes casm = Chunk("CASM", Group("Main B,Ending B,Ending D", {Chunk("Ctb2", Record(47, 0))}));
    CSEG_LIST list;
    ASSERT_EQ(ReadCasm(casm.data(), casm.size(), list).Result, CasmLoadResult::Ok);
    // Clearing Ending B must drop only that name; Main B and Ending D keep their order.
    list.Get(0)->Parts.Set(STYLE_PARTS::IndexOfName("Ending B"), false);
    ASSERT_TRUE(list.ToSFF1(1, false));
    Bytes written = list.ToBytes();
    CSEG_LIST sff1;
    ASSERT_EQ(ReadCasm(written.data(), written.size(), sff1).Result, CasmLoadResult::Ok);
    EXPECT_EQ(sff1.Get(0)->SdecText(), "Main B,Ending D");
    // A part switched on after the conversion is written after the names already there, as the
    // expected "Main B,Ending D,Main C" shows.
    sff1.Get(0)->Parts.Set(STYLE_PARTS::IndexOfName("Main C"), true);
    ASSERT_TRUE(sff1.ToSFF2(0x3C, 0x47));
    written = sff1.ToBytes();
    CSEG_LIST sff2;
    ASSERT_EQ(ReadCasm(written.data(), written.size(), sff2).Result, CasmLoadResult::Ok);
    EXPECT_EQ(sff2.Get(0)->SdecText(), "Main B,Ending D,Main C");
    EXPECT_EQ(sff2.CountCtb2(), 1);
}
