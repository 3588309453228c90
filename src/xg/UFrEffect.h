#pragma once
// One effect block on a tab of the XG effects window: its types at the top,
// the chosen type's parameters below as knobs and as a table with an editor
// for the selected row. It changes the parameters' current values in the
// model, which the window inserts into MIDI data.
#include "xg/UFrParam.h"
#include <QWidget>
#include <cstdint>
#include <string>

class QAction;
class QComboBox;
class QLabel;
class QListWidget;
class QMenu;
class QSlider;
class QSplitter;
class QTabWidget;
class QTreeWidget;
class QScrollArea;
class QTreeWidgetItem;
class TFormXg;
class XGEFFECT;
struct XGEFFECT_TYPE;

class TFrameEffect : public QWidget {
public:
    // Columns of the parameter table.
    enum { colNumber, colName, colMin, colMax, colDefault, colValue, colDevice, colCount };

    explicit TFrameEffect(QWidget* parent);
    ~TFrameEffect() override;

    bool Updating = false;
    XGEFFECT* Effect = nullptr;  // not owned
    TFrameParam_LIST Knobs;
    int TypeColumns = 1;  // columns of the type list

    QWidget* PanelTop = nullptr;
    QListWidget* ListBoxTypeNames = nullptr;
    QSplitter* Splitter = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QScrollArea* ControlPanelScroll = nullptr;  // the control-panel page: scrolls the knobs
    QWidget* TabSheetControlPanel = nullptr;    // holds the knobs inside it
    QWidget* TabSheetTable = nullptr;
    QLabel* LabelTypeParameters = nullptr;
    QTreeWidget* ListView1 = nullptr;
    QLabel* LabelEditedParam = nullptr;
    QSlider* TrackBar1 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QLabel* LabeTypelName = nullptr;
    QLabel* LabelTypeSelVal = nullptr;
    QLabel* LabeParamlName = nullptr;
    QLabel* LabelParamAdr = nullptr;
    QLabel* LabelNumeric = nullptr;
    QLabel* LabelParamMin = nullptr;
    QLabel* LabelParamMax = nullptr;
    QLabel* LabelParamDef = nullptr;
    QLabel* LabelParamData = nullptr;
    QLabel* LabelPsr = nullptr;

    QMenu* PopupMenuParam = nullptr;
    QAction* pmReturnDefault = nullptr;
    QAction* pmSetAllParamsToDefault = nullptr;
    QAction* pmWriteToPSR = nullptr;
    QAction* pmWriteParamstoPSR = nullptr;
    QMenu* PopupMenuEffectNames = nullptr;
    QAction* pmEffectEdit = nullptr;
    QAction* pmExportEffect = nullptr;
    QAction* pmSetInPsr = nullptr;
    QAction* pmReadEffectFromPsr = nullptr;
    QAction* pmXGSystemOn = nullptr;
    QAction* pmAllParameterReset = nullptr;

    void SetEffect(XGEFFECT* effect);
    // Lets go of the effect and of everything shown of it (the model is
    // about to free it): the frame then shows nothing.
    void DetachEffect();
    void SetTypeItemHeight();
    void ArrangeTypeColumns();
    // Height the control-panel page lacks to show one whole row of knobs,
    // lamps included, without scrolling; 0 when it shows one.
    int KnobRowShortfall() const;
    // Moves the split up so the page below gets up to that much more height,
    // leaving the type list its smallest height.
    void GrowKnobPage(int height);
    void LoadLayout();
    void SaveLayout();
    void SelectType(XGEFFECT_TYPE* type);
    // The type whose parameters are shown; null when none.
    XGEFFECT_TYPE* ShownType() const;
    // Types or parameters of the effect were deleted elsewhere: stops a read
    // of this frame, drops rows and knobs and fills the frame again showing
    // the given type (null: none).
    void ReloadEffect(XGEFFECT_TYPE* shown);
    void SetParamValue(TYPE_PARAM* param, uint16_t value);
    void ShowDeviceValue(uint8_t h, uint8_t m, uint8_t l, int row, uint16_t value);

    int TypeIndex() const;
    int RowIndex() const;
    std::string TypeName() const;
    std::string AddressText() const;
    TYPE_PARAM* SelectedParam() const;
    TYPE_PARAM* RowParam(int index) const;
    int RowCount() const;
    void ClearInfo();

    void ListBoxTypeNamesClick();
    // Lays the knobs out in the width of the control-panel page and lets the
    // page scroll over the rows that do not fit.
    void ArrangeKnobs();
    void TabSheetTableShow();
    void ListView1Click();
    void SetTrackBar(const TYPE_PARAM* param);
    void FillValueCombo(const TYPE_PARAM* param);
    void TrackBar1Change(int position);
    void ComboBox1Click(int index);
    void pmReturnDefaultClick();
    void pmSetAllParamsToDefaultClick();
    void WriteParam(const TYPE_PARAM* param);
    void pmWriteToPSRClick();
    void pmWriteParamstoPSRClick();
    void pmSetInPsrClick();
    void pmReadEffectFromPsrClick();
    void pmXGSystemOnClick();
    void pmAllParameterResetClick();
    void pmEffectEditClick();
    void pmExportEffectClick();
    // Keeps an existing file as its ".bak", then writes the definition; the
    // ".bak" of a file that did not read whole (notReadWhole) stays for the
    // run (KeepBackupOf).
    bool SaveEffectFile(const std::string& path, bool notReadWhole = false);

private:
    void BuildControls();
    void BuildMenus();
    void SetTexts();
    QTreeWidgetItem* AddRow(TYPE_PARAM* param, bool ofType);
    void FillRows(bool resetValues);
    void RefreshRowValue(int row);
    void AfterValueChange(TYPE_PARAM* param);
    TFormXg* Window() const;
    // The type list's selection changed by other means than a left click (the
    // right button, the keys): the type shown and sent follows it.
    void TypeSelectionChanged();

    int shownTypeIndex_ = -1;  // the type whose table and knobs are built
    bool arrangingKnobs_ = false;
};
