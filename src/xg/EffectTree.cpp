/*
 * Builds a library tree from every effect in XgData except the edited one, and carries drags
 * between it and the edited effect's type list and two parameter lists. Each tree node stores a
 * packed number in its user data, which NodeEffect, NodeType and NodeParam turn back into model
 * objects. A drag carries only its source kind as MIME text; the dragged item is the tree's
 * selected node or DragIndex, the row recorded at the mouse press. Drop checks Accepts and then
 * routes each target and source pair to one insert, move or delete method, which edits the model,
 * refreshes the host or panel, reselects and marks the editor modified.
 */
#include "xg/EffectTree.h"
#include "services/FastIni.h"
#include "services/Func.h"
#include "services/Lang.h"
#include "services/Xg.h"
#include "ui/DisplayText.h"
#include "ui/WindowSettings.h"
#include "xg/EffectDeletes.h"
#include "xg/EffectEditorHost.h"
#include "xg/EffectParams.h"

#include <QAction>
#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QTreeWidgetItemIterator>
#include <algorithm>
#include <vector>

namespace {

// How far the mouse must travel, by Manhattan length in pixels, with the left button held before a
// drag starts: 10 from the tree, 5 from the lists.
constexpr int kTreeDragDistance = 10;
constexpr int kListDragDistance = 5;

// Draws a 16 by 16 icon: a blue rounded box lettered XG for an effect, or three grey lines for a
// type.
QIcon DrawIcon(bool effect)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    if (effect) {
        painter.setBrush(QColor(0x30, 0x60, 0xC0));
        painter.setPen(Qt::NoPen);
        painter.drawRoundedRect(1, 3, 14, 10, 3, 3);
        painter.setPen(Qt::white);
        painter.drawText(QRect(1, 3, 14, 10), Qt::AlignCenter, "XG");
    } else {
        painter.setPen(QColor(0x50, 0x50, 0x50));
        for (int y : {4, 8, 12})
            painter.drawLine(2, y, 13, y);
    }
    return QIcon(pixmap);
}

}  // namespace

TEffectTree::TEffectTree(QWidget* parent, TEffectEditorHost& host, TEffectParamPanel& params)
    : QTreeWidget(parent), host_(host), params_(params)
{
    setObjectName("TreeView1");
    setHeaderHidden(true);
    setColumnCount(1);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAcceptDrops(true);
    // An item view's drag events arrive at its viewport, so the viewport must accept drops as well
    // as the tree.
    viewport()->setAcceptDrops(true);
    setContextMenuPolicy(Qt::CustomContextMenu);

    PopupMenuTreeView = new QMenu(this);
    pmFind = PopupMenuTreeView->addAction(QString::fromStdString(LangText(41, "Find")), this, [this] { pmFindClick(); });
    pmNext = PopupMenuTreeView->addAction(QString::fromStdString(LangText(676, "Next")), this, [this] { pmNextClick(); });
    // The tree's own keys: they act only while the tree has the focus.
    pmFind->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    pmNext->setShortcut(QKeySequence(Qt::Key_F3));
    for (QAction* action : {pmFind, pmNext}) {
        action->setShortcutContext(Qt::WidgetShortcut);
        // A shortcut fires only for an action added to a widget, so each menu action is also added
        // to the tree.
        addAction(action);
    }
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenuTreeView->popup(viewport()->mapToGlobal(at)); });
}

// Packs the node's path, with 0xFF for a negative level. Example: effect 2, type 3 and no
// parameter give 0x0203FF, and effect 2 alone gives 0x02FFFF. Type and parameter keep only their
// low 8 bits; the effect is not masked.
uint32_t TEffectTree::NodeNumber(int effect, int type, int param)
{
    const uint32_t j = type < 0 ? kNone : uint32_t(type) & 0xFF;
    const uint32_t k = param < 0 ? kNone : uint32_t(param) & 0xFF;
    return uint32_t(effect) << 16 | j << 8 | k;
}

uint32_t TEffectTree::NumberOf(const QTreeWidgetItem* node)
{
    // 0xFFFFFFFF stands for no node.
    return node ? node->data(0, Qt::UserRole).toUInt() : 0xFFFFFFFF;
}

void TEffectTree::BuildTree(XGEFFECT* edited)
{
    Effect = edited;
    // Built once on the first call and shared by later rebuilds.
    static const QIcon effectIcon = DrawIcon(true);
    static const QIcon typeIcon = DrawIcon(false);
    // Painting is held off while the tree is refilled, so items are not redrawn one by one.
    setUpdatesEnabled(false);
    clear();
    for (int i = 0; i < XgData.Effects.Count(); ++i) {
        const XGEFFECT* effect = XgData.Effects.Get(i);
        // Skipping the edited effect still leaves i as the effect's index in XgData.Effects, so
        // the node numbers match what NodeEffect looks up.
        if (effect == edited)
            continue;
        auto* effectNode = new QTreeWidgetItem(this, {DisplayText(effect->Name)});
        effectNode->setIcon(0, effectIcon);
        effectNode->setData(0, Qt::UserRole, NodeNumber(i));
        for (int j = 0; j < effect->Types.Count(); ++j) {
            const XGEFFECT_TYPE* type = effect->Types.Get(j);
            auto* typeNode = new QTreeWidgetItem(effectNode, {DisplayText(type->Name)});
            typeNode->setIcon(0, typeIcon);
            typeNode->setData(0, Qt::UserRole, NodeNumber(i, j));
            for (int k = 0; k < type->Params.Count(); ++k) {
                const TYPE_PARAM* param = type->Params.Get(k);
                auto* paramNode = new QTreeWidgetItem(typeNode, {DisplayText(param->Name)});
                paramNode->setIcon(0, ParamTagIcon(param->Number));
                paramNode->setData(0, Qt::UserRole, NodeNumber(i, j, k));
            }
        }
    }
    setUpdatesEnabled(true);
}

bool TEffectTree::SelectedNode(uint32_t& number) const
{
    const QList<QTreeWidgetItem*> selected = selectedItems();
    if (selected.isEmpty())
        return false;
    // With single selection, the first item is the only one.
    number = NumberOf(selected.first());
    return true;
}

void TEffectTree::SelectNode(QTreeWidgetItem* node)
{
    clearSelection();
    setCurrentItem(node);
    if (node) {
        node->setSelected(true);
        scrollToItem(node);
    }
}

XGEFFECT* TEffectTree::NodeEffect(uint32_t number) const
{
    // The top 16 bits index XgData.Effects directly, as BuildTree numbered the nodes.
    return XgData.Effects.Get(int(number >> 16));
}

const XGEFFECT_TYPE* TEffectTree::NodeType(uint32_t number) const
{
    const XGEFFECT* effect = NodeEffect(number);
    const uint32_t j = number >> 8 & 0xFF;
    // An effect node has 0xFF in its type byte, so it yields no type.
    return effect && j != kNone ? effect->GetType(int(j)) : nullptr;
}

const TYPE_PARAM* TEffectTree::NodeParam(uint32_t number) const
{
    const XGEFFECT_TYPE* type = NodeType(number);
    const uint32_t k = number & 0xFF;
    // Only a parameter node has a parameter byte other than 0xFF.
    return type && k != kNone ? type->Params.Get(int(k)) : nullptr;
}

// ------------------------------------------------------------ drop targets

void TEffectTree::SelectParamRow(bool common, int row)
{
    const TEffectParamPanel::ParamList list = common ? TEffectParamPanel::plCommon : TEffectParamPanel::plType;
    // A row of -1, which comes from a drop below the last row, selects the last row. The list's
    // click handler then runs as it would after a user click.
    if (row < 0)
        row = params_.RowCount(list) - 1;
    params_.SelectRow(list, row);
    if (common)
        params_.ListViewCommonClick();
    else
        params_.ListView1Click();
}

int TEffectTree::LastType() const
{
    // -1 when there is no edited effect or it has no types.
    return Effect ? Effect->Types.Count() - 1 : -1;
}

void TEffectTree::SelectTypeAndClick(int index)
{
    host_.SetSelectedType(index);
    host_.TypeClick();
}

void TEffectTree::DropTreeOnTypeParams(int t)
{
    uint32_t number = 0;
    if (!Effect || !SelectedNode(number) || !NodeEffect(number))
        return;
    const int typeIndex = host_.SelectedType();
    TYPE_PARAM_LIST* target = Effect->GetTypeParams(typeIndex);
    if (!target)
        return;
    // A parameter node inserts one copy at t. Its row is read back with IndexOf because t may be
    // -1, and that row is passed to AutoAddress with the selected type's index.
    if (const TYPE_PARAM* source = NodeParam(number)) {
        TYPE_PARAM* copy = target->Insert(t);
        copy->Assign(*source);
        const int c = target->IndexOf(copy);
        params_.AutoAddress(typeIndex, c);
        host_.TypeClick();
        SelectParamRow(false, c);
        host_.SetModified();
        return;
    }
    // Otherwise a type node copies all its parameters at t. An effect node has no type and stops
    // here.
    const XGEFFECT_TYPE* sourceType = NodeType(number);
    if (!sourceType)
        return;
    InsertParamCopies(*target, sourceType->Params, t);
    host_.TypeClick();
    // A t of -1 makes SelectParamRow pick the last row.
    SelectParamRow(false, t);
    host_.SetModified();
}

void TEffectTree::DropTreeOnCommonParams(int t)
{
    uint32_t number = 0;
    if (!Effect || !SelectedNode(number))
        return;
    const TYPE_PARAM* source = NodeParam(number);
    if (!source)
        return;
    // Only parameter nodes are inserted here; a type node that Accepts lets through changes
    // nothing.
    Effect->CommonParams.Insert(t)->Assign(*source);
    params_.FillCommonParams();
    SelectParamRow(true, t);
    host_.SetModified();
}

void TEffectTree::DropTreeOnTypeList(int t)
{
    uint32_t number = 0;
    // A parameter node has a real low byte and is refused. Effect nodes pass this test, but
    // NodeType finds no type for them.
    if (!Effect || !SelectedNode(number) || (number & 0xFF) != kNone)
        return;
    const XGEFFECT_TYPE* source = NodeType(number);
    if (!source)
        return;
    // The source is first copied into a local type, then into the new entry.
    XGEFFECT_TYPE copy;
    copy.Assign(*source);
    Effect->Types.Insert(t)->Assign(copy);
    host_.ShowEffect();
    // A t of -1 selects the last type.
    SelectTypeAndClick(t < 0 ? LastType() : t);
    host_.SetModified();
}

void TEffectTree::MoveTypeParam(int t)
{
    // Dropping a row on itself changes nothing, and a false result from Move leaves the view
    // alone.
    if (!Effect || t == DragIndex)
        return;
    TYPE_PARAM_LIST* list = Effect->GetTypeParams(host_.SelectedType());
    if (!list || !list->Move(DragIndex, t))
        return;
    host_.TypeClick();
    SelectParamRow(false, t);
    host_.SetModified();
}

void TEffectTree::MoveCommonParam(int t)
{
    if (!Effect || t == DragIndex || !Effect->CommonParams.Move(DragIndex, t))
        return;
    params_.FillCommonParams();
    SelectParamRow(true, t);
    host_.SetModified();
}

void TEffectTree::MoveType(int t)
{
    if (!Effect || t == DragIndex || !Effect->Types.Move(DragIndex, t))
        return;
    host_.ShowEffect();
    SelectTypeAndClick(t < 0 ? LastType() : t);
    host_.SetModified();
}

void TEffectTree::DropTypeParamOnTree()
{
    if (!Effect)
        return;
    TYPE_PARAM_LIST* list = Effect->GetTypeParams(host_.SelectedType());
    // DragIndex comes from the press in the type-parameter list; if that row no longer exists,
    // nothing happens.
    if (!list || !list->Get(DragIndex))
        return;
    DeleteEffectParams(*Effect, *list, {DragIndex});
    host_.TypeClick();
    // The row above the deleted one is selected. Deleting row 0 passes -1, and since SelectRow is
    // called directly, SelectParamRow's last-row rule does not apply.
    const int row = DragIndex - 1;
    params_.SelectRow(TEffectParamPanel::plType, row);
    params_.ListView1Click();
    host_.SetModified();
}

void TEffectTree::DropTypeOnTree()
{
    const XGEFFECT_TYPE* type = Effect ? Effect->GetType(DragIndex) : nullptr;
    if (!type)
        return;
    DeleteEffectType(*Effect, DragIndex);
    host_.ShowEffect();
    // Selects the type above the deleted one; for the first type, DragIndex - 1 is -1.
    SelectTypeAndClick(DragIndex - 1);
    host_.SetModified();
}

bool TEffectTree::Accepts(DragSource target, DragSource source) const
{
    uint32_t number = 0;
    const bool node = SelectedNode(number);
    switch (target) {
    case dsTypeParams:
    case dsCommonParams:
        // A parameter list accepts its own rows back for reordering, or a tree node at type or
        // parameter level. Example: 0x0203FF has type byte 03 and is accepted, while the effect
        // node 0x02FFFF is not.
        return source == target || (source == dsTree && node && (number >> 8 & 0xFF) != kNone);
    case dsTypeList:
        // The type list accepts its own types, or a tree node whose low byte is 0xFF, which is a
        // type or an effect node; only a type node leads to an insert.
        return source == dsTypeList || (source == dsTree && node && (number & 0xFF) == kNone);
    case dsTree:
        // The tree accepts type parameters and types, which it deletes; common parameters cannot
        // be deleted by dropping them on the tree.
        return source == dsTypeParams || source == dsTypeList;
    }
    return false;
}

void TEffectTree::Drop(DragSource target, DragSource source, int t)
{
    // Every route below relies on this pairing, so a drop that Accepts refuses does nothing.
    if (!Accepts(target, source))
        return;
    switch (target) {
    case dsTypeParams:
        source == dsTree ? DropTreeOnTypeParams(t) : MoveTypeParam(t);
        return;
    case dsCommonParams:
        source == dsTree ? DropTreeOnCommonParams(t) : MoveCommonParam(t);
        return;
    case dsTypeList:
        source == dsTree ? DropTreeOnTypeList(t) : MoveType(t);
        return;
    case dsTree:
        // Of the two sources the tree accepts, anything other than type parameters is the type
        // list.
        source == dsTypeParams ? DropTypeParamOnTree() : DropTypeOnTree();
        return;
    }
}

// ------------------------------------------------------------ dragging

QMimeData* TEffectTree::NewDragData(DragSource source)
{
    // Only the source kind travels, as decimal text; at drop time the item is found again from
    // DragIndex or the tree's selection.
    auto* data = new QMimeData;
    data->setData(kMimeType, QByteArray::number(int(source)));
    return data;
}

bool TEffectTree::ReadDragData(const QMimeData* data, DragSource& source)
{
    if (!data || !data->hasFormat(kMimeType))
        return false;
    bool ok = false;
    const int value = data->data(kMimeType).toInt(&ok);
    // A value that does not parse to 0 through 3 is not a drag from this editor.
    if (!ok || value < dsTree || value > dsTypeList)
        return false;
    source = DragSource(value);
    return true;
}

void TEffectTree::StartDrag(DragSource source)
{
    // Cleared before exec so that mouse moves after the drag do not start another one. exec does
    // not return until the drag ends, so the drop handlers run inside it.
    pressed_ = false;
    auto* drag = new QDrag(this);
    drag->setMimeData(NewDragData(source));
    drag->exec(Qt::MoveAction | Qt::CopyAction);
}

void TEffectTree::InstallDragAndDrop(QListWidget* typeList)
{
    typeList_ = typeList;
    const std::pair<QAbstractItemView*, DragSource> lists[] = {
        {params_.ListView1, dsTypeParams}, {params_.ListViewCommon, dsCommonParams}, {typeList, dsTypeList}};
    for (const auto& [view, target] : lists) {
        // A missing list is skipped and never watched.
        if (!view)
            continue;
        view->setAcceptDrops(true);
        view->viewport()->setAcceptDrops(true);
        // The filter goes on the viewport because an item view's mouse and drag events arrive
        // there.
        watchedLists_.push_back({filtered_.Watch(view->viewport()), view, target});
    }
}

bool TEffectTree::WatchedTarget(QObject* watched, DragSource& target, QWidget*& view) const
{
    for (const WatchedList& list : watchedLists_) {
        if (list.Viewport == watched) {
            target = list.Target;
            view = list.View;
            return true;
        }
    }
    return false;
}

int TEffectTree::DropRow(DragSource target, QWidget* view, const QPoint& at) const
{
    if (target == dsTypeList) {
        QListWidgetItem* item = typeList_->itemAt(at);
        return item ? typeList_->row(item) : -1;
    }
    // The parameter lists are flat trees, so a row is a top-level index; the result is -1 when no
    // item is under the point.
    auto* list = static_cast<QTreeWidget*>(view);
    QTreeWidgetItem* item = list->itemAt(at);
    return item ? list->indexOfTopLevelItem(item) : -1;
}

bool TEffectTree::eventFilter(QObject* watched, QEvent* event)
{
    DragSource target = dsTree;
    QWidget* view = nullptr;
    // Events of objects the tree does not watch go on unchanged.
    if (!WatchedTarget(watched, target, view))
        return QTreeWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Cleared first so that a right-button press, or a press on empty space, cannot leave a
        // drag armed.
        pressed_ = false;
        if (mouse->button() != Qt::LeftButton)
            break;
        // The item under the mouse becomes the selected one first.
        const int row = DropRow(target, view, mouse->position().toPoint());
        if (row < 0)
            break;
        // DragIndex is the row that a later reorder or delete uses. The press is not consumed, so
        // the list still handles it.
        DragIndex = row;
        pressSource_ = target;
        pressPoint_ = mouse->position().toPoint();
        pressed_ = true;
        break;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Only a move in the list that was pressed starts a drag, once it covers 5 pixels. The
        // move is then consumed so the list does not act on it too.
        if (pressed_ && pressSource_ == target && (mouse->buttons() & Qt::LeftButton) &&
            (mouse->position().toPoint() - pressPoint_).manhattanLength() >= kListDragDistance) {
            StartDrag(target);
            return true;
        }
        break;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove:
        // The list shows a drop as possible only for pairs that Accepts allows.
        AcceptDrag(static_cast<QDragMoveEvent*>(event), target);
        return true;
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        DragSource source = dsTree;
        // The drop is accepted and consumed even when its data is not the editor's, so the list's
        // own drop handling never runs.
        if (ReadDragData(drop->mimeData(), source))
            Drop(target, source, DropRow(target, view, drop->position().toPoint()));
        drop->acceptProposedAction();
        return true;
    }
    default:
        break;
    }
    return QTreeWidget::eventFilter(watched, event);
}

void TEffectTree::mousePressEvent(QMouseEvent* event)
{
    // The base handler runs first so the pressed item is selected before a tree drag reads the
    // selection.
    QTreeWidget::mousePressEvent(event);
    // A tree drag is armed only by a left-button press on an item. No DragIndex is recorded
    // because tree drags use the selection.
    pressed_ = event->button() == Qt::LeftButton && itemAt(event->position().toPoint());
    pressSource_ = dsTree;
    pressPoint_ = event->position().toPoint();
}

void TEffectTree::mouseMoveEvent(QMouseEvent* event)
{
    if (pressed_ && pressSource_ == dsTree && (event->buttons() & Qt::LeftButton) &&
        (event->position().toPoint() - pressPoint_).manhattanLength() >= kTreeDragDistance) {
        StartDrag(dsTree);
        return;
    }
    QTreeWidget::mouseMoveEvent(event);
}

void TEffectTree::AcceptDrag(QDragMoveEvent* event, DragSource target) const
{
    DragSource source = dsTree;
    if (ReadDragData(event->mimeData(), source) && Accepts(target, source))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TEffectTree::dragEnterEvent(QDragEnterEvent* event)
{
    // With the tree as target, Accepts allows only type parameters and types, so a drag started in
    // the tree is refused on the tree itself.
    AcceptDrag(event, dsTree);
}

void TEffectTree::dragMoveEvent(QDragMoveEvent* event)
{
    AcceptDrag(event, dsTree);
}

void TEffectTree::dropEvent(QDropEvent* event)
{
    DragSource source = dsTree;
    if (ReadDragData(event->mimeData(), source))
        Drop(dsTree, source, -1);
    event->acceptProposedAction();
}

// ------------------------------------------------------------ search

std::string TEffectTree::FindText() const
{
    // When the settings store exists, it keeps the search text across sessions; otherwise
    // findText_ is used.
    return SettingsIni ? SettingsIni->ReadString("SETUP", "EffectFind", "") : findText_;
}

void TEffectTree::SetFindText(const std::string& text)
{
    // Kept in both places so FindText works with or without the store.
    findText_ = text;
    if (SettingsIni)
        SettingsIni->WriteString("SETUP", "EffectFind", text);
}

void TEffectTree::pmFindClick()
{
    std::string text = FindText();
    // Cancel leaves everything as it was. An empty text is stored but starts no search and leaves
    // FindActive unchanged.
    if (!WindowSettings().InputText(window(), "Find text", "Enter text ... (Use F3 to continue)", text))
        return;
    SetFindText(text);
    if (text.empty())
        return;
    FindActive = true;
    FindNext();
}

void TEffectTree::pmNextClick()
{
    // Next before any search opens the Find dialog instead.
    if (FindActive)
        FindNext();
    else
        pmFindClick();
}

bool TEffectTree::FindNext()
{
    // Both sides are lowered, so letter case is ignored; an empty search text finds nothing.
    const QString wanted = DisplayText(FindText()).toLower();
    if (wanted.isEmpty())
        return false;
    std::vector<QTreeWidgetItem*> nodes;
    // The iterator walks every node in pre-order, collapsed children included, so the search
    // reaches the parameters of closed types.
    for (QTreeWidgetItemIterator it(this); *it; ++it)
        nodes.push_back(*it);
    const QList<QTreeWidgetItem*> selected = selectedItems();
    int start = 0;
    if (!selected.isEmpty()) {
        const auto found = std::find(nodes.begin(), nodes.end(), selected.first());
        // Without a selection, the search counts from the first node.
        start = found == nodes.end() ? 0 : int(found - nodes.begin());
    }
    const int count = int(nodes.size());
    // Steps 1 to count-1 visit every node except the one at start, wrapping with the modulo.
    // Example: with 5 nodes and node 3 selected, it checks 4, 0, 1, 2.
    for (int step = 1; step < count; ++step) {
        QTreeWidgetItem* node = nodes[size_t((start + step) % count)];
        if (node->text(0).toLower().contains(wanted)) {
            // SelectNode also scrolls the found node into view.
            SelectNode(node);
            return true;
        }
    }
    return false;
}
