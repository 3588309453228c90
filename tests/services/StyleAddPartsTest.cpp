// The add-on parts taken from and written to files of their own.
#include "services/StyleAddParts.h"

#include "model/AddData.h"
#include "model/Fnr.h"
#include "model/MidiEvent.h"
#include "model/Mh.h"
#include "model/Ots.h"

#include "../model/CasmTestData.h"

#include <gtest/gtest.h>

using namespace casmtest;

namespace {

class StyleAddPartsTest : public ::testing::Test {
protected:
    void SetUp() override { ClearAddData(); }
    void TearDown() override { ClearAddData(); }
    std::string Write(const char* name, const Bytes& bytes) const
    {
        testpaths::writeFile(temp / name, bytes);
        return (temp / name).string();
    }
    testpaths::TempDir temp;
};

TEST_F(StyleAddPartsTest, ImportsReplaceAPartOnlyWithAFileOfItsKind)
{
    const Bytes ots = Chunk("OTSc", Chunk("MTrk", {0x00, 0xFF, 0x2F, 0x00}));
    const Bytes mh = Cat({Chunk("MHhd", {1, 2, 3, 4, 5, 6, 7, 8}), Chunk("MHtr", {9})});
    ASSERT_EQ(ImportOtsFile(Write("a.ots", ots)), PartImport::Taken);
    ASSERT_EQ(ImportMhFile(Write("a.mh", mh)), PartImport::Taken);
    const std::string wrong = Write("wrong", Chunk("FNRc", Chunk("XXXX", {1})));
    struct Case {
        PartImport (*import)(const std::string&);
        uint32_t (*size)();
    };
    const Case cases[] = {
        {ImportOtsFile, [] { return OtsTrackList.DataSize(); }},
        {ImportMdbFile, [] { return FnrpList.DataSize(); }},
        {ImportMhFile, [] { return MhSection.DataSize(); }},
    };
    for (const Case& c : cases) {
        const uint32_t before = c.size();
        EXPECT_EQ(c.import(wrong), PartImport::Unknown);
        EXPECT_EQ(c.import(Write("empty", {})), PartImport::EmptyFile);
        EXPECT_EQ(c.import((temp / "missing").string()), PartImport::CannotOpen);
        EXPECT_EQ(c.size(), before);
    }
    std::string reason;
    EXPECT_EQ(ExportOtsFile((temp / "b.ots").string(), &reason), PartExport::Written);
    EXPECT_EQ(testpaths::readFile(temp / "b.ots"), ots);
    EXPECT_EQ(ExportMdbFile((temp / "b.mdb").string(), &reason), PartExport::Nothing);
    EXPECT_FALSE(std::filesystem::exists(temp / "b.mdb"));
}

// A single track is taken only when its events read whole: a well-framed
// file with a broken event leaves the track as it was.
TEST_F(StyleAddPartsTest, ATrackWithBrokenEventsLeavesTheTrackAsItWas)
{
    CreateOtsTrack();
    const Bytes before = OtsTrackList.Get(0)->Data();
    const Bytes header = Chunk("MThd", {0, 0, 0, 1, 0x01, 0xE0});
    const Bytes broken = Cat({header, Chunk("MTrk", {0x00, 0x3C, 0x40, 0x00, 0xFF, 0x2F, 0x00})});
    EXPECT_EQ(TakeOtsTrackBytes(0, broken), PartImport::Unknown);
    EXPECT_EQ(OtsTrackList.Get(0)->Data(), before);
    const Bytes good = {0x00, 0x90, 0x3C, 0x40, 0x00, 0xFF, 0x2F, 0x00};
    EXPECT_EQ(TakeOtsTrackBytes(0, Cat({header, Chunk("MTrk", good)})), PartImport::Taken);
    EXPECT_EQ(OtsTrackList.Get(0)->Data(), good);
}

TEST_F(StyleAddPartsTest, DeletedMhIsNotWrittenEvenWhenItWasReadEmpty)
{
    const Bytes add = Cat({Chunk("MHhd", {1, 2, 3, 4, 5, 6, 7, 8}), Chunk("MHtr", {})});
    ASSERT_TRUE(ReadAddData(add.data(), add.size()));
    EXPECT_EQ(AddDataBytes(), add);
    DeleteMhPart();
    EXPECT_TRUE(AddDataBytes().empty());
}

TEST_F(StyleAddPartsTest, TrackSummariesAndTheUneditedTrackKeepsItsBytes)
{
    MIDI_EVENT_LIST scratch;
    CreateOtsTrack();
    OTS_Track* track = OtsTrackList.Get(0);
    const OTS_TRACK_SUMMARY created = SummariseOtsTrack(*track, 480, scratch);
    EXPECT_EQ(created.Notes, "0");
    EXPECT_EQ(created.Channels, "");
    const Bytes running = {0x00, 0x91, 0x40, 0x64, 0x10, 0x41, 0x64, 0x00, 0xFF, 0x2F, 0x00};
    track->SetData(running.data(), running.size());
    EXPECT_EQ(SummariseOtsTrack(*track, 480, scratch).Notes, "2");
    MIDI_EVENT_LIST edited;
    ASSERT_EQ(OtsTrackToEventList(*track, 480, edited), SMF_OK);
    StoreEditedOtsTrack(*track, scratch, edited);
    EXPECT_EQ(track->Data(), running);
    edited.Delete(0);
    StoreEditedOtsTrack(*track, scratch, edited);
    EXPECT_EQ(SummariseOtsTrack(*track, 480, scratch).Notes, "1");
    const Bytes broken = {0x00, 0x91};
    track->SetData(broken.data(), broken.size());
    EXPECT_EQ(SummariseOtsTrack(*track, 480, scratch).Notes, "err");
    EXPECT_EQ(TakeOtsTrackBytes(0, Text("not MIDI")), PartImport::Unknown);
    EXPECT_EQ(track->Data(), broken);
}

}  // namespace
