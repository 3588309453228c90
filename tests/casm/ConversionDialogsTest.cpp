// The option dialogs of the SFF conversions, the NTT conversion table and
// the part assignment of a new CASM section.
#include "CasmTestSupport.h"

#include "casm/UFCrCasm.h"
#include "casm/UFNttConv.h"
#include "casm/UFToSFF1.h"
#include "casm/UFToSFF2.h"
#include "model/Conv.h"
#include "model/MemStream.h"
#include "services/CakeIns.h"
#include "services/NewCasm.h"
#include "ui/RadioGroup.h"
#include "ui/UFSelNote.h"

#include "../model/CasmTestData.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include <algorithm>
#include <array>

namespace {

class ConversionDialogsTest : public CasmWindowTest {
protected:
    void TearDown() override
    {
        std::copy(DefaultNttTable, DefaultNttTable + kNttTableSize, NttTable);
        CasmWindowTest::TearDown();
    }
    std::vector<int> Table() const { return std::vector<int>(NttTable, NttTable + kNttTableSize); }
    std::vector<int> StoredTable() const
    {
        std::vector<int> out;
        for (int i = 0; i < kNttTableSize; ++i)
            out.push_back(settings->ReadInteger("NttConversion", std::to_string(i), -1));
        return out;
    }
    TScriptedDialogs dialogs;
};

const std::vector<int> kDefaultTable = {0, 1, 2, 4, 4, 5, 5, 4, 4, 4, 4};

}  // namespace

TEST_F(ConversionDialogsTest, EmptySettingsOpenBothDialogsWithTheBuiltInOptions)
{
    TFormToSFF1 toSff1(nullptr);
    EXPECT_EQ(toSff1.RadioGroupConv->ItemIndex(), 1);
    EXPECT_EQ(toSff1.RadioGroupConv->Item(1), "Middle Notes Data");
    EXPECT_EQ(toSff1.RadioGroupNTT->ItemIndex(), 0);
    EXPECT_EQ(toSff1.RadioGroupNTT->Item(0), "Basic");
    EXPECT_TRUE(toSff1.CheckBoxMarker->isChecked());
    EXPECT_EQ(toSff1.windowTitle(), "SFF2 > SFF1");

    TFormToSFF2 toSff2(nullptr);
    EXPECT_EQ(toSff2.LowestNote, 48);
    EXPECT_EQ(toSff2.HighestNote, 127);
    EXPECT_EQ(toSff2.EditLowestMiddleNote->text(), "C2");
    EXPECT_EQ(toSff2.EditHighestMiddleNote->text(), "G8");
    EXPECT_TRUE(toSff2.CheckBoxMarker->isChecked());
}

TEST_F(ConversionDialogsTest, OptionsAreStoredOnEveryCloseAndReadByTheNextDialog)
{
    {
        TFormToSFF1 dialog(nullptr);
        QTest::mouseClick(dialog.RadioGroupConv->Button(2), Qt::LeftButton);
        QTest::mouseClick(dialog.RadioGroupNTT->Button(1), Qt::LeftButton);
        dialog.CheckBoxMarker->setChecked(false);
        dialog.ButtonCancel->click();
    }
    TFormToSFF1 again(nullptr);
    EXPECT_EQ(again.KeyRange(), 2);
    EXPECT_TRUE(again.ExtendedNtt());
    EXPECT_FALSE(again.ReplaceMarker());
}

TEST_F(ConversionDialogsTest, APickedNoteIsKeptAfterCancel)
{
    {
        TFormToSFF2 dialog(nullptr);
        dialog.show();
        dialogs.Then([](QDialog& d) {
            auto& picker = dynamic_cast<TFormSelNote&>(d);
            EXPECT_EQ(picker.GetNote(), 48);
            picker.SetNote(50);
            return 1;
        });
        QTest::mouseClick(dialog.EditLowestMiddleNote, Qt::LeftButton);
        EXPECT_EQ(dialog.LowestNote, 50);
        EXPECT_EQ(dialog.EditLowestMiddleNote->text(), "D2");
        // A pick that is cancelled, and one of the same note, change nothing.
        dialogs.Then([](QDialog& d) {
            dynamic_cast<TFormSelNote&>(d).SetNote(70);
            return 2;
        });
        dialog.EditHighestMiddleNoteClick();
        dialog.EditHighestMiddleNote->setText("unchanged");
        dialogs.Then([](QDialog&) { return 1; });
        dialog.EditHighestMiddleNoteClick();
        EXPECT_EQ(dialog.HighestNote, 127);
        EXPECT_EQ(dialog.EditHighestMiddleNote->text(), "unchanged");
        dialog.ButtonCancel->click();
    }
    TFormToSFF2 again(nullptr);
    EXPECT_EQ(again.LowestNote, 50);
    EXPECT_EQ(settings->ReadInteger("CONV_SFF2", "LowestNote", 0), 50);
}

TEST_F(ConversionDialogsTest, DefaultThenCancelLeavesTheTableAndDefaultThenOkStoresIt)
{
    std::fill(NttTable, NttTable + kNttTableSize, uint8_t(1));
    TFormToSFF1 dialog(nullptr);
    dialogs.Then([](QDialog& d) {
        auto& ntt = dynamic_cast<TFormNttConv&>(d);
        EXPECT_EQ(ntt.Frames[3]->ComboBox->currentIndex(), 1);
        EXPECT_EQ(ntt.Frames[4]->Label1->text(), "Melodic minor 5th Var.");
        QTest::mouseClick(ntt.ButtonDefault, Qt::LeftButton);
        EXPECT_EQ(ntt.Frames[3]->ComboBox->currentIndex(), 4);
        QTest::mouseClick(ntt.ButtonCancel, Qt::LeftButton);
        return ntt.result();
    });
    QTest::mouseClick(dialog.ButtonNTTSetup, Qt::LeftButton);
    EXPECT_EQ(Table(), std::vector<int>(kNttTableSize, 1));
    EXPECT_FALSE(settings->SectionExists("NttConversion"));

    dialogs.Then([](QDialog& d) {
        auto& ntt = dynamic_cast<TFormNttConv&>(d);
        QTest::mouseClick(ntt.ButtonDefault, Qt::LeftButton);
        QTest::mouseClick(ntt.ButtonOK, Qt::LeftButton);
        return ntt.result();
    });
    QTest::mouseClick(dialog.ButtonNTTSetup, Qt::LeftButton);
    EXPECT_EQ(Table(), kDefaultTable);
    EXPECT_EQ(StoredTable(), kDefaultTable);
}

TEST_F(ConversionDialogsTest, ARowWithoutAChoiceKeepsItsEntry)
{
    TFormNttConv dialog(nullptr);
    dialog.Frames[2]->ComboBox->setCurrentIndex(-1);
    dialog.Frames[5]->ComboBox->setCurrentIndex(0);
    dialog.ButtonOKClick();
    EXPECT_EQ(dialog.result(), 1);
    std::vector<int> expected = kDefaultTable;
    expected[5] = 0;
    EXPECT_EQ(Table(), expected);
}

namespace {

class CrCasmTest : public CasmWindowTest {
protected:
    void SetUp() override
    {
        CasmWindowTest::SetUp();
        CakeIns.FileName.clear();
        // Channel 10: XG drums; 11: notes only; 1: a bass program; 3: a
        // program without notes; 5: note 60 ten times.
        info[9].BankMsb = 127;
        info[9].Program = 25;
        info[9].NoteOns = 40;
        info[10].NoteOns = 8;
        info[10].MeanHits = 2;
        info[10].MaxHits = 3;
        info[10].MeanNote = 40;
        info[0].Program = 33;
        info[0].NoteOns = 4;
        info[2].Program = 48;
        info[4].NoteOns = 10;
        info[4].MeanHits = 10;
        info[4].MaxHits = 10;
        info[4].MeanNote = 60;
        for (auto& record : info)
            record.PartType = 9;  // what the dialog must not leave after OK
    }
    std::vector<QString> Row(const TFormCrCasm& dialog, int channel) const
    {
        std::vector<QString> cells;
        for (int column = 1; column < TFormCrCasm::kColumns; ++column)
            cells.push_back(dialog.Cell(channel + 1, column));
        return cells;
    }
    std::array<CHANNEL_INFO, 16> info{};
};

}  // namespace

TEST_F(CrCasmTest, RowsShowTheChannelsAndProposeTheirParts)
{
    TFormCrCasm dialog(nullptr, info.data());
    dialog.show();
    using R = std::vector<QString>;
    EXPECT_EQ(Row(dialog, 9), (R{"16256", "Analog Kit", "DRUM", "40", "0", "0", "", "Drums"}));
    EXPECT_EQ(Row(dialog, 10), (R{"", "", "", "8", "2", "3", "E1", "Bass"}));
    EXPECT_EQ(Row(dialog, 0)[2], "BASS");
    EXPECT_EQ(Row(dialog, 0)[7], "Melody");
    EXPECT_EQ(Row(dialog, 4), (R{"", "", "", "10", "10", "10", "C3", "Unknown"}));
    EXPECT_EQ(Row(dialog, 2), (R(8, "")));
    EXPECT_EQ(dialog.Cell(3, 0), "3");

    // Unticked, the program without notes shows its instrument; without an
    // instrument file still no part (no bank name, no notes).
    QTest::mouseClick(dialog.CheckBoxUsed, Qt::LeftButton);
    EXPECT_EQ(Row(dialog, 2)[1], "String Ensemble 1");
    EXPECT_EQ(Row(dialog, 2)[2], "ENSEMBLE");
    EXPECT_EQ(Row(dialog, 2)[7], "");
}

TEST_F(CrCasmTest, OkWritesEveryChannelsPartAndCancelNone)
{
    {
        TFormCrCasm dialog(nullptr, info.data());
        dialog.show();
        QTest::mouseClick(dialog.ButtonCancel, Qt::LeftButton);
        EXPECT_EQ(dialog.result(), 2);
    }
    for (const CHANNEL_INFO& record : info)
        EXPECT_EQ(record.PartType, 9);

    TFormCrCasm dialog(nullptr, info.data());
    dialog.show();
    // Channel 5 becomes Pad through the combo box, channel 11 Chord through the menu.
    dialog.StringGrid1->setCurrentCell(5, 0);
    dialog.ComboBox->setCurrentIndex(cpPad);
    emit dialog.ComboBox->activated(cpPad);
    dialog.StringGrid1->setCurrentCell(11, 0);
    EXPECT_EQ(dialog.ComboBox->currentIndex(), cpBass);
    dialog.PopupMenuAssignPopup();
    EXPECT_TRUE(dialog.PartItems[cpBass]->isChecked());
    dialog.PartItems[cpChord]->trigger();
    QTest::mouseClick(dialog.ButtonOK, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), 1);
    std::array<int, 16> parts{};
    std::transform(info.begin(), info.end(), parts.begin(), [](const CHANNEL_INFO& r) { return r.PartType; });
    EXPECT_EQ(parts, (std::array<int, 16>{cpMelody, 0, 0, 0, cpPad, 0, 0, 0, 0, cpDrums, cpChord, 0, 0, 0, 0, 0}));
}

TEST(CrCasmParts, ProposalsByFamilyAndChannelAndDrumKits)
{
    const int byFamily[16] = {1, 6, 5, 4, 3, 5, 6, 6, 6, 6, 1, 5, 5, 6, 6, 6};
    const int byChannel[16] = {1, 0, 0, 0, 0, 0, 0, 0, 2, 2, 3, 4, 4, 5, 6, 6};
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(PartByFamily(i), byFamily[i]) << i;
        EXPECT_EQ(PartByChannel(i), byChannel[i]) << i;
    }
    EXPECT_EQ(XgDrumKitName(0), "Std.Kit1");
    EXPECT_EQ(XgDrumKitName(48), "Classic Kit");
    EXPECT_EQ(XgDrumKitName(2), "");
}

TEST_F(CrCasmTest, TheCountsOfAnEventListReachTheGrid)
{
    // Note 60 ten times on channel 5, nothing else.
    casmtest::Bytes notes;
    for (int i = 0; i < 10; ++i) {
        const casmtest::Bytes pair = {0x00, 0x94, 60, 100, 0x10, 0x84, 60, 0};
        notes.insert(notes.end(), pair.begin(), pair.end());
    }
    TMemStream stream(casmtest::MidiFile({casmtest::Marker("SFF1"), notes}));
    MIDI_EVENT_LIST list;
    ASSERT_EQ(list.LoadFromStream(stream), SMF_OK);
    std::array<CHANNEL_INFO, 16> counted{};
    list.GetChannelInfo(counted.data());
    TFormCrCasm dialog(nullptr, counted.data());
    EXPECT_EQ(Row(dialog, 4), (std::vector<QString>{"", "", "", "10", "10", "10", "C3", "Unknown"}));
}
