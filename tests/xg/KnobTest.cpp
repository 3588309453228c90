#include "XgTestSupport.h"
#include "xg/UFrParam.h"

#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(Knob, TickSpacingFollowsTheRange)
{
    const struct {
        int max;
        int ticks;
    } cases[] = {{20, 1}, {21, 2}, {40, 2}, {41, 4}, {80, 4}, {100, 5}, {127, 6}, {128, 6}, {129, 2}, {16383, 327}};
    for (const auto& c : cases)
        EXPECT_EQ(TFrameParam::TickInterval(0, c.max), c.ticks) << "0.." << c.max;
}

class KnobLed : public ::testing::Test {
protected:
    void SetUp() override
    {
        AddTestParam(params_, 0x02, "Time", 0, 127, 64);
        knobs_.Parent = &panel_;
        knob_ = knobs_.AddParam(params_.Get(0), false);
    }
    void ClickLed() { QTest::mouseClick(knob_->Led1, Qt::LeftButton); }

    TYPE_PARAM_LIST params_;
    QWidget panel_;
    TFrameParam_LIST knobs_;
    TFrameParam* knob_ = nullptr;
};

TEST_F(KnobLed, ClicksAtTheDefaultToggleTheMark)
{
    EXPECT_EQ(knob_->LedColor(), TFrameParam::kPlainColor);
    ClickLed();
    EXPECT_EQ(knob_->LedColor(), TFrameParam::kMarkedColor);
    EXPECT_TRUE(knobs_.IsParamMarked(params_.Get(0)));
    EXPECT_EQ(params_.Get(0)->Value, 64);
    ClickLed();
    EXPECT_EQ(knob_->LedColor(), TFrameParam::kPlainColor);
    EXPECT_FALSE(knobs_.IsParamMarked(params_.Get(0)));
}

TEST_F(KnobLed, AValueAwayFromTheDefaultLightsAndAClickBringsItBack)
{
    knob_->TrackBar1->setValue(100);
    EXPECT_EQ(params_.Get(0)->Value, 100);
    EXPECT_EQ(knob_->LedColor(), TFrameParam::kMarkedColor);
    ClickLed();
    EXPECT_EQ(params_.Get(0)->Value, 64);
    EXPECT_EQ(knob_->LedColor(), TFrameParam::kPlainColor);
    EXPECT_FALSE(knob_->IsMarked());
}

TEST_F(KnobLed, MiddleClickReturnsTheDefaultAndKeepsTheUserMark)
{
    ClickLed();  // user mark at the default
    knob_->TrackBar1->setValue(20);
    QTest::mouseClick(knob_->TrackBar1, Qt::MiddleButton);
    EXPECT_EQ(params_.Get(0)->Value, 64);
    EXPECT_EQ(knob_->LedColor(), TFrameParam::kMarkedColor);
}

TEST(KnobList, SixKnobsIn350PixelsMakeThreeColumns)
{
    TYPE_PARAM_LIST params;
    QWidget panel;
    TFrameParam_LIST knobs;
    knobs.Parent = &panel;
    for (int i = 0; i < 6; ++i)
        knobs.AddParam(AddTestParam(params, uint8_t(i), "P", 0, 127, 0), false);
    knobs.Arrange(350);
    const int h = TFrameParam::kHeight;
    const QPoint expected[] = {{0, 0}, {104, 0}, {208, 0}, {0, h + 4}, {104, h + 4}, {208, h + 4}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(knobs.Get(i)->pos(), expected[i]) << i;
        EXPECT_FALSE(knobs.Get(i)->isHidden());
    }
    EXPECT_EQ(knobs.IndexOf(params.Get(4)), 4);
    knobs.Delete(0);
    EXPECT_EQ(knobs.IndexOf(params.Get(0)), -1);
}

} // namespace
