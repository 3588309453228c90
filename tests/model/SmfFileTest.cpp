// The Standard MIDI File reader and writer of MIDI_EVENT_LIST.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "SmfTestUtil.h"
#include "TestPaths.h"

using namespace smftest;

namespace {

struct ReadResult {
    int code;
    size_t position;
};

ReadResult Read(MIDI_EVENT_LIST& list, const Bytes& bytes)
{
    TMemStream stream(bytes);
    const int code = list.LoadFromStream(stream);
    return {code, stream.Position()};
}

const Bytes kEnd = {0x00, 0xFF, 0x2F, 0x00};

// The MIDI part of a style: header chunk and the track chunk as its length
// field counts it.
size_t MidiPartSize(const Bytes& file)
{
    const uint32_t track = (uint32_t(file[18]) << 24) | (uint32_t(file[19]) << 16) | (uint32_t(file[20]) << 8) | file[21];
    return 22 + size_t(track);
}

}  // namespace

TEST(SmfReader, ResultCodes)
{
    const Bytes header = {'M', 'T', 'h', 'd', 0, 0, 0, 6};
    const struct {
        const char* what;
        Bytes file;
        int code;
    } cases[] = {
        {"empty stream", {}, SMF_MISSING_BYTE},
        {"header id cut short", {'M', 'T'}, SMF_MISSING_BYTE},
        {"other id", {'R', 'I', 'F', 'F', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96}, SMF_WRONG_DATA},
        {"header length 7", {'M', 'T', 'h', 'd', 0, 0, 0, 7, 0, 0, 0, 1, 0, 96, 0}, SMF_WRONG_DATA},
        {"header length cut short", {'M', 'T', 'h', 'd', 0, 0}, SMF_MISSING_BYTE},
        {"header body cut short", header + Bytes{0, 0, 0}, SMF_MISSING_BYTE},
        {"format 1", header + Bytes{0, 1, 0, 1, 0, 96}, SMF_NOT_FORMAT_0},
        {"two tracks", header + Bytes{0, 0, 0, 2, 0, 96}, SMF_NOT_FORMAT_0},
        {"no track chunk", header + Bytes{0, 0, 0, 1, 0, 96}, SMF_MISSING_BYTE},
        {"other chunk than MTrk", header + Bytes{0, 0, 0, 1, 0, 96, 'C', 'A', 'S', 'M', 0, 0, 0, 0}, SMF_WRONG_DATA},
        {"track length cut short", header + Bytes{0, 0, 0, 1, 0, 96, 'M', 'T', 'r', 'k', 0, 0}, SMF_MISSING_BYTE},
        {"empty track", Smf({}), SMF_OK},
        {"track ends on an event without FF 2F", Smf({0x00, 0x90, 0x3C, 0x64}), SMF_OK},
        {"delta cut by the stream", Smf({0x81}, 4), SMF_BAD_DELTA},
        {"delta cut by the track length", Smf({0x81, 0x00, 0x90, 0x3C, 0x64}, 1), SMF_BAD_DELTA},
        {"events run past the stream", Smf({0x00, 0x90, 0x3C, 0x64}, 100), SMF_BAD_DELTA},
        {"status missing", Smf({0x00}), SMF_MISSING_BYTE},
        {"data byte missing", Smf({0x00, 0x90, 0x3C}), SMF_MISSING_BYTE},
        {"program missing", Smf({0x00, 0xC0}), SMF_MISSING_BYTE},
        {"status F1", Smf({0x00, 0xF1, 0x00}), SMF_UNKNOWN_STATUS},
        {"status F7", Smf({0x00, 0xF7, 0x01, 0x00}), SMF_UNKNOWN_STATUS},
        {"status FE", Smf({0x00, 0xFE}), SMF_UNKNOWN_STATUS},
        {"data byte before any status", Smf({0x00, 0x3C, 0x64}), SMF_UNKNOWN_STATUS},
        {"meta type outside the table", Smf({0x00, 0xFF, 0x33, 0x00}), SMF_UNKNOWN_META},
        {"meta type missing", Smf({0x00, 0xFF}), SMF_MISSING_BYTE},
        {"tempo with length 3", Smf(Bytes{0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20} + kEnd), SMF_OK},
        {"tempo with length 4", Smf({0x00, 0xFF, 0x51, 0x04, 0x00, 0x07, 0xA1, 0x20}), SMF_WRONG_DATA},
        {"tempo with a two-byte prefix", Smf({0x00, 0xFF, 0x51, 0x80, 0x02, 0xA1, 0x20}), SMF_WRONG_DATA},
        {"SMPTE offset with 4 bytes", Smf({0x00, 0xFF, 0x54, 0x04, 1, 2, 3, 4}), SMF_WRONG_DATA},
        {"SMPTE offset with 5 bytes", Smf(Bytes{0x00, 0xFF, 0x54, 0x05, 1, 2, 3, 4, 5} + kEnd), SMF_OK},
        {"time signature with 3 bytes", Smf({0x00, 0xFF, 0x58, 0x03, 4, 2, 24}), SMF_WRONG_DATA},
        {"key signature with 1 byte", Smf({0x00, 0xFF, 0x59, 0x01, 0}), SMF_WRONG_DATA},
        {"body cut short", Smf({0x00, 0xFF, 0x01, 0x05, 'a', 'b'}), SMF_MISSING_BYTE},
        {"body cut by the track length", Smf({0x00, 0xFF, 0x01, 0x02, 'a', 'b'}, 5), SMF_MISSING_BYTE},
        {"length prefix cut short", Smf({0x00, 0xF0, 0x81}), SMF_MISSING_BYTE},
        {"text of 5,000 bytes", Smf(Bytes{0x00, 0xFF, 0x01} + Block(Bytes(5000, 'x'))), SMF_MISSING_BYTE},
        {"block of exactly 4,096 bytes", Smf(Bytes{0x00, 0xF0} + Block(Bytes(4094, 0x11)) + kEnd), SMF_OK},
        {"block of 4,097 bytes", Smf(Bytes{0x00, 0xF0} + Block(Bytes(4095, 0x11)) + kEnd), SMF_MISSING_BYTE},
        {"endless length prefix", Smf(Bytes{0x00, 0xF0} + Bytes(5000, 0x80)), SMF_MISSING_BYTE},
    };
    for (const auto& c : cases) {
        MIDI_EVENT_LIST list;
        EXPECT_EQ(Read(list, c.file).code, c.code) << c.what;
    }
}

TEST(SmfReader, HeaderAndMetaValues)
{
    MIDI_EVENT_LIST list;
    const Bytes file = Smf(Bytes{0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20,  // 500,000 us
                                 0x00, 0xFF, 0x58, 0x04, 3, 2, 24, 8,        // 3/4
                                 0x00, 0xFF, 0x51, 0x03, 0x09, 0x27, 0xC0}   // 600,000 us, the last wins
                               + kEnd,
                           -1, 1920);
    ASSERT_EQ(Read(list, file).code, SMF_OK);
    EXPECT_EQ(list.Division, 1920);
    EXPECT_EQ(list.Tempo, 600000u);
    EXPECT_EQ(list.Numerator, 3);
    EXPECT_EQ(list.TrackLength, file.size() - 22);
    EXPECT_EQ(list.Count(), 4);
    EXPECT_EQ(list.Get(3)->Data1, 0x2F);
}

TEST(SmfReader, AnEmptyReadResetsTheNumbers)
{
    MIDI_EVENT_LIST list;
    ASSERT_EQ(Read(list, Smf(Bytes{0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20} + kEnd)).code, SMF_OK);
    ASSERT_EQ(Read(list, Smf(kEnd)).code, SMF_OK);
    EXPECT_EQ(list.Tempo, 0u);
    EXPECT_EQ(list.Numerator, 4);  // as a cleared list
    EXPECT_EQ(list.Count(), 1);
}

TEST(SmfReader, RunningStatusIsReadAndWrittenOut)
{
    MIDI_EVENT_LIST list;
    const Bytes events = {0x00, 0x90, 0x3C, 0x64, 0x00, 0x3C, 0x00};
    ASSERT_EQ(Read(list, Smf(events)).code, SMF_OK);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Get(1)->Status, 0x90);
    EXPECT_EQ(list.Get(1)->Data1, 0x3C);
    EXPECT_EQ(list.Get(1)->Data2, 0x00);
    // Every event is written with its status byte, so the track grows by one.
    EXPECT_EQ(Written(list), Smf({0x00, 0x90, 0x3C, 0x64, 0x00, 0x90, 0x3C, 0x00}));
}

TEST(SmfReader, RunningStatusAcrossMetaAndAfterSysEx)
{
    MIDI_EVENT_LIST list;
    // A meta event leaves the running status; after a SysEx a data byte
    // starts another SysEx whose length prefix begins with it.
    const Bytes events = {0x00, 0xB0, 0x07, 0x64, 0x00, 0xFF, 0x01, 0x01, 'x', 0x00, 0x0A, 0x40,
                          0x00, 0xF0, 0x02, 0x7E, 0xF7, 0x00, 0x02, 0x7F, 0xF7};
    ASSERT_EQ(Read(list, Smf(events)).code, SMF_OK);
    ASSERT_EQ(list.Count(), 5);
    EXPECT_EQ(list.Get(2)->Status, 0xB0);
    EXPECT_EQ(list.Get(2)->Data1, 0x0A);
    EXPECT_EQ(list.Get(4)->Status, 0xF0);
    const Bytes block(list.Get(4)->Block(), list.Get(4)->Block() + list.Get(4)->BlockLength());
    EXPECT_EQ(block, (Bytes{0x02, 0x7F, 0xF7}));
}

TEST(SmfReader, DataBytesAsTheStatusCallsForThem)
{
    MIDI_EVENT_LIST list;
    const Bytes events = {0x00, 0xE0, 0x85, 0x90,   // pitch wheel: masked to 7 bits
                          0x00, 0xB0, 0x85, 0x90,   // controller: as read
                          0x00, 0xD3, 0x40,         // channel pressure: one byte
                          0x00, 0xFF, 0xF8,         // pseudo meta: two bytes, no block
                          0x00, 0xFF, 0xFC};
    ASSERT_EQ(Read(list, Smf(events)).code, SMF_OK);
    ASSERT_EQ(list.Count(), 5);
    EXPECT_EQ(list.Get(0)->Data1, 0x05);
    EXPECT_EQ(list.Get(0)->Data2, 0x10);
    EXPECT_EQ(list.Get(1)->Data1, 0x85);
    EXPECT_EQ(list.Get(1)->Data2, 0x90);
    EXPECT_EQ(list.Get(2)->Data1, 0x40);
    EXPECT_EQ(list.Get(3)->Data1, 0xF8);
    EXPECT_EQ(list.Get(3)->Block(), nullptr);
    // Written back, the pseudo meta is again the two bytes FF F8.
    EXPECT_EQ(Written(list), Smf({0x00, 0xE0, 0x05, 0x10, 0x00, 0xB0, 0x85, 0x90, 0x00, 0xD3, 0x40, 0x00,
                                  0xFF, 0xF8, 0x00, 0xFF, 0xFC}));
}

TEST(SmfReader, EndOfTrackStopsTheReadWhereverTheLengthEnds)
{
    const Bytes events = {0x00, 0x90, 0x3C, 0x64, 0x00, 0xFF, 0x2F, 0x00};
    const Bytes after = {'C', 'A', 'S', 'M'};
    struct Case {
        const char* what;
        int64_t trackLength;
        uint32_t bytesLeft;  // what the length counts after FF 2F 00
    } cases[] = {
        {"length exactly the events", int64_t(events.size()), 0},
        {"length past FF 2F 00", int64_t(events.size()) + 4, 4},
        {"length past the stream's end", int64_t(events.size()) + 100, 100},
        {"length ending right after FF 2F", int64_t(events.size()) - 1, 0},
    };
    for (const Case& c : cases) {
        MIDI_EVENT_LIST list;
        const ReadResult r = Read(list, Smf(events, c.trackLength) + after);
        EXPECT_EQ(r.code, SMF_OK) << c.what;
        EXPECT_EQ(r.position, 22 + events.size()) << c.what;  // right after the 00
        EXPECT_EQ(list.Count(), 2) << c.what;
        EXPECT_EQ(list.TrackLength, uint32_t(c.trackLength)) << c.what;
        EXPECT_EQ(list.BytesLeft, c.bytesLeft) << c.what;
    }
}

// The standard's variable-length quantities have one to four bytes. A
// longer one was taken: a delta time of five bytes wrapped (a negative
// tick) and a save wrote another time. Now it is wrong data, told at its
// last byte; four bytes still read and write back as they were.
TEST(SmfReader, AQuantityOfMoreThanFourBytesIsWrongData)
{
    const struct {
        const char* what;
        Bytes file;
        size_t lastByte;  // the quantity's last byte; 0: the file reads
    } cases[] = {
        // 81 80 80 80 00 at 16h: 2^28 ticks.
        {"delta-time-five-bytes.mid", testpaths::readFile(testpaths::fixturesDir() / "delta-time-five-bytes.mid"),
         0x1A},
        {"a delta of five bytes with zeros ahead", Smf(Bytes{0x80, 0x80, 0x80, 0x80, 0x00, 0x90, 0x3C, 0x64} + kEnd), 26},
        {"a SysEx length of five bytes", Smf(Bytes{0x00, 0xF0, 0x80, 0x80, 0x80, 0x80, 0x02, 0x7E, 0xF7} + kEnd), 28},
        {"a text length of five bytes", Smf(Bytes{0x00, 0xFF, 0x01, 0x80, 0x80, 0x80, 0x80, 0x01, 'x'} + kEnd), 29},
        {"a delta of four bytes", Smf(Bytes{0xFF, 0xFF, 0xFF, 0x7F, 0x90, 0x3C, 0x64} + kEnd), 0},
        {"a SysEx length of four bytes", Smf(Bytes{0x00, 0xF0, 0x80, 0x80, 0x80, 0x02, 0x7E, 0xF7} + kEnd), 0},
    };
    for (const auto& c : cases) {
        MIDI_EVENT_LIST list;
        const ReadResult r = Read(list, c.file);
        if (c.lastByte == 0) {
            EXPECT_EQ(r.code, SMF_OK) << c.what;
            EXPECT_EQ(Written(list), c.file) << c.what;
            continue;
        }
        EXPECT_EQ(r.code, SMF_WRONG_DATA) << c.what;
        EXPECT_EQ(r.position - 1, c.lastByte) << c.what;
        for (int i = 0; i < list.Count(); ++i)
            EXPECT_GE(list.Get(i)->Delta, 0) << c.what;
    }
    MIDI_EVENT_LIST list;
    EXPECT_EQ(Read(list, Smf(Bytes{0xFF, 0xFF, 0xFF, 0x7F, 0x90, 0x3C, 0x64} + kEnd)).code, SMF_OK);
    EXPECT_EQ(list.Get(0)->Delta, 0x0FFFFFFF);

    // The same in a style: the delta time at 1Eh is 8F FF FF FF 7F.
    const Bytes style = testpaths::readFile(testpaths::fixturesDir() / "style-delta-time-five-bytes.sty");
    const ReadResult r = Read(list, style);
    EXPECT_EQ(r.code, SMF_WRONG_DATA);
    EXPECT_EQ(r.position - 1, 0x22u);
}

TEST(SmfReader, AFailedReadKeepsWhatWasRead)
{
    MIDI_EVENT_LIST list;
    const ReadResult r = Read(list, Smf({0x00, 0x90, 0x3C, 0x64, 0x10, 0xF5}));
    EXPECT_EQ(r.code, SMF_UNKNOWN_STATUS);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Get(1)->Delta, 0x10);
    EXPECT_EQ(list.Get(1)->Status, 0xF5);
    EXPECT_EQ(r.position, 22u + 6u);

    // A status byte that was missing leaves the event with status 0.
    ASSERT_EQ(Read(list, Smf({0x00, 0x90, 0x3C, 0x64, 0x05})).code, SMF_MISSING_BYTE);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Get(1)->Status, 0x00);
    EXPECT_EQ(list.Get(1)->Delta, 5);
}

TEST(SmfReader, ReadsFromTheStreamPosition)
{
    MIDI_EVENT_LIST list;
    const Bytes file = Bytes{'j', 'u', 'n', 'k'} + Smf(kEnd);
    TMemStream stream(file);
    stream.SetPosition(4);
    EXPECT_EQ(list.LoadFromStream(stream), SMF_OK);
    EXPECT_EQ(stream.Position(), file.size());
    stream.SetPosition(file.size() + 10);  // nothing after the position
    EXPECT_EQ(list.LoadFromStream(stream), SMF_MISSING_BYTE);
    EXPECT_EQ(stream.Position(), file.size() + 10);
}

TEST(SmfWriter, EventsAndTheirByteSizes)
{
    MIDI_EVENT_LIST list;
    list.Division = 0x01E0;
    AddShort(list, 0x90, 0x3C, 0x64, 0);
    AddShort(list, 0xC1, 0x05, 0x00, 0x7F);
    AddShort(list, 0x80, 0x3C, 0x00, 0x80);
    AddShort(list, 0xE2, 0x00, 0x40, 0x3FFF);
    AddShort(list, 0xB0, 0x07, 0x64, 0x4000);
    AddShort(list, 0xB0, 0x07, 0x64, 0x0FFFFFFF);
    AddShort(list, 0xB0, 0x07, 0x64, 0x1000007F);  // bits above 27 are dropped
    AddSysEx(list, {0x7E, 0x7F, 0x09, 0x01, 0xF7});
    AddMeta(list, 0x2F, {});
    const Bytes expected = Smf({0x00, 0x90, 0x3C, 0x64,
                                0x7F, 0xC1, 0x05,
                                0x81, 0x00, 0x80, 0x3C, 0x00,
                                0xFF, 0x7F, 0xE2, 0x00, 0x40,
                                0x81, 0x80, 0x00, 0xB0, 0x07, 0x64,
                                0xFF, 0xFF, 0xFF, 0x7F, 0xB0, 0x07, 0x64,
                                0x7F, 0xB0, 0x07, 0x64,
                                0x00, 0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7,
                                0x00, 0xFF, 0x2F, 0x00},
                               -1, 0x01E0);
    EXPECT_EQ(Written(list), expected);
    EXPECT_EQ(list.TrackByteSize(), expected.size() - 22);
    uint32_t sum = 0;
    for (int i = 0; i < list.Count(); ++i) sum += list.Get(i)->ByteSize();
    EXPECT_EQ(sum, list.TrackByteSize());

    TMemStream track;
    list.SaveTrackToStream(track);
    EXPECT_EQ(track.Bytes(), Bytes(expected.begin() + 14, expected.end()));

    // Events write themselves one at a time the same way.
    TMemStream one;
    list.Get(2)->WriteToStream(one);
    EXPECT_EQ(one.Bytes(), (Bytes{0x81, 0x00, 0x80, 0x3C, 0x00}));
}

TEST(SmfWriter, AnEmptyListWritesNothing)
{
    MIDI_EVENT_LIST list;
    TMemStream stream;
    list.SaveToStream(stream);
    list.SaveTrackToStream(stream);
    EXPECT_EQ(stream.Size(), 0u);
}

TEST(SmfWriter, EventsWithoutByteFormAreNeverWritten)
{
    // What failed reads leave behind: a status F5 (code 7), a status 0 (a
    // missing status byte) and a meta type the reader does not know (code 6).
    for (const Bytes& events : {Bytes{0x00, 0x90, 0x3C, 0x64, 0x10, 0xF5}, Bytes{0x00, 0x90, 0x3C, 0x64, 0x05},
                                Bytes{0x00, 0x90, 0x3C, 0x64, 0x00, 0xFF, 0x33, 0x00}}) {
        MIDI_EVENT_LIST list;
        EXPECT_NE(Read(list, Smf(events)).code, SMF_OK);
        ASSERT_EQ(list.Count(), 2);
        EXPECT_FALSE(list.Get(1)->HasByteForm());
        EXPECT_EQ(list.Get(1)->ByteSize(), 0u);
        const Bytes written = Written(list);
        EXPECT_EQ(written, Smf({0x00, 0x90, 0x3C, 0x64}));
        MIDI_EVENT_LIST again;
        EXPECT_EQ(Read(again, written).code, SMF_OK);
    }
}

TEST(SmfWriter, AMissingBlockIsWrittenAsAnEmptyOne)
{
    // A meta or SysEx event without a block (a text too long for its dialog,
    // or a failed read) is written with length 0, so the file stays readable.
    MIDI_EVENT_LIST list;
    AddShort(list, 0xFF, 0x01);
    AddShort(list, 0xF0, 0x00);
    const Bytes written = Written(list);
    EXPECT_EQ(written, Smf({0x00, 0xFF, 0x01, 0x00, 0x00, 0xF0, 0x00}, -1, 0));
    MIDI_EVENT_LIST again;
    EXPECT_EQ(Read(again, written).code, SMF_OK);
    EXPECT_EQ(again.Count(), 2);
}

TEST(SmfFile, RealStylesReadAndWriteBackByteForByte)
{
    REQUIRE_STYLES();
    for (const auto& path : testpaths::styleFiles()) {
        const Bytes file = testpaths::readFile(path);
        MIDI_EVENT_LIST list;
        const ReadResult r = Read(list, file);
        ASSERT_EQ(r.code, SMF_OK) << path;
        const size_t midiPart = MidiPartSize(file);
        EXPECT_EQ(r.position, midiPart) << path;
        ASSERT_GE(file.size(), midiPart + 4) << path;
        EXPECT_EQ(std::memcmp(file.data() + r.position, "CASM", 4), 0) << path;
        EXPECT_EQ(Written(list), Bytes(file.begin(), file.begin() + long(midiPart))) << path;

        TMemStream track;
        list.SaveTrackToStream(track);
        EXPECT_EQ(track.Bytes(), Bytes(file.begin() + 14, file.begin() + long(midiPart))) << path;
    }
}

TEST(SmfFile, EveryCutOfARealStyleGivesACode)
{
    REQUIRE_STYLES();
    // Each prefix lives in a buffer of exactly its size, so the sanitizer
    // build sees any read past it. The small style is cut at every offset of
    // its MIDI part; the full-sized one at every offset of its first 4 KB
    // (header, first events) and last 256 bytes (end of track) and at a
    // stride in between, which keeps the sanitizer run short.
    const struct {
        const char* name;
        size_t head, tail, stride;
    } styles[] = {{"fixture_8ea6704.sty", 0, 0, 1}, {"USPop.S591.sst", 4096, 256, 97}};
    for (const auto& style : styles) {
        const Bytes file = testpaths::readFile(testpaths::stylesDir() / style.name);
        ASSERT_GT(file.size(), 22u) << style.name;
        const size_t midiPart = MidiPartSize(file);
        MIDI_EVENT_LIST list;
        for (size_t cut = 0; cut < midiPart;) {
            TMemStream stream(Bytes(file.begin(), file.begin() + long(cut)));
            const int code = list.LoadFromStream(stream);
            ASSERT_NE(code, SMF_OK) << style.name << " cut at " << cut;
            ASSERT_LE(stream.Position(), cut) << style.name << " cut at " << cut;
            const bool nearEdge = cut < style.head || cut + style.tail >= midiPart;
            cut += nearEdge ? 1 : style.stride;
        }
    }
}

TEST(SmfFile, DamagedRealStyleNeverFaults)
{
    REQUIRE_STYLES();
    const Bytes file = testpaths::readFile(testpaths::stylesDir() / "fixture_8ea6704.sty");
    const size_t midiPart = MidiPartSize(file);
    std::mt19937 random(12345);
    MIDI_EVENT_LIST list;
    for (int round = 0; round < 5000; ++round) {
        Bytes damaged(file.begin(), file.begin() + long(midiPart));
        const int changes = 1 + int(random() % 4);
        for (int i = 0; i < changes; ++i) damaged[random() % damaged.size()] = uint8_t(random());
        damaged.resize(damaged.size() - random() % 8);
        TMemStream stream(damaged);
        const int code = list.LoadFromStream(stream);
        ASSERT_LE(stream.Position(), damaged.size());
        ASSERT_TRUE(code == 0 || code == 1 || code == 2 || code == 3 || code == 6 || code == 7 || code == 8);
        // Whatever was read, the writer's output reads back without fault.
        MIDI_EVENT_LIST again;
        const Bytes written = Written(list);
        if (!written.empty()) {
            TMemStream back(written);
            const int backCode = again.LoadFromStream(back);
            ASSERT_TRUE(backCode == SMF_OK || backCode == SMF_WRONG_DATA) << "round " << round;
        }
    }
}

TEST(SmfFile, LoadAndSaveFiles)
{
    testpaths::TempDir dir;
    MIDI_EVENT_LIST list;
    list.Division = 96;
    AddShort(list, 0x90, 0x3C, 0x64);
    AddMeta(list, 0x2F, {});
    const std::string path = (dir / "out.mid").string();
    ASSERT_TRUE(list.SaveToFile(path));
    EXPECT_EQ(testpaths::readFile(path), Written(list));

    MIDI_EVENT_LIST back;
    EXPECT_EQ(back.LoadFromFile(path), SMF_OK);
    EXPECT_EQ(back.Count(), 2);
    EXPECT_EQ(back.Division, 96);

    // The reader's code is passed on, so a broken file does not look loaded.
    testpaths::writeFile(dir / "broken.mid", Smf({0x00, 0x90, 0x3C}));
    EXPECT_EQ(back.LoadFromFile((dir / "broken.mid").string()), SMF_MISSING_BYTE);
    EXPECT_EQ(back.LoadFromFile((dir / "missing.mid").string()), SMF_CANNOT_OPEN);
    EXPECT_FALSE(list.SaveToFile((dir / "no-such-folder" / "x.mid").string()));
}
