// The CASM table editor's commands on many rows: marking, the chord pickers
// and the Assign dialog for a section, a channel or the marked rows, section
// renaming, the Src-to-Dst table, and the AutoStart, read-only and Cntt
// commands of the current and the marked rows.
#include "BrevantoWindowFixture.h"

#include "casm/UFAssign.h"
#include "casm/UFChType.h"
#include "casm/UFCntt.h"
#include "casm/UFSelSec.h"
#include "casm/UFTrChan.h"
#include "ui/RadioGroup.h"

#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>

using namespace casmtest;

namespace {

// "Main A" rows 1-4 (Src/Dst 8..11), "Main B" rows 5-8 with Dst 2, 2, 10, 11,
// and "main a" rows 9-10 that differ from "Main A" only in letter case.
Bytes MixedCasm()
{
    return Chunk("CASM", Cat({Group("Main A", {Chunk("Ctab", DefaultRecord(8, 8, "Rhythm")),
                                               Chunk("Ctab", DefaultRecord(9, 9, "Bass")),
                                               Chunk("Ctab", DefaultRecord(10, 10, "Pad")),
                                               Chunk("Ctab", DefaultRecord(11, 11, "Bass"))}),
                              Group("Main B", {Chunk("Ctab", DefaultRecord(8, 2, "Rhythm")),
                                               Chunk("Ctab", DefaultRecord(9, 2, "Bass")),
                                               Chunk("Ctab", DefaultRecord(10, 10, "Pad")),
                                               Chunk("Ctab", DefaultRecord(11, 11, "Bass"))}),
                              Group("main a", {Chunk("Ctab", DefaultRecord(8, 8, "Rhythm")),
                                               Chunk("Ctab", DefaultRecord(9, 9, "Bass"))})}));
}

class BrevantoBulkTest : public BrevantoWindowTest {
protected:
    QAction* Command(const char* name)
    {
        auto* action = window->findChild<QAction*>(name);
        EXPECT_NE(action, nullptr) << name;
        return action;
    }

    std::vector<int> First(int byte, size_t count)
    {
        std::vector<int> values = Byte(byte);
        values.resize(count);
        return values;
    }

    std::vector<int> MarkedRows()
    {
        std::vector<int> rows;
        for (size_t i = 0; i < window->CtabRows.size(); ++i)
            if (window->CtabRows[i]->Selected())
                rows.push_back(int(i));
        return rows;
    }

    void ClearModified()
    {
        for (auto& row : window->CtabRows)
            row->Bytes[ctModified] = 0;
        window->mUndo->setEnabled(false);
    }

    // The Assign dialog answered with the boxes ticked by tick.
    void ThenAssign(const std::function<void(TFormAssign&)>& tick)
    {
        dialogs.Then([tick](QDialog& d) {
            auto& assign = dynamic_cast<TFormAssign&>(d);
            tick(assign);
            return assign.ButtonAssign->isEnabled() ? mrOk : mrCancel;
        });
    }
};

}  // namespace

TEST_F(BrevantoBulkTest, MarkingBySectionSrcAndDst)
{
    TFormBrevanto& w = Open(MixedCasm());
    w.SetCurrentGridRow(1);
    Command("mselSection")->trigger();
    EXPECT_EQ(MarkedRows(), (std::vector<int>{0, 1, 2, 3}));  // not "main a"
    EXPECT_EQ(Status(1), "Selected:4");
    w.SetCurrentGridRow(6);  // Src 9, Dst 2
    Command("mSelChannel")->trigger();
    EXPECT_EQ(MarkedRows(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    // Unselect Src on an unmarked row still clears every row with that Src.
    w.SetCurrentGridRow(10);
    Command("mUnselTrack")->trigger();
    EXPECT_EQ(MarkedRows(), (std::vector<int>{0, 2, 3, 4}));
    Command("mSelAll")->trigger();
    EXPECT_EQ(MarkedRows().size(), 10u);
    Command("mUnselAll")->trigger();
    EXPECT_TRUE(MarkedRows().empty());
    EXPECT_EQ(Status(1), "Selected:0");
}

TEST_F(BrevantoBulkTest, SelectSectionsOnlyAddsMarks)
{
    TFormBrevanto& w = Open(MixedCasm());
    Select({9});
    w.SetCurrentGridRow(5);
    std::vector<QString> entries;
    dialogs.Then([&](QDialog& d) {
        auto& sel = dynamic_cast<TFormSelSec&>(d);
        for (int i = 0; i < sel.CheckListBox1->count(); ++i)
            entries.push_back(sel.CheckListBox1->item(i)->text() +
                              (sel.CheckListBox1->item(i)->checkState() == Qt::Checked ? "*" : ""));
        return mrOk;
    });
    Command("mSections")->trigger();
    EXPECT_EQ(entries, (std::vector<QString>{"Main A", "Main B*", "main a"}));
    EXPECT_EQ(MarkedRows(), (std::vector<int>{4, 5, 6, 7, 8}));
    EXPECT_EQ(Status(1), "Selected:5");
}

TEST_F(BrevantoBulkTest, ApplyAssignCases)
{
    TFormBrevanto& w = Open(MixedCasm());
    CTAB* row = w.CtabRows[0].get();
    struct Case {
        const char* name;
        std::function<void(CTAB&)> preset;
        std::function<void(TFormAssign&)> tick;
        int byte, expected;
    } cases[] = {
        {"chord mute keeps AutoStart", [](CTAB& r) { r.Bytes[ctMuteStart] = 0x07; },
         [](TFormAssign& a) {
             a.ChordMute.Bytes[0] = 0x00;
             a.SetTicked(TFormAssign::abChordMute, true);
         },
         ctMuteStart, 0x04},
        {"equal NTR", [](CTAB& r) { r.Bytes[ctNtr] = 1; },
         [](TFormAssign& a) {
             a.RadioGroupNtr->SetItemIndex(1);
             a.SetTicked(TFormAssign::abNtr, true);
         },
         ctNtr, 1},
        {"note mute", [](CTAB& r) { r.Bytes[ctNoteMute] = 0xF0; },
         [](TFormAssign& a) {
             a.NoteMute = {0x05, 0x66};
             a.SetTicked(TFormAssign::abNoteMute, true);
         },
         ctNoteMute, 0x05},
        {"AutoStart off", [](CTAB& r) { r.Bytes[ctMuteStart] = 0x07; },
         [](TFormAssign& a) {
             a.AutoStart = false;
             a.SetTicked(TFormAssign::abAutoStart, true);
         },
         ctMuteStart, 0x03},
        {"high limit", [](CTAB&) {},
         [](TFormAssign& a) {
             a.SpinHighLimit->setValue(100);
             a.SetTicked(TFormAssign::abHighLimit, true);
         },
         ctHighLimit, 100},
    };
    for (const Case& c : cases) {
        c.preset(*row);
        ClearModified();
        TFormAssign dialog(&w, false);
        c.tick(dialog);
        EXPECT_TRUE(dialog.ButtonAssign->isEnabled()) << c.name;
        EXPECT_TRUE(w.ApplyAssign(row, dialog)) << c.name;
        EXPECT_EQ(row->Bytes[c.byte], c.expected) << c.name;
        EXPECT_TRUE(row->Modified()) << c.name;
        EXPECT_TRUE(w.mUndo->isEnabled()) << c.name;
    }
    ClearModified();
    TFormAssign none(&w, false);
    EXPECT_FALSE(none.ButtonAssign->isEnabled());
    EXPECT_FALSE(w.ApplyAssign(row, none));
    EXPECT_FALSE(row->Modified());
}

TEST_F(BrevantoBulkTest, AssignByDstReachesAllOrTheChosenChannel)
{
    struct Case {
        int channel;
        std::vector<int> rows;
    } cases[] = {{TFormAssign::kAllChannels, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}}, {2, {4, 5}}};
    for (const Case& c : cases) {
        TFormBrevanto& w = Open(MixedCasm());
        w.SetCurrentGridRow(1);  // Dst 8: the choice decides, not the current row
        QString title;
        ThenAssign([&](TFormAssign& a) {
            EXPECT_EQ(a.Channel(), 8);
            a.ComboChannel->setCurrentIndex(c.channel);
            emit a.ComboChannel->activated(c.channel);
            title = a.windowTitle();
            a.ComboNtt->setCurrentIndex(5);
            a.SetTicked(TFormAssign::abNtt, true);
        });
        Command("mAssignDst")->trigger();
        std::vector<int> changed;
        for (size_t i = 0; i < w.CtabRows.size(); ++i)
            if (w.CtabRows[i]->Bytes[ctNtt] == 5)
                changed.push_back(int(i));
        EXPECT_EQ(changed, c.rows);
        EXPECT_EQ(title, c.channel == 2 ? "Assign ... to Dst channel 3" : "Assign ... to all Dst");
        window.reset();
    }
}

TEST_F(BrevantoBulkTest, AssignInSelectedNeedsMarksAndChangesThem)
{
    Open(MixedCasm());
    Command("mAssignInSel")->trigger();  // nothing marked: no dialog
    Select({2, 7});
    std::vector<int> expected = Byte(ctRtr);
    expected[1] = expected[6] = 3;
    ThenAssign([](TFormAssign& a) {
        a.ComboRtr->setCurrentIndex(3);
        a.SetTicked(TFormAssign::abRtr, true);
    });
    Command("mAssignInSel")->trigger();
    EXPECT_EQ(Byte(ctRtr), expected);
    EXPECT_EQ(dialogs.shown, std::vector<std::string>{"FormAssign"});
}

TEST_F(BrevantoBulkTest, ChordTypePickerForASectionOrForEveryRow)
{
    TFormBrevanto& w = Open(MixedCasm());
    w.SetCurrentGridRow(5);  // Main B
    auto pick = [&](int type, bool all) {
        dialogs.Then([type, all](QDialog& d) {
            auto& picker = dynamic_cast<TFormChordType&>(d);
            EXPECT_TRUE(picker.windowTitle().endsWith("for Main B")) << picker.windowTitle().toStdString();
            picker.RadioGroupChordType->SetItemIndex(type);
            picker.CheckBoxAll->setChecked(all);
            return mrOk;
        });
        Command("mAssignChordType")->trigger();
    };
    const int preset = w.CtabRows[4]->Bytes[ctChordType];
    pick(preset, false);  // equal everywhere: nothing changes
    EXPECT_FALSE(w.mUndo->isEnabled());
    pick(7, false);
    EXPECT_EQ(Byte(ctChordType), (std::vector<int>{preset, preset, preset, preset, 7, 7, 7, 7, preset, preset}));
    pick(9, true);
    EXPECT_EQ(Byte(ctChordType), std::vector<int>(10, 9));
    EXPECT_TRUE(w.mUndo->isEnabled());
}

TEST_F(BrevantoBulkTest, RenamingTheMarkedRowsTrimsBlanksAndRefusesALongName)
{
    struct TRenaming : TWindowSettings {
        std::string answer;
        std::vector<std::string> errors;
        bool InputText(QWidget*, const std::string&, const std::string&, std::string& text) override
        {
            text = answer;
            return true;
        }
        void ShowErrorMessage(QWidget*, const std::string& text, const std::string&) override
        {
            errors.push_back(text);
        }
    } settings;
    SetWindowSettings(&settings);
    TFormBrevanto& w = Open(MixedCasm());
    Select({1, 9});
    settings.answer = "   ";
    Command("mInSelSection")->trigger();
    EXPECT_FALSE(w.mUndo->isEnabled());
    // Too long: refused with a word, never cut.
    settings.answer = "  " + std::string(40, 'x') + " ";
    Command("mInSelSection")->trigger();
    EXPECT_FALSE(w.mUndo->isEnabled());
    ASSERT_EQ(settings.errors.size(), 1u);
    EXPECT_NE(settings.errors[0].find("at most 31"), std::string::npos) << settings.errors[0];
    settings.answer = "  " + std::string(31, 'x') + " ";
    Command("mInSelSection")->trigger();
    EXPECT_EQ(w.CtabRows[0]->Section(), std::string(31, 'x'));
    EXPECT_EQ(w.CtabRows[8]->Section(), std::string(31, 'x'));
    EXPECT_EQ(w.CtabRows[1]->Section(), "Main A");
    EXPECT_TRUE(w.CtabRows[0]->Modified());
    EXPECT_FALSE(w.ListSections->findItems(QString(31, 'x'), Qt::MatchExactly).isEmpty());
    // A "," would make the rows two sections once saved and read: refused.
    settings.answer = "Main A,Main B";
    Command("mInSelSection")->trigger();
    EXPECT_EQ(w.CtabRows[0]->Section(), std::string(31, 'x'));
    EXPECT_EQ(settings.errors.size(), 2u);
}

// A section name is stored as the keyboards store it, one Windows-1252 byte
// a character; a name longer than a row holds, or with a character that has
// no such byte or is a control character, is refused with a word.
TEST_F(BrevantoBulkTest, ASectionNameEnteredForTheMarkedRowsIsOneWindows1252ByteACharacter)
{
    struct TRenaming : TWindowSettings {
        std::string answer;
        std::vector<std::string> errors;
        bool InputText(QWidget*, const std::string&, const std::string&, std::string& text) override
        {
            text = answer;
            return true;
        }
        void ShowErrorMessage(QWidget*, const std::string& text, const std::string&) override
        {
            errors.push_back(text);
        }
    } settings;
    SetWindowSettings(&settings);
    TFormBrevanto& w = Open(MixedCasm());
    Select({1, 9});
    auto repeated = [](const char* utf8, int times) {
        std::string text;
        for (int i = 0; i < times; ++i)
            text += utf8;
        return text;
    };
    settings.answer = repeated("\u00E9", 31);
    Command("mInSelSection")->trigger();
    EXPECT_EQ(w.CtabRows[0]->Section(), std::string(31, '\xE9'));
    EXPECT_EQ(w.CtabRows[8]->Section(), std::string(31, '\xE9'));
    EXPECT_TRUE(settings.errors.empty());
    // Shown as it was typed, in the grid and in the sections list.
    EXPECT_EQ(w.CellText(TFormBrevanto::ColSection, 1), repeated("\u00E9", 31));
    EXPECT_FALSE(w.ListSections->findItems(QString(31, QChar(0xE9)), Qt::MatchExactly).isEmpty());

    const struct {
        std::string answer;
        const char* why;
    } refused[] = {
        {repeated("\u00E9", 32), "at most 31"},
        {"Main \u03A9", "Windows-1252"},
        {"Main\tA", "control character"},
    };
    for (const auto& c : refused) {
        settings.errors.clear();
        settings.answer = c.answer;
        Command("mInSelSection")->trigger();
        ASSERT_EQ(settings.errors.size(), 1u) << c.answer;
        EXPECT_NE(settings.errors[0].find(c.why), std::string::npos) << settings.errors[0];
        EXPECT_EQ(w.CtabRows[0]->Section(), std::string(31, '\xE9')) << c.answer;
    }
    // The next entry starts from the name as it is shown.
    std::string offered;
    struct TOffered : TWindowSettings {
        std::string* offered;
        bool InputText(QWidget*, const std::string&, const std::string&, std::string& text) override
        {
            *offered = text;
            return false;
        }
    } asking;
    asking.offered = &offered;
    SetWindowSettings(&asking);
    w.SetCurrentGridRow(1);
    Command("mInSelSection")->trigger();
    EXPECT_EQ(offered, repeated("\u00E9", 31));
}

TEST_F(BrevantoBulkTest, SrcToDstTable)
{
    struct Case {
        const char* name;
        QString src9;  // Dst cell of Src 10 (byte 0 = 9)
        bool all;
        std::vector<int> dst;
    } cases[] = {
        {"17", "17", false, {8, 0, 10, 11, 2, 2, 10, 11, 8, 9}},
        {"0, all sections", "0", true, {8, 0, 10, 11, 8, 0, 10, 11, 8, 0}},
        {"unchanged table", "10", false, {8, 9, 10, 11, 2, 2, 10, 11, 8, 9}},
    };
    for (const Case& c : cases) {
        TFormBrevanto& w = Open(MixedCasm());
        w.SetCurrentGridRow(1);
        dialogs.Then([&](QDialog& d) {
            auto& table = dynamic_cast<TFormTrChTbl&>(d);
            EXPECT_EQ(table.RGSection->Item(0), "Main A");
            EXPECT_EQ(table.Destination(10), "10");
            table.SetDestination(10, c.src9);
            table.RGSection->SetItemIndex(c.all ? 1 : 0);
            return mrOk;
        });
        Command("mSrc2Dst")->trigger();
        EXPECT_EQ(Byte(ctDst), c.dst) << c.name;
        window.reset();
    }
}

TEST_F(BrevantoBulkTest, ADstCellThatIsNoNumberChangesNoRow)
{
    TFormBrevanto& w = Open(MixedCasm());
    w.SetCurrentGridRow(1);
    const std::vector<int> before = Byte(ctDst);
    std::string message;
    dialogs.Then([](QDialog& d) {
        auto& table = dynamic_cast<TFormTrChTbl&>(d);
        table.SetDestination(9, "3");
        table.SetDestination(12, "x1");
        return mrOk;
    });
    dialogs.Then([&](QDialog& d) {
        message = dynamic_cast<QMessageBox&>(d).text().toStdString();
        return mrOk;
    });
    Command("mSrc2Dst")->trigger();
    EXPECT_EQ(Byte(ctDst), before);
    EXPECT_NE(message.find("x1"), std::string::npos) << message;
    EXPECT_NE(message.find("Src 12"), std::string::npos) << message;
    EXPECT_FALSE(w.mUndo->isEnabled());
}

TEST_F(BrevantoBulkTest, CnttPickerDeleteOnARowWithoutCnttChangesNothing)
{
    TFormBrevanto& w = Open(MixedCasm());
    Select({1, 2, 3});
    w.CtabRows[1]->Bytes[ctCnttPresent] = 1;
    w.CtabRows[1]->Bytes[ctCnttValue] = 3;
    w.SetCurrentGridRow(1);
    dialogs.ThenResult(mrDeleteCntt);
    w.EditCntt();
    EXPECT_EQ(Byte(ctCnttPresent)[1], 1);
    EXPECT_FALSE(w.mUndo->isEnabled());

    // From a row with a Cntt every marked row gets (0, the current row's value).
    w.SetCurrentGridRow(2);
    dialogs.ThenResult(mrDeleteCntt);
    w.EditCntt();
    EXPECT_EQ(Byte(ctCnttPresent), std::vector<int>(10, 0));
    EXPECT_EQ(First(ctCnttValue, 4),
              (std::vector<int>{3, 3, 3, 0}));

    dialogs.Then([](QDialog& d) {
        dynamic_cast<TFormEditCntt&>(d).UpDownVal->setValue(130);
        return mrOk;
    });
    w.EditCntt();
    EXPECT_EQ(First(ctCnttPresent, 4),
              (std::vector<int>{1, 1, 1, 0}));
    Command("mDeleteCnttdata")->trigger();
    EXPECT_EQ(Byte(ctCnttPresent), std::vector<int>(10, 0));
}

TEST_F(BrevantoBulkTest, ReadOnlyPopupOnAReadOnlyRowLeavesTheMarkedRowsWhileAutoStartReachesThem)
{
    TFormBrevanto& w = Open(MixedCasm());
    Select({1, 2, 3});
    w.CtabRows[0]->Bytes[ctReadOnly] = 1;
    w.SetCurrentGridRow(1);
    DoubleClick(TFormBrevanto::ColReadOnly, 1);
    Choose(w.ReadOnlyMenu, 1);
    EXPECT_EQ(First(ctReadOnly, 3),
              (std::vector<int>{1, 0, 0}));
    DoubleClick(TFormBrevanto::ColAutoStart, 1);
    Choose(w.AutoStartMenu, 1);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(w.CtabRows[size_t(i)]->Bytes[ctMuteStart] & 0x04, 0x04) << i;
    EXPECT_EQ(w.CtabRows[3]->Bytes[ctMuteStart] & 0x04, 0);
    EXPECT_TRUE(w.CheckAutoStart->isChecked());
    EXPECT_EQ(w.CellText(TFormBrevanto::ColAutoStart, 2), "Yes");

    DoubleClick(TFormBrevanto::ColReadOnly, 1);
    Choose(w.ReadOnlyMenu, 0);
    EXPECT_EQ(Byte(ctReadOnly), std::vector<int>(10, 0));
    Command("mSetReadOnly")->trigger();
    EXPECT_EQ(Byte(ctReadOnly), std::vector<int>(10, 1));
}

TEST_F(BrevantoBulkTest, PanelControlsChangeTheCurrentRowAlone)
{
    TFormBrevanto& w = Open(MixedCasm());
    Select({1, 2});
    w.SetCurrentGridRow(1);
    QTest::mouseClick(w.CheckReadOnly, Qt::LeftButton);
    QTest::mouseClick(w.CheckAutoStart, Qt::LeftButton);
    w.SpinCntt->setValue(5);
    EXPECT_EQ(Byte(ctReadOnly)[0], 1);
    EXPECT_EQ(Byte(ctReadOnly)[1], 0);
    EXPECT_EQ(Byte(ctMuteStart)[0] & 0x04, (DefaultRecord(8, 8, "x")[ctMuteStart] & 0x04) ^ 0x04);
    EXPECT_EQ(Byte(ctCnttPresent)[0], 1);
    EXPECT_EQ(Byte(ctCnttValue)[0], 5);
    EXPECT_EQ(Byte(ctCnttPresent)[1], 0);
    EXPECT_TRUE(w.mUndo->isEnabled());
}

TEST_F(BrevantoBulkTest, AssignMenuCaptionsFollowTheCurrentRow)
{
    TFormBrevanto& w = Open(MixedCasm());
    w.SetCurrentGridRow(6);
    w.UpdateAssignMenu();
    EXPECT_EQ(w.AssignTargets[0]->title(), "&Section Main B");
    EXPECT_EQ(w.AssignTargets[1]->title(), "Src 10");
    EXPECT_EQ(w.AssignTargets[2]->title(), "Dst 3");
    EXPECT_FALSE(w.AssignTargets[3]->isEnabled());
    Select({2});
    w.UpdateAssignMenu();
    EXPECT_TRUE(w.AssignTargets[3]->isEnabled());
}

TEST_F(BrevantoBulkTest, GridFontSetsTheRowHeight)
{
    TFormBrevanto& w = Open(MixedCasm());
    struct TFontDialogs : TFileScriptedDialogs {
        bool ChooseFont(QWidget*, QFont& font) override
        {
            font.setPointSize(30);
            return true;
        }
    } fonts;  // installed as the dialog service while it lives
    Command("mFont")->trigger();
    EXPECT_EQ(w.StringGrid1->font().pointSize(), 30);
    // The header keeps its own minimum, which may round the height up.
    EXPECT_GE(w.StringGrid1->verticalHeader()->defaultSectionSize(),
              QFontMetrics(w.StringGrid1->font()).boundingRect("Yy").height() + 2);
    EXPECT_LE(w.StringGrid1->verticalHeader()->defaultSectionSize(),
              QFontMetrics(w.StringGrid1->font()).boundingRect("Yy").height() + 4);
}

TEST_F(BrevantoBulkTest, AssignBySrcTakesTheChosenSourceChannel)
{
    TFormBrevanto& w = Open(MixedCasm());
    w.SetCurrentGridRow(1);  // Src 9
    QString title, firstEntry;
    ThenAssign([&](TFormAssign& a) {
        EXPECT_TRUE(a.SrcMode());
        firstEntry = a.ComboChannel->itemText(0);
        a.ComboChannel->setCurrentIndex(9);
        emit a.ComboChannel->activated(9);
        title = a.windowTitle();
        a.SpinLowLimit->setValue(40);
        a.SetTicked(TFormAssign::abLowLimit, true);
    });
    Command("mAssignSrc")->trigger();
    EXPECT_EQ(firstEntry, "Src 1");
    EXPECT_EQ(title, "Assign ... to Src channel 10");
    std::vector<int> changed;
    for (size_t i = 0; i < w.CtabRows.size(); ++i)
        if (w.CtabRows[i]->Bytes[ctLowLimit] == 40)
            changed.push_back(int(i));
    EXPECT_EQ(changed, (std::vector<int>{1, 5, 9}));
}

TEST_F(BrevantoBulkTest, CommandsAreEnabledAndCarryTheirKeys)
{
    Open(MixedCasm());
    const std::pair<const char*, const char*> keys[] = {
        {"mSave", "F2"},          {"mOpen", "F3"},           {"mSectionAssign", "F4"},
        {"mAssignSrc", "F5"},     {"mAssignDst", "F6"},      {"mAssignInSel", "F7"},
        {"mDeleteCnttdata", "F8"}, {"mselSection", "Ctrl+S"}, {"mSelTrack", "Ctrl+R"},
        {"mSelChannel", "Ctrl+D"}, {"mSections", "Ctrl+I"},   {"mSelAll", "Ctrl+A"},
        {"pmUnselSection", "Ctrl+Alt+S"}, {"mUnselTrack", "Ctrl+Alt+R"}, {"mUnselChannel", "Ctrl+Alt+D"},
        {"mUnselAll", "Ctrl+Alt+A"}, {"mSetEditable", "Ctrl+E"}, {"mSetReadOnly", "Ctrl+Alt+E"},
        {"mSaveAs", ""},          {"mSrc2Dst", ""},          {"mInSelSection", ""}};
    for (const auto& [name, key] : keys) {
        QAction* action = Command(name);
        ASSERT_NE(action, nullptr) << name;
        EXPECT_TRUE(action->isEnabled()) << name;
        EXPECT_EQ(action->shortcut(), QKeySequence(key)) << name;
    }
}
