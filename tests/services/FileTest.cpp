#include "services/File.h"

#include "TestPaths.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using testpaths::readText;
using testpaths::TempDir;
using testpaths::writeText;

TEST(File, ReadPastTheEndFails)
{
    TempDir dir;
    writeText(dir / "f.bin", "abcdef");
    TFile file((dir / "f.bin").string(), TFile::Access::Read, TFile::Disposition::OpenExisting);
    ASSERT_TRUE(file.IsOpen());
    EXPECT_EQ(file.Size(), 6);
    ASSERT_TRUE(file.SeekTo(4));
    char buffer[4];
    EXPECT_FALSE(file.Read(buffer, 4));
    EXPECT_TRUE(file.Error);
    EXPECT_EQ(file.Position(), 6);  // the two bytes are consumed
}

TEST(File, ReadLineHandlesLineEnds)
{
    TempDir dir;
    writeText(dir / "f.txt", std::string("A\r\nB\nC\rD\r\nE", 12));
    TFile file((dir / "f.txt").string(), TFile::Access::Read, TFile::Disposition::OpenExisting);
    char line[256];
    std::vector<std::string> lines;
    while (file.ReadLine(line, sizeof line))
        lines.push_back(line);
    // A CR without LF does not end a line.
    EXPECT_EQ(lines, (std::vector<std::string>{"A", "B", "C\rD", "E"}));
}

TEST(File, ReadLineRefusesALineTooLongAndAlwaysAdvances)
{
    TempDir dir;
    writeText(dir / "f.txt", std::string(20, 'x') + "\r\nshort\r\n" + std::string("a\0b\r\nend", 8));
    TFile file((dir / "f.txt").string(), TFile::Access::Read, TFile::Disposition::OpenExisting);
    char line[10];
    EXPECT_FALSE(file.ReadLine(line, sizeof line));
    EXPECT_TRUE(file.Error);
    // A reader that goes on until false always ends, even over a zero byte.
    int calls = 0;
    while (file.ReadLine(line, sizeof line) && ++calls < 100) {
    }
    EXPECT_LT(calls, 100);
}

TEST(File, OpenTwiceKeepsTheFirstFile)
{
    TempDir dir;
    writeText(dir / "a", "first");
    writeText(dir / "b", "second");
    TFile file((dir / "a").string(), TFile::Access::Read, TFile::Disposition::OpenExisting);
    EXPECT_FALSE(file.Open((dir / "b").string(), TFile::Access::Read, TFile::Disposition::OpenExisting));
    char buffer[5];
    ASSERT_TRUE(file.Read(buffer, 5));
    EXPECT_EQ(std::string(buffer, 5), "first");
}

TEST(File, ClosedObjectAnswersFalse)
{
    TFile file;
    char c;
    EXPECT_FALSE(file.Read(&c, 1));
    EXPECT_FALSE(file.Write(&c, 1));
    EXPECT_FALSE(file.Close());
    EXPECT_FALSE(file.Error);
    TFile missing("/nonexistent/folder/x", TFile::Access::Read, TFile::Disposition::OpenExisting);
    EXPECT_FALSE(missing.IsOpen());
    EXPECT_TRUE(missing.Error);
}

TEST(File, AppendFileCreatesOrAppends)
{
    TempDir dir;
    {
        TAppendFile file((dir / "new").string());
        ASSERT_TRUE(file.IsOpen());
        EXPECT_TRUE(file.Write("ab", 2));
    }
    {
        TAppendFile file((dir / "new").string());
        EXPECT_TRUE(file.Write("cd", 2));
    }
    EXPECT_EQ(readText(dir / "new"), "abcd");
}

TEST(File, ReplacingWriteKeepsPermissionsAndLeavesNoTemporaryFile)
{
    TempDir dir;
    writeText(dir / "target", "old");
    ::chmod((dir / "target").c_str(), 0640);
    EXPECT_TRUE(WriteFileReplacing((dir / "target").string(), "new", 3));
    EXPECT_EQ(readText(dir / "target"), "new");
    struct stat info {};
    ASSERT_EQ(::stat((dir / "target").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    // No temporary file is left behind.
    int entries = 0;
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir.path()))
        ++entries;
    EXPECT_EQ(entries, 1);
    EXPECT_FALSE(WriteFileReplacing((dir / "no/such/folder/x").string(), "x", 1));
}
