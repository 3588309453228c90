#include "DataFolders.h"
#include "services/DataFiles.h"

#include <gtest/gtest.h>

using testpaths::writeText;

TEST(FindDataFile, DataFolderCopyWinsOverProgramFolderInAnyLetterCase)
{
    ScratchDataFolders folders;
    writeText(folders.program / "Control.ini", "[Controllers]\r\n");
    writeText(folders.data / "control.INI", "[Controllers]\r\n");
    EXPECT_EQ(FindDataFile("Control.ini"), folders.data.folderText() + "control.INI");
}

TEST(FindDataFile, FallsBackToProgramFolderThenEmpty)
{
    ScratchDataFolders folders;
    EXPECT_EQ(FindDataFile("xgtables.ini"), "");
    writeText(folders.program / "XGTABLES.ini", "");
    EXPECT_EQ(FindDataFile("xgtables.ini"), folders.program.folderText() + "XGTABLES.ini");
    // An exact name is preferred to one differing in case in the same folder.
    writeText(folders.program / "xgtables.ini", "");
    EXPECT_EQ(FindDataFile("xgtables.ini"), folders.program.folderText() + "xgtables.ini");
}

TEST(FindDataFile, AFolderOfThatNameIsNoFileAndNothingIsCreated)
{
    ScratchDataFolders folders;
    std::filesystem::create_directory(folders.data / "xgsys.ini");
    EXPECT_EQ(FindDataFile("xgsys.ini"), "");
    EXPECT_FALSE(std::filesystem::exists(folders.program / "xgsys.ini"));
}
