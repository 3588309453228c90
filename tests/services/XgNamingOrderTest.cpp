// Naming passes start afresh whatever was named before and leave the
// model's current types as they were.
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

    ScratchDataFolders folders;
    XGEFFECT* variation = nullptr;
};

}  // namespace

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
    const Bytes param = Param(9);
    EXPECT_EQ(SysExComment(param.data(), uint32_t(param.size())), "");
}
