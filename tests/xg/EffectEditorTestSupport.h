#pragma once
// What the tests of the effect definition editor's pieces share: a small
// window standing in for the editor that holds the parameter area, the tree and
// the reader, keeps the selected type and counts the Modified raises; and a
// save dialog that answers with a path of the test's own.
#include "WindowTestSupport.h"
#include "services/Xg.h"
#include "xg/EffectEditorHost.h"
#include "xg/EffectParams.h"
#include "xg/EffectRead.h"
#include "xg/EffectTree.h"

#include <QAction>
#include <QHBoxLayout>
#include <QListWidget>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

// Answers the save dialog with a path of the test's own.
struct SaveAsDialogs : TScriptedDialogs {
    std::string path;
    bool SaveFile(QWidget*, TFileDialogRequest& request) override
    {
        request.FileName = QString::fromStdString(path);
        return true;
    }
};

class TTestEffectEditor : public QWidget, public TEffectEditorHost {
public:
    explicit TTestEffectEditor(XGEFFECT* effect)
    {
        auto* layout = new QHBoxLayout(this);
        ListBoxTypeNames = new QListWidget;
        for (auto& table : DeviceValues)
            table.fill(TYPE_PARAM::kNoValue);
        Params = new TEffectParamPanel(this, *this, DeviceValues);
        Tree = new TEffectTree(this, *this, *Params);
        layout->addWidget(Tree);
        layout->addWidget(ListBoxTypeNames);
        layout->addWidget(Params);
        Reader = std::make_unique<TEffectReader>(this, *this, *Params);
        pmReadPSR = new QAction("Set as current in PSR and read", ListBoxTypeNames);
        Reader->AttachReadAction(pmReadPSR, ListBoxTypeNames);
        Tree->InstallDragAndDrop(ListBoxTypeNames);
        Effect = effect;
        Tree->BuildTree(effect);
        Params->SetEffect(effect);
        ShowEffect();
    }

    XGEFFECT* Effect = nullptr;
    DEVICE_VALUE_TABLES DeviceValues{};
    QListWidget* ListBoxTypeNames = nullptr;
    TEffectParamPanel* Params = nullptr;
    TEffectTree* Tree = nullptr;
    std::unique_ptr<TEffectReader> Reader;
    QAction* pmReadPSR = nullptr;
    int modifiedCount = 0;
    int typeClicks = 0;

    void SetModified() override { ++modifiedCount; }
    int SelectedType() const override { return ListBoxTypeNames->currentRow(); }
    void SetSelectedType(int index) override { ListBoxTypeNames->setCurrentRow(index); }
    void TypeClick() override
    {
        ++typeClicks;
        Params->ResetDeviceValues();
        Params->FillTypeParams();
        Params->ClearParamFields();
    }
    void ShowEffect() override
    {
        ListBoxTypeNames->clear();
        for (int t = 0; t < Effect->Types.Count(); ++t)
            ListBoxTypeNames->addItem(QString::fromStdString(Effect->Types.Get(t)->Name));
    }

    void ChooseType(int index)
    {
        SetSelectedType(index);
        TypeClick();
    }
    void ChooseRow(int row, bool common = false)
    {
        Params->SetCommonPage(common);
        Params->SelectRow(common ? TEffectParamPanel::plCommon : TEffectParamPanel::plType, row);
        common ? Params->ListViewCommonClick() : Params->ListView1Click();
    }
    // The names of the rows of a list.
    std::vector<std::string> RowNames(bool common = false) const
    {
        std::vector<std::string> names;
        const auto list = common ? TEffectParamPanel::plCommon : TEffectParamPanel::plType;
        for (int row = 0; row < Params->RowCount(list); ++row)
            names.push_back(Params->RowParam(list, row)->Name);
        return names;
    }
};
