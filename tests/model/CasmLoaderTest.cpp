// Reading the "CASM" chunk, and writing it back, on hand-made and real data.
#include <gtest/gtest.h>

#include "CasmTestData.h"
#include "model/CasmLoader.h"
#include "model/CasmStruct.h"
#include "model/ChunkIO.h"

using namespace casmtest;

namespace {

// A small SFF1 CASM: two groups, Ctab records of 27 and 35 bytes and Cntt entries.
Bytes Sff1Casm()
{
    return Chunk("CASM", Cat({Group("Main A,Main B", {Chunk("Ctab", Record(27, 0)), Chunk("Ctab", Record(35, 9)),
                                                      Chunk("Cntt", {0, 0x83}), Chunk("Cntt", {9, 4})}),
                              Group("Intro A", {Chunk("Ctab", Record(27, 1))})}));
}

CasmLoadStatus Read(const Bytes& bytes, CSEG_LIST& list)
{
    return ReadCasm(bytes.data(), bytes.size(), list);
}

}  // namespace

TEST(CasmLoader, ReadsGroupsRecordsAndEntriesAndWritesThemBack)
{
    CSEG_LIST list;
    Bytes casm = Sff1Casm();
    CasmLoadStatus status = Read(casm, list);
    ASSERT_EQ(status.Result, CasmLoadResult::Ok);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Get(0)->Parts.GetSdecText(), "Main A,Main B");
    EXPECT_EQ(list.Get(0)->CtabList.Count(), 2);
    EXPECT_EQ(list.Get(0)->CnttList.GetNTT(9), 4);
    EXPECT_EQ(list.CountCtab(), 3);
    EXPECT_EQ(list.CountCntt(), 2);
    EXPECT_EQ(list.ToBytes(), casm);
}

TEST(CasmLoader, ErrorCasesFromTheFormat)
{
    struct Case {
        const char* what;
        Bytes data;
        CasmLoadResult result;
        int groups;
    };
    const Bytes group = Group("Main A", {Chunk("Ctb2", Record(47, 0))});
    const Case cases[] = {
        {"empty", {}, CasmLoadResult::ReadError, 0},
        {"not CASM", Chunk("CASX", group), CasmLoadResult::WrongData, 0},
        {"length 0", Chunk("CASM", {}), CasmLoadResult::WrongData, 0},
        {"no group", Cat({Text("CASM"), {0, 0, 0, 1}}), CasmLoadResult::ReadError, 0},
        {"unknown top id", Chunk("CASM", Chunk("XXXX", {1, 2})), CasmLoadResult::WrongData, 0},
        {"group without Sdec", Chunk("CASM", Chunk("CSEG", Chunk("Ctb2", Record(47, 0)))), CasmLoadResult::WrongData, 1},
        {"Sdec over 255", Chunk("CASM", Chunk("CSEG", Chunk("Sdec", Bytes(256, 'a')))), CasmLoadResult::WrongData, 1},
        {"Cntt of length 3", Chunk("CASM", Group("Main A", {Chunk("Cntt", {1, 2, 3})})), CasmLoadResult::ReadError, 1},
        {"record over 256", Chunk("CASM", Group("Main A", {Chunk("Ctab", Bytes(257, 1))})), CasmLoadResult::ReadError, 1},
        {"unknown record id", Chunk("CASM", Group("Main A", {Chunk("Ctb3", Record(47, 0))})), CasmLoadResult::WrongData, 1},
        {"second group cut", Chunk("CASM", Cat({group, Bytes(group.begin(), group.end() - 1)})), CasmLoadResult::ReadError, 2},
    };
    for (const Case& c : cases) {
        CSEG_LIST list;
        CasmLoadStatus status = Read(c.data, list);
        EXPECT_EQ(status.Result, c.result) << c.what;
        EXPECT_EQ(list.Count(), c.groups) << c.what;
    }
}

TEST(CasmLoader, WrongDataIsReportedAtTheLastByteRead)
{
    CSEG_LIST list;
    CasmLoadStatus status = Read(Chunk("CASM", {}), list);
    EXPECT_EQ(status.Position, 7u);
    std::string message, title;
    CasmLoadErrorText(status, "x.csm", nullptr, message, title);
    EXPECT_EQ(message, "Wrong data...Position in CASM: 7h");
    EXPECT_EQ(title, "x.csm");
    // A translated text is not a format string.
    auto lang = [](int number, const std::string&) { return std::string("%s %n Pos %X!"); };
    CasmLoadErrorText(status, "x.csm", lang, message, title);
    EXPECT_EQ(message, "%s %n Pos 7!");
}

TEST(CasmLoader, RecordsOfEveryAcceptedLengthGoBackUnchanged)
{
    // A Ctab record holds 27 to 35 bytes, as the table editor's reader takes
    // them; a Ctb2 record up to 256.
    Bytes casm = Chunk("CASM", Cat({Group("Main A", {Chunk("Ctab", Record(27, 0)), Chunk("Ctab", Record(29, 1)),
                                                     Chunk("Ctab", Record(35, 2))}),
                                    Group("Main B", {Chunk("Ctb2", Record(256, 3)), Chunk("Ctb2", Record(12, 4))})}));
    CSEG_LIST list;
    ASSERT_EQ(Read(casm, list).Result, CasmLoadResult::Ok);
    EXPECT_EQ(list.ToBytes(), casm);
    for (int length : {0, 5, 26, 36, 256}) {
        const Bytes record = length == 0 ? Bytes() : Record(length, 1);
        const Bytes other = Chunk("CASM", Group("Main A", {Chunk("Ctab", record)}));
        const CasmLoadStatus status = Read(other, list);
        EXPECT_EQ(status.Result, CasmLoadResult::WrongData) << length;
        // The last byte read is the last of the record's length.
        EXPECT_EQ(status.Position, 8u + 8 + 8 + 6 + 8 - 1) << length;
    }
}

TEST(CasmLoader, SdecPiecesThatAreNoPartNamesAddNothing)
{
    CSEG_LIST list;
    Bytes casm = Chunk("CASM", Group("Main A,Main X,,Main B", {Chunk("Ctb2", Record(47, 0))}));
    ASSERT_EQ(Read(casm, list).Result, CasmLoadResult::Ok);
    EXPECT_EQ(list.Get(0)->Parts.GetText(), "Main A, Main B");
    EXPECT_EQ(list.ToBytes(), casm);
}

TEST(CasmLoader, AnEmptySdecIsWrongDataAndNeverWritten)
{
    // The table editor's reader takes 1 to 255 bytes only: a group that
    // names no section is refused by both, and the writer does not make one.
    CSEG_LIST list;
    Bytes casm = Chunk("CASM", Group("", {Chunk("Ctb2", Record(47, 0))}));
    const CasmLoadStatus status = Read(casm, list);
    EXPECT_EQ(status.Result, CasmLoadResult::WrongData);
    // The last byte read is the last of the Sdec length.
    EXPECT_EQ(status.Position, 8u + 8 + 8 - 1);
    list.Clear();
    list.Add()->Ctb2List.Add(Record(47, 0).data(), 47);
    testpaths::TempDir dir;
    EXPECT_EQ(list.Check().Fault, CasmFault::NoSdecText);
    EXPECT_FALSE(list.Write((dir / "empty.csm").string()));
    EXPECT_FALSE(std::filesystem::exists(dir / "empty.csm"));
}

TEST(CasmLoader, TrMtChunksAreSkippedAndNotWrittenBack)
{
    const Bytes trmt = Chunk("TrMt", {1, 2, 3});
    Bytes inner = Cat({Chunk("Sdec", Text("Main A")), trmt, Chunk("Ctb2", Record(47, 0))});
    Bytes casm = Chunk("CASM", Cat({trmt, Chunk("CSEG", inner), trmt, Group("Main B", {Chunk("Ctb2", Record(47, 1))})}));
    CSEG_LIST list;
    ASSERT_EQ(Read(casm, list).Result, CasmLoadResult::Ok);
    EXPECT_EQ(list.ToBytes(), Chunk("CASM", Cat({Group("Main A", {Chunk("Ctb2", Record(47, 0))}),
                                                  Group("Main B", {Chunk("Ctb2", Record(47, 1))})})));
}

TEST(CasmLoader, ThreeStrayBytesAfterAWholeChunkAreNoFurtherId)
{
    Bytes casm = Sff1Casm();
    casm.insert(casm.end(), {'C', 'S', 'E'});
    CSEG_LIST list;
    EXPECT_EQ(Read(casm, list).Result, CasmLoadResult::Ok);
    EXPECT_EQ(list.Count(), 2);
}

TEST(CasmLoader, ChunkCutShortKeepsItsWholeGroupsOnlyWhenAskedTo)
{
    const Bytes a = Group("Main A", {Chunk("Ctb2", Record(47, 0))});
    const Bytes b = Group("Main B", {Chunk("Ctab", Record(27, 1)), Chunk("Cntt", {1, 0x83})});
    const Bytes c = Group("Intro A", {Chunk("Ctb2", Record(47, 2))});
    const Bytes trmt = Chunk("TrMt", {1, 2});
    const Bytes whole = Chunk("CASM", Cat({a, trmt, b, c}));
    const size_t afterB = 8 + a.size() + trmt.size() + b.size();
    const struct {
        const char* what;
        size_t keep;    // bytes of the whole chunk left
        int groups;     // read in WholeGroups mode; -1: a read error
    } cases[] = {
        {"right after the second group", afterB, 2},
        {"three bytes of the next id", afterB + 3, 2},
        {"inside the third group's length", afterB + 6, -1},
        {"inside the third group's record", whole.size() - 5, -1},
        {"after the first group and a TrMt", 8 + a.size() + trmt.size(), 1},
        {"no group at all", 8, -1},
    };
    for (const auto& cut : cases) {
        SCOPED_TRACE(cut.what);
        const Bytes data(whole.begin(), whole.begin() + long(cut.keep));
        CSEG_LIST strict;
        EXPECT_EQ(Read(data, strict).Result, CasmLoadResult::ReadError) << "a cut is an error when reading strictly";

        CSEG_LIST list;
        CasmLoadStatus status = ReadCasm(data.data(), data.size(), list, CasmReadMode::WholeGroups);
        const Bytes corrected = CasmOfWholeGroups(data.data(), data.size(), status);
        if (cut.groups < 0) {
            EXPECT_EQ(status.Result, CasmLoadResult::ReadError);
            EXPECT_TRUE(corrected.empty());
            continue;
        }
        ASSERT_EQ(status.Result, CasmLoadResult::Ok);
        EXPECT_EQ(list.Count(), cut.groups);
        // The whole groups as they came, under the length they really have;
        // that chunk reads strictly to the same groups.
        const Bytes expected = Chunk("CASM", Bytes(whole.begin() + 8, whole.begin() + long(status.End)));
        EXPECT_EQ(corrected, expected);
        CSEG_LIST reread;
        ASSERT_EQ(Read(corrected, reread).Result, CasmLoadResult::Ok);
        EXPECT_EQ(reread.ToBytes(), list.ToBytes());
    }
    // A chunk that is whole reads the same in both modes.
    CSEG_LIST list;
    CasmLoadStatus status = ReadCasm(whole.data(), whole.size(), list, CasmReadMode::WholeGroups);
    EXPECT_EQ(status.Result, CasmLoadResult::Ok);
    EXPECT_EQ(status.End, whole.size());
    EXPECT_EQ(list.Count(), 3);
}

TEST(CasmLoader, LoadCasmFillsTheGlobalAndPassesMessagesOut)
{
    testpaths::TempDir dir;
    std::string good = (dir / "good.csm").string();
    std::string bad = (dir / "bad.csm").string();
    testpaths::writeFile(good, Sff1Casm());
    testpaths::writeFile(bad, Chunk("CASM", {}));

    std::vector<std::pair<std::string, std::string>> shown;
    CasmLoadMessages messages;
    messages.Show = [&](const std::string& text, const std::string& title) { shown.emplace_back(text, title); };

    ASSERT_TRUE(LoadCasm(good, &messages));
    EXPECT_EQ(CasmList.Count(), 2);
    EXPECT_EQ(CasmLength, Sff1Casm().size());
    EXPECT_TRUE(shown.empty());

    // A file that cannot be opened leaves the CASM as it was.
    EXPECT_FALSE(LoadCasm((dir / "missing.csm").string(), &messages));
    EXPECT_EQ(CasmList.Count(), 2);
    EXPECT_EQ(CasmLength, 0u);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].first, "Unable to open the file...\n" + (dir / "missing.csm").string());
    EXPECT_EQ(shown[0].second, "Error");

    EXPECT_FALSE(LoadCasm(bad, &messages));
    EXPECT_EQ(CasmList.Count(), 0);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].second, bad);
    EXPECT_FALSE(LoadCasm(bad));  // silent without a window
    EXPECT_EQ(shown.size(), 2u);

    std::string written = (dir / "out.csm").string();
    ASSERT_TRUE(LoadCasm(good));
    ASSERT_TRUE(CasmList.Write(written));
    EXPECT_EQ(testpaths::readFile(written), Sff1Casm());
    CasmList.Clear();
}

TEST(CasmLoader, WriteToAFolderThatDoesNotExistFailsAndLeavesNothing)
{
    testpaths::TempDir dir;
    CSEG_LIST list;
    CSEG* group = list.Add();
    group->LoadSdecText("Main A");
    group->Ctb2List.Add(Record(47, 0).data(), 47);
    EXPECT_FALSE(list.Write((dir / "no" / "such.csm").string()));
    std::string target = (dir / "keep.csm").string();
    testpaths::writeFile(target, {1, 2, 3});
    ASSERT_TRUE(list.Write(target));
    EXPECT_EQ(testpaths::readFile(target), list.ToBytes());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(CasmLoader, RealStylesGoBackByteForByte)
{
    REQUIRE_STYLES();
    for (const auto& path : testpaths::styleFiles()) {
        Bytes casm, rest;
        ASSERT_TRUE(SplitStyle(testpaths::readFile(path), casm, rest)) << path;
        CSEG_LIST list;
        CasmLoadStatus status = Read(casm, list);
        ASSERT_EQ(status.Result, CasmLoadResult::Ok) << path;
        EXPECT_GT(list.Count(), 0) << path;
        EXPECT_EQ(list.Size() + 8, casm.size()) << path;
        EXPECT_EQ(list.ToBytes(), casm) << path;
    }
}

TEST(CasmLoader, EveryTruncationOfARealCasmIsAnError)
{
    REQUIRE_STYLES();
    for (const auto& path : testpaths::styleFiles()) {
        Bytes casm, rest;
        ASSERT_TRUE(SplitStyle(testpaths::readFile(path), casm, rest)) << path;
        for (size_t n = 0; n < casm.size(); ++n) {
            // A copy of exactly n bytes, so reading past it is caught.
            std::vector<uint8_t> cut(casm.begin(), casm.begin() + long(n));
            CSEG_LIST list;
            CasmLoadResult result = ReadCasm(cut.data(), cut.size(), list).Result;
            ASSERT_TRUE(result == CasmLoadResult::ReadError || result == CasmLoadResult::WrongData)
                << path << " cut at " << n;
        }
    }
}
