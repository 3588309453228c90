// The small CASM pickers and the chord root and type pickers, shown as
// their callers show them.
#include "CasmTestSupport.h"

#include "ui/RadioGroup.h"
#include "casm/UFChRoot.h"
#include "casm/UFChType.h"
#include "casm/UFChordRT.h"
#include "casm/UFChords.h"
#include "casm/UFCntt.h"
#include "casm/UFCompare.h"
#include "casm/UFReplSect.h"
#include "casm/UFSName.h"
#include "casm/UFSelSec.h"
#include "casm/UFTrChan.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

namespace {

// Shows the dialog through the dialog service, the script showing it first.
template <typename Form, typename Drive>
int ShowAndDrive(TScriptedDialogs& dialogs, Form& form, Drive drive)
{
    dialogs.Then([&](QDialog& d) {
        d.show();
        drive(form);
        return d.result();
    });
    return Dialogs().ExecModal(form);
}

}  // namespace

TEST(RadioGroup, CanLoseItsChoice)
{
    TRadioGroup group("Group", {"a", "b", "c"}, nullptr, 2);
    EXPECT_EQ(group.ItemIndex(), -1);
    std::vector<int> clicks;
    QObject::connect(&group, &TRadioGroup::Clicked, [&](int index) { clicks.push_back(index); });
    group.Button(1)->click();
    EXPECT_EQ(group.ItemIndex(), 1);
    group.SetItemIndex(-1);
    EXPECT_EQ(group.ItemIndex(), -1);
    for (int i = 0; i < group.Count(); ++i)
        EXPECT_FALSE(group.Button(i)->isChecked()) << i;
    group.SetItemIndex(2);
    EXPECT_TRUE(group.Button(2)->isChecked());
    EXPECT_EQ(clicks, std::vector<int>{1}) << "only the user's clicks are reported";
}

TEST_F(CasmWindowTest, CnttPickerShowsItsValueInOneGroupOrNone)
{
    struct Case {
        int value, off, on;
    };
    const Case cases[] = {{0, 0, -1},    {10, 10, -1},  {11, -1, -1}, {127, -1, -1}, {128, -1, 0},
                          {133, -1, 5},  {138, -1, 10}, {139, -1, -1}, {255, -1, -1}};
    for (const Case& c : cases) {
        TFormEditCntt form(nullptr);
        form.UpDownVal->setValue(c.value);
        form.show();
        EXPECT_EQ(form.RadioGroupOff->ItemIndex(), c.off) << c.value;
        EXPECT_EQ(form.RadioGroupOn->ItemIndex(), c.on) << c.value;
    }
}

TEST_F(CasmWindowTest, CnttPickerGroupsSetTheValueAndDeleteEndsWithSeven)
{
    TScriptedDialogs dialogs;
    TFormEditCntt form(nullptr);
    EXPECT_EQ(form.windowTitle(), "Cntt");
    form.UpDownVal->setValue(133);
    int result = ShowAndDrive(dialogs, form, [](TFormEditCntt& f) {
        EXPECT_EQ(f.RadioGroupOn->Button(5)->text(), "HARMONIC MINOR");
        f.RadioGroupOn->Button(2)->click();
        EXPECT_EQ(f.UpDownVal->value(), 130);
        f.RadioGroupOff->Button(3)->click();
        EXPECT_EQ(f.UpDownVal->value(), 3) << "switching to bass off clears bit 7";
        EXPECT_EQ(f.RadioGroupOn->ItemIndex(), -1);
        f.RadioGroupOn->Button(4)->click();
        EXPECT_EQ(f.RadioGroupOff->ItemIndex(), -1);
        QTest::mouseClick(f.ButtonOK, Qt::LeftButton);
    });
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(form.UpDownVal->value(), 132);

    TFormEditCntt deleting(nullptr);
    EXPECT_EQ(ShowAndDrive(dialogs, deleting, [](TFormEditCntt& f) { QTest::mouseClick(f.ButtonDel, Qt::LeftButton); }),
              mrDeleteCntt);
    EXPECT_EQ(mrDeleteCntt, 7);
}

TEST_F(CasmWindowTest, ReplacementPickerWantsAClickAndTakesEnterAsCancel)
{
    TScriptedDialogs dialogs;
    TFormReplSect form(nullptr);
    form.ListBox1->addItems({"Main A", "Main B"});
    int result = ShowAndDrive(dialogs, form, [](TFormReplSect& f) {
        EXPECT_FALSE(f.ButtonOK->isEnabled());
        EXPECT_EQ(f.GetSelectedSection(), "");
        f.ListBox1->setFocus();
        QTest::keyClick(f.ListBox1, Qt::Key_Down);
        EXPECT_FALSE(f.ButtonOK->isEnabled()) << "only a click enables OK";
        QTest::keyClick(f.ListBox1, Qt::Key_Return);
    });
    EXPECT_EQ(result, mrCancel);

    TFormReplSect clicked(nullptr);
    clicked.ListBox1->addItems({"Main A", "Main B"});
    result = ShowAndDrive(dialogs, clicked, [](TFormReplSect& f) {
        const QRect second = f.ListBox1->visualItemRect(f.ListBox1->item(1));
        QTest::mouseClick(f.ListBox1->viewport(), Qt::LeftButton, {}, second.center());
        EXPECT_TRUE(f.ButtonOK->isEnabled());
        QTest::mouseClick(f.ButtonOK, Qt::LeftButton);
    });
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(clicked.GetSelectedSection(), "Main B");
    EXPECT_EQ(clicked.LabelFrom->text(), "Replace CASM from");
}

TEST_F(CasmWindowTest, ChannelNameTakesEightCharactersAndEscChangesNothing)
{
    TScriptedDialogs dialogs;
    TFormSName form(nullptr);
    form.Edit1->setText("Chan1");
    EXPECT_EQ(ShowAndDrive(dialogs, form,
                           [](TFormSName& f) {
                               f.Edit1->selectAll();
                               QTest::keyClicks(f.Edit1, "ABCDEFGHIJ");
                               QTest::keyClick(f.Edit1, Qt::Key_Escape);
                           }),
              mrCancel);

    TFormSName typed(nullptr);
    EXPECT_EQ(ShowAndDrive(dialogs, typed,
                           [](TFormSName& f) {
                               QTest::keyClicks(f.Edit1, "ABCDEFGHIJ");
                               QTest::keyClick(f.Edit1, Qt::Key_Return);
                           }),
              mrOk);
    EXPECT_EQ(typed.Edit1->text(), "ABCDEFGH");
}

TEST_F(CasmWindowTest, SeveralComparisonWindowsStayOpenAndDeleteThemselves)
{
    QPointer<TFormCompare> first = ShowCompareResults(nullptr, {"0x0010: 01 02"});
    QPointer<TFormCompare> second = ShowCompareResults(nullptr, {"0x0020: 03 04", "0x0021: 05 06"});
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(second->isVisible());
    EXPECT_FALSE(first->isModal());
    EXPECT_EQ(FormCompare, second);
    EXPECT_EQ(second->ListBox1->count(), 2);

    QTest::mouseClick(first->ButtonOK, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(second->isVisible());
    EXPECT_TRUE(FormCompare.isNull()) << "whichever window closes clears the pointer";

    QTest::keyClick(second, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(second.isNull());
}

TEST_F(CasmWindowTest, SrcToDstTable)
{
    TScriptedDialogs dialogs;
    TFormTrChTbl form(nullptr);
    EXPECT_EQ(form.StringGrid1->item(0, 1)->text(), "Dst");
    EXPECT_EQ(form.Destination(16), "16");
    EXPECT_EQ(form.StringGrid1->columnWidth(1), 94);
    EXPECT_EQ(form.RGSection->ItemIndex(), 0);
    QStringList menuItems;
    for (QAction* action : form.MainMenu->actions().first()->menu()->actions())
        menuItems << action->text();
    EXPECT_EQ(menuItems, QStringList{"&Exit"}) << "no File entries without an action";

    int result = ShowAndDrive(dialogs, form, [](TFormTrChTbl& f) {
        EXPECT_TRUE(f.ButtonOK->hasFocus() || !f.isActiveWindow());
        f.StringGrid1->setCurrentCell(3, 1);
        QTest::mouseClick(f.SpeedButtons[2], Qt::LeftButton);  // "11 BASS"
        f.StringGrid1->setCurrentCell(0, 1);
        QTest::mouseClick(f.SpeedButtons[0], Qt::LeftButton);  // the heading row takes nothing
        f.RGSection->Button(1)->click();
        QTest::mouseClick(f.ButtonOK, Qt::LeftButton);
    });
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(form.Destination(3), "11");
    EXPECT_EQ(form.StringGrid1->item(0, 1)->text(), "Dst");
    EXPECT_EQ(form.RGSection->ItemIndex(), 1);

    TFormTrChTbl exiting(nullptr);
    EXPECT_EQ(ShowAndDrive(dialogs, exiting, [](TFormTrChTbl& f) { f.mExit->trigger(); }), mrCancel);
}

TEST_F(CasmWindowTest, SectionTicksAreReadAfterOk)
{
    TScriptedDialogs dialogs;
    TFormSelSec form(nullptr);
    form.AddSection("Main A", true);
    form.AddSection("Main B", false);
    EXPECT_EQ(ShowAndDrive(dialogs, form,
                           [](TFormSelSec& f) {
                               f.CheckListBox1->item(1)->setCheckState(Qt::Checked);
                               QTest::mouseClick(f.ButtonOK, Qt::LeftButton);
                           }),
              mrOk);
    EXPECT_EQ(form.CheckListBox1->item(1)->checkState(), Qt::Checked);
    EXPECT_EQ(form.windowTitle(), "Select Sections");
}

TEST_F(CasmWindowTest, ChordTypePictureWithNoChoiceStartsOnMaj)
{
    TScriptedDialogs dialogs;
    struct Case {
        int preset;
        int untick, tick;  // boxes clicked in the pictures (-1: none)
        int expected;
    };
    const Case cases[] = {
        {-1, 0, -1, -1},  // "Maj" ticked at first; unticked then OK keeps no choice
        {-1, -1, 7, 7},
        {12, -1, 3, 3},
        {12, -1, -1, 12},  // the same type again: untouched
        {12, -1, 20, 12},  // Cancel
    };
    for (const Case& c : cases) {
        TFormChordType form(nullptr);
        form.RadioGroupChordType->SetItemIndex(c.preset);
        const bool cancel = c.tick == 20;
        dialogs.Then([&](QDialog& d) {
            auto& chords = static_cast<TFormChords&>(d);
            EXPECT_TRUE(chords.SingleChoice);
            EXPECT_EQ(chords.FirstTicked(), c.preset < 0 ? 0 : c.preset);
            if (c.untick >= 0)
                QTest::mouseClick(chords.CheckBoxes[size_t(c.untick)], Qt::LeftButton);
            if (c.tick >= 0)
                QTest::mouseClick(chords.CheckBoxes[size_t(c.tick)], Qt::LeftButton);
            QTest::mouseClick(cancel ? chords.ButtonCancel : chords.ButtonOK, Qt::LeftButton);
            return chords.result();
        });
        QTest::mouseClick(form.sSpeedButton1, Qt::LeftButton);
        EXPECT_EQ(form.RadioGroupChordType->ItemIndex(), c.expected) << c.preset << " " << c.tick;
        EXPECT_EQ(FormChords, nullptr);
    }
}

TEST_F(CasmWindowTest, ChordRootAndTypePickersPresentTheChoice)
{
    TScriptedDialogs dialogs;
    TFormChordRootType both(nullptr);
    EXPECT_EQ(both.windowTitle(), "Assign Chord Root & Chord Type ");
    EXPECT_EQ(both.CheckBoxAll->text(), "    Use for all");
    EXPECT_EQ(both.RadioGroupChordType->Count(), 34);
    both.RadioGroupChordRoot->SetItemIndex(4);
    both.RadioGroupChordType->SetItemIndex(19);
    int result = ShowAndDrive(dialogs, both, [](TFormChordRootType& f) {
        f.RadioGroupChordRoot->Button(11)->click();
        f.CheckBoxAll->click();
        QTest::keyClick(&f, Qt::Key_Return);  // "&Assign" is the default button
    });
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(both.RadioGroupChordRoot->ItemIndex(), 11);
    EXPECT_EQ(both.RadioGroupChordRoot->Button(11)->text(), "B");
    EXPECT_EQ(both.RadioGroupChordType->ItemIndex(), 19);
    EXPECT_TRUE(both.CheckBoxAll->isChecked());

    TFormChordRoot root(nullptr);
    EXPECT_EQ(root.windowTitle(), "Assign Chord Root");
    EXPECT_EQ(root.CheckBoxAll->text(), "  Use for all");
    EXPECT_EQ(ShowAndDrive(dialogs, root, [](TFormChordRoot& f) { QTest::mouseClick(f.ButtonCancel, Qt::LeftButton); }),
              mrCancel);
    TFormChordType type(nullptr);
    EXPECT_EQ(type.windowTitle(), "Assign Chord Type");
    EXPECT_EQ(type.ButtonAssign->text(), "&Assign");
}
