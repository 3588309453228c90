// One rule for what an SFF1 CASM may hold: both CASM readers refuse what
// breaks it, and the writers (the table editor's section collector, the
// whole-CASM writer) never write it, so what the program writes reads back.
#include <gtest/gtest.h>

#include "CasmTestData.h"
#include "TestPaths.h"
#include "model/CasmLoader.h"
#include "model/CasmRules.h"
#include "model/CasmStruct.h"
#include "model/CtabReader.h"
#include "model/CtabRowFiles.h"
#include "model/SaveList.h"

using namespace casmtest;

namespace {

// A group chunk of any number of records.
Bytes GroupOf(const std::string& sdec, const std::vector<Bytes>& records)
{
    Bytes body = Chunk("Sdec", Text(sdec));
    for (const Bytes& record : records)
        body = Cat({body, record});
    return Chunk("CSEG", body);
}

// count different names of length characters, separated by commas.
std::string Names(int count, int length)
{
    std::string text;
    for (int i = 0; i < count; ++i) {
        std::string name = "Name " + std::to_string(i);
        name.resize(size_t(length), 'x');
        text += (i ? "," : "") + name;
    }
    return text;
}

// Ctab chunks of the given length for the source channels.
std::vector<Bytes> Ctabs(int length, std::vector<uint8_t> sources)
{
    std::vector<Bytes> records;
    for (uint8_t source : sources)
        records.push_back(Chunk("Ctab", Record(length, source)));
    return records;
}

std::vector<uint8_t> Channels(int count)
{
    std::vector<uint8_t> channels;
    for (int i = 0; i < count; ++i)
        channels.push_back(uint8_t(i % 16));
    return channels;
}

CtabLoadResult TableRead(const Bytes& casm)
{
    CtabLoadData data;
    return ReadCtabRows(casm.data(), casm.size(), {}, data, nullptr).Result;
}

CasmLoadResult FramesRead(const Bytes& casm)
{
    CSEG_LIST list;
    return ReadCasm(casm.data(), casm.size(), list).Result;
}

// Both readers agree on every CASM: the rule is stated once.
TEST(CasmRulesTest, BothReadersTakeAndRefuseTheSameCasms)
{
    struct Case {
        const char* name;
        Bytes casm;
        bool taken;
    } cases[] = {
        {"16 records of 16 channels", Chunk("CASM", GroupOf("Main A", Ctabs(27, Channels(16)))), true},
        {"17 records", Chunk("CASM", GroupOf("Main A", Ctabs(27, Channels(17)))), false},
        {"two records of channel 9", Chunk("CASM", GroupOf("Main A", Ctabs(27, {8, 9, 9}))), false},
        // One channel in two groups is no fault.
        {"channel 9 in two groups",
         Chunk("CASM", Cat({GroupOf("Main A", Ctabs(27, {9})), GroupOf("Main B", Ctabs(27, {9}))})), true},
        {"no group", Chunk("CASM", {}), false},
        {"length 26", Chunk("CASM", GroupOf("Main A", Ctabs(26, {8}))), false},
        {"length 36", Chunk("CASM", GroupOf("Main A", Ctabs(36, {8}))), false},
        // The section names of a group fill at most one "Sdec" text.
        {"names of 255 bytes", Chunk("CASM", GroupOf(Names(8, 31), Ctabs(27, {8}))), true},
        {"names of 256 bytes", Chunk("CASM", GroupOf(Names(8, 28) + "," + std::string(24, 'y'), Ctabs(27, {8}))), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TableRead(c.casm) == CtabLoadResult::Ok, c.taken) << c.name;
        EXPECT_EQ(FramesRead(c.casm) == CasmLoadResult::Ok, c.taken) << c.name;
        if (!c.taken) {
            EXPECT_EQ(TableRead(c.casm), CtabLoadResult::WrongData) << c.name;
            EXPECT_EQ(FramesRead(c.casm), CasmLoadResult::WrongData) << c.name;
        }
    }
}

// Every length a Ctab record may have (26 fixed bytes and 1 to 9 special
// bytes) reads in both readers and is written back byte for byte.
TEST(CasmRulesTest, EveryCtabLengthFrom27To35ReadsAndWritesBackByteForByte)
{
    for (int length = 26; length <= 36; ++length) {
        const Bytes casm = Chunk("CASM", GroupOf("Main A", Ctabs(length, {8, 9})));
        const bool legal = length >= 27 && length <= 35;
        EXPECT_EQ(IsCtabLength(length), legal) << length;
        CtabLoadData rows;
        ASSERT_EQ(ReadCtabRows(casm.data(), casm.size(), {}, rows, nullptr).Result == CtabLoadResult::Ok, legal)
            << length;
        CSEG_LIST list;
        ASSERT_EQ(ReadCasm(casm.data(), casm.size(), list).Result == CasmLoadResult::Ok, legal) << length;
        if (!legal)
            continue;
        EXPECT_EQ(list.ToBytes(), casm) << length;
        SAVE_LIST sections;
        for (const auto& row : rows.Rows)
            ASSERT_TRUE(sections.AddCtab(row->Section(), row->Bytes, uint8_t(row->Length())));
        sections.Group();
        Bytes written;
        ASSERT_TRUE(sections.BuildCasm(written)) << length;
        EXPECT_EQ(written, casm) << length;
    }
}

struct SectionRow {
    std::string section;
    int length;
    uint8_t source;
};

SAVE_LIST* Collect(SAVE_LIST& sections, const std::vector<SectionRow>& rows)
{
    sections.Clear();
    for (const SectionRow& row : rows) {
        const Bytes record = Record(row.length, row.source);
        EXPECT_TRUE(sections.AddCtab(row.section, record.data(), uint8_t(record.size())));
    }
    sections.Group();
    return &sections;
}

std::vector<SectionRow> Rows(const std::string& section, int length, const std::vector<uint8_t>& sources)
{
    std::vector<SectionRow> rows;
    for (uint8_t source : sources)
        rows.push_back({section, length, source});
    return rows;
}

std::vector<SectionRow> operator+(std::vector<SectionRow> a, const std::vector<SectionRow>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The table editor's collector names the first section that breaks a rule
// and writes nothing; what it does write, the table editor reads back.
TEST(CasmRulesTest, TheSectionCollectorNamesEveryBrokenSectionAndWritesOnlyWhatReadsBack)
{
    std::vector<std::string> longNames;
    std::vector<SectionRow> longGroup;
    for (int i = 0; i < 9; ++i) {
        // Nine equal sections of 30-character names: one group, 278 bytes of names.
        const std::string name = std::string(28, 'a' + char(i)) + "-" + std::to_string(i);
        longGroup = longGroup + Rows(name, 27, {8});
    }
    struct Case {
        const char* name;
        std::vector<SectionRow> rows;
        std::string section;  // the broken one, empty when none
        CasmFault fault;
        int value;
    } cases[] = {
        {"two sections", Rows("Main A", 27, {8, 9}) + Rows("Main B", 31, {8, 9}), "", CasmFault::None, 0},
        // The reproduction: "Main A" moved onto "Main B", ten channels each.
        {"twenty records", Rows("Main A", 27, {0, 1}) + Rows("Main B", 27, Channels(10)) + Rows("Main B", 27, Channels(10)),
         "Main B", CasmFault::TooManyRecords, 20},
        {"one channel twice", Rows("Main A", 27, {8, 9}) + Rows("Main A", 27, {9}), "Main A", CasmFault::SameSource, 9},
        {"a name with a comma", Rows("Main A,Main B", 27, {8}), "Main A,Main B", CasmFault::SectionName, 0},
        {"names of one group too long", longGroup, longGroup[0].section, CasmFault::SdecTooLong, 278},
    };
    SAVE_LIST sections;
    for (const Case& c : cases) {
        Collect(sections, c.rows);
        const std::vector<SAVE_LIST::Fault> faults = sections.Faults();
        Bytes written;
        if (c.fault == CasmFault::None) {
            EXPECT_TRUE(faults.empty()) << c.name;
            ASSERT_TRUE(sections.BuildCasm(written)) << c.name;
            EXPECT_EQ(TableRead(written), CtabLoadResult::Ok) << c.name;
            EXPECT_EQ(FramesRead(written), CasmLoadResult::Ok) << c.name;
            continue;
        }
        ASSERT_EQ(faults.size(), 1u) << c.name;
        EXPECT_EQ(faults[0].Section, c.section) << c.name;
        EXPECT_EQ(faults[0].Check.Fault, c.fault) << c.name;
        EXPECT_EQ(faults[0].Check.Value, c.value) << c.name;
        EXPECT_FALSE(sections.BuildCasm(written)) << c.name;
        EXPECT_TRUE(written.empty()) << c.name;
    }
    EXPECT_EQ(CasmFaultText({CasmFault::TooManyRecords, 20}), "20 channel tables; a section holds at most 16.");
    EXPECT_EQ(CasmFaultText({CasmFault::SameSource, 9}),
              "more than one channel table of source channel 10; a section holds one per source channel.");
}

// The whole-CASM writer of the frames editor: a CASM without a group is not
// written, and the file it would replace stays.
TEST(CasmRulesTest, TheCasmWriterRefusesACasmWithoutAGroup)
{
    testpaths::TempDir temp;
    const std::string path = (temp / "#casm.csm").string();
    const Bytes old = Chunk("CASM", GroupOf("Main A", Ctabs(27, {8})));
    testpaths::writeFile(path, old);
    CSEG_LIST list;
    int index = 0;
    EXPECT_EQ(list.Check(&index).Fault, CasmFault::NoGroup);
    EXPECT_EQ(index, -1);
    EXPECT_FALSE(list.Write(path));
    EXPECT_EQ(testpaths::readFile(path), old);
    ASSERT_EQ(ReadCasm(old.data(), old.size(), list).Result, CasmLoadResult::Ok);
    EXPECT_EQ(list.Check().Fault, CasmFault::None);
    const Bytes record = Record(27, 8);
    list.Get(0)->CtabList.Add(record.data(), int32_t(record.size()));
    EXPECT_EQ(list.Check(&index).Fault, CasmFault::SameSource);
    EXPECT_EQ(index, 0);
    EXPECT_FALSE(list.Write(path));
    EXPECT_EQ(testpaths::readFile(path), old);
}

}  // namespace
