// The SysEx comments of a list are worked out in list order, from the same
// start whatever was named before, and leave the model's current types as
// they were.
#include "DataFolders.h"
#include "XgOrderDefinitions.h"
#include "model/EventText.h"
#include "model/MidiEvent.h"
#include "model/XgLookup.h"
#include "services/Xg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

using xgorder::Param;
using xgorder::TypeChange;

struct XgNamingOrderTest : ::testing::Test {
    void SetUp() override
    {
        xgorder::WriteDefinitions(folders.data.path());
        XgData.Load();
        InstallXgLookup();
        ASSERT_EQ(XgData.Effects.Count(), 1);
        variation = XgData.Effects.Get(0);
        ASSERT_EQ(variation->Types.Count(), 3);
    }
    void TearDown() override
    {
        SetXgLookup(nullptr);
        XgData.Close();
    }

    // Rows: 0 a parameter before any type change, 1 a note, 2 type DELAY,
    // 3 and 4 parameters, 5 a note, 6 type HALL, 7 a parameter, 8 an unknown
    // type value, 9 a parameter, 10 a message nobody names.
    void FillList()
    {
        for (const Bytes& body : {Param(1), Bytes{}, TypeChange(3), Param(2), Param(3), Bytes{}, TypeChange(1),
                                  Param(4), TypeChange(0x7F), Param(5), Bytes{0x7D, 0x01, 0xF7}}) {
            if (body.empty()) {
                MIDI_EVENT* note = list.Add();
                note->Status = 0x90;
                note->Data1 = 60;
                note->Data2 = 100;
            } else
                ASSERT_TRUE(list.InsertSysEx(body.data(), uint32_t(body.size()), -1));
        }
    }

    ScratchDataFolders folders;
    XGEFFECT* variation = nullptr;
    MIDI_EVENT_LIST list;
};

}  // namespace

TEST_F(XgNamingOrderTest, CommentsFollowTheTypeChangesBeforeThemInListOrder)
{
    FillList();
    const SYSEX_COMMENTS expected = {
        {0, "VARIATION.ECHO.Lch Delay1=1"},  // the default type until a type change comes
        {2, "VARIATION: DELAY L,C,R"},
        {3, "VARIATION.DELAY L,C,R.Lch Delay=2"},
        {4, "VARIATION.DELAY L,C,R.Lch Delay=3"},
        {6, "VARIATION: HALL"},
        {7, "VARIATION.HALL.Time=4"},
        {8, "VARIATION: 7F00"},  // an unknown type leaves the current one
        {9, "VARIATION.HALL.Time=5"},
    };
    EXPECT_EQ(SysExCommentsInOrder(list), expected);

    // Whatever was named before, and whatever type an effects window holds,
    // the pass starts afresh and gives the window its type back.
    for (int type : {-1, 0, 2}) {
        XGEFFECT_TYPE* held = variation->Types.Get(type);
        variation->CurrentType = held;
        for (int row = list.Count() - 1; row >= 0; --row)
            list.Get(row)->GetValueText();  // named out of order
        variation->CurrentType = held;
        EXPECT_EQ(SysExCommentsInOrder(list), expected) << type;
        EXPECT_EQ(variation->CurrentType, held) << type;
    }

    EXPECT_EQ(FindSysExComment(expected, 3), "VARIATION.DELAY L,C,R.Lch Delay=2");
    for (int row : {-1, 1, 5, 10, 11, 100})
        EXPECT_EQ(FindSysExComment(expected, row), "") << row;
}

TEST_F(XgNamingOrderTest, NestedPassesEachPutBackWhatTheyFound)
{
    XGEFFECT_TYPE* hall = variation->Types.Get(0);
    XGEFFECT_TYPE* delay = variation->Types.Get(2);
    variation->CurrentType = hall;
    {
        const XG_NAMING_PASS outer;
        EXPECT_EQ(variation->CurrentType, nullptr);
        variation->CurrentType = delay;
        {
            const XG_NAMING_PASS inner;
            EXPECT_EQ(variation->CurrentType, nullptr);
            const Bytes param = Param(9);
            EXPECT_EQ(SysExComment(param.data(), uint32_t(param.size())), "VARIATION.ECHO.Lch Delay1=9");
        }
        EXPECT_EQ(variation->CurrentType, delay);
    }
    EXPECT_EQ(variation->CurrentType, hall);

    // Without the model's lookup a pass does nothing at all.
    SetXgLookup(nullptr);
    {
        const XG_NAMING_PASS pass;
        EXPECT_EQ(variation->CurrentType, hall);
    }
    FillList();
    EXPECT_TRUE(SysExCommentsInOrder(list).empty());
}
