// The table editor's rows: the reader of ".csm" files, the row defaults,
// the value texts and the sort numbering.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "CasmTestData.h"
#include "TestPaths.h"
#include "model/CtabReader.h"

using namespace casmtest;

namespace {

// Part i gets colour 0x100 + i, so a row's colour tells which part index its section matched. Main
// A gives 0x100 and Main B gives 0x106.
std::array<int, kStylePartCount> TestColors()
{
    std::array<int, kStylePartCount> colors{};
    for (int i = 0; i < kStylePartCount; ++i)
        colors[size_t(i)] = 0x100 + i;
    return colors;
}

struct ReadOutcome {
    CtabLoadStatus Status;
    CtabLoadData Data;
    // Counts how often the reader called the question callback.
    int Questions = 0;
};

ReadOutcome ReadRows(const Bytes& casm, bool answer = false)
{
    ReadOutcome out;
    // Each call is counted and returns the answer the test chose.
    std::function<bool()> ask = [&] {
        ++out.Questions;
        return answer;
    };
    out.Status = ReadCtabRows(casm.data(), casm.size(), TestColors(), out.Data, ask);
    return out;
}

Bytes Trmt(int n)
{
    // A TrMt chunk of n filler bytes, used to show that such chunks are skipped wherever they
    // appear.
    return Chunk("TrMt", Bytes(size_t(n), 0x55));
}

Bytes Cntt(uint8_t channel, uint8_t value)
{
    // A two-byte Cntt body: the channel, then the value.
    return Chunk("Cntt", {channel, value});
}

std::vector<std::string> Sections(const CtabLoadData& data)
{
    // Each row becomes "section/source channel", so both the order of the rows and their grouping
    // can be compared as strings.
    std::vector<std::string> names;
    for (const auto& row : data.Rows)
        names.push_back(row->Section() + "/" + std::to_string(row->Bytes[ctSrc]));
    return names;
}

}  // namespace

TEST(CtabReader, OneRowPerNameAndRecordWithBlockEndsAndColours)
{
    Bytes casm = Chunk("CASM", Group("Main A,Main B", {Chunk("Ctab", Record(27, 0)), Chunk("Ctab", Record(27, 1))}));
    ReadOutcome out = ReadRows(casm);
    ASSERT_EQ(out.Status.Result, CtabLoadResult::Ok);
    // Rows come name by name: every record of the group for Main A, then every record again for
    // Main B.
    EXPECT_EQ(Sections(out.Data), (std::vector<std::string>{"Main A/0", "Main A/1", "Main B/0", "Main B/1"}));
    EXPECT_EQ(out.Data.Sections, (std::vector<std::string>{"Main A", "Main B"}));
    const int expectedEnd[] = {0, 1, 0, 1};
    for (size_t i = 0; i < 4; ++i) {
        const CTAB& row = *out.Data.Rows[i];
        // Only the last row of each name's block ends a block, giving 0, 1, 0, 1 here.
        EXPECT_EQ(row.EndOfBlock(), expectedEnd[i] != 0) << i;
        EXPECT_EQ(row.Color(), i < 2 ? 0x100u : 0x106u) << i;
        EXPECT_EQ(row.Length(), 27);
        EXPECT_EQ(0, std::memcmp(row.Bytes, Record(27, uint8_t(i % 2)).data(), 27));
        EXPECT_FALSE(row.Modified());
    }
}

TEST(CtabReader, OtherNamesAreWhiteAndCnttBelongsToItsGroupAlone)
{
    Bytes casm = Chunk("CASM", Cat({Group("main a,My Part", {Chunk("Ctab", Record(27, 3)), Cntt(3, 130)}),
                                     Group("Main B", {Chunk("Ctab", Record(27, 3))})}));
    ReadOutcome out = ReadRows(casm);
    ASSERT_EQ(out.Status.Result, CtabLoadResult::Ok);
    ASSERT_EQ(out.Data.Rows.size(), 3u);
    // "main a" still matches Main A, while "My Part" names no part and gets white (0xFFFFFF).
    EXPECT_EQ(out.Data.Rows[0]->Color(), 0x100u);  // letter case ignored
    EXPECT_EQ(out.Data.Rows[1]->Color(), 0xFFFFFFu);
    // The group's Cntt entry reaches the rows of both its names. Value 130 is 128 + 2: the bass
    // flag, plus table 2 shown as CHR.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(out.Data.Rows[size_t(i)]->Bytes[ctCnttPresent], 1);
        EXPECT_EQ(out.Data.Rows[size_t(i)]->Bytes[ctCnttValue], 130);
        EXPECT_EQ(CnttText(*out.Data.Rows[size_t(i)]), "CHR BOn");
    }
    // Main B's row of the same channel 3 has no Cntt, because the entry belongs to the other
    // group.
    EXPECT_EQ(out.Data.Rows[2]->Bytes[ctCnttPresent], 0);
}

TEST(CtabReader, TrMtChunksLeaveNoTrace)
{
    Bytes plain = Chunk("CASM", Cat({Group("Main A", {Chunk("Ctab", Record(27, 0)), Cntt(0, 2)}),
                                      Group("Main B", {Chunk("Ctab", Record(31, 1))})}));
    // TrMt chunks sit at the top level and inside groups, one of them with length 0. The rows, the
    // sections and the lack of any question must match the plain CASM.
    Bytes withTrmt =
        Chunk("CASM", Cat({Trmt(5), Group("Main A", {Trmt(3), Chunk("Ctab", Record(27, 0)), Trmt(0), Cntt(0, 2)}),
                           Trmt(2), Group("Main B", {Chunk("Ctab", Record(31, 1)), Trmt(4)}), Trmt(6)}));
    ReadOutcome a = ReadRows(plain);
    ReadOutcome b = ReadRows(withTrmt);
    ASSERT_EQ(a.Status.Result, CtabLoadResult::Ok);
    ASSERT_EQ(b.Status.Result, CtabLoadResult::Ok);
    ASSERT_EQ(a.Data.Rows.size(), b.Data.Rows.size());
    for (size_t i = 0; i < a.Data.Rows.size(); ++i)
        EXPECT_EQ(0, std::memcmp(a.Data.Rows[i]->Bytes, b.Data.Rows[i]->Bytes, kCtabRowSize)) << i;
    EXPECT_EQ(b.Data.Sections, a.Data.Sections);
    EXPECT_EQ(b.Questions, 0);
}

TEST(CtabReader, WrongDataAndReadFailuresLeaveNoRows)
{
    Bytes good = Group("Main A", {Chunk("Ctab", Record(27, 0))});
    Bytes sixteen;
    for (int c = 0; c < 16; ++c)
        sixteen = Cat({sixteen, Chunk("Ctab", Record(27, uint8_t(c)))});
    // Sixteen records, one for each channel, and then a 17th record for channel 0.
    Bytes seventeen = Cat({sixteen, Chunk("Ctab", Record(27, 0))});
    auto group = [](const std::string& sdec, const Bytes& body) {
        return Chunk("CSEG", Cat({Chunk("Sdec", Text(sdec)), body}));
    };
    struct Case {
        const char* name;
        Bytes casm;
        CtabLoadResult result;
    } cases[] = {
        {"not CASM", Chunk("CASX", good), CtabLoadResult::WrongData},
        {"CASM length 0", Chunk("CASM", {}), CtabLoadResult::WrongData},
        {"top id", Chunk("CASM", Cat({good, Chunk("XXXX", {1})})), CtabLoadResult::WrongData},
        {"CSEG length 0", Chunk("CASM", Cat({good, Chunk("CSEG", {})})), CtabLoadResult::WrongData},
        {"no Sdec", Chunk("CASM", Chunk("CSEG", Chunk("Ctab", Record(27, 0)))), CtabLoadResult::WrongData},
        {"Sdec 0", Chunk("CASM", Chunk("CSEG", Chunk("Sdec", {}))), CtabLoadResult::WrongData},
        {"Ctab 36", Chunk("CASM", Cat({good, group("Main B", Chunk("Ctab", Record(36, 0)))})),
         CtabLoadResult::WrongData},
        {"Ctab 26", Chunk("CASM", Cat({good, group("Main B", Chunk("Ctab", Record(26, 0)))})),
         CtabLoadResult::WrongData},
        {"channel 0 twice", Chunk("CASM", group("Main A", Cat({Chunk("Ctab", Record(27, 0)), Chunk("Ctab", Record(31, 0))}))),
         CtabLoadResult::WrongData},
        {"17th Ctab", Chunk("CASM", group("Main A", seventeen)), CtabLoadResult::WrongData},
        {"Cntt length 3", Chunk("CASM", group("Main A", Chunk("Cntt", {1, 2, 3}))), CtabLoadResult::WrongData},
        {"Cntt channel 16", Chunk("CASM", group("Main A", Cntt(16, 0))), CtabLoadResult::WrongData},
        {"unknown in group", Chunk("CASM", group("Main A", Chunk("Ctb3", Record(27, 0)))),
         CtabLoadResult::WrongData},
        {"Ctb2", Chunk("CASM", Cat({good, group("Main B", Chunk("Ctb2", Record(47, 0)))})), CtabLoadResult::Sff2},
        {"no CASM length", Text("CASM"), CtabLoadResult::ReadError},
        {"record cut by the file", Bytes(good.begin(), good.end() - 1), CtabLoadResult::ReadError},
    };
    for (const Case& c : cases) {
        Bytes casm = c.casm;
        // This case is rebuilt here: the CASM header states the 57 bytes of good, but only 56
        // follow. 57 fits in the single length byte written.
        if (std::string(c.name) == "record cut by the file")
            casm = Cat({Text("CASM"), {0, 0, 0, uint8_t(good.size())}, Bytes(good.begin(), good.end() - 1)});
        ReadOutcome out = ReadRows(casm);
        EXPECT_EQ(out.Status.Result, c.result) << c.name;
        EXPECT_TRUE(out.Data.Rows.empty()) << c.name;
        EXPECT_TRUE(out.Data.Sections.empty()) << c.name;
    }
    // Sixteen records are a whole group.
    EXPECT_EQ(ReadRows(Chunk("CASM", group("Main A", sixteen))).Data.Rows.size(), 16u);
}

TEST(CtabReader, WrongDataNamesTheOffsetOfTheLastByteRead)
{
    Bytes good = Group("Main A", {Chunk("Ctab", Record(27, 0))});
    Bytes casm = Chunk("CASM", Cat({good, Group("Main B", {Chunk("Ctab", Record(36, 0))})}));
    testpaths::TempDir temp;
    std::string file = (temp / "bad.csm").string();
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(casm.data()), long(casm.size()));

    std::vector<std::pair<std::string, std::string>> shown;
    CtabLoadMessages messages;
    messages.Messages.Show = [&](const std::string& text, const std::string& title) { shown.emplace_back(text, title); };
    CtabLoadData data;
    CtabLoadStatus status;
    EXPECT_FALSE(LoadCasmFile(file, TestColors(), data, &messages, &status));
    // The length of the 36-byte record ends at offset 8 + good + 8 + 14 + 8 - 1.
    size_t lengthEnd = 8 + good.size() + 8 + (8 + 6) + 8;
    char expected[64];
    std::snprintf(expected, sizeof expected, "Wrong data...Position in CASM: %zXh", lengthEnd - 1);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].first, expected);
    // The message title is the path of the file that failed.
    EXPECT_EQ(shown[0].second, file);
    EXPECT_TRUE(data.Rows.empty());
}

TEST(CtabReader, MessagesOfOpenReadAndSff2Failures)
{
    testpaths::TempDir temp;
    std::string missing = (temp / "missing.csm").string();
    std::string sff2 = (temp / "sff2.csm").string();
    Bytes casm = Ctb2Casm();
    std::ofstream(sff2, std::ios::binary).write(reinterpret_cast<const char*>(casm.data()), long(casm.size()));
    std::vector<std::pair<std::string, std::string>> shown;
    CtabLoadMessages messages;
    messages.Messages.Show = [&](const std::string& text, const std::string& title) { shown.emplace_back(text, title); };
    CtabLoadData data;
    // A missing file shows its message under the title "Error". The SFF2 file is titled with its
    // path.
    EXPECT_FALSE(LoadCasmFile(missing, TestColors(), data, &messages));
    EXPECT_FALSE(LoadCasmFile(sff2, TestColors(), data, &messages));
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].first, "Unable to open the file...\n" + missing);
    EXPECT_EQ(shown[0].second, "Error");
    EXPECT_EQ(shown[1].first,
              "Found SFF2 CASM format...\nThis version of Brevanto \ndoes not support SFF2 styles...");
    EXPECT_EQ(shown[1].second, sff2);
}

TEST(CtabReader, LengthQuestionKeepsRowsOnYesAndNoneOnNo)
{
    Bytes body = Cat({Group("Main A", {Chunk("Ctab", Record(27, 0))}), Group("Main B", {Chunk("Ctab", Record(27, 1))})});
    // The header's stated length covers the body plus three zero bytes, too few for another chunk
    // header. That leftover is what makes the reader ask its question.
    Bytes casm = Cat({Text("CASM"), {0, 0, 0, uint8_t(body.size() + 3)}, body, {0, 0, 0}});
    ReadOutcome yes = ReadRows(casm, true);
    EXPECT_EQ(yes.Status.Result, CtabLoadResult::Ok);
    // The question is asked once. "Yes" keeps both rows as Ok, and "no" gives ReadError with no
    // rows.
    EXPECT_EQ(yes.Questions, 1);
    EXPECT_EQ(yes.Data.Rows.size(), 2u);
    ReadOutcome no = ReadRows(casm, false);
    EXPECT_EQ(no.Status.Result, CtabLoadResult::ReadError);
    EXPECT_EQ(no.Questions, 1);
    EXPECT_TRUE(no.Data.Rows.empty());
}

TEST(CtabReader, BytesBehindTheStatedLengthAreNeverRead)
{
    Bytes casm = Chunk("CASM", Group("Main A", {Chunk("Ctab", Record(27, 0))}));
    // An XXXX chunk inside the CASM is WrongData, but one after the CASM's stated length is never
    // looked at.
    ReadOutcome out = ReadRows(Cat({casm, Chunk("XXXX", {1, 2, 3})}));
    EXPECT_EQ(out.Status.Result, CtabLoadResult::Ok);
    EXPECT_EQ(out.Data.Rows.size(), 1u);
}

TEST(CtabReader, SdecNamesAreSplitAtCommasAndCut)
{
    std::string longName(40, 'x');
    struct Case {
        std::string sdec;
        std::vector<std::string> names;
    } cases[] = {
        {"Main A,,Main B", {"Main A", "", "Main B"}},
        {"Main A,", {"Main A,"}},
        {longName + ",Main B", {std::string(31, 'x'), "Main B"}},
        {"Main A," + std::string(32, 'y'), {"Main A", std::string(31, 'y')}},
    };
    for (const Case& c : cases) {
        ReadOutcome out = ReadRows(Chunk("CASM", Group(c.sdec, {Chunk("Ctab", Record(27, 0))})));
        ASSERT_EQ(out.Status.Result, CtabLoadResult::Ok) << c.sdec;
        EXPECT_EQ(out.Data.Sections, c.names) << c.sdec;
        ASSERT_EQ(out.Data.Rows.size(), c.names.size());
        for (size_t i = 0; i < c.names.size(); ++i)
            EXPECT_EQ(out.Data.Rows[i]->Section(), c.names[i]);
    }
}

TEST(CtabReader, NameBytesOutsideTextShowAsBlanksButStay)
{
    Bytes record = Record(27, 0);
    // In the name "Name0   " at bytes 1 to 8, byte 2 ('a') and byte 5 ('0') are replaced with
    // values outside printable text.
    record[2] = 0x85;
    record[5] = 0x07;
    ReadOutcome out = ReadRows(Chunk("CASM", Group("Main A", {Chunk("Ctab", record)})));
    ASSERT_EQ(out.Data.Rows.size(), 1u);
    EXPECT_EQ(out.Data.Rows[0]->Bytes[2], 0x85);
    EXPECT_EQ(out.Data.Rows[0]->Bytes[5], 0x07);
    // Both replaced bytes show as blanks while the row keeps them unchanged.
    EXPECT_EQ(CtabNameText(*out.Data.Rows[0]), "N me    ");
}

// Every SFF1 style: one row per Sdec name and Ctab record in file order,
// each with its group's Cntt entry and the record's bytes as they are.
TEST(CtabReader, RealStylesGiveOneRowPerNameAndRecord)
{
    REQUIRE_STYLES();
    int sff1 = 0;
    for (const auto& path : testpaths::styleFiles()) {
        Bytes casm, rest;
        ASSERT_TRUE(SplitStyle(testpaths::readFile(path), casm, rest)) << path;
        ReadOutcome out = ReadRows(casm);
        // Skips the 8-byte CASM header, so TopChunks walks the group chunks themselves.
        Bytes body(casm.begin() + 8, casm.end());
        std::vector<std::pair<std::string, Bytes>> expected;  // section, record
        std::vector<CNTT_ENTRY> expectedCntt;
        bool isSff2 = false;
        for (const StyleChunk& group : TopChunks(body)) {
            // TrMt and any other chunk between the groups are passed over.
            if (group.id != "CSEG")
                continue;
            Bytes groupBody(body.begin() + long(group.offset + 8), body.begin() + long(group.offset + group.size));
            std::string sdec;
            std::vector<Bytes> records;
            // One entry per channel, left empty until a Cntt chunk for that channel sets it
            // present with its value.
            CNTT_ENTRY cntt[16];
            for (const StyleChunk& c : TopChunks(groupBody)) {
                Bytes data(groupBody.begin() + long(c.offset + 8), groupBody.begin() + long(c.offset + c.size));
                if (c.id == "Sdec")
                    sdec.assign(data.begin(), data.end());
                else if (c.id == "Ctab")
                    records.push_back(data);
                else if (c.id == "Cntt")
                    cntt[data[0]] = {1, data[1]};
                else if (c.id == "Ctb2")
                    isSff2 = true;
            }
            size_t start = 0;
            // Splits the Sdec text at each comma and repeats every record of the group once per
            // name, pairing each record with the Cntt entry of its channel (byte 0, kept to 0 to
            // 15).
            while (start <= sdec.size()) {
                size_t comma = sdec.find(',', start);
                std::string name = sdec.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
                for (const Bytes& r : records) {
                    expected.emplace_back(name, r);
                    expectedCntt.push_back(cntt[r[0] & 15]);
                }
                if (comma == std::string::npos)
                    break;
                start = comma + 1;
            }
        }
        // A style holding any Ctb2 record must be reported as SFF2 with no rows.
        if (isSff2) {
            EXPECT_EQ(out.Status.Result, CtabLoadResult::Sff2) << path;
            EXPECT_TRUE(out.Data.Rows.empty()) << path;
            continue;
        }
        ++sff1;
        ASSERT_EQ(out.Status.Result, CtabLoadResult::Ok) << path;
        ASSERT_EQ(out.Data.Rows.size(), expected.size()) << path;
        for (size_t i = 0; i < expected.size(); ++i) {
            const CTAB& row = *out.Data.Rows[i];
            EXPECT_EQ(row.Section(), expected[i].first) << path << " row " << i;
            ASSERT_EQ(size_t(row.Length()), expected[i].second.size()) << path << " row " << i;
            EXPECT_EQ(0, std::memcmp(row.Bytes, expected[i].second.data(), expected[i].second.size()))
                << path << " row " << i;
            EXPECT_TRUE(SameCntt({row.Bytes[ctCnttPresent], row.Bytes[ctCnttValue]}, expectedCntt[i]))
                << path << " row " << i;
        }
    }
    // At least one SFF1 style must have been compared, or the loop would prove nothing.
    EXPECT_GT(sff1, 0);
}

TEST(CtabRows, DefaultsOfANewChannel)
{
    CTAB row;
    // Filling the row with 0xAA first exposes every byte that InitCtabRecord leaves unset.
    std::memset(row.Bytes, 0xAA, kCtabRowSize);
    InitCtabRecord(row);
    uint8_t expected[kCtabRowSize] = {};
    expected[11] = 0x0F;
    expected[12] = 0xFF;
    expected[13] = 0x03;
    std::memset(expected + 14, 0xFF, 4);
    // Bytes 20 to 25 follow the range order the conversion tests use: NTR 0, NTT 2, high key 7,
    // note limits 0 to 127, RTR 1.
    expected[19] = 2;
    expected[21] = 2;
    expected[22] = 7;
    expected[24] = 127;
    expected[25] = 1;
    EXPECT_EQ(0, std::memcmp(row.Bytes, expected, kCtabRowSize));
    EXPECT_TRUE(NoNoteMuted(row));
    EXPECT_TRUE(NoChordMuted(row));
}

TEST(CtabRows, ValueTextsEndInADashPastTheirTables)
{
    EXPECT_EQ(ChordRootName(11), "B");
    // Each lookup returns "-" for the first value past its table.
    EXPECT_EQ(ChordRootName(12), "-");
    EXPECT_EQ(ChordTypeName(33), "1+2+5");
    EXPECT_EQ(ChordTypeName(34), "-");
    EXPECT_EQ(NtrName(0), "Trans");
    EXPECT_EQ(NtrName(7), "Fixed");
    EXPECT_EQ(NttName(5), "M-m Only(H)");
    EXPECT_EQ(NttName(6), "-");
    EXPECT_EQ(HighKeyName(12), "-");
    EXPECT_EQ(RtrName(3), "Retriger");
    EXPECT_EQ(RtrName(5), "-");
    CTAB row;
    row.Bytes[ctCnttPresent] = 1;
    // A value of 128 or more sets "BOn" and names the table of value minus 128. Values past the
    // tables, 11 and 139, are shown as plain numbers.
    const std::pair<uint8_t, const char*> cntt[] = {{0, "BYP BOff"}, {10, "DOR5 BOff"}, {11, "11"},
                                                    {128, "BYP BOn"}, {138, "DOR5 BOn"}, {139, "139"}};
    for (auto [value, text] : cntt) {
        row.Bytes[ctCnttValue] = value;
        EXPECT_EQ(CnttText(row), text);
    }
}

TEST(CtabRows, SortNumberingByEachField)
{
    CTAB_LIST rows;
    const uint8_t dst[] = {9, 0, 9};
    const uint8_t src[] = {2, 1, 0};
    for (int i = 0; i < 3; ++i) {
        rows.push_back(std::make_unique<CTAB>());
        rows.back()->Bytes[ctDst] = dst[i];
        rows.back()->Bytes[ctSrc] = src[i];
    }
    auto numbers = [&] {
        std::vector<uint32_t> n;
        for (auto& r : rows)
            n.push_back(r->DisplayNumber());
        return n;
    };
    // Sorting by destination {9, 0, 9} gives 2, 1, 3: the two rows with 9 keep their file order.
    NumberCtabRows(rows, csByDst);
    EXPECT_EQ(numbers(), (std::vector<uint32_t>{2, 1, 3}));
    NumberCtabRows(rows, csBySrc);
    // Source channels 2, 1, 0 number in reverse, and file order numbers 1 to 3.
    EXPECT_EQ(numbers(), (std::vector<uint32_t>{3, 2, 1}));
    NumberCtabRows(rows, csFileOrder);
    EXPECT_EQ(numbers(), (std::vector<uint32_t>{1, 2, 3}));
}
