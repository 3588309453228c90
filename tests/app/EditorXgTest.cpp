// The event list editor and the XG effects window: its "XG Effects ..."
// command, an XG parameter change opened in its grid, inserting into its
// list and taking the window over from the main window.
#include "AppTestSupport.h"

#include "app/UMain.h"
#include "events/UFMidiEdit.h"
#include "services/Xg.h"
#include "ui/Keyboard.h"
#include "xg/UFXg.h"
#include "xg/UFrEffect.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QListWidget>
#include <QPointer>

namespace {

using Bytes = std::vector<uint8_t>;

const Bytes kGmOn = {0x7E, 0x7F, 0x09, 0x01, 0xF7};
const Bytes kXgOn = {0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7};
const Bytes kReverbType = {0x43, 0x13, 0x4C, 0x02, 0x01, 0x00, 0x01, 0x10, 0xF7};

class EditorXgTest : public AppTest {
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
        editor.reset();
        window->close();
        window.reset();
        EXPECT_EQ(FormXg, nullptr);
        AppTest::TearDown();
    }
    // An editor over the bodies, shown beside the main window.
    void OpenEditor(const std::vector<Bytes>& bodies)
    {
        MIDI_EVENT_LIST list;
        for (const Bytes& body : bodies)
            list.InsertSysEx(body.data(), uint32_t(body.size()), list.Count());
        editor = std::make_unique<TFormMidiEditor>(window.get());
        editor->SetEvents(list);
        editor->show();
    }
    Bytes EditorBodyAt(int index) const
    {
        const MIDI_EVENT* event = editor->Events.Get(index);
        return event && event->Body() ? Bytes(event->Body(), event->Body() + event->BodyLength()) : Bytes{};
    }
    XGEFFECT* Reverb() const { return XgData.FindEffectByAddress(PackXgAddress(0x02, 0x01, 0x00)); }

    std::unique_ptr<TMain> window;
    std::unique_ptr<TFormMidiEditor> editor;
};

TEST_F(EditorXgTest, XgEffectsCommandOpensTheEditorsWindowWhichInsertsBeforeItsCurrentRow)
{
    OpenEditor({kGmOn, kXgOn});
    ASSERT_TRUE(editor->mXG->isEnabled());
    EXPECT_FALSE(editor->mSysEx->isEnabled()) << "no SysEx message window yet";
    editor->SetGridRow(1);
    editor->mXG->trigger();
    ASSERT_NE(FormXg, nullptr);
    EXPECT_EQ(FormXg->Owner, editor.get());
    EXPECT_EQ(FormXg->PageControl1->count(), XgData.Effects.Count());

    TFrameEffect* frame = FormXg->ActiveFrame();
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->Effect, Reverb());
    frame->ListBoxTypeNames->setCurrentRow(1);
    frame->ListBoxTypeNamesClick();
    FormXg->ButtonInsertMidiClick();
    ASSERT_EQ(editor->Events.Count(), 3);
    EXPECT_EQ(EditorBodyAt(0), kGmOn);
    EXPECT_EQ(EditorBodyAt(1), (Bytes{0x43, 0x10, 0x4C, 0x02, 0x01, 0x00, 0x01, 0x00, 0xF7}));
    EXPECT_EQ(EditorBodyAt(2), kXgOn);
    EXPECT_EQ(window->StyleEvents->Count(), 0) << "the style is not the owner";

    FormXg->ButtonRemoveMidiClick();
    EXPECT_EQ(editor->Events.Count(), 2);
}

TEST_F(EditorXgTest, TypeChangeOpenedInTheGridShowsEffectTypeAndDevice)
{
    ASSERT_NE(Reverb(), nullptr);
    XGEFFECT_TYPE* type = Reverb()->FindTypeByValue(0x0110);
    ASSERT_NE(type, nullptr);
    OpenEditor({kReverbType});
    editor->SetGridRow(0);
    editor->EditCurrentEvent();
    ASSERT_NE(FormXg, nullptr);
    EXPECT_EQ(FormXg->Owner, editor.get());
    EXPECT_EQ(FormXg->ComboBoxDevice->currentIndex(), 3);
    TFrameEffect* frame = FormXg->ActiveFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->Effect, Reverb());
    EXPECT_EQ(frame->TypeName(), type->Name);
    EXPECT_EQ(Reverb()->CurrentType, type);
}

TEST_F(EditorXgTest, EditorTakesTheWindowOverFromTheMainWindow)
{
    window->mXGEffects->trigger();
    QPointer<TFormXg> mainsWindow = FormXg;
    ASSERT_TRUE(mainsWindow);
    EXPECT_EQ(mainsWindow->Owner, window.get());

    // "XG Effects ..." leaves a window of another owner alone.
    OpenEditor({kReverbType});
    editor->mXG->trigger();
    EXPECT_EQ(FormXg, mainsWindow.data());

    // Opening a type change takes it over: closed and replaced.
    editor->SetGridRow(0);
    editor->EditCurrentEvent();
    ASSERT_NE(FormXg, nullptr);
    EXPECT_NE(FormXg, mainsWindow.data());
    EXPECT_EQ(FormXg->Owner, editor.get());
    EXPECT_EQ(FormXg->ComboBoxDevice->currentIndex(), 3);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(mainsWindow) << "the main window's XG window is gone";

    // A parameter change shows the window as it is, device box untouched.
    FormXg->ComboBoxDevice->setCurrentIndex(5);
    TFormXg* editorsWindow = FormXg;
    const Bytes returnLevel = {0x43, 0x10, 0x4C, 0x02, 0x01, 0x0C, 0x50, 0xF7};
    editor->Events.InsertSysEx(returnLevel.data(), uint32_t(returnLevel.size()), 1);
    editor->RefreshEventGrid();
    editor->SetGridRow(1);
    editor->EditCurrentEvent();
    EXPECT_EQ(FormXg, editorsWindow);
    EXPECT_EQ(FormXg->ComboBoxDevice->currentIndex(), 5);
}

}  // namespace
