// ".syx" and ".ssi" files, and the catalogue file handed out for editing.
#include "DataFolders.h"
#include "TestPaths.h"
#include "services/SysExFiles.h"

#include <gtest/gtest.h>

using testpaths::readFile;
using testpaths::writeFile;

namespace {

std::vector<unsigned char> SyxOf(size_t bodyBytes, uint8_t first = 0xF0)
{
    std::vector<unsigned char> bytes(1 + bodyBytes, 0x11);
    bytes[0] = first;
    return bytes;
}

}  // namespace

TEST(SysExFiles, SyxFilesOfAtMostTwoHundredFiftyFiveBytesLoad)
{
    testpaths::TempDir dir;
    struct Case {
        const char* what;
        std::vector<unsigned char> file;
        SyxReadResult result;
        size_t body;
    };
    const Case cases[] = {
        {"255 bytes", SyxOf(254), SyxReadResult::Ok, 254},
        {"256 bytes", SyxOf(255), SyxReadResult::TooLong, 0},
        {"F0 alone", SyxOf(0), SyxReadResult::Ok, 0},
        {"no F0", SyxOf(3, 0x43), SyxReadResult::NotSysEx, 0},
        {"empty", {}, SyxReadResult::CannotRead, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(dir / "m.syx", c.file);
        std::vector<uint8_t> body = {1, 2};
        EXPECT_EQ(ReadSyxFile((dir / "m.syx").string(), body), c.result);
        EXPECT_EQ(body.size(), c.body);
    }
    std::vector<uint8_t> body;
    EXPECT_EQ(ReadSyxFile((dir / "missing.syx").string(), body), SyxReadResult::CannotRead);
}

TEST(SysExFiles, SsiFilesUpToFourThousandNinetySixBytesLoadAndSaveAlike)
{
    testpaths::TempDir dir;
    std::vector<unsigned char> full(kMaxSsiBytes);
    for (size_t i = 0; i < full.size(); ++i)
        full[i] = static_cast<unsigned char>(i * 7);
    writeFile(dir / "a.ssi", full);
    std::vector<uint8_t> bytes;
    ASSERT_EQ(ReadSsiFile((dir / "a.ssi").string(), bytes), SsiReadResult::Ok);
    ASSERT_TRUE(WriteSsiFile((dir / "b.ssi").string(), bytes));
    EXPECT_EQ(readFile(dir / "b.ssi"), full);

    full.push_back(0);
    writeFile(dir / "a.ssi", full);
    EXPECT_EQ(ReadSsiFile((dir / "a.ssi").string(), bytes), SsiReadResult::Unreadable);
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(ReadSsiFile((dir / "none.ssi").string(), bytes), SsiReadResult::CannotOpen);
}

TEST(SysExFiles, SyxSaveWritesF0AndTheBody)
{
    testpaths::TempDir dir;
    ASSERT_TRUE(WriteSyxFile((dir / "m.syx").string(), {0x04, 0x10}));
    EXPECT_EQ(readFile(dir / "m.syx"), (std::vector<unsigned char>{0xF0, 0x04, 0x10}));
}

TEST(SysExFiles, TheCatalogueIsCopiedToTheDataFolderOnlyWhenMissingThere)
{
    ScratchDataFolders folders;
    std::string path;
    EXPECT_EQ(ProvideSysExCatalogueFile(path), CatalogueFileResult::Missing);

    testpaths::writeText(folders.program / "xgsys.ini", "[0]\r\nDATA=F7\r\n");
    ASSERT_EQ(ProvideSysExCatalogueFile(path), CatalogueFileResult::Ok);
    EXPECT_EQ(path, (folders.data / "xgsys.ini").string());
    EXPECT_EQ(testpaths::readText(folders.data / "xgsys.ini"), "[0]\r\nDATA=F7\r\n");

    // The user's own copy is kept, whatever letter case its name has.
    std::filesystem::remove(folders.data / "xgsys.ini");
    testpaths::writeText(folders.data / "XgSys.INI", "[0]\r\nDATA=43\r\n");
    ASSERT_EQ(ProvideSysExCatalogueFile(path), CatalogueFileResult::Ok);
    EXPECT_EQ(path, (folders.data / "XgSys.INI").string());
    EXPECT_FALSE(std::filesystem::exists(folders.data / "xgsys.ini"));
}
