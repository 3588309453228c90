// The section collector of the CASM table editor.
#include <gtest/gtest.h>

#include "CasmTestData.h"
#include "model/CasmLoader.h"
#include "model/CasmStruct.h"
#include "model/SaveList.h"

using namespace casmtest;

namespace {

void AddSection(SAVE_LIST& list, const std::string& name, uint8_t firstChannel, uint8_t ntt)
{
    for (uint8_t ch : {firstChannel, uint8_t(firstChannel + 1)}) {
        Bytes record = Record(27, ch);
        ASSERT_TRUE(list.AddCtab(name, record.data(), uint8_t(record.size())));
    }
    ASSERT_TRUE(list.SetCntt(name, firstChannel, 1, ntt));
}

}  // namespace

TEST(SaveList, IdenticalSectionsShareOneGroupAtThePlaceOfTheFirst)
{
    SAVE_LIST list;
    AddSection(list, "Main A", 8, 0x83);
    AddSection(list, "Intro A", 0, 1);
    AddSection(list, "Main B", 8, 0x83);
    AddSection(list, "Main C", 8, 0x83);
    list.Group();
    EXPECT_EQ(list.Item(0)->Group, 1);
    EXPECT_EQ(list.Item(1)->Group, 2);
    EXPECT_EQ(list.Item(3)->Group, 1);

    std::vector<uint8_t> bytes;
    ASSERT_TRUE(list.BuildCasm(bytes));
    const Bytes expected = Chunk(
        "CASM",
        Cat({Chunk("CSEG", Cat({Chunk("Sdec", Text("Main A,Main B,Main C")), Chunk("Ctab", Record(27, 8)),
                                Chunk("Ctab", Record(27, 9)), Chunk("Cntt", {8, 0x83})})),
             Chunk("CSEG", Cat({Chunk("Sdec", Text("Intro A")), Chunk("Ctab", Record(27, 0)),
                                Chunk("Ctab", Record(27, 1)), Chunk("Cntt", {0, 1})}))}));
    EXPECT_EQ(bytes, expected);

    // The file reads back as the same CASM.
    testpaths::TempDir dir;
    std::string file = (dir / "#casm.csm").string();
    ASSERT_TRUE(list.WriteCasm(file));
    EXPECT_EQ(testpaths::readFile(file), expected);
    CSEG_LIST read;
    EXPECT_EQ(ReadCasm(bytes.data(), bytes.size(), read).Result, CasmLoadResult::Ok);
    EXPECT_EQ(read.Get(0)->Parts.GetText(), "Main A, Main B, Main C");
}

TEST(SaveList, OneDifferentCnttValueKeepsTwoGroups)
{
    SAVE_LIST list;
    AddSection(list, "Main A", 0, 1);
    AddSection(list, "Main B", 0, 2);
    list.Group();
    EXPECT_FALSE(list.SameContent(0, 1));
    EXPECT_NE(list.Item(0)->Group, list.Item(1)->Group);
}

TEST(SaveList, SwapDecidesTheOrderOfTheGroups)
{
    SAVE_LIST list;
    AddSection(list, "Main A", 0, 1);
    AddSection(list, "Main B", 2, 1);
    list.Group();
    EXPECT_FALSE(list.Swap(0, 0));
    EXPECT_FALSE(list.Swap(0, 5));
    ASSERT_TRUE(list.Swap(0, 1));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(list.BuildCasm(bytes));
    CSEG_LIST read;
    ASSERT_EQ(ReadCasm(bytes.data(), bytes.size(), read).Result, CasmLoadResult::Ok);
    EXPECT_EQ(read.Get(0)->Parts.GetText(), "Main B");
}

TEST(SaveList, Limits)
{
    SAVE_LIST list;
    const uint8_t record[27] = {};
    EXPECT_FALSE(list.AddCtab("", record, 27));
    EXPECT_FALSE(list.AddCtab(std::string(32, 'x'), record, 27));
    EXPECT_TRUE(list.AddCtab(std::string(31, 'x'), record, 27));
    for (int i = 1; i < 64; ++i)
        ASSERT_TRUE(list.AddSection("S" + std::to_string(i)));
    EXPECT_EQ(list.Count(), 64);
    EXPECT_FALSE(list.AddCtab("one more", record, 27));
    EXPECT_TRUE(list.AddCtab("S5", record, 27));  // an existing name still takes records
    EXPECT_FALSE(list.SetCntt("S5", 16, 1, 1));
    EXPECT_FALSE(list.SetCntt("nobody", 0, 1, 1));
    EXPECT_TRUE(list.Contains("S63"));
    EXPECT_FALSE(list.Contains("s63"));
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    std::vector<uint8_t> bytes;
    EXPECT_FALSE(list.BuildCasm(bytes));
}

TEST(SaveList, AGroupWhoseNamesDoNotFitASdecIsNotWritten)
{
    SAVE_LIST list;
    const uint8_t record[27] = {1};
    // Nine sections of 30 characters: 278 bytes of joined names.
    for (int i = 0; i < 9; ++i) {
        std::string name = "Section number " + std::to_string(i);
        name.resize(30, '.');
        ASSERT_TRUE(list.AddCtab(name, record, 27));
    }
    list.Group();
    testpaths::TempDir dir;
    std::string file = (dir / "#casm.csm").string();
    testpaths::writeFile(file, {9, 9, 9});
    EXPECT_FALSE(list.WriteCasm(file));
    EXPECT_EQ(testpaths::readFile(file), Bytes({9, 9, 9}));
}
