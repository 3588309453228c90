#include "model/EventText.h"
#include "model/MidiEvent.h"
#include "model/MidiNameLookup.h"
#include "model/XgLookup.h"

#include "TestPaths.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A data block: the variable-length length, then the body.
std::vector<uint8_t> Block(const std::vector<uint8_t>& body)
{
    std::vector<uint8_t> block;
    uint32_t n = static_cast<uint32_t>(body.size());
    std::vector<uint8_t> prefix{static_cast<uint8_t>(n & 0x7F)};
    while (n >>= 7)
        prefix.insert(prefix.begin(), static_cast<uint8_t>(0x80 | (n & 0x7F)));
    block = prefix;
    block.insert(block.end(), body.begin(), body.end());
    return block;
}

struct Event {
    uint8_t status, data1, data2;
    std::vector<uint8_t> block;
};

std::string Value(const Event& e)
{
    return EventValueText(e.status, e.data1, e.data2, e.block.data(), static_cast<uint32_t>(e.block.size()));
}

std::string Data(const Event& e)
{
    return EventDataText(e.status, e.data1, e.data2, e.block.data(), static_cast<uint32_t>(e.block.size()));
}

std::string Hex(const Event& e)
{
    return EventHexText(e.status, e.data1, e.block.data(), static_cast<uint32_t>(e.block.size()));
}

class FakeNames : public MIDI_NAME_LOOKUP {
public:
    std::string ControllerName(int number) const override { return number == 7 ? "7 Volume" : "c" + std::to_string(number); }
    std::string PatchName(int bank, int program) const override
    {
        return bank == 129 ? "Bank129/" + std::to_string(program) : std::string();
    }
};

}  // namespace

TEST(EventText, ValueTexts)
{
    struct Case {
        Event event;
        const char* text;
    } cases[] = {
        {{0x90, 60, 100, {}}, "C3  v=100"},
        {{0x81, 61, 0, {}}, "C#3 v=0"},
        {{0xC0, 5, 0, {}}, "Patch 5"},
        {{0xE0, 0x00, 0x40, {}}, "v=8192"},
        {{0xA0, 60, 1, {}}, ""},
        {{0xD0, 60, 0, {}}, ""},
        {{0xFF, 0x00, 0, Block({0x00, 0x05})}, "v=5"},
        {{0xFF, 0x00, 0, Block({0x05})}, ""},
        {{0xFF, 0x51, 0, Block({0x07, 0xA1, 0x20})}, "BPM=120"},
        {{0xFF, 0x51, 0, Block({0x00, 0x00, 0x00})}, ""},
        {{0xFF, 0x51, 0, {}}, ""},
        {{0xFF, 0x58, 0, Block({4, 2, 24, 8})}, "TS=4/4 Met=24 MC"},
        {{0xFF, 0x58, 0, Block({6, 3, 36, 8})}, "TS=6/8 Met=36 MC"},
        {{0xFF, 0x59, 0, Block({0xF9, 0x01})}, "7 flats, Min"},
        {{0xFF, 0x59, 0, Block({0x00, 0x00})}, "Key of C, Maj"},
        {{0xFF, 0x59, 0, Block({0x08, 0x00})}, "?, Maj"},
        {{0xFF, 0x59, 0, Block({0x02, 0x01})}, "2 sharps, Min"},
        {{0xFF, 0x54, 0, Block({1, 2, 3, 4, 5})}, "1:2:3:4:5"},
        {{0xFF, 0x01, 0, Block(std::vector<uint8_t>(200, 'a'))}, "Len=200"},
        {{0xFF, 0x06, 0, Block({'M', 'a', 'i', 'n'})}, "Len=4"},
        {{0xFF, 0x7F, 0, Block({0x43, 0x7B, 0x00})}, "Len=3"},
        {{0xFF, 0x20, 0, Block({0x09})}, "v=9"},
        {{0xFF, 0x21, 0, Block({})}, ""},
        {{0xFF, 0x2F, 0, Block({})}, ""},
        {{0xFF, 0x08, 0, Block({'x'})}, ""},
        {{0xFF, 0xF8, 0, {}}, ""},
        // A sequence number whose prefix claims more bytes than the block has.
        {{0xFF, 0x00, 0, {0x82, 0x00, 0x05}}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Value(c.event), c.text) << std::hex << int(c.event.status) << " " << int(c.event.data1);
}

TEST(EventText, ControllerAndPatchNamesComeThroughTheLookUp)
{
    Event volume{0xB0, 7, 100, {}};
    Event other{0xB3, 2, 1, {}};
    EXPECT_EQ(Value(volume), "7=100");  // nothing installed: the number
    EXPECT_EQ(EventPatchName(0xC0, 0x85, 1, 1), "Patch 5");
    EXPECT_EQ(EventPatchName(0x90, 5, 0, 0), "");

    FakeNames names;
    SetMidiNameLookup(&names);
    EXPECT_EQ(Value(volume), "7 Volume=100");
    EXPECT_EQ(Value(other), "c2=1");
    EXPECT_EQ(EventPatchName(0xC0, 3, 1, 1), "Bank129/3");
    EXPECT_EQ(EventPatchName(0xC0, 3, 0, 0), "Patch 3");
    SetMidiNameLookup(nullptr);
    EXPECT_EQ(Value(volume), "7=100");
}

TEST(EventText, TypeHexAndDataTexts)
{
    Event tempo{0xFF, 0x51, 0, Block({0x07, 0xA1, 0x20})};
    EXPECT_EQ(EventTypeName(0xFF, 0x51), "Tempo");
    EXPECT_EQ(Hex(tempo), "FF 51 03");
    EXPECT_EQ(Data(tempo), "07 A1 20");
    EXPECT_EQ(Hex(Event{0xFF, 0xF8, 0, {}}), "FF F8");
    EXPECT_EQ(EventTypeName(0xFF, 0xF8), "MIDI Clock");
    EXPECT_EQ(EventTypeName(0xFF, 0x0A), "");
    EXPECT_EQ(EventTypeName(0xF7, 0), "");
    EXPECT_EQ(EventTypeName(0xD3, 0), "Chanel after-toch");
    EXPECT_EQ(EventTypeName(0xFF, 0x54), "SMTPE Offset");

    std::vector<uint8_t> longBody(200, 'x');
    EXPECT_EQ(Hex(Event{0xFF, 0x01, 0, Block(longBody)}), "FF 01 81 48");

    Event note{0x93, 0x3C, 0x64, {}};
    EXPECT_EQ(Hex(note), "93");
    EXPECT_EQ(Data(note), "3C 64");
    EXPECT_EQ(Data(Event{0xC2, 0x05, 0, {}}), "05");
    EXPECT_EQ(Data(Event{0xD2, 0x7F, 0, {}}), "7F");

    Event sysex{0xF0, 0, 0, Block({0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7})};
    EXPECT_EQ(Data(sysex), "43 10 4C 00 00 7E 00 F7");
    EXPECT_EQ(EventDataHex(sysex.block.data(), static_cast<uint32_t>(sysex.block.size()), true),
              "43,10,4C,00,00,7E,00,F7");
    EXPECT_EQ(EventDataHex(nullptr, 0, false), "");

    // Text events end at a zero byte; others show nothing.
    EXPECT_EQ(Data(Event{0xFF, 0x06, 0, Block({'M', 'a', 0, 'x'})}), "Ma");
    EXPECT_EQ(Data(Event{0xFF, 0x03, 0, {}}), "");
    EXPECT_EQ(Data(Event{0xFF, 0xF8, 0, {}}), "");
    EXPECT_EQ(Data(Event{0xF7, 0, 0, Block({0x01})}), "");
}

namespace {

// Names what the XG side would name, and records which questions were put.
class FakeXg : public XgLookup {
public:
    std::string describe, name, raw;
    mutable std::string asked;
    std::string DescribeXgParamChange(const uint8_t*, size_t) const override { asked += "d"; return describe; }
    std::string FindSysExName(const uint8_t*, size_t) const override { asked += "n"; return name; }
    std::string DescribeRawXgParamChange(const uint8_t*, size_t) const override { asked += "r"; return raw; }
};

MIDI_EVENT SysExEvent(const std::vector<uint8_t>& body)
{
    MIDI_EVENT event;
    event.Status = 0xF0;
    std::vector<uint8_t> block = Block(body);
    event.SetData(block.data(), static_cast<uint32_t>(block.size()));
    return event;
}

}  // namespace

TEST(EventText, XgParameterChangeBodies)
{
    const uint8_t change[] = {0x43, 0x1F, 0x4C, 0x02, 0x01, 0x00, 0x01, 0xF7};
    const uint8_t request[] = {0x43, 0x30, 0x4C, 0x02, 0x01, 0x00, 0xF7};
    EXPECT_TRUE(IsXgParamChange(change, sizeof change));
    EXPECT_FALSE(IsXgParamChange(request, sizeof request));
    EXPECT_FALSE(IsXgParamChange(change, 2));
}

TEST(EventText, SysExEventsAreNamedByTheXgSide)
{
    MIDI_EVENT xgOn = SysExEvent({0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7});
    MIDI_EVENT gmOn = SysExEvent({0x7E, 0x7F, 0x09, 0x01, 0xF7});
    EXPECT_EQ(xgOn.GetValueText(), "");  // nothing installed names nothing

    FakeXg xg;
    SetXgLookup(&xg);
    struct Case {
        const char *describe, *name, *raw;
        const MIDI_EVENT* event;
        const char *text, *asked;
    } cases[] = {
        {"XG System On", "catalogue", "raw", &xgOn, "XG System On", "d"},
        {"", "catalogue", "raw", &xgOn, "catalogue", "dn"},
        {"", "", "raw", &xgOn, "raw", "dnr"},
        {"", "", "", &xgOn, "", "dnr"},
        {"never", "GM System On", "never", &gmOn, "GM System On", "n"},
        {"never", "", "never", &gmOn, "", "n"},
    };
    for (const Case& c : cases) {
        xg.describe = c.describe;
        xg.name = c.name;
        xg.raw = c.raw;
        xg.asked.clear();
        EXPECT_EQ(c.event->GetValueText(), c.text);
        EXPECT_EQ(xg.asked, c.asked);
    }
    MIDI_EVENT empty;
    empty.Status = 0xF0;
    xg.asked.clear();
    EXPECT_EQ(empty.GetValueText(), "");
    EXPECT_EQ(xg.asked, "");
    SetXgLookup(nullptr);
}

TEST(EventText, EventMembersShowTheirFields)
{
    MIDI_EVENT tempo;
    tempo.Status = 0xFF;
    tempo.Data1 = 0x51;
    std::vector<uint8_t> block = Block({0x07, 0xA1, 0x20});
    tempo.SetData(block.data(), static_cast<uint32_t>(block.size()));
    EXPECT_EQ(tempo.GetTypeName(), "Tempo");
    EXPECT_EQ(tempo.GetHexText(), "FF 51 03");
    EXPECT_EQ(tempo.GetDataText(), "07 A1 20");
    EXPECT_EQ(tempo.GetDataHex(true), "07,A1,20");
    EXPECT_EQ(tempo.GetValueText(), "BPM=120");
    EXPECT_EQ(tempo.GetPatchName(0, 0), "");

    MIDI_EVENT program;
    program.Status = 0xC1;
    program.Data1 = 12;
    EXPECT_EQ(program.GetTypeName(), "Program (patch) change");
    EXPECT_EQ(program.GetValueText(), "Patch 12");
    EXPECT_EQ(program.GetPatchName(0, 0), "Patch 12");
}

TEST(EventText, EveryEventOfRealStylesHasItsTexts)
{
    REQUIRE_STYLES();
    int loaded = 0;
    for (const auto& path : testpaths::styleFiles()) {
        MIDI_EVENT_LIST list;
        if (list.LoadFromFile(path.string()) != SMF_OK)
            continue;
        ++loaded;
        int markers = 0, tempos = 0;
        for (int i = 0; i < list.Count(); ++i) {
            const MIDI_EVENT& e = *list.Get(i);
            std::string type = e.GetTypeName();
            std::string value = e.GetValueText();
            e.GetHexText();
            e.GetDataText();
            e.GetDataHex(false);
            if (e.Status == 0xFF && e.Data1 == 0x06) {
                ++markers;
                EXPECT_EQ(e.GetDataText(), e.BodyText());
            }
            if (e.Status == 0xFF && e.Data1 == 0x51) {
                ++tempos;
                EXPECT_EQ(value.compare(0, 4, "BPM="), 0) << path;
            }
            if ((e.Status & 0xF0) == 0x90) {
                EXPECT_NE(value.find(" v="), std::string::npos);
            }
            if (e.Status >= 0x80 && e.Status <= 0xF0) {
                EXPECT_FALSE(type.empty()) << path << " " << i;
            }
        }
        EXPECT_GT(markers, 0) << path;
        EXPECT_GT(tempos, 0) << path;
    }
    EXPECT_GE(loaded, 5);
}
