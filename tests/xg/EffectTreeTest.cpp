// The tree of the other effects in the effect definition editor: drops
// into the edited effect, the tree as wastebasket, reordering, and search.
#include "EffectEditorTestSupport.h"
#include "TestPaths.h"
#include "WindowTestSupport.h"
#include "XgTestSupport.h"
#include "services/FastIni.h"
#include "services/Func.h"

#include <QAction>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

using Names = std::vector<std::string>;

// The model: Reverb (from the shared fixture), Chorus with the types
// "Chorus 1" (Rate, Depth) and "REV-X" (Size), and the edited Variation
// with one type "Delay" (A, B, C).
class EffectTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        BuildTestReverb()->GetTypeParam(1, 0)->Name = "Time";
        XGEFFECT* chorus = XgData.Effects.Add();
        chorus->Name = "Chorus";
        XGEFFECT_TYPE* chorus1 = chorus->Types.Add();
        chorus1->Name = "Chorus 1";
        AddTestParam(chorus1->Params, 0x22, "Rate", 0, 127, 6, "LSB", 1);
        AddTestParam(chorus1->Params, 0x23, "Depth", 0, 127, 54, "LSB", 2);
        XGEFFECT_TYPE* revx = chorus->Types.Add();
        revx->Name = "REV-X";
        revx->Value = 0x0700;
        AddTestParam(revx->Params, 0x24, "Size", 0, 127, 3, "LSB", 1);
        variation_ = XgData.Effects.Add();
        variation_->Name = "Variation";
        variation_->H = 0x02;
        variation_->M = 0x01;
        variation_->L = 0x40;
        XGEFFECT_TYPE* delay = variation_->Types.Add();
        delay->Name = "Delay";
        for (const char* name : {"A", "B", "C"})
            AddTestParam(delay->Params, uint8_t(0x42 + name[0] - 'A'), name, 0, 127, 0, "LSB", name[0] - 'A' + 1);
        AddTestParam(variation_->CommonParams, 0x56, "Return", 0, 127, 64);
        editor_ = std::make_unique<TTestEffectEditor>(variation_);
        editor_->show();
        tree_ = editor_->Tree;
        editor_->ChooseType(0);
    }
    void TearDown() override
    {
        editor_.reset();
        XgData.Close();
    }
    QTreeWidgetItem* Node(const char* text) const
    {
        const QList<QTreeWidgetItem*> found = tree_->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
    std::string SelectedText() const
    {
        const QList<QTreeWidgetItem*> selected = tree_->selectedItems();
        return selected.isEmpty() ? std::string() : selected.first()->text(0).toStdString();
    }
    Names TypeNames() const
    {
        Names names;
        for (int t = 0; t < variation_->Types.Count(); ++t)
            names.push_back(variation_->Types.Get(t)->Name);
        return names;
    }

    TRecordingSettings settings_;
    XGEFFECT* variation_ = nullptr;
    std::unique_ptr<TTestEffectEditor> editor_;
    TEffectTree* tree_ = nullptr;
};

TEST_F(EffectTree, TheTreeShowsEveryOtherEffectWithItsTypesAndParameters)
{
    ASSERT_EQ(tree_->topLevelItemCount(), 2);
    EXPECT_EQ(tree_->topLevelItem(0)->text(0), "Reverb");
    EXPECT_EQ(tree_->topLevelItem(1)->text(0), "Chorus");
    EXPECT_EQ(TEffectTree::NumberOf(tree_->topLevelItem(1)), 0x1FFFFu);
    EXPECT_EQ(TEffectTree::NumberOf(Node("REV-X")), 0x101FFu);
    EXPECT_EQ(TEffectTree::NumberOf(Node("Depth")), 0x10001u);
    EXPECT_EQ(Node("Variation"), nullptr);
}

TEST_F(EffectTree, ATypeNodeDroppedOnARowInsertsAllItsParametersThereInOrder)
{
    tree_->SelectNode(Node("Chorus 1"));
    tree_->Drop(TEffectTree::dsTypeParams, TEffectTree::dsTree, 1);
    EXPECT_EQ(editor_->RowNames(), (Names{"A", "Rate", "Depth", "B", "C"}));
    EXPECT_EQ(editor_->Params->SelectedTypeParam(), 1);
    EXPECT_EQ(editor_->Params->EditParamName->text(), "Rate");
    EXPECT_EQ(editor_->modifiedCount, 1);
    // The source keeps its parameters.
    EXPECT_EQ(XgData.Effects.Get(1)->GetType(0)->Params.Count(), 2);
}

TEST_F(EffectTree, ADropThroughTheListsViewportReachesTheDropTarget)
{
    tree_->SelectNode(Node("Size"));
    QTreeWidget* list = editor_->Params->ListView1;
    const QPoint at = list->visualItemRect(list->topLevelItem(2)).center();
    ASSERT_EQ(list->itemAt(at), list->topLevelItem(2)) << at.x() << "," << at.y();
    std::unique_ptr<QMimeData> data(TEffectTree::NewDragData(TEffectTree::dsTree));
    QDragEnterEvent enter(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &drop);
    EXPECT_EQ(editor_->RowNames(), (Names{"A", "B", "Size", "C"}));
}

TEST_F(EffectTree, RowZeroDroppedOnTheTreeIsDeletedAndNoRowStaysSelected)
{
    editor_->ChooseRow(0);
    tree_->DragIndex = 0;
    tree_->Drop(TEffectTree::dsTree, TEffectTree::dsTypeParams, -1);
    EXPECT_EQ(editor_->RowNames(), (Names{"B", "C"}));
    EXPECT_EQ(editor_->Params->SelectedTypeParam(), -1);
    EXPECT_TRUE(editor_->Params->EditParamName->text().isEmpty());
    // Rows of the common list are not taken.
    EXPECT_FALSE(tree_->Accepts(TEffectTree::dsTree, TEffectTree::dsCommonParams));
}

TEST_F(EffectTree, AnEffectNodeOnTheTypeListDoesNothingATypeNodeInsertsACopy)
{
    tree_->SelectNode(Node("Chorus"));
    tree_->Drop(TEffectTree::dsTypeList, TEffectTree::dsTree, 0);
    EXPECT_EQ(TypeNames(), (Names{"Delay"}));
    EXPECT_EQ(editor_->modifiedCount, 0);

    tree_->SelectNode(Node("REV-X"));
    tree_->Drop(TEffectTree::dsTypeList, TEffectTree::dsTree, 0);
    EXPECT_EQ(TypeNames(), (Names{"REV-X", "Delay"}));
    EXPECT_EQ(variation_->GetType(0)->Value, 0x0700);
    EXPECT_EQ(editor_->SelectedType(), 0);
    EXPECT_EQ(editor_->RowNames(), (Names{"Size"}));

    // A parameter node is not a type.
    tree_->SelectNode(Node("Rate"));
    EXPECT_FALSE(tree_->Accepts(TEffectTree::dsTypeList, TEffectTree::dsTree));
}

TEST_F(EffectTree, DraggingInsideTheListsReorders)
{
    tree_->DragIndex = 1;
    tree_->Drop(TEffectTree::dsTypeParams, TEffectTree::dsTypeParams, 1);  // its own row
    EXPECT_EQ(editor_->modifiedCount, 0);
    tree_->Drop(TEffectTree::dsTypeParams, TEffectTree::dsTypeParams, -1);
    EXPECT_EQ(editor_->RowNames(), (Names{"A", "C", "B"}));
    EXPECT_EQ(editor_->Params->SelectedTypeParam(), 2);

    variation_->Types.Add()->Name = "Echo";
    editor_->ShowEffect();
    tree_->DragIndex = 0;
    tree_->Drop(TEffectTree::dsTypeList, TEffectTree::dsTypeList, -1);
    EXPECT_EQ(TypeNames(), (Names{"Echo", "Delay"}));
    EXPECT_EQ(editor_->SelectedType(), 1);

    variation_->CurrentType = variation_->GetType(1);
    tree_->DragIndex = 1;
    tree_->Drop(TEffectTree::dsTree, TEffectTree::dsTypeList, -1);
    EXPECT_EQ(TypeNames(), (Names{"Echo"}));
    EXPECT_EQ(variation_->CurrentType, nullptr);
    EXPECT_EQ(editor_->SelectedType(), 0);
}

TEST_F(EffectTree, AParameterNodeTakesTheSharedAddressWhenTheTickIsOn)
{
    // Four more types share number 1 at 02 01 60.
    for (int t = 0; t < 4; ++t) {
        XGEFFECT_TYPE* type = variation_->Types.Add();
        type->Name = "S" + std::to_string(t);
        AddTestParam(type->Params, 0x60, "One", 0, 127, 0, "LSB", 1);
    }
    variation_->GetType(0)->Params.Clear();
    editor_->ShowEffect();
    editor_->ChooseType(0);
    editor_->Params->pmAutoAddres->setChecked(true);
    tree_->SelectNode(Node("Rate"));
    tree_->Drop(TEffectTree::dsTypeParams, TEffectTree::dsTree, -1);
    ASSERT_EQ(editor_->RowNames(), (Names{"Rate"}));
    EXPECT_EQ(variation_->GetTypeParam(0, 0)->AddressText(), "02 01 60");

    tree_->Drop(TEffectTree::dsCommonParams, TEffectTree::dsTree, 0);
    EXPECT_EQ(editor_->RowNames(true), (Names{"Rate", "Return"}));
    EXPECT_EQ(variation_->CommonParams.Get(0)->AddressText(), "02 01 22");
}

TEST_F(EffectTree, FindAndNextSearchTheNodeTextsAndWrap)
{
    testpaths::TempDir folder;
    TFastIniFile ini((folder / "Brevanto.ini").string());
    SettingsIni = &ini;
    struct Answering : TRecordingSettings {
        std::string answer;
        bool InputText(QWidget*, const std::string&, const std::string&, std::string& text) override
        {
            text = answer;
            return true;
        }
    } answering;
    answering.answer = "rev";
    tree_->pmNextClick();  // nothing searched yet: Next asks for the text
    EXPECT_EQ(ini.ReadString("SETUP", "EffectFind", ""), "rev");
    EXPECT_EQ(SelectedText(), "REV-X");
    tree_->pmNextClick();
    EXPECT_EQ(SelectedText(), "Reverb");
    tree_->pmNextClick();
    EXPECT_EQ(SelectedText(), "REV-X");

    answering.answer = "rate";
    tree_->pmFindClick();
    EXPECT_EQ(SelectedText(), "Rate");
    EXPECT_FALSE(tree_->FindNext());
    EXPECT_EQ(SelectedText(), "Rate");
    SettingsIni = nullptr;
}

TEST_F(EffectTree, FindAndNextHaveKeysOfTheTreesOwn)
{
    EXPECT_EQ(tree_->pmFind->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
    EXPECT_EQ(tree_->pmNext->shortcut(), QKeySequence(Qt::Key_F3));
    EXPECT_EQ(tree_->pmNext->shortcutContext(), Qt::WidgetShortcut);
}

}  // namespace
