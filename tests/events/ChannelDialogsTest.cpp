// The after-touch and controller dialogs: presets, typed values, the note
// picker and the controller list of "Control.ini".
#include "TestPaths.h"
#include "WindowTestSupport.h"
#include "events/UFKeyAfter.h"
#include "events/UFSelCont.h"
#include "services/MidiControls.h"
#include "services/Func.h"
#include "ui/UFSelNote.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QToolButton>

namespace {

// Answers the note picker: clicks the key at the point, then closes with result.
TScriptedDialogs::Answer ClickKey(QPoint point, int result)
{
    return [point, result](QDialog& dialog) {
        auto& picker = dynamic_cast<TFormSelNote&>(dialog);
        QTest::mouseClick(picker.Image1, Qt::LeftButton, {}, point);
        return result;
    };
}

TEST(KeyAfter, KeyAfterTouchOpensOnValueAndNote)
{
    TFormKeyAfter form(nullptr, 100, 60);
    EXPECT_EQ(form.windowTitle(), "Key after-touch");
    EXPECT_EQ(form.TrackBar->value(), 27);
    EXPECT_EQ(form.EditV->text(), "100");
    EXPECT_EQ(form.EditN->text(), "60");
    EXPECT_FALSE(form.GroupBox2->isHidden());

    form.show();
    form.TrackBar->setFocus();
    QTest::keyClick(form.TrackBar, Qt::Key_Home);
    EXPECT_EQ(form.TrackBar->value(), 0) << "the top of the track bar";
    EXPECT_EQ(form.Value, 127);
    EXPECT_EQ(form.EditV->text(), "127");
}

TEST(KeyAfter, ChannelAfterTouchHasNoNote)
{
    TFormKeyAfter form(nullptr, 40, -1);
    EXPECT_TRUE(form.GroupBox2->isHidden());
    EXPECT_EQ(form.windowTitle(), "Channel after-touch");
    EXPECT_EQ(form.TrackBar->value(), 87);
    EXPECT_EQ(form.Note, -1);
}

TEST(KeyAfter, TypedValuesAndNotesStayWithinADataByte)
{
    const struct {
        const char* typed;
        int value;
    } cases[] = {{"64", 64}, {"200", 127}, {"-5", 0}, {"abc", 0}, {"12x", 12}, {"+7", 7}};
    for (const auto& c : cases) {
        TFormKeyAfter form(nullptr, 100, 60);
        form.EditV->setText(c.typed);
        EXPECT_EQ(form.Value, c.value) << c.typed;
        EXPECT_EQ(form.TrackBar->value(), 127 - c.value) << c.typed;
        form.EditN->setText(c.typed);
        EXPECT_EQ(form.Note, c.value) << c.typed;
    }
}

TEST(KeyAfter, TheNotePickerChangesTheNoteOnlyWithOk)
{
    TScriptedDialogs dialogs;
    TFormKeyAfter form(nullptr, 100, 60);
    dialogs.Then([](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Select Note (C3)") << "the picker starts on the note";
        return ClickKey(QPoint(1, 80), mrCancel)(dialog);
    });
    QTest::mouseClick(form.sSpeedButton1, Qt::LeftButton);
    EXPECT_EQ(form.Note, 60);
    EXPECT_EQ(form.EditN->text(), "60");

    dialogs.Then(ClickKey(QPoint(56 * 5 + 6, 30), mrOk));
    QTest::mouseClick(form.sSpeedButton1, Qt::LeftButton);
    EXPECT_EQ(form.Note, 61);
    EXPECT_EQ(form.EditN->text(), "61");
    EXPECT_EQ(dialogs.shown, (std::vector<std::string>{"FormSelNote", "FormSelNote"}));
}

// "Control.ini" in a scratch data folder.
class SelContTest : public ::testing::Test {
protected:
    SelContTest() : savedDataFolder_(DataFolder)
    {
        DataFolder = data.folderText();
        SetExeFolderOverride(program.folderText());
    }
    ~SelContTest() override
    {
        MidiControllers.Unload();
        DataFolder = savedDataFolder_;
        SetExeFolderOverride("");
    }
    void WriteControlIni(const std::string& lines)
    {
        testpaths::writeText(data / "Control.ini", "[Controllers]\r\n" + lines);
        MidiControllers.Load();  // as the program does at start
    }

    testpaths::TempDir data;
    testpaths::TempDir program;

private:
    std::string savedDataFolder_;
};

TEST_F(SelContTest, ChoosesTheLineOfTheController)
{
    WriteControlIni("7=7 Volume\r\n10=10 Pan\r\n");
    TFormSelCont form(nullptr, 10, 64);
    form.show();
    EXPECT_EQ(form.windowTitle(), "Select Controller");
    ASSERT_EQ(form.ListBox->count(), 2);
    EXPECT_EQ(form.ListBox->item(0)->text(), "7 Volume");
    EXPECT_EQ(form.ListBox->currentRow(), 1);
    EXPECT_EQ(form.EditVal->text(), "64");
    EXPECT_EQ(form.TrackBar->value(), 63);

    QTest::mouseClick(form.ListBox->viewport(), Qt::LeftButton, {},
                      form.ListBox->visualItemRect(form.ListBox->item(0)).center());
    QTest::mouseClick(form.ButtonOK, Qt::LeftButton);
    EXPECT_EQ(form.result(), mrOk);
    EXPECT_EQ(form.ChosenLine, 0);
    EXPECT_EQ(form.Controller, 7);
    EXPECT_EQ(form.Value, 64);
}

TEST_F(SelContTest, NoLineOfTheControllerChoosesNoneAndOkKeepsIt)
{
    WriteControlIni("7=7 Volume\r\n10=10 Pan\r\n");
    TFormSelCont form(nullptr, 91, 30);
    form.show();
    EXPECT_EQ(form.ListBox->selectedItems().size(), 0);
    form.EditVal->setText("300");
    QTest::mouseClick(form.ButtonOK, Qt::LeftButton);
    EXPECT_EQ(form.ChosenLine, -1);
    EXPECT_EQ(form.Controller, 91);
    EXPECT_EQ(form.Value, 127) << "typed values are held within a data byte";
}

TEST_F(SelContTest, LinesAreNumberedByTheirTextAndTheLastMatchWins)
{
    // Key 20 names controller 11; an empty value is skipped.
    WriteControlIni("1=1 Modulation\r\n5=\r\n11=11 Expression\r\n20=11 Expression again\r\n");
    TFormSelCont form(nullptr, 11, 0);
    form.show();
    ASSERT_EQ(form.ListBox->count(), 3);
    EXPECT_EQ(form.ListBox->currentRow(), 2);
}

TEST_F(SelContTest, MissingControlIniLeavesTheListEmpty)
{
    TFormSelCont form(nullptr, 7, 100);
    form.show();
    EXPECT_EQ(form.ListBox->count(), 0);
    QTest::mouseClick(form.ButtonOK, Qt::LeftButton);
    EXPECT_EQ(form.result(), mrOk);
    EXPECT_EQ(form.Controller, 7);
    EXPECT_EQ(form.Value, 100);
}

}  // namespace
