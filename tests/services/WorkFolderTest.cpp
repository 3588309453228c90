// Each running copy of the program has working files of its own: two
// processes sharing one data folder open different styles, and the save of
// one holds its own chunks. Folders of copies that ended without removing
// theirs are cleared at the next start; live copies' folders stay.
#include "services/WorkFolder.h"

#include "model/AddData.h"
#include "model/CasmLoader.h"
#include "model/CasmStruct.h"
#include "model/MidiEvent.h"
#include "services/File.h"
#include "services/Func.h"
#include "services/StyleOpen.h"
#include "services/StyleSave.h"

#include "../model/CasmTestData.h"
#include "DataFolders.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace casmtest;
namespace fs = std::filesystem;

namespace {

Bytes Midi(char mark)
{
    const Bytes events = {0x00, 0xFF, 0x06, 0x04, 'S', 'F', 'F', uint8_t(mark), 0x00, 0x90, 0x3C, 0x64,
                          0x60, 0xFF, 0x2F, 0x00};
    Bytes out = Cat({Text("MThd"), {0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xE0}, Text("MTrk")});
    PutLong(out, uint32_t(events.size()));
    return Cat({out, events});
}

Bytes Mdb(const std::string& title)
{
    return Chunk("FNRc", Chunk("FNRP", Cat({{0x07, 0xA1, 0x20, 4, 4}, Chunk("Mnam", Text(title)),
                                            Chunk("Gnam", Text("Pop")), Chunk("Kwd1", {}), Chunk("Kwd2", {})})));
}

// A whole style: its MIDI part, CASM, OTSc and FNRc all its own.
Bytes Style(char mark, uint8_t channel, const std::string& title)
{
    return Cat({Midi(mark), Chunk("CASM", Group("Main A", {Chunk("Ctb2", Record(47, channel))})),
                Chunk("OTSc", Chunk("MTrk", {0x00, 0xC0, channel, 0x00, 0xFF, 0x2F, 0x00})), Mdb(title)});
}

// Another running copy of the program: a child process that runs the given
// steps, hands back its working folder and waits until Finish. It ends with
// _exit, as a copy that crashed would, unless asked to release its folder.
class OtherCopy {
public:
    OtherCopy(const std::function<void()>& steps, bool releaseAtEnd)
    {
        if (::pipe(toChild_) != 0 || ::pipe(toParent_) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            SettleWorkFolder();
            steps();
            const std::string folder = WorkFolder + "\n";
            (void)!::write(toParent_[1], folder.data(), folder.size());
            char go;
            (void)!::read(toChild_[0], &go, 1);
            if (releaseAtEnd)
                ReleaseWorkFolder();
            ::_exit(0);
        }
        char c;
        while (::read(toParent_[0], &c, 1) == 1 && c != '\n')
            Folder += c;
    }
    ~OtherCopy() { Finish(); }
    // Lets the copy end; true when it ran and ended well.
    bool Finish()
    {
        if (pid_ <= 0)
            return false;
        (void)!::write(toChild_[1], "g", 1);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        for (int fd : {toChild_[0], toChild_[1], toParent_[0], toParent_[1]})
            ::close(fd);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    std::string Folder;  // the copy's working folder

private:
    int toChild_[2] = {-1, -1};
    int toParent_[2] = {-1, -1};
    pid_t pid_ = -1;
};

class WorkFolderTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override
    {
        ReleaseWorkFolder();
        Reset();
    }
    static void Reset()
    {
        CasmList.Clear();
        CasmLength = 0;
        ClearAddData();
    }
    std::string Write(const char* name, const Bytes& file)
    {
        const fs::path path = folders.program / name;
        testpaths::writeFile(path, file);
        return path.string();
    }
    // A save as the main window's "Save as" puts a ".sty" together.
    Bytes SaveAsStyle(const MIDI_EVENT_LIST& events)
    {
        TStyleFileBuilder out((folders.program / "saved.sty").string());
        EXPECT_TRUE(out.AddMidiPart(events));
        EXPECT_TRUE(out.AddFile(CasmWorkFilePath()));
        if (FileExists(CasmAddWorkFilePath())) {
            EXPECT_TRUE(out.AddFile(CasmAddWorkFilePath()));
        }
        return out.Bytes();
    }

    ScratchDataFolders folders;
};

}  // namespace

TEST_F(WorkFolderTest, TwoCopiesOpeningDifferentStylesSaveTheirOwnChunks)
{
    const Bytes a = Style('A', 1, "Style A");
    const Bytes b = Style('B', 9, "Style B");
    const std::string pathA = Write("a.sty", a);
    const std::string pathB = Write("b.sty", b);

    ASSERT_TRUE(SettleWorkFolder());
    MIDI_EVENT_LIST events;
    ASSERT_EQ(OpenStyle(pathA, events, {}).Chunks.Taken, STYLE_CHUNKS_RESULT::CasmRead);

    // The second copy opens B in the same data folder while A is open here.
    OtherCopy other(
        [&] {
            MIDI_EVENT_LIST itsEvents;
            OpenStyle(pathB, itsEvents, {});
        },
        true);
    ASSERT_FALSE(other.Folder.empty());
    EXPECT_NE(other.Folder, WorkFolder);
    EXPECT_EQ(testpaths::readFile(other.Folder + CasmWorkFileName), Chunk("CASM", Group("Main A", {Chunk("Ctb2", Record(47, 9))})));

    // Saved here, the style is A, byte for byte: its CASM, OTSc and FNRc.
    EXPECT_EQ(SaveAsStyle(events), a);
    EXPECT_TRUE(other.Finish());
    EXPECT_FALSE(fs::exists(other.Folder)) << "a copy that ends removes its working folder";
    EXPECT_EQ(SaveAsStyle(events), a);
}

TEST_F(WorkFolderTest, DeadCopysFolderIsClearedAndLiveOnesStay)
{
    OtherCopy crashed([] {}, false);
    ASSERT_FALSE(crashed.Folder.empty());
    {
        // Still running: the start of this copy leaves its folder alone.
        ASSERT_TRUE(SettleWorkFolder());
        EXPECT_TRUE(fs::exists(crashed.Folder));
        EXPECT_TRUE(fs::exists(WorkFolder));
    }
    const std::string ours = WorkFolder;
    testpaths::writeText(ours + CasmWorkFileName, "mine");
    ASSERT_TRUE(crashed.Finish());  // ends without removing its folder
    ASSERT_TRUE(fs::exists(crashed.Folder));

    // The next start clears it; this copy's live folder stays with its files.
    EXPECT_EQ(ClearDeadWorkFolders(DataFolder), 1);
    EXPECT_FALSE(fs::exists(crashed.Folder));
    EXPECT_EQ(testpaths::readText(ours + CasmWorkFileName), "mine");

    ReleaseWorkFolder();
    EXPECT_FALSE(fs::exists(ours));
    EXPECT_TRUE(WorkFolder.empty());
    EXPECT_EQ(CasmWorkFilePath(), DataFolder + CasmWorkFileName) << "unsettled, the data folder stands in";
}

TEST_F(WorkFolderTest, ANameALiveCopyHoldsIsNotShared)
{
    // A copy in another process namespace may have this process's id: its
    // folder is locked, so this copy takes the next name.
    const std::string pid = std::to_string(::getpid());
    const fs::path taken = fs::path(DataFolder) / WorkFoldersName / pid;
    fs::create_directories(taken);
    const int lock = ::open((taken / ".lock").c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0);

    ASSERT_TRUE(SettleWorkFolder());
    EXPECT_EQ(WorkFolder, (fs::path(DataFolder) / WorkFoldersName / (pid + "-1")).string() + "/");
    EXPECT_TRUE(fs::exists(taken));
    ::close(lock);

    // Settled again (a second main window in one run), the old folder goes.
    const std::string first = WorkFolder;
    ASSERT_TRUE(SettleWorkFolder());
    EXPECT_FALSE(fs::exists(first));
    EXPECT_EQ(WorkFolder, taken.string() + "/") << "the lock let go, the dead name is cleared and taken";
}

TEST_F(WorkFolderTest, FolderThatCannotBeMadeFailsWritesRatherThanSharingFiles)
{
    // The data folder's "#work" is a file: no working folder can be made.
    testpaths::writeText(fs::path(DataFolder) / WorkFoldersName, "not a folder");
    std::string reason;
    EXPECT_FALSE(SettleWorkFolder(&reason));
    EXPECT_FALSE(reason.empty());
    EXPECT_NE(CasmWorkFilePath(), DataFolder + CasmWorkFileName);
    EXPECT_FALSE(WriteFileReplacing(CasmWorkFilePath(), Bytes{1, 2, 3}));
}
