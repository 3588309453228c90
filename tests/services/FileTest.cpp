#include "services/File.h"

#include "TestPaths.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/file.h>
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
    EXPECT_EQ(missing.ErrorNumber, ENOENT) << "the reason is kept for the caller";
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

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Entries(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST(File, ReplacingWriteThroughALinkReplacesTheFileItPointsTo)
{
    TempDir dir;
    fs::create_directory(dir / "real");
    writeText(dir / "real" / "style.sty", "old");
    fs::create_symlink("real/style.sty", dir / "link.sty");                 // relative
    fs::create_symlink(dir / "link.sty", dir / "chain.sty");                 // a link to a link
    fs::create_symlink(dir / "real" / "new.sty", dir / "dangling.sty");      // to a file not made yet

    std::string reason = "stale";
    EXPECT_TRUE(WriteFileReplacing((dir / "chain.sty").string(), "new", 3, &reason));
    EXPECT_EQ(reason, "");
    EXPECT_TRUE(fs::is_symlink(dir / "link.sty"));
    EXPECT_TRUE(fs::is_symlink(dir / "chain.sty"));
    EXPECT_EQ(readText(dir / "real" / "style.sty"), "new");
    EXPECT_TRUE(WriteFileReplacing((dir / "dangling.sty").string(), "made", 4));
    EXPECT_TRUE(fs::is_symlink(dir / "dangling.sty"));
    EXPECT_EQ(readText(dir / "real" / "new.sty"), "made");
    EXPECT_EQ(Entries(dir / "real"), (std::vector<std::string>{"new.sty", "style.sty"}))
        << "the temporary file was beside the target and is gone";

    fs::create_symlink("loop2", dir / "loop1");
    fs::create_symlink("loop1", dir / "loop2");
    EXPECT_FALSE(WriteFileReplacing((dir / "loop1").string(), "x", 1, &reason));
    EXPECT_EQ(reason, "Too many levels of symbolic links");
}

TEST(File, ReplacingWriteRefusesAndSaysWhy)
{
    TempDir dir;
    writeText(dir / "readonly.sty", "keep");
    ::chmod((dir / "readonly.sty").c_str(), 0444);  // refused even for root
    fs::create_symlink("readonly.sty", dir / "link-to-readonly.sty");
    fs::create_directories(dir / "folder.sty" / "inside");
    const struct {
        const char* target;
        const char* reason;
    } cases[] = {
        {"readonly.sty", "Permission denied"},
        {"link-to-readonly.sty", "Permission denied"},
        {"folder.sty", "Is a directory"},
        {"missing/x.sty", "No such file or directory"},
    };
    for (const auto& c : cases) {
        std::string reason;
        EXPECT_FALSE(WriteFileReplacing((dir / c.target).string(), "new", 3, &reason)) << c.target;
        EXPECT_EQ(reason, c.reason) << c.target;
    }
    EXPECT_EQ(readText(dir / "readonly.sty"), "keep");
    EXPECT_TRUE(fs::is_directory(dir / "folder.sty" / "inside"));
    EXPECT_EQ(Entries(dir.path()), (std::vector<std::string>{"folder.sty", "link-to-readonly.sty", "readonly.sty"}))
        << "no temporary file stays behind";

    std::vector<uint8_t> bytes;
    std::string reason;
    EXPECT_FALSE(ReadWholeFile((dir / "none").string(), bytes, &reason));
    EXPECT_EQ(reason, "No such file or directory");
}

TEST(File, ReplacingWriteRemovesTheTemporaryFilesAnInterruptedSaveLeft)
{
    TempDir dir;
    const std::string target = (dir / "Pop.sty").string();
    writeText(target, "old");
    const std::string prefix = ReplacingWriteTempPrefix(target);
    EXPECT_EQ(prefix, (dir / ".Pop.sty.brevanto-tmp-").string());
    writeText(prefix + "killed1", "half");
    writeText(prefix + "killed2", "half");
    // A save still running holds the lock on its temporary file.
    writeText(prefix + "running", "busy");
    const int running = ::open((prefix + "running").c_str(), O_RDONLY);
    ASSERT_GE(running, 0);
    ASSERT_EQ(::flock(running, LOCK_EX), 0);
    // Other files, other programs' files and another target's leftovers stay.
    for (const char* other : {".Pop.sty.other-tmp-1", "Pop.sty.brevanto-tmp-1", ".Rock.sty.brevanto-tmp-1"})
        writeText(dir / other, "theirs");

    EXPECT_TRUE(WriteFileReplacing(target, "new", 3));
    ::close(running);
    EXPECT_EQ(readText(target), "new");
    EXPECT_EQ(Entries(dir.path()), (std::vector<std::string>{".Pop.sty.brevanto-tmp-running", ".Pop.sty.other-tmp-1",
                                                      ".Rock.sty.brevanto-tmp-1", "Pop.sty",
                                                      "Pop.sty.brevanto-tmp-1"}));
}
