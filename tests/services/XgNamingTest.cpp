#include "DataFolders.h"
#include "model/EventText.h"
#include "model/MidiEvent.h"
#include "model/NoteFunc.h"
#include "model/XgLookup.h"
#include "services/Xg.h"
#include "services/XgTables.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

std::string Comment(const Bytes& body)
{
    return SysExComment(body.data(), static_cast<uint32_t>(body.size()));
}

struct XgNamingTest : ::testing::Test {
    void SetUp() override { InstallXgLookup(); }
    void TearDown() override
    {
        XgData.Close();
        SetXgLookup(nullptr);
    }

    // A reverb block with two types and a memory item for any drum note.
    void BuildModel()
    {
        XGEFFECT* reverb = XgData.Effects.Add();
        reverb->Name = "REVERB";
        reverb->H = 0x02, reverb->M = 0x01, reverb->L = 0x00;
        reverb->DefaultType = 0;
        for (auto [value, name] : {std::pair<uint16_t, const char*>{0x0100, "HALL 1"}, {0x0200, "ROOM 1"}}) {
            XGEFFECT_TYPE* type = reverb->Types.Add();
            type->Value = value;
            type->Name = name;
            ASSERT_TRUE(type->Params.Add()->Parse("02 01 02;Reverb Time;LSB;s;0;69;18;0;10;1;0;"));
        }
        ASSERT_TRUE(reverb->CommonParams.Add()->Parse("02 01 0C;Return;LSB;dB;0;127;64;-64;1;1;16;"));
        ASSERT_TRUE(XgData.MemoryItems.Add()->Parse("30 FF 0B;Level;LSB;;0;127;100;0;1;1;DRUM;"));
        ASSERT_TRUE(XgData.MemoryItems.Add()->Parse("08 FE 0B;Volume;LSB;;0;127;100;0;1;1;PART;"));
    }
};

}  // namespace

TEST_F(XgNamingTest, SystemMessagesAndRawTexts)
{
    struct Case {
        Bytes body;
        const char* text;
    } cases[] = {
        {{0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7}, "XG SYSTEM ON"},
        {{0x43, 0x13, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7}, "XG SYSTEM ON: device 3"},
        {{0x43, 0x10, 0x4C, 0x00, 0x00, 0x7F, 0x00, 0xF7}, "ALL PARAMETER RESET"},
        {{0x43, 0x1A, 0x4C, 0x00, 0x00, 0x7F, 0x00, 0xF7}, "ALL PARAMETER RESET: device 10"},
        {{0x43, 0x10, 0x4C, 0x00, 0x00, 0x06, 0x40, 0xF7}, "MASTER TRANSPOSE: 0 Semitones"},
        {{0x43, 0x10, 0x4C, 0x00, 0x00, 0x06, 0x28, 0xF7}, "MASTER TRANSPOSE: -24 Semitones"},
        {{0x43, 0x11, 0x4C, 0x00, 0x00, 0x04, 0x7F, 0xF7}, "MASTER VOLUME: 127: device 1"},
        {{0x43, 0x10, 0x4C, 0x00, 0x00, 0x7D, 0x01, 0xF7}, "DRUM 1 RESET"},
        {{0x43, 0x10, 0x4C, 0x00, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0xF7}, "MASTER TUNE: 0.0  cent"},
        {{0x43, 0x10, 0x4C, 0x00, 0x00, 0x00, 0x00, 0x03, 0x0E, 0x08, 0xF7}, "MASTER TUNE: -2.4  cent"},
        {{0x43, 0x12, 0x4C, 0x00, 0x00, 0x00, 0x00, 0x04, 0x06, 0x04, 0xF7}, "MASTER TUNE: 10.0  cent: device 2"},
        {{0x43, 0x10, 0x4C, 0x00, 0x00, 0x05, 0x00, 0xF7}, "XG MEMORY: [00 00 05]=0"},
        {{0x43, 0x10, 0x4C, 0x01, 0x02, 0x03, 0x02, 0x2C, 0xF7}, "XG MEMORY: [01 02 03]=300"},
        {{0x43, 0x10, 0x4C, 0x00, 0x01, 0x7E, 0x00, 0xF7}, "XG MEMORY: [00 01 7E]=0"},
        {{0x7E, 0x7F, 0x09, 0x01, 0xF7}, ""},  // no catalogue: not named
        {{0x43, 0x30, 0x4C, 0x00, 0x00, 0x7E, 0xF7}, ""},  // a parameter request
    };
    for (const Case& c : cases)
        EXPECT_EQ(Comment(c.body), c.text);
}

TEST_F(XgNamingTest, ShortBodiesAreNeverReadPastTheirEnd)
{
    // Each prefix of a master tune message, copied to a buffer of its own
    // size, so that the sanitizers see any read past the end.
    const Bytes full = {0x43, 0x10, 0x4C, 0x00, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0xF7};
    BuildModel();
    for (size_t n = 0; n < full.size(); ++n) {
        auto body = std::make_unique<uint8_t[]>(n ? n : 1);
        std::copy(full.begin(), full.begin() + static_cast<long>(n), body.get());
        std::string text = SysExComment(body.get(), static_cast<uint32_t>(n));
        if (n < 7) {
            EXPECT_EQ(text, "") << n;
        } else if (n < 10) {
            EXPECT_EQ(text.rfind("XG MEMORY: [00 00 00]=", 0), 0u) << n << " " << text;
        }
    }
    const uint8_t typeChange[] = {0x43, 0x10, 0x4C, 0x02, 0x01, 0x00, 0x01};
    EXPECT_EQ(SysExComment(typeChange, sizeof typeChange), "XG MEMORY: [02 01 00]=1");
    EXPECT_EQ(SysExComment(nullptr, 0), "");
    EXPECT_FALSE(IsXgParamChange(full.data(), 2));
}

TEST_F(XgNamingTest, CatalogueNamesWhatTheModelCannot)
{
    XgData.SysExMessages.Add()->Parse("43,1v,4C,00,00,05,XX,F7");
    XgData.SysExMessages.Get(0)->Name = "Master Attenuator";
    XgData.SysExMessages.Add()->Parse("43,1v,4C,00,00,7E,00,F7");
    XgData.SysExMessages.Get(1)->Name = "On";
    XgData.SysExMessages.Add()->Parse("7E,7F,09,01,F7");
    XgData.SysExMessages.Get(2)->Name = "GM System On";
    EXPECT_EQ(Comment({0x43, 0x10, 0x4C, 0x00, 0x00, 0x05, 0x00, 0xF7}), "Master Attenuator");
    EXPECT_EQ(Comment({0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7}), "XG SYSTEM ON");  // the model first
    EXPECT_EQ(Comment({0x7E, 0x7F, 0x09, 0x01, 0xF7}), "GM System On");
    EXPECT_EQ(Comment({0x7E, 0x7F, 0x09, 0x01}), "");
}

TEST_F(XgNamingTest, EffectTypesParametersAndMemoryItems)
{
    BuildModel();
    XGEFFECT* reverb = XgData.Effects.Get(0);
    // Parameters follow the type last described before them.
    EXPECT_EQ(Comment({0x43, 0x10, 0x4C, 0x02, 0x01, 0x02, 0x12, 0xF7}), "REVERB.HALL 1.Reverb Time=1.8 s");
    EXPECT_EQ(Comment({0x43, 0x10, 0x4C, 0x02, 0x01, 0x00, 0x02, 0x00, 0xF7}), "REVERB: ROOM 1");
    EXPECT_EQ(reverb->CurrentType, reverb->GetType(1));
    EXPECT_EQ(Comment({0x43, 0x10, 0x4C, 0x02, 0x01, 0x02, 0x12, 0xF7}), "REVERB.ROOM 1.Reverb Time=1.8 s");
    EXPECT_EQ(Comment({0x43, 0x15, 0x4C, 0x02, 0x01, 0x00, 0x7F, 0x0A, 0xF7}), "REVERB: 7F0A");
    EXPECT_EQ(reverb->CurrentType, reverb->GetType(1));  // an unknown type changes nothing
    EXPECT_EQ(Comment({0x43, 0x10, 0x4C, 0x02, 0x01, 0x0C, 0x46, 0xF7}), "REVERB.ROOM 1.Return=6 dB");
    EXPECT_EQ(Comment({0x43, 0x10, 0x4C, 0x02, 0x01, 0x0C, 0x01, 0x46, 0xF7}), "REVERB.ROOM 1.Return=198");

    reverb->CurrentType = nullptr;
    reverb->DefaultType = -1;
    EXPECT_EQ(Comment({0x43, 0x10, 0x4C, 0x02, 0x01, 0x02, 0x12, 0xF7}), "REVERB.Unknown.Reverb Time=1.8 s");

    EXPECT_EQ(Comment({0x43, 0x10, 0x4C, 0x30, 0x24, 0x0B, 0x64, 0xF7}), "DRUM.Level=100 (note " + NoteName(36) + ")");
    EXPECT_EQ(Comment({0x43, 0x10, 0x4C, 0x08, 0x03, 0x0B, 0x64, 0xF7}), "PART.Volume=100 (Part 3)");
}

TEST_F(XgNamingTest, EventListReachesTheModel)
{
    XgData.SysExMessages.Add()->Parse("7E,7F,09,01,F7");
    XgData.SysExMessages.Get(0)->Name = "GM System On";
    XgData.SysExMessages.Get(0)->Enabled = false;
    const uint8_t gmOn[] = {0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7};
    SetXgLookup(nullptr);
    EXPECT_EQ(EventValueText(0xF0, 0, 0, gmOn, sizeof gmOn), "");  // nothing installed yet
    InstallXgLookup();
    EXPECT_EQ(EventValueText(0xF0, 0, 0, gmOn, sizeof gmOn), "GM System On");

    MIDI_EVENT_LIST list;
    ASSERT_TRUE(list.InsertSysEx(gmOn + 1, sizeof gmOn - 1, 0));
    EXPECT_TRUE(list.Get(0)->IsDisabledSysEx());
    EXPECT_FALSE(list.Get(0)->IsNonOtsSysEx());

    XGEFFECT* reverb = XgData.Effects.Add();
    reverb->H = 0x02, reverb->M = 0x01;
    reverb->CommonParams.Add()->Parse("02 01 0C;Return;LSB;;0;127;64;0;1;1;16;");
    const uint8_t type[] = {0x43, 0x10, 0x4C, 0x02, 0x01, 0x00, 0x01, 0x00, 0xF7};
    const uint8_t ret[] = {0x43, 0x11, 0x4C, 0x02, 0x01, 0x0C, 0x40, 0xF7};
    const uint8_t chorus[] = {0x43, 0x10, 0x4C, 0x02, 0x01, 0x20, 0x41, 0x00, 0xF7};
    list.InsertSysEx(type, sizeof type, -1);
    list.InsertSysEx(ret, sizeof ret, -1);
    list.InsertSysEx(chorus, sizeof chorus, -1);
    EXPECT_EQ(list.DeleteXgParams(reverb, 255), 2);
    EXPECT_EQ(list.Count(), 2);
}

TEST(XgNamingStyles, EverySysExEventInTheStylesIsNamed)
{
    REQUIRE_STYLES();
    ScratchDataFolders folders;
    for (const char* name : {"xgtables.ini", "xgmemory.ini", "xgreverb.ini", "xgchorus.ini", "xgvariation.ini",
                             "xgsys.ini"})
        fs::copy_file(testpaths::dataDir() / name, folders.program / name);
    XgData.Load();
    InstallXgLookup();
    int sysex = 0;
    for (const fs::path& file : testpaths::styleFiles()) {
        MIDI_EVENT_LIST list;
        list.LoadFromFile(file.string());
        for (int i = 0; i < list.Count(); ++i) {
            const MIDI_EVENT* event = list.Get(i);
            if (event->Status != 0xF0)
                continue;
            ++sysex;
            std::string comment = EventValueText(0xF0, 0, 0, event->Block(), event->BlockLength());
            std::string data = EventDataText(0xF0, 0, 0, event->Block(), event->BlockLength());
            if (IsXgParamChange(event->Body(), event->BodyLength()))
                EXPECT_FALSE(comment.empty()) << file.filename() << " " << data;
            else  // a message neither the model nor the catalogue knows shows its bytes
                EXPECT_TRUE(!comment.empty() || !data.empty()) << file.filename();
        }
    }
    EXPECT_GT(sysex, 0);
    SetXgLookup(nullptr);
    XgData.Close();
}
