// The result list window of the checks: caption and lines from the caller,
// shown modally through the dialog service, held in its global meanwhile.
#include "WindowTestSupport.h"

#include "ui/UFCheckCasm.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>

TEST(CheckCasmTest, ShowsTheCallersCaptionAndLines)
{
    TScriptedDialogs dialogs;
    QStringList shown;
    QString caption;
    dialogs.Then([&](QDialog& d) {
        auto& window = static_cast<TFormCheckCasm&>(d);
        EXPECT_EQ(FormCheckCasm, &window);
        caption = window.windowTitle();
        for (int i = 0; i < window.ListBox1->count(); ++i)
            shown << window.ListBox1->item(i)->text();
        EXPECT_EQ(window.AddLine("one more"), 2);
        EXPECT_TRUE(window.ButtonOK->isDefault());
        QTest::mouseClick(window.ButtonOK, Qt::LeftButton);
        return window.result();
    });
    EXPECT_EQ(ShowCheckLines(nullptr, "Effect check", {"first", "second"}), 1);
    EXPECT_EQ(caption, "Effect check");
    EXPECT_EQ(shown, (QStringList{"first", "second"}));
    EXPECT_EQ(FormCheckCasm, nullptr);
    EXPECT_EQ(dialogs.shown, std::vector<std::string>{"FormCheckCasm"});

    TFormCheckCasm plain(nullptr);
    EXPECT_EQ(plain.windowTitle(), "Check CASM");
}
