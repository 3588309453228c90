#pragma once
// Puts the parameter lists, the tree of the other effects, the read from
// the instrument, the check and the CSV export into the effect definition
// editor: they take the editor's placeholders and enable its commands.
#include "xg/EffectEditorHost.h"
#include <QObject>
#include <memory>

class TEffectParamPanel;
class TEffectReader;
class TEffectTree;
class TFormEffectEditor;

class TEffectEditorParts : public QObject, public TEffectEditorHost {
public:
    explicit TEffectEditorParts(TFormEffectEditor& editor);
    ~TEffectEditorParts() override;

    TEffectParamPanel* Params = nullptr;  // owned by the editor's PanelParams
    TEffectTree* Tree = nullptr;          // owned by the editor's splitter
    std::unique_ptr<TEffectReader> Reader;

    void SetModified() override;
    int SelectedType() const override;
    void SetSelectedType(int index) override;
    void TypeClick() override;
    void ShowEffect() override;

protected:
    // A close of the editor stops a running read before anything else.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PlaceParams();
    void PlaceTree();
    void ConnectCommands();

    TFormEffectEditor& editor_;
};

// The parts of the editor, made once when it is created.
TEffectEditorParts* AttachEffectEditorParts(TFormEffectEditor& editor);
// The parts of an editor; null before they were attached.
TEffectEditorParts* EffectEditorParts(const TFormEffectEditor& editor);
