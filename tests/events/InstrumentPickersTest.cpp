// The instrument pickers: the General MIDI tree, the bank and instrument
// picker over an instrument definition file, the search with its red match.
#include "InstrumentTestSupport.h"

#include "events/UFFindInstr.h"
#include "events/UFSelInst.h"
#include "events/UFSelPatch.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

namespace {

using PickerTest = InstrumentWindowTest;

TEST_F(PickerTest, GeneralMidiTreeSelectsThePresetProgramsNode)
{
    struct Case {
        int program;
        int node;
        const char* name;
    };
    for (const Case& c : {Case{0, 1, "Acoustic Grand"}, Case{127, 143, "Gunshot"}, Case{8, 10, "Celesta"},
                          Case{63, 71, "SynthBrass 2"}}) {
        TFormSelPatch form(nullptr);
        form.Program = c.program;
        form.show();
        QTreeWidgetItem* current = form.TreeView1->currentItem();
        ASSERT_TRUE(current) << c.program;
        EXPECT_EQ(form.NodeIndex(current), c.node) << c.program;
        EXPECT_EQ(current->text(0).toStdString(), c.name);
    }
}

TEST_F(PickerTest, GeneralMidiOkTakesAProgramNodeAndKeepsThePresetOnAFamily)
{
    struct Case {
        int node;
        int program;
    };
    for (const Case& c : {Case{10, 8}, Case{18, 40}, Case{143, 127}, Case{0, 40}}) {
        TFormSelPatch form(nullptr);
        form.Program = 40;
        form.show();
        form.TreeView1->setCurrentItem(form.Node(c.node));
        QTest::mouseClick(form.ButtonOK, Qt::LeftButton);
        EXPECT_EQ(form.result(), mrOk);
        EXPECT_EQ(form.Program, c.program) << "node " << c.node;
    }
    TFormSelPatch form(nullptr);
    EXPECT_EQ(form.Node(18)->text(0), "ORGAN");
    EXPECT_EQ(form.Node(144), nullptr);
}

TEST_F(PickerTest, EveryFamilyHasAPictureOfItsOwnOnAllItsNodes)
{
    TFormSelPatch form(nullptr);
    std::vector<QImage> pictures;
    for (int family = 0; family < TFormSelPatch::kFamilies; ++family) {
        QTreeWidgetItem* node = form.Node(family * 9);
        const QImage picture = node->icon(0).pixmap(16, 16).toImage();
        ASSERT_FALSE(picture.isNull()) << PatchFamilyNames[family];
        for (const QImage& other : pictures)
            EXPECT_NE(picture, other) << PatchFamilyNames[family];
        EXPECT_EQ(node->child(7)->icon(0).pixmap(16, 16).toImage(), picture);
        pictures.push_back(picture);
    }
}

TEST_F(PickerTest, SearchTrimsTheKeyAndDrawsTheMatchInRed)
{
    UseInstrumentFile();
    TFormFindInstrument form(nullptr);
    form.resize(500, 400);
    form.show();
    QTest::keyClicks(form.EditStr, " PIANO ");
    ASSERT_EQ(Lines(*form.ListBox1), QStringList({"0 - Grand Piano  (Keyboard Voices)",
                                                   "1 - Acoustic Piano  (Keyboard Voices)",
                                                   "1 - Sweet Piano  (Sweet Voices)"}));

    // The red pixels of the second line lie exactly under "Piano".
    QListWidget& list = *form.ListBox1;
    const QRect line = list.visualItemRect(list.item(1));
    const QImage image = list.viewport()->grab().toImage();
    const QFontMetrics metrics(list.font());
    const int pianoStart = line.left() + 2 + metrics.horizontalAdvance("1 - Acoustic ");
    const int pianoEnd = pianoStart + metrics.horizontalAdvance("Piano");
    int reds = 0, redsOutside = 0;
    for (int y = line.top(); y <= line.bottom(); ++y) {
        for (int x = line.left(); x <= line.right(); ++x) {
            const QColor colour = image.pixelColor(x * image.width() / list.viewport()->width(), y * image.height() / list.viewport()->height());
            if (colour.red() > 180 && colour.green() < 90 && colour.blue() < 90) {
                ++reds;
                if (x < pianoStart - 1 || x > pianoEnd + 1)
                    ++redsOutside;
            }
        }
    }
    EXPECT_GT(reds, 10);
    EXPECT_EQ(redsOutside, 0);

    ClickLine(list, 1);
    QTest::mouseClick(form.ButtonOK, Qt::LeftButton);
    EXPECT_EQ(form.result(), mrOk);
    EXPECT_EQ(form.Bank, 0);
    EXPECT_EQ(form.Program, 1);
}

TEST_F(PickerTest, AnEmptySearchListsEveryPatchOfEveryListedBank)
{
    UseInstrumentFile();
    TFormFindInstrument form(nullptr);
    form.SetSearchText("   ");
    form.show();
    EXPECT_EQ(Lines(*form.ListBox1),
              QStringList({"0 - Grand Piano  (Keyboard Voices)", "1 - Acoustic Piano  (Keyboard Voices)",
                           "5 - Warm Strings  (Keyboard Voices)", "48 - Orchestra Strings  (Keyboard Voices)",
                           "1 - Sweet Piano  (Sweet Voices)", "40 - Sweet Violin  (Sweet Voices)"}));
    ClickLine(*form.ListBox1, 5);
    QTest::mouseDClick(form.ListBox1->viewport(), Qt::LeftButton, {},
                       form.ListBox1->visualItemRect(form.ListBox1->item(5)).center());
    EXPECT_EQ(form.result(), mrOk);
    EXPECT_EQ(form.Bank, 104);
    EXPECT_EQ(form.Program, 40);
}

TEST_F(PickerTest, OkWithoutASelectionClosesWithNothingChosen)
{
    UseInstrumentFile();
    TFormFindInstrument form(nullptr);
    form.SetSearchText("no such instrument");
    form.show();
    EXPECT_EQ(form.ListBox1->count(), 0);
    QTest::mouseClick(form.ButtonOK, Qt::LeftButton);
    EXPECT_EQ(form.result(), mrOk);
    EXPECT_EQ(form.Program, -1);
}

TEST_F(PickerTest, BankPickerShowsThePresetBankAndProgram)
{
    UseInstrumentFile();
    TFormSelInst form(nullptr);
    EXPECT_EQ(Lines(*form.BankList), QStringList({"Keyboard Voices", "Sweet Voices"}));
    form.Bank = 104;
    form.Program = 40;
    form.show();
    EXPECT_EQ(form.BankList->currentItem()->text(), "Sweet Voices");
    EXPECT_EQ(Lines(*form.InstList), QStringList({"1 - Sweet Piano", "40 - Sweet Violin"}));
    EXPECT_EQ(form.InstList->currentItem()->text(), "40 - Sweet Violin");
    EXPECT_EQ(form.LabelBank->text(), "Bank: 104");

    ClickLine(*form.BankList, 0);
    ClickLine(*form.InstList, 2);
    QTest::mouseClick(form.ButtonOK, Qt::LeftButton);
    EXPECT_EQ(form.result(), mrOk);
    EXPECT_EQ(form.Bank, 0);
    EXPECT_EQ(form.Program, 5);
}

TEST_F(PickerTest, AMissingBankIsReportedAndTheDefaultBankTaken)
{
    UseInstrumentFile();
    dialogs.Then([](QDialog& d) {
        auto& box = dynamic_cast<QMessageBox&>(d);
        EXPECT_EQ(box.text().toStdString(), "Bank is not found... Default Bank will be used...");
        EXPECT_EQ(box.windowTitle().toStdString(), "Missing Bank 300");
        return 1;
    });
    TFormSelInst form(nullptr);
    form.Bank = 300;
    form.Program = 5;
    form.show();
    EXPECT_EQ(dialogs.shown, std::vector<std::string>({"MessageForm"}));
    EXPECT_EQ(form.Bank, 0);
    EXPECT_EQ(form.BankList->currentItem()->text(), "Keyboard Voices");
    EXPECT_EQ(form.InstList->currentItem()->text(), "5 - Warm Strings");
}

TEST_F(PickerTest, CancelInTheSearchEndsTheBankPickerWithoutAChoice)
{
    UseInstrumentFile();
    TFormSelInst form(nullptr);
    form.Bank = 0;
    form.Program = 1;
    dialogs.Then([&](QDialog& d) {
        d.show();
        QTest::keyClick(form.InstList, Qt::Key_F, Qt::ControlModifier);
        return d.result();
    });
    dialogs.Then([](QDialog& d) {
        auto& search = dynamic_cast<TFormFindInstrument&>(d);
        d.show();
        EXPECT_EQ(search.EditStr->text(), "Acoustic Piano");
        EXPECT_EQ(search.ListBox1->count(), 1);
        ClickLine(*search.ListBox1, 0);
        QTest::mouseClick(search.ButtonCancel, Qt::LeftButton);
        return d.result();
    });
    EXPECT_EQ(Dialogs().ExecModal(form), mrCancel);
    EXPECT_EQ(form.Bank, 0);
    EXPECT_EQ(form.Program, 1);
    EXPECT_TRUE(dialogs.answers.empty());
}

TEST_F(PickerTest, TheSearchsChoiceEndsTheBankPickerWithIt)
{
    UseInstrumentFile();
    TFormSelInst form(nullptr);
    // The find button shows the program's own picture, no letter a font
    // may lack.
    EXPECT_TRUE(form.SpeedButtonFind->text().isEmpty());
    EXPECT_FALSE(form.SpeedButtonFind->icon().isNull());
    dialogs.Then([&](QDialog& d) {
        d.show();
        QTest::mouseClick(form.SpeedButtonFind, Qt::LeftButton);
        return d.result();
    });
    dialogs.Then([](QDialog& d) {
        auto& search = dynamic_cast<TFormFindInstrument&>(d);
        d.show();
        QTest::keyClicks(search.EditStr, "violin");
        ClickLine(*search.ListBox1, 0);
        QTest::mouseClick(search.ButtonOK, Qt::LeftButton);
        return d.result();
    });
    EXPECT_EQ(Dialogs().ExecModal(form), mrOk);
    EXPECT_EQ(form.Bank, 104);
    EXPECT_EQ(form.Program, 40);
}

}  // namespace
