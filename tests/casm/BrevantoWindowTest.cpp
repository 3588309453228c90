// The CASM table editor window: reading the working file, picking and
// selecting rows with mouse and keys, editing fields in place for one row
// or all selected rows, the sort orders and the settings it keeps.
#include "BrevantoWindowFixture.h"
#include "ui/UserGuide.h"

#include <QGuiApplication>
#include <QScreen>
#include <QUrl>

using namespace casmtest;

TEST_F(BrevantoWindowTest, ReadsTheWorkingFileIntoOneRowPerSectionAndChannel)
{
    TFormBrevanto& w = Open(EightRowCasm());
    ASSERT_TRUE(w.Loaded);
    EXPECT_EQ(w.StringGrid1->model()->rowCount(), 8);
    EXPECT_EQ(w.CurrentGridRow(), 1);
    EXPECT_EQ(w.CellText(TFormBrevanto::ColSection, 5), "Main B");
    EXPECT_EQ(w.CellText(TFormBrevanto::ColName, 2), "Bass    ");
    EXPECT_EQ(w.CellText(TFormBrevanto::ColN, 1), "1");
    EXPECT_EQ(w.CellText(TFormBrevanto::ColNtt, 1), "Chord");
    EXPECT_EQ(w.CellText(TFormBrevanto::ColNoteMute, 1), "None");
    EXPECT_EQ(w.CellText(TFormBrevanto::ColLowLimit, 1), "C-2");
    EXPECT_EQ(Status(0), "Ctab Len:27");
    EXPECT_EQ(w.ListSections->count(), 2);
    EXPECT_FALSE(w.mUndo->isEnabled());
}

TEST_F(BrevantoWindowTest, ReadOnlyAndYamahaChannelTexts)
{
    Bytes editable = DefaultRecord(0, 12, "One");
    Bytes readOnly = DefaultRecord(1, 3, "Two");
    readOnly[ctReadOnly] = 7;
    TWindowSettings settings;
    std::array<std::string, 16> names;
    names[3] = "Four";
    names[12] = "CHORD2";
    settings.SetChanNames(names);
    SetWindowSettings(&settings);
    TFormBrevanto& w = Open(Chunk("CASM", Group("Main A", {Chunk("Ctab", editable), Chunk("Ctab", readOnly)})));
    EXPECT_EQ(w.CellText(TFormBrevanto::ColReadOnly, 1), "");
    EXPECT_EQ(w.CellText(TFormBrevanto::ColReadOnly, 2), "Yes");
    EXPECT_EQ(w.CellText(TFormBrevanto::ColDst, 1), "13  CHORD2");
    EXPECT_EQ(w.CellText(TFormBrevanto::ColDst, 2), "4   Four");
    w.mShowYamaha->trigger();
    EXPECT_EQ(w.CellText(TFormBrevanto::ColDst, 1), "13");
}

TEST_F(BrevantoWindowTest, FailedReadsLeaveOneBlankRow)
{
    struct Case {
        const char* name;
        Bytes casm;
        const char* dialog;
    } cases[] = {
        {"SFF2", Ctb2Casm(), "MessageForm"},
        {"length 36", Chunk("CASM", Group("Main A", {Chunk("Ctab", Bytes(36, 0))})), "MessageForm"},
    };
    for (const Case& c : cases) {
        std::string text;
        dialogs.Then([&](QDialog& d) {
            text = d.findChild<QLabel*>("qt_msgbox_label")->text().toStdString();
            return 1;
        });
        window = std::make_unique<TFormBrevanto>(nullptr, WriteCasm(c.casm));
        window->FormCreate();
        EXPECT_FALSE(window->Loaded) << c.name;
        EXPECT_TRUE(window->CtabRows.empty()) << c.name;
        EXPECT_EQ(window->StringGrid1->model()->rowCount(), 1) << c.name;
        EXPECT_EQ(window->RowAt(1), nullptr) << c.name;
        EXPECT_EQ(dialogs.shown.back(), c.dialog) << c.name;
        EXPECT_FALSE(text.empty()) << c.name;
    }
}

TEST_F(BrevantoWindowTest, LengthQuestionKeepsTheRowsOnYes)
{
    Bytes casm = EightRowCasm();
    casm[7] += 3;
    casm.insert(casm.end(), {0, 0, 0});
    dialogs.ThenResult(mrYes);
    TFormBrevanto& w = Open(casm);
    EXPECT_TRUE(w.Loaded);
    EXPECT_EQ(w.CtabRows.size(), 8u);
    EXPECT_EQ(dialogs.shown, std::vector<std::string>{"FormYesNo"});
}

TEST_F(BrevantoWindowTest, NttOnOneOfThreeSelectedRowsSetsAllThree)
{
    TFormBrevanto& w = Open(EightRowCasm());
    Select({2, 3, 4});
    Click(TFormBrevanto::ColSrc, 3);
    DoubleClick(TFormBrevanto::ColNtt, 3);
    Choose(w.NttMenu, 3);
    EXPECT_EQ(Byte(ctNtt), (std::vector<int>{2, 3, 3, 3, 2, 2, 2, 2}));
    EXPECT_EQ(Byte(ctModified), (std::vector<int>{0, 1, 1, 1, 0, 0, 0, 0}));
    EXPECT_TRUE(w.mUndo->isEnabled());
    EXPECT_EQ(w.CellText(TFormBrevanto::ColNtt, 2), "Bass");
    EXPECT_EQ(w.ComboNtt->currentText(), "Bass");

    // Modified rows are drawn yellow with red text; the current one lime
    // with white text; selected rows inverted.
    QColor background, text;
    w.CellColors(TFormBrevanto::ColNtt, 2, false, background, text);
    EXPECT_EQ(background, QColor(Qt::black));
    EXPECT_EQ(text, WinToColor(0x00FFFF));
    QTest::keyClick(w.StringGrid1, Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_EQ(Status(1), "Selected:0");
    for (int g : {2, 4}) {
        w.CellColors(TFormBrevanto::ColNtt, g, false, background, text);
        EXPECT_EQ(background, WinToColor(0x00FFFF)) << g;
        EXPECT_EQ(text, WinToColor(0x0000FF)) << g;
    }
    w.CellColors(TFormBrevanto::ColNtt, 3, true, background, text);
    EXPECT_EQ(background, WinToColor(0x00FF00));
    EXPECT_EQ(text, QColor(Qt::white));
}

TEST_F(BrevantoWindowTest, ChoiceOnAnUnselectedRowChangesThatRowAlone)
{
    TFormBrevanto& w = Open(EightRowCasm());
    Select({2, 3, 4});
    DoubleClick(TFormBrevanto::ColNtt, 6);
    ASSERT_EQ(w.CurrentGridRow(), 6);
    Choose(w.NttMenu, 3);
    EXPECT_EQ(Byte(ctNtt), (std::vector<int>{2, 2, 2, 2, 2, 3, 2, 2}));
}

TEST_F(BrevantoWindowTest, NameRule)
{
    const std::vector<std::string> start = {"Rhythm  ", "Bass    ", "Pad     ", "Bass    ",
                                            "Rhythm  ", "Bass    ", "Pad     ", "Bass    "};
    struct Case {
        const char* typed;
        std::vector<int> selected;
        int row;
        std::vector<std::string> names;
    } cases[] = {
        {"", {}, 2, start},
        {" Lead", {}, 2, start},
        {"ab", {}, 3, {"Rhythm  ", "Bass    ", "ab      ", "Bass    ", "Rhythm  ", "Bass    ", "ab      ", "Bass    "}},
        // An unselected row renames every row of its former name, though
        // other rows are selected.
        {"Lead", {1}, 2, {"Rhythm  ", "Lead    ", "Pad     ", "Lead    ", "Rhythm  ", "Lead    ", "Pad     ", "Lead    "}},
        // A selected row with another selected renames the selected rows.
        {"Lead", {2, 5}, 2, {"Rhythm  ", "Lead    ", "Pad     ", "Bass    ", "Lead    ", "Bass    ", "Pad     ", "Bass    "}},
        {"LongerThan8", {}, 1, {"LongerTh", "Bass    ", "Pad     ", "Bass    ", "LongerTh", "Bass    ", "Pad     ", "Bass    "}},
    };
    for (const Case& c : cases) {
        Open(EightRowCasm());
        for (int g : c.selected)
            window->SetMark(g);
        Click(TFormBrevanto::ColSrc, c.row);
        std::string preset;
        dialogs.Then([&](QDialog& d) {
            auto& form = static_cast<TFormSName&>(d);
            preset = form.Edit1->text().toStdString();
            form.Edit1->setText(c.typed);
            return 1;
        });
        DoubleClick(TFormBrevanto::ColName, c.row);
        EXPECT_EQ(preset, start[size_t(c.row - 1)]) << c.typed;
        EXPECT_EQ(Names(), c.names) << c.typed;
        EXPECT_EQ(window->mUndo->isEnabled(), c.names != start) << c.typed;
    }
}

TEST_F(BrevantoWindowTest, NameBytesOutsideTextStayUntilTheNameChanges)
{
    Bytes record = DefaultRecord(0, 0, "Od\x07" "d");
    record[6] = 0x85;
    TFormBrevanto& w = Open(Chunk("CASM", Group("Main A", {Chunk("Ctab", record)})));
    // A control byte shows as a blank, 85 as the Windows-1252 "...".
    EXPECT_EQ(w.CellText(TFormBrevanto::ColName, 1), "Od d \xE2\x80\xA6  ");
    EXPECT_EQ(w.EditName1->text(), QString::fromUtf8("Od d \xE2\x80\xA6  "));
    // Leaving the name edit unchanged keeps the bytes.
    emit w.EditName1->editingFinished();
    EXPECT_EQ(w.CtabRows[0]->Bytes[3], 0x07);
    EXPECT_EQ(w.CtabRows[0]->Bytes[6], 0x85);
    EXPECT_FALSE(w.CtabRows[0]->Modified());
    w.EditName1->setText("Even");
    emit w.EditName1->editingFinished();
    EXPECT_EQ(w.CtabRows[0]->Name(), "Even    ");
}

TEST_F(BrevantoWindowTest, TypedNamesAreStoredAsOneWindows1252ByteACharacter)
{
    for (const TNameCase& c : NameCases()) {
        SCOPED_TRACE(c.typed.toStdString());
        TFormBrevanto& w = Open(EightRowCasm());
        // The panel's name entry, left with Return.
        TypeInto(*w.EditName1, c.typed);
        QTest::keyClick(w.EditName1, Qt::Key_Return);
        EXPECT_EQ(w.CtabRows[0]->Name(), c.bytes);
        EXPECT_EQ(w.CellText(TFormBrevanto::ColName, 1), c.shown.toStdString());
        // The name dialog of a double click on the name cell (row 2).
        dialogs.Then([&c](QDialog& d) {
            TypeInto(*static_cast<TFormSName&>(d).Edit1, c.typed);
            return 1;
        });
        DoubleClick(TFormBrevanto::ColName, 2);
        EXPECT_EQ(w.CtabRows[1]->Name(), c.bytes);
        EXPECT_EQ(w.CellText(TFormBrevanto::ColName, 2), c.shown.toStdString());
    }
}

TEST_F(BrevantoWindowTest, LimitsFromTheNotePicker)
{
    struct Case {
        int column;
        int low, high, chosen;
        int expectLow, expectHigh;
    } cases[] = {
        {TFormBrevanto::ColLowLimit, 0, 90, 100, 100, 101},
        {TFormBrevanto::ColLowLimit, 0, 90, 127, 127, 127},
        {TFormBrevanto::ColLowLimit, 0, 90, 89, 89, 90},
        {TFormBrevanto::ColHighLimit, 60, 90, 40, 60, 40},
    };
    for (const Case& c : cases) {
        Open(EightRowCasm());
        window->CtabRows[0]->Bytes[ctLowLimit] = uint8_t(c.low);
        window->CtabRows[0]->Bytes[ctHighLimit] = uint8_t(c.high);
        int preset = -1;
        dialogs.Then([&](QDialog& d) {
            auto& picker = static_cast<TFormSelNote&>(d);
            preset = picker.GetNote();
            picker.SetNote(c.chosen);
            return 1;
        });
        DoubleClick(c.column, 1);
        EXPECT_EQ(preset, c.column == TFormBrevanto::ColLowLimit ? c.low : c.high);
        EXPECT_EQ(window->CtabRows[0]->Bytes[ctLowLimit], c.expectLow) << c.chosen;
        EXPECT_EQ(window->CtabRows[0]->Bytes[ctHighLimit], c.expectHigh) << c.chosen;
    }
}

TEST_F(BrevantoWindowTest, ShiftClickSelectsARangeAndCtrlClickTogglesOneRow)
{
    TFormBrevanto& w = Open(EightRowCasm());
    Click(TFormBrevanto::ColSrc, 3);
    Click(TFormBrevanto::ColSrc, 7, Qt::ShiftModifier);
    EXPECT_EQ(Status(1), "Selected:5");
    EXPECT_EQ(Byte(ctSelected), (std::vector<int>{0, 0, 1, 1, 1, 1, 1, 0}));
    Click(TFormBrevanto::ColSrc, 5, Qt::ControlModifier);
    EXPECT_EQ(Byte(ctSelected), (std::vector<int>{0, 0, 1, 1, 0, 1, 1, 0}));
    EXPECT_EQ(Status(1), "Selected:4");
    Click(TFormBrevanto::ColSrc, 1, Qt::ControlModifier);
    EXPECT_EQ(Byte(ctSelected), (std::vector<int>{1, 0, 1, 1, 0, 1, 1, 0}));
    // Double click on the N column toggles the row.
    DoubleClick(TFormBrevanto::ColN, 2);
    EXPECT_EQ(Byte(ctSelected)[1], 1);
    EXPECT_EQ(w.CellText(TFormBrevanto::ColN, 2), "2");
}

TEST_F(BrevantoWindowTest, SelectionKeys)
{
    TFormBrevanto& w = Open(EightRowCasm());
    QTest::keyClick(w.StringGrid1, Qt::Key_Insert);
    EXPECT_EQ(w.CurrentGridRow(), 2);
    w.SetCurrentGridRow(8);
    QTest::keyClick(w.StringGrid1, Qt::Key_Insert);
    EXPECT_EQ(w.CurrentGridRow(), 8);
    EXPECT_EQ(Byte(ctSelected), (std::vector<int>{1, 0, 0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(Status(1), "Selected:2");
    // Shift+Up toggles the row being left, and only that one.
    QTest::keyClick(w.StringGrid1, Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(w.CurrentGridRow(), 7);
    QTest::keyClick(w.StringGrid1, Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(Byte(ctSelected), (std::vector<int>{1, 0, 0, 0, 0, 0, 1, 0}));
    QTest::keyClick(w.StringGrid1, Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_EQ(w.MarkedCount(), 0);
}

TEST_F(BrevantoWindowTest, SortByDstNumbersAndFileOrderRestores)
{
    TFormBrevanto& w = Open(Chunk("CASM", Group("Main A", {Chunk("Ctab", DefaultRecord(0, 9, "a")),
                                                          Chunk("Ctab", DefaultRecord(1, 0, "b")),
                                                          Chunk("Ctab", DefaultRecord(2, 9, "c"))})));
    Click(TFormBrevanto::ColSrc, 3);
    const CTAB* current = w.CurrentRow();
    w.SortActions[csByDst]->trigger();
    EXPECT_EQ(w.SortMode, csByDst);
    std::vector<int> numbers;
    for (auto& row : w.CtabRows)
        numbers.push_back(int(row->DisplayNumber()));
    EXPECT_EQ(numbers, (std::vector<int>{2, 1, 3}));
    EXPECT_EQ(w.CellText(TFormBrevanto::ColName, 1), "b       ");
    EXPECT_EQ(w.CurrentRow(), current);
    w.SortActions[csBySrc]->trigger();
    EXPECT_EQ(w.CellText(TFormBrevanto::ColName, 1), "a       ");
    w.SortActions[csFileOrder]->trigger();
    numbers.clear();
    for (auto& row : w.CtabRows)
        numbers.push_back(int(row->DisplayNumber()));
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(w.CurrentRow(), current);
    EXPECT_EQ(w.CurrentGridRow(), 3);
}

TEST_F(BrevantoWindowTest, PanelChangesTheCurrentRowAlone)
{
    TFormBrevanto& w = Open(EightRowCasm());
    Select({1, 2});
    w.ComboRtr->setCurrentIndex(3);
    emit w.ComboRtr->activated(3);
    EXPECT_EQ(Byte(ctRtr), (std::vector<int>{3, 1, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(w.CellText(TFormBrevanto::ColRtr, 1), "Retriger");
    // The arrows set one limit alone.
    w.SpinLowLimit->setValue(110);
    EXPECT_EQ(w.CtabRows[0]->Bytes[ctLowLimit], 110);
    EXPECT_EQ(w.CtabRows[0]->Bytes[ctHighLimit], 127);
    // Showing another row is no change of it.
    Click(TFormBrevanto::ColSrc, 2);
    EXPECT_FALSE(w.CtabRows[1]->Modified());
}

TEST_F(BrevantoWindowTest, UndoChangesReadsTheFileAgain)
{
    TFormBrevanto& w = Open(EightRowCasm());
    w.SetRowNtt(w.CtabRows[0].get(), 4);
    ASSERT_TRUE(w.mUndo->isEnabled());
    w.mUndo->trigger();
    EXPECT_EQ(Byte(ctNtt)[0], 2);
    EXPECT_FALSE(w.mUndo->isEnabled());
    // Commands of later work stand disabled.
    for (QAction* action : w.DisabledCommands)
        EXPECT_FALSE(action->isEnabled()) << action->text().toStdString();
}

TEST_F(BrevantoWindowTest, HelpOpensTheGuideAtTheTableEditorsSection)
{
    const std::string guide = (temp / "Brevanto.html").string();
    std::ofstream(guide) << "<h2 id=\"casm-table\">CASM table editor</h2>";
    SetGuideFile(guide);
    TRecordingOpener opener;
    TFormBrevanto& w = Open(EightRowCasm());
    QUrl expected = QUrl::fromLocalFile(QString::fromStdString(guide));
    expected.setFragment("casm-table");

    // Alt+H opens the Help menu, Return takes its one command.
    w.activateWindow();
    QTest::keyClick(&w, Qt::Key_H, Qt::AltModifier);
    QWidget* menu = QApplication::activePopupWidget();
    ASSERT_NE(menu, nullptr);
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Return);
    EXPECT_EQ(opener.urls, std::vector<QUrl>{expected});

    // F1 anywhere in the window does the same.
    TGuideKey f1(nullptr);
    qApp->installEventFilter(&f1);
    QTest::keyClick(w.StringGrid1, Qt::Key_F1);
    qApp->removeEventFilter(&f1);
    EXPECT_EQ(opener.urls, (std::vector<QUrl>{expected, expected}));
    SetGuideFile({});
}

TEST_F(BrevantoWindowTest, ClosingWritesEverySettingAndTheNextWindowRestoresTheWidths)
{
    TFormBrevanto& w = Open(EightRowCasm());
    w.mAutoSize->trigger();  // off: the widths stay as dragged
    for (int i = 0; i < kCtabColumnCount; ++i)
        w.StringGrid1->setColumnWidth(i, 30 + i);
    w.close();
    const char* brevantoKeys[] = {"Top", "Left", "Height", "Width", "SaveDialog", "OpenDialog",
                                  "SaveDialog2", "OpenDialog2", "Panel", "ShowYamahaChannel"};
    for (const char* key : brevantoKeys)
        EXPECT_TRUE(settings->ValueExists("Brevanto", key)) << key;
    for (int i = 0; i < kCtabColumnCount; ++i)
        EXPECT_EQ(settings->ReadInteger("FormBrevanto", "ColWidths" + std::to_string(i), 0), 30 + i);
    for (const char* key : {"AutoSize", "Gradient", "FontName", "FontSize"})
        EXPECT_TRUE(settings->ValueExists("FormBrevanto", key)) << key;

    TFormBrevanto& next = Open(EightRowCasm());
    EXPECT_FALSE(next.mAutoSize->isChecked());
    for (int i = 0; i < kCtabColumnCount; ++i)
        EXPECT_EQ(next.StringGrid1->columnWidth(i), 30 + i) << i;
}

// A stored column width wider than the screen (a damaged or hand-edited
// file) is not taken: that column keeps its own width, the others theirs.
TEST_F(BrevantoWindowTest, AStoredColumnWidthWiderThanTheScreenIsNotTaken)
{
    TFormBrevanto& w = Open(EightRowCasm());
    w.mAutoSize->trigger();
    for (int i = 0; i < kCtabColumnCount; ++i)
        w.StringGrid1->setColumnWidth(i, 30 + i);
    w.close();
    const int screen = QGuiApplication::primaryScreen()->availableGeometry().width();
    settings->WriteInteger("FormBrevanto", "ColWidths2", 32767);
    settings->WriteInteger("FormBrevanto", "ColWidths3", screen + 1);

    TFormBrevanto& next = Open(EightRowCasm());
    EXPECT_EQ(next.StringGrid1->columnWidth(1), 31);
    EXPECT_EQ(next.StringGrid1->columnWidth(4), 34);
    for (int i : {2, 3}) {
        EXPECT_GT(next.StringGrid1->columnWidth(i), 0) << i;
        EXPECT_LT(next.StringGrid1->columnWidth(i), screen) << i;
    }
}
