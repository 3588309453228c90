/*
 * Checks the global XgTables store of named value tables kept in an ini file. It covers answers
 * while closed, the first and last numbered keys, value texts with a NOTFOUND fallback, replacing
 * a table's lines, and saving edits to the data folder while the program folder's shipped copy
 * stays as it is. The fixture writes the shipped file into a scratch program folder before each
 * test and closes the shared global after it, so each test starts from a closed store.
 */
#include "DataFolders.h"
#include "services/FastIni.h"
#include "services/XgTables.h"

#include <gtest/gtest.h>

using testpaths::readText;
using testpaths::writeText;

namespace {

// TABLE_RANGE has numbered keys 3 and 7 plus HINT and UNIT, TABLE_ONE has one key and a NOTFOUND
// text, and TABLE_HINTONLY has no numbered key.
const char* const kTables =
    "[TABLE_RANGE]\r\nHINT=Keys three and seven\r\nUNIT=Hz\r\n3=low\r\n7=high\r\n"
    "[TABLE_ONE]\r\n5=only\r\nNOTFOUND=?\r\n"
    "[TABLE_HINTONLY]\r\nHINT=nothing numbered\r\n";

struct XgTablesTest : ::testing::Test {
    void SetUp() override { writeText(folders.program / "xgtables.ini", kTables); }
    // XgTables is global, so closing it here keeps one test's opened or edited tables from
    // reaching the next.
    void TearDown() override { XgTables.Close(); }
    ScratchDataFolders folders;
};

}  // namespace

TEST_F(XgTablesTest, ClosedTablesAnswerEmpty)
{
    XgTables.Close();
    EXPECT_FALSE(XgTables.TableExists("TABLE_RANGE"));
    EXPECT_EQ(XgTables.GetValueText("TABLE_RANGE", "3"), "");
    EXPECT_EQ(XgTables.FirstIndex("TABLE_RANGE"), -1);
    std::vector<std::string> names{"stale"};
    XgTables.GetTableNames(names);
    EXPECT_TRUE(names.empty());
    // Editing while closed has nothing to act on, and Save then reports failure.
    XgTables.SetHint("TABLE_X", "h");
    EXPECT_FALSE(XgTables.Save());
}

TEST_F(XgTablesTest, IndexesHintsAndValueTexts)
{
    ASSERT_TRUE(XgTables.Open());
    EXPECT_EQ(XgTables.FirstIndex("TABLE_RANGE"), 3);
    EXPECT_EQ(XgTables.LastIndex("TABLE_RANGE"), 7);
    EXPECT_EQ(XgTables.FirstIndex("TABLE_ONE"), 5);
    EXPECT_EQ(XgTables.LastIndex("TABLE_ONE"), 5);
    // -1 stands for a table with no numbered key as well as for a missing table.
    EXPECT_EQ(XgTables.FirstIndex("TABLE_HINTONLY"), -1);
    EXPECT_EQ(XgTables.LastIndex("TABLE_HINTONLY"), -1);
    EXPECT_EQ(XgTables.FirstIndex("TABLE_MISSING"), -1);

    EXPECT_EQ(XgTables.GetValueText("table_range", "7"), "high");  // names ignore case
    EXPECT_EQ(XgTables.GetValueText("TABLE_RANGE", "4"), "");       // no NOTFOUND text
    // TABLE_ONE has no key 4, so its NOTFOUND text "?" is returned.
    EXPECT_EQ(XgTables.GetValueText("TABLE_ONE", "4"), "?");
    EXPECT_EQ(XgTables.GetUnit("TABLE_RANGE"), "Hz");

    std::vector<std::string> list;
    XgTables.GetTableList(list);
    // Each entry is "name - hint" in file order; a table without HINT still gets the separator.
    EXPECT_EQ(list, (std::vector<std::string>{"TABLE_RANGE - Keys three and seven", "TABLE_ONE - ",
                                              "TABLE_HINTONLY - nothing numbered"}));
    std::vector<std::string> lines;
    XgTables.GetLines("TABLE_RANGE", lines);
    // Only numbered keys come back; HINT and UNIT are left out.
    EXPECT_EQ(lines, (std::vector<std::string>{"3=low", "7=high"}));
}

TEST_F(XgTablesTest, SetLinesReplacesNumberedKeysOnly)
{
    ASSERT_TRUE(XgTables.Open());
    // The expected lines show "x=y" landing on key 0 and replacing "Off", "1 = On" losing its
    // blanks, "2=" and "5" dropped, and the old keys 3 and 7 gone.
    XgTables.SetLines("TABLE_RANGE", {"0=Off", "1 = On", "x=y", "2=", "5"});
    std::vector<std::string> lines;
    XgTables.GetLines("TABLE_RANGE", lines);
    EXPECT_EQ(lines, (std::vector<std::string>{"0=y", "1=On"}));
    EXPECT_EQ(XgTables.GetHint("TABLE_RANGE"), "Keys three and seven");
    EXPECT_EQ(XgTables.GetUnit("TABLE_RANGE"), "Hz");
}

TEST_F(XgTablesTest, SaveGoesToDataFolderAndRestoreBringsBackShippedTables)
{
    ASSERT_TRUE(XgTables.Open());
    XgTables.SetHint("TABLE_ONE", "edited");
    ASSERT_TRUE(XgTables.Save());
    // Save writes to the data folder, and the shipped file keeps its text byte for byte.
    EXPECT_EQ(readText(folders.program / "xgtables.ini"), kTables);  // shipped copy untouched
    ASSERT_TRUE(std::filesystem::exists(folders.data / "xgtables.ini"));

    XgTables.Close();
    ASSERT_TRUE(XgTables.Open());
    // On opening, the data folder's copy is read in place of the shipped one.
    EXPECT_EQ(XgTables.GetHint("TABLE_ONE"), "edited");  // the data folder's copy wins

    // RestoreDefaults deletes the data folder's copy and reopens the shipped tables, so the edited
    // hint is gone.
    XgTables.RestoreDefaults();
    EXPECT_FALSE(std::filesystem::exists(folders.data / "xgtables.ini"));
    ASSERT_TRUE(XgTables.IsOpen());
    EXPECT_EQ(XgTables.GetHint("TABLE_ONE"), "");

    std::filesystem::remove(folders.program / "xgtables.ini");
    // With no shipped file left, RestoreDefaults leaves the store closed.
    XgTables.RestoreDefaults();
    EXPECT_FALSE(XgTables.IsOpen());
}

TEST_F(XgTablesTest, CloseDropsUnsavedEdits)
{
    ASSERT_TRUE(XgTables.Open());
    // The deletion is only in memory; after Close neither file has changed.
    XgTables.DeleteTable("TABLE_ONE");
    XgTables.Close();
    EXPECT_EQ(readText(folders.program / "xgtables.ini"), kTables);
    EXPECT_FALSE(std::filesystem::exists(folders.data / "xgtables.ini"));
}
