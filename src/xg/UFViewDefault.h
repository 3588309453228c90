#pragma once
// A read-only table of one XG effect block: every effect type with the
// default values of its parameters 1 to 16, and on a click the details of
// one parameter. It only reads the effect.
//
// Use: OpenDefaultsViewer(owner, effect). The window frees itself when
// closed and clears FormViewDefault.
#include <QMainWindow>
#include "services/Xg.h"
#include "ui/FilteredControls.h"

class QLabel;
class QTabWidget;
class QTreeWidget;
class XGEFFECT;
struct TYPE_PARAM;
struct XGEFFECT_TYPE;

class TFormViewDefault : public QMainWindow {
public:
    static constexpr int kFirstParamColumn = 3;  // "Par 1"
    static constexpr int kParamColumns = 16;

    TFormViewDefault(QWidget* owner, XGEFFECT* effect);
    ~TFormViewDefault() override;

    XGEFFECT* Effect = nullptr;  // not owned
    int HitRow = -1;             // of the last hit test; -1 none
    int HitColumn = -1;
    XGEFFECT_TYPE* ShownType = nullptr;  // whose details are shown
    TYPE_PARAM* ShownParam = nullptr;

    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;
    QTreeWidget* ListView1 = nullptr;
    QLabel* StatusPanels[3] = {};
    QWidget* PanelInfo = nullptr;
    QLabel* LabelType = nullptr;
    QLabel* LabelParamNumber = nullptr;
    QLabel* LabelParamName = nullptr;
    QLabel* LabelParamAdr = nullptr;
    QLabel* LabelParamData = nullptr;
    QLabel* LabelParamValue = nullptr;
    QLabel* LabelParamValueText = nullptr;
    QLabel* LabelMin = nullptr;
    QLabel* LabelMax = nullptr;
    QLabel* LabelParamAdd = nullptr;
    QLabel* LabelParamMul = nullptr;
    QLabel* LabelParamDiv = nullptr;

    void FillTable();
    void ClearDetails();
    // Row and column at the table position (viewport coordinates).
    void HitTest(int x, int y);
    void ListView1MouseMove(int x, int y);
    void ListView1MouseDown(int x, int y);
    QString StatusText(int panel) const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void BuildInfoPanel();
    // The type of the hit row and its parameter of the hit column; false
    // when there is none.
    bool HitParam(XGEFFECT_TYPE*& type, TYPE_PARAM*& param) const;
    void ShowDetails(const XGEFFECT_TYPE& type, const TYPE_PARAM& param);
    bool shownOnce_ = false;

private:
    // Last, so it goes first: the filter leaves the controls before they go.
    TFilteredControls filtered_{*this};
    // The window shows XgData's objects by pointer: it lets go of them and
    // closes before the model frees them.
    TReleaseSubscription xgReleased_{XgData.Released, [this] { Effect = nullptr; ShownType = nullptr; ShownParam = nullptr; close(); }};
};

// The viewer while it exists.
extern TFormViewDefault* FormViewDefault;

// "View default ...": an open viewer is closed, then a new one shows the
// effect (not owned; it must outlive the window).
TFormViewDefault* OpenDefaultsViewer(QWidget* owner, XGEFFECT* effect);
// Closes the viewer now, when there is one.
void CloseDefaultsViewer();
