// The effect definition editor with the main window: a new effect made in
// the XG effects window, saved in the editor and shown on a tab of its own
// after the reload; and a reload that first closes an open editor.
#include "AppTestSupport.h"

#include "app/UFInpText.h"
#include "app/UMain.h"
#include "services/Func.h"
#include "services/Xg.h"
#include "ui/Keyboard.h"
#include "xg/UFEffectEdit.h"
#include "xg/UFXg.h"
#include "xg/UFrEffect.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTest>
#include <filesystem>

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

} // namespace
