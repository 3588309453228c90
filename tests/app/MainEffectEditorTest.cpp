// The effect definition editor with the main window: a new effect made in
// the XG effects window, saved in the editor and shown on a tab of its own
// after the reload; and a reload that first closes an open editor.
#include "AppTestSupport.h"

#include "app/UFInpText.h"
#include "app/UMain.h"
#include "services/FastIni.h"
#include "services/Func.h"
#include "services/Xg.h"
#include "ui/Keyboard.h"
#include "xg/UFEffectEdit.h"
#include "xg/UFXg.h"
#include "xg/UFrEffect.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <filesystem>
#include <fstream>

namespace {

class MainEffectEditorTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        window = StartMainWindow();
        window->mXGEffectsClick();
        ASSERT_NE(FormXg, nullptr);
    }
    void TearDown() override
    {
        delete FormEffectEditor;
        window->close();
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(FormXg, nullptr);
        EXPECT_EQ(FormEffectEditor, nullptr);
        AppTest::TearDown();
    }
    TFormEffectEditor* EditFirstEffect()
    {
        FormXg->ActiveFrame()->pmEffectEdit->trigger();
        QCoreApplication::processEvents();
        return FormEffectEditor;
    }
    static void Rename(TFormEffectEditor& editor, const QString& name)
    {
        editor.EditEffectName->setText(name);
    }
    QStringList Tabs() const
    {
        QStringList tabs;
        for (int i = 0; FormXg && i < FormXg->PageControl1->count(); ++i)
            tabs << FormXg->PageControl1->tabText(i);
        return tabs;
    }

    TScriptedDialogs dialogs;
    std::unique_ptr<TMain> window;
};

TEST_F(MainEffectEditorTest, ANewEffectSavedInTheEditorGetsItsTabAfterTheReload)
{
    const int effects = XgData.Effects.Count();
    dialogs.Then([](QDialog& dialog) {
        static_cast<TFormInpText&>(dialog).Edit->setText(" x ");
        return int(mrOk);
    });
    FormXg->mCreateEffect->trigger();
    QPointer<TFormEffectEditor> editor = FormEffectEditor;
    ASSERT_FALSE(editor.isNull());
    EXPECT_EQ(editor->parentWidget(), window.get());
    EXPECT_FALSE(std::filesystem::exists(temp / "x.ini"));
    EXPECT_EQ(Tabs().size(), effects);

    Rename(*editor, "x");  // no change
    EXPECT_FALSE(editor->Modified);
    editor->ComboBoxDefault->setCurrentIndex(0);
    ASSERT_TRUE(editor->Modified);
    ASSERT_TRUE(editor->mSaveClick());
    editor->close();
    EXPECT_EQ(FormXg, nullptr);
    QCoreApplication::processEvents();  // the reload the close asked for
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(editor.isNull());
    ASSERT_NE(FormXg, nullptr);
    EXPECT_EQ(Tabs().size(), effects + 1);
    EXPECT_EQ(Tabs().back(), "x");
    EXPECT_TRUE(std::filesystem::exists(temp / "x.ini"));
}

TEST_F(MainEffectEditorTest, AReloadFirstClosesTheEditorAfterItsQuestion)
{
    QPointer<TFormEffectEditor> editor = EditFirstEffect();
    ASSERT_FALSE(editor.isNull());
    const std::string name = editor->Effect->Name;
    Rename(*editor, "Edited");
    dialogs.ThenResult(mrNo);
    window->OnXgReload(0);
    EXPECT_EQ(dialogs.shown.size(), 1u);
    EXPECT_TRUE(editor.isNull());
    EXPECT_EQ(FormEffectEditor, nullptr);
    // The window had been open: it comes back on the reloaded model, which
    // has the file's name again.
    ASSERT_NE(FormXg, nullptr);
    EXPECT_EQ(Tabs().front().toStdString(), name);
}

TEST_F(MainEffectEditorTest, AReloadWhoseQuestionIsAnsweredYesLoadsTheSavedEffect)
{
    QPointer<TFormEffectEditor> editor = EditFirstEffect();
    ASSERT_FALSE(editor.isNull());
    Rename(*editor, "Edited");
    dialogs.ThenResult(mrYes);
    window->OnXgReload(0);
    EXPECT_TRUE(editor.isNull());
    QCoreApplication::processEvents();  // the editor's own request
    ASSERT_NE(FormXg, nullptr);
    EXPECT_EQ(Tabs().front(), "Edited");
}

// The effect definition files lie beside the program only: the data folder
// holds nothing of them, as after a fresh installation.
class ShippedEffectEditorTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        for (const char* name : kXgDefinitionFiles)
            std::filesystem::remove(temp / name);
        window = StartMainWindow();
        QApplication::setActiveWindow(window.get());
    }
    void TearDown() override
    {
        delete FormEffectEditor;
        window->close();
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AppTest::TearDown();
    }
    // Clicks the tab of the XG effects window that carries the text.
    static void ClickTab(const QString& text)
    {
        QTabBar* bar = FormXg->PageControl1->tabBar();
        for (int i = 0; i < bar->count(); ++i)
            if (bar->tabText(i) == text)
                QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
    }
    // Right-clicks the type list of the shown effect and clicks the menu
    // entry with the text.
    static void ChooseFromTypeList(const QString& entry)
    {
        QListWidget* types = FormXg->ActiveFrame()->ListBoxTypeNames;
        ASSERT_GT(types->count(), 0);
        const QPoint at = types->visualItemRect(types->item(0)).center();
        QTest::mouseClick(types->viewport(), Qt::RightButton, {}, at);
        // What the window system sends after a right click.
        QContextMenuEvent request(QContextMenuEvent::Mouse, at, types->viewport()->mapToGlobal(at));
        QApplication::sendEvent(types->viewport(), &request);
        QMenu* menu = FormXg->ActiveFrame()->PopupMenuEffectNames;
        ASSERT_TRUE(menu->isVisible()) << "no popup menu";
        for (QAction* action : menu->actions())
            if (action->text() == entry)
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        QCoreApplication::processEvents();
    }
    static std::string ReadText(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    TScriptedDialogs dialogs;
    std::unique_ptr<TMain> window;
};

// F5, the CHORUS tab, "Edit effect ..." on the type list and Escape: nothing
// was changed, so nothing is asked, and the chorus stays in the list of
// effect files that the next write of "xgmemory.ini" saves.
TEST_F(ShippedEffectEditorTest, EscapeWithoutAChangeAsksNothingAndKeepsTheShippedEffect)
{
    std::vector<std::string> filesBefore;
    QTest::keyClick(window.get(), Qt::Key_F5);
    ASSERT_NE(FormXg, nullptr);
    XgData.GetEffectFiles(filesBefore);
    ASSERT_TRUE(XgData.HasEffectFile("xgchorus.ini"));
    ClickTab("CHORUS");
    ASSERT_EQ(FormXg->PageControl1->tabText(FormXg->PageControl1->currentIndex()), "CHORUS");
    ChooseFromTypeList("Edit effect ...");
    QPointer<TFormEffectEditor> editor = FormEffectEditor;
    ASSERT_FALSE(editor.isNull());
    EXPECT_EQ(editor->Effect->Name, "CHORUS");
    editor->activateWindow();
    QApplication::setActiveWindow(editor);
    QWidget* focus = editor->focusWidget();
    QTest::keyClick(focus ? focus : editor.data(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_TRUE(editor.isNull());
    EXPECT_TRUE(dialogs.shown.empty()) << "asked: " << dialogs.shown.front();
    std::vector<std::string> filesAfter;
    XgData.GetEffectFiles(filesAfter);
    EXPECT_EQ(filesAfter, filesBefore);
    EXPECT_FALSE(std::filesystem::exists(temp / "xgchorus.ini"));
    // The next write of the list of effect files keeps the chorus.
    XgData.MemoryStore()->Modified = true;
    ASSERT_TRUE(XgData.SaveMemoryFile());
    EXPECT_NE(ReadText(temp / "xgmemory.ini").find("=xgchorus.ini"), std::string::npos);
}

} // namespace
