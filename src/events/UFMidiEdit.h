#pragma once
// The modal editor of one format-0 event list (an OTS track): the main
// grid's nine columns over the list, marks kept by row position, a find
// panel, loading and saving the list as a MIDI file and exchanging marked
// events with files, and the editing commands the main grid has too. The
// caller hands the list over with SetEvents, shows the editor modally and
// reads Events back after OK; Cancel drops every change.
#include "events/EventEditCommands.h"
#include "model/MidiEvent.h"
#include "ui/EventListHost.h"
#include "ui/FilteredControls.h"

#include <QDialog>
#include <array>
#include <string>

class QAction;
class QComboBox;
class QGroupBox;
class QHeaderView;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;
class QSplitter;
class TEventGridView;
class QWidget;
class TEventGridDelegate;
class TEventGridModel;

class TFormMidiEditor : public QDialog, public TEventListOwner {
    Q_OBJECT
public:
    explicit TFormMidiEditor(QWidget* owner);
    ~TFormMidiEditor() override;

    // Copies of the source's events with its division, tempo and numerator.
    void SetEvents(const MIDI_EVENT_LIST& source);
    void SetStatusText(int panel, const QString& text);

    void RefreshEventGrid();
    void RefreshCurrentRow();
    // Marked rows that show an event.
    int CountMarked() const;
    void ShowSelectedCount();

    int CurrentRow() const;
    // The current row's event; null for an empty list or no current row.
    MIDI_EVENT* CurrentEvent() const;
    // Makes the row current (and visible) without counting as a click.
    void SetGridRow(int row);
    void EditCurrentEvent();
    // True when the current SysEx event was shown in an XG window.
    bool ShowSysExEvent();

    // --- What the XG windows this editor owns call on it.
    QWidget* OwnerWindow() override { return this; }
    bool InsertSysExAtCurrentRow(const uint8_t* body, uint32_t length) override;
    void SelectNextRow() override;
    void DeleteXgBlockEvents(const XGEFFECT* effect) override;
    void DeleteXgParamEvents(int device, uint32_t packedAddress) override;
    void ShowEffectParams(int device, XGEFFECT* effect) override;

    // --- Handlers.
    void StringGrid1Click();
    bool StringGrid1KeyDown(int key, Qt::KeyboardModifiers modifiers);
    void StringGrid1DblClick(int row, int column);
    void FormResize();
    void pmSelectUnselectClick();
    void pmSelEventsClick();
    void pmSelectAllClick();
    void pmUnselectAllClick();
    void ButtonNextClick();
    void mOpenClick();
    void mSaveAsClick();
    void pmSaveSelectedFileClick();
    void pmInsertfromfileClick();
    void mFontClick();
    void pmEditClick();
    void pmInsertClick();
    void pmEditTickClick();
    void mEditChannelClick();
    void CopyEvents(bool cut);
    void pmCopyClick() { CopyEvents(false); }
    void pmCutClick() { CopyEvents(true); }
    void pmPasteClick();
    void pmDeleteClick();
    void pmMoveUpClick() { MoveCurrentEvent(true); }
    void pmMoveDownClick() { MoveCurrentEvent(false); }
    void mRemoveDisabledSysexClick();
    void mXGClick();
    void mSysExClick();

    void done(int result) override;

    bool Deleting = false;
    int MouseCol = -1, MouseRow = -1;
    MIDI_EVENT_LIST Events;

    QMenuBar* MainMenu1;
    QAction* mOpen;
    QAction* mSaveAs;
    QMenu* EditMenu;
    QAction* mEditChannel;
    QAction* mRemoveDisabledSysex;
    QAction* pmSaveSelectedFile;
    QAction* pmInsertfromfile;
    QAction* mXG;
    QAction* mSysEx;
    QWidget* PanelTop;
    QSplitter* Splitter3;
    QWidget* PanelFind;
    QGroupBox* GroupBox1;
    QComboBox* ComboBoxFind = nullptr;
    QComboBox* ComboFindChan = nullptr;
    QPushButton* ButtonNext;
    QPushButton* ButtonOK;
    QPushButton* ButtonCancel;
    QHeaderView* HeaderControl1 = nullptr;
    TEventGridView* StringGrid1 = nullptr;
    std::array<QLabel*, 6> StatusPanels{};
    QMenu* PopupMenu;
    QAction* pmSelectUnselect;
    QAction* pmSelEvents;
    QAction* pmSelectAll;
    QAction* pmUnselectAll;
    QAction* pmEdit;
    QAction* pmInsert;
    QAction* pmEditTick;
    QAction* pmCopy;
    QAction* pmCut;
    QAction* pmPaste;
    QAction* pmDelete;
    QAction* pmMoveUp;
    QAction* pmMoveDown;
    QAction* pmFont;

    TEventGridModel* GridModel;
    TEventGridDelegate* GridDelegate;
    QFont GridFont;
    QColor GridFontColor = Qt::black;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildMenus();
    void BuildTopPanel();
    void BuildGrid();
    void BuildStatusBar();
    void BuildPopup();
    void ConnectCommands();
    // The pop-up's and the Edit menu's commands are enabled while they are
    // shown only when they would do something; afterwards all are enabled
    // again, so that their keys reach the handlers, which check for
    // themselves.
    void EnableMenuCommands(bool showing);
    void LayoutGridColumns();
    void ApplyGridFont();
    void LoadSettings();
    void SaveSettings();
    // Refreshes what a shared event command changed; for gcRows, rowBefore
    // is the current row before the command.
    void ApplyGridChange(GridChange change, int rowBefore = -1);
    // After the grid model was told which rows an edit changed: the current
    // row goes back to its position (the first row when it is gone), as
    // after a rebuild.
    void FollowGridEdit(int rowBefore);
    void MoveCurrentEvent(bool up);
    void ToggleMarkAndRepaint(int row);
    void ShowFileError(const std::string& message);
    TEventEditRules EditRules();

    bool restoringRow_ = false;
    bool settingsLoaded_ = false;
    int rowMoves_ = 0, rowMovesAtPress_ = 0;

private:
    // Last, so it goes first: the filter leaves the controls before they go.
    TFilteredControls filtered_{*this};
};

extern TFormMidiEditor* FormMidiEditor;
