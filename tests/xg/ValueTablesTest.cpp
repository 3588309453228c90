/*
 * Tests the window that lists the value tables of xgtables.ini, both in its managing mode (create,
 * edit, delete and restore from a popup menu) and in its choosing mode. Each test starts from a
 * scratch data folder that holds two tables, opened into XgTables. Queued answers stand in for the
 * user in each dialog the window opens, and error texts are recorded instead of reaching the user.
 * The tests call the window's handlers directly or click and type into it. They then check the
 * list rows, the selection, the labels and the rewritten file.
 */
#include "SysExMsgTestSupport.h"
#include "services/XgTables.h"
#include "xg/UFSelXgTable.h"
#include "xg/UFTableEdit.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QAction>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// TABLEONOFF has an empty unit and no NOTFOUND key, while TABLEPAN has both, so the tests can tell
// a shown field from an empty one.
const char* const kTables =
    "[TABLEONOFF]\r\nHINT=switch\r\nUNIT=\r\n0=Off\r\n1=On\r\n"
    "[TABLEPAN]\r\nHINT=pan\r\nUNIT=deg\r\nNOTFOUND=centre\r\n0=L63\r\n127=R63\r\n";

// The members are built in the order they are declared and destroyed in reverse, so folders_
// outlives the dialog queue and the settings recorder.
class ValueTables : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The file must exist before Open reads it; ASSERT_TRUE stops the test if the tables
        // cannot be loaded.
        folders_.Write("xgtables.ini", kTables);
        ASSERT_TRUE(XgTables.Open());
    }
    // Closing here lets the next test's Open read its own scratch file rather than tables left in
    // memory.
    void TearDown() override { XgTables.Close(); }
    // Gives the item texts from top to bottom, so a whole list can be compared with one
    // QStringList.
    static QStringList Rows(const QListWidget* list)
    {
        QStringList rows;
        for (int row = 0; row < list->count(); ++row)
            rows << list->item(row)->text();
        return rows;
    }
    // Gives -1 when nothing is selected, otherwise the row of the first selected item.
    static int SelectedRow(const QListWidget* list)
    {
        const QList<QListWidgetItem*> selected = list->selectedItems();
        return selected.isEmpty() ? -1 : list->row(selected.first());
    }

    // Its destructor closes XgData and points both folders back, after XgTables has been closed in
    // TearDown.
    TXgDataFolders folders_;
    // Each dialog the window shows takes the next queued answer; shown counts the dialogs and
    // answers keeps the unused ones.
    TScriptedDialogs dialogs_;
    TRecordingSettings settings_;
};

// None of these names is accepted, not even "  TABLE  " once its spaces are trimmed. Each one is
// asked for and refused without an error text, and the list keeps its two tables.
TEST_F(ValueTables, CreateRefusesNamesThatAreNoTableNamesSilently)
{
    TFormSelXgTable dialog(nullptr, true);
    for (const char* name : {"TABLE", "table1", "X1", "  TABLE  "}) {
        dialogs_.Then(AnswerText(name));
        dialog.pmCreateClick();
        // An empty queue after each click means only the question took an answer; a following
        // editor would have been shown with nothing left to answer it.
        EXPECT_TRUE(dialogs_.answers.empty()) << name;
    }
    // Four dialogs in all, one question per name, so no name opened the editor.
    EXPECT_EQ(dialogs_.shown.size(), 4u);
    EXPECT_TRUE(settings_.errors.empty());
    EXPECT_EQ(dialog.TableNames, (std::vector<std::string>{"TABLEONOFF", "TABLEPAN"}));
}

TEST_F(ValueTables, ANameDifferingOnlyInLetterCaseIsAnExistingTable)
{
    TFormSelXgTable dialog(nullptr, true);
    dialogs_.Then(AnswerText("TABLEonoff"));
    dialog.pmCreateClick();
    // The existing-table check ignores letter case, and the error text repeats the name as it was
    // typed.
    EXPECT_EQ(settings_.errors, (std::vector<std::string>{"Error: Table already exists: TABLEonoff"}));
}

TEST_F(ValueTables, ANewTableConfirmedUnchangedIsWrittenWithTwoValues)
{
    TFormSelXgTable dialog(nullptr, true);
    // The spaces around the name are trimmed, as the editor title and the written section show.
    dialogs_.Then(AnswerText(" TABLENEW "));
    dialogs_.Then([](QDialog& editor) {
        auto& form = dynamic_cast<TFormTableEdit&>(editor);
        EXPECT_EQ(form.Memo1->toPlainText(), "0=Value0\n1=Value1");
        EXPECT_EQ(form.windowTitle(), "TABLENEW");
        return PressOk<TFormTableEdit>(editor);
    });
    dialog.pmCreateClick();
    const std::string file = folders_.Read("xgtables.ini");
    // An unchanged new table is written with empty HINT, UNIT and NOTFOUND keys followed by the
    // two default values, each line ending in CRLF.
    EXPECT_NE(file.find("[TABLENEW]\r\nHINT=\r\nUNIT=\r\nNOTFOUND=\r\n0=Value0\r\n1=Value1\r\n"), std::string::npos)
        << file;
    EXPECT_EQ(Rows(dialog.ListBox1).last(), "TABLENEW - ");
    // The new table is added after the two existing ones, at row 2, and becomes the selected row.
    EXPECT_EQ(SelectedRow(dialog.ListBox1), 2);
    EXPECT_EQ(Rows(dialog.ListBoxTable), (QStringList{"0=Value0", "1=Value1"}));
}

TEST_F(ValueTables, ANewTableCancelledLeavesTheTablesAsTheyWere)
{
    TFormSelXgTable dialog(nullptr, true);
    dialogs_.Then(AnswerText("TABLENEW"));
    // A result of 2 means the editor was cancelled, so nothing is added and the file stays
    // identical byte for byte.
    dialogs_.ThenResult(2);
    dialog.pmCreateClick();
    EXPECT_FALSE(XgTables.TableExists("TABLENEW"));
    EXPECT_EQ(folders_.Read("xgtables.ini"), kTables);
    EXPECT_EQ(SelectedRow(dialog.ListBox1), 1);
}

TEST_F(ValueTables, EditingStoresTheTrimmedFieldsAndTheLines)
{
    TFormSelXgTable dialog(nullptr, true);
    dialog.SelectTable("TABLEPAN");
    EXPECT_EQ(dialog.LabelUnit->text(), "Unit: deg");
    EXPECT_EQ(dialog.LabelNotFound->text(), "Default: centre");
    dialogs_.Then([](QDialog& editor) {
        auto& form = dynamic_cast<TFormTableEdit&>(editor);
        EXPECT_EQ(form.EditNotFound->text(), "centre");
        // The spaces around the hint are stripped when it is stored.
        form.EditHint->setText("  panorama ");
        // "64 = Centre" is kept as "64=Centre", while "not a line" (no '=') and "127=" (no text)
        // are dropped, which leaves two lines.
        form.Memo1->setPlainText("0=Left\n64 = Centre\nnot a line\n127=");
        return PressOk<TFormTableEdit>(editor);
    });
    dialog.pmEditClick();
    EXPECT_EQ(XgTables.GetHint("TABLEPAN"), "panorama");
    EXPECT_EQ(Rows(dialog.ListBoxTable), (QStringList{"0=Left", "64=Centre"}));
    EXPECT_EQ(SelectedRow(dialog.ListBox1), 1);
    EXPECT_NE(folders_.Read("xgtables.ini").find("64=Centre"), std::string::npos);
}

// Texts of the file in Windows-1252 are shown as such and kept byte for
// byte when the editor is left with OK.
TEST_F(ValueTables, Windows1252TextsAreShownAndKeptByteForByte)
{
    // Replaces the fixture's file with one single-table file, then opens it again.
    folders_.Write("xgtables.ini", "[TABLEDEG]\r\nHINT=Temp\xB0\r\nUNIT=\xB0\r\n0=0\xB0\r\n");
    ASSERT_TRUE(XgTables.Open());
    TFormSelXgTable dialog(nullptr, true);
    dialog.SelectTable("TABLEDEG");
    // The byte is shown as its Windows-1252 character in the list.
    EXPECT_EQ(Rows(dialog.ListBoxTable), (QStringList{QString::fromUtf8("0=0\u00B0")}));
    dialogs_.Then([](QDialog& editor) {
        auto& form = dynamic_cast<TFormTableEdit&>(editor);
        EXPECT_EQ(form.EditUnit->text(), QString::fromUtf8("\u00B0"));
        return PressOk<TFormTableEdit>(editor);
    });
    dialog.pmEditClick();
    // After OK with nothing changed, the hint, the unit and the lines still hold the single byte,
    // not a UTF-8 sequence.
    EXPECT_EQ(XgTables.GetHint("TABLEDEG"), "Temp\xB0");
    EXPECT_EQ(XgTables.GetUnit("TABLEDEG"), "\xB0");
    std::vector<std::string> lines;
    XgTables.GetLines("TABLEDEG", lines);
    EXPECT_EQ(lines, (std::vector<std::string>{"0=0\xB0"}));
}

TEST_F(ValueTables, EditAndDeleteAreOfferedForAChosenTableOnly)
{
    TFormSelXgTable dialog(nullptr, true);
    // Clearing both the current row and the selection leaves no chosen table.
    dialog.ListBox1->setCurrentRow(-1);
    dialog.ListBox1->clearSelection();
    // Emitting aboutToShow runs the menu's enabling step without popping the menu up.
    emit dialog.PopupMenu1->aboutToShow();
    EXPECT_FALSE(dialog.pmEdit->isEnabled());
    EXPECT_FALSE(dialog.pmDel->isEnabled());
    EXPECT_TRUE(dialog.pmCreate->isEnabled());
    dialog.SelectTable("TABLEPAN");
    emit dialog.PopupMenu1->aboutToShow();
    EXPECT_TRUE(dialog.pmEdit->isEnabled());
    EXPECT_TRUE(dialog.pmDel->isEnabled());
}

TEST_F(ValueTables, AMouseClickOnATableFillsTheUnitAndTheValueLines)
{
    // Both modes fill the labels on a click; the window must be exposed before the clicks at item
    // centres can land.
    for (const bool managerMode : {true, false}) {
        TFormSelXgTable dialog(nullptr, managerMode);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        QListWidget* list = dialog.ListBox1;
        const QPoint pan = list->visualItemRect(list->item(1)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, pan);
        EXPECT_EQ(dialog.LabelUnit->text(), "Unit: deg") << managerMode;
        EXPECT_EQ(dialog.LabelNotFound->text(), "Default: centre");
        EXPECT_EQ(Rows(dialog.ListBoxTable), (QStringList{"0=L63", "127=R63"}));

        const QPoint onOff = list->visualItemRect(list->item(0)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, onOff);
        EXPECT_EQ(dialog.LabelUnit->text(), "Unit: ");
        // A table without a NOTFOUND key leaves this label fully empty, not "Default: ".
        EXPECT_EQ(dialog.LabelNotFound->text(), "");
        EXPECT_EQ(Rows(dialog.ListBoxTable), (QStringList{"0=Off", "1=On"}));
        // Moving down with the keyboard from row 0 to row 1 updates the labels just as a click
        // does.
        QTest::keyClick(list, Qt::Key_Down);
        EXPECT_EQ(dialog.LabelUnit->text(), "Unit: deg");
    }
}

TEST_F(ValueTables, DeletingTheFirstTableLeavesNoRowSelected)
{
    TFormSelXgTable dialog(nullptr, true);
    dialog.SelectTable("TABLEONOFF");
    // A result of 1 confirms the delete question.
    dialogs_.ThenResult(1);
    dialog.pmDelClick();
    EXPECT_EQ(dialog.TableNames, (std::vector<std::string>{"TABLEPAN"}));
    // When row 0 is deleted, the selection is not moved to the table that takes its place.
    EXPECT_EQ(SelectedRow(dialog.ListBox1), -1);
    EXPECT_EQ(folders_.Read("xgtables.ini").find("TABLEONOFF"), std::string::npos);
}

TEST_F(ValueTables, ChoosingModeHasNoPopupAndOkWithoutARowGivesMinusOne)
{
    TFormSelXgTable dialog(nullptr, false);
    // The choosing mode creates no popup menu at all, and the list offers no context menu.
    EXPECT_EQ(dialog.PopupMenu1, nullptr);
    EXPECT_EQ(dialog.ListBox1->contextMenuPolicy(), Qt::NoContextMenu);
    EXPECT_EQ(dialog.windowTitle(), "Select Xg Table");
    dialog.done(1);
    // OK with no row chosen gives -1; with TABLEPAN chosen it gives that table's row, 1.
    EXPECT_EQ(dialog.SelectedIndex, -1);

    TFormSelXgTable chooser(nullptr, false);
    chooser.SelectTable("TABLEPAN");
    chooser.done(1);
    EXPECT_EQ(chooser.SelectedIndex, 1);
}

TEST_F(ValueTables, RestoreReadsTheShippedTablesAgain)
{
    // The copy in the program folder is what Restore reads; confirming with 1 replaces both tables
    // with that single one.
    testpaths::writeText(folders_.program / "xgtables.ini", "[TABLESHIPPED]\r\n0=A\r\n");
    TFormSelXgTable dialog(nullptr, true);
    EXPECT_EQ(dialog.windowTitle(), "XG Tables");
    dialogs_.ThenResult(1);
    dialog.pmRestoreClick();
    EXPECT_EQ(dialog.TableNames, (std::vector<std::string>{"TABLESHIPPED"}));
    EXPECT_EQ(Rows(dialog.ListBox1), (QStringList{"TABLESHIPPED - "}));
}

TEST_F(ValueTables, AParameterEditorGetsTheNameOfTheChosenTable)
{
    dialogs_.Then([](QDialog& dialog) {
        auto& list = dynamic_cast<TFormSelXgTable&>(dialog);
        EXPECT_EQ(FormSelXgTable, &list);
        // ChooseXgTable opens the window with the given table chosen, at row 1, and makes it
        // reachable through FormSelXgTable while it is open.
        EXPECT_EQ(list.ListBox1->currentRow(), 1);
        list.ListBox1->setCurrentRow(0);
        return PressOk<TFormSelXgTable>(dialog);
    });
    std::string chosen = "none";
    EXPECT_TRUE(ChooseXgTable(nullptr, "TABLEPAN", chosen));
    EXPECT_EQ(chosen, "TABLEONOFF");
    dialogs_.ThenResult(2);
    EXPECT_FALSE(ChooseXgTable(nullptr, "TABLEPAN", chosen));
    // After a cancel (2) the call returns false and leaves chosen as it was; the global pointer is
    // null again once the window has closed.
    EXPECT_EQ(chosen, "TABLEONOFF");
    EXPECT_EQ(FormSelXgTable, nullptr);
}

}  // namespace
