#include "services/Lang.h"

#include "TestPaths.h"

#include <gtest/gtest.h>

using testpaths::TempDir;

class LangTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        UnloadLanguage();
        UseLanguage = false;
        LanguageFileName.clear();
    }
    TempDir dir;
};

TEST_F(LangTest, EnglishWithoutLanguageFile)
{
    LoadLanguage();
    EXPECT_EQ(LanguageIni, nullptr);
    EXPECT_EQ(LangText(92, "Unable to read from file..."), "Unable to read from file...");
}

TEST_F(LangTest, LanguageFileTextsDefaultsAndEmptyValues)
{
    testpaths::writeText(dir / "de.lng", "[Brevanto]\r\n92=Kann nicht lesen...\r\n7=\r\n");
    UseLanguage = true;
    LanguageFileName = (dir / "de.lng").string();
    LoadLanguage();
    ASSERT_NE(LanguageIni, nullptr);
    EXPECT_EQ(LangText(92, "Unable to read from file..."), "Kann nicht lesen...");
    EXPECT_EQ(LangText(93, "Wrong data"), "Wrong data");
    EXPECT_EQ(LangText(7, "Seven"), "");
    // Results are values: earlier ones stay intact.
    std::string first = LangText(92, "a");
    std::string second = LangText(93, "b");
    std::string third = LangText(7, "c");
    EXPECT_EQ(first, "Kann nicht lesen...");
    EXPECT_EQ(second, "b");
}

TEST_F(LangTest, LoadWithoutUseOrMissingFileUnloads)
{
    testpaths::writeText(dir / "de.lng", "[Brevanto]\r\n1=Eins\r\n");
    UseLanguage = true;
    LanguageFileName = (dir / "de.lng").string();
    LoadLanguage();
    ASSERT_NE(LanguageIni, nullptr);
    UseLanguage = false;
    LoadLanguage();
    EXPECT_EQ(LanguageIni, nullptr);
    UseLanguage = true;
    LanguageFileName = (dir / "missing.lng").string();
    LoadLanguage();
    EXPECT_EQ(LanguageIni, nullptr);
    EXPECT_FALSE(std::filesystem::exists(dir / "missing.lng"));
}
