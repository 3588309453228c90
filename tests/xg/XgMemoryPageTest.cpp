// The XG memory page on its own, with a host standing in for the SysEx
// message window.
#include "../services/DataFolders.h"
#include "WindowTestSupport.h"
#include "XgMemoryTestSupport.h"
#include "services/FakeMidiBackend.h"
#include "services/MidiBackend.h"
#include "services/MidiIn.h"
#include "services/MidiOut.h"
#include "services/FastIni.h"
#include "services/XgTables.h"
#include "ui/Keyboard.h"
#include "xg/XgMemoryFields.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<uint8_t>;

// Two tables are written to xgtables.ini before it is opened. TABLE_A has entries 0 and 1.
// TABLE_TWELVE has entries 0 to 11 with the unit "st", so choosing it gives a range of 0..11, and
// its top value shows as "B st".
const char* const kTables =
    "[TABLE_A]\r\nUNIT=dB\r\n0=off\r\n1=on\r\n"
    "[TABLE_TWELVE]\r\nUNIT=st\r\n0=C\r\n1=C#\r\n2=D\r\n3=D#\r\n4=E\r\n5=F\r\n6=F#\r\n7=G\r\n8=G#\r\n9=A\r\n"
    "10=A#\r\n11=B\r\n";

// Every test starts from seven LSB items at address 08 00 L, each with range 0..127 and default
// 64, shown in a page that reports to host_. Since each item's L equals its starting row, the L
// bytes show where items end up after a move, copy or delete.
class XgMemoryPage : public ::testing::Test {
protected:
    // The order matters: the model is emptied, the tables file is written and opened, and the
    // items are added, all before the page is built. Only then can FillList show the seven rows
    // and FillDataKinds list the tables.
    void SetUp() override
    {
        XgData.Close();
        testpaths::writeText(folders_.program / "xgtables.ini", kTables);
        XgTables.Open();
        // Seven items, rows 0..6, told apart by their L byte.
        for (uint8_t row = 0; row < 7; ++row)
            AddMemoryItem(0x08, 0x00, row, ("Item " + std::to_string(row)).c_str(), 0, 127, 64);
        page_ = std::make_unique<TXgMemoryPage>(host_);
        // Showing the page at a fixed size gives the list real row rectangles, which the drag test
        // needs for its mouse clicks.
        page_->resize(1000, 600);
        page_->show();
        page_->FillDataKinds();
        page_->FillList();
    }
    void TearDown() override
    {
        // This undoes the Ctrl override set by the drag test, so later tests read the real
        // modifier keys again.
        SetModifierQuery(nullptr);
        // The page is destroyed before the model it shows is closed.
        page_.reset();
        XgData.Close();
    }
    // The selection is cleared first, so the given rows become the whole selection.
    void Select(std::initializer_list<int> rows)
    {
        page_->ListView1->clearSelection();
        for (int row : rows)
            page_->ListView1->topLevelItem(row)->setSelected(true);
    }
    // Text is replaced through key events, so the page sees the edit the way a user's typing would
    // deliver it, one keystroke at a time.
    void Type(QLineEdit* edit, const char* text)
    {
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }
    // Returns the L bytes in model order, for example {0, 3, 4, 1, 2, 5, 6} after rows 1 and 2 are
    // moved before row 5.
    std::vector<int> Ls() const
    {
        std::vector<int> ls;
        for (int i = 0; i < XgData.MemoryItems.Count(); ++i)
            ls.push_back(XgData.MemoryItems.Get(i)->L);
        return ls;
    }
    // Reads the model directly, not the list widget, so a test checks what an edit actually
    // stored.
    XGMEMORY_ITEM* Item(int row) const { return XgData.MemoryItems.Get(row); }
    int DataKindIndex(const char* name) const { return page_->ComboBoxData->findText(name); }

    ScratchDataFolders folders_;
    TTestMemoryHost host_;
    TRecordingSettings settings_;
    TScriptedDialogs dialogs_;
    std::unique_ptr<TXgMemoryPage> page_;
};

// Each case starts from Min 10, Max 80, Def 50, Add 1, Div 5 and Mul 2. An LSB minimum stops at
// 127 while an MSBLSB minimum may reach 16383. Mul is capped at 1000, Add at -127, and Div at 100;
// a Div of 0 becomes 1. Surrounding spaces are ignored. A Def of 90 falls to the Max of 80.
TEST(XgMemoryFields, NumbersAreClampedToTheirFields)
{
    struct Case {
        const char* kind;
        int tag;
        const char* text;
        // A pointer to member lets one loop check whichever field the case's tag writes.
        int XGMEMORY_ITEM::*field;
        int expected;
    };
    const Case cases[] = {
        {"LSB", xfMin, "200", &XGMEMORY_ITEM::Min, 127},
        {"MSBLSB", xfMin, "200", &XGMEMORY_ITEM::Min, 200},
        {"MSBLSB", xfMin, "20000", &XGMEMORY_ITEM::Min, 16383},
        {"LSB", xfMin, "-5", &XGMEMORY_ITEM::Min, 0},
        {"LSB", xfMax, "0", &XGMEMORY_ITEM::Max, 1},
        {"TABLE_A", xfMax, "300", &XGMEMORY_ITEM::Max, 127},
        {"LSB", xfMul, "5000", &XGMEMORY_ITEM::Mul, 1000},
        {"LSB", xfAdd, "-300", &XGMEMORY_ITEM::Add, -127},
        {"LSB", xfDiv, "0", &XGMEMORY_ITEM::Div, 1},
        {"LSB", xfDiv, " 250 ", &XGMEMORY_ITEM::Div, 100},
        {"LSB", xfDef, "abc", &XGMEMORY_ITEM::Def, 10},  // not a number: 0, then min
        {"LSB", xfDef, "90", &XGMEMORY_ITEM::Def, 80},
    };
    for (const Case& c : cases) {
        XGMEMORY_ITEM item;
        item.DataKind = c.kind;
        item.Min = 10;
        item.Max = 80;
        item.Def = 50;
        item.Add = 1;
        item.Div = 5;
        item.Mul = 2;
        SetXgMemoryField(item, c.tag, c.text);
        // The message names the kind, tag and text, so a failing case can be told apart from the
        // others.
        EXPECT_EQ(item.*c.field, c.expected) << c.kind << " tag " << c.tag << " " << c.text;
    }
    // Both Def and Value end at Max even when they start below Min: 5 is under the Min of 90, yet
    // it becomes 20.
    XGMEMORY_ITEM crossed;  // min above max: max wins
    crossed.Min = 90;
    crossed.Max = 20;
    SetXgMemoryField(crossed, xfDef, "50");
    EXPECT_EQ(crossed.Def, 20);
    SetXgMemoryField(crossed, xfValue, "5");
    EXPECT_EQ(crossed.Value, 20);
}

// Address bytes are hex and may have surrounding spaces or leading zeros. Pn and nn become
// placeholders. SetXgMemoryField returns true only when the field actually changed.
TEST(XgMemoryFields, AddressBytesAndPlaceholders)
{
    XGMEMORY_ITEM item;
    item.H = 0x08;
    EXPECT_FALSE(SetXgMemoryField(item, xfH, " 08 "));  // the same address changes nothing
    EXPECT_TRUE(SetXgMemoryField(item, xfM, "Pn"));
    EXPECT_EQ(item.M, TYPE_PARAM::kPartPlaceholder);
    EXPECT_TRUE(SetXgMemoryField(item, xfM, "nn"));
    EXPECT_EQ(item.M, TYPE_PARAM::kNotePlaceholder);
    // A byte above 7F could never be sent: refused, the address stays.
    EXPECT_FALSE(SetXgMemoryField(item, xfL, "1FF"));
    EXPECT_FALSE(SetXgMemoryField(item, xfL, "80"));
    EXPECT_FALSE(SetXgMemoryField(item, xfH, "FF"));
    EXPECT_EQ(item.L, 0x00);
    EXPECT_EQ(item.H, 0x08);
    EXPECT_TRUE(SetXgMemoryField(item, xfL, "7F"));
    EXPECT_EQ(item.L, 0x7F);
    EXPECT_TRUE(SetXgMemoryField(item, xfL, "0007"));
    EXPECT_EQ(item.L, 0x07);
    // A character that is no hex digit would read as some other byte:
    // refused, the address stays.
    EXPECT_FALSE(SetXgMemoryField(item, xfL, "G7"));
    EXPECT_FALSE(SetXgMemoryField(item, xfH, "x8"));
    EXPECT_FALSE(SetXgMemoryField(item, xfM, "n"));
    EXPECT_EQ(item.L, 0x07);
    EXPECT_EQ(item.H, 0x08);
    // A placeholder is shown again as its two letters, not as a byte.
    EXPECT_EQ(XgMemoryFieldText(item, xfM), "nn");
    // With M as the note placeholder, the note 60 takes M's place. The part, 3, is not used for
    // this address.
    EXPECT_EQ(ResolvedXgMemoryAddress(item, 60, 3), PackXgAddress(0x08, 60, 0x07));
}

TEST_F(XgMemoryPage, TypedNumbersAreClampedAsTheirFieldsAllow)
{
    // Only row 1 becomes MSBLSB, so the same "200" is clamped to 127 on row 0 but kept on row 1.
    Item(1)->DataKind = "MSBLSB";
    Select({0});
    Type(page_->EditParamMin, "200");
    EXPECT_EQ(Item(0)->Min, 127);
    Type(page_->EditParamMax, "0");
    EXPECT_EQ(Item(0)->Max, 1);
    Type(page_->EditParamMul, "5000");
    EXPECT_EQ(Item(0)->Mul, 1000);
    Type(page_->EditParamAdd, "-300");
    EXPECT_EQ(Item(0)->Add, -127);
    // The list cells follow the clamped values, not the typed text.
    EXPECT_EQ(page_->CellText(0, TXgMemoryPage::colMul), "1000");
    EXPECT_EQ(page_->CellText(0, TXgMemoryPage::colAdd), "-127");
    EXPECT_GT(host_.changes, 0);

    Select({1});
    EXPECT_EQ(page_->EditParamMin->text(), "0");  // the editor shows the newly selected row
    Type(page_->EditParamMin, "200");
    EXPECT_EQ(Item(1)->Min, 200);
}

// A plain address hides the part choice. After M turns into the part placeholder and the row is
// chosen again, the part choice appears while the note choice stays hidden. Each label follows the
// visibility of the combo box it is a buddy of.
TEST_F(XgMemoryPage, PnTypedIntoMShowsInTheMiddleOfTheAddress)
{
    Select({2});
    EXPECT_TRUE(page_->ComboBoxPart->isHidden());
    Type(page_->EditParaXgAdrM, "pn");
    EXPECT_EQ(Item(2)->M, TYPE_PARAM::kPartPlaceholder);
    // The placeholder shows in lower case in the middle byte, whatever case was typed.
    EXPECT_EQ(page_->CellText(2, TXgMemoryPage::colAdr), "08 pn 02");
    Select({2});
    EXPECT_FALSE(page_->ComboBoxPart->isHidden());
    EXPECT_TRUE(page_->ComboBoxNote->isHidden());
    for (const QLabel* label : page_->PanelParamData->findChildren<QLabel*>()) {
        if (label->buddy() == page_->ComboBoxPart || label->buddy() == page_->ComboBoxNote) {
            EXPECT_EQ(label->isHidden(), label->buddy()->isHidden()) << label->text().toStdString();
        }
    }
}

// The table sets the range to 0..11. Both the default of 64 and the value of 100 are above 11, so
// both drop to 11, and the unit becomes the table's "st". Only one change is reported.
TEST_F(XgMemoryPage, ChoosingATableTakesItsRangeAndClampsDefaultAndValue)
{
    Item(3)->Value = 100;
    Select({3});
    const int changes = host_.changes;
    page_->ComboBoxDataClick(DataKindIndex("TABLE_TWELVE"));
    EXPECT_EQ(Item(3)->DataKind, "TABLE_TWELVE");
    EXPECT_EQ(Item(3)->Min, 0);
    EXPECT_EQ(Item(3)->Max, 11);
    EXPECT_EQ(Item(3)->Def, 11);
    EXPECT_EQ(Item(3)->Value, 11);
    EXPECT_EQ(Item(3)->Unit, "st");
    EXPECT_EQ(page_->CellText(3, TXgMemoryPage::colMax), "B st");
    EXPECT_EQ(host_.changes, changes + 1);
    page_->ComboBoxDataClick(DataKindIndex("TABLE_TWELVE"));  // the same kind again changes nothing
    EXPECT_EQ(host_.changes, changes + 1);
}

// The range 10..138 spans 128, so the combo box offers 129 values. The value 64 sits at index 54,
// which is 64 minus 10. Row 1's range 0..129 spans 129, so the combo box is hidden and the track
// bar is used.
TEST_F(XgMemoryPage, TheValueChoiceOffersARangeOf128AndHidesAbove)
{
    Item(0)->DataKind = "MSBLSB";
    Item(0)->Min = 10;
    Item(0)->Max = 138;
    Item(1)->DataKind = "MSBLSB";
    Item(1)->Max = 129;
    Select({0});
    EXPECT_FALSE(page_->ComboBox1->isHidden());
    EXPECT_EQ(page_->ComboBox1->count(), 129);
    EXPECT_EQ(page_->ComboBox1->currentIndex(), 64 - 10);
    Select({1});
    EXPECT_TRUE(page_->ComboBox1->isHidden());
    EXPECT_FALSE(page_->TrackBar1->isHidden());

    // Moving the track bar sets the value without marking the list changed.
    const int changes = host_.changes;
    // The edit field follows the track bar, yet host_.changes stays the same.
    page_->TrackBar1->setValue(100);
    EXPECT_EQ(Item(1)->Value, 100);
    EXPECT_EQ(page_->EditParamValue->text(), "100");
    EXPECT_EQ(host_.changes, changes);
}

// A click on row 1 and a shift click on row 2 select both. The press on row 1 that follows sets
// DragRow to 1. The rows are then moved before row 5 and stay selected, now as rows 3 and 4.
TEST_F(XgMemoryPage, DraggedRowsMoveBeforeTheTargetOrAreCopiedWithCtrl)
{
    // Near the left end of the row: the row is wider than the list.
    const QPoint row1(20, page_->ListView1->visualItemRect(page_->ListView1->topLevelItem(1)).center().y());
    const QPoint row2(20, page_->ListView1->visualItemRect(page_->ListView1->topLevelItem(2)).center().y());
    QWidget* viewport = page_->ListView1->viewport();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, row1);
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::ShiftModifier, row2);
    // A press on the selection keeps it for the drag.
    QTest::mousePress(viewport, Qt::LeftButton, {}, row1);
    EXPECT_EQ(page_->DragRow, 1);
    EXPECT_EQ(page_->SelectedRows(), (std::vector<int>{1, 2}));
    page_->DropOnRow(5);
    EXPECT_EQ(Ls(), (std::vector<int>{0, 3, 4, 1, 2, 5, 6}));
    EXPECT_EQ(page_->FirstSelectedRow(), 3);

    // The list is rebuilt from scratch so the copy test starts from the first order again.
    XgData.MemoryItems.Clear();
    for (uint8_t row = 0; row < 7; ++row)
        AddMemoryItem(0x08, 0x00, row, "Item", 0, 127, 64);
    page_->FillList();
    Select({1, 2});
    page_->DragRow = 1;
    // Ctrl is forced through the modifier query, so the drop copies. Rows 1 and 2 are inserted
    // again before row 5, and the copies at row 5 become the selection. The count grows from 7 to
    // 9.
    SetModifierQuery([] { return Qt::KeyboardModifiers(Qt::ControlModifier); });
    page_->DropOnRow(5);
    EXPECT_EQ(Ls(), (std::vector<int>{0, 1, 2, 3, 4, 1, 2, 5, 6}));
    EXPECT_EQ(page_->FirstSelectedRow(), 5);

    // Dropping onto the drag row itself adds nothing.
    page_->DropOnRow(1);  // onto the drag row: nothing
    EXPECT_EQ(XgData.MemoryItems.Count(), 9);
}

// Rows 0, 3 and 4 are not next to each other, yet they are gathered in list order before the
// target row 1, which gives 0, 3, 4, 1, 2, 5, 6.
TEST_F(XgMemoryPage, ARowsWithAGapMoveTogetherBeforeTheTarget)
{
    Select({0, 3, 4});
    page_->DragRow = 0;
    page_->DropOnRow(1);
    EXPECT_EQ(Ls(), (std::vector<int>{0, 3, 4, 1, 2, 5, 6}));
}

// With nothing selected, a paste appends at the end: the copies land at rows 7 and 8, and the
// status bar shows the new count.
TEST_F(XgMemoryPage, ClipboardCopiesCutsAndPastes)
{
    Select({1, 2});
    page_->pmCopyClick();
    page_->ListView1->clearSelection();
    page_->pmPasteClick();
    EXPECT_EQ(Ls(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 1, 2}));
    EXPECT_EQ(page_->FirstSelectedRow(), 8);
    EXPECT_EQ(host_.status, "XG memory: 9");

    // Cutting row 4 selects the row that moves into its place. A paste with row 0 selected then
    // inserts the cut item before row 0. The cut replaced what was copied earlier, so only item 4
    // comes back, and the editor shows its L byte.
    Select({4});
    page_->pmCutClick();
    EXPECT_EQ(Ls(), (std::vector<int>{0, 1, 2, 3, 5, 6, 1, 2}));
    EXPECT_EQ(page_->FirstSelectedRow(), 4);
    Select({0});
    page_->pmPasteClick();
    EXPECT_EQ(Ls(), (std::vector<int>{4, 0, 1, 2, 3, 5, 6, 1, 2}));
    EXPECT_EQ(page_->FirstSelectedRow(), 0);
    EXPECT_EQ(page_->EditParaXgAdrL->text(), "04");
}

// With row 2 selected, a copy of it goes in next to it and row 2 stays the first selected row.
// With nothing selected, the new item is appended at row 8, and its value equals its default.
TEST_F(XgMemoryPage, CreateCopiesTheSelectedItemOrAppendsOneShowingItsDefault)
{
    Item(2)->Value = 5;
    Select({2});
    page_->pmXgMemAddClick();
    EXPECT_EQ(XgData.MemoryItems.Count(), 8);
    EXPECT_EQ(Ls(), (std::vector<int>{0, 1, 2, 2, 3, 4, 5, 6}));
    EXPECT_EQ(page_->FirstSelectedRow(), 2);

    page_->ListView1->clearSelection();
    page_->pmXgMemAddClick();
    EXPECT_EQ(page_->FirstSelectedRow(), 8);
    EXPECT_EQ(Item(8)->Value, Item(8)->Def);

    // An item whose value is none shows its default once the list is filled.
    AddMemoryItem(0x08, 0x00, 0x20, "Fresh", 0, 127, 42);
    page_->FillList();
    EXPECT_EQ(Item(9)->Value, 42);
    EXPECT_EQ(page_->CellText(9, TXgMemoryPage::colValue), "42");
}

// The dialog's answer 1 confirms the delete. Rows 5 and 6 go, no row follows them, and the last
// row left, 4, is selected.
TEST_F(XgMemoryPage, DeleteAsksAndSelectsTheRowThatFollows)
{
    Select({5, 6});
    dialogs_.ThenResult(1);  // "Yes"
    page_->pmXgMemDeleteClick();
    EXPECT_EQ(Ls(), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(page_->FirstSelectedRow(), 4);
}

// The dialog is preset with the item's current table. The table it names is looked up by name
// after the list of data kinds is refilled, so the new table's entries 3..5 give Min 3 and Max 5,
// and the deleted table disappears from the choice.
TEST_F(XgMemoryPage, ATableCreatedInSelectTableIsTheOneChosen)
{
    Item(0)->DataKind = "TABLE_A";
    Select({0});
    // The dialog deletes the first table and creates one: the positions of
    // the choice no longer match, the names do.
    host_.selectTable = [](std::string& chosen) {
        XgTables.DeleteTable("TABLE_A");
        XgTables.SetLines("TABLE_NEW", {"3=three", "4=four", "5=five"});
        chosen = "TABLE_NEW";
        return true;
    };
    page_->pmSelTableClick();
    EXPECT_EQ(host_.asked, (std::vector<std::string>{"TABLE_A"}));
    EXPECT_EQ(Item(0)->DataKind, "TABLE_NEW");
    EXPECT_EQ(Item(0)->Min, 3);
    EXPECT_EQ(Item(0)->Max, 5);
    EXPECT_EQ(page_->ComboBoxData->currentText(), "TABLE_NEW");
    EXPECT_EQ(page_->ComboBoxData->findText("TABLE_A"), -1);

    // OK without a table chosen keeps the data kind.
    host_.selectTable = [](std::string& chosen) {
        chosen.clear();
        return true;
    };
    page_->pmSelTableClick();
    EXPECT_EQ(Item(0)->DataKind, "TABLE_NEW");
}

// The device number 2 appears as 0x12 in the second byte, which is 0x10 plus the device. Part 3
// replaces M in row 1's address 08 03 01. Row 3's MSBLSB value 1024 is sent as two bytes, 08 00,
// because 1024 is 8 times 128. Note 60 (0x3C) replaces M for row 4, which sends its default 0x40.
// Each insert except the last is followed by a move to the next row, and all three messages go in
// before the existing note event.
TEST_F(XgMemoryPage, InsertingGivesTheOwnerOneEventPerRowInListOrder)
{
    TLoggingXgOwner owner;
    MIDI_EVENT* note = owner.List.Add();
    note->SetStatus(0x90);
    note->SetNote(0x3C);
    note->SetVelocity(0x40);
    host_.owner = &owner;
    host_.device = 2;
    Item(1)->M = TYPE_PARAM::kPartPlaceholder;
    Item(1)->Value = 5;
    Item(3)->DataKind = "MSBLSB";
    Item(3)->Max = 16383;
    Item(3)->Value = 1024;
    Item(4)->M = TYPE_PARAM::kNotePlaceholder;
    page_->ComboBoxPart->setCurrentIndex(3);
    page_->ComboBoxNote->setCurrentIndex(60 - TXgMemoryPage::kFirstNote);
    Select({1, 3, 4});
    page_->InsertIntoMidi();
    EXPECT_EQ(owner.calls, (std::vector<std::string>{"insert", "next", "insert", "next", "insert"}));
    ASSERT_EQ(owner.List.Count(), 4);
    EXPECT_EQ(BodyOf(*owner.List.Get(0)), (Bytes{0x43, 0x12, 0x4C, 0x08, 0x03, 0x01, 0x05, 0xF7}));
    EXPECT_EQ(BodyOf(*owner.List.Get(1)), (Bytes{0x43, 0x12, 0x4C, 0x08, 0x00, 0x03, 0x08, 0x00, 0xF7}));
    EXPECT_EQ(BodyOf(*owner.List.Get(2)), (Bytes{0x43, 0x12, 0x4C, 0x08, 0x3C, 0x04, 0x40, 0xF7}));
}

// Row 1 with part 3 on device 2 resolves to address 08 03 01. Both copies of that change are
// removed. The same address on device 0, and another address on device 2, are kept.
TEST_F(XgMemoryPage, RemoveDeletesEveryChangeOfThatDeviceAndAddress)
{
    TTestXgOwner owner;
    const Bytes kept1 = {0x43, 0x10, 0x4C, 0x08, 0x03, 0x01, 0x05, 0xF7};  // device 0
    const Bytes gone = {0x43, 0x12, 0x4C, 0x08, 0x03, 0x01, 0x05, 0xF7};
    const Bytes kept2 = {0x43, 0x12, 0x4C, 0x08, 0x03, 0x02, 0x05, 0xF7};  // other address
    for (const Bytes* body : {&gone, &kept1, &gone, &kept2})
        owner.List.InsertSysEx(body->data(), uint32_t(body->size()), owner.List.Count());
    host_.owner = &owner;
    host_.device = 2;
    Item(1)->M = TYPE_PARAM::kPartPlaceholder;
    page_->ComboBoxPart->setCurrentIndex(3);
    Select({1});
    page_->RemoveFromMidi();
    ASSERT_EQ(owner.List.Count(), 2);
    EXPECT_EQ(BodyOf(*owner.List.Get(0)), kept1);
    EXPECT_EQ(BodyOf(*owner.List.Get(1)), kept2);
}

// Delete and read need a selection, paste needs something copied, and create needs neither.
// Copying a read value into the default stays disabled until a read has brought a value.
TEST_F(XgMemoryPage, CommandsAreEnabledOnlyWithSomethingToWorkOn)
{
    page_->ListView1->clearSelection();
    page_->PopupMenuXgMemoryPopup();
    EXPECT_FALSE(page_->pmXgMemDelete->isEnabled());
    EXPECT_FALSE(page_->pmPaste->isEnabled());
    EXPECT_FALSE(page_->pmReadPsr->isEnabled());
    EXPECT_TRUE(page_->pmXgMemAdd->isEnabled());
    Select({0});
    page_->pmCopyClick();
    page_->PopupMenuXgMemoryPopup();
    EXPECT_TRUE(page_->pmXgMemDelete->isEnabled());
    EXPECT_TRUE(page_->pmPaste->isEnabled());
    EXPECT_FALSE(page_->pmCopyPSRtoDefault->isEnabled());  // nothing read yet
}

// The note choice has 79 entries counted from kFirstNote, and the part choice has 64. SaveSettings
// stores the combo box indexes and the column widths. A second page loads them back, so index 47
// reads back as note 60 and the part as 9.
TEST_F(XgMemoryPage, ListChoicesAndSettings)
{
    ASSERT_EQ(page_->ListView1->columnCount(), TXgMemoryPage::colCount);
    EXPECT_EQ(page_->ListView1->headerItem()->text(TXgMemoryPage::colAdr), "Adr");
    EXPECT_EQ(page_->ListView1->headerItem()->text(TXgMemoryPage::colPsr), "PSR");
    EXPECT_EQ(page_->CellText(6, TXgMemoryPage::colRow), "6");
    EXPECT_EQ(page_->CellText(6, TXgMemoryPage::colAdr), "08 00 06");
    ASSERT_EQ(page_->ComboBoxNote->count(), 79);
    EXPECT_EQ(page_->ComboBoxNote->itemText(60 - TXgMemoryPage::kFirstNote).trimmed(), "60 - C3");
    ASSERT_EQ(page_->ComboBoxPart->count(), 64);
    EXPECT_EQ(page_->ComboBoxPart->itemText(63), "Part 63");
    EXPECT_EQ(page_->ComboBoxData->count(), 4);  // LSB, MSBLSB and the two tables
    EXPECT_EQ(page_->ComboBoxData->itemText(2), "TABLE_A");

    TFastIniFile ini((folders_.data / "settings.ini").string(), true);
    page_->ComboBoxNote->setCurrentIndex(47);
    page_->ComboBoxPart->setCurrentIndex(9);
    page_->SaveSettings(ini, "SYSEXMSG", "SysExMsg_ListView");
    EXPECT_EQ(ini.ReadInteger("SYSEXMSG", "Note", -1), 47);
    EXPECT_EQ(ini.ReadInteger("SYSEXMSG", "Part", -1), 9);
    EXPECT_EQ(ini.ReadInteger("SysExMsg_ListView", "ListView1_col2", -1), 140);
    TTestMemoryHost otherHost;
    TXgMemoryPage other(otherHost);
    other.LoadSettings(ini, "SYSEXMSG", "SysExMsg_ListView");
    EXPECT_EQ(other.ChosenNote(), 60);
    EXPECT_EQ(other.ChosenPart(), 9);
}

// Writing and reading on the in-process MIDI system.
class XgMemoryPageMidi : public XgMemoryPage {
protected:
    // A fake backend is installed and the tick count comes from now_, so tests move time by hand.
    // Both are in place before the base SetUp builds the page.
    void SetUp() override
    {
        auto fake = std::make_unique<FakeMidiBackend>();
        fake_ = fake.get();
        SetMidiBackend(std::move(fake));
        MidiIn.SetDevice(0);
        MidiOut.SetDevice(0);
        SetTickCountSource([this] { return now_; });
        XgMemoryPage::SetUp();
    }
    // The page is destroyed before the ports are deactivated and the fake backend is removed.
    void TearDown() override
    {
        XgMemoryPage::TearDown();
        MidiIn.SetActive(false);
        MidiOut.SetActive(false);
        SetTickCountSource(nullptr);
        SetMidiBackend(nullptr);
    }
    // The bytes arrive as if from the input device. One timer step then lets the reader handle
    // them.
    void Answer(const Bytes& bytes)
    {
        ASSERT_TRUE(fake_->Deliver(bytes));
        page_->Reader.TimerStep();
    }

    FakeMidiBackend* fake_ = nullptr;
    // now_ starts at an arbitrary tick. The tests only add to it, to let a request go unanswered.
    uint32_t now_ = 5000;
};

// Device 1 makes the request byte 0x31. After 2000 ticks with no answer, row 1 shows "-" and the
// request for row 2 is sent. The answer for 08 00 02 ends the read, stores 0x40, and closes both
// ports.
TEST_F(XgMemoryPageMidi, AnUnansweredRowShowsADashAndTheReadGoesOn)
{
    host_.device = 1;
    Select({1, 2});
    page_->pmReadPsrClick();
    EXPECT_EQ(fake_->Sent().back(), (Bytes{0xF0, 0x43, 0x31, 0x4C, 0x08, 0x00, 0x01, 0xF7}));
    now_ += 2000;
    page_->Reader.TimerStep();
    EXPECT_EQ(page_->CellText(1, TXgMemoryPage::colPsr), "-");
    EXPECT_EQ(fake_->Sent().back(), (Bytes{0xF0, 0x43, 0x31, 0x4C, 0x08, 0x00, 0x02, 0xF7}));
    Answer({0xF0, 0x43, 0x10, 0x4C, 0x08, 0x00, 0x02, 0x40, 0xF7});
    EXPECT_FALSE(page_->Reader.Reading());
    EXPECT_EQ(Item(2)->DeviceValue, 0x40);
    EXPECT_EQ(page_->CellText(2, TXgMemoryPage::colPsr), QString::fromStdString(Item(2)->ReadBackText()));
    EXPECT_FALSE(fake_->InputOpen());
    EXPECT_FALSE(fake_->OutputOpen());
}

// Destroying the page during a read unhooks its queue from MidiIn and closes both ports.
TEST_F(XgMemoryPageMidi, TheReadEndsWithThePage)
{
    Select({0, 6});
    page_->pmReadPsrClick();
    ASSERT_TRUE(page_->Reader.Reading());
    ASSERT_EQ(MidiIn.Queue(), &page_->Reader.Queue());
    page_.reset();
    EXPECT_EQ(MidiIn.Queue(), nullptr);
    EXPECT_FALSE(fake_->InputOpen());
    EXPECT_FALSE(fake_->OutputOpen());
}

// A failed open is reported through the error message, and nothing is sent.
TEST_F(XgMemoryPageMidi, AnOutputThatDoesNotOpenIsReportedOnWrite)
{
    fake_->SetOpenResult(1);
    Select({0, 1});
    page_->pmWriteTpPsrClick();
    EXPECT_EQ(settings_.errors, (std::vector<std::string>{"Error: Unable open MIDI OUT device:\nFake MIDI Out"}));
    EXPECT_TRUE(fake_->Sent().empty());
}

// The read value 127 is above the Max of 100, and the editor marks it so. F5 in the focused list
// copies it into the default, which is clamped to 100.
TEST_F(XgMemoryPageMidi, F5CopiesTheReadValueIntoTheDefaultClamped)
{
    Item(0)->Max = 100;
    Select({0});
    page_->pmReadPsrClick();
    Answer({0xF0, 0x43, 0x10, 0x4C, 0x08, 0x00, 0x00, 0x7F, 0xF7});
    ASSERT_EQ(Item(0)->DeviceValue, 0x7F);
    Select({0});
    EXPECT_EQ(page_->EditParamValuePsr->text(), "127 (>Max) (!=Def)");
    // The window must be active and the list focused, or the F5 key press would not reach the
    // list.
    QApplication::setActiveWindow(page_.get());
    page_->ListView1->setFocus();
    QTest::keyClick(page_->ListView1, Qt::Key_F5);
    EXPECT_EQ(Item(0)->Def, 100);
    EXPECT_EQ(page_->CellText(0, TXgMemoryPage::colDef), "100");
}

// The row in the editor shows what the read brings, and F5 takes it at once.
TEST_F(XgMemoryPageMidi, TheShownRowTakesItsReadValueWithoutBeingChosenAgain)
{
    // The answer 0x50 arrives while row 0 is already shown. The editor updates without the row
    // being chosen again, and F5 takes 0x50, which is within the range, as the default unchanged.
    Select({0});
    page_->pmReadPsrClick();
    Answer({0xF0, 0x43, 0x10, 0x4C, 0x08, 0x00, 0x00, 0x50, 0xF7});
    EXPECT_EQ(page_->EditParamValuePsr->text(), QString::fromStdString(Item(0)->ReadBackText()));
    QApplication::setActiveWindow(page_.get());
    page_->ListView1->setFocus();
    QTest::keyClick(page_->ListView1, Qt::Key_F5);
    EXPECT_EQ(Item(0)->Def, 0x50);
}

}  // namespace
