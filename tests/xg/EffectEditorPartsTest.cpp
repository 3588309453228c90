// The parameter lists, the tree, the read, the check and the export inside
// the effect definition editor itself.
#include "EffectEditorTestSupport.h"
#include "TestPaths.h"
#include "WindowTestSupport.h"
#include "XgTestSupport.h"
#include "services/FakeMidiBackend.h"
#include "services/MidiBackend.h"
#include "services/MidiIn.h"
#include "services/MidiOut.h"
#include "services/ReadPsr.h"
#include "services/XgReadBack.h"
#include "ui/UFCheckCasm.h"
#include "xg/EffectCheck.h"
#include "xg/EffectEditorParts.h"
#include "xg/EffectParams.h"
#include "xg/EffectRead.h"
#include "xg/EffectTree.h"
#include "xg/UFEffectEdit.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

using Names = std::vector<std::string>;

// Answers every yes/no question with No.
struct AnsweringNo : TRecordingSettings {
    bool YesNoDialog(QWidget*, const std::string& text, const std::string&) override
    {
        questions.push_back(text);
        return false;
    }
    Names questions;
};

class EditorParts : public ::testing::Test {
protected:
    void SetUp() override
    {
        reverb_ = BuildTestReverb();
        XGEFFECT* chorus = XgData.Effects.Add();
        chorus->Name = "Chorus";
        XGEFFECT_TYPE* chorus1 = chorus->Types.Add();
        chorus1->Name = "Chorus 1";
        chorus1->Value = 0x4100;
        AddTestParam(chorus1->Params, 0x22, "Rate", 0, 127, 6, "LSB", 1);
        editor_ = ShowEffectEditor(&owner_, reverb_);
        QApplication::setActiveWindow(editor_);
        parts_ = EffectEditorParts(*editor_);
        ASSERT_NE(parts_, nullptr);
    }
    void TearDown() override
    {
        if (editor_) {
            editor_->Modified = false;
            editor_->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        XgData.Close();
    }
    TEffectParamPanel& Params() const { return *parts_->Params; }
    Names RowNames(TEffectParamPanel::ParamList list) const
    {
        Names names;
        for (int row = 0; row < Params().RowCount(list); ++row)
            names.push_back(Params().RowParam(list, row)->Name);
        return names;
    }

    QWidget owner_;
    AnsweringNo settings_;
    XGEFFECT* reverb_ = nullptr;
    TFormEffectEditor* editor_ = nullptr;
    TEffectEditorParts* parts_ = nullptr;
};

TEST_F(EditorParts, ThePartsTakeTheEditorsPlaceholders)
{
    auto* tree = dynamic_cast<TEffectTree*>(editor_->TreeView1);
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), "Chorus");
    EXPECT_EQ(editor_->ParamArea(), &Params());
    EXPECT_TRUE(editor_->PanelParams->isAncestorOf(&Params()));
    EXPECT_EQ(RowNames(TEffectParamPanel::plCommon), (Names{"Return"}));

    editor_->SelectType(1);
    EXPECT_EQ(RowNames(TEffectParamPanel::plType), (Names{"Reverb Time", "Diffusion"}));
    EXPECT_EQ(editor_->StatusText(1), "Parameters count: 2");
    EXPECT_EQ(editor_->pmReadPSR->shortcut(), QKeySequence(Qt::Key_F4));
    EXPECT_EQ(editor_->pmReadPSR->shortcutContext(), Qt::WidgetShortcut);
}

TEST_F(EditorParts, FieldsAndTreeDropsChangeTheEffectAndRaiseModified)
{
    editor_->SelectType(1);
    Params().SelectRow(TEffectParamPanel::plType, 0);
    Params().ListView1Click();
    Params().EditParamMin->setText("5");
    EXPECT_EQ(reverb_->GetTypeParam(1, 0)->Min, 5);
    EXPECT_TRUE(editor_->Modified);

    parts_->Tree->SelectNode(parts_->Tree->topLevelItem(0)->child(0));  // Chorus 1
    parts_->Tree->Drop(TEffectTree::dsTypeParams, TEffectTree::dsTree, 0);
    EXPECT_EQ(RowNames(TEffectParamPanel::plType), (Names{"Rate", "Reverb Time", "Diffusion"}));
    EXPECT_EQ(editor_->StatusText(1), "Parameters count: 3");
    parts_->Tree->Drop(TEffectTree::dsTypeList, TEffectTree::dsTree, -1);
    ASSERT_EQ(editor_->ListBoxTypeNames->count(), 4);
    EXPECT_EQ(editor_->ListBoxTypeNames->item(3)->text(), "Chorus 1");
    EXPECT_EQ(editor_->SelectedType(), 3);
    EXPECT_EQ(RowNames(TEffectParamPanel::plType), (Names{"Rate"}));
}

TEST_F(EditorParts, TheListsUseTheEditorsDeviceValuesAndAutoAddressTick)
{
    editor_->SelectType(1);
    Params().StoreDeviceValue(TEffectParamPanel::plType, 0, 5);
    EXPECT_EQ(editor_->DeviceValues[0][0], 5);
    editor_->ListBoxTypeNamesClick();
    EXPECT_EQ(Params().DeviceValue(TEffectParamPanel::plType, 0), TYPE_PARAM::kNoValue);

    EXPECT_EQ(Params().pmAutoAddres->isChecked(), editor_->AutoAddres);
    Params().pmAutoAddres->trigger();
    EXPECT_EQ(Params().pmAutoAddres->isChecked(), editor_->AutoAddres);
}

TEST_F(EditorParts, CheckAndExportRunFromTheEditorsMenus)
{
    ASSERT_TRUE(editor_->mCheckEffect->isEnabled());
    SaveAsDialogs dialogs;
    std::string caption;
    dialogs.Then([&caption](QDialog& dialog) {
        caption = dialog.windowTitle().toStdString();
        EXPECT_GT(static_cast<TFormCheckCasm&>(dialog).ListBox1->count(), 0);
        return 1;
    });
    editor_->mCheckEffect->trigger();
    EXPECT_EQ(caption, "Check Reverb");

    testpaths::TempDir folder;
    dialogs.path = (folder / "types.csv").string();
    ASSERT_TRUE(editor_->mToExcel->isEnabled());
    editor_->mExportTypes->trigger();
    EXPECT_EQ(testpaths::readText(dialogs.path), EffectCsvText(*reverb_, csvTypes));
    EXPECT_EQ(settings_.questions, Names{"Do you want to open the saved file ?"});
}

// Reading on the in-process MIDI system, with the clock in the test's hand.
class EditorPartsRead : public EditorParts {
protected:
    void SetUp() override
    {
        auto fake = std::make_unique<FakeMidiBackend>();
        backend_ = fake.get();
        SetMidiBackend(std::move(fake));
        MidiIn.SetDevice(0);
        MidiOut.SetDevice(0);
        SetTickCountSource([this] { return now_; });
        EditorParts::SetUp();
    }
    void TearDown() override
    {
        EditorParts::TearDown();
        SetTickCountSource(nullptr);
        SetMidiBackend(nullptr);
    }
    void PressF4()
    {
        editor_->ListBoxTypeNames->setFocus();
        QTest::keyClick(editor_->ListBoxTypeNames, Qt::Key_F4);
    }
    FakeMidiBackend* backend_ = nullptr;
    uint32_t now_ = 5000;
};

TEST_F(EditorPartsRead, ClosingTheEditorStopsARunningRead)
{
    editor_->SelectType(1);
    PressF4();
    ASSERT_TRUE(parts_->Reader->Reading());
    EXPECT_EQ(MidiIn.Queue(), &parts_->Reader->Reader.Queue());
    const std::vector<std::vector<uint8_t>> sent = {{0xF0, 0x43, 0x10, 0x4C, 0x02, 0x01, 0x00, 0x01, 0x00, 0xF7},
                                                    {0xF0, 0x43, 0x30, 0x4C, 0x02, 0x01, 0x00, 0xF7}};
    EXPECT_EQ(backend_->Sent(), sent);

    editor_->close();
    EXPECT_FALSE(parts_->Reader->Reading());
    EXPECT_EQ(MidiIn.Queue(), nullptr);
    EXPECT_FALSE(MidiIn.IsOpen());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    editor_ = nullptr;
}

TEST_F(EditorPartsRead, AnOutputThatDoesNotOpenOrATypeNotAnsweredEndsWithItsBox)
{
    editor_->SelectType(1);
    backend_->SetOpenResult(MIDI_ERROR);
    PressF4();
    EXPECT_FALSE(parts_->Reader->Reading());
    EXPECT_TRUE(backend_->Sent().empty());
    EXPECT_EQ(settings_.errors, Names{"Error: Unable open MIDI OUT device:\nFake MIDI Out"});

    backend_->SetOpenResult(MIDI_OK);
    PressF4();
    ASSERT_TRUE(parts_->Reader->Reading());
    now_ += kXgReplyTimeoutMs - 1;
    parts_->Reader->Reader.TimerStep();
    EXPECT_TRUE(parts_->Reader->Reading());
    now_ += 1;
    parts_->Reader->Reader.TimerStep();
    EXPECT_FALSE(parts_->Reader->Reading());
    EXPECT_EQ(settings_.errors.back(), "Error: Unable read PSR ...");
    EXPECT_FALSE(MidiOut.IsOpen());
}

}  // namespace
