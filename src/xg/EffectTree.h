#pragma once
// The tree of the effect definition editor: every other effect of the XG
// model with its types and their parameters, a library to drag from. A
// parameter, all parameters of a type or a whole type are dropped into the
// edited effect; rows and types dropped on the tree are deleted. Inside the
// type list and the parameter lists dragging reorders. Find and Next search
// the node texts.

#include "ui/FilteredControls.h"

#include <QTreeWidget>
#include <cstdint>
#include <string>
#include <vector>

class QAbstractItemView;
class QAction;
class QListWidget;
class QMenu;
class QMimeData;
class TEffectEditorHost;
class TEffectParamPanel;
class XGEFFECT;
struct TYPE_PARAM;
struct XGEFFECT_TYPE;

class TEffectTree : public QTreeWidget {
public:
    // What a drag carries, under a MIME type of the editor's own.
    enum DragSource { dsTree = 0, dsTypeParams = 1, dsCommonParams = 2, dsTypeList = 3 };
    static constexpr const char* kMimeType = "application/x-brevanto-effect-drag";
    static constexpr uint32_t kNone = 0xFF;  // marker byte of a node number

    TEffectTree(QWidget* parent, TEffectEditorHost& host, TEffectParamPanel& params);

    XGEFFECT* Effect = nullptr;  // the edited effect; not in the tree
    int DragIndex = -1;          // the row or type under the mouse when a drag began
    bool FindActive = false;
    QMenu* PopupMenuTreeView = nullptr;
    QAction* pmFind = nullptr;
    QAction* pmNext = nullptr;

    // Rebuilds the tree from XgData's effects, leaving out the edited one.
    void BuildTree(XGEFFECT* edited);
    // Node numbers: effect i << 16, type j << 8, parameter k; 0xFF marks
    // the levels a node does not reach.
    static uint32_t NodeNumber(int effect, int type = -1, int param = -1);
    static uint32_t NumberOf(const QTreeWidgetItem* node);
    // The selected node's number; false when none is selected.
    bool SelectedNode(uint32_t& number) const;
    // Selects the node (null: none).
    void SelectNode(QTreeWidgetItem* node);

    // Drop targets; t is the row or type under the drop point (-1: none).
    void DropTreeOnTypeParams(int t);
    void DropTreeOnCommonParams(int t);
    void DropTreeOnTypeList(int t);
    void MoveTypeParam(int t);
    void MoveCommonParam(int t);
    void MoveType(int t);
    void DropTypeParamOnTree();
    void DropTypeOnTree();
    // Whether a drag from source may be dropped on target.
    bool Accepts(DragSource target, DragSource source) const;
    // Routes a drop from source onto target at t to the methods above.
    void Drop(DragSource target, DragSource source, int t);

    // Makes the type list and both parameter lists drag sources and drop
    // targets; the type list belongs to the window.
    void InstallDragAndDrop(QListWidget* typeList);
    static QMimeData* NewDragData(DragSource source);
    static bool ReadDragData(const QMimeData* data, DragSource& source);

    void pmFindClick();
    void pmNextClick();
    // Selects the next node after the selected one whose text contains the
    // search text, letter case ignored, wrapping to the top; false when none.
    bool FindNext();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    XGEFFECT* NodeEffect(uint32_t number) const;
    const XGEFFECT_TYPE* NodeType(uint32_t number) const;
    const TYPE_PARAM* NodeParam(uint32_t number) const;
    void SelectParamRow(bool common, int row);
    void SelectTypeAndClick(int index);
    int LastType() const;
    std::string FindText() const;
    void SetFindText(const std::string& text);
    bool WatchedTarget(QObject* watched, DragSource& target, QWidget*& view) const;
    int DropRow(DragSource target, QWidget* view, const QPoint& at) const;
    void StartDrag(DragSource source);
    void AcceptDrag(QDragMoveEvent* event, DragSource target) const;

    // A list InstallDragAndDrop made a drop target: its viewport, which the
    // filter watches, recorded when the filter went on. The parameter lists
    // belong to the parameter panel, which may go before the tree: the
    // filter compares, it never asks a list for its viewport.
    struct WatchedList {
        QObject* Viewport;
        QAbstractItemView* View;
        DragSource Target;
    };

    TEffectEditorHost& host_;
    TEffectParamPanel& params_;
    QListWidget* typeList_ = nullptr;
    std::vector<WatchedList> watchedLists_;
    TFilteredControls filtered_{*this};
    QPoint pressPoint_;
    DragSource pressSource_ = dsTree;
    bool pressed_ = false;
    std::string findText_;  // used while there is no settings store
};
