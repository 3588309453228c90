// The parameter area of the effect definition editor, driven through its
// fields, menus and keys.
#include "EffectEditorTestSupport.h"
#include "TestPaths.h"
#include "WindowTestSupport.h"
#include "XgTestSupport.h"
#include "services/FastIni.h"
#include "services/Func.h"
#include "services/XgTables.h"
#include "xg/UFSelXgTable.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

using Names = std::vector<std::string>;

// Each test gets a fresh test reverb, shown in a new editor window, with the parameter area kept
// in area_.
class EffectParams : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Deletes are not confirmed, so the Delete key in CreateAndDeleteWorkOnTheActivePageOnly
        // removes the row at once.
        settings_.SetDelConfirm(false);
        reverb_ = BuildTestReverb();
        editor_ = std::make_unique<TTestEffectEditor>(reverb_);
        // The window is shown so that focus and the key clicks below reach its widgets.
        editor_->show();
        area_ = editor_->Params;
    }
    void TearDown() override
    {
        // The window goes first, then XgData is closed, so the next test starts from closed data.
        editor_.reset();
        XgData.Close();
    }
    // Replaces the whole text the way a user would: select all, then type. An empty text is sent
    // as a Delete key, because a text set by setText is not stored (see
    // NumberFieldsTakeOnlyNumbersAsTyped).
    static void Type(QLineEdit* edit, const char* text)
    {
        edit->setFocus();
        edit->selectAll();
        if (*text)
            QTest::keyClicks(edit, text);
        else
            QTest::keyClick(edit, Qt::Key_Delete);
    }
    // Parameter at the given row of the reverb's type with the given index.
    TYPE_PARAM* Param(int type, int row) const { return reverb_->GetTypeParam(type, row); }

    TRecordingSettings settings_;
    XGEFFECT* reverb_ = nullptr;
    std::unique_ptr<TTestEffectEditor> editor_;
    TEffectParamPanel* area_ = nullptr;
};

TEST_F(EffectParams, FieldsStoreTheirValuesWithinTheLimits)
{
    editor_->ChooseType(1);  // Hall 1: Reverb Time (LSB), Diffusion (MSBLSB)
    editor_->ChooseRow(0);
    TYPE_PARAM* lsb = Param(1, 0);
    // An LSB parameter holds 0..127: Min 200, Max 20000 and Add 150 are each stored as 127.
    Type(area_->EditParamMin, "200");
    EXPECT_EQ(lsb->Min, 127);
    Type(area_->EditParamMin, "0");
    Type(area_->EditParamMax, "20000");
    EXPECT_EQ(lsb->Max, 127);
    // An empty Div and a Mul of 0 are both stored as 1, and the list column shows the stored
    // value.
    Type(area_->EditParamDiv, "");
    EXPECT_EQ(lsb->Div, 1);
    EXPECT_EQ(area_->ListView1->topLevelItem(0)->text(TEffectParamPanel::colDiv), "1");
    Type(area_->EditParamMul, "0");
    EXPECT_EQ(lsb->Mul, 1);
    Type(area_->EditParamAdd, "150");
    EXPECT_EQ(lsb->Add, 127);
    // Number is clamped to -31..31 on both sides.
    Type(area_->EditParamNumber, "-40");
    EXPECT_EQ(lsb->Number, -31);
    Type(area_->EditParamNumber, "40");
    EXPECT_EQ(lsb->Number, 31);
    EXPECT_EQ(area_->ListView1->topLevelItem(0)->text(TEffectParamPanel::colNumber), "31");

    // The default follows min, then max: with min above max it is max.
    Type(area_->EditParamMin, "10");
    Type(area_->EditParamMax, "100");
    // With min 10 and max 100, a default of 5 is raised to 10 and 120 is lowered to 100.
    Type(area_->EditParamDef, "5");
    EXPECT_EQ(lsb->Def, 10);
    Type(area_->EditParamDef, "120");
    EXPECT_EQ(lsb->Def, 100);
    // With min 110 above max 100, a default of 50 is raised to 110 by min and then lowered to 100
    // by max.
    Type(area_->EditParamMin, "110");
    Type(area_->EditParamDef, "50");
    EXPECT_EQ(lsb->Def, 100);

    // The MSBLSB row has a 14-bit range, so 200 stays as typed and 20000 is clamped to 16383.
    editor_->ChooseRow(1);
    TYPE_PARAM* msblsb = Param(1, 1);
    Type(area_->EditParamMin, "200");
    EXPECT_EQ(msblsb->Min, 200);
    Type(area_->EditParamMax, "20000");
    EXPECT_EQ(msblsb->Max, 16383);
    EXPECT_EQ(area_->ListView1->topLevelItem(1)->text(TEffectParamPanel::colMax), "16383");
    // Every stored change raises Modified through the host's SetModified.
    EXPECT_GT(editor_->modifiedCount, 0);
}

// A number field's text that is no number would be stored as its leading
// digits ("12x" as 12) or as 0: the key of any other character is refused,
// a sign alone stores nothing yet, and a text set another way is not stored.
TEST_F(EffectParams, NumberFieldsTakeOnlyNumbersAsTyped)
{
    editor_->ChooseType(1);
    editor_->ChooseRow(0);
    TYPE_PARAM* param = Param(1, 0);
    // Each case gives the keys typed, the text left in the field, a pointer to the TYPE_PARAM
    // member the field writes, and the value expected there.
    const struct Case {
        QLineEdit* edit;
        const char* typed;
        const char* shown;
        int TYPE_PARAM::*field;
        int stored;
    } cases[] = {
        {area_->EditParamMin, "2x", "2", &TYPE_PARAM::Min, 2},
        {area_->EditParamMax, "x1y00", "100", &TYPE_PARAM::Max, 100},
        {area_->EditParamDef, "5z0", "50", &TYPE_PARAM::Def, 50},
        {area_->EditParamAdd, "-5e", "-5", &TYPE_PARAM::Add, -5},
        {area_->EditParamAdd, "-", "-", &TYPE_PARAM::Add, -5},
        {area_->EditParamDiv, "4G", "4", &TYPE_PARAM::Div, 4},
        {area_->EditParamMul, "+3", "+3", &TYPE_PARAM::Mul, 3},
        {area_->EditParamNumber, "2-", "2", &TYPE_PARAM::Number, 2},
    };
    // The cases run in order on the same parameter, so a case that stores nothing (the lone "-" on
    // Add) leaves the -5 stored by the case before it.
    for (const Case& c : cases) {
        Type(c.edit, c.typed);
        EXPECT_EQ(c.edit->text().toStdString(), c.shown) << c.typed;
        EXPECT_EQ(param->*c.field, c.stored) << c.edit->objectName().toStdString() << " " << c.typed;
    }
    // A text set without typing is not stored, so Min keeps the 2 from the first case.
    area_->EditParamMin->setText("7x");
    EXPECT_EQ(param->Min, 2);
}

TEST_F(EffectParams, AnAddressByteTypedAgainChangesNothing)
{
    editor_->ChooseType(1);
    editor_->ChooseRow(0);
    const int before = editor_->modifiedCount;
    // The H byte is already 02, so typing it again raises no Modified.
    Type(area_->EditParaXgAdrH, "2");
    EXPECT_EQ(editor_->modifiedCount, before);
    // L is typed in hex: "1F" stores 0x1F, and the address column shows all three bytes.
    Type(area_->EditParaXgAdrL, "1F");
    EXPECT_EQ(Param(1, 0)->L, 0x1F);
    EXPECT_EQ(area_->ListView1->topLevelItem(0)->text(TEffectParamPanel::colAdr), "02 01 1F");
    EXPECT_GT(editor_->modifiedCount, before);
}

// Hall 1 holds four parameters P0..P3; the clipboard holds two others.
TEST_F(EffectParams, TwoCopiedParametersPastedAtRowThreeBecomeRowsThreeAndFour)
{
    editor_->ChooseType(1);
    XGEFFECT_TYPE* hall = reverb_->GetType(1);
    // Hall is emptied and refilled with exactly P0..P3, so the paste position can be checked row
    // by row.
    hall->Params.Clear();
    for (const char* name : {"P0", "P1", "P2", "P3"})
        AddTestParam(hall->Params, 0x10, name, 0, 127, 0);
    XGEFFECT_TYPE* room = reverb_->GetType(2);
    // Room then holds Room Size and Extra, so Select all plus Copy puts two parameters on the
    // clipboard.
    AddTestParam(room->Params, 0x20, "Extra", 0, 127, 0);
    editor_->ChooseType(2);
    area_->pmSelAllClick();
    area_->pmCopyClick();
    ASSERT_EQ(area_->ParamClipboard.Count(), 2);

    editor_->ChooseType(1);
    editor_->ChooseRow(3);
    // The list gets focus so that the Ctrl+V key reaches it.
    area_->ListView1->setFocus();
    // The popup update runs first so that pmPaste's enabled state can be checked before the key.
    area_->PopupMenuParamsPopup();
    ASSERT_TRUE(area_->pmPaste->isEnabled());
    QTest::keyClick(area_->ListView1, Qt::Key_V, Qt::ControlModifier);
    // The two pasted rows go in before P3; P3 moves to row 5, stays selected and its name stays in
    // the field.
    EXPECT_EQ(editor_->RowNames(), (Names{"P0", "P1", "P2", "Room Size", "Extra", "P3"}));
    EXPECT_EQ(area_->SelectedTypeParam(), 5);
    EXPECT_EQ(area_->EditParamName->text(), "P3");
}

TEST_F(EffectParams, CreateAndDeleteWorkOnTheActivePageOnly)
{
    editor_->ChooseType(2);
    editor_->ChooseRow(0);
    // The common list already holds Return, so a count of 1 shows that the common command did
    // nothing while the type page was active.
    area_->pmParamNewCommonClick();  // the type page is active
    EXPECT_EQ(reverb_->CommonParams.Count(), 1);
    // The new row goes in above the selected row 0 as an LSB parameter with max 127, and it
    // becomes the selection.
    area_->pmParamNewClick();
    EXPECT_EQ(editor_->RowNames(), (Names{"Parameter", "Room Size"}));
    EXPECT_EQ(area_->SelectedTypeParam(), 0);
    EXPECT_EQ(Param(2, 0)->DataKind, "LSB");
    EXPECT_EQ(Param(2, 0)->Max, 127);

    area_->ListView1->setFocus();
    // The selected new row is removed, and the selection stays at row 0, now Room Size.
    QTest::keyClick(area_->ListView1, Qt::Key_Delete);
    EXPECT_EQ(editor_->RowNames(), (Names{"Room Size"}));
    EXPECT_EQ(area_->SelectedTypeParam(), 0);

    area_->SetCommonPage(true);
    // With no common row selected (-1), the new common parameter is appended after Return and
    // selected at index 1.
    area_->SelectRow(TEffectParamPanel::plCommon, -1);
    area_->pmParamNewCommonClick();
    EXPECT_EQ(editor_->RowNames(true), (Names{"Return", "Parameter"}));
    EXPECT_EQ(area_->SelectedCommonParam(), 1);
}

// Five types share number 2 at 02 01 44 and number -3 at 02 01 50; the
// sixth type's parameter takes them when its number is typed.
class AutoAddress : public EffectParams {
protected:
    // All types are replaced by five that share numbers and addresses, plus a sixth type, Target,
    // with one fresh parameter.
    void SetUp() override
    {
        EffectParams::SetUp();
        reverb_->Types.Clear();
        for (int t = 0; t < 5; ++t) {
            XGEFFECT_TYPE* type = reverb_->Types.Add();
            type->Name = "T" + std::to_string(t);
            type->Value = uint16_t(t + 1);
            AddTestParam(type->Params, 0x44, "Two", 0, 127, 0, "LSB", 2);
            AddTestParam(type->Params, 0x50, "MinusThree", 0, 127, 0, "LSB", -3);
        }
        XGEFFECT_TYPE* target = reverb_->Types.Add();
        target->Name = "Target";
        // The fresh parameter starts at address 00 00 00, as WithTheTickOffNothingChanges shows.
        target->Params.Add()->InitNew();
        // The type list is refilled after Types changed, so that row 5 is Target.
        editor_->ShowEffect();
        editor_->ChooseType(5);
        editor_->ChooseRow(0);
    }
    TYPE_PARAM* Target() const { return Param(5, 0); }
};

TEST_F(AutoAddress, ANumberTakesTheAddressItsTypesShare)
{
    area_->pmAutoAddres->setChecked(true);
    Type(area_->EditParamNumber, "2");
    // Number 2 takes the address 02 01 44 that all five types give to number 2, in the parameter,
    // the low-byte field and the list.
    EXPECT_EQ(Target()->AddressText(), "02 01 44");
    EXPECT_EQ(area_->EditParaXgAdrL->text(), "44");
    EXPECT_EQ(area_->ListView1->topLevelItem(0)->text(TEffectParamPanel::colAdr), "02 01 44");
    Type(area_->EditParamNumber, "-3");
    EXPECT_EQ(Target()->AddressText(), "02 01 50");
    Type(area_->EditParamNumber, "-4");  // nothing shared: the address stays
    EXPECT_EQ(Target()->AddressText(), "02 01 50");
    // AutoAddress answers true for Target's row 0 even after -4 matched nothing, and false for row
    // 1, which Target lacks.
    EXPECT_TRUE(area_->AutoAddress(5, 0));
    EXPECT_FALSE(area_->AutoAddress(5, 1));
}

TEST_F(AutoAddress, WithTheTickOffNothingChanges)
{
    // With the tick off, the number is stored and the address stays 00 00 00.
    area_->pmAutoAddres->setChecked(false);
    Type(area_->EditParamNumber, "2");
    EXPECT_EQ(Target()->Number, 2);
    EXPECT_EQ(Target()->AddressText(), "00 00 00");
    EXPECT_FALSE(area_->AutoAddress(5, 0));
}

TEST_F(EffectParams, TheAddressClipboardCopiesAtMost128AndPastesByNumber)
{
    XGEFFECT_TYPE* big = reverb_->GetType(0);
    // Appends 130 parameters to type 0; parameter n has low byte n and number n % 32.
    for (int n = 0; n < 130; ++n)
        AddTestParam(big->Params, uint8_t(n), ("P" + std::to_string(n)).c_str(), 0, 127, 0, "LSB", n % 32);
    editor_->ChooseType(0);
    // The copy stops at 128 entries: the last one, index 127, has L 127 and number 127 % 32 = 31.
    area_->pmCopyXGadrClick();
    EXPECT_EQ(area_->AddressClipboard[127].L, 127);
    EXPECT_EQ(area_->AddressClipboard[127].Number, 127 % 32);

    // Rows past the table get no device value and show none.
    area_->StoreDeviceValue(TEffectParamPanel::plType, 129, 5);
    EXPECT_EQ(area_->DeviceValue(TEffectParamPanel::plType, 129), TYPE_PARAM::kNoValue);
    EXPECT_EQ(area_->ListView1->topLevelItem(129)->text(TEffectParamPanel::colDevice), "");
    // Row 127 is the last row the table holds; 5 differs from the row's default, so the column
    // marks it.
    area_->StoreDeviceValue(TEffectParamPanel::plType, 127, 5);
    EXPECT_EQ(area_->ListView1->topLevelItem(127)->text(TEffectParamPanel::colDevice), "5 (!=Def)");

    // Room 1's parameter numbered 1 takes the last entry numbered 1.
    editor_->ChooseType(2);
    // Each of Room's parameters takes the address of a clipboard entry with the same number.
    area_->pmPasteXGadrClick();
    EXPECT_EQ(Param(2, 0)->AddressText(), "02 01 61");  // P97: 97 % 32 = 1, the last number 1 below 128
}

TEST_F(EffectParams, AnEmptyFirstAddressGivesNothingToPaste)
{
    editor_->ChooseType(1);
    // The first parameter's address becomes all zeros before the copy.
    Param(1, 0)->H = Param(1, 0)->M = Param(1, 0)->L = 0;
    area_->pmCopyXGadrClick();
    area_->PopupMenuParamsPopup();
    // When the copied first entry is empty, the popup disables the address paste.
    EXPECT_FALSE(area_->pmPasteXGadr->isEnabled());
    editor_->ChooseType(2);
    const int before = editor_->modifiedCount;
    // The paste changes nothing: no Modified raise, and Room keeps 02 01 02.
    area_->pmPasteXGadrClick();
    EXPECT_EQ(editor_->modifiedCount, before);
    EXPECT_EQ(Param(2, 0)->AddressText(), "02 01 02");
}

TEST_F(EffectParams, SelectTableRefillsTheChoiceAndFindsTheTableByName)
{
    testpaths::TempDir data;
    const std::string savedFolder = DataFolder;
    // Points the data folder at a temporary folder that holds only TABLE_OLD, so the dialog's list
    // is known. The old folder is restored at the end.
    DataFolder = data.folderText();
    testpaths::writeText(data / "xgtables.ini", "[TABLE_OLD]\r\n0=Off\r\n");
    ASSERT_TRUE(XgTables.Open());
    // The kinds in the data combo are reloaded from the new tables.
    area_->FillDataKinds();
    editor_->ChooseType(1);
    Param(1, 0)->DataKind = "TABLE_OLD";
    editor_->ChooseRow(0);
    TScriptedDialogs dialogs;
    std::string offered;
    // The scripted handler plays the user's part while the table dialog is open.
    dialogs.Then([&offered](QDialog& dialog) {
        auto& tables = static_cast<TFormSelXgTable&>(dialog);
        const int row = tables.ListBox1->currentRow();
        // Records the table the dialog had preselected when it opened.
        offered = row >= 0 ? tables.TableNames[size_t(row)] : std::string();
        // A table made while the list is open is the one chosen.
        XgTables.SetLines("TABLE_NEW", {"2=Low", "9=High"});
        XgTables.SetUnit("TABLE_NEW", "dB");
        tables.FillTables();
        tables.SelectTable("TABLE_NEW");
        tables.done(1);
        return 1;
    });
    area_->pmSelTableClick();
    // The dialog opened on the parameter's current table.
    EXPECT_EQ(offered, "TABLE_OLD");
    EXPECT_EQ(area_->ComboBoxData->currentText(), "TABLE_NEW");
    const TYPE_PARAM* param = Param(1, 0);
    EXPECT_EQ(param->DataKind, "TABLE_NEW");
    EXPECT_EQ(param->Unit, "dB");
    // Min and Max come from the lowest and highest keys of the new table (2 and 9), and Unit comes
    // from SetUnit.
    EXPECT_EQ(param->Min, 2);
    EXPECT_EQ(param->Max, 9);
    EXPECT_EQ(param->Def, 64);
    // The tables are closed and the folder restored, so later tests see the original data.
    XgTables.Close();
    DataFolder = savedFolder;
}

TEST_F(EffectParams, EachListHasItsOwnF5)
{
    editor_->ChooseType(1);
    // A WidgetShortcut fires only while the list that holds it has focus, so each list's F5 acts
    // on its own page.
    EXPECT_EQ(area_->pmCopyPSRtoDefault->shortcutContext(), Qt::WidgetShortcut);
    EXPECT_EQ(area_->pmCopyPSRtoDefaultCommon->shortcutContext(), Qt::WidgetShortcut);
    EXPECT_TRUE(area_->ListView1->actions().contains(area_->pmCopyPSRtoDefault));
    EXPECT_TRUE(area_->ListViewCommon->actions().contains(area_->pmCopyPSRtoDefaultCommon));
    EXPECT_FALSE(area_->ListView1->actions().contains(area_->pmCopyPSRtoDefaultCommon));

    // Different device values on the common row (100) and the type row (30) show which F5 acted.
    area_->SetDeviceValue(TEffectParamPanel::plCommon, 0, 100);
    area_->SetDeviceValue(TEffectParamPanel::plType, 0, 30);
    editor_->ChooseRow(0, true);
    // The window is made active so that the key press reaches the shortcut.
    QApplication::setActiveWindow(editor_.get());
    area_->ListViewCommon->setFocus();
    QTest::keyClick(area_->ListViewCommon, Qt::Key_F5);
    // The common default takes 100, and the type row keeps 64.
    EXPECT_EQ(reverb_->CommonParams.Get(0)->Def, 100);
    EXPECT_EQ(Param(1, 0)->Def, 64);
}

// F5 follows a value read after the row was chosen, with no menu opened.
TEST_F(EffectParams, F5TakesAValueReadAfterTheRowWasChosen)
{
    editor_->ChooseType(1);
    editor_->ChooseRow(0, true);
    QApplication::setActiveWindow(editor_.get());
    area_->ListViewCommon->setFocus();
    // Nothing has been read yet, so F5 leaves the default at 64.
    QTest::keyClick(area_->ListViewCommon, Qt::Key_F5);
    EXPECT_EQ(reverb_->CommonParams.Get(0)->Def, 64) << "nothing read yet";
    // Stored the way a read would store it, after the row was chosen; F5 picks it up with no
    // reselection and no menu opened.
    area_->StoreDeviceValue(TEffectParamPanel::plCommon, 0, 90);
    QTest::keyClick(area_->ListViewCommon, Qt::Key_F5);
    EXPECT_EQ(reverb_->CommonParams.Get(0)->Def, 90);
}

}  // namespace
