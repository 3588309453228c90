#pragma once
// The SysEx message window: the SysEx catalogue of the XG model on one page
// and the XG memory list on the other. Messages are edited in the model at
// once, inserted into the MIDI data of the window that owns this one (the
// main window or an event list editor, through TXgOwner), and saved to the
// data folder by File > Save or the questions of the close.
#include "services/Xg.h"
#include "ui/FilteredControls.h"

#include <QMainWindow>

#include <string>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class TXgMemoryTab;
class TXgOwner;

// The commands of the window that depend on the page shown.
enum class TSysExPageCommand { InsertIntoMidi, RemoveFromMidi, PageShown };

class TFormSysExMsg : public QMainWindow {
public:
    // owner: the window whose MIDI data the messages go into, when it
    // implements TXgOwner; any other owner gets nothing.
    explicit TFormSysExMsg(QWidget* owner);
    ~TFormSysExMsg() override;

    QWidget* Owner = nullptr;
    TXgOwner* OwnerHooks = nullptr;
    TXgMemoryTab* MemoryTab = nullptr;  // the XG memory page's tab

    bool XgMemoryChanged = false;
    bool CatalogueChanged = false;
    bool XgMemorySaved = false;  // the close then has the XG model reloaded
    int CatalogueDragRow = -1;
    bool EditedByDoubleClick = false;

    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheetSysEx = nullptr;
    QWidget* TabSheetXgMemory = nullptr;
    QTreeWidget* ListViewSysEx = nullptr;
    QComboBox* ComboBoxMidiChan = nullptr;
    QComboBox* ComboBoxNoteSysex = nullptr;
    QComboBox* ComboBoxPanelPart = nullptr;
    QComboBox* ComboBoxController = nullptr;
    QComboBox* ComboBoxDevice = nullptr;
    QPushButton* ButtonRemoveMidi = nullptr;
    QPushButton* ButtonInsertMidi = nullptr;
    QLabel* StatusPanels[2] = {};
    QAction* mSave = nullptr;
    QAction* mExit = nullptr;
    QMenu* PopupMenuSysex = nullptr;
    QAction* pmSysExEdit = nullptr;
    QAction* pmSysExAdd = nullptr;
    QAction* pmSysExDel = nullptr;

    // Selects the catalogue row and scrolls to it; the page stays.
    void ShowSysExMsg(int index);
    // Shows the XG memory page with the item's row selected.
    void ShowXgMemoryItem(int index);
    // The device chosen for inserted messages (0..15).
    int Device() const;
    // The XG memory page reports an edit of the list.
    void MarkXgMemoryChanged() { XgMemoryChanged = true; }
    // Status bar: the number of catalogue messages and of XG memory items.
    void UpdateStatus();

    void FillCatalogue();
    int SelectedCatalogueRow() const;
    void ListViewSysExClick();
    void pmSysExEditClick();
    void pmSysExAddClick();
    void pmSysExDelClick();
    // Moves the dragged message to the target row (-1: the end).
    void DropCatalogueMessage(int target);
    void InsertCatalogueMessage();
    void RunPageCommand(TSysExPageCommand command);
    void ButtonInsertMidiClick() { RunPageCommand(TSysExPageCommand::InsertIntoMidi); }
    void ButtonRemoveMidiClick() { RunPageCommand(TSysExPageCommand::RemoveFromMidi); }

    // File > Save: the XG memory list, then the catalogue.
    void mSaveClick();
    // False when the list was not written (reported; the flags stay).
    bool SaveXgMemory();
    bool SaveCatalogue();

    QString StatusText(int panel) const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    QWidget* BuildCataloguePage();
    QWidget* BuildBottomPanel();
    void BuildPopupMenu();
    void FormShow();
    void FillNotes();
    void FillControllers();
    void ShowChoice(QComboBox* combo, bool shown);
    void PageChanged(int page);
    void SelectCatalogueRow(int row);
    void SaveSettings();
    void AskToSave();
    bool CatalogueMouse(QEvent* event);
    bool shownOnce_ = false;
    bool closed_ = false;
    QPoint dragStart_;
    bool dragging_ = false;

private:
    // Last, so it goes first: the filter leaves the controls before they go.
    TFilteredControls filtered_{*this};
    // The window shows XgData's objects: it closes before the model frees
    // them, without a question (the model drops unsaved changes anyway).
    bool modelReleased_ = false;
    TReleaseSubscription xgReleased_{XgData.Released, [this] {
        modelReleased_ = true;
        close();
    }};
};

// The window while it exists.
extern TFormSysExMsg* FormSysExMsg;
