// One rule for what an SFF1 CASM may hold: both CASM readers refuse what
// breaks it, and the writers (the table editor's section collector, the
// whole-CASM writer) never write it, so what the program writes reads back.
#include <gtest/gtest.h>

#include "CasmTestData.h"
#include "TestPaths.h"
#include "model/CasmLoader.h"
#include "model/CasmRules.h"
#include "model/CasmStruct.h"
#include "model/ChunkIO.h"
#include "model/CtabReader.h"
#include "model/CtabRowFiles.h"
#include "model/SaveList.h"

#include <functional>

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

// The table reader's answer in the frames reader's terms.
CasmLoadResult AsFramesResult(CtabLoadResult result)
{
    switch (result) {
    case CtabLoadResult::Ok: return CasmLoadResult::Ok;
    case CtabLoadResult::OpenError: return CasmLoadResult::OpenError;
    case CtabLoadResult::ReadError: return CasmLoadResult::ReadError;
    default: return CasmLoadResult::WrongData;
    }
}

Bytes Fixture(const char* name)
{
    return testpaths::readFile(testpaths::fixturesDir() / name);
}

// The "CASM" chunk of a style file among the fixtures.
Bytes StyleCasm(const char* name)
{
    Bytes casm, rest;
    EXPECT_TRUE(SplitStyle(Fixture(name), casm, rest)) << name;
    return casm;
}

// Both readers agree on every CASM: the rule is stated once.
TEST(CasmRulesTest, BothReadersTakeAndRefuseTheSameCasms)
{
    // A group of "Main A" whose length counts 5 bytes fewer than its chunks.
    Bytes overrun = Chunk("CASM", GroupOf("Main A", Ctabs(27, {8, 9})));
    overrun[15] = uint8_t(overrun[15] - 5);
    struct Case {
        const char* name;
        Bytes casm;
        bool taken;
        // Refused for the same reason by both (the rule, or data that ends early).
        bool sameReason = true;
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
        // Source channels are 0..15, in a Ctab record as in a "Cntt" entry.
        {"a Ctab of source byte 0x0F (channel 16)", Chunk("CASM", GroupOf("Main A", Ctabs(27, {2, 15}))), true},
        {"a Ctab of source byte 0x10 (channel 17)", Chunk("CASM", GroupOf("Main A", Ctabs(27, {2, 16}))), false},
        {"a Cntt of source byte 0x0F",
         Chunk("CASM", GroupOf("Main A", {Chunk("Ctab", Record(27, 15)), Chunk("Cntt", {0x0F, 0x81})})), true},
        {"a Cntt of source byte 0x10 (probe-cntt-ch16.csm)", Fixture("probe-cntt-ch16.csm"), false},
        {"a Ctab of source byte 0x10 (repro-sff1-src17.sty)", StyleCasm("repro-sff1-src17.sty"), false},
        // An "Sdec" text names at least one section.
        {"an empty Sdec text (probe-empty-sdec.csm)", Fixture("probe-empty-sdec.csm"), false},
        {"an Sdec text of 1 byte", Chunk("CASM", GroupOf("x", Ctabs(27, {8}))), true},
        // Every group holds channel tables.
        {"a group without records", Chunk("CASM", GroupOf("Main A", {})), false},
        {"a second group without records",
         Chunk("CASM", Cat({GroupOf("Main A", Ctabs(27, {8})), GroupOf("Main B", {})})), false},
        {"a group of a Cntt alone", Chunk("CASM", GroupOf("Main A", {Chunk("Cntt", {8, 0})})), false},
        {"a TrMt and no group", Chunk("CASM", Chunk("TrMt", {1, 2})), false},
        // The table reader ends a group at its length; the frames reader
        // reads on until the chunks add up, here to the end of the data.
        {"a group shorter than its chunks", overrun, false, false},
        // The CASM ends where its length says: both readers take the groups
        // within it, read nothing after it, and refuse a CASM whose groups
        // go on after it.
        {"16 zero bytes after the chunk (casm-length-then-more-bytes.csm)", Fixture("casm-length-then-more-bytes.csm"),
         true},
        {"a length ending inside the last group (casm-length-inside-last-group.csm)",
         Fixture("casm-length-inside-last-group.csm"), false},
        {"a length covering the first group only (casm-length-covers-first-group.csm)",
         Fixture("casm-length-covers-first-group.csm"), false},
        {"an OTSc chunk after the chunk, as in a style",
         Cat({Chunk("CASM", GroupOf("Main A", Ctabs(27, {8}))), Chunk("OTSc", Chunk("MTrk", {0x00, 0xFF, 0x2F, 0x00}))}),
         true},
        {"a TrMt after the chunk", Cat({Chunk("CASM", GroupOf("Main A", Ctabs(27, {8}))), Chunk("TrMt", {1})}), false},
        {"a group of the chunk running past its length",
         [] {
             Bytes casm = Chunk("CASM", Cat({GroupOf("Main A", Ctabs(27, {8})), GroupOf("Main B", Ctabs(27, {8}))}));
             casm[7] = uint8_t(casm[7] - 1);
             return casm;
         }(),
         false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TableRead(c.casm) == CtabLoadResult::Ok, c.taken) << c.name;
        EXPECT_EQ(FramesRead(c.casm) == CasmLoadResult::Ok, c.taken) << c.name;
        if (c.sameReason)
            EXPECT_EQ(AsFramesResult(TableRead(c.casm)), FramesRead(c.casm)) << c.name;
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

// ---- every writer of a CASM against both readers --------------------------

// What a writer did with a CASM: nothing, because the readers refuse the
// CASM and no window holds it; nothing, because its command is off for
// such a CASM; nothing, because what it would write breaks a rule; or a file.
enum class Outcome { NotRead, Off, Refused, Written };

const char* OutcomeName(Outcome outcome)
{
    switch (outcome) {
    case Outcome::NotRead: return "not read";
    case Outcome::Off: return "off";
    case Outcome::Refused: return "refused";
    case Outcome::Written: return "written";
    }
    return "";
}

// A writer as its window drives it: the CASM as that window reads it, the
// edit, the checks and the write to path.
using CasmWriter = std::function<Outcome(const Bytes& casm, const std::string& path)>;

// The frames editor: the CASM read by the frames reader, an edit, Save.
CasmWriter FramesEditorSave(std::function<void(CSEG_LIST&)> edit)
{
    return [edit](const Bytes& casm, const std::string& path) {
        CSEG_LIST list;
        if (ReadCasm(casm.data(), casm.size(), list).Result != CasmLoadResult::Ok)
            return Outcome::NotRead;
        edit(list);
        return list.Write(path) ? Outcome::Written : Outcome::Refused;
    };
}

// "Add Cntt data (Extended NTT)": every Ctab row takes an override, which
// the save stores as one "Cntt" entry per row of the group.
void AddCnttData(CSEG_LIST& list)
{
    for (int g = 0; g < list.Count(); ++g) {
        CSEG& group = *list.Get(g);
        group.CnttList.Clear();
        for (int r = 0; r < group.CtabList.Count(); ++r) {
            const uint8_t entry[2] = {group.CtabList.Get(r)->GetSrcChannel(), 0x81};
            group.CnttList.Add(entry);
        }
    }
}

void DeleteEveryChannelOfTheLastGroup(CSEG_LIST& list)
{
    CSEG& group = *list.Get(list.Count() - 1);
    for (int channel = 0; channel < 256; ++channel)
        while (group.DeleteChannel(channel)) {
        }
}

// The conversion commands of the main window: the CASM read by the frames
// reader, and edited in the frames editor without a save; each command is
// on when the CASM holds records of the layout it converts from. It checks
// what it would make, converts, and writes the converted list over the
// working file only when the list keeps the rules.
CasmWriter ConvertToSff1(std::function<void(CSEG_LIST&)> edit)
{
    return [edit](const Bytes& casm, const std::string& path) {
        CSEG_LIST list;
        if (ReadCasm(casm.data(), casm.size(), list).Result != CasmLoadResult::Ok)
            return Outcome::NotRead;
        if (list.CountCtb2() == 0)
            return Outcome::Off;
        edit(list);
        if (list.CheckSFF1(1).Fault != CasmFault::None || !list.ToSFF1(1, true))  // "Extended (cntt sections)"
            return Outcome::Refused;
        return list.Write(path) ? Outcome::Written : Outcome::Refused;
    };
}

CasmWriter ConvertToSff2(std::function<void(CSEG_LIST&)> edit)
{
    return [edit](const Bytes& casm, const std::string& path) {
        CSEG_LIST list;
        if (ReadCasm(casm.data(), casm.size(), list).Result != CasmLoadResult::Ok)
            return Outcome::NotRead;
        if (list.CountCtab() == 0)
            return Outcome::Off;
        edit(list);
        if (list.CheckSFF2().Fault != CasmFault::None || !list.ToSFF2(48, 127))
            return Outcome::Refused;
        return list.Write(path) ? Outcome::Written : Outcome::Refused;
    };
}

// The table editor: its own reader's rows, each with its section and its
// Cntt, collected and written as the save does.
Outcome TableEditorSave(const Bytes& casm, const std::string& path)
{
    CtabLoadData data;
    if (ReadCtabRows(casm.data(), casm.size(), {}, data, nullptr).Result != CtabLoadResult::Ok)
        return Outcome::NotRead;
    SAVE_LIST sections;
    for (const auto& row : data.Rows)
        if (!sections.AddCtab(row->Section(), row->Bytes, uint8_t(row->Length())) ||
            !sections.SetCntt(row->Section(), row->Bytes[ctSrc], row->Bytes[ctCnttPresent], row->Bytes[ctCnttValue]))
            return Outcome::Refused;
    sections.Group();
    return sections.WriteCasm(path) ? Outcome::Written : Outcome::Refused;
}

// Every writer on the CASMs that once made one of them write what a reader
// refuses: a Ctab or "Cntt" of source byte 0x10, an empty "Sdec" text, a
// group without channel tables. Each writes what both readers take, or
// writes nothing; the real styles go through every writer too.
TEST(CasmRulesTest, EveryWriterWritesOnlyWhatBothReadersTake)
{
    const Bytes sff1 = Chunk("CASM", Cat({GroupOf("Main A,Main B", {Chunk("Ctab", Record(27, 8)), Chunk("Ctab", Record(31, 9)),
                                                                    Chunk("Cntt", {8, 0x02})}),
                                          GroupOf("Intro A", {Chunk("Ctab", Record(27, 8))})}));
    const Bytes sff2 = Ctb2Casm();
    const Bytes sff2Source17 = StyleCasm("repro-sff2-src17.sty");
    const Bytes sff1Source17 = StyleCasm("repro-sff1-src17.sty");
    const Bytes cnttSource17 = Fixture("probe-cntt-ch16.csm");
    const Bytes emptySdec = Fixture("probe-empty-sdec.csm");

    const CasmWriter framesSave = FramesEditorSave([](CSEG_LIST&) {});
    const CasmWriter framesAddCntt = FramesEditorSave(AddCnttData);
    const CasmWriter framesNoChannels = FramesEditorSave(DeleteEveryChannelOfTheLastGroup);
    const auto noEdit = [](CSEG_LIST&) {};
    const struct Writer {
        const char* name;
        CasmWriter write;
    } writers[] = {
        {"frames editor: Save", framesSave},
        {"frames editor: Add Cntt data, Save", framesAddCntt},
        {"frames editor: delete every channel of a group, Save", framesNoChannels},
        {"Convert SFF2 > SFF1, Extended (cntt sections)", ConvertToSff1(noEdit)},
        {"Convert SFF1 > SFF2", ConvertToSff2(noEdit)},
        {"table editor: Save", TableEditorSave},
        {"frames editor: delete every channel of a group, Convert SFF2 > SFF1",
         ConvertToSff1(DeleteEveryChannelOfTheLastGroup)},
        {"frames editor: delete every channel of a group, Convert SFF1 > SFF2",
         ConvertToSff2(DeleteEveryChannelOfTheLastGroup)},
    };
    struct Case {
        const Writer& writer;
        const char* input;
        Bytes casm;
        Outcome outcome;
    };
    std::vector<Case> cases = {
        {writers[0], "SFF1", sff1, Outcome::Written},
        {writers[0], "SFF2", sff2, Outcome::Written},
        {writers[0], "probe-cntt-ch16.csm", cnttSource17, Outcome::NotRead},
        {writers[0], "probe-empty-sdec.csm", emptySdec, Outcome::NotRead},
        {writers[1], "SFF1", sff1, Outcome::Written},
        {writers[1], "repro-sff1-src17.sty", sff1Source17, Outcome::NotRead},
        {writers[2], "SFF1", sff1, Outcome::Refused},
        {writers[2], "SFF2", sff2, Outcome::Refused},
        {writers[3], "SFF2", sff2, Outcome::Written},
        {writers[3], "repro-sff2-src17.sty", sff2Source17, Outcome::Refused},
        {writers[4], "SFF1", sff1, Outcome::Written},
        {writers[5], "SFF1", sff1, Outcome::Written},
        {writers[5], "probe-cntt-ch16.csm", cnttSource17, Outcome::NotRead},
        {writers[5], "probe-empty-sdec.csm", emptySdec, Outcome::NotRead},
        {writers[5], "repro-sff1-src17.sty", sff1Source17, Outcome::NotRead},
        {writers[3], "SFF1", sff1, Outcome::Off},
        {writers[4], "SFF2", sff2, Outcome::Off},
        {writers[6], "SFF2", sff2, Outcome::Refused},
        {writers[7], "SFF1", sff1, Outcome::Refused},
        {writers[7], "repro-convert-emptied-group.sty", StyleCasm("repro-convert-emptied-group.sty"), Outcome::Refused},
    };

    testpaths::TempDir temp;
    const std::string path = (temp / "#casm.csm").string();
    const Bytes old = {'o', 'l', 'd'};
    auto run = [&](const Writer& writer, const std::string& input, const Bytes& casm) {
        const std::string name = std::string(writer.name) + " on " + input;
        testpaths::writeFile(path, old);
        const Outcome outcome = writer.write(casm, path);
        const Bytes written = testpaths::readFile(path);
        if (outcome != Outcome::Written) {
            EXPECT_EQ(written, old) << name << ": nothing is written";
            return outcome;
        }
        // The frames reader takes it and gives the same bytes back; the
        // table editor's reader takes it, or names it SFF2, which it does
        // not edit.
        CSEG_LIST list;
        EXPECT_EQ(ReadCasm(written.data(), written.size(), list).Result, CasmLoadResult::Ok) << name;
        EXPECT_EQ(list.ToBytes(), written) << name;
        EXPECT_EQ(TableRead(written), list.CountCtb2() > 0 ? CtabLoadResult::Sff2 : CtabLoadResult::Ok) << name;
        return outcome;
    };
    for (const Case& c : cases)
        EXPECT_EQ(OutcomeName(run(c.writer, c.input, c.casm)), std::string(OutcomeName(c.outcome)))
            << c.writer.name << " on " << c.input;
    // Real styles hold nothing a reader refuses: every writer but those
    // that empty a group writes them (the table editor reads no SFF2, and a
    // conversion is off for a CASM of the layout it makes).
    for (const auto& style : testpaths::styleFiles()) {
        Bytes casm, rest;
        if (!SplitStyle(testpaths::readFile(style), casm, rest))
            continue;
        for (const Writer& writer : writers) {
            if (&writer == &writers[2] || &writer == &writers[6] || &writer == &writers[7])
                continue;
            EXPECT_NE(run(writer, style.filename().string(), casm), Outcome::Refused)
                << writer.name << " on " << style.filename().string();
        }
    }
}

// A CASM length that disagrees with the data: both readers take the same
// groups, or both refuse it with the same message, and what is taken is
// saved whole.
TEST(CasmRulesTest, ACasmLengthThatDisagreesWithTheDataGivesBothReadersOneAnswer)
{
    testpaths::TempDir temp;
    struct Case {
        const char* fixture;
        int groups;           // taken by both; 0: refused
        std::string message;  // the refusal of both readers
    } cases[] = {
        {"casm-length-then-more-bytes.csm", 3, ""},
        {"casm-length-inside-last-group.csm", 0, "Unable to read from file..."},
        {"casm-length-covers-first-group.csm", 0, "Wrong data...Position in CASM: 2E3h"},
    };
    for (const Case& c : cases) {
        const std::string path = (testpaths::fixturesDir() / c.fixture).string();
        std::vector<std::string> shown;
        CasmLoadMessages messages{nullptr, [&shown](const std::string& text, const std::string& title) {
                                      shown.push_back(text + " | " + title);
                                  }};
        CtabLoadMessages tableMessages{messages, nullptr};
        CtabLoadData rows;
        const bool tableTook = LoadCasmFile(path, {}, rows, &tableMessages);
        const bool framesTook = LoadCasm(path, &messages);
        EXPECT_EQ(tableTook, c.groups > 0) << c.fixture;
        EXPECT_EQ(framesTook, c.groups > 0) << c.fixture;
        if (c.groups == 0) {
            EXPECT_EQ(shown, std::vector<std::string>(2, c.message + " | " + path)) << c.fixture;
            continue;
        }
        EXPECT_TRUE(shown.empty()) << c.fixture;
        ASSERT_EQ(CasmList.Count(), c.groups) << c.fixture;
        // The table editor has a row for every name and channel of every group.
        size_t names = 0, expectedRows = 0;
        for (int g = 0; g < CasmList.Count(); ++g) {
            const std::string sdec = CasmList.Get(g)->SdecText();
            const size_t groupNames = size_t(std::count(sdec.begin(), sdec.end(), ',')) + 1;
            names += groupNames;
            expectedRows += groupNames * size_t(CasmList.Get(g)->CtabList.Count());
        }
        EXPECT_EQ(rows.Sections.size(), names) << c.fixture;
        EXPECT_EQ(rows.Rows.size(), expectedRows) << c.fixture;
        // Each editor's save writes every group back.
        const Bytes file = testpaths::readFile(path);
        const std::string saved = (temp / "saved.csm").string();
        ASSERT_EQ(TableEditorSave(file, saved), Outcome::Written) << c.fixture;
        CtabLoadData again;
        ASSERT_TRUE(LoadCasmFile(saved, {}, again)) << c.fixture;
        EXPECT_EQ(again.Rows.size(), expectedRows) << c.fixture;
        ASSERT_TRUE(CasmList.Write(saved)) << c.fixture;
        CSEG_LIST written;
        const Bytes savedBytes = testpaths::readFile(saved);
        ASSERT_EQ(ReadCasm(savedBytes.data(), savedBytes.size(), written).Result, CasmLoadResult::Ok) << c.fixture;
        EXPECT_EQ(written.Count(), c.groups) << c.fixture;
    }
    CasmList.Clear();
    CasmLength = 0;
}

// Both readers' answers to the file at path: whether each took it, what
// they showed ("text | title"), and how often the table editor's reader
// asked about the length.
struct BothAnswers {
    bool tableTook = false, framesTook = false;
    std::vector<std::string> shown;
    int asked = 0;
};
BothAnswers ReadWithBoth(const std::string& path)
{
    BothAnswers answers;
    CasmLoadMessages messages{nullptr, [&answers](const std::string& text, const std::string& title) {
                                  answers.shown.push_back(text + " | " + title);
                              }};
    CtabLoadMessages tableMessages{messages, [&answers](const std::string&, const std::string&) {
                                       ++answers.asked;
                                       return true;
                                   }};
    CtabLoadData rows;
    answers.tableTook = LoadCasmFile(path, {}, rows, &tableMessages);
    answers.framesTook = LoadCasm(path, &messages);
    CasmList.Clear();
    CasmLength = 0;
    return answers;
}

// A CASM length that ends 1 to 3 bytes into the id of the group after it:
// the frames editor's reader said the data ended early, the table editor's
// asked about the length and kept the groups before. Both now refuse it as
// they refuse a length that ends right before that group.
TEST(CasmRulesTest, ALengthEndingInsideTheIdOfTheNextGroupGivesBothReadersOneAnswer)
{
    testpaths::TempDir temp;
    const Bytes oneByte = Fixture("casm-length-one-byte-into-next-group.csm");
    const Bytes trMt = Cat({Chunk("CASM", GroupOf("Main A", Ctabs(27, {8}))), Chunk("TrMt", {1})});
    // The fixture, its length 1 and 2 bytes longer, and a "TrMt" after a CASM.
    const struct {
        const char* what;
        const Bytes& casm;
        int longer;  // bytes added to the length
        std::string message;
    } cases[] = {
        {"1 byte into the second group", oneByte, 0, "Wrong data...Position in CASM: 2E3h"},
        {"2 bytes into the second group", oneByte, 1, "Wrong data...Position in CASM: 2E3h"},
        {"3 bytes into the second group", oneByte, 2, "Wrong data...Position in CASM: 2E3h"},
        {"1 byte into a TrMt", trMt, 1, "Wrong data...Position in CASM: 41h"},
        {"3 bytes into a TrMt", trMt, 3, "Wrong data...Position in CASM: 41h"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes casm = c.casm;
        const uint32_t length = (uint32_t(casm[4]) << 24 | uint32_t(casm[5]) << 16 | uint32_t(casm[6]) << 8 | casm[7]) +
                                uint32_t(c.longer);
        casm[4] = uint8_t(length >> 24), casm[5] = uint8_t(length >> 16), casm[6] = uint8_t(length >> 8),
        casm[7] = uint8_t(length);
        const std::string path = (temp / "casm.csm").string();
        testpaths::writeFile(path, casm);
        const BothAnswers answers = ReadWithBoth(path);
        EXPECT_FALSE(answers.tableTook);
        EXPECT_FALSE(answers.framesTook);
        EXPECT_EQ(answers.asked, 0);
        EXPECT_EQ(answers.shown, std::vector<std::string>(2, c.message + " | " + path));
    }
    // Four bytes into the group the length holds its id: the data ends early
    // for both.
    Bytes casm = oneByte;
    casm[7] = uint8_t(casm[7] + 3);
    const std::string path = (temp / "casm.csm").string();
    testpaths::writeFile(path, casm);
    const BothAnswers answers = ReadWithBoth(path);
    EXPECT_EQ(answers.shown, std::vector<std::string>(2, "Unable to read from file... | " + path));
}

// A group holds Ctab records (SFF1) or Ctb2 records (SFF2), never both: the
// frames editor showed only the Ctb2 row of such a group, and its save
// dropped the group's Ctab records and Cntt entries. Both readers refuse it
// and name the group and the rule.
TEST(CasmRulesTest, AGroupOfBothKindsOfChannelTablesIsRefusedByBothReaders)
{
    testpaths::TempDir temp;
    const std::string rule =
        "the section group holds both Ctab (SFF1) and Ctb2 (SFF2) channel tables; a section group holds one kind.";
    // ContempRock.S568.sty with a Ctb2 record after the 14 Ctab records and
    // Cntt entries of its first group; the record's id ends at 2E6h.
    const Bytes mixed = StyleCasm("style-group-ctab-and-ctb2.sty");
    const uint32_t sdecLength = uint32_t(mixed[20]) << 24 | uint32_t(mixed[21]) << 16 | uint32_t(mixed[22]) << 8 | mixed[23];
    const std::string sdec(mixed.begin() + 24, mixed.begin() + 24 + sdecLength);
    std::string path = (temp / "mixed.csm").string();
    testpaths::writeFile(path, mixed);
    BothAnswers answers = ReadWithBoth(path);
    EXPECT_FALSE(answers.tableTook);
    EXPECT_FALSE(answers.framesTook);
    EXPECT_EQ(answers.shown, std::vector<std::string>(2, "Wrong data...Position in CASM: 2E6h\nSection \"" + sdec +
                                                             "\": " + rule + " | " + path));

    // A Ctab after a Ctb2: the table editor's reader refuses the CASM at the
    // Ctb2 as one of SFF2, the other names the rule at the Ctab.
    const Bytes ctb2First = Chunk("CASM", GroupOf("Main A", {Chunk("Ctb2", Record(47, 0)), Chunk("Ctab", Record(27, 1))}));
    path = (temp / "ctb2-first.csm").string();
    testpaths::writeFile(path, ctb2First);
    answers = ReadWithBoth(path);
    EXPECT_FALSE(answers.tableTook);
    EXPECT_FALSE(answers.framesTook);
    ASSERT_EQ(answers.shown.size(), 2u);
    EXPECT_EQ(answers.shown[1], "Wrong data...Position in CASM: 58h\nSection \"Main A\": " + rule + " | " + path);
    EXPECT_EQ(AsFramesResult(TableRead(ctb2First)), FramesRead(ctb2First));

    // Groups of one kind each are no such group.
    const Bytes oneKindEach = Chunk("CASM", Cat({GroupOf("Main A", Ctabs(27, {1})),
                                                 GroupOf("Main B", {Chunk("Ctb2", Record(47, 1))})}));
    EXPECT_EQ(FramesRead(oneKindEach), CasmLoadResult::Ok);
}

}  // namespace
