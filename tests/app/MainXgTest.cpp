// The main window and the XG effects window: the "XG Effects ..." command,
// an XG parameter change opened in the grid, inserting into the style and
// the window's close and reopen around a reload of the XG model; the event
// list editor's same commands and its taking the window over.
#include "AppTestSupport.h"

#include "app/UMain.h"
#include "events/UFMidiEdit.h"
#include "services/Xg.h"
#include "ui/EventGridModel.h"
#include "ui/Keyboard.h"
#include "ui/SysExToolHost.h"
#include "ui/XgOwner.h"
#include "xg/UFSysExMsg.h"
#include "xg/UFViewDefault.h"
#include "xg/UFXg.h"
#include "xg/UFrEffect.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QListWidget>
#include <QPointer>
#include <QTabWidget>

namespace {

using Bytes = std::vector<uint8_t>;

// Fixture with a started main window. Every test runs with the modifier query answering
// NoModifier, set after the window starts and cleared before it closes.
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
        // Closing and destroying the main window must leave the global FormXg empty.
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
        // Copies at most 256 bytes of the event's data; the returned length sizes the result.
        const uint32_t length = window->StyleEvents->Get(index)->GetSysExData(body, sizeof body);
        return Bytes(body, body + length);
    }
    // The effect at the packed address 0x02, 0x01, 0x00, the same three bytes the test messages
    // carry right after 0x4C.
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
    // A second trigger brings up the same window rather than a new one.
    window->mXGEffects->trigger();
    EXPECT_EQ(FormXg, first);
}

TEST_F(MainXgTest, OpeningAnXgParameterChangeShowsItsEffectTypeDeviceAndValues)
{
    Insert({0x43, 0x12, 0x4C, 0x02, 0x01, 0x00, 0x01, 0x00, 0xF7}, 0);  // reverb "HALL 1", device 2
    Insert({0x43, 0x12, 0x4C, 0x02, 0x01, 0x0C, 0x50, 0xF7}, 1);        // its return level 80
    // The grid is rebuilt so it has rows for the events just inserted before a row is chosen.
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
    // The second message's parameter is both read into the model as 80 and marked in the frame.
    EXPECT_TRUE(frame->Knobs.IsParamMarked(returnLevel));
}

// Current row 1 is the XG On body. Inserting puts the new type change and parameter before it, and
// removing takes the same two out again.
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
    // The 100 shows up as 0x64 in the inserted body checked below.
    FormXg->ShowParamEvent(returnLevel, 100);
    FormXg->ButtonInsertMidiClick();
    ASSERT_EQ(window->StyleEvents->Count(), 4);
    const Bytes type = {0x43, 0x10, 0x4C, 0x02, 0x01, 0x00, 0x01, 0x00, 0xF7};
    EXPECT_EQ(BodyAt(1), type);
    EXPECT_EQ(BodyAt(2), (Bytes{0x43, 0x10, 0x4C, 0x02, 0x01, 0x0C, 0x64, 0xF7}));
    EXPECT_EQ(BodyAt(3), (Bytes{0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7}));
    FormXg->ButtonRemoveMidiClick();
    EXPECT_EQ(window->StyleEvents->Count(), 2);

    // Deletes the event at the XG On body's address, leaving only the GM On.
    window->DeleteXgParamEvents(0, PackXgAddress(0x00, 0x00, 0x7E));
    EXPECT_EQ(window->StyleEvents->Count(), 1);
}

// A window of another owner: the grid of a window that takes XG messages
// gets its own XG effects window; any other window's grid opens its dialog.
class TOtherXgOwner : public QWidget, public TXgOwner {
public:
    // A bare XG owner whose callbacks do nothing; it only lets ShowSysExInTool treat the widget as
    // one that takes XG messages.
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
    // A widget that is no XG owner: the call returns false and no XG window opens.
    EXPECT_FALSE(SysExTools().ShowSysExInTool(&plain, list, 0));
    EXPECT_EQ(FormXg, nullptr);

    window->mXGEffects->trigger();
    TOtherXgOwner editor;
    // The owner gets a window of its own, even though the main window's window is already open.
    EXPECT_TRUE(SysExTools().ShowSysExInTool(&editor, list, 0));
    ASSERT_NE(FormXg, nullptr);
    TFormXg* editorsWindow = FormXg;
    EXPECT_EQ(editorsWindow->Owner, &editor);
    // Closed and freed here, while the stack-local editor it points at still exists.
    editorsWindow->close();
    delete editorsWindow;
}

// With no window open, OnXgReload(0) opens nothing and OnXgReload(1) opens one. With a window
// open, 0 reopens it on its first page, with one tab per effect of the reloaded model.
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

// Message bodies shared by the editor and SysEx tests below.
const Bytes kGmOn = {0x7E, 0x7F, 0x09, 0x01, 0xF7};
const Bytes kXgOn = {0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7};
const Bytes kReverbType = {0x43, 0x13, 0x4C, 0x02, 0x01, 0x00, 0x01, 0x10, 0xF7};

// The event list editor as the XG effects window's owner.
class EditorXgTest : public MainXgTest {
protected:
    // The editor is destroyed before the main window, its parent, is closed and destroyed.
    void TearDown() override
    {
        editor.reset();
        MainXgTest::TearDown();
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
        // Empty for a missing event or one without a body, so the comparison fails instead of
        // reading through null.
        return event && event->Body() ? Bytes(event->Body(), event->Body() + event->BodyLength()) : Bytes{};
    }

    std::unique_ptr<TFormMidiEditor> editor;
};

TEST_F(EditorXgTest, XgEffectsCommandOpensTheEditorsWindowWhichInsertsBeforeItsCurrentRow)
{
    OpenEditor({kGmOn, kXgOn});
    ASSERT_TRUE(editor->mXG->isEnabled());
    EXPECT_TRUE(editor->mSysEx->isEnabled()) << "the SysEx message window is in the program";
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
    // The reverb type whose value matches the two bytes kReverbType carries just before its end
    // byte.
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
    // Deletion is deferred; sending the queued DeferredDelete events completes it, so the QPointer
    // turns null only now.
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

// The main window's XG window, taken over by the editor, waits for its
// deletion while the main window closes and frees the XG model: its frames
// let go of the effects first (its deletion read a freed effect before).
TEST_F(EditorXgTest, AClosedXgWindowOfTheMainWindowOutlivesTheModel)
{
    window->mXGEffects->trigger();
    QPointer<TFormXg> mainsWindow = FormXg;
    ASSERT_TRUE(mainsWindow);
    OpenEditor({kReverbType});
    editor->SetGridRow(0);
    editor->EditCurrentEvent();
    ASSERT_NE(FormXg, mainsWindow.data());
    ASSERT_TRUE(mainsWindow) << "its deletion is still queued";
    window->close();
    ASSERT_TRUE(mainsWindow);
    // Every frame of the old window has let go of its effect by the time the main window has
    // closed.
    for (int page = 0; page < mainsWindow->PageControl1->count(); ++page)
        EXPECT_EQ(mainsWindow->FrameAt(page)->Effect, nullptr) << page;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(mainsWindow);
}

// The main window and the SysEx message window.
class MainSysExTest : public MainXgTest {
protected:
    // Every answer scripted with ThenResult must have been used; after the base TearDown, the main
    // window's close must also have left no SysEx window.
    void TearDown() override
    {
        EXPECT_TRUE(dialogs.answers.empty());
        MainXgTest::TearDown();
        EXPECT_EQ(FormSysExMsg, nullptr);
    }
    TScriptedDialogs dialogs;
};

TEST_F(MainSysExTest, SysExMessagesOpensANewWindowAfterTheOpenOneAsked)
{
    ASSERT_TRUE(window->mSysEx->isEnabled());
    window->mSysEx->trigger();
    ASSERT_NE(FormSysExMsg, nullptr);
    EXPECT_EQ(FormSysExMsg->Owner, window.get());
    // Marks the open window's catalogue as changed so the second trigger has to ask; answering No
    // lets it replace the window with a fresh, unchanged one.
    FormSysExMsg->CatalogueChanged = true;
    dialogs.ThenResult(mrNo);
    window->mSysEx->trigger();
    ASSERT_NE(FormSysExMsg, nullptr);
    EXPECT_FALSE(FormSysExMsg->CatalogueChanged);
    EXPECT_EQ(dialogs.shown, (std::vector<std::string>{"FormYesNo"}));
}

TEST_F(MainSysExTest, ACataloguedEventOpensTheSysExWindowOnItsTemplate)
{
    // The catalogue entry the XG On body matches; the window must open with that entry's row
    // selected.
    const SYSEX_MSG* xgOn = XgData.SysExMessages.FindMatch(kXgOn.data(), kXgOn.size());
    ASSERT_NE(xgOn, nullptr);
    Insert(kGmOn, 0);
    Insert(kXgOn, 1);
    window->RefreshEventGrid();
    window->SetEventGridRow(1);
    window->EditCurrentEvent();
    ASSERT_NE(FormSysExMsg, nullptr);
    EXPECT_EQ(FormSysExMsg->SelectedCatalogueRow(), XgData.SysExMessages.IndexOf(xgOn));
    // A catalogued message opens the SysEx window, not the XG effects window.
    EXPECT_EQ(FormXg, nullptr);
}

// Reload and the main window's close each ask once about the changed catalogue and then close the
// SysEx window; reload also closes the default-values window.
TEST_F(MainSysExTest, TheMainWindowsCloseAndTheReloadCloseTheWindowAfterItsQuestions)
{
    window->mSysEx->trigger();
    FormSysExMsg->CatalogueChanged = true;
    // FormViewDefault is a global, created here by hand with the main window as parent so that the
    // reload has one to close.
    FormViewDefault = new TFormViewDefault(window.get(), XgData.Effects.Get(0));
    FormViewDefault->show();
    dialogs.ThenResult(mrNo);
    window->OnXgReload(0);
    EXPECT_EQ(FormSysExMsg, nullptr);
    EXPECT_EQ(FormViewDefault, nullptr);

    window->mSysEx->trigger();
    FormSysExMsg->CatalogueChanged = true;
    dialogs.ThenResult(mrNo);
    window->close();
    EXPECT_EQ(FormSysExMsg, nullptr);
    EXPECT_EQ(dialogs.shown, (std::vector<std::string>{"FormYesNo", "FormYesNo"}));
}

}  // namespace
