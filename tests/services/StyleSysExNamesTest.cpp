// Every SysEx message the real styles hold gets a name from the shipped XG
// definitions, unless public documentation leaves it undescribed.
#include "DataFolders.h"
#include "model/EventText.h"
#include "model/MemStream.h"
#include "model/MidiEvent.h"
#include "model/NoteFunc.h"
#include "model/Ots.h"
#include "model/XgLookup.h"
#include "services/Xg.h"
#include "services/XgSysEx.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

std::string HexText(const Bytes& body)
{
    std::string text;
    char pair[4];
    for (uint8_t byte : body) {
        std::snprintf(pair, sizeof pair, "%02X ", byte);
        text += pair;
    }
    if (!text.empty())
        text.pop_back();
    return text;
}

// The first comment each distinct body got, in the order the grid names them.
using BodyNames = std::map<Bytes, std::string>;

void NameSysEx(const MIDI_EVENT_LIST& list, BodyNames& names)
{
    for (int i = 0; i < list.Count(); ++i) {
        const MIDI_EVENT* event = list.Get(i);
        if (event->Status != 0xF0 || !event->Body())
            continue;
        Bytes body(event->Body(), event->Body() + event->BodyLength());
        std::string text = SysExComment(body.data(), static_cast<uint32_t>(body.size()));
        names.emplace(std::move(body), std::move(text));
    }
}

// The style's MIDI part, then each OTS track, each named from a freshly
// loaded model, as a window opening the list would.
void NameStyle(const fs::path& style, BodyNames& names)
{
    TMemStream stream;
    ASSERT_TRUE(stream.LoadFromFile(style.string()));
    MIDI_EVENT_LIST part;
    ASSERT_EQ(part.LoadFromStream(stream), SMF_OK);
    XgData.Load();
    NameSysEx(part, names);

    const std::string ots = "OTSc";
    const auto& bytes = stream.Bytes();
    auto at = std::search(bytes.begin(), bytes.end(), ots.begin(), ots.end());
    if (at == bytes.end())
        return;
    stream.SetPosition(static_cast<size_t>(at - bytes.begin()));
    OTS_Track_LIST tracks;
    ASSERT_TRUE(tracks.Read(stream));
    for (int t = 0; t < tracks.Count(); ++t) {
        MIDI_EVENT_LIST track;
        ASSERT_EQ(OtsTrackToEventList(*tracks.Get(t), part.Division, track), SMF_OK);
        XgData.Load();
        NameSysEx(track, names);
    }
}

// Messages the real styles hold that no public document describes, as
// catalogue templates, each with the reason it stays unnamed.
struct Undocumented {
    const char* templateText;
    const char* reason;
} const kUndocumented[] = {
    {"43,1X,52,28,XX,XX,XX,F7", "Yamaha model 52: no public data list describes it"},
    {"43,1X,52,28,XX,XX,XX,XX,XX,F7", "Yamaha model 52: no public data list describes it"},
    {"43,73,01,50,XX,XX,XX,XX,F7",
     "Clavinova-common group 50: the data lists publish only sub-group 11 (preset voice depths); "
     "the styles use sub-groups 04, 05, 07 and 08"},
    {"43,73,39,11,00,46,00,F7", "Clavinova model 39, command 46: not in the public data lists"},
    {"43,76,1A,10,01,01,01,01,01,01,01,01,F7", "Yamaha model 76: no public data list describes it"},
};

bool IsUndocumented(const Bytes& body)
{
    for (const Undocumented& entry : kUndocumented) {
        SYSEX_MSG pattern;
        if (pattern.Parse(entry.templateText) && pattern.Matches(body.data(), static_cast<uint32_t>(body.size())))
            return true;
    }
    return false;
}

bool IsRawText(const std::string& text)
{
    static const std::regex bareType(".*: [0-9A-F]{4}");
    return text.empty() || text.rfind("XG MEMORY: [", 0) == 0 || std::regex_match(text, bareType);
}

struct StyleSysExNamesTest : ::testing::Test {
    ScratchDataFolders folders;
    void SetUp() override
    {
        for (const auto& entry : fs::directory_iterator(testpaths::dataDir()))
            if (entry.path().extension() == ".ini")
                fs::copy_file(entry.path(), folders.program / entry.path().filename());
        InstallXgLookup();
    }
    void TearDown() override
    {
        XgData.Close();
        SetXgLookup(nullptr);
    }
};

}  // namespace

TEST_F(StyleSysExNamesTest, EveryDocumentedMessageOfTheRealStylesIsNamed)
{
    REQUIRE_STYLES();
    BodyNames names;
    for (const fs::path& style : testpaths::styleFiles()) {
        SCOPED_TRACE(style.filename().string());
        NameStyle(style, names);
    }
    ASSERT_FALSE(names.empty());
    for (const auto& [body, text] : names) {
        if (!IsUndocumented(body))
            EXPECT_FALSE(IsRawText(text)) << HexText(body) << " -> \"" << text << "\"";
    }
}

TEST_F(StyleSysExNamesTest, ShippedDefinitionsNameTheCommonMessages)
{
    XgData.Load();
    struct Case {
        Bytes body;
        std::string text;
    } cases[] = {
        {{0x43, 0x10, 0x4C, 0x30, 0x24, 0x02, 0x6D, 0xF7}, "DRUM SETUP 1.Level=109 (note " + NoteName(0x24) + ")"},
        {{0x43, 0x10, 0x4C, 0x31, 0x2A, 0x05, 0x21, 0xF7}, "DRUM SETUP 2.Reverb Send=33 (note " + NoteName(0x2A) + ")"},
        {{0x43, 0x10, 0x4C, 0x08, 0x02, 0x72, 0x46, 0xF7}, "MULTI PART.EQ Bass Gain=6 dB (Part 2)"},
        {{0x43, 0x10, 0x4C, 0x08, 0x03, 0x76, 0x10, 0xF7}, "MULTI PART.EQ Bass Frequency=125 Hz (Part 3)"},
        {{0x43, 0x10, 0x4C, 0x08, 0x00, 0x1E, 0x40, 0xF7}, "MULTI PART.MW Filter Control=0 cent (Part 0)"},
        {{0x43, 0x10, 0x4C, 0x0A, 0x01, 0x40, 0x54, 0xF7}, "MULTI PART.MW Offset Level Control=20 (Part 1)"},
        {{0x43, 0x10, 0x4C, 0x03, 0x01, 0x00, 0x49, 0x00, 0xF7}, "INSERTION 2: DISTORTION"},
        {{0x43, 0x10, 0x4C, 0x03, 0x01, 0x02, 0x28, 0xF7}, "INSERTION 2.DISTORTION.Drive=40"},
        {{0x43, 0x10, 0x4C, 0x02, 0x01, 0x20, 0x41, 0x05, 0xF7}, "CHORUS: GM CHORUS 3"},
        {{0x43, 0x10, 0x4C, 0x02, 0x01, 0x00, 0x01, 0x00, 0xF7}, "REVERB: HALL 1"},
        {{0x43, 0x10, 0x4C, 0x02, 0x01, 0x05, 0x0D, 0xF7}, "REVERB.HALL 1.HPF Cutoff=90 Hz"},
        {{0x43, 0x10, 0x4C, 0x02, 0x01, 0x05, 0x00, 0xF7}, "REVERB.HALL 1.HPF Cutoff=Thru"},
        {{0x43, 0x10, 0x4C, 0x02, 0x01, 0x06, 0x3C, 0xF7}, "REVERB.HALL 1.LPF Cutoff=Thru"},
        {{0x43, 0x10, 0x4C, 0x02, 0x01, 0x06, 0x22, 0xF7}, "REVERB.HALL 1.LPF Cutoff=1.0 kHz"},
        {{0x7E, 0x7F, 0x09, 0x01, 0xF7}, "GM System On"},
        {{0x7E, 0x10, 0x09, 0x01, 0xF7}, "GM System On"},
        {{0x7E, 0x7F, 0x09, 0x02, 0xF7}, "GM System Off"},
        {{0x7E, 0x00, 0x09, 0x03, 0xF7}, "GM2 System On"},
        {{0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7}, "GS Reset"},
        {{0x41, 0x7F, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7}, "GS Reset"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SysExComment(c.body.data(), static_cast<uint32_t>(c.body.size())), c.text) << HexText(c.body);
}
