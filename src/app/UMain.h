#pragma once
// The main window: owner of almost every other window, keeper of the
// program-wide settings, receiver of the private messages of the others.
#include "events/EventEditCommands.h"
#include "model/MidiEvent.h"
#include "model/StyleParts.h"
#include "services/StyleOpen.h"
#include "app/MainWindowSettings.h"
#include "app/MainXgTools.h"
#include "ui/FilteredControls.h"
#include "xg/XgWindows.h"
#include "ui/XgOwner.h"
#include "ui/AlphaColors.h"

#include <QColor>
#include <QFont>
#include <QMainWindow>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QKeyEvent;
class QComboBox;
class QHeaderView;
class QLabel;
class QListWidget;
class QMenu;
class QProgressBar;
class QPushButton;
class QSplitter;
class TEventGridView;
class QTimer;
class TEventGridDelegate;
class TEventGridModel;
class TMemStream;
class CSEG_LIST;
class XGEFFECT;
class TStyleFileBuilder;

// Style parts and destination channels.
constexpr int StylePartCount = 18;
constexpr int ChannelCount = 16;
constexpr int ChanNameMaxLength = 31;

// Globals of the main window's module.
extern std::string Language;  // language file name in the program's folder
extern std::string File1, File2, File3, File4;  // recent files, most recent first
extern std::string InsFile;  // instrument definition file; empty when none
extern bool ClearCasm, DelConfirm, DelNote, BrevantoAdvanced, OverWrite, FontScale, CmContrast, AlignLeft;
extern int MidiOutDevice, MidiInDevice;  // -1 = none
// The one way the program changes the MIDI devices: the ports get them and
// the settings keep each number with its device's name.
void ApplyMidiDevices(int outIndex, const std::string& outName, int inIndex, const std::string& inName);
// The stored devices, read at the start, looked up in the system's lists
// (once; later calls do nothing): MidiOutDevice and MidiInDevice hold the
// stored numbers until then, and MainMidiDevicesUnsettled is true. Whatever
// reads them calls this first. A number set in between stays.
void SettleMainMidiDevices();
// How many file types the main window's open dialog offers.
int OpenDialogFilterCount();
extern bool MainMidiDevicesUnsettled;
extern std::string NewCasmSectionName;   // the section name of a CASM being created
// Colours as Windows colour numbers (0x00BBGGRR); the event kinds' colours
// are EventColors of the MIDI names.
extern std::array<int, StylePartCount> CasmColors;
extern std::array<int, ChannelCount> ChanColors;
extern std::array<std::string, ChannelCount> ChanNames;
extern int CurColor;
// The built-in colours, kept apart so the options dialog can restore them.
extern const std::array<int, StylePartCount> DefaultCasmColors;
extern const std::array<int, ChannelCount> DefaultChanColors;
extern const std::array<const char*, ChannelCount> DefaultChanNames;
// Sets the module's globals back to how the program starts.
void ResetMainGlobals();

// What the loaded style allows its commands to do, as the open pipeline
// works it out. It is kept apart from the commands themselves: a command
// whose window is not in the program yet stays disabled whatever it says.
struct STYLE_COMMAND_STATE {
    bool MidiPartRead = false;  // the last MIDI part read whole (Save as)
    bool CasmHex = false;       // "#casm.csm" holds a CASM to show in hex
    bool CreateCasm = false;    // a CASM section can be made from the markers
    bool RemoveBank = false;    // a MIDI part was read
    CASM_COMMANDS Casm;         // F9 (a CASM is loaded), the CASM buttons, the conversions
};


// A finding of the note check: the event's row, its note and what is wrong.
struct NOTE_FINDING {
    int Row;
    uint8_t Note;
    std::string Text;
};

class TMain : public QMainWindow, public TXgOwner {
    Q_OBJECT
public:
    // args: the program's parameters without the program name. Settles the
    // data folder, then runs the create handler (settings store opened).
    explicit TMain(const std::vector<std::string>& args, QWidget* parent = nullptr);
    ~TMain() override;

    // Event handlers, in the order the window runs them.
    void FormCreate();
    void FormShow();
    void FormClose();
    void FormResize();

    void LoadSettings();
    void SaveSettings();
    void LoadSkinSettings();
    void SaveSkinSettings();
    void SetSkinEffects(bool on);
    void SetHintsShown(bool on);
    // Widths of the top panels Panel2 .. Panel7 (index 0 .. 5).
    int PanelWidth(int index) const;
    void SetPanelWidth(int index, int width);
    bool HintsShown() const { return hintsShown_; }

    // Enables or disables the five top menus and the whole top panel.
    void SetMenusEnabled(bool enabled);
    void LayoutColumns();
    // Sets the language texts of every caption (language file loaded first).
    void ApplyLanguage();

    // The private messages, run after the handler that posts them.
    void PostApplyStoredColumns();
    void PostCasmSaved();
    void PostXgReload(int lParam);
    void ApplyStoredColumns();
    // A CASM editor wrote "#casm.csm" (a save, or a file it opened for the
    // style): CasmList follows the file, then every view of it.
    void OnCasmSaved();
    // The one notice that "#casm.csm" or CasmList changed: the status
    // panel's "CASM Len:", then RefreshCasmViews.
    void CasmChanged();
    // The windows that show the working CASM follow it: hex views of
    // "#casm.csm" show the file again (or close when it is gone), the
    // structure window refills. The status panel is left to the caller.
    void RefreshCasmViews();
    // The frames editor removed the CASM: the commands follow what is loaded.
    void CasmRemoved();
    // A style open left the loaded CASM behind: the CASM editors close
    // without their questions, then CasmRemoved (the hex views follow).
    void LetCasmWindowsGo();
    // Closes the CASM editors of the advanced mode before this window goes,
    // each with its question; false when either editor stays open.
    bool CloseCasmEditors();
    // Before another style opens over the loaded one: the CASM editors of
    // the advanced mode with unsaved changes ask their question; false when
    // a save fails or is cancelled.
    bool AskCasmEditorsToSave();
    void OnXgReload(int lParam);
    // Closes the XG effects window when one is open.
    void CloseXgWindow();

    // --- Unsaved changes to the style (UMainClose.cpp).
    // What a save of the style would write, each part as a hash: the MIDI
    // part as written, "#casm.csm", and the add-on chunks as AppendAddOn
    // takes them.
    struct STYLE_FINGERPRINT {
        size_t Midi = 0, Casm = 0, AddOn = 0;
    };
    STYLE_FINGERPRINT TakeStyleFingerprint() const;
    // The style as it stands is the one on disk: after an open.
    void RememberSavedStyle();
    // A save of that type (the save dialog's index) was written: the parts
    // it wrote are saved, and so is a part the style does not hold (the
    // file holds none of it either). The others keep their changes.
    void OnStyleSaved(int type);
    // The parts that differ from what was opened or saved last of each.
    struct UNSAVED_PARTS {
        bool Midi = false, Casm = false, AddOn = false;
        bool Any() const { return Midi || Casm || AddOn; }
    };
    UNSAVED_PARTS UnsavedParts() const;
    // The loaded style can be saved and differs from what was opened or
    // saved last in anything a save would write.
    bool HasUnsavedChanges() const;
    // Before the loaded style goes (another style opened over it):
    // "Save changes?" when it has unsaved changes. Yes runs Save as, No
    // discards; true when the style may go. Cancel, a Save as cancelled or
    // failed, and a save whose type left a changed part behind (told which
    // part and which types keep it) keep it.
    bool ReleaseUnsavedStyle();
    // ReleaseUnsavedStyle before the window closes; a batch run closes
    // without the question.
    bool ReleaseStyleBeforeClose();
    // Closes as File > Exit does but without "Save changes?" (the program
    // is told to end and nobody may be there to answer); true when closed.
    bool CloseWithoutQuestions();
    int StyleSaveCount = 0;  // + 1 per style save written
    // Exactly one existing file is opened; anything else is ignored.
    // True when a file was taken.
    bool OnDropFiles(const QStringList& files);

    // One tick of the one-second timer. The update countdown on it counts
    // seconds of the tick count (GetTickCountMs), which tests drive.
    void Timer1Tick();

    void mExitClick();
    void mAboutClick();
    // Help > Check update: drops a pending quiet check and checks at once.
    void mCheckUpdateClick();

    // --- Options (UMainSetup.cpp).
    // File > Setup (F10): the options dialog, then its result applied.
    void mSetupClick();
    // Repaints what draws with the CASM colours and the mute contrast.
    void RepaintCasmWindows();
    QAction* mSetup;

    // --- Opening a style (UMainOpen.cpp).
    // Opens the file: once it is read, it names the style (the open
    // dialog's file name, the caption). False when it cannot be read (missing,
    // a folder, unreadable or empty): the user is told why, and the open
    // style stays as it was under its own name.
    bool OpenStyleFile(const std::string& fileName);
    // OpenStyleFile of the file the open dialog holds (OpenDialogFileName).
    bool OpenStyleFile() { return OpenStyleFile(std::string(OpenDialogFileName)); }
    // Parses the MIDI part from the stream's position; shows and returns
    // the reader's result code.
    int ReadMidiPart(TMemStream& stream);
    // Takes a single ".csm" file as the style's CASM; false when it is none.
    bool LoadCasmFile(const std::string& path);
    void EnableCasmCommands(bool on);
    // The loaded style's command state, and the commands enabled from it.
    STYLE_COMMAND_STATE StyleCommands;
    void ApplyStyleCommands();
    // A CASM read whole is loaded, so the CASM editors and a style save with
    // its CASM have something to work on.
    bool HasCasmForEditing() const { return StyleCommands.Casm.Edit; }
    // File > Open: the open dialog, then OpenStyleFile.
    void mOpenClick();
    // A CASM editing window is open (they arrive with the CASM editors).
    bool IsCasmWindowOpen() const;
    // The caption naming the open file.
    void SetCaptionFile(const std::string& fileName);
    std::string CaptionFileName;  // the file the caption names; empty for none
    // The recent-file list and its menu items.
    void AddRecentFile(const std::string& fileName);
    void FillRecentMenu();
    void RecentFileClick(int number);
    std::array<QAction*, 4> RecentItems{};

    // --- Creating a CASM section and converting the CASM (UMainCreate.cpp).
    // Create > "Create CASM section" (F4): a CASM of one section group from
    // the section markers, a part for each channel chosen in a dialog.
    void mCreateCASMClick();
    // Create > "Convert SFF2 > SFF1" and "Convert SFF1 > SFF2".
    void mSFF2toSFF1Click();
    void mSFF1toSFF2Click();
    // SdecText := the section markers joined by ","; returns its length.
    int BuildSdecText();
    // The 16 channel records for the whole event list.
    void FillChannelInfo();
    // Writes the new CASM over "#casm.csm"; reports its own failures and
    // leaves the file as it was then. True when it was written.
    bool WriteNewCasm();
    // Bytes 0 to 26 of NewCtab for part 1..6, with "Casm.INI" of the
    // current folder when it is there.
    void InitNewCtab(int part);
    std::string SdecText;
    std::array<uint8_t, 27> NewCtab{};
    // The frames editor edits CasmList in place: while it is open the
    // conversions start from CasmList, else from "#casm.csm" read again
    // (the table editor saves only there). Unset: no frames editor.
    std::function<bool()> FramesEditorOpen;
    // After the CASM was replaced: open CASM windows reload or close.
    std::function<void()> ReloadCasmWindows;
    // The CASM a conversion starts from (see FramesEditorOpen).
    void PrepareConversion();
    // The first marker "from" becomes "to", in the grid, the Markers list
    // and the section status.
    void RenameFirstMarker(const char* from, const char* to);
    // Runs convert (ToSFF1/ToSFF2) on a copy of CasmList. A conversion that
    // fails, or whose result breaks a rule of the CASM readers, is reported
    // and changes nothing: neither "#casm.csm", CasmList nor a window. Else
    // the result is written to "#casm.csm", the marker renamed and the file
    // loaded again.
    void FinishConversion(const std::function<bool(CSEG_LIST&)>& convert, bool renameMarker, const char* from,
                          const char* to);

    // --- The CASM windows and the external MIDI edit (UMainCasm.cpp).
    // " CASM" (table editor) and " CASM 2" (frames editor): with
    // "BrevantoAdvanced" one non-modal window each, else modal.
    void BitBtnCasmClick();
    void BitBtnCasm2Click();
    // F9: the editor that fits the loaded CASM.
    void mBrevantoClick();
    // View > "CASM Hex data": a new hex view each time.
    void mCASMHexClick();
    // Open CASM editing windows read "#casm.csm" again, or close.
    void ReloadOpenCasmWindows();
    void ConnectCasmCommands();
    // Edit > "Edit MIDI in external DAW", and its watch on Timer1.
    void mEditMIDIClick();
    void WatchExternalMidi();
    // The file an outside program edited, read whole and then deleted;
    // false, with the message shown, when it cannot be read.
    bool ReadBackExternalFile(const std::string& path, std::vector<uint8_t>& bytes);
    // An edited MIDI part read back into the style, and every view refilled.
    void TakeExternalMidi(std::vector<uint8_t> bytes);
    static std::string ExternalMidiPath();
    static int64_t MidiFileStamp(const std::string& path);
    int64_t ExternalMidiStamp = -1;
    // Shows a window modally until it closes; tests replace the wait.
    void ShowModalWindow(QWidget& window);
    std::function<void(QWidget&)> ModalWindowRunner;
    QAction* mEditMIDI;

    // --- Saving, exporting and importing a style (UMainSave.cpp).
    void mSaveasClick();
    void mExportClick();
    void mImportClick();
    // The writers of a save. Each adds its part to the file being put
    // together and shows its own message when it fails; the file is written
    // by CommitStyleFile only when every part was there, so a failed save
    // leaves the old file whole.
    bool WriteMidiPart(TStyleFileBuilder& out);
    bool AppendCasm(TStyleFileBuilder& out);
    // Why the open style's CASM and add-on data are not in the working
    // files: the open's message when it could not copy them there, else empty.
    std::string ChunksNotCopiedText;
    bool AppendAddData(TStyleFileBuilder& out);
    bool AppendStream(TStyleFileBuilder& out, const std::vector<uint8_t>& bytes);
    bool CommitStyleFile(const TStyleFileBuilder& out);
    // The add-on chunks of a save and of an export, alike: the loaded lists
    // once an edit in the structure window changed them from what the open
    // read (whether that window is still open or not), else "#casmadd.dat"
    // as the open copied it, byte for byte.
    bool AppendAddOn(TStyleFileBuilder& out);
    bool AddOnListsEdited() const;
    // The size of what AppendAddOn writes.
    size_t AddOnSize() const;
    // The add-on lists as an open or an import left them: the unedited ones.
    void RememberOpenedAddOn();
    // The structure window changed the add-on lists: "Add Len:" follows.
    void AddOnListsChanged();

    // --- The style structure window (UMainStruct.cpp).
    // View > "Style structure" and the "Structure" button: the one window,
    // made when there is none, shown in front.
    void mStyleStructClick();
    // Refills an open style structure window from the loaded style.
    void RefreshStyleStruct();
    void ConnectStyleStructCommands();
    QAction* mStyleStruct = nullptr;
    QAction* mImport;
    std::string SaveDialogFileName;  // the name the save dialog holds

    // --- Command line, batch conversion and help (UMainShell.cpp).
    // Step 7 of the show handler: opens the file the parameters name and
    // runs the batch conversion after it. False when the remaining show
    // steps are skipped.
    bool ReadCommandLine();
    // Converts the opened file as "_" + its name in the current folder and
    // asks the window to close; false when nothing was written.
    bool RunBatchConversion(const std::string& fileName);
    void mContentsClick();
    void mVideoClick();
    QAction* mContents;
    QAction* mVideo;
    // The program's exit code: not 0 after a batch conversion that failed.
    int ExitCode = 0;

    // --- The event grid (UMainGrid.cpp).
    void RefreshEventGrid();
    // After the grid model was told which rows an edit changed: the current
    // row goes back to its position before the edit (the last row when that
    // is gone), as after a rebuild, and the lists of texts follow.
    void FollowGridEdit(int rowBefore);
    void ClearEventRow(int row);
    void RefreshCurrentRow();
    void FillTimeColumn();
    // The lists of markers and texts follow what the grid's edits changed
    // in them since the last call.
    void FillTextLists();
    void SetEventGridRow(int row);
    void PaintEventRow(int row);
    void ShowMarkCount();
    void ShowSectionStatus();
    // The CASM's status panel after the loaded CASM changed: its length, or
    // with none what the open of a style without one shows.
    void ShowCasmStatus();
    bool GetSectionChannels(const std::string& name);
    void ApplyGridColors();
    // The current row; -1 when there is none.
    int CurrentRow() const;
    // The event of the current row when the grid shows at least two rows.
    MIDI_EVENT* CurrentEvent() const;
    void ToggleMark(int row);
    void SetMark(int row, bool flag);
    int CountMarkedRows() const;
    void MarkSection(const std::string& name, bool flag);
    // Handlers of the grid and its lists.
    void StringGrid1Click();
    void StringGrid1DblClick(int row, int column);
    // True when the key was the grid's.
    bool StringGrid1KeyDown(int key, Qt::KeyboardModifiers modifiers);
    void ListBoxMarkersClick(int index);
    void ListBoxAllClick(int index);
    void pmSelectUnselectClick();
    void pmSelectAllClick();
    void pmUnselectAllClick();
    void pmSelSectClick();
    void pmUnSelSectClick();
    // Marks or unmarks every row of the section the current row lies in.
    void MarkCurrentSection(bool on);
    void mSelSectionClick();
    void mUseColorClick();
    void pmGradientClick();
    void pmCommentAlignLeftClick();
    void mFontClick();

    // --- Editing the grid's events (UMainEdit.cpp).
    void ConnectEditCommands();
    // Enables the editing commands and buttons that the loaded events allow.
    void EnableEventCommands();
    // Paste and its key: on while the event clipboard holds events for a
    // style that can be saved.
    void EnablePaste();
    void EditCurrentEvent();
    void pmEditClick();
    void pmEditTickClick();
    void mEditChannelClick();
    void pmInsertClick();
    // Copy (cut false) and Cut of the marked rows, else of the current row.
    void CopyMarkedEvents(bool cut);
    void pmCopyClick();
    void pmCutClick();
    void pmPasteClick();
    void pmDeleteClick();
    void MoveCurrentEvent(bool up);
    void pmMoveUpClick();
    void pmMoveDownClick();
    void ButtonNextClick();
    void PopupMenuPopup();
    void mFindNoteOffClick();
    void mFindNoteOnClick();
    // Makes the other note of the current note's pair the current row.
    void JumpToNotePartner(bool noteOff);
    // Enables the command and runs the handler when it is triggered.
    void ConnectCommand(QAction* action, void (TMain::*handler)());
    // The SysEx route: true when an XG window took the current SysEx event.
    bool ShowSysExInTool();
    void ShowXgParamValues(int device, XGEFFECT* block);
    // What the XG windows ask of the window whose data they change.
    bool InsertSysExAtCurrentRow(const uint8_t* body, uint32_t length) override;
    void SelectNextRow() override;
    void DeleteXgBlockEvents(const XGEFFECT* effect) override;
    void DeleteXgParamEvents(int device, uint32_t address) override;
    // "XG Effects ...": the XG effects window of this window.
    void mXGEffectsClick();
    QAction* mXGEffects = nullptr;
    // "SysEx messages ...": a new SysEx message window of this window.
    void mSysExClick();
    QAction* mSysEx = nullptr;
    // Enter, Delete and keypad "+" on the grid; true when the key was taken.
    bool EditKeyDown(int key, Qt::KeyboardModifiers modifiers);
    // A double click on column 2 or a later one.
    void EditDblClick(int column);
    // Refreshes what a shared event command changed (a GridChange); for
    // gcRows, rowBefore is the current row before the command.
    void ApplyGridChange(int change, int rowBefore = -1);
    // "Needs the main window active": the clipboard, delete and move
    // commands act only while this holds. It asks whether the window is the
    // program's active window unless a query is installed.
    bool IsMainActive() const;
    std::function<bool()> MainActiveQuery;
    QAction* mInsertEvent;
    QAction* mEditEvent;
    QAction* mEditTick;
    QAction* mEditChannel;
    QAction* mCut;
    QAction* mCopy;
    QAction* mPaste;
    QAction* mDelete;
    QAction* mMoveUp;
    QAction* mMoveDown;
    QAction* pmEdit;
    QAction* pmInsert;
    QAction* pmEditTick;
    QAction* pmCut;
    QAction* pmCopy;
    QAction* pmPaste;
    QAction* pmDelete;
    QAction* pmMoveUp;
    QAction* pmMoveDown;
    QAction* mFindNoteOff;
    QAction* mFindNoteOn;

    // --- Commands over many events at once (UMainBulk.cpp).
    void ConnectBulkCommands();
    void pmSelEventsClick();
    void mRemoveBankClick();
    void mReplaceNoteOnClick();
    void mRemoveDisabledSysexClick();
    void pmSaveSelectedFileClick();
    void pmInsertfromfileClick();
    void pmDeleteNonStyleMarkersClick();
    QAction* mSelEvents = nullptr;
    QAction* pmSelEvents = nullptr;
    QAction* mRemoveDisabledSysex = nullptr;
    QAction* mReplaceNoteOn = nullptr;
    QAction* pmSaveSelectedFile = nullptr;
    QAction* pmInsertfromfile = nullptr;
    QAction* pmDeleteNonStyleMarkers = nullptr;
    QMenu* MarkersPopup = nullptr;
    // --- The section player and the instruments window (UMainPlayer.cpp).
    void ConnectWindowCommands();
    void mPlayerClick();
    void mInstrumentsClick();
    // The player's notice "No section to play...".
    void ShowNoSectionNotice();
    QAction* mPlayer = nullptr;
    // --- What the tool windows ask of the grid (UMainTools.cpp).
    // Marks every control change of the controller; marks set stay.
    void MarkControllerEvents(int controller);
    // Deletes the row's event and rebuilds the grid; false when there is
    // none or it is a note while deleting notes is off (said in a message).
    bool DeleteEventAtRow(int row);
    // The next row after the current one (round from the top) with a cell
    // holding the stored search text, case ignored; true when one was found.
    bool FindTextNext();
    // Moves the notes of the channel (0..15) by amount semitones, kept to
    // 0..127, from the current section's start or everywhere; shows and
    // returns the number of notes.
    int TransposeNotes(int channel, bool allSections, int amount);
    // Note Ons without their Note Off and Note Offs without their Note On.
    std::vector<NOTE_FINDING> CheckNoteEvents() const;
    void ConnectToolCommands();
    // "Transpose ...": the dialog preset to the current event's channel.
    void mTransposeClick();
    // "Text search ...": the one search window, opened when none is.
    void mTextSearchClick();
    QAction* mTranspose = nullptr;
    QAction* mTextSearch = nullptr;
    QAction* mSearchAgain = nullptr;  // F3
    // "Select > Control Change ...": marks the control changes of the
    // controllers checked in the controllers dialog.
    void mControlChangeClick();
    QAction* mControlChange = nullptr;
    // "Check Note Events ...": the findings in the notes-check window, or a
    // message that there are none.
    void mCheckNoteEventsClick();
    QAction* mCheckNoteEvents = nullptr;
    QAction* mInstruments = nullptr;

    // Menus.
    QMenu* mFile;
    QMenu* mEdit;
    QMenu* mSelectMenu;
    QMenu* mUnselectMenu;
    QMenu* mView;
    QMenu* mCreate;
    QMenu* mHelp;
    QAction* mOpen;
    QAction* mSaveas;
    QAction* mExport;
    QAction* mExit;
    QAction* mAbout;
    QAction* mCheckUpdate;
    QAction* mSelSection;       // Edit > Select > Section
    QAction* mSelAll;           // Edit > Select > All
    QAction* mUnselSection;     // Edit > Unselect > Section
    QAction* mUnselAll;         // Edit > Unselect > All
    QAction* mRemoveBank;
    QAction* mBrevanto;         // View > the CASM editing command (F9)
    QAction* mCASMHex;
    QAction* mCreateCASM;
    QAction* mSFF2toSFF1;
    QAction* mSFF1toSFF2;
    QAction* pmSelectUnselect;
    QAction* pmSelSect;
    QAction* pmSelectAll;
    QAction* pmUnSelSect;
    QAction* pmUnselectAll;
    QAction* pmFont;
    QMenu* GridPopup;
    QAction* pmUseColor;
    QAction* pmGradient;
    QAction* pmAutosize;
    QAction* pmAlignLeft;

    // Top panel: six panels with splitters between them.
    QWidget* TopPanel;
    QSplitter* TopSplitter;
    std::array<QWidget*, 6> Panels;  // Panel2 .. Panel7
    QLabel* MarkersHeading;
    QLabel* ChannelsHeading;
    QLabel* TextsHeading;
    QListWidget* MarkersList;
    QListWidget* ChannelsList;
    QListWidget* TextsList;
    QWidget* FindGroup;
    QLabel* FindHeading;
    QComboBox* FindKindCombo;
    QComboBox* FindChanCombo;
    QPushButton* NextButton;
    QPushButton* EditButton;
    QPushButton* InsertButton;
    QPushButton* DeleteButton;
    QPushButton* UpButton;
    QPushButton* DownButton;
    QPushButton* StructureButton;
    QPushButton* CasmButton;
    QPushButton* Casm2Button;
    QProgressBar* ProgressPanel;

    // The header control over the event grid and the grid.
    QHeaderView* Header;
    TEventGridView* EventGrid;
    TEventGridModel* GridModel;
    TEventGridDelegate* GridDelegate;
    // The loaded style's MIDI part and its 16 channel summaries.
    std::unique_ptr<MIDI_EVENT_LIST> StyleEvents;
    std::array<CHANNEL_INFO, 16> ChannelInfo;
    // Grid state: the cell under the pointer at the last mouse-up, the
    // deleting guard.
    int MouseUpRow = -1, MouseUpColumn = -1;
    bool Deleting = false;
    std::array<QLabel*, 7> StatusPanels;
    QTimer* Timer1;
    TSkinManager SkinManager;
    TMainWindowSettings WindowOptions;  // what the other layers' windows see of the options
    TMainCasmHost CasmWindowsHost;      // what the CASM editing windows ask of this window
    TMainXgTools XgTools;               // the XG windows and this window's grid
    TXgEffectsWindows XgEffectsWindows; // the XG effects window of the event list editors

    // State kept in the settings.
    std::string OpenDialogFolder, SaveDialogFolder, ExportImportDir;
    std::string OpenDialogFileName;  // the name the open dialog holds
    int ReadTop = 0, ReadLeft = 0, ReadHeight = 0, ReadWidth = 0;
    std::array<int, 9> StoredColumnWidths{};  // indexes 1 .. 8; 0 = none stored
    std::string ImportExportMid, ImportExportCsm, ImportExportAdd;
    int OpenDialogFilterIndex = 1, SaveDialogFilterIndex = 1;
    QFont GridFont;
    QColor GridFontColor;
    int UpdateCountdown = 0;  // seconds to the automatic update check; 0 = none
    uint32_t UpdateCountdownTick = 0;  // GetTickCountMs when the countdown last counted a second
    bool Reading = false;     // a file is being read
    std::vector<std::string> Args;

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // With the text search window open, the window's Esc closes it and its
    // Enter searches; true when the key was used up.
    bool PreviewSearchKey(QObject* watched, QKeyEvent* event);

private:
    // A text of the window that follows the language: how to set it, its
    // number and its English text.
    struct CaptionText {
        std::function<void(const QString&)> Set;
        int Number;
        const char* English;
        bool Dots;  // the text is followed by " ..."
    };

    void BuildMenus();
    void BuildTopPanel();
    void BuildGrid();
    void BuildStatusBar();
    void RegisterCaptions();
    QAction* AddCommand(QMenu* menu, int number, const char* english, const QKeySequence& shortcut = {},
                        bool dots = false);
    void FillChannelCombo();
    static int SplitterPosition(int panelIndex);
    void ApplyPanelWidths();
    void ApplyGridFont();
    void KeepOnScreen();
    void EnsureKeys();
    void LoadXgModel();
    // What the start leaves until the window was first painted, so that it
    // shows sooner; whatever needs it earlier does it on demand.
    void FinishStart();
    void ConnectGrid();
    void ApplyGridOptions();
    // The grid's mouse and key events; true when one was taken.
    bool GridEventFilter(QObject* watched, QEvent* event);
    bool restoringRow_ = false;  // a rebuild puts the current row back

    std::vector<CaptionText> captions_;
    std::array<int, 6> panelWidths_{};
    bool shown_ = false;
    bool painted_ = false;
    bool closed_ = false;
    STYLE_FINGERPRINT savedStyle_;
    // The hash of the add-on lists' bytes as the open read them.
    size_t openedAddOn_ = 0;
    // Off for a batch run: nobody is there to answer, and the command line
    // asks nothing.
    bool askSaveOnClose_ = true;
    bool hintsShown_ = true;
    // Telling a click on the current row from one that moved it.
    unsigned rowMoves_ = 0;
    unsigned rowMovesAtPress_ = 0;
    // A copy in either grid changes what Paste can do.
    TReleaseSubscription clipboardWatch_{EventClipboardChanged, [this] { EnablePaste(); }};

private:
    // Last, so it goes first: the filter leaves the controls before they go.
    TFilteredControls filtered_{*this};
};

extern TMain* Main;
TMain* GetMainForm();
// The style parts named by the markers of the loaded style.
STYLE_PARTS GetStyleParts();
