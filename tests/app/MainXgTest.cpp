// The main window and the XG effects window: the "XG Effects ..." command,
// an XG parameter change opened in the grid, inserting into the style and
// the window's close and reopen around a reload of the XG model.
#include "AppTestSupport.h"

#include "app/UMain.h"
#include "services/Xg.h"
#include "ui/EventGridModel.h"
#include "ui/Keyboard.h"
#include "ui/SysExToolHost.h"
#include "ui/XgOwner.h"
#include "xg/UFXg.h"
#include "xg/UFrEffect.h"

#include <QAction>
#include <QComboBox>
#include <QListWidget>
#include <QTabWidget>

namespace {

using Bytes = std::vector<uint8_t>;

class MainXgTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        window = StartMainWindow();
        SetModifierQuery([] { return Qt::NoModifier; });
    }
    void TearDown() override
    {
        SetModifierQuery({});
        window->close();
        window.reset();
        EXPECT_EQ(FormXg, nullptr);
        AppTest::TearDown();
    }
    void Insert(const Bytes& body, int index)
    {
        window->StyleEvents->InsertSysEx(body.data(), uint32_t(body.size()), index);
    }
    Bytes BodyAt(int index) const
    {
        uint8_t body[256];
        const uint32_t length = window->StyleEvents->Get(index)->GetSysExData(body, sizeof body);
        return Bytes(body, body + length);
    }
    XGEFFECT* Reverb() const { return XgData.FindEffectByAddress(PackXgAddress(0x02, 0x01, 0x00)); }

    std::unique_ptr<TMain> window;
};

TEST_F(MainXgTest, XgEffectsCommandOpensTheWindowWithOneTabPerEffect)
{
    ASSERT_TRUE(window->mXGEffects->isEnabled());
    window->mXGEffects->trigger();
    ASSERT_NE(FormXg, nullptr);
    EXPECT_EQ(FormXg->Owner, window.get());
    EXPECT_EQ(FormXg->PageControl1->count(), XgData.Effects.Count());
    TFormXg* first = FormXg;
    window->mXGEffects->trigger();
    EXPECT_EQ(FormXg, first);
}

TEST_F(MainXgTest, OpeningAnXgParameterChangeShowsItsEffectTypeDeviceAndValues)
{
    Insert({0x43, 0x12, 0x4C, 0x02, 0x01, 0x00, 0x01, 0x00, 0xF7}, 0);  // reverb "HALL 1", device 2
    Insert({0x43, 0x12, 0x4C, 0x02, 0x01, 0x0C, 0x50, 0xF7}, 1);        // its return level 80
    window->RefreshEventGrid();
    window->SetEventGridRow(0);
    window->EditCurrentEvent();
    ASSERT_NE(FormXg, nullptr);
    EXPECT_EQ(FormXg->ComboBoxDevice->currentIndex(), 2);
    TFrameEffect* frame = FormXg->ActiveFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->Effect, Reverb());
    EXPECT_EQ(frame->TypeName(), "HALL 1");
    TYPE_PARAM* returnLevel = Reverb()->CommonParams.FindByAddress(PackXgAddress(0x02, 0x01, 0x0C));
    ASSERT_NE(returnLevel, nullptr);
    EXPECT_EQ(returnLevel->Value, 80);
    EXPECT_TRUE(frame->Knobs.IsParamMarked(returnLevel));
}

TEST_F(MainXgTest, InsertAndRemoveActOnTheStyleAroundTheCurrentRow)
{
    Insert({0x7E, 0x7F, 0x09, 0x01, 0xF7}, 0);
    Insert({0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7}, 1);
    window->RefreshEventGrid();
    window->SetEventGridRow(1);
    window->mXGEffects->trigger();
    TFrameEffect* frame = FormXg->ActiveFrame();
    frame->ListBoxTypeNames->setCurrentRow(1);
    frame->ListBoxTypeNamesClick();
    TYPE_PARAM* returnLevel = Reverb()->CommonParams.FindByAddress(PackXgAddress(0x02, 0x01, 0x0C));
    FormXg->ShowParamEvent(returnLevel, 100);
    FormXg->ButtonInsertMidiClick();
    ASSERT_EQ(window->StyleEvents->Count(), 4);
    const Bytes type = {0x43, 0x10, 0x4C, 0x02, 0x01, 0x00, 0x01, 0x00, 0xF7};
    EXPECT_EQ(BodyAt(1), type);
    EXPECT_EQ(BodyAt(2), (Bytes{0x43, 0x10, 0x4C, 0x02, 0x01, 0x0C, 0x64, 0xF7}));
    EXPECT_EQ(BodyAt(3), (Bytes{0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7}));
    FormXg->ButtonRemoveMidiClick();
    EXPECT_EQ(window->StyleEvents->Count(), 2);

    window->DeleteXgParamEvents(0, PackXgAddress(0x00, 0x00, 0x7E));
    EXPECT_EQ(window->StyleEvents->Count(), 1);
}

// A window of another owner: the grid of a window that takes XG messages
// gets its own XG effects window; any other window's grid opens its dialog.
class TOtherXgOwner : public QWidget, public TXgOwner {
public:
    bool InsertSysExAtCurrentRow(const uint8_t*, uint32_t) override { return false; }
    void SelectNextRow() override {}
    void DeleteXgBlockEvents(const XGEFFECT*) override {}
    void DeleteXgParamEvents(int, uint32_t) override {}
};

TEST_F(MainXgTest, OtherGridsGetTheWindowOnlyWhenTheyTakeXgMessages)
{
    MIDI_EVENT_LIST list;
    const Bytes returnLevel = {0x43, 0x10, 0x4C, 0x02, 0x01, 0x0C, 0x50, 0xF7};
    list.InsertSysEx(returnLevel.data(), uint32_t(returnLevel.size()), 0);
    QWidget plain;
    EXPECT_FALSE(SysExTools().ShowSysExInTool(&plain, list, 0));
    EXPECT_EQ(FormXg, nullptr);

    window->mXGEffects->trigger();
    TOtherXgOwner editor;
    EXPECT_TRUE(SysExTools().ShowSysExInTool(&editor, list, 0));
    ASSERT_NE(FormXg, nullptr);
    TFormXg* editorsWindow = FormXg;
    EXPECT_EQ(editorsWindow->Owner, &editor);
    editorsWindow->close();
    delete editorsWindow;
}

TEST_F(MainXgTest, ReloadClosesAndReopensTheWindow)
{
    window->OnXgReload(0);
    EXPECT_EQ(FormXg, nullptr);
    window->OnXgReload(1);
    ASSERT_NE(FormXg, nullptr);
    FormXg->PageControl1->setCurrentIndex(2);
    window->OnXgReload(0);
    ASSERT_NE(FormXg, nullptr);
    EXPECT_EQ(FormXg->PageControl1->currentIndex(), 0);
    EXPECT_EQ(FormXg->PageControl1->count(), XgData.Effects.Count());
}

}  // namespace
