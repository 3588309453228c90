// The chunks after the CASM: OTS tracks, music-database records, MH data,
// and chunks of kinds this program does not know.
#include <gtest/gtest.h>

#include "CasmTestData.h"
#include "model/AddData.h"
#include "model/ChunkIO.h"
#include "model/Fnr.h"
#include "model/Mh.h"
#include "model/MidiEvent.h"
#include "model/Ots.h"

using namespace casmtest;

namespace {

struct ClearGlobals {
    ~ClearGlobals()
    {
        OtsTrackList.Clear();
        FnrpList.Clear();
        MhSection = MH_Section{};  // Clear() keeps the header, which a later test must not see
        AddDataLayout.Clear();
    }
};

bool Read(const Bytes& bytes) { return ReadAddData(bytes.data(), bytes.size()); }

Bytes Fnrp(uint32_t tempo, uint8_t num, uint8_t den, const std::string& title, const std::string& genre,
           const std::string& kw1, const std::string& kw2)
{
    Bytes body = {uint8_t(tempo >> 16), uint8_t(tempo >> 8), uint8_t(tempo), num, den};
    for (const auto& [id, text] : {std::pair{"Mnam", title}, {"Gnam", genre}, {"Kwd1", kw1}, {"Kwd2", kw2}}) {
        Bytes c = Chunk(id, Text(text));
        body.insert(body.end(), c.begin(), c.end());
    }
    return Chunk("FNRP", body);
}

// A record whose stated length counts one byte more than its fields hold.
Bytes FnrpLongerThanItsFields()
{
    Bytes record = Fnrp(500000, 4, 4, "Song", "Pop", "", "");
    ++record[7];
    return record;
}

}  // namespace

TEST(AddData, OtsTracksAreReadAsStored)
{
    ClearGlobals clear;
    Bytes data = Chunk("OTSc", Cat({Chunk("MTrk", Bytes(10, 1)), Chunk("MTrk", Bytes(20, 2))}));
    ASSERT_EQ(data.size(), 8u + 46u);
    ASSERT_TRUE(Read(data));
    ASSERT_EQ(OtsTrackList.Count(), 2);
    EXPECT_EQ(OtsTrackList.Get(0)->DataSize(), 10u);
    EXPECT_EQ(OtsTrackList.Get(1)->DataSize(), 20u);
    EXPECT_EQ(AddDataBytes(), data);
}

TEST(AddData, RefusedChunks)
{
    ClearGlobals clear;
    const Bytes mh = Cat({Chunk("MHhd", Bytes(8, 1)), Chunk("MHtr", {1, 2})});
    const std::pair<const char*, Bytes> cases[] = {
        {"OTSc of length 0", Chunk("OTSc", {})},
        {"FNRc of length 0", Chunk("FNRc", {})},
        {"MHhd of length 7", Cat({Chunk("MHhd", Bytes(7, 1)), Chunk("MHtr", {})})},
        {"track of 3 bytes", Chunk("OTSc", Chunk("MTrk", Bytes(3, 0)))},
        {"track of 70000 bytes", Chunk("OTSc", Chunk("MTrk", Bytes(70000, 0)))},
        {"track past the OTSc", Cat({Text("OTSc"), {0, 0, 0, 12}, Chunk("MTrk", Bytes(8, 0))})},
        {"remainder of 5 bytes", Chunk("OTSc", Cat({Chunk("MTrk", Bytes(4, 0)), Bytes(5, 0)}))},
        {"FNRP of length 36", Chunk("FNRc", Chunk("FNRP", Bytes(36, 0)))},
        {"FNRP longer than its fields", Chunk("FNRc", FnrpLongerThanItsFields())},
        {"MH cut", Bytes(mh.begin(), mh.end() - 1)},
        {"unknown chunk cut", Bytes({'A', 'A', 'S', 'M', 0, 0, 0, 9, 1})},
        {"a stray id byte", Bytes({'O'})},
    };
    for (const auto& [what, data] : cases)
        EXPECT_FALSE(Read(data)) << what;
}

TEST(AddData, ChunksThatDoNotReadAreKeptWholeAndWhatFollowsIsRead)
{
    ClearGlobals clear;
    const Bytes mh = Cat({Chunk("MHhd", Bytes(8, 1)), Chunk("MHtr", {1, 2})});
    const Bytes longTitle = Chunk("FNRc", Cat({Fnrp(500000, 4, 4, "Fits", "", "", ""),
                                               Fnrp(500000, 4, 4, std::string(kFnrpMaxText + 1, 'T'), "", "", "")}));
    const Bytes after = Cat({Chunk("OTSc", Chunk("MTrk", Bytes(6, 1))), Chunk("AASM", Bytes(9, 0xA5))});
    const struct {
        const char* what;
        Bytes data;
        const char* unread;  // the known chunk kept unread, or null
        size_t tail;         // the bytes at the end that form no whole chunk
    } cases[] = {
        {"a title longer than the reader takes", longTitle, "FNRc", 0},
        {"FNRc of length 0", Chunk("FNRc", {}), "FNRc", 0},
        {"FNRP of length 36", Chunk("FNRc", Chunk("FNRP", Bytes(36, 0))), "FNRc", 0},
        {"FNRP longer than its fields", Chunk("FNRc", FnrpLongerThanItsFields()), "FNRc", 0},
        {"OTSc of length 0", Chunk("OTSc", {}), "OTSc", 0},
        {"track of 70000 bytes", Chunk("OTSc", Chunk("MTrk", Bytes(70000, 0))), "OTSc", 0},
        {"remainder of 5 bytes", Chunk("OTSc", Cat({Chunk("MTrk", Bytes(4, 0)), Bytes(5, 0)})), "OTSc", 0},
        {"MHhd of length 7", Cat({Chunk("MHhd", Bytes(7, 1)), Chunk("MHtr", {})}), "MHhd", 0},
        {"MH cut", Bytes(mh.begin(), mh.end() - 1), "MHhd", 9},
        {"unknown chunk cut", Bytes({'A', 'A', 'S', 'M', 0, 0, 0, 9, 1}), nullptr, 9},
        {"a stray id byte", Bytes({'O'}), nullptr, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Kept at its place between chunks that read: every byte goes back.
        // Bytes that form no whole chunk can only be last.
        const Bytes data = c.tail == 0 ? Cat({Chunk("ZZZZ", {1}), c.data, after}) : Cat({after, c.data});
        EXPECT_FALSE(Read(data));
        EXPECT_TRUE(AddDataLayout.HasUnread());
        EXPECT_EQ(AddDataLayout.UnreadChunks, c.unread ? std::vector<std::string>{c.unread} : std::vector<std::string>{});
        EXPECT_EQ(AddDataLayout.UnreadTail, Bytes(data.end() - long(c.tail), data.end()));
        EXPECT_EQ(FnrpList.Count(), 0) << "nothing of a chunk that did not read";
        EXPECT_FALSE(MhSection.HasData());
        ASSERT_EQ(OtsTrackList.Count(), 1) << "the chunk after it is read";
        EXPECT_EQ(OtsTrackList.Get(0)->DataSize(), 6u);
        EXPECT_EQ(AddDataBytes(), data);
    }
    // A record added to the emptied list is written as a chunk of its own,
    // after the chunks read; the chunk kept unread stays as it was.
    ASSERT_FALSE(Read(Cat({longTitle, after})));
    FnrpList.Add()->SongTitle = "New";
    TMemStream added;
    FnrpList.Write(added);
    EXPECT_EQ(AddDataBytes(), Cat({longTitle, after, added.Bytes()}));
}

TEST(AddData, MusicDatabaseRecords)
{
    ClearGlobals clear;
    Bytes empty = Fnrp(0, 0, 0, "", "", "", "");
    ASSERT_EQ(empty.size(), 45u);
    TMemStream in(empty);
    FNRP record;
    EXPECT_EQ(record.Read(in), 45u);

    Bytes data = Chunk("FNRc", Cat({Fnrp(500000, 3, 4, "Song", "Pop", "k1", ""), empty}));
    ASSERT_TRUE(Read(data));
    ASSERT_EQ(FnrpList.Count(), 2);
    const FNRP& first = *FnrpList.Get(0);
    EXPECT_EQ(first.GetBPM(), 120u);
    EXPECT_EQ(first.GetBPMText(), "120");
    EXPECT_EQ(first.GetTimeSigText(), "3/4");
    EXPECT_EQ(first.SongTitle, "Song");
    EXPECT_EQ(first.Keyword1, "k1");
    EXPECT_EQ(FnrpList.Get(1)->GetBPMText(), "");
    EXPECT_EQ(AddDataBytes(), data);

    FNRP copy;
    copy.Assign(first);
    copy.SetBPM(0);
    EXPECT_EQ(copy.Tempo, 500000u);
    copy.SetBPM(100);
    EXPECT_EQ(copy.Tempo, 600000u);
}

TEST(AddData, MhDataAndItsHeader)
{
    ClearGlobals clear;
    Bytes header = {1, 2, 3, 4, 5, 6, 7, 8};
    Bytes data = Cat({Chunk("MHhd", header), Chunk("MHtr", {})});
    ASSERT_TRUE(Read(data));
    EXPECT_FALSE(MhSection.HasData());
    EXPECT_EQ(Bytes(MhSection.Header, MhSection.Header + 8), header);
    EXPECT_EQ(AddDataBytes(), data);  // the header is not dropped
    MhSection.Clear();
    EXPECT_EQ(Bytes(MhSection.Header, MhSection.Header + 8), header);

    Bytes full = Cat({Chunk("MHhd", header), Chunk("MHtr", {9, 9, 9})});
    TMemStream in(full);
    EXPECT_EQ(MhSection.Read(in), 27u);
    EXPECT_EQ(MhSection.DataSize(), 3u);
}

TEST(AddData, UnknownChunksKeepTheirPlace)
{
    ClearGlobals clear;
    Bytes data = Cat({Chunk("AASM", {1, 2, 3}), Chunk("OTSc", Chunk("MTrk", Bytes(6, 1))), Chunk("ZZZZ", {}),
                      Chunk("FNRc", Fnrp(500000, 4, 4, "a", "b", "c", "d"))});
    ASSERT_TRUE(Read(data));
    ASSERT_EQ(AddDataLayout.Unknown.size(), 2u);
    EXPECT_EQ(AddDataLayout.Unknown[0].IdText(), "AASM");
    EXPECT_EQ(AddDataBytes(), data);

    // An edited store is written at its place; a new one after the rest.
    OtsTrackList.Get(0)->SetData(Bytes(4, 7).data(), 4);
    MhSection.SetData(Bytes{5}.data(), 1);
    Bytes expected = Cat({Chunk("AASM", {1, 2, 3}), Chunk("OTSc", Chunk("MTrk", Bytes(4, 7))), Chunk("ZZZZ", {}),
                          Chunk("FNRc", Fnrp(500000, 4, 4, "a", "b", "c", "d")),
                          Chunk("MHhd", Bytes(8, 0)), Chunk("MHtr", {5})});
    EXPECT_EQ(AddDataBytes(), expected);
    // An emptied store is not written.
    OtsTrackList.Clear();
    EXPECT_EQ(AddDataBytes(), Cat({Chunk("AASM", {1, 2, 3}), Chunk("ZZZZ", {}),
                                   Chunk("FNRc", Fnrp(500000, 4, 4, "a", "b", "c", "d")),
                                   Chunk("MHhd", Bytes(8, 0)), Chunk("MHtr", {5})}));
}

TEST(AddData, LoadAddDataFromAFile)
{
    ClearGlobals clear;
    testpaths::TempDir dir;
    EXPECT_FALSE(LoadAddData((dir / "missing.dat").string()));
    std::string empty = (dir / "empty.dat").string();
    testpaths::writeFile(empty, {});
    OtsTrackList.Add();
    EXPECT_FALSE(LoadAddData(empty));
    EXPECT_EQ(OtsTrackList.Count(), 1);  // nothing changed
    std::string file = (dir / "#casmadd.dat").string();
    testpaths::writeFile(file, Chunk("OTSc", Chunk("MTrk", Bytes(6, 1))));
    EXPECT_TRUE(LoadAddData(file));
    EXPECT_EQ(OtsTrackList.Count(), 1);
    EXPECT_EQ(OtsTrackList.Get(0)->DataSize(), 6u);
}

TEST(AddData, RealStylesGoBackByteForByte)
{
    REQUIRE_STYLES();
    ClearGlobals clear;
    for (const auto& path : testpaths::styleFiles()) {
        Bytes casm, rest;
        ASSERT_TRUE(SplitStyle(testpaths::readFile(path), casm, rest)) << path;
        ASSERT_TRUE(Read(rest)) << path;
        EXPECT_EQ(AddDataBytes(), rest) << path;
    }
}

TEST(Ots, TrackChunksAndTheirListRead)
{
    Bytes two = Chunk("OTSc", Cat({Chunk("MTrk", Bytes(3, 1)), Chunk("MTrk", {})}));
    TMemStream in(two);
    OTS_Track_LIST list;
    ASSERT_TRUE(list.Read(in));
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.DataSize(), 19u);
    TMemStream out;
    list.Write(out);
    EXPECT_EQ(out.Bytes(), two);

    // A track that reaches past the list's length is removed again.
    Bytes bad = Cat({Text("OTSc"), {0, 0, 0, 9}, Chunk("MTrk", Bytes(3, 1))});
    TMemStream badIn(bad);
    EXPECT_FALSE(list.Read(badIn));
    EXPECT_EQ(list.Count(), 0);
    OTS_Track* a = list.Add();
    list.Add();
    EXPECT_EQ(list.IndexOf(a), 0);
    list.Remove(a);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Get(1), nullptr);
}

TEST(Ots, OneTrackAsAStandardMidiFile)
{
    OTS_Track empty;
    TMemStream nothing;
    empty.SaveAsSMF(nothing, 480);
    EXPECT_EQ(nothing.Size(), 0u);

    OTS_Track track;
    Bytes data(100, 0x90);
    track.SetData(data.data(), data.size());
    TMemStream out;
    track.SaveAsSMF(out, 1920);
    ASSERT_EQ(out.Size(), 122u);
    EXPECT_EQ(Bytes(out.Bytes().begin(), out.Bytes().begin() + 14),
              Cat({Text("MThd"), {0, 0, 0, 6, 0, 0, 0, 1, 0x07, 0x80}}));

    OTS_Track back;
    TMemStream in(out.Bytes());
    EXPECT_EQ(back.LoadFromSMF(in), 122u);
    EXPECT_EQ(back.Data(), data);

    Bytes cut(out.Bytes().begin(), out.Bytes().end() - 1);
    TMemStream cutIn(cut);
    EXPECT_EQ(back.LoadFromSMF(cutIn), 0u);
    Bytes longHeader = Cat({Chunk("MThd", Bytes(7, 0)), Chunk("MTrk", {1})});
    TMemStream longIn(longHeader);
    EXPECT_EQ(back.LoadFromSMF(longIn), 0u);
}

TEST(Ots, ExportAndImportThroughFiles)
{
    testpaths::TempDir dir;
    std::string file = (dir / "ots.mid").string();
    OTS_Track track;
    EXPECT_FALSE(ExportOtsTrack(track, file, 480));
    EXPECT_FALSE(std::filesystem::exists(file));
    Bytes data = {0x00, 0x90, 0x3C, 0x64, 0x60, 0x80, 0x3C, 0x00, 0x00, 0xFF, 0x2F, 0x00};
    track.SetData(data.data(), data.size());
    ASSERT_TRUE(ExportOtsTrack(track, file, 480));
    EXPECT_EQ(testpaths::readFile(file), Cat({Text("MThd"), {0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xE0}, Chunk("MTrk", data)}));

    OTS_Track back;
    ASSERT_EQ(ImportOtsTrack(back, file), SMF_OK);
    EXPECT_EQ(back.Data(), data);

    // Damaged files leave the track as it was.
    const std::pair<const char*, Bytes> bad[] = {
        {"header only", Text("MThd")},
        {"track cut", Cat({Text("MThd"), {0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xE0}, Text("MTrk"), {0, 0, 0, 9, 0}})},
        {"events damaged", Cat({Text("MThd"), {0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xE0}, Chunk("MTrk", {0x00, 0x3C, 0x64})})},
    };
    for (const auto& [what, bytes] : bad) {
        testpaths::writeFile(file, bytes);
        EXPECT_NE(ImportOtsTrack(back, file), SMF_OK) << what;
        EXPECT_EQ(back.Data(), data) << what;
    }
    EXPECT_EQ(ImportOtsTrack(back, (dir / "missing.mid").string()), SMF_CANNOT_OPEN);
}

TEST(Ots, RealTracksReadAsEventsAndGoBackUnchanged)
{
    REQUIRE_STYLES();
    ClearGlobals clear;
    for (const auto& path : testpaths::styleFiles()) {
        Bytes casm, rest;
        ASSERT_TRUE(SplitStyle(testpaths::readFile(path), casm, rest));
        ASSERT_TRUE(Read(rest));
        for (int i = 0; i < OtsTrackList.Count(); ++i) {
            const OTS_Track& track = *OtsTrackList.Get(i);
            MIDI_EVENT_LIST list;
            ASSERT_EQ(OtsTrackToEventList(track, 480, list), SMF_OK) << path << " track " << i;
            EXPECT_GT(list.Count(), 0);
            OTS_Track again;
            EventListToOtsTrack(list, again);
            EXPECT_EQ(again.Data(), track.Data()) << path << " track " << i;
        }
    }
}
