#pragma once
// The parameter area of the effect definition editor: two pages with the
// parameters of the selected effect type and the effect's common
// parameters, and at their right the fields that edit the selected
// parameter within its limits. It creates, deletes, copies and pastes
// parameters, copies the XG addresses of a type to another, gives numbered
// parameters the address their effect's types share, and shows the values
// read back from the instrument beside the definitions.
#include "services/XgParam.h"
#include "ui/FilteredControls.h"
#include "xg/UFEffectEdit.h"
#include <QWidget>
#include <array>
#include <cstdint>
#include <string>

class QAction;
class QComboBox;
class QGroupBox;
class QIcon;
class QLabel;
class QLineEdit;
class QMenu;
class QTabWidget;
class QTreeWidget;
class QTreeView;
class QTreeWidgetItem;
class TEffectEditorHost;
class XGEFFECT;

// One entry of the address clipboard: a parameter's number and address.
struct XG_ADDRESS_ENTRY {
    int32_t Number = 0;
    uint8_t H = 0, M = 0, L = 0;
    bool IsEmpty() const { return H == 0 && M == 0 && L == 0; }
};

// The picture of a parameter row or node: numbered knobs (1 or more) and
// the others told apart.
QIcon ParamTagIcon(int number);
// Inserts copies of the source's parameters into target, in their order,
// the first at index at and each next one after it; all appended when at is
// negative. Returns the index after the last copy (-1 when appended).
int InsertParamCopies(TYPE_PARAM_LIST& target, const TYPE_PARAM_LIST& source, int at);
// The values read back from the instrument: one table per list, one entry
// per row (0xFFFF: none); the editor owns them.
using DEVICE_VALUE_TABLES = std::array<std::array<uint16_t, 128>, 2>;

class TEffectParamPanel : public QWidget, public TEffectParamArea {
public:
    // The two lists; index of DeviceValues.
    enum ParamList { plType = 0, plCommon = 1 };
    enum { colNumber, colAdr, colName, colData, colUnit, colMin, colMax, colDef, colAdd, colDiv, colMul, colDevice,
           colCount };
    // Field tags of the edits.
    enum { tagName = 1, tagNumber = -1, tagH = 0, tagM = 10, tagL = 11, tagUnit = 3, tagMin = 4, tagMax = 5,
           tagDef = 6, tagAdd = 7, tagDiv = 8, tagMul = 9 };
    static constexpr int kTableSize = 128;

    TEffectParamPanel(QWidget* parent, TEffectEditorHost& host, DEVICE_VALUE_TABLES& deviceValues);
    ~TEffectParamPanel() override;

    XGEFFECT* Effect = nullptr;  // not owned
    bool Updating = false;
    TYPE_PARAM_LIST ParamClipboard;
    std::array<XG_ADDRESS_ENTRY, kTableSize> AddressClipboard{};

    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheetTypeParams = nullptr;
    QWidget* TabSheetCommonParams = nullptr;
    QTreeWidget* ListView1 = nullptr;
    QTreeWidget* ListViewCommon = nullptr;
    QWidget* PanelParamData = nullptr;
    QLineEdit* EditParamName = nullptr;
    QLineEdit* EditParamNumber = nullptr;
    QLineEdit* EditParaXgAdrH = nullptr;
    QLineEdit* EditParaXgAdrM = nullptr;
    QLineEdit* EditParaXgAdrL = nullptr;
    QComboBox* ComboBoxData = nullptr;
    QLineEdit* EditParamUnit = nullptr;
    QLineEdit* EditParamMin = nullptr;
    QLineEdit* EditParamMax = nullptr;
    QLineEdit* EditParamDef = nullptr;
    QLineEdit* EditParamAdd = nullptr;
    QLineEdit* EditParamDiv = nullptr;
    QLineEdit* EditParamMul = nullptr;
    QGroupBox* GroupBoxRepresentation = nullptr;
    QLabel* LabelParameterRepresentation = nullptr;

    QMenu* PopupMenuParams = nullptr;
    QAction* pmParamNew = nullptr;
    QAction* pmParamDelete = nullptr;
    QAction* pmCopy = nullptr;
    QAction* pmPaste = nullptr;
    QAction* pmSelAll = nullptr;
    QAction* pmAutoAddres = nullptr;
    QAction* pmCopyXGadr = nullptr;
    QAction* pmPasteXGadr = nullptr;
    QAction* pmCopyPSRtoDefault = nullptr;
    QMenu* PopupMenuCommon = nullptr;
    QAction* pmParamNewCommon = nullptr;
    QAction* pmDelCommon = nullptr;
    QAction* pmCopyCommon = nullptr;
    QAction* pmPasteCommon = nullptr;
    QAction* pmSelAllCommon = nullptr;
    QAction* pmCopyPSRtoDefaultCommon = nullptr;
    QMenu* PopupMenuData = nullptr;
    QAction* pmSelTable = nullptr;

    // "LSB", "MSBLSB", then every value table by name; the item of the
    // current text is kept when it still exists.
    void FillDataKinds();
    void SetEffect(XGEFFECT* effect);

    // What the editor asks of its parameter area.
    void ShowTypeParams(XGEFFECT_TYPE* type) override;
    void ClearParamFields() override;
    void ClearTypeParams() override;
    void ShowCommonParams() override { FillCommonParams(); }
    QTreeView* TypeParamList() override;
    QTreeView* CommonParamList() override;

    void FillTypeParams();
    // Forgets the common device values, then refills the common list.
    void FillCommonParams();
    void ResetDeviceValues();
    int SelectedTypeParam() const;
    int SelectedCommonParam() const;
    bool IsCommonPage() const;
    void SetCommonPage(bool common);
    // The parameter a row of a list shows; null when there is none.
    TYPE_PARAM* RowParam(ParamList list, int row) const;
    int RowCount(ParamList list) const;
    QTreeWidget* ListOf(ParamList list) const { return list == plCommon ? ListViewCommon : ListView1; }
    // Selects the row (-1 or past the end: none) and makes it current.
    void SelectRow(ParamList list, int row);

    // The values read back from the instrument, one per row of each list;
    // rows past the tables have none.
    uint16_t DeviceValue(ParamList list, int row) const;
    void SetDeviceValue(ParamList list, int row, uint16_t value);
    // A value read for a row: kept, and shown in its "XG Device" cell ("-"
    // when the instrument did not answer).
    void StoreDeviceValue(ParamList list, int row, uint16_t value);
    // "XG Device" text of a value: decimal with the marks of a value out of
    // range or other than the default; empty for none.
    static std::string DeviceText(const TYPE_PARAM& param, uint16_t value);

    // Row selection: the fields show the parameter of the selected row.
    void ListView1Click();
    void ListViewCommonClick();
    void ListView1Change();
    void ListViewCommonChange();
    // The change handler of every parameter edit.
    void EditParamChange(QLineEdit* edit);
    void ComboBoxDataClick();
    void pmSelTableClick();
    void PopupMenuParamsPopup();
    void PopupMenuCommonPopup();
    void pmParamNewClick();
    void pmParamNewCommonClick();
    void pmParamDeleteClick();
    void pmDelCommonClick();
    void pmCopyClick();
    void pmCopyCommonClick();
    void pmPasteClick();
    void pmPasteCommonClick();
    void pmSelAllClick();
    void pmSelAllCommonClick();
    void pmCopyXGadrClick();
    void pmPasteXGadrClick();
    void pmCopyPSRtoDefaultClick();
    void pmCopyPSRtoDefaultCommonClick();
    // The keys of the type parameter list; true when the key was used.
    bool ListView1Key(int key, Qt::KeyboardModifiers modifiers);
    // The shared address of the effect's types for the number of the
    // parameter at row of type t; true when applied or nothing to apply,
    // false when it did not run.
    bool AutoAddress(int typeIndex, int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void BuildMenus();
    QLineEdit* AddField(class QGridLayout* grid, int row, int column, int tag, const std::string& label,
                        const char* name);
    QTreeWidget* NewList(const char* name);
    void AddRow(QTreeWidget* list, TYPE_PARAM* param, uint16_t deviceValue);
    void WriteRow(QTreeWidgetItem* item, const TYPE_PARAM& param);
    void FillRows(ParamList list);
    void ShowParam(ParamList list);
    TYPE_PARAM* ActiveParam(int* row) const;
    ParamList ActiveList() const { return IsCommonPage() ? plCommon : plType; }
    TYPE_PARAM_LIST* TypeParams() const;
    TYPE_PARAM_LIST* ParamsOf(ParamList list) const;
    void RefillAndSelect(ParamList list, int row);
    void CreateParam(ParamList list);
    void DeleteParams(ParamList list);
    void CopyParams(ParamList list);
    void PasteParams(ParamList list);
    void PopupFor(ParamList list);
    void CopyDeviceToDefault(ParamList list);
    void RefreshDeviceCell(ParamList list, int row);
    void ApplyField(TYPE_PARAM& param, int tag, const std::string& text, QTreeWidgetItem* item, int row);
    bool ApplyAddressByte(TYPE_PARAM& param, int tag, const std::string& text, QTreeWidgetItem* item);
    void ShowAddressFields(const TYPE_PARAM& param);
    void SetDataKind(TYPE_PARAM& param, const std::string& kind, QTreeWidgetItem* item);

    TEffectEditorHost& host_;
    DEVICE_VALUE_TABLES& deviceValues_;
    // The rows the change handlers last filled the fields for.
    QTreeWidgetItem* lastTypeRow_ = nullptr;
    QTreeWidgetItem* lastCommonRow_ = nullptr;

private:
    // Last, so it goes first: the filter leaves the controls before they go.
    TFilteredControls filtered_{*this};
};
