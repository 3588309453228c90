// The queries the windows put to an event list.
#include <gtest/gtest.h>

#include "SmfTestUtil.h"
#include "model/XgLookup.h"

using namespace smftest;

namespace {

// A SysEx catalogue and effect model standing in for the XG model.
class FakeXg : public XgLookup {
public:
    bool FindSysExTemplate(const uint8_t* body, size_t length, SysExTemplateFlags& flags) const override
    {
        if (length >= 1 && body[0] == 0x7E) {  // "universal" messages: disabled
            flags.Enabled = false;
            flags.EnabledInOts = true;
            return true;
        }
        if (length >= 1 && body[0] == 0x41) {  // Roland messages: not in OTS
            flags.Enabled = true;
            flags.EnabledInOts = false;
            return true;
        }
        return false;
    }
    bool EffectOwnsAddress(const XGEFFECT* effect, uint32_t address) const override
    {
        // The reverb block: base 02 01 00 and its parameters 02 01 02..0F.
        return effect == reverb && (address & 0xFFFF) == 0x0102 && (address >> 16) <= 0x0F &&
               (address >> 16) != 0x01;
    }
    const XGEFFECT* reverb = reinterpret_cast<const XGEFFECT*>(this);
};

struct LookupInstalled {
    explicit LookupInstalled(const XgLookup& lookup) { SetXgLookup(&lookup); }
    ~LookupInstalled() { SetXgLookup(nullptr); }
};

Bytes XgParam(uint8_t device, uint8_t h, uint8_t m, uint8_t l, uint8_t value = 0)
{
    return {0x43, uint8_t(0x10 | device), 0x4C, h, m, l, value, 0xF7};
}

}  // namespace

TEST(EventListQueries, FindBank)
{
    MIDI_EVENT_LIST list;
    AddShort(list, 0xB0, 0, 1);     // 0: bank MSB of channel 1, further back
    AddShort(list, 0xB1, 32, 9);    // 1: other channel
    AddShort(list, 0xB0, 0, 8);     // 2
    AddShort(list, 0xB0, 32, 3);    // 3
    AddShort(list, 0x90, 60, 100);  // 4
    AddShort(list, 0xC0, 5);        // 5
    AddShort(list, 0xB1, 0, 7);     // 6
    AddShort(list, 0xC1, 5);        // 7: only controller 0 before it on channel 2

    uint8_t msb = 99, lsb = 99;
    EXPECT_TRUE(list.FindBank(5, msb, lsb));
    EXPECT_EQ(msb, 8);
    EXPECT_EQ(lsb, 3);
    // Controller 32 of channel 2 is found further back, so both are there.
    EXPECT_TRUE(list.FindBank(7, msb, lsb));
    EXPECT_EQ(msb, 7);
    EXPECT_EQ(lsb, 9);

    MIDI_EVENT_LIST only;
    AddShort(only, 0xB2, 0, 4);
    AddShort(only, 0xC2, 1);
    EXPECT_FALSE(only.FindBank(1, msb, lsb));
    EXPECT_EQ(msb, 4);
    EXPECT_EQ(lsb, 0);
    EXPECT_FALSE(only.FindBank(0, msb, lsb));  // no program change
    EXPECT_EQ(msb, 0);
    EXPECT_FALSE(only.FindBank(7, msb, lsb));
}

TEST(EventListQueries, SetBankInsertsTheMissingControllers)
{
    MIDI_EVENT_LIST list;
    AddShort(list, 0x90, 60, 100, 10);
    AddShort(list, 0xC3, 5, 0, 20);
    list.SetBank(1, (2 << 7) | 7);
    ASSERT_EQ(list.Count(), 4);
    const struct {
        uint8_t status, d1, d2;
        int32_t delta;
    } expected[] = {{0x90, 60, 100, 10}, {0xB3, 32, 7, 0}, {0xB3, 0, 2, 0}, {0xC3, 5, 0, 20}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(list.Get(i)->Status, expected[i].status) << i;
        EXPECT_EQ(list.Get(i)->Data1, expected[i].d1) << i;
        EXPECT_EQ(list.Get(i)->Data2, expected[i].d2) << i;
        EXPECT_EQ(list.Get(i)->Delta, expected[i].delta) << i;
    }
    EXPECT_EQ(list.ChangeCounter, 2u);

    // With both present only their values change, and modified follows.
    list.Get(1)->Modified = 0;
    list.Get(2)->Modified = 0;
    list.SetBank(3, (5 << 7) | 7);
    EXPECT_EQ(list.Count(), 4);
    EXPECT_EQ(list.Get(2)->Data2, 5);
    EXPECT_EQ(list.Get(2)->Modified, 1);
    EXPECT_EQ(list.Get(1)->Modified, 0);

    // Nothing for an event that is no channel message or is missing.
    AddMarker(list, "x");
    list.SetBank(4, 1);
    list.SetBank(40, 1);
    EXPECT_EQ(list.Count(), 5);
}

TEST(EventListQueries, ChannelInfoOfTheWholeList)
{
    MIDI_EVENT_LIST list;
    AddShort(list, 0xB0, 0, 8);
    AddShort(list, 0xB0, 32, 1);
    AddShort(list, 0xC0, 33);
    for (int i = 0; i < 3; ++i) AddShort(list, 0x90, 60, 100);
    AddShort(list, 0x90, 64, 0);  // velocity 0 counts
    AddShort(list, 0x80, 64, 0);
    AddShort(list, 0xC5, 7);      // channel 6: a program, no notes
    AddShort(list, 0xB5, 7, 100);
    CHANNEL_INFO items[16];
    items[3].PartType = 9;
    list.GetChannelInfo(items);
    EXPECT_EQ(items[0].Used, 1);
    EXPECT_EQ(items[0].BankMsb, 8);
    EXPECT_EQ(items[0].BankLsb, 1);
    EXPECT_EQ(items[0].Program, 33);
    EXPECT_EQ(items[0].NoteOns, 4u);
    EXPECT_EQ(items[0].MeanHits, 2u);
    EXPECT_EQ(items[0].MaxHits, 3u);
    EXPECT_EQ(items[0].MeanNote, 61);  // (3 * 61 + 1 * 65) / 4 - 1
    EXPECT_EQ(items[0].ProgramIndex, 0u);
    EXPECT_EQ(items[5].Used, 0);
    EXPECT_EQ(items[5].Program, 7);
    EXPECT_EQ(items[5].MeanNote, 255);
    EXPECT_EQ(items[3].Program, 255);
    EXPECT_EQ(items[3].PartType, 0);
}

TEST(EventListQueries, NoteHistogram)
{
    MIDI_EVENT_LIST list;
    AddShort(list, 0x91, 60, 100);
    AddShort(list, 0x92, 60, 100);
    AddShort(list, 0x92, 62, 100);
    AddShort(list, 0xC4, 1);
    AddMarker(list, "Main A");
    NOTE_STAT stat;
    CHANNEL_SET set;
    list.NoteHistogram(2, stat, set);
    EXPECT_EQ(stat.Total(), 2u);
    EXPECT_EQ(ChannelSetText(set), "2, 3, 5");
    list.NoteHistogram(255, stat, set);
    EXPECT_EQ(stat.Count[60], 2u);
    EXPECT_EQ(stat.Total(), 3u);
}

TEST(EventListQueries, SectionChannelInfo)
{
    MIDI_EVENT_LIST list;
    AddMarker(list, "SFF2");           // 0
    AddShort(list, 0xC0, 1);           // 1
    AddMarker(list, "SInt");           // 2
    AddShort(list, 0xB1, 0, 3);        // 3: a bank select alone does not use a channel
    AddMarker(list, "Main A");         // 4
    AddShort(list, 0xB2, 0, 8);        // 5
    AddShort(list, 0xB2, 32, 2);       // 6
    AddShort(list, 0xC2, 48);          // 7
    AddMarker(list, "my own marker");  // 8: does not end the section
    AddShort(list, 0x93, 60, 100);     // 9
    AddMarker(list, "Fill In AA");     // 10
    AddShort(list, 0x94, 60, 100);     // 11

    CHANNEL_INFO items[16];
    list.GetSectionChannelInfo(items, "SFF2");
    EXPECT_EQ(items[0].Used, 1);
    EXPECT_EQ(items[0].Program, 1);
    EXPECT_EQ(items[1].Used, 0);
    EXPECT_EQ(items[1].BankMsb, 3);
    EXPECT_EQ(items[2].Used, 0);  // the walk ended at "Main A"

    list.GetSectionChannelInfo(items, "Main A");
    EXPECT_EQ(items[0].Used, 0);
    EXPECT_EQ(items[2].Used, 1);
    EXPECT_EQ(items[2].Program, 48);
    EXPECT_EQ(items[2].ProgramIndex, 7u);
    EXPECT_EQ(items[2].BankMsb, 8);
    EXPECT_EQ(items[2].BankMsbIndex, 5u);
    EXPECT_EQ(items[2].BankLsbIndex, 6u);
    EXPECT_EQ(items[3].Used, 1);
    EXPECT_EQ(items[3].NoteOns, 1u);
    EXPECT_EQ(items[3].MeanNote, 255);  // not worked out for a section
    EXPECT_EQ(items[4].Used, 0);

    list.GetSectionChannelInfo(items, "Intro D");
    EXPECT_EQ(items[2].Used, 0);
    EXPECT_EQ(items[2].Program, 255);

    // The used flags alone run to the next marker of any text.
    EXPECT_TRUE(list.GetSectionChannels(items, "Main A"));
    EXPECT_EQ(items[2].Used, 1);
    EXPECT_EQ(items[3].Used, 0);
    EXPECT_FALSE(list.GetSectionChannels(items, "Main B"));
    EXPECT_EQ(items[2].Used, 0);
}

TEST(EventListQueries, MarkersAndTexts)
{
    MIDI_EVENT_LIST list;
    AddMeta(list, 0x03, TextBytes("Main A"));  // a track name, not a marker
    AddMarker(list, "SFF1");
    AddMarker(list, "Main A");
    AddMarker(list, "main a");
    AddMarker(list, "Fill In DD");
    AddMarker(list, "Ending E");
    AddMeta(list, 0x08, TextBytes("Name"));  // program name: not searched as text
    AddMeta(list, 0x07, TextBytes("Cue"));
    EXPECT_EQ(list.FindMarker("Main A"), 2);
    EXPECT_EQ(list.FindMarker("Verse"), -1);
    EXPECT_EQ(list.FindText("Main A"), 0);
    EXPECT_EQ(list.FindText("Cue"), 7);
    EXPECT_EQ(list.FindText("Name"), -1);

    EXPECT_EQ(list.DeleteForeignMarkers(), 2);
    EXPECT_EQ(list.Count(), 6);
    EXPECT_EQ(list.FindMarker("main a"), -1);
    EXPECT_EQ(list.FindMarker("Ending E"), -1);
    EXPECT_EQ(list.FindMarker("Fill In DD"), 3);
    EXPECT_EQ(list.ChangeCounter, 2u);
}

TEST(EventListQueries, XgParameterChanges)
{
    MIDI_EVENT_LIST list;
    AddSysEx(list, XgParam(0, 0x02, 0x01, 0x00, 1));  // 0: reverb type, device 1
    AddSysEx(list, XgParam(1, 0x02, 0x01, 0x02));     // 1: reverb parameter, device 2
    AddSysEx(list, XgParam(0, 0x02, 0x01, 0x02));     // 2
    AddSysEx(list, XgParam(0, 0x02, 0x01, 0x20));     // 3: not a reverb parameter
    AddSysEx(list, {0x43, 0x00, 0x4C, 0x02, 0x01, 0x02, 0x00, 0xF7});  // 4: bulk dump, not a change
    AddShort(list, 0x90, 60, 100);                   // 5

    const uint32_t address = 0x02 | (0x01 << 8) | (0x02 << 16);
    EXPECT_EQ(list.FindXgParam(0, address, 0), 2);
    EXPECT_EQ(list.FindXgParam(1, address, 0), 1);
    EXPECT_EQ(list.FindXgParam(1, address, 2), -1);
    EXPECT_EQ(list.FindXgParam(0, 0x000102, 0), 0);

    // Without an XG model nothing belongs to an effect.
    EXPECT_EQ(list.DeleteXgParams(nullptr, 255), 0);
    FakeXg xg;
    EXPECT_EQ(list.DeleteXgParams(xg.reverb, 255), 0);

    LookupInstalled installed(xg);
    EXPECT_EQ(list.DeleteXgParams(xg.reverb, 0), 2);
    ASSERT_EQ(list.Count(), 4);
    EXPECT_EQ(list.FindXgParam(1, address, 0), 0);
    EXPECT_EQ(list.DeleteXgParams(xg.reverb, 255), 1);
    EXPECT_EQ(list.Count(), 3);
}

TEST(EventListQueries, SysExCatalogueFlags)
{
    MIDI_EVENT_LIST list;
    MIDI_EVENT* universal = AddSysEx(list, {0x7E, 0x7F, 0x09, 0x01, 0xF7});
    MIDI_EVENT* roland = AddSysEx(list, {0x41, 0x10, 0x42, 0x12, 0xF7});
    MIDI_EVENT* xg = AddSysEx(list, XgParam(0, 0, 0, 0x7E));
    MIDI_EVENT* text = AddMeta(list, 0x01, {0x7E});
    EXPECT_FALSE(universal->IsDisabledSysEx());  // the default lookup finds nothing

    FakeXg fake;
    LookupInstalled installed(fake);
    EXPECT_TRUE(universal->IsDisabledSysEx());
    EXPECT_FALSE(universal->IsNonOtsSysEx());
    EXPECT_FALSE(roland->IsDisabledSysEx());
    EXPECT_TRUE(roland->IsNonOtsSysEx());
    EXPECT_FALSE(xg->IsDisabledSysEx());
    EXPECT_FALSE(text->IsDisabledSysEx());

    Bytes longBody(257, 0x7E);
    longBody.back() = 0xF7;
    EXPECT_FALSE(AddSysEx(list, longBody)->IsDisabledSysEx());  // bodies above 256 bytes are not looked up
}

TEST(EventListQueries, InsertSysEx)
{
    MIDI_EVENT_LIST list;
    AddShort(list, 0x90, 60, 100);
    const Bytes body = XgParam(0, 0, 0, 0x7E);
    EXPECT_FALSE(list.InsertSysEx(body.data(), 0, 0));
    EXPECT_TRUE(list.InsertSysEx(body.data(), uint32_t(body.size()), 0));
    ASSERT_EQ(list.Count(), 2);
    const MIDI_EVENT* e = list.Get(0);
    EXPECT_EQ(e->Status, 0xF0);
    EXPECT_EQ(Bytes(e->Block(), e->Block() + e->BlockLength()), Block(body));
    EXPECT_EQ(list.ChangeCounter, 1u);

    const Bytes big(200, 0x11);
    EXPECT_TRUE(list.InsertSysEx(big.data(), 200, 99));  // appended, two-byte prefix
    EXPECT_EQ(list.Get(2)->DataStart(), 2u);
    EXPECT_EQ(list.Get(2)->DataLength(), 200u);

    const Bytes huge(DataBufferSize, 0x11);
    EXPECT_FALSE(list.InsertSysEx(huge.data(), uint32_t(huge.size()), 0));
    EXPECT_EQ(list.Count(), 3);
}
