#pragma once
// The effect definition editor: one effect block of the loaded XG model
// edited in place - its name, base address, default type and its list of
// types - and written back to its definition file in the data folder.
// After a close that wrote the file the main window reloads the model and
// reopens the XG effects window, which then shows the new definition.
//
// The parameter lists below the types, the tree of the other effects, the
// check, the export and the read from the instrument attach to the editor
// through TEffectParamArea and the members under "For the parts that
// attach"; until they do, their commands stay disabled.
#include "services/Xg.h"
#include "ui/FilteredControls.h"

#include <QMainWindow>
#include <array>
#include <cstdint>
#include <string>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QSplitter;
class QTimer;
class QTreeView;
class QTreeWidget;
class XGEFFECT;
struct TYPE_PARAM;
struct XGEFFECT_TYPE;

// What the parameter area of the editor (the type and common parameter
// lists with the parameter fields, inside PanelParams) does when the editor
// asks. It installs itself with TFormEffectEditor::SetParamArea.
class TEffectParamArea {
public:
    virtual ~TEffectParamArea() = default;
    // A type was chosen (null: none): refill the type parameter list from
    // it and empty the parameter fields.
    virtual void ShowTypeParams(XGEFFECT_TYPE* type) = 0;
    // Empty the parameter fields (the rows stay).
    virtual void ClearParamFields() = 0;
    // Remove every row of the type parameter list (before the type list
    // changes under it).
    virtual void ClearTypeParams() = 0;
    // Refill the common parameter list from the effect.
    virtual void ShowCommonParams() = 0;
    // The two lists whose column widths the editor keeps in the settings
    // ("EffectEditor_ListView", "EffectEditor_ListViewCommon"); null: none.
    virtual QTreeView* TypeParamList() { return nullptr; }
    virtual QTreeView* CommonParamList() { return nullptr; }
};

class TFormEffectEditor : public QMainWindow {
public:
    static constexpr int kMinPanelTypes = 100;
    static constexpr int kMaxPanelTypes = 500;
    static constexpr uint16_t kNoDeviceValue = 0xFFFF;

    // owner: the window the editor belongs to; effect: the edited effect, an
    // element of XgData's effect list (null: the editor closes at once).
    TFormEffectEditor(QWidget* owner, XGEFFECT* effect);
    ~TFormEffectEditor() override;

    bool Updating = false;
    bool Modified = false;  // raised by every change to the effect; cleared by "Save"
    bool Saved = false;     // the file was written after a change: the close asks for a reload
    bool ShowHint = true;   // "ShowHints" of "SETUP"
    bool AutoAddres = false;  // "AutoAddres" of "EFFECTEDITOR", the tick of "Auto XG address"
    // Values read from the instrument per row of the type parameter list
    // (first table) and of the common parameter list (second table).
    std::array<std::array<uint16_t, 128>, 2> DeviceValues{};
    XGEFFECT* Effect = nullptr;  // not owned

    // ---- Controls
    QTreeWidget* TreeView1 = nullptr;  // the other effects (attached later)
    QLineEdit* EditEffectName = nullptr;
    QLineEdit* EditEffectAdrH = nullptr;
    QLineEdit* EditEffectAdrM = nullptr;
    QLineEdit* EditEffectAdrL = nullptr;
    QComboBox* ComboBoxDefault = nullptr;
    QSplitter* sSplitter1 = nullptr;
    QWidget* PanelTypes = nullptr;
    QListWidget* ListBoxTypeNames = nullptr;
    QLineEdit* EditTypeName = nullptr;
    QLineEdit* EditTypeValueHL = nullptr;
    QPlainTextEdit* MemoTypeHint = nullptr;
    QWidget* PanelParams = nullptr;  // holds the parameter area (it has a QVBoxLayout)
    QLabel* StatusPanels[3] = {};

    QMenu* PopupMenuTypes = nullptr;
    QAction* pmTypeNew = nullptr;
    QAction* pmTypeClone = nullptr;
    QAction* pmTypeDelete = nullptr;
    QAction* pmReadPSR = nullptr;
    QAction* mSave = nullptr;
    QAction* mSaveAs = nullptr;
    QMenu* mToExcel = nullptr;
    QAction* mExportTypes = nullptr;
    QAction* mExportParams = nullptr;
    QAction* mParamsDef = nullptr;
    QAction* mParamsDefRev = nullptr;
    QAction* mExit = nullptr;
    QAction* mXGSystemOn = nullptr;
    QAction* mAllParameterReset = nullptr;
    QAction* mDrumSetupReset = nullptr;
    QAction* mSendGM = nullptr;
    QAction* mCheckEffect = nullptr;
    QAction* mViewDefault = nullptr;
    QAction* mChangeAdrM = nullptr;
    QAction* mChangeAdrH = nullptr;
    QAction* mEditTables = nullptr;

    // ---- Window
    void ShowEffect();
    void FillDefaultTypeCombo();
    void AdjustTypeColumns();
    int TypeColumnCount() const { return typeColumns_; }
    int PanelTypesHeight() const;
    void SetPanelTypesHeight(int height);

    // ---- Effect-level fields
    void EditEffectNameChange();
    void EditEffectAdrHChange() { ChangeAddressByte(*EditEffectAdrH, 0); }
    void EditEffectAdrMChange() { ChangeAddressByte(*EditEffectAdrM, 1); }
    void EditEffectAdrLChange() { ChangeAddressByte(*EditEffectAdrL, 2); }
    void ComboBoxDefaultChange();

    // ---- Files. Save is true when the effect file (and "xgmemory.ini",
    // when it had unsaved changes) were written; a failure is shown.
    bool mSaveClick();
    void mSaveAsClick();

    // ---- XG Device
    void mXGSystemOnClick();
    void mAllParameterResetClick();
    void mDrumSetupResetClick();
    void mSendGMClick();

    // ---- Action
    void mViewDefaultClick();
    void mEditTablesClick();

    // ---- Types
    int SelectedType() const;
    void SelectType(int index);  // selects the row (none for -1) and runs the type click
    void ListBoxTypeNamesClick();
    void ClearTypeFields();
    void EditTypeNameChange();
    void EditTypeValueHLChange();
    void MemoTypeHintChange();
    void PopupMenuTypesPopup();
    void pmTypeNewClick();
    void pmTypeCloneClick();
    void pmTypeDeleteClick();
    void mChangeAdrMClick() { ChangeEffectAddress(1); }
    void mChangeAdrHClick() { ChangeEffectAddress(0); }

    // ---- For the parts that attach
    void SetParamArea(TEffectParamArea* area);  // not owned
    TEffectParamArea* ParamArea() const { return paramArea_; }
    XGEFFECT_TYPE* SelectedTypeItem() const;
    // Raises Modified (every edit of the effect calls it).
    void SetModified() { Modified = true; }
    // Status panel 1: "Parameters count: " and the selected type's count,
    // empty without a selected type.
    void ShowParamsCount();
    void ClearDeviceValues();
    QString StatusText(int panel) const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildControls();
    QWidget* BuildTopPanel();
    QWidget* BuildTypesPanel();
    void BuildMenus();
    void BuildTypeMenu();
    void ConnectFields();
    void ApplyHints();
    void FormCreate();
    void FormShow();
    void SaveSettings();
    bool WriteEffect(const std::string& path);
    bool WriteMemoryFile();
    void ShowLoadingNotice();
    void ChangeAddressByte(QLineEdit& edit, int byte);
    void ChangeEffectAddress(int byte);
    void ClearTypeParamsWhileUpdating();
    XGEFFECT_TYPE* TypeEditedIn(const QWidget& field) const;
    void ShowCountsInStatus();
    // The edited effect was never written and the user declined to: it
    // leaves the list of effect files and the model, and every window lets
    // go of it.
    void ForgetUnsavedEffect();
    // XgData is about to free the edited effect: the editor lets go of it
    // (its edits are lost) and closes without a question.
    void ReleaseModel();

    TEffectParamArea* paramArea_ = nullptr;
    int typeColumns_ = 1;
    bool shownOnce_ = false;

private:
    // Last, so it goes first: the filter leaves the controls before they go.
    TFilteredControls filtered_{*this};
    // The window shows XgData's objects by pointer: it lets go of them and
    // closes before the model frees them.
    TReleaseSubscription xgReleased_{XgData.Released, [this] { ReleaseModel(); }};
};

// The editor while it exists.
extern TFormEffectEditor* FormEffectEditor;

// The display text of a parameter's default value, the default taken as a
// 16-bit value, as the lists, the export and the XG windows show it.
std::string DefaultValueText(const TYPE_PARAM& param);

// Creates the editor for the effect when none exists (owner: the main
// window, else the given one) and shows it; an existing editor is shown on
// its own effect.
TFormEffectEditor* ShowEffectEditor(QWidget* owner, XGEFFECT* effect);
// Closes an open editor (its question runs): the XG model it points into is
// about to be replaced.
void CloseEffectEditor();
