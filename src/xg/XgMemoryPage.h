#pragma once
// The XG memory page of the SysEx message window: the list of named XG
// parameters of the XG model (system and multi-part values) with a field
// editor for the first selected item. From it the items' parameter changes
// are inserted into and removed from the MIDI data of the window's owner,
// written to the instrument, and the instrument's current values read back.
// The page edits the model's list in place; what it needs of the window
// that holds it goes through TXgMemoryPageHost.
#include "services/XgMemory.h"
#include "services/XgReadBack.h"

#include <QWidget>
#include <cstdint>
#include <string>
#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QSlider;
class QTreeWidget;
class QTreeWidgetItem;
class TFastIniFile;
class TXgOwner;

class TXgMemoryPageHost {
public:
    virtual ~TXgMemoryPageHost() = default;
    // n of the messages the page builds: the window's device choice, 0..15.
    virtual int DeviceNumber() const = 0;
    // The window whose MIDI data "Insert into MIDI" and "Remove from MIDI"
    // change; null: they change nothing.
    virtual TXgOwner* XgOwner() const = 0;
    // The XG memory list was edited, so the window's save and close know.
    virtual void XgMemoryChanged() = 0;
    // "XG memory: " and the number of items, for the window's status bar.
    virtual void ShowXgMemoryStatus(const QString& /*text*/) {}
    // A row is shown in the editor (true) or none is (false): the window's
    // insert and remove buttons have rows to work on.
    virtual void XgMemoryRowShown(bool /*shown*/) {}
    // "Select table ...": the value-table dialog in its choosing mode,
    // preset to the table named current. True after OK, with chosen the
    // name of the table chosen there (empty when none was).
    virtual bool SelectXgTable(const std::string& current, std::string& chosen) = 0;
};

class TXgMemoryPage : public QWidget {
public:
    enum Column {
        colRow, colType, colAdr, colName, colData, colUnit, colMin, colMax, colDef,
        colAdd, colDiv, colMul, colValue, colPsr, colCount
    };
    // The phase of a read while an answer is awaited.
    enum { phValues = 2 };
    static constexpr int kFirstNote = 13;
    static constexpr int kLastNote = 91;
    static constexpr int kParts = 64;
    // The data a drag of rows carries; only this list accepts it.
    static const char* const kDragMimeType;

    explicit TXgMemoryPage(TXgMemoryPageHost& host, QWidget* parent = nullptr);
    ~TXgMemoryPage() override;

    TXgMemoryPageHost& Host;
    XGMEMORY_ITEM_LIST& Items;      // the XG model's list
    XGMEMORY_ITEM_LIST Clipboard;   // copies, kept while the page lives
    TXgReader Reader{50};
    int FirstReadRow = 0;
    int LastReadRow = -1;
    bool Filling = false;           // the page fills its editor: edits are not applied
    int DragRow = -1;

    QTreeWidget* ListView1 = nullptr;
    QWidget* PanelParamData = nullptr;
    QLineEdit* EditParamType = nullptr;
    QLineEdit* EditParaXgAdrH = nullptr;
    QLineEdit* EditParaXgAdrM = nullptr;
    QLineEdit* EditParaXgAdrL = nullptr;
    QLineEdit* EditParamName = nullptr;
    QComboBox* ComboBoxData = nullptr;
    QLineEdit* EditParamUnit = nullptr;
    QLineEdit* EditParamMin = nullptr;
    QLineEdit* EditParamMax = nullptr;
    QLineEdit* EditParamDef = nullptr;
    QLineEdit* EditParamAdd = nullptr;
    QLineEdit* EditParamDiv = nullptr;
    QLineEdit* EditParamMul = nullptr;
    QLineEdit* EditParamValue = nullptr;
    QLineEdit* EditParamValuePsr = nullptr;
    QLabel* LabelParameterRepresentation = nullptr;
    QComboBox* ComboBoxNote = nullptr;
    QComboBox* ComboBoxPart = nullptr;
    QSlider* TrackBar1 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QMenu* PopupMenuXgMemory = nullptr;
    QMenu* PopupMenuData = nullptr;
    QAction* pmXgMemAdd = nullptr;
    QAction* pmXgMemDelete = nullptr;
    QAction* pmCopy = nullptr;
    QAction* pmCut = nullptr;
    QAction* pmPaste = nullptr;
    QAction* pmReadPsr = nullptr;
    QAction* pmWriteTpPsr = nullptr;
    QAction* pmCopyPSRtoDefault = nullptr;
    QAction* pmSelTable = nullptr;

    // The edit box that carries the tag (TXgMemoryField), or null.
    QLineEdit* EditOfTag(int tag) const;
    // The note and part that stand for the placeholders "nn" and "pn".
    int ChosenNote() const;
    int ChosenPart() const;

    // The data-kind choice ("LSB", "MSBLSB", the value tables in file order)
    // and the list with the status text; both when the window is shown.
    void FillDataKinds();
    void FillList();
    // "Note" and "Part" of the section, and the list's column widths in
    // columnSection; saved likewise.
    void LoadSettings(TFastIniFile& ini, const std::string& section, const std::string& columnSection);
    void SaveSettings(TFastIniFile& ini, const std::string& section, const std::string& columnSection) const;

    std::vector<int> SelectedRows() const;
    int FirstSelectedRow() const;
    // Only this row selected, made current and scrolled into view.
    void SelectRow(int row);
    // An event grid opens a parameter change of this item.
    void ShowXgMemoryItem(int index);
    QString CellText(int row, int column) const;

    // The editor shows the first selected row.
    void ListView1Click();
    // A box of the editor changed; tag as EditOfTag.
    void EditParamTypeChange(int tag);
    // The data kind at that index of the choice was chosen.
    void ComboBoxDataClick(int index);
    void TrackBar1Change();
    void ComboBox1Click(int index);

    void pmSelTableClick();
    void pmXgMemAddClick();
    void pmXgMemDeleteClick();
    void pmCopyClick();
    void pmCutClick();
    void pmPasteClick();
    void pmReadPsrClick();
    void pmWriteTpPsrClick();
    void pmCopyPSRtoDefaultClick();
    // Enables the commands that have something to work on.
    void PopupMenuXgMemoryPopup();
    // The end of a drag of the selected rows from DragRow onto the row
    // target: moved before it, copied there while Ctrl is held down.
    void DropOnRow(int target);
    // "Insert into MIDI" and "Remove from MIDI" on the selected rows.
    void InsertIntoMidi();
    void RemoveFromMidi();
    // Ends a running read: timer off, queue unregistered, both ports closed.
    void StopRead();
    // A value read (or none) shown in the editor when its item is there.
    void ShowReadValue(const XGMEMORY_ITEM& item);

private:
    void BuildControls();
    void BuildEditor();
    void BuildMenus();
    QLineEdit* AddEdit(int tag, const QString& hint);
    XGMEMORY_ITEM* ItemAt(int row) const;
    XGMEMORY_ITEM* ShownItem() const;
    void SetRowTexts(QTreeWidgetItem* row, const XGMEMORY_ITEM& item, int index);
    void UpdateCells(int row, const std::vector<int>& columns);
    void ClearEditor();
    void FillEditor(const XGMEMORY_ITEM& item);
    void SetupValueControls(const XGMEMORY_ITEM& item);
    void SetupTrackBar(const XGMEMORY_ITEM& item);
    void SetupValueChoice(const XGMEMORY_ITEM& item);
    void ShowValue(int row, const XGMEMORY_ITEM& item);
    void ShowRepresentation(const XGMEMORY_ITEM* item);
    void ShowPlaceholderChoices();
    // The note or part choice with its label.
    void ShowChoice(QComboBox* choice, bool shown);
    // Deletes the items of the rows, last to first; the number deleted.
    int DeleteRows(const std::vector<int>& rows);
    void CopyRows(const std::vector<int>& rows, XGMEMORY_ITEM_LIST& into) const;
    void SelectAfterChange(int row);
    void Changed();
    void ShowError(const std::string& text);
    void RequestRow(int row);
    void OnReadValue(uint16_t value);
    void OnReadTimeout();
    void ReadNextRow();

    std::vector<std::string> dataKinds_;  // the choice's entries as stored
    bool refilling_ = false;
};
