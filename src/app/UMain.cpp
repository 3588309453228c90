/*
 * The main window of the program and the options it shares with the rest of the program. The
 * constructor builds the menus, the top panel of lists, find controls and buttons, the header with
 * the event grid, and the status bar, in that order. It then registers this window's members as
 * the hosts the other layers reach, and FormCreate opens the settings. The first show runs
 * FormShow. The first paint queues FinishStart. Closing asks the CASM editors and then the open
 * style before FormClose saves and unloads. Every translatable text is recorded in captions_ when
 * it is made, so ApplyLanguage can set all of them again from the language file.
 */
#include "app/UMain.h"

#include "app/UFAbout.h"
#include "app/UFMessage.h"
#include "app/UFStyleStruct.h"
#include "app/UFUpgrade.h"
#include "casm/UFBrevanto.h"
#include "events/EventEditCommands.h"
#include "services/CakeIns.h"
#include "services/FastIni.h"
#include "services/File.h"
#include "services/Func.h"
#include "services/Lang.h"
#include "services/MidiColors.h"
#include "services/MidiControls.h"
#include "services/NameLookups.h"
#include "services/NttSettings.h"
#include "services/ReadPsr.h"
#include "services/WorkFolder.h"
#include "services/Xg.h"
#include "ui/DialogService.h"
#include "ui/EventGridDelegate.h"
#include "ui/EventGridModel.h"
#include "ui/FormPersist.h"
#include "ui/GridColumns.h"
#include "ui/UiFunc.h"
#include "ui/UserGuide.h"
#include "ui/WindowSettings.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include "ui/SysExToolHost.h"
#include "xg/UFEffectEdit.h"
#include "xg/UFXg.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QStandardItemModel>
#include <QStatusBar>
#include "ui/EventGridView.h"
#include "ui/SmallDialog.h"
#include <QTimer>
#include <QVBoxLayout>

#include <filesystem>

// The one main window: the first TMain constructed sets it and its own destructor clears it.
// GetStyleParts returns empty parts while it is null.
TMain* Main = nullptr;

// Program-wide options shared with other files. ResetMainGlobals puts back the same start values
// these initializers give.
std::string Language;
std::string File1, File2, File3, File4;
std::string InsFile;
bool ClearCasm = true;
bool DelConfirm = true;
bool DelNote = false;
bool BrevantoAdvanced = false;
bool OverWrite = true;
bool FontScale = true;
bool CmContrast = false;
bool AlignLeft = true;
int MidiOutDevice = -1;
int MidiInDevice = -1;
std::string NewCasmSectionName;

// Default colour of each style part; CasmColors starts from these and ResetMainGlobals restores
// them.
const std::array<int, StylePartCount> DefaultCasmColors = {
    0xFBFFEA, 0xEAFFEE, 0xEBFEFA, 0xF4FEEB, 0xF9F3DB, 0xAEFFE9, 0xC5F7FE, 0xC6EAFD, 0xC6E2FD,
    0xCAF3F9, 0xCDDEF5, 0xE6E8FF, 0xFFE6FB, 0xFEF1F7, 0xEECAF7, 0xEDD3E6, 0xFFDED9, 0xFFFAF2};
// Default colour of each MIDI channel by channel index; the first eight channels share one value.
const std::array<int, ChannelCount> DefaultChanColors = {
    0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF,
    0xC0F7FE, 0xC0EAFE, 0xC0DCFE, 0xC0CAFE, 0xE3C0FE, 0xFDC1ED, 0xFEC0C7, 0xCEFEC0};
// Default channel names, empty for the first eight channels. The constructor copies a name only
// into an entry of ChanNames that is still empty, so names set before it survive.
const std::array<const char*, ChannelCount> DefaultChanNames = {
    "", "", "", "", "", "", "", "", "RHYTM SUB", "RHYTM MAIN", "BASS", "CHORD1", "CHORD2", "PAD", "PHRASE1", "PHRASE2"};

// Working copies that the program changes; the Default arrays above are never written.
std::array<int, StylePartCount> CasmColors = DefaultCasmColors;
std::array<int, ChannelCount> ChanColors = DefaultChanColors;
std::array<std::string, ChannelCount> ChanNames;
int CurColor = 0x0000FF;

namespace {

// Window caption prefix, language text number 0; SetCaptionFile appends the open file's name to
// it.
const char* const kCaption = "DEV Azozu Rarere and Brevanto ... ";
// The user guide the program ships beside its binary.
const char* const kHelpFile = "Brevanto.html";

// Designed widths of the top panels Panel2 .. Panel7 and of the nine header sections.
const std::array<int, 6> kPanelWidths = {150, 150, 150, 190, 90, 100};
// Start widths of header sections 0..8 as set in BuildGrid. Entry 0 of the autosize shares below
// is never used, because FormResize passes only entries 1..8.
const std::array<int, 9> kHeaderWidths = {40, 37, 46, 41, 89, 48, 130, 133, 236};
// Proportions of header sections 1 .. 8 when "Autosize" is ticked.
const std::array<int, 9> kAutosizePercent = {0, 4, 4, 7, 10, 4, 20, 20, 31};
// Width of each status bar panel by panel index, read by BuildStatusBar.
const std::array<int, 7> kStatusWidths = {70, 70, 100, 120, 120, 110, 50};


}  // namespace

// Restores every global of this file to its start value, together with the event colours and the
// unsettled-MIDI-devices flag. ChanNames gets all sixteen default names, where its own initializer
// leaves them empty.
void ResetMainGlobals()
{
    Language.clear();
    File1.clear(), File2.clear(), File3.clear(), File4.clear();
    InsFile.clear();
    ClearCasm = true, DelConfirm = true, DelNote = false, BrevantoAdvanced = false;
    OverWrite = true, FontScale = true, CmContrast = false, AlignLeft = true;
    MidiOutDevice = -1, MidiInDevice = -1;
    MainMidiDevicesUnsettled = false;
    NewCasmSectionName.clear();
    ResetEventColors();
    CasmColors = DefaultCasmColors;
    ChanColors = DefaultChanColors;
    for (int i = 0; i < ChannelCount; ++i)
        ChanNames[i] = DefaultChanNames[i];
    CurColor = 0x0000FF;
}

TMain* GetMainForm()
{
    return Main;
}

// Collects the text of every item in the markers list and lets STYLE_PARTS decide which texts name
// a part. With no main window the parts stay as default-constructed.
STYLE_PARTS GetStyleParts()
{
    STYLE_PARTS parts;
    if (!Main)
        return parts;
    std::vector<std::string> names;
    for (int i = 0; i < Main->MarkersList->count(); ++i)
        names.push_back(Main->MarkersList->item(i)->text().toStdString());
    parts.FromStrings(names);
    return parts;
}

// Order matters throughout the constructor. Main is set first; the data and work folders are
// settled before any file is touched; BuildMenus creates GridPopup before BuildGrid connects it.
// BuildTopPanel creates TopPanel and ProgressPanel before BuildGrid lays them out.
// RegisterCaptions runs only after every widget it points to exists, and FormCreate reads the
// settings last.
TMain::TMain(const std::vector<std::string>& args, QWidget* parent) : QMainWindow(parent), Args(args)
{
    setObjectName("Main");
    if (!Main)
        Main = this;  // the handlers below may already need the owner of their messages
    // The event list must exist before BuildGrid, which hands it to the grid model.
    StyleEvents = std::make_unique<MIDI_EVENT_LIST>();
    for (int i = 0; i < ChannelCount; ++i)
        if (ChanNames[i].empty())
            ChanNames[i] = DefaultChanNames[i];

    // The data folder, before anything reads or writes a file, and this
    // copy's working folder in it: another copy's style never reaches ours.
    SettleDataFolder(args);
    SettleWorkFolder();
    // The help page in the current folder if it is there, else the one beside the executable;
    // FormShow may later replace it with a .hlp file.
    SetGuideFile(FileExists(kHelpFile) ? std::string(kHelpFile) : GetExeFolder() + kHelpFile);
    qApp->installEventFilter(new TGuideKey(this));
    setAcceptDrops(true);

    resize(1000, 680);
    BuildMenus();
    BuildTopPanel();
    BuildGrid();
    BuildStatusBar();
    RegisterCaptions();
    // A one-second tick that drives Timer1Tick for the external MIDI watch and the update
    // countdown.
    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TMain::Timer1Tick);
    Timer1->start();
    ConnectCasmCommands();
    ConnectStyleStructCommands();
    RememberOpenedAddOn();
    filtered_.Watch(qApp);  // the hint switch acts on the window's tool tips

    // Each hook set here is cleared by the destructor, but only while it still points at this
    // window's member.
    SkinManager.SetSkinDir(GetExeFolder() + "Skins/");
    SetSkinManager(&SkinManager);
    // The windows of the other layers read the options through this object.
    SetWindowSettings(&WindowOptions);
    SetCasmHost(&CasmWindowsHost);
    SetSysExTools(&XgTools);
    SetXgHost(&XgTools);
    SetXgWindows(&XgEffectsWindows);
    FormCreate();
}

// Each global hook is reset to null only when it still refers to this window's object, so a hook
// another owner has set since is left alone. Main is cleared only if it is this window.
TMain::~TMain()
{
    filtered_.Release();
    if (GetSkinManager() == &SkinManager)
        SetSkinManager(nullptr);
    if (&WindowSettings() == &WindowOptions)
        SetWindowSettings(nullptr);
    if (&CasmHost() == &CasmWindowsHost)
        SetCasmHost(nullptr);
    if (&SysExTools() == &XgTools)
        SetSysExTools(nullptr);
    if (&XgHost() == &XgTools)
        SetXgHost(nullptr);
    if (&XgWindows() == &XgEffectsWindows)
        SetXgWindows(nullptr);
    if (Main == this)
        Main = nullptr;
}

// Makes a menu command whose text comes from language text number and English fallback, with "
// ..." appended when dots is set. The command starts disabled. A setter for the text is stored in
// captions_, so ApplyLanguage can re-text it and re-append the dots.
QAction* TMain::AddCommand(QMenu* menu, int number, const char* english, const QKeySequence& shortcut, bool dots)
{
    QString caption = LangQ(number, english);
    if (dots)
        caption += " ...";
    QAction* action = menu->addAction(caption);
    action->setShortcut(shortcut);
    // The commands arrive with the windows and the open pipeline that carry
    // them out; until then they show but do nothing.
    action->setEnabled(false);
    captions_.push_back({[action](const QString& text) { action->setText(text); }, number, english, dots});
    return action;
}

// Only Open, Import, Setup, Exit, the help commands, Check update, About and the grid's Autosize
// are enabled here. All other commands wait for the code that connects them.
void TMain::BuildMenus()
{
    QMenuBar* bar = menuBar();
    mFile = bar->addMenu(LangQ(1, "&File"));
    mOpen = AddCommand(mFile, 2, "&Open...", QKeySequence("Ctrl+O"));
    mOpen->setEnabled(true);
    connect(mOpen, &QAction::triggered, this, &TMain::mOpenClick);
    mSaveas = AddCommand(mFile, 3, "&Save as ...", QKeySequence("Ctrl+W"));
    connect(mSaveas, &QAction::triggered, this, &TMain::mSaveasClick);
    mExport = AddCommand(mFile, 4, "&Export to ...", QKeySequence("Ctrl+T"));
    connect(mExport, &QAction::triggered, this, &TMain::mExportClick);
    mImport = AddCommand(mFile, 5, "&Import from ...", QKeySequence("Ctrl+I"));
    mImport->setEnabled(true);
    connect(mImport, &QAction::triggered, this, &TMain::mImportClick);
    mSetup = AddCommand(mFile, 6, "Set&up", QKeySequence("F10"));
    mSetup->setEnabled(true);
    connect(mSetup, &QAction::triggered, this, &TMain::mSetupClick);
    mExit = AddCommand(mFile, 7, "E&xit");
    mExit->setEnabled(true);
    connect(mExit, &QAction::triggered, this, &TMain::mExitClick);

    mEdit = bar->addMenu(LangQ(8, "&Edit"));
    // Edit MIDI in external DAW gets no handler in this file and stays disabled here.
    mEditMIDI = AddCommand(mEdit, 569, "Edit MIDI in external DAW");
    QMenu* select = mSelectMenu = mEdit->addMenu(LangQ(9, "Select"));
    mSelEvents = AddCommand(select, 22, "Events ...", QKeySequence("Ctrl+E"));
    mSelSection = AddCommand(select, 23, "Section");
    mSelAll = AddCommand(select, 24, "All");
    // Added directly rather than through AddCommand, so it has no language number and keeps its
    // English text after ApplyLanguage.
    mControlChange = select->addAction("Control Change ...");
    mControlChange->setEnabled(false);
    QMenu* unselect = mUnselectMenu = mEdit->addMenu(LangQ(10, "Unselect"));
    // The Unselect submenu reuses text numbers 23 and 24 of the Select submenu, so both show the
    // same translated words.
    mUnselSection = AddCommand(unselect, 23, "Section", QKeySequence("Ctrl+Alt+S"));
    mUnselAll = AddCommand(unselect, 24, "All", QKeySequence("Ctrl+Alt+A"));
    mTextSearch = AddCommand(mEdit, 436, "Text search ...", QKeySequence("Ctrl+F"));
    mEdit->addSeparator();
    mInsertEvent = AddCommand(mEdit, 11, "&Insert new MIDI Event ...");
    mEditEvent = AddCommand(mEdit, 12, "&Edit Event ...");
    mEditTick = AddCommand(mEdit, 13, "Edit &Tick+ ...");
    mEditChannel = AddCommand(mEdit, 14, "Edit &Channel ...");
    mTranspose = AddCommand(mEdit, 15, "Tr&anspose ...");
    mRemoveBank = AddCommand(mEdit, 34, "Remove Bank Events (GM only)", QKeySequence("F8"));
    mRemoveDisabledSysex = AddCommand(mEdit, 617, "Remove disabled SysEx");
    mEdit->addSeparator();
    mCut = AddCommand(mEdit, 16, "C&ut");
    mCopy = AddCommand(mEdit, 17, "C&opy");
    mPaste = AddCommand(mEdit, 18, "&Paste");
    mDelete = AddCommand(mEdit, 19, "&Delete");
    mMoveUp = AddCommand(mEdit, 20, "Move &Up");
    mMoveDown = AddCommand(mEdit, 21, "Move D&own");
    mEdit->addSeparator();
    mCheckNoteEvents = AddCommand(mEdit, 427, "Check Note Events ...");
    mReplaceNoteOn = AddCommand(mEdit, 728, "Replace Note On events with zero velocity by Note Off events");
    // The dots flag makes these captions end in " ..." after every language change as well.
    pmSaveSelectedFile = AddCommand(mEdit, 685, "Save selected to file", {}, true);
    pmInsertfromfile = AddCommand(mEdit, 686, "Insert from file", {}, true);

    mView = bar->addMenu(LangQ(25, "&View"));
    mBrevanto = AddCommand(mView, 26, "Brevanto", QKeySequence("F9"));
    mCASMHex = AddCommand(mView, 27, "CASM &Hex data");
    mStyleStruct = AddCommand(mView, 565, "Style structure ...", QKeySequence("Ctrl+S"));
    mXGEffects = AddCommand(mView, 618, "XG Effects", QKeySequence("F5"), true);
    ConnectCommand(mXGEffects, &TMain::mXGEffectsClick);
    mSysEx = AddCommand(mView, 619, "SysEx messages", QKeySequence("F6"), true);
    ConnectCommand(mSysEx, &TMain::mSysExClick);
    mInstruments = AddCommand(mView, 28, "&Instruments ...", QKeySequence("F7"));
    mPlayer = AddCommand(mView, 29, "&Player ...", QKeySequence("Ctrl+P"));

    mCreate = bar->addMenu(LangQ(31, "&Create"));
    mCreateCASM = AddCommand(mCreate, 32, "Create CASM &section", QKeySequence("F4"));
    mSFF2toSFF1 = AddCommand(mCreate, 550, "Convert SFF2 > SFF1");
    mSFF1toSFF2 = AddCommand(mCreate, 551, "Convert SFF1 > SFF2");
    connect(mCreateCASM, &QAction::triggered, this, &TMain::mCreateCASMClick);
    connect(mSFF2toSFF1, &QAction::triggered, this, &TMain::mSFF2toSFF1Click);
    connect(mSFF1toSFF2, &QAction::triggered, this, &TMain::mSFF1toSFF2Click);

    mHelp = bar->addMenu(LangQ(35, "&Help"));
    mContents = AddCommand(mHelp, 36, "&Contents ...", QKeySequence("F1"));
    mContents->setEnabled(true);
    connect(mContents, &QAction::triggered, this, &TMain::mContentsClick);
    mVideo = AddCommand(mHelp, 724, "Video", {}, true);
    mVideo->setEnabled(true);
    connect(mVideo, &QAction::triggered, this, &TMain::mVideoClick);
    mCheckUpdate = AddCommand(mHelp, 465, "Check update ...");
    mCheckUpdate->setEnabled(true);
    connect(mCheckUpdate, &QAction::triggered, this, &TMain::mCheckUpdateClick);
    mAbout = AddCommand(mHelp, 37, "&About ...");
    mAbout->setEnabled(true);
    connect(mAbout, &QAction::triggered, this, &TMain::mAboutClick);

    // The event grid's pop-up menu.
    GridPopup = new QMenu(this);
    // Commands of the grid's right-click menu, shown by the context-menu handler set up in
    // BuildGrid.
    pmSelectUnselect = AddCommand(GridPopup, 189, "Select/Unselect", QKeySequence("Ins"));
    pmSelEvents = AddCommand(GridPopup, 197, "Select Events ...");
    pmSelSect = AddCommand(GridPopup, 198, "Select section");
    pmSelectAll = AddCommand(GridPopup, 199, "Select all");
    pmUnSelSect = AddCommand(GridPopup, 193, "Unselect section");
    pmUnselectAll = AddCommand(GridPopup, 200, "Unselect all");
    GridPopup->addSeparator();
    pmEdit = AddCommand(GridPopup, 12, "&Edit Event ...");
    pmInsert = AddCommand(GridPopup, 11, "&Insert new MIDI Event...");
    pmEditTick = AddCommand(GridPopup, 13, "Edit Tick+ ...");
    GridPopup->addSeparator();
    pmCut = AddCommand(GridPopup, 16, "C&ut", QKeySequence("Ctrl+X"));
    pmCopy = AddCommand(GridPopup, 17, "&Copy", QKeySequence("Ctrl+C"));
    pmPaste = AddCommand(GridPopup, 18, "&Paste", QKeySequence("Ctrl+V"));
    pmDelete = AddCommand(GridPopup, 19, "&Delete", QKeySequence("Del"));
    pmMoveUp = AddCommand(GridPopup, 20, "Move &Up", QKeySequence("Ctrl+U"));
    pmMoveDown = AddCommand(GridPopup, 21, "Move &Down", QKeySequence("Ctrl+D"));
    GridPopup->addSeparator();
    pmUseColor = AddCommand(GridPopup, 201, "Use &color mapping");
    pmGradient = AddCommand(GridPopup, 439, "Gradient");
    pmFont = AddCommand(GridPopup, 395, "Font");
    pmAutosize = AddCommand(GridPopup, 440, "Autosize");
    pmAlignLeft = AddCommand(GridPopup, 717, "Left alignment");
    // Only these four popup commands are on/off ticks.
    for (QAction* tick : {pmUseColor, pmGradient, pmAutosize, pmAlignLeft})
        tick->setCheckable(true);
    // Autosize only changes how the columns follow the window, which is here.
    pmAutosize->setEnabled(true);
    // Stores the new state in the settings when they are open, then redoes the column sizes at
    // once and repaints the grid.
    connect(pmAutosize, &QAction::triggered, this, [this](bool on) {
        if (SettingsIni)
            SettingsIni->WriteBool("Main", "AutoSize", on);
        FormResize();
        EventGrid->viewport()->update();
    });
}

// The texts besides the commands that a language file may replace.
void TMain::RegisterCaptions()
{
    // Each helper captures a widget pointer in captions_, so it may run only after BuildTopPanel
    // has created these widgets. The widgets must also live as long as captions_ is used.
    auto menu = [this](QMenu* m, int number, const char* english) {
        captions_.push_back({[m](const QString& t) { m->setTitle(t); }, number, english, false});
    };
    menu(mFile, 1, "&File");
    menu(mEdit, 8, "&Edit");
    menu(mSelectMenu, 9, "Select");
    menu(mUnselectMenu, 10, "Unselect");
    menu(mView, 25, "&View");
    menu(mCreate, 31, "&Create");
    menu(mHelp, 35, "&Help");
    auto label = [this](QLabel* l, int number, const char* english) {
        captions_.push_back({[l](const QString& t) { l->setText(t); }, number, english, false});
    };
    label(MarkersHeading, 38, "Markers");
    label(ChannelsHeading, 39, "MIDI Channels");
    label(TextsHeading, 40, "Texts");
    label(FindHeading, 41, "Find");
    auto button = [this](QPushButton* b, int number, const char* english) {
        captions_.push_back({[b](const QString& t) { b->setText(t); }, number, english, false});
    };
    button(NextButton, 42, "&Next");
    button(EditButton, 43, "Edit");
    button(InsertButton, 44, "Insert");
    button(DeleteButton, 45, "Delete");
    button(UpButton, 46, "Up");
    button(DownButton, 47, "Down");
    button(CasmButton, 48, "CASM");
    button(StructureButton, 566, "Structure");
    auto hint = [this](QWidget* w, int number, const char* english) {
        captions_.push_back({[w](const QString& t) { w->setToolTip(t); }, number, english, false});
    };
    hint(MarkersList, 497, "Markers in file");
    hint(ChannelsList, 498, "Channels in marker section");
    hint(TextsList, 499, "No marker texts in file");
    // Combo item i takes language text number 51 + i, e.g. item 3 takes 54. The combo's first
    // sixteen items must be FindKindNames in the order BuildTopPanel added them.
    for (int i = 0; i < 16; ++i) {
        QComboBox* combo = FindKindCombo;
        captions_.push_back({[combo, i](const QString& t) { combo->setItemText(i, t); }, 51 + i,
                             FindKindNames[i], false});
    }
}

// The panel lies inside a splitter, with each panel's designed width held in panelWidths_ by panel
// index. The top panel's height is fixed at 150.
void TMain::BuildTopPanel()
{
    TopPanel = new QWidget;
    TopPanel->setObjectName("TopPanel");
    TopSplitter = new QSplitter(Qt::Horizontal, TopPanel);
    TopSplitter->setChildrenCollapsible(false);

    // Builds a panel with a heading over a list that takes the spare height. The label and list
    // are returned through the reference parameters, which is how the member pointers get set.
    auto makeListPanel = [this](const char* name, int number, const char* heading, QLabel*& label,
                                QListWidget*& list, int hintNumber, const char* hint) {
        auto* panel = new QWidget;
        panel->setObjectName(name);
        label = new QLabel(LangQ(number, heading), panel);
        list = new QListWidget(panel);
        list->setToolTip(LangQ(hintNumber, hint));
        auto* layout = new QVBoxLayout(panel);
        layout->setContentsMargins(2, 2, 2, 2);
        layout->addWidget(label);
        layout->addWidget(list, 1);
        return panel;
    };
    Panels[0] = makeListPanel("Panel2", 38, "Markers", MarkersHeading, MarkersList, 497, "Markers in file");
    Panels[1] = makeListPanel("Panel3", 40, "Texts", TextsHeading, TextsList, 499, "No marker texts in file");
    Panels[2] = makeListPanel("Panel4", 39, "MIDI Channels", ChannelsHeading, ChannelsList, 498,
                              "Channels in marker section");
    MarkersList->setObjectName("MarkersList");
    TextsList->setObjectName("TextsList");
    ChannelsList->setObjectName("ChannelsList");

    FindGroup = new QWidget;
    FindGroup->setObjectName("Panel5");
    FindHeading = new QLabel(LangQ(41, "Find"), FindGroup);
    FindKindCombo = new QComboBox(FindGroup);
    FindKindCombo->setObjectName("FindKindCombo");
    for (const char* item : FindKindNames)
        FindKindCombo->addItem(item);
    FindChanCombo = new QComboBox(FindGroup);
    FindChanCombo->setObjectName("FindChanCombo");
    // The channel items are filled by FillChannelCombo, which ApplyLanguage calls again to re-text
    // them.
    FillChannelCombo();
    NextButton = new QPushButton(LangQ(42, "&Next"), FindGroup);
    auto* findLayout = new QVBoxLayout(FindGroup);
    findLayout->setContentsMargins(2, 2, 2, 2);
    findLayout->addWidget(FindHeading);
    findLayout->addWidget(FindKindCombo);
    findLayout->addWidget(FindChanCombo);
    findLayout->addWidget(NextButton);
    findLayout->addStretch(1);
    Panels[3] = FindGroup;

    // Reparents each button onto the new panel and stacks them at the top, with a stretch
    // underneath.
    auto makeButtonPanel = [](const char* name, std::initializer_list<QPushButton*> buttons) {
        auto* panel = new QWidget;
        panel->setObjectName(name);
        auto* layout = new QVBoxLayout(panel);
        layout->setContentsMargins(2, 2, 2, 2);
        for (QPushButton* button : buttons) {
            button->setParent(panel);
            layout->addWidget(button);
        }
        layout->addStretch(1);
        return panel;
    };
    EditButton = new QPushButton(LangQ(43, "Edit"));
    InsertButton = new QPushButton(LangQ(44, "Insert"));
    DeleteButton = new QPushButton(LangQ(45, "Delete"));
    UpButton = new QPushButton(LangQ(46, "Up"));
    DownButton = new QPushButton(LangQ(47, "Down"));
    StructureButton = new QPushButton(LangQ(566, "Structure"));
    Panels[4] = makeButtonPanel("Panel6", {EditButton, InsertButton, DeleteButton});
    Panels[5] = makeButtonPanel("Panel7", {UpButton, DownButton, StructureButton});
    CasmButton = new QPushButton(LangQ(48, "CASM"));
    // A fixed text with no language number, so language changes leave it as it is.
    Casm2Button = new QPushButton(" CASM 2");
    QWidget* casmPanel = makeButtonPanel("CasmPanel", {CasmButton, Casm2Button});
    // The buttons' commands arrive with the grid editing, the style structure
    // window and the CASM editors; the CASM buttons stay off until a CASM is loaded.
    for (QPushButton* button : {NextButton, EditButton, InsertButton, DeleteButton, UpButton, DownButton,
                                StructureButton, CasmButton, Casm2Button})
        button->setEnabled(false);

    // Left to right: Markers, MIDI Channels, Texts, Find, edit and move buttons.
    for (QWidget* panel : {Panels[0], Panels[2], Panels[1], Panels[3], Panels[4], Panels[5], casmPanel})
        TopSplitter->addWidget(panel);
    // Only the last splitter slot, the CASM buttons' panel, grows or shrinks with the window; the
    // others keep their widths.
    for (int i = 0; i < TopSplitter->count() - 1; ++i)
        TopSplitter->setStretchFactor(i, 0);
    TopSplitter->setStretchFactor(TopSplitter->count() - 1, 1);
    for (int i = 0; i < 6; ++i)
        panelWidths_[i] = kPanelWidths[i];
    ApplyPanelWidths();
    // Copies each dragged width back to its panel index, so PanelWidth reports what the user set.
    connect(TopSplitter, &QSplitter::splitterMoved, this, [this] {
        QList<int> sizes = TopSplitter->sizes();
        for (int i = 0; i < 6; ++i)
            panelWidths_[i] = sizes[SplitterPosition(i)];
    });

    ProgressPanel = new QProgressBar;
    ProgressPanel->setVisible(false);

    auto* layout = new QVBoxLayout(TopPanel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(TopSplitter);
    TopPanel->setFixedHeight(150);
}

// Maps a panel index to its splitter slot. Panels[1] (Texts) is the third slot and Panels[2] (MIDI
// Channels) the second, because the splitter receives them in that order.
int TMain::SplitterPosition(int panelIndex)
{
    // Panel2, Panel3, Panel4 stand in the splitter as Markers, Texts second from MIDI Channels.
    static const std::array<int, 6> positions = {0, 2, 1, 3, 4, 5};
    return positions[panelIndex];
}

// Builds the size list in slot order, picking for each slot the panel that SplitterPosition puts
// there. The CASM panel in the seventh slot is given 100. With the designed widths the list is
// 150, 150, 150, 190, 90, 100, 100.
void TMain::ApplyPanelWidths()
{
    QList<int> sizes;
    for (int pos = 0; pos < 6; ++pos)
        for (int i = 0; i < 6; ++i)
            if (SplitterPosition(i) == pos)
                sizes << panelWidths_[i];
    sizes << 100;
    TopSplitter->setSizes(sizes);
}

int TMain::PanelWidth(int index) const
{
    return panelWidths_[index];
}

// The index is a panel index 0..5, not a splitter slot; the width takes effect at once.
void TMain::SetPanelWidth(int index, int width)
{
    panelWidths_[index] = width;
    ApplyPanelWidths();
}

// Item 0 is Any and items 1..16 are the channels, so an item's index equals its channel number.
// The selected index is kept across a refill. The first fill, with no selection (-1), selects Any.
void TMain::FillChannelCombo()
{
    int index = FindChanCombo->currentIndex();
    FindChanCombo->clear();
    FindChanCombo->addItem(LangQ(49, "Any"));
    for (int channel = 1; channel <= ChannelCount; ++channel)
        FindChanCombo->addItem(LangQ(50, "Chan") + QString::number(channel));
    FindChanCombo->setCurrentIndex(index < 0 ? 0 : index);
}

// The header is a separate view over an empty nine-column model; LayoutColumns copies the captions
// into it from the grid model. Its resizes reach the column layout in two ways: through the event
// filter, which runs FormResize, and through sectionResized.
void TMain::BuildGrid()
{
    auto* captions = new QStandardItemModel(0, 9, this);
    Header = new QHeaderView(Qt::Horizontal);
    Header->setObjectName("HeaderControl1");
    Header->setModel(captions);
    Header->setSectionsClickable(false);
    Header->setMinimumSectionSize(4);
    for (int i = 0; i < 9; ++i)
        Header->resizeSection(i, kHeaderWidths[i]);
    Header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    Header->setFixedHeight(Header->fontMetrics().height() + 8);
    filtered_.Watch(Header);  // its resizes run the column layout
    connect(Header, &QHeaderView::sectionResized, this, [this] { LayoutColumns(); });

    EventGrid = new TEventGridView;
    EventGrid->setObjectName("EventGrid");
    GridModel = new TEventGridModel(StyleEvents.get(), this);
    EventGrid->setModel(GridModel);
    GridDelegate = new TEventGridDelegate(EventGrid);
    EventGrid->setItemDelegate(GridDelegate);
    SetUpEventGridView(EventGrid);
    EventGrid->setRowHeight(20);
    EventGrid->setPalette([] {
        QPalette grey;
        grey.setColor(QPalette::Base, QColor(0xC0, 0xC0, 0xC0));
        return grey;
    }());
    connect(EventGrid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { GridPopup->popup(EventGrid->viewport()->mapToGlobal(at)); });
    ConnectGrid();
    ConnectEditCommands();
    ConnectBulkCommands();
    ConnectWindowCommands();
    ConnectToolCommands();
    // Must follow the Connect calls, which decide which commands get handlers.
    EnableEventCommands();  // the connections above enable their commands

    auto* central = new QWidget;
    central->setObjectName("CentralArea");
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(TopPanel);
    layout->addWidget(ProgressPanel);
    layout->addWidget(Header);
    // The grid alone takes the spare height below the fixed top panel, the progress bar and the
    // header.
    layout->addWidget(EventGrid, 1);
    setCentralWidget(central);
    LayoutColumns();
}

void TMain::BuildStatusBar()
{
    // Panel 3 carries the messages of reading a file.
    for (size_t i = 0; i < StatusPanels.size(); ++i)
        StatusPanels[i] = AddStatusPanel(*statusBar(), int(i), kStatusWidths[i], i == 3);
}

// Opens the settings, and every later SettingsIni read depends on this. The screen scaling runs
// only when FontScale is off. Controller names are loaded before the name lookup that reads them
// is installed.
void TMain::FormCreate()
{
    OpenSettings("Brevanto.ini");
    LoadSkinSettings();
    setWindowTitle(LangQ(0, kCaption));
    pmAutosize->setChecked(SettingsIni->ReadBool("Main", "AutoSize", true));
    FontScale = SettingsIni->ReadBool("Main", "FontScale", true);
    if (!FontScale)
        ScaleByScreen(*this);
    CmContrast = SettingsIni->ReadBool("SETUP", "CmContrast", false);
    LoadNttConversion();
    LoadXgModel();
    MidiControllers.Load();
    InstallMidiNameLookup();  // the event texts name controllers and instruments from here on
}

// The name is kept so that ApplyLanguage can rebuild the caption in the new language.
void TMain::SetCaptionFile(const std::string& fileName)
{
    CaptionFileName = fileName;
    setWindowTitle(LangQ(0, kCaption) + QString::fromStdString(fileName));
    // The windows that name the style name the same file.
    if (FormStyleStruct)
        FormStyleStruct->ShowCaption();
    if (FormBrevanto)
        FormBrevanto->SetStatusText2(QString::fromStdString(fileName));
}

// Runs at start and again on each XG reload. The save question is asked through the window
// settings with no owner window.
void TMain::LoadXgModel()
{
    // Missing definition files are reported in a box without owner; start-up
    // goes on without them.
    InstallXgLookup();
    XgData.AskSaveOverUnreadFile = [](const std::string& text, const std::string& title) {
        return WindowSettings().YesNoDialog(nullptr, text, title);
    };
    XgData.Load([](const std::string& text, const std::string& title) { ShowErrorMessage(nullptr, text, title); });
}

// FormShow runs only on the first show, guarded by shown_.
void TMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

// The language file is looked for beside the executable and is applied only when a name is set and
// the file exists. The status bar is made as tall as the text "Yy" plus 5 pixels.
void TMain::FormShow()
{
    LoadSettings();
    LanguageFileName = GetExeFolder() + Language;
    UseLanguage = !Language.empty() && FileExists(LanguageFileName);
    if (UseLanguage)
        ApplyLanguage();
    CakeIns.FileName = InsFile;
    FillRecentMenu();
    QFontMetrics metrics(statusBar()->font());
    FitStatusBarHeight(*statusBar(), metrics.boundingRect("Yy").height() + 5);
    // A .hlp guide in the current folder, then one in its Help subfolder, replaces the HTML guide
    // chosen in the constructor.
    if (FileExists("Brevanto.hlp"))
        SetGuideFile("Brevanto.hlp");
    else if (FileExists("Help/Brevanto.hlp"))
        SetGuideFile("Help/Brevanto.hlp");
    // A batch conversion whose MIDI part could not be written ends the show
    // here; the window is closing.
    if (!ReadCommandLine())
        return;
    // Starts a ten-second countdown from now; Timer1Tick checks for an update when it runs out.
    if (SettingsIni->ReadBool("SETUP", "AutoUpdate", false)) {
        UpdateCountdown = 10;
        UpdateCountdownTick = GetTickCountMs();
    }
    SetHintsShown(SettingsIni->ReadBool("SETUP", "ShowHints", true));
    ApplyGridColors();
    // Reopens the structure window when FormClose recorded it as open.
    if (SettingsIni->ReadBool("Main", "StyleStruct", false))
        mStyleStructClick();
}

// On the first paint only, FinishStart is queued with a zero timer. It therefore runs after the
// paint has returned, once the window is on screen.
bool TMain::event(QEvent* event)
{
    const bool handled = QMainWindow::event(event);
    if (event->type() == QEvent::Paint && !painted_) {
        painted_ = true;
        QTimer::singleShot(0, this, &TMain::FinishStart);
    }
    return handled;
}

void TMain::FinishStart()
{
    SettleMainMidiDevices();
}

// closed_ makes sure the questions and FormClose run once. A later close goes straight to the base
// handler. If either question is refused, the event is ignored and the window stays open.
void TMain::closeEvent(QCloseEvent* event)
{
    if (!closed_) {
        // The CASM editors ask first: what they save goes into the style
        // that the question after them is about.
        if (!CloseCasmEditors() || !ReleaseStyleBeforeClose()) {
            event->ignore();
            return;
        }
        closed_ = true;
        FormClose();
    }
    QMainWindow::closeEvent(event);
}

// With no settings open nothing is saved or closed here. CloseSettings comes after every write and
// before UnloadLanguage, which comes last.
void TMain::FormClose()
{
    if (!SettingsIni)
        return;
    // The structure window is reopened at the next start when it is open now.
    SettingsIni->WriteBool("Main", "StyleStruct", FormStyleStruct != nullptr);
    if (FormStyleStruct)
        FormStyleStruct->close();
    SettingsIni->WriteBool("Main", "FontScale", FontScale);
    SaveSkinSettings();
    SaveSettings();
    EnsureKeys();
    CloseXgWindow();
    // Its questions run now, while the settings and the model are there.
    CloseSysExWindow();
    XgData.Close();
    MidiControllers.Unload();
    CloseSettings();
    UnloadLanguage();
}

// Does nothing unless Autosize is ticked. Sections 1..8 share the header's width less 55 pixels by
// the percentages, which add up to 100; section 0 keeps its width. The grid columns then follow
// the header.
void TMain::FormResize()
{
    if (!pmAutosize->isChecked())
        return;
    SizeSectionsByShare(*Header, Header->width() - 55, 1,
                        std::vector<int>(kAutosizePercent.begin() + 1, kAutosizePercent.end()));
    LayoutColumns();
}

// Checked in turn: search keys, then the grid's own filter. A header resize runs FormResize but
// still passes the event on. Last, tool tips of any widget are swallowed while hints are off.
bool TMain::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && PreviewSearchKey(watched, static_cast<QKeyEvent*>(event)))
        return true;
    if (GridEventFilter(watched, event))
        return true;
    if (watched == Header && event->type() == QEvent::Resize)
        FormResize();
    // "Show hints" is the program's: with it off no window shows tool tips,
    // the tool windows of the other layers included.
    if (event->type() == QEvent::ToolTip && !hintsShown_ && qobject_cast<QWidget*>(watched))
        return true;
    return QMainWindow::eventFilter(watched, event);
}

// Copies the grid model's nine captions into the header model, then sizes each grid column from
// its header section. For example, a 40-pixel first section with a 2-pixel grid frame gives a
// 38-pixel column; the width never goes below 0.
void TMain::LayoutColumns()
{
    auto* captions = static_cast<QStandardItemModel*>(Header->model());
    for (int i = 0; i < 9; ++i)
        captions->setHeaderData(i, Qt::Horizontal, GridModel->headerData(i, Qt::Horizontal));
    // The grid's lines lie inside its columns, so a column is as wide as its
    // header section; the first one gives up the grid's frame.
    for (int i = 0; i < 9; ++i)
        EventGrid->setColumnWidth(i, std::max(0, Header->sectionSize(i) - (i == 0 ? EventGrid->frameWidth() : 0)));
}

// Switches whole top-level menus and the top panel. The grid and its right-click menu are not
// affected.
void TMain::SetMenusEnabled(bool enabled)
{
    for (QMenu* menu : {mFile, mEdit, mView, mCreate, mHelp})
        menu->menuAction()->setEnabled(enabled);
    TopPanel->setEnabled(enabled);
}

void TMain::SetHintsShown(bool on)
{
    hintsShown_ = on;
}

// Loads the language, rebuilds the caption, then re-texts every registered caption, adding " ..."
// again where it was flagged. The channel combo and header captions are rebuilt as well.
void TMain::ApplyLanguage()
{
    LoadLanguage();
    // The file the caption names stays named in the new language.
    SetCaptionFile(CaptionFileName);
    for (const CaptionText& c : captions_) {
        QString caption = LangQ(c.Number, c.English);
        c.Set(c.Dots ? caption + " ..." : caption);
    }
    FillChannelCombo();
    LayoutColumns();
}

// These Post functions queue the call, so it runs after the current event has returned, not inside
// it.
void TMain::PostApplyStoredColumns()
{
    QMetaObject::invokeMethod(this, &TMain::ApplyStoredColumns, Qt::QueuedConnection);
}

void TMain::PostCasmSaved()
{
    QMetaObject::invokeMethod(this, &TMain::OnCasmSaved, Qt::QueuedConnection);
}

void TMain::PostXgReload(int lParam)
{
    // lParam is carried to OnXgReload, where 1 asks for the XG window to be shown after the
    // reload.
    QMetaObject::invokeMethod(this, [this, lParam] { OnXgReload(lParam); }, Qt::QueuedConnection);
}

// Only sections 1..8 are restored, and a stored width of 0 leaves that section as it is. Section 0
// is never changed. The grid then goes to row 0.
void TMain::ApplyStoredColumns()
{
    for (int i = 1; i <= 8; ++i)
        if (StoredColumnWidths[i] != 0)
            Header->resizeSection(i, StoredColumnWidths[i]);
    LayoutColumns();
    SetEventGridRow(0);
}


void TMain::OnXgReload(int lParam)
{
    // A window closed while the main window closed may still post a reload.
    if (closed_)
        return;
    // The SysEx message window (after its questions) and the defaults viewer
    // point into the model that the reload replaces.
    CloseXgModelViews();
    // The XG effects window shows the model's objects: it goes before the
    // reload and comes back on the new model.
    const bool hadXgWindow = FormXg != nullptr;
    CloseXgWindow();
    // So is the effect definition editor: it edits an effect of the old
    // model in place, and may save it first.
    CloseEffectEditor();
    LoadXgModel();
    // The grid keeps the SysEx names it worked out; they follow the new model.
    RefreshEventGrid();
    // The window reopens when the caller asked for it with 1 or when it was open before the
    // reload.
    if (lParam == 1 || hadXgWindow)
        ShowXgWindowFor(this);
}

// Any drag carrying URLs is accepted at entry; OnDropFiles decides whether the drop is taken.
void TMain::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TMain::dropEvent(QDropEvent* event)
{
    QStringList files;
    // A URL that is not a local file becomes an empty name, which OnDropFiles refuses.
    for (const QUrl& url : event->mimeData()->urls())
        files << (url.isLocalFile() ? url.toLocalFile() : QString());
    if (OnDropFiles(files))
        event->acceptProposedAction();
}

// Takes exactly one existing file, and only after the open style has been released; a refusal
// there leaves the drop untaken.
bool TMain::OnDropFiles(const QStringList& files)
{
    if (files.size() != 1 || files[0].isEmpty())
        return false;
    std::string name = files[0].toStdString();
    if (!FileExists(name))
        return false;
    if (!ReleaseUnsavedStyle())
        return false;
    OpenStyleFile(name);  // a file that cannot be read is told why, and the drop is taken
    return true;
}

// The external MIDI watch runs on every tick, whether or not a countdown is running.
void TMain::Timer1Tick()
{
    WatchExternalMidi();
    if (UpdateCountdown <= 0)
        return;
    // The countdown counts the seconds of the clock, not the timer's ticks:
    // a tick that comes late (a busy start) or twice in a second neither
    // delays nor hurries the check.
    const uint32_t now = GetTickCountMs();
    // Whole seconds are consumed and the remainder is kept. With 10 left and 2300 ms since the
    // last mark, the count drops to 8 and the mark moves on by 2000 ms, so the 300 ms carry over
    // to the next tick.
    while (UpdateCountdown > 0 && now - UpdateCountdownTick >= 1000) {
        --UpdateCountdown;
        UpdateCountdownTick += 1000;
    }
    // The countdown reaches 0 only once. After that the early return above stops further automatic
    // checks.
    if (UpdateCountdown == 0)
        CheckForUpdate(this, true);
}

void TMain::mCheckUpdateClick()
{
    // A pending automatic check is cancelled, so the update check does not run twice.
    UpdateCountdown = 0;
    CheckForUpdate(this, false);
}

void TMain::mExitClick()
{
    // Exit is ignored while a file is being read.
    if (!Reading)
        close();
}

void TMain::mAboutClick()
{
    // FormAbout points at the dialog only while it runs modally; it is deleted and the pointer
    // cleared when it returns.
    auto* about = new TFormAbout(this);
    FormAbout = about;
    Dialogs().ExecModal(*about);
    delete about;
    FormAbout = nullptr;
}
