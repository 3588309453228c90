#pragma once
// The SFF1 CASM table editor: the whole CASM of the working file as one
// flat table, one row per section and source channel, with an editing panel
// for the current row. A field is changed in the panel for the current row,
// or by a double click on its cell for the current row and, when that row
// is one of several selected rows, for all selected rows. The window reads
// and writes the CASM only through its working file.
#include <QMainWindow>
#include <QKeySequence>
#include <QPoint>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "model/CtabReader.h"
#include "ui/FilteredControls.h"

class QAction;
class QActionGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableView;
class QToolButton;
class TCtabGridModel;
class TFormAssign;

constexpr int kCtabColumnCount = 18;

class TFormBrevanto : public QMainWindow {
    Q_OBJECT
public:
    enum Column {
        ColN, ColSection, ColSrc, ColName, ColDst, ColChordRoot, ColChordType, ColNtr, ColNtt, ColHighKey,
        ColLowLimit, ColHighLimit, ColRtr, ColNoteMute, ColChordMute, ColAutoStart, ColCntt, ColReadOnly
    };

    // path: the working file the window edits. A parentless window.
    TFormBrevanto(QWidget* owner, const std::string& path);
    ~TFormBrevanto() override;

    // Reads the working file (again); sets the loaded flag.
    void FormCreate();
    void ApplyLanguage();
    bool LoadCasmFile(const std::string& path);

    // --- The rows and the grid. Grid rows count from 1 (row 0 is the header).
    CTAB_LIST CtabRows;
    std::vector<std::string> Sections;  // the Sdec names, in file order
    int SortMode = csFileOrder;
    bool Loaded = false;
    void FillGrid();
    void ShowRow(int index);
    void RefreshRow(const CTAB* row);
    void ClearRows();
    int GridRowCount() const;  // rows of the grid below the header
    int CurrentGridRow() const;  // 0 when none
    void SetCurrentGridRow(int gridRow);
    CTAB* RowAt(int gridRow) const;  // null for a grid row without a row
    CTAB* CurrentRow() const;
    std::string CellText(int column, int gridRow) const;
    // The colours a cell is drawn in (before the gradient), as the grid
    // paints it when the row is or is not the current one.
    void CellColors(int column, int gridRow, bool current, QColor& background, QColor& text) const;

    // --- Marks (selected rows).
    void ToggleMark(int gridRow);
    void SetMark(int gridRow);
    int MarkedCount() const;
    void ShowMarkedCount();

    // --- The click handler: runs once per change of the current row.
    void StringGrid1Click();

    // --- Field setters: a null row or an equal value changes nothing.
    void SetRowSrc(CTAB* row, int value);
    void SetRowName(CTAB* row, const std::string& name);
    void SetRowDst(CTAB* row, int value);
    void SetRowNoteMute(CTAB* row, uint16_t value);
    void SetRowChordMute(CTAB* row, const CHORDMUTE& value);
    void SetRowChordRoot(CTAB* row, int value);
    void SetRowChordType(CTAB* row, int value);
    void SetRowNtr(CTAB* row, int value);
    void SetRowNtt(CTAB* row, int value);
    void SetRowHighKey(CTAB* row, int value);
    // Also raises the high limit above a low limit that reaches it (at most 127).
    void SetRowLowLimit(CTAB* row, int value);
    void SetRowHighLimit(CTAB* row, int value);
    void SetRowRtr(CTAB* row, int value);
    void SetRowStandardSection(CTAB* row, int index);
    void SetRowSection(CTAB* row, const std::string& name);
    // The bytes of a typed section name, one Windows-1252 byte a character
    // as the keyboards store it; false, after a message that says why, for a
    // name a row does not take (too long, a character without a byte there,
    // a "," or a control character).
    bool EnteredSectionName(const QString& text, std::string& name);
    // Asks for a section name in a field that takes at most 31 characters,
    // each with a Windows-1252 byte; false when cancelled or left empty.
    bool AskSectionName(const QString& caption, const QString& prompt, std::string& name);

    // --- The pickers for the current row (and the selected rows).
    void EditChordType(bool selectedToo = true);
    void EditLowLimit();
    void EditHighLimit();
    void EditNoteMute(bool selectedToo = true);
    void EditChordMute(bool selectedToo = true);
    void EditName();
    // A double click on the cell (column, grid row).
    void CellDoubleClick(int column, int gridRow);

    // --- Saving and reading other files.
    // Collects the rows by section, shows the order dialog and writes the
    // CASM to path; false (with its message, rows and marks untouched) when
    // it fails or the order dialog is cancelled.
    bool SaveCasmFile(const std::string& path);
    void SaveClick();
    void SaveAsClick();
    void OpenClick();
    // Asked on closing with unsaved changes: true when the window may close.
    bool CloseQuery();
    const std::string& WorkingPath() const { return path_; }

    // --- Marking. The row sets are those of the current row's value.
    enum RowSet { rsSection, rsSrc, rsDst, rsSelected };
    void MarkRowsLike(RowSet set, bool mark);
    void MarkAll(bool mark);
    void SelectSections();

    // --- Bulk assignment. which: 0 chord root, 1 chord type, 2 both.
    void AssignChord(RowSet set, int which);
    void AssignByDialog(RowSet set);
    // Writes the ticked fields of the dialog into the row; true when at least
    // one box was ticked (the row is then modified, even by equal values).
    bool ApplyAssign(CTAB* row, const TFormAssign& dialog);
    void RenameSelectedSections();
    void SrcToDstTable();
    void UpdateAssignMenu();

    // --- AutoStart, read-only and Cntt of the current and the marked rows.
    void SetRowCntt(CTAB* row, int present, int value);
    void SetRowReadOnly(CTAB* row, int flag);
    void SetRowAutoStart(CTAB* row, bool on);
    void EditCntt();
    void PopupAutoStart(bool on);
    void PopupReadOnly(int flag);
    void SetAllReadOnly(int flag);
    void DeleteAllCntt();
    void ChooseGridFont();

    // --- Whole sections: the sections list, its popup and the Constructor.
    void ListSectionsClick(const QString& name);
    void ScrollRowToTop(int gridRow);
    // Each removal or copy enables Undo.
    void DeleteSectionRows(const std::string& name);
    void CopySection(const std::string& target, const std::string& source);
    void DeleteSectionClick();
    void ReplaceSectionClick();
    void OpenCasmConstructor();
    // The grid, the sections list refilled from the rows, the marked count.
    void RefreshAll();
    void RefillSectionList();
    // The rows into CasmSaveList; false (after the error box, owned by
    // owner) when the collector refuses a row.
    bool CollectRows(QWidget* owner);

    // --- The clipboard file, row files, the byte editor and the check.
    std::string ClipboardPath() const;
    void CopyRows(bool cut);
    void PasteRows();
    void DeleteRows();
    int RowIndex(const CTAB* row) const;
    void SaveCtabClick();
    void LoadCtabClick();
    void BinaryEditClick();
    void CheckCasmClick();
    // Paste is enabled while the clipboard file exists.
    void UpdatePaste();
    QMenu* PopupMenuReplace;
    QAction* mPaste = nullptr;
    QAction* mHelp = nullptr;  // opens the guide at this window's section
    QAction* pmPaste = nullptr;

    // --- Settings.
    void LoadSettings();
    void SaveSettings();
    void ApplyStoredLayout();
    void LayoutColumns();
    void FitColumns();
    void SetStatusText0(const QString& text);
    void SetStatusText1(const QString& text);
    void SetStatusText2(const QString& text);

    // --- Controls.
    QWidget* Panel;
    QLineEdit* EditName1;
    QComboBox* ComboDst;
    QComboBox* ComboChordRoot;
    QToolButton* ButtonChordType;
    QComboBox* ComboChordType;
    QRadioButton* RadioTrans;
    QRadioButton* RadioFixed;
    QComboBox* ComboNtt;
    QComboBox* ComboHighKey;
    QToolButton* ButtonLowLimit;
    QSpinBox* SpinLowLimit;
    QToolButton* ButtonHighLimit;
    QSpinBox* SpinHighLimit;
    QComboBox* ComboRtr;
    QPushButton* ButtonNoteMute;
    QPushButton* ButtonChordMute;
    QCheckBox* CheckAutoStart;
    QLabel* CnttPicture;
    QSpinBox* SpinCntt;
    QCheckBox* CheckReadOnly;
    QListWidget* ListSections;
    QTableView* StringGrid1;
    std::array<QLabel*, 3> StatusPanels{};

    // --- Menus.
    QAction* mUndo;
    QAction* mPanel;
    QAction* mGradient;
    QAction* mAutoSize;
    QAction* mShowYamaha;
    QAction* mSelectToggle;
    QAction* mFont;
    std::array<QAction*, 3> SortActions{};
    QMenu* GridPopup;
    // In-place popups; each item's data is its value.
    QMenu* SectionMenu;
    QMenu* ChannelMenu;
    QMenu* KeyMenu;
    QMenu* NtrMenu;
    QMenu* NttMenu;
    QMenu* RtrMenu;
    QMenu* AutoStartMenu;
    QMenu* ReadOnlyMenu;
    QMenu* AssignMenu;
    std::array<QMenu*, 4> AssignTargets{};  // Section, Src, Dst, In selected
    // The commands of later work, shown disabled.
    std::vector<QAction*> DisabledCommands;

    // Stored bounds and column widths, applied by the queued layout call.
    QRect StoredBounds;
    std::array<int, kCtabColumnCount> StoredWidths{};
    std::string SaveDialogFolder, OpenDialogFolder, SaveDialog2Folder, OpenDialog2Folder;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* BuildPanel();
    QAction* NewCommand(QMenu* menu, const char* name, const QString& caption, const std::function<void()>& run,
                        const QKeySequence& key = {});
    void BuildSelectMenus(QMenu* edit);
    void BuildAssignMenu();
    void BuildGridPopupMarks();
    CtabLoadMessages LoadMessages();
    void ForgetRows();
    void ShowLoadedRows(CtabLoadData& data);
    bool WriteInOrder(const std::string& path);
    bool ReplaceWorkingFile(const std::string& chosen);
    std::vector<CTAB*> RowsOf(RowSet set, const CTAB& current) const;
    // Runs the change on the current row and, when it is one of several
    // marked rows, on every marked grid row.
    void ApplyToMarked(CTAB* current, const std::function<void(CTAB*)>& set);
    void ConnectBulkPanel();
    void BuildMenus();
    void BuildPopups();
    QMenu* NewValueMenu(const char* name, const std::vector<QString>& captions, const std::vector<int>& tags);
    void ShowPanel(const CTAB& row);
    void ConnectPanel();
    void PanelChanged(int column);
    void SetChanged();
    // Applies a value to the current row and, when it is one of several
    // selected rows, to every selected row in grid order.
    void ApplyToRows(const std::function<void(CTAB*)>& set, bool selectedToo = true);
    bool CurrentIsOneOfSeveralSelected() const;
    void PopupChosen(QAction* action);
    void OpenPopup(QMenu* menu, int value, int extraY = 0);
    // The note picker on the limit byte; the choice goes through the setter.
    void EditLimit(int byte, void (TFormBrevanto::*setter)(CTAB*, int));
    bool GridKey(QKeyEvent* event);
    void FillSectionList();
    void BuildSectionCommands();
    void InsertRow(int index, std::unique_ptr<CTAB> row);
    // The clipboard file's rows before index; false when there is none.
    bool WriteClipboard(const std::vector<CTAB*>& rows);
    // False, after a message that begins with nothingDone, when a row's
    // section name is one the clipboard file or a row file does not carry
    // back as it is.
    bool SectionNamesTravel(const std::vector<CTAB*>& rows, const std::string& nothingDone);
    // False, after a message, when a row's channel name would come back from
    // the clipboard file other than it is.
    bool ChannelNamesTravel(const std::vector<CTAB*>& rows);
    std::vector<CTAB*> MarkedInGridOrder() const;
    void RemoveRows(const std::vector<CTAB*>& rows);
    void RepaintRow(int gridRow);
    template <typename Value>
    void SetRowByte(CTAB* row, int byte, Value value);
    void RowChanged(CTAB* row);
    // Before rows of CtabRows are freed: the grid keeps only the number of
    // its current row.
    void DetachGrid();

    std::string path_;
    TCtabGridModel* model_;
    // Points into CtabRows. Whatever frees rows lets go of them here first
    // (DetachGrid), so nothing reads a freed row; FillGrid builds it again.
    std::vector<CTAB*> rowAtGrid_;  // index = grid row - 1
    int detachedRow_ = 0;           // the current grid row when the grid let go of its rows
    QWidget* gridViewport_ = nullptr;
    int lastClickedRow_ = 0;
    int shownRow_ = -1;  // the grid row the click handler last ran for
    int popupColumn_ = -1;
    QPoint releasePoint_;  // of the last mouse release over the grid, window coordinates
    bool showYamaha_ = true;
    bool updatingPanel_ = false;
    bool closing_ = false;
    bool quietMove_ = false;  // RefreshAllQuietly runs: the click handler marks nothing
    // FillGrid for a command started by keys: the current row it moves
    // is no Ctrl or Shift click.
    // The grid and the sections list filled again after rows came or went,
    // without the click handler taking held keys for marks.
    void RefreshAllQuietly();
    // Where inserted rows go: before the current row, else at the end.
    int InsertionIndex() const;
    // Last, so it goes first; the destructor releases it even earlier.
    TFilteredControls filtered_{*this};
};

extern TFormBrevanto* FormBrevanto;
