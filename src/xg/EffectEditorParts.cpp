/*
 * Builds the editor's parts as a QObject child of the editor and acts as their host, passing each
 * host call straight on to the editor. The parameter panel goes into PanelParams. The tree takes
 * the place of the TreeView1 placeholder in its splitter. The reader gets the read action and the
 * type list. The check and the four export actions are enabled and connected.
 * AttachEffectEditorParts finds an existing set by object name and returns it instead of making a
 * second one. An event filter on the editor stops a running read when the editor is closed.
 */
#include "xg/EffectEditorParts.h"
#include "xg/EffectCheck.h"
#include "xg/EffectParams.h"
#include "xg/EffectRead.h"
#include "xg/EffectTree.h"
#include "xg/UFEffectEdit.h"

#include <QAction>
#include <QEvent>
#include <QLayout>
#include <QListWidget>
#include <QMenu>
#include <QSplitter>
#include <QTreeWidget>

TEffectEditorParts::TEffectEditorParts(TFormEffectEditor& editor) : QObject(&editor), editor_(editor)
{
    setObjectName("EffectEditorParts");
    // Params must exist first, because the tree and the reader both take it by reference.
    PlaceParams();
    PlaceTree();
    Reader = std::make_unique<TEffectReader>(&editor_, *this, *Params);
    Reader->AttachReadAction(editor_.pmReadPSR, editor_.ListBoxTypeNames);
    ConnectCommands();
    editor_.installEventFilter(this);
}

TEffectEditorParts::~TEffectEditorParts()
{
    // The read goes first, with its queue and timer.
    Reader.reset();
}

void TEffectEditorParts::PlaceParams()
{
    Params = new TEffectParamPanel(editor_.PanelParams, *this, editor_.DeviceValues);
    editor_.PanelParams->layout()->addWidget(Params);
    Params->pmAutoAddres->setChecked(editor_.AutoAddres);
    connect(Params->pmAutoAddres, &QAction::toggled, this, [this](bool on) { editor_.AutoAddres = on; });
    Params->SetEffect(editor_.Effect);
    editor_.SetParamArea(Params);
}

void TEffectEditorParts::PlaceTree()
{
    QTreeWidget* placeholder = editor_.TreeView1;
    auto* splitter = qobject_cast<QSplitter*>(placeholder->parentWidget());
    Tree = new TEffectTree(nullptr, *this, *Params);
    // The editor's fields ask for most of the width; the tree keeps room
    // for its effect names.
    Tree->setMinimumWidth(160);
    if (splitter) {
        // The sizes are saved before the swap and set again after it, so the tree takes the
        // placeholder's share of the splitter.
        const QList<int> sizes = splitter->sizes();
        splitter->replaceWidget(splitter->indexOf(placeholder), Tree);
        splitter->setSizes(sizes);
    }
    // The placeholder is deleted and TreeView1 repointed, so code in the editor that uses
    // TreeView1 reaches the tree.
    delete placeholder;
    editor_.TreeView1 = Tree;
    Tree->BuildTree(editor_.Effect);
    Tree->InstallDragAndDrop(editor_.ListBoxTypeNames);
}

void TEffectEditorParts::ConnectCommands()
{
    const std::pair<QAction*, int> exports[] = {{editor_.mExportTypes, csvTypes},
                                                {editor_.mExportParams, csvParams},
                                                {editor_.mParamsDef, csvDefaults},
                                                {editor_.mParamsDefRev, csvDefaultsByNumber}};
    for (const auto& [action, layout] : exports) {
        action->setEnabled(true);
        // The structured binding is copied in by name, because a C++17 lambda cannot capture a
        // structured binding directly.
        connect(action, &QAction::triggered, this, [this, layout = layout] {
            if (editor_.Effect)
                ExportEffectCsv(&editor_, *editor_.Effect, layout);
        });
    }
    editor_.mToExcel->setEnabled(true);
    editor_.mCheckEffect->setEnabled(true);
    connect(editor_.mCheckEffect, &QAction::triggered, this, [this] {
        if (editor_.Effect)
            RunEffectCheck(&editor_, *editor_.Effect);
    });
}

bool TEffectEditorParts::eventFilter(QObject* watched, QEvent* event)
{
    // An event filter runs before the editor handles the event, so the read stops before the close
    // goes on.
    if (watched == &editor_ && event->type() == QEvent::Close && Reader->Reading())
        Reader->StopRead();
    return QObject::eventFilter(watched, event);
}

void TEffectEditorParts::SetModified()
{
    editor_.SetModified();
}

int TEffectEditorParts::SelectedType() const
{
    return editor_.SelectedType();
}

void TEffectEditorParts::SetSelectedType(int index)
{
    // Selected without the click: the caller runs it when it wants it.
    const bool wasUpdating = editor_.Updating;
    // Updating is restored to its old value rather than cleared, so a caller that is already
    // inside an update stays in it.
    editor_.Updating = true;
    editor_.ListBoxTypeNames->setCurrentRow(index);
    editor_.Updating = wasUpdating;
}

void TEffectEditorParts::TypeClick()
{
    editor_.ListBoxTypeNamesClick();
}

void TEffectEditorParts::ShowEffect()
{
    editor_.ShowEffect();
}

TEffectEditorParts* AttachEffectEditorParts(TFormEffectEditor& editor)
{
    if (TEffectEditorParts* parts = EffectEditorParts(editor))
        return parts;
    return new TEffectEditorParts(editor);
}

TEffectEditorParts* EffectEditorParts(const TFormEffectEditor& editor)
{
    // Searches only direct children, by the object name the constructor sets.
    return editor.findChild<TEffectEditorParts*>("EffectEditorParts", Qt::FindDirectChildrenOnly);
}
