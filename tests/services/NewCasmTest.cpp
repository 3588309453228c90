// A new CASM made from the section markers and the channels' parts: the
// "Sdec" text, the records with "Casm.INI", the chunk byte for byte, and
// the file it replaces.
#include <gtest/gtest.h>

#include "TestPaths.h"
#include "model/CasmLoader.h"
#include "model/CasmStruct.h"
#include "model/Conv.h"
#include "model/CtabReader.h"
#include "model/MemStream.h"
#include "model/MidiEvent.h"
#include "services/FastIni.h"
#include "services/Func.h"
#include "services/NewCasm.h"
#include "services/NttSettings.h"

#include "../model/CasmTestData.h"

#include <algorithm>
#include <array>
#include <filesystem>

using namespace casmtest;

namespace {

void LoadEvents(MIDI_EVENT_LIST& list, const Bytes& file)
{
    TMemStream stream(file);
    ASSERT_EQ(list.LoadFromStream(stream), SMF_OK);
}

// The 27 bytes the layout gives a channel of that part, built by hand.
Bytes ExpectedRecord(uint8_t channel, const char* name, std::initializer_list<std::pair<int, uint8_t>> changes)
{
    Bytes r(27, 0);
    r[0] = channel;
    std::copy(name, name + 8, r.begin() + 1);
    r[9] = channel;
    r[11] = 15;
    r[12] = 255;
    r[13] = 3;
    std::fill(r.begin() + 14, r.begin() + 18, 255);
    r[19] = 2;
    r[21] = 2;
    r[22] = 7;
    r[24] = 127;
    r[25] = 1;
    for (auto [at, value] : changes)
        r[size_t(at)] = value;
    return r;
}

// Runs with the current folder moved to a scratch folder.
class CurrentFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        old = std::filesystem::current_path();
        std::filesystem::current_path(temp.path());
    }
    void TearDown() override { std::filesystem::current_path(old); }
    std::array<CHANNEL_INFO, 16> info{};
    testpaths::TempDir temp;
    std::filesystem::path old;
};

}  // namespace

TEST(NewCasm, SdecTakesTheSectionMarkersInOrderWithLetterCase)
{
    MIDI_EVENT_LIST list;
    LoadEvents(list, MidiFile({Marker("SFF1"), Marker("Main A"), {0x00, 0xFF, 0x01, 0x06, 'M', 'a', 'i', 'n', ' ', 'B'},
                              Marker("Fill In AA"), Marker("main A"), Marker("Intro A")}));
    EXPECT_EQ(BuildSdecText(list), "Main A,Fill In AA,Intro A");

    MIDI_EVENT_LIST none;
    LoadEvents(none, MidiFile({Marker("SFF2"), Marker("main A"), Marker("Ending")}));
    EXPECT_EQ(BuildSdecText(none), "Ending");
    LoadEvents(none, MidiFile({Marker("SFF2")}));
    EXPECT_EQ(BuildSdecText(none), "");
}

TEST_F(CurrentFolderTest, DrumsAndMelodyGiveTheChunkOfTheLayoutByteForByte)
{
    info[9].PartType = cpDrums;
    info[0].PartType = cpMelody;
    const Bytes expected = Cat({Text("CASM"), {0, 0, 0, 95}, Text("CSEG"), {0, 0, 0, 87}, Text("Sdec"), {0, 0, 0, 9},
                                Text("Fill In A"), Text("Ctab"), {0, 0, 0, 27},
                                ExpectedRecord(0, "Melody  ", {{21, 1}}), Text("Ctab"), {0, 0, 0, 27},
                                ExpectedRecord(9, "Rhytm   ", {{13, 7}, {20, 1}, {21, 0}, {22, 6}})});
    ASSERT_EQ(expected.size(), 103u);
    EXPECT_EQ(NewCasmBytes("Fill In A", info.data(), nullptr), expected);

    // Written over the working file, and read back as one group.
    const std::string path = (temp / "#casm.csm").string();
    ASSERT_EQ(WriteNewCasmFile(path, "Fill In A", info.data()), NewCasmResult::Written);
    EXPECT_EQ(testpaths::readFile(path), expected);
}

TEST_F(CurrentFolderTest, EveryPartGetsItsNameAndBytes)
{
    struct Case {
        int Part;
        const char* Name;
        std::initializer_list<std::pair<int, uint8_t>> Changes;
    };
    const Case cases[] = {
        {cpMelody, "Melody  ", {{21, 1}}},
        {cpDrums, "Rhytm   ", {{13, 7}, {20, 1}, {21, 0}, {22, 6}}},
        {cpBass, "Bass    ", {{21, 3}, {22, 3}, {25, 4}}},
        {cpChord, "Chord   ", {}},
        {cpPad, "Pad     ", {}},
        {cpPhrase, "Phrase  ", {{21, 1}}},
    };
    for (const Case& c : cases) {
        uint8_t record[kNewCtabSize];
        InitNewCtab(c.Part, record, nullptr);
        EXPECT_EQ(Bytes(record, record + kNewCtabSize), ExpectedRecord(0, c.Name, c.Changes)) << c.Part;
    }
}

TEST_F(CurrentFolderTest, CasmIniOfTheCurrentFolderSetsTheBytesOfAUsedSection)
{
    testpaths::writeText(temp / "casm.ini",
                         "[DRUMS]\r\nUSE=1\r\nName=Abcd\r\nHighLimit=$1FF\r\nLowLimit=12abc\r\nRTR=-1\r\n"
                         "[BASS]\r\nUSE=0\r\nName=Never\r\n"
                         "[PAD]\r\nUSE=1\r\nName=\x01Long name\r\n");
    const auto ini = OpenCasmIni();
    ASSERT_TRUE(ini);
    uint8_t record[kNewCtabSize];
    InitNewCtab(cpDrums, record, ini.get());
    EXPECT_EQ(std::string(record + 1, record + 9), "Abcd    ");
    EXPECT_EQ(record[21], 2) << "a missing NTT takes the table's default, not the drums' 0";
    EXPECT_EQ(record[13], 3);
    EXPECT_EQ(record[24], 0xFF) << "low 8 bits of 511";
    EXPECT_EQ(record[23], 0) << "no number: the default";
    EXPECT_EQ(record[25], 0xFF);
    InitNewCtab(cpBass, record, ini.get());
    EXPECT_EQ(std::string(record + 1, record + 9), "Bass    ");
    EXPECT_EQ(record[21], 3);
    InitNewCtab(cpPad, record, ini.get());
    EXPECT_EQ(std::string(record + 1, record + 9), " Long na");
}

TEST(NewCasm, IniIntegersAreReadAsTheClassLibraryReadsThem)
{
    const std::pair<const char*, int> cases[] = {
        {"12", 12}, {" 7 ", 7}, {"-3", -3}, {"$1F", 31}, {"0x10", 16}, {"", 99},
        {"12abc", 99}, {"abc", 99}, {"$", 99}, {"99999999999", 99}, {"$FFFFFFFF", -1},
    };
    for (auto [text, value] : cases)
        EXPECT_EQ(IniIntegerOrDefault(text, 99), value) << text;
}

TEST_F(CurrentFolderTest, NothingIsWrittenWithoutAChannelOrWithTooManySections)
{
    const std::string path = (temp / "#casm.csm").string();
    const Bytes previous = Chunk("CASM", Group("Main A", {Chunk("Ctab", Record(27, 0))}));
    testpaths::writeFile(path, previous);
    EXPECT_EQ(WriteNewCasmFile(path, "Main A", info.data()), NewCasmResult::NoChannel);
    info[3].PartType = cpChord;
    EXPECT_EQ(WriteNewCasmFile(path, std::string(256, 'M'), info.data()), NewCasmResult::SdecTooLong);
    EXPECT_EQ(testpaths::readFile(path), previous);

    ASSERT_EQ(WriteNewCasmFile(path, std::string(255, 'M'), info.data()), NewCasmResult::Written);
    ASSERT_TRUE(LoadCasm(path));
    EXPECT_EQ(CasmList.Count(), 1);
    EXPECT_EQ(CasmList.CountCtab(), 1);
    CasmList.Clear();
}

// The new CASM is one of the CASM writers: whatever channels and parts are
// chosen, both CASM readers take what it writes.
TEST_F(CurrentFolderTest, BothCasmReadersTakeEveryNewCasm)
{
    const std::string path = (temp / "#casm.csm").string();
    for (int k = 0; k < 16; ++k) {
        info[size_t(k)].PartType = uint8_t(cpMelody + k % 6);
        ASSERT_EQ(WriteNewCasmFile(path, k % 2 ? "Main A" : "Main A,Fill In AA,Intro A", info.data()),
                  NewCasmResult::Written)
            << k;
        const Bytes written = testpaths::readFile(path);
        CSEG_LIST list;
        EXPECT_EQ(ReadCasm(written.data(), written.size(), list).Result, CasmLoadResult::Ok) << k;
        EXPECT_EQ(list.CountCtab(), k + 1);
        CtabLoadData rows;
        EXPECT_EQ(ReadCtabRows(written.data(), written.size(), {}, rows, nullptr).Result, CtabLoadResult::Ok) << k;
    }
    EXPECT_EQ(WriteNewCasmFile(path, "", info.data()), NewCasmResult::SdecTooLong);
}

TEST_F(CurrentFolderTest, AFailedWriteLeavesTheFileWhole)
{
    // A target without write permission is refused (for root too).
    const std::string path = (temp / "#casm.csm").string();
    const Bytes previous = Chunk("CASM", Group("Main A", {Chunk("Ctab", Record(27, 0))}));
    testpaths::writeFile(path, previous);
    std::filesystem::permissions(path, std::filesystem::perms::owner_read);
    info[0].PartType = cpMelody;
    std::string reason;
    EXPECT_EQ(WriteNewCasmFile(path, "Main A", info.data(), &reason), NewCasmResult::WriteFailed);
    EXPECT_FALSE(reason.empty());
    EXPECT_EQ(testpaths::readFile(path), previous);
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
}

TEST(NttSettings, EntriesNoSff1NttHasTakeTheBuiltInOnes)
{
    testpaths::TempDir dir;
    const std::string oldFolder = DataFolder;
    DataFolder = dir.folderText();
    testpaths::writeText(dir / "Brevanto.ini", "[NttConversion]\r\n0=255\r\n1=6\r\n2=-1\r\n3=5\r\n");
    OpenSettings("Brevanto.ini");
    LoadNttConversion();
    EXPECT_EQ(NttTable[0], DefaultNttTable[0]);
    EXPECT_EQ(NttTable[1], DefaultNttTable[1]);
    EXPECT_EQ(NttTable[2], DefaultNttTable[2]);
    EXPECT_EQ(NttTable[3], 5);
    CloseSettings();
    DataFolder = oldFolder;
    std::copy(DefaultNttTable, DefaultNttTable + kNttTableSize, NttTable);
}
