#include "DataFolders.h"
#include "services/CakeIns.h"

#include <gtest/gtest.h>

using testpaths::writeText;

namespace {

struct CakeInsTest : ::testing::Test {
    void SetUp() override { CakeIns = CAKEINS(); }
    void TearDown() override { CakeIns = CAKEINS(); }
    void Use(const std::string& path) { CakeIns.FileName = path; }
    void UseText(const std::string& text)
    {
        writeText(dir / "test.ins", text);
        Use((dir / "test.ins").string());
    }
    testpaths::TempDir dir;
};

const std::string kFixture = (testpaths::fixturesDir() / "keyboard.ins").string();

}  // namespace

TEST_F(CakeInsTest, BankAndPatchLookUps)
{
    Use(kFixture);
    struct Case {
        int bank, program;
        const char* name;
        const char* bankName;
    } cases[] = {
        {0, 1, "Bright Piano", "GM"},
        {1, 0, "Soft Piano", "Bank One"},    // blanks before "=" do not count
        {1, 5, "Strings", "Bank One"},
        {1, 3, "", "Bank One"},              // the bank lacks the program
        {12, 1, "Twelve One", "Bank Twelve"},
        {1, 1, "", "Bank One"},              // bank 12's line is not bank 1's
        {7, 4, "E.Piano 1", "GM"},           // unknown bank: the "Patch[*]" bank
        {5, 0, "Grand Piano", "GM"},         // a bank line without a name names nothing
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CakeIns.GetPatchName(c.bank, c.program), c.name) << c.bank << "/" << c.program;
        EXPECT_EQ(CakeIns.BankName, c.bankName) << c.bank << "/" << c.program;
    }
    EXPECT_FALSE(CakeInsFile.IsOpen());
}

TEST_F(CakeInsTest, SelectBankRemembersTheDefaultBankPassed)
{
    Use(kFixture);
    EXPECT_TRUE(CakeIns.SelectBank(12));
    EXPECT_EQ(CakeIns.DefaultBankName, "");  // found before "Patch[*]"
    EXPECT_FALSE(CakeIns.SelectBank(3));
    EXPECT_EQ(CakeIns.BankName, "");
    EXPECT_EQ(CakeIns.DefaultBankName, "GM");
    EXPECT_FALSE(CakeInsFile.IsOpen());
}

TEST_F(CakeInsTest, FallbacksWithoutFileBankOrDefault)
{
    CakeIns.BankName = "kept";
    EXPECT_EQ(CakeIns.GetPatchName(0, 129), "Bright Acoustic Piano");
    EXPECT_EQ(CakeIns.BankName, "kept");

    UseText(".Instrument Definitions\r\nPatch[0]=GM\r\n.Patch Names\r\n[GM]\r\n4=E.Piano\r\n");
    EXPECT_EQ(CakeIns.GetPatchName(3, 4), "GM: Rhodes Piano");

    UseText(".Instrument Definitions\r\nPatch[0]=GM\r\nPatch[*]=GM\r\n.Patch Names\r\n[GM]\r\n0=Grand\r\n");
    EXPECT_EQ(CakeIns.GetPatchName(1, 0), "Grand");

    Use((dir / "missing.ins").string());
    EXPECT_EQ(CakeIns.GetPatchName(0, 4), "GM: Rhodes Piano");
    EXPECT_EQ(CakeIns.GetBankNumber("GM"), -1);
    std::vector<std::string> banks{"stale"};
    EXPECT_EQ(CakeIns.ListBanks(banks), 0);
    EXPECT_TRUE(banks.empty());
    EXPECT_FALSE(std::filesystem::exists(dir / "missing.ins"));
}

TEST_F(CakeInsTest, ALineTooLongEndsTheSearch)
{
    std::string longLine(254, 'x');
    UseText(".Instrument Definitions\r\nPatch[0]=GM\r\n" + longLine + "\r\nPatch[1]=Late\r\n");
    EXPECT_TRUE(CakeIns.SelectBank(0));
    EXPECT_FALSE(CakeIns.SelectBank(1));
    UseText(".Instrument Definitions\r\nPatch[0]=GM\r\n" + std::string(253, 'x') + "\r\nPatch[1]=Late\r\n");
    EXPECT_TRUE(CakeIns.SelectBank(1));
}

TEST_F(CakeInsTest, BankNumbersAndLists)
{
    Use(kFixture);
    EXPECT_EQ(CakeIns.GetBankNumber("Bank One"), 1);
    EXPECT_EQ(CakeIns.GetBankNumber("GM"), 0);  // the first line naming it is "Patch[*]"
    EXPECT_EQ(CakeIns.GetBankNumber("bank one"), -1);

    std::vector<std::string> banks;
    EXPECT_EQ(CakeIns.ListBanks(banks), 3);
    EXPECT_EQ(banks, (std::vector<std::string>{"Bank Twelve", "Bank One", "GM"}));

    std::vector<std::string> patches;
    CakeIns.BankName = "Bank One";
    EXPECT_EQ(CakeIns.FillPatchList(patches), 2);
    EXPECT_EQ(patches, (std::vector<std::string>{"0 - Soft Piano", "5 - Strings"}));

    std::vector<CAKEINS_ITEM> programs, bankItems;
    EXPECT_EQ(CakeIns.ListAllPatches(programs, bankItems), 3);
    std::vector<CAKEINS_ITEM> expectedPrograms{{"1 - Twelve One", 1}, {"0 - Soft Piano", 0}, {"5 - Strings", 5},
                                               {"0 - Grand Piano", 0}, {"1 - Bright Piano", 1}, {"4 - E.Piano 1", 4}};
    std::vector<CAKEINS_ITEM> expectedBanks{{"Bank Twelve", 12}, {"Bank One", 1}, {"Bank One", 1},
                                            {"GM", 0},           {"GM", 0},       {"GM", 0}};
    EXPECT_EQ(programs, expectedPrograms);
    EXPECT_EQ(bankItems, expectedBanks);
    EXPECT_EQ(CakeIns.BankName, "GM");
    EXPECT_FALSE(CakeInsFile.IsOpen());
}
