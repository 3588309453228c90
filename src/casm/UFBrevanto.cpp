/*
 * Edits the Ctab rows of a CASM file in a table window. LoadCasmFile hands the rows to CtabRows,
 * which owns them; rowAtGrid_ maps each 1-based grid row to one of them according to SortMode, and
 * CellText and CellColors answer per grid row. A side panel shows the current row, and the panel,
 * the double-click popups and the dialogs all write through the SetRow* setters. These skip
 * unchanged values, set the row's modified byte, enable Undo and refresh the row. Marks live in
 * each row's ctSelected byte, so they survive sorting. FormCreate must load the file before the
 * first show, because showEvent closes a window that has nothing loaded.
 */
#include "casm/UFBrevanto.h"

#include "casm/BrevantoGrid.h"
#include "casm/CasmDialog.h"
#include "casm/ShownAs.h"
#include "casm/UFChordMute.h"
#include "casm/UFChords.h"
#include "casm/UFNoteMute.h"
#include "casm/UFSName.h"
#include "model/CasmRules.h"
#include "model/CtabRowFiles.h"
#include "model/NoteFunc.h"
#include "services/FastIni.h"
#include "services/Func.h"
#include "services/Lang.h"
#include "ui/AlphaColors.h"
#include "ui/DialogService.h"
#include "ui/DisplayText.h"
#include "ui/FormPersist.h"
#include "ui/Keyboard.h"
#include "ui/ScreenFit.h"
#include "ui/SteadyWidth.h"
#include "ui/UFSelNote.h"
#include "ui/GridColumns.h"
#include "ui/UiFunc.h"
#include "ui/UserGuide.h"
#include "ui/WindowSettings.h"

#include <QActionGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

// Set by the constructor. The destructor clears it only while it still points at that window, so a
// newer editor stays registered.
TFormBrevanto* FormBrevanto = nullptr;

namespace {

// Holds window bounds, dialog folders, panel visibility and the channel-name option. kGridSection
// holds column widths, autosize, gradient and the grid font.
const char* const kTableEditorSection = "Brevanto";
const char* const kGridSection = "FormBrevanto";

// Column widths in percent; the Yamaha tick changes six of them.
constexpr std::array<int, kCtabColumnCount> kColumnPercents = {4, 9, 4, 8, 4, 4, 8, 6, 6, 4, 5, 5, 9, 5, 5, 4, 3, 6};
// The six columns whose share depends on the channel-name option. kYamahaPercents applies when the
// option is on and kPlainPercents when it is off, both in the same order as these columns.
constexpr int kYamahaColumns[6] = {4, 12, 13, 14, 15, 17};
constexpr int kYamahaPercents[6] = {10, 7, 4, 4, 3, 5};
constexpr int kPlainPercents[6] = {4, 9, 5, 5, 4, 6};
// Extra pixels added to the section column for the selection tick.
constexpr int kTickWidth = 20;

// The position of a caption is the RTR byte value it stands for: "Stop" is 0 and "Ret.ToRoot" is
// 4. Both ComboRtr and RtrMenu use this list.
const std::vector<QString> kRtrCaptions = {"Stop", "PitchShift", "PShiftToRoot", "Retrigger", "Ret.ToRoot"};

// Copies the first count C strings. The caller must not pass a count larger than the array.
std::vector<QString> TableCaptions(const char* const* names, int count)
{
    std::vector<QString> captions;
    for (int i = 0; i < count; ++i)
        captions.push_back(names[i]);
    return captions;
}

// Returns 0 to count-1; Tags(3), for example, gives {0, 1, 2}. With these as menu tags, the tag of
// an entry equals the byte value it sets.
std::vector<int> Tags(int count)
{
    std::vector<int> tags;
    for (int i = 0; i < count; ++i)
        tags.push_back(i);
    return tags;
}

// Captions run from "Chan 1" to "Chan 16" while the stored values run from 0 to 15, so a list
// index equals the byte value.
std::vector<QString> ChannelCaptions()
{
    std::vector<QString> captions;
    for (int i = 1; i <= 16; ++i)
        captions.push_back(QString("Chan %1").arg(i));
    return captions;
}

QComboBox* NewList(QWidget* parent, const char* name, const std::vector<QString>& items)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(name);
    for (const QString& item : items)
        list->addItem(item);
    return list;
}

// Converts the text to at most kCtabNameLength style bytes, then pads with spaces to exactly that
// length. A short name like "Bass" thus gets trailing spaces, and every stored name has the same
// width.
std::string PaddedName(const QString& text)
{
    std::string name = StyleRecordBytes(text, kCtabNameLength);
    name.resize(kCtabNameLength, ' ');
    return name;
}

// The name as the name cell, the panel and the frames editor show it.
QString NameText(const CTAB& row)
{
    return StyleRecordText(row.Name());
}

}  // namespace

// The window has no parent, so it stands alone whatever owner is passed, and it registers itself
// in FormBrevanto at once.
TFormBrevanto::TFormBrevanto(QWidget* owner, const std::string& path) : QMainWindow(nullptr), path_(path)
{
    Q_UNUSED(owner);
    setObjectName("FormBrevanto");
    FormBrevanto = this;
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    // The panel's row of fields is wider than a small screen.
    layout->addWidget(NewSideScroll(BuildPanel()));
    StringGrid1 = new QTableView(central);
    StringGrid1->setObjectName("StringGrid1");
    // The model refers back to this window. Changes reach it through RowChanged, AllChanged, Reset
    // and TextsChanged.
    model_ = new TCtabGridModel(*this, StringGrid1);
    StringGrid1->setModel(model_);
    StringGrid1->setItemDelegate(new TCtabGridDelegate(*this, StringGrid1));
    StringGrid1->verticalHeader()->hide();
    StringGrid1->verticalHeader()->setDefaultSectionSize(20);
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    // The view never edits a cell itself. A double-click goes to CellDoubleClick, which opens a
    // popup or a dialog, and marks and commands go through GridKey.
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    StringGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    filtered_.Watch(StringGrid1);
    // eventFilter compares against the returned viewport to catch mouse releases there. Key
    // presses on the grid itself go to GridKey.
    gridViewport_ = filtered_.Watch(StringGrid1->viewport());
    layout->addWidget(StringGrid1, 1);
    setCentralWidget(central);
    // Panel 2 names the style the CASM came from.
    for (size_t i = 0; i < StatusPanels.size(); ++i)
        StatusPanels[i] = AddStatusPanel(*statusBar(), int(i), i < 2 ? 100 : 50, i == 2);
    BuildMenus();
    BuildPopups();
    BuildSectionCommands();
    ConnectPanel();
    ConnectBulkPanel();
    connect(StringGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        // Once per change of the current row, so a Ctrl toggle stays.
        if (CurrentGridRow() != shownRow_)
            StringGrid1Click();
    });
    // Model rows are 0-based, so one is added to turn them into the grid row numbers used
    // throughout.
    connect(StringGrid1, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { CellDoubleClick(index.column(), index.row() + 1); });
    connect(StringGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { GridPopup->popup(StringGrid1->viewport()->mapToGlobal(at)); });
    // Read here so the first FillGrid already fits or leaves the columns as stored. LoadSettings
    // reads it again each time the window is shown.
    if (SettingsIni)
        mAutoSize->setChecked(SettingsIni->ReadBool(kGridSection, "AutoSize", true));
    resize(1000, 600);
    ApplyLanguage();
    ApplyWindowScale(*this);
}

TFormBrevanto::~TFormBrevanto()
{
    // The controls go first: a control losing the focus as it goes still
    // asks for the current row. The filter goes before them.
    filtered_.Release();
    delete centralWidget();
    if (FormBrevanto == this)
        FormBrevanto = nullptr;
}

// ---------------------------------------------------------------- building

QWidget* TFormBrevanto::BuildPanel()
{
    Panel = new QWidget(this);
    Panel->setObjectName("Panel");
    auto* grid = new QGridLayout(Panel);
    grid->setContentsMargins(4, 4, 4, 4);
    int column = 0;
    // Puts a caption in row 0 above one or two controls in row 1 and moves the column past them. A
    // caption over two controls, such as "S.Chord Type" over the keyboard button and the list,
    // spans both columns.
    auto add = [&](const QString& caption, QWidget* first, QWidget* second = nullptr) {
        auto* label = new QLabel(caption, Panel);
        grid->addWidget(label, 0, column, 1, second ? 2 : 1);
        grid->addWidget(first, 1, column++);
        if (second)
            grid->addWidget(second, 1, column++);
        return label;
    };
    EditName1 = new QLineEdit(Panel);
    EditName1->setObjectName("EditName");
    LimitToStyleRecordText(*EditName1, kCtabNameLength);
    // Room for a whole name of the widest letters.
    EditName1->setMinimumWidth(EditName1->fontMetrics().horizontalAdvance(QString(kCtabNameLength, QChar('W'))) + 12);
    add("Name", EditName1);
    ComboDst = NewList(Panel, "ComboDst", ChannelCaptions());
    add(Lang(157, "Dst"), ComboDst);
    ComboChordRoot = NewList(Panel, "ComboChordRoot", TableCaptions(KeyNames, 12));
    add("S.Chord Root", ComboChordRoot);
    ButtonChordType = new QToolButton(Panel);
    ButtonChordType->setObjectName("ButtonChordType");
    ButtonChordType->setIcon(QIcon(SmallKeyboardPicture()));
    ComboChordType = NewList(Panel, "ComboChordType", TableCaptions(ChordTypeNames, kChordTypeCount));
    add("S.Chord Type", ButtonChordType, ComboChordType);
    auto* ntr = new QWidget(Panel);
    auto* ntrLayout = new QHBoxLayout(ntr);
    ntrLayout->setContentsMargins(0, 0, 0, 0);
    RadioTrans = new QRadioButton("Trans.", ntr);
    RadioTrans->setObjectName("RadioTrans");
    RadioFixed = new QRadioButton("Fixed", ntr);
    RadioFixed->setObjectName("RadioFixed");
    ntrLayout->addWidget(RadioTrans);
    ntrLayout->addWidget(RadioFixed);
    add("NTR", ntr);
    ComboNtt = NewList(Panel, "ComboNtt", TableCaptions(NttNames, 6));
    add("NTT", ComboNtt);
    ComboHighKey = NewList(Panel, "ComboHighKey", TableCaptions(KeyNames, 12));
    add("Highest Key", ComboHighKey);
    auto noteButton = [this](const char* name) {
        auto* button = new QToolButton(Panel);
        button->setObjectName(name);
        button->setIcon(QIcon(SmallKeyboardPicture()));
        return button;
    };
    auto spin = [this](const char* name, int low, int high) {
        auto* box = new QSpinBox(Panel);
        box->setObjectName(name);
        box->setRange(low, high);
        return box;
    };
    ButtonLowLimit = noteButton("ButtonLowLimit");
    SpinLowLimit = spin("SpinLowLimit", 0, 116);
    add("Low Limit", ButtonLowLimit, SpinLowLimit);
    ButtonHighLimit = noteButton("ButtonHighLimit");
    SpinHighLimit = spin("SpinHighLimit", 39, 127);
    add("High Limit", ButtonHighLimit, SpinHighLimit);
    ComboRtr = NewList(Panel, "ComboRtr", kRtrCaptions);
    add("RTR", ComboRtr);
    ButtonNoteMute = new QPushButton(Lang(249, "Select"), Panel);
    ButtonNoteMute->setObjectName("ButtonNoteMute");
    add("Note Mute", ButtonNoteMute);
    ButtonChordMute = new QPushButton(Lang(249, "Select"), Panel);
    ButtonChordMute->setObjectName("ButtonChordMute");
    add("Chord Mute", ButtonChordMute);
    CheckAutoStart = new QCheckBox("Auto Start", Panel);
    CheckAutoStart->setObjectName("CheckAutoStart");
    // Visible only when the row has Cntt data. A click on it, handled in eventFilter, clears that
    // data.
    CnttPicture = new QLabel("C", Panel);
    CnttPicture->setObjectName("CnttPicture");
    SpinCntt = spin("SpinCntt", 0, 255);
    add("Cntt", CnttPicture, SpinCntt);
    CheckReadOnly = new QCheckBox(Lang(383, "ReadOnly"), Panel);
    CheckReadOnly->setObjectName("CheckReadOnly");
    grid->addWidget(CheckAutoStart, 0, column);
    grid->addWidget(CheckReadOnly, 1, column++);
    ListSections = new QListWidget(Panel);
    ListSections->setObjectName("ListBox1");
    // Entries run down in columns and wrap sideways. The height is capped at 64 px so that the
    // list of sections stays a strip under the fields.
    ListSections->setFlow(QListView::TopToBottom);
    ListSections->setWrapping(true);
    ListSections->setResizeMode(QListView::Adjust);
    ListSections->setMaximumHeight(64);
    // Spans every column used above, since column now counts them all.
    grid->addWidget(ListSections, 2, 0, 1, column);
    return Panel;
}

void TFormBrevanto::BuildMenus()
{
    // Entries created disabled are collected in DisabledCommands. Help is the only entry made
    // through this helper, and it is created enabled.
    auto item = [this](QMenu* menu, const QString& caption, const QKeySequence& key = {}, bool enabled = false) {
        QAction* action = menu->addAction(caption);
        if (!key.isEmpty())
            action->setShortcut(key);
        action->setEnabled(enabled);
        if (!enabled)
            DisabledCommands.push_back(action);
        return action;
    };
    QMenu* file = menuBar()->addMenu(Lang(1, "&File"));
    mUndo = file->addAction(Lang(131, "&Undo changes"));
    mUndo->setEnabled(false);
    // Undo reloads the whole file from path_, dropping every edit. ShowLoadedRows disables the
    // entry again afterwards.
    connect(mUndo, &QAction::triggered, this, [this] { LoadCasmFile(path_); });
    NewCommand(file, "mOpen", Lang(2, "&Open ..."), [this] { OpenClick(); }, Qt::Key_F3);
    NewCommand(file, "mSave", Lang(132, "&Save"), [this] { SaveClick(); }, Qt::Key_F2);
    NewCommand(file, "mSaveAs", Lang(3, "Save &as ..."), [this] { SaveAsClick(); });
    NewCommand(file, "mCheckCASM", Lang(133, "Check CASM ..."), [this] { CheckCasmClick(); }, Qt::Key_F10);
    connect(file->addAction(Lang(7, "&Exit")), &QAction::triggered, this, &QWidget::close);

    QMenu* edit = menuBar()->addMenu(Lang(8, "&Edit"));
    BuildSelectMenus(edit);
    NewCommand(edit, "mCut", Lang(16, "C&ut"), [this] { CopyRows(true); }, QKeySequence("Ctrl+X"));
    NewCommand(edit, "mCopy", Lang(17, "&Copy"), [this] { CopyRows(false); }, QKeySequence("Ctrl+C"));
    mPaste = NewCommand(edit, "mPaste", Lang(18, "&Paste"), [this] { PasteRows(); }, QKeySequence("Ctrl+V"));
    // Paste starts disabled. UpdatePaste, which runs on each show, decides whether it becomes
    // available.
    mPaste->setEnabled(false);
    // Del is a grid key (Shift+Del cuts there); the menu only names it.
    NewCommand(edit, "mDelete", Lang(19, "&Delete") + "\tDel", [this] { DeleteRows(); });
    NewCommand(edit, "mDeleteCnttdata", Lang(375, "Delete all Cntt data"), [this] { DeleteAllCntt(); }, Qt::Key_F8);
    NewCommand(edit, "mSrc2Dst", Lang(134, "Src to Dst table ..."), [this] { SrcToDstTable(); });
    NewCommand(edit, "mBinary", Lang(135, "C&ASM byte editor"), [this] { BinaryEditClick(); }, QKeySequence("Ctrl+B"));
    NewCommand(edit, "mSaveCtab", Lang(136, "Save to Ctab file ..."), [this] { SaveCtabClick(); });
    NewCommand(edit, "mLoadCtab", Lang(137, "Load from Ctab file ..."), [this] { LoadCtabClick(); });
    NewCommand(edit, "mSetEditable", Lang(384, "Set CASM Editable"), [this] { SetAllReadOnly(0); },
               QKeySequence("Ctrl+E"));
    NewCommand(edit, "mSetReadOnly", Lang(385, "Set CASM Read Only"), [this] { SetAllReadOnly(1); },
               QKeySequence("Ctrl+Alt+E"));
    NewCommand(edit, "C1", "CASM Constructor ...", [this] { OpenCasmConstructor(); }, Qt::Key_F12);

    QMenu* view = menuBar()->addMenu(Lang(25, "&View"));
    auto* sortGroup = new QActionGroup(this);
    const QString sortCaptions[3] = {Lang(138, "Sort by &Section"), Lang(139, "Sort by Sr&c"),
                                     Lang(374, "Sort by &Dst")};
    // Each entry captures its mode. The action group keeps exactly one entry checked, and a change
    // renumbers and refills the grid.
    for (int mode = 0; mode < 3; ++mode) {
        SortActions[size_t(mode)] = view->addAction(sortCaptions[mode]);
        SortActions[size_t(mode)]->setCheckable(true);
        sortGroup->addAction(SortActions[size_t(mode)]);
        connect(SortActions[size_t(mode)], &QAction::triggered, this, [this, mode] {
            SortMode = mode;
            FillGrid();
        });
    }
    SortActions[0]->setChecked(true);
    mShowYamaha = view->addAction(Lang(388, "Show &Yamaha default Dst channel"));
    mShowYamaha->setCheckable(true);
    mShowYamaha->setChecked(showYamaha_);
    // The option changes both the Dst text and the column shares, so the columns are laid out
    // again before the grid is refilled.
    connect(mShowYamaha, &QAction::triggered, this, [this](bool on) {
        showYamaha_ = on;
        LayoutColumns();
        FillGrid();
    });

    BuildAssignMenu();
    mHelp = item(menuBar()->addMenu(Lang(35, "&Help")), Lang(35, "&Help"), {}, true);
    connect(mHelp, &QAction::triggered, this, [this] { OpenGuideFor(this); });

    GridPopup = new QMenu(this);
    GridPopup->setObjectName("GridPopup");
    mSelectToggle = GridPopup->addAction(Lang(189, "Select/Unselect    INS"));
    // Sends a synthetic Insert key through GridKey, so the popup entry toggles the mark and moves
    // down exactly as the key does.
    connect(mSelectToggle, &QAction::triggered, this, [this] {
        QKeyEvent ins(QEvent::KeyPress, Qt::Key_Insert, Qt::NoModifier);
        GridKey(&ins);
    });
    BuildGridPopupMarks();
    GridPopup->addSeparator();
    NewCommand(GridPopup, "pmCut", Lang(16, "C&ut"), [this] { CopyRows(true); });
    NewCommand(GridPopup, "pmCopy", Lang(17, "&Copy"), [this] { CopyRows(false); });
    pmPaste = NewCommand(GridPopup, "pmPaste", Lang(18, "&Paste"), [this] { PasteRows(); });
    pmPaste->setEnabled(false);
    NewCommand(GridPopup, "pmDelete", Lang(19, "&Delete"), [this] { DeleteRows(); });
    NewCommand(GridPopup, "mBinaryEdit", Lang(135, "C&ASM byte editor"), [this] { BinaryEditClick(); });
    GridPopup->addSeparator();
    mPanel = GridPopup->addAction(Lang(196, "Panel"));
    mPanel->setCheckable(true);
    mPanel->setChecked(true);
    // The check state is what SaveSettings stores and LoadSettings restores as "Panel".
    connect(mPanel, &QAction::triggered, Panel, &QWidget::setVisible);
    mFont = GridPopup->addAction(Lang(395, "Font"));
    mFont->setObjectName("mFont");
    connect(mFont, &QAction::triggered, this, &TFormBrevanto::ChooseGridFont);
    mGradient = GridPopup->addAction(Lang(439, "Gradient"));
    mGradient->setCheckable(true);
    // Stored at once rather than on close, then the grid is repainted.
    connect(mGradient, &QAction::triggered, this, [this](bool on) {
        if (SettingsIni)
            SettingsIni->WriteBool(kGridSection, "Gradient", on);
        StringGrid1->viewport()->update();
    });
    mAutoSize = GridPopup->addAction(Lang(440, "Autosize"));
    mAutoSize->setCheckable(true);
    mAutoSize->setChecked(true);
    // Stored at once. The columns are not refitted here: that happens at the next FillGrid or
    // LayoutColumns.
    connect(mAutoSize, &QAction::triggered, this, [this](bool on) {
        if (SettingsIni)
            SettingsIni->WriteBool(kGridSection, "AutoSize", on);
        StringGrid1->viewport()->update();
    });
}

// Sets the shortcut only when one is given. Callers keep the returned action when they need to
// enable it later, as with Paste.
QAction* TFormBrevanto::NewCommand(QMenu* menu, const char* name, const QString& caption,
                                   const std::function<void()>& run, const QKeySequence& key)
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    if (!key.isEmpty())
        action->setShortcut(key);
    connect(action, &QAction::triggered, this, run);
    return action;
}

// Ctrl with a letter marks every row that shares the current row's section, Src or Dst; Ctrl+Alt
// with the same letter unmarks them.
void TFormBrevanto::BuildSelectMenus(QMenu* edit)
{
    QMenu* select = edit->addMenu(Lang(9, "Select"));
    NewCommand(select, "mselSection", Lang(144, "&Section"), [this] { MarkRowsLike(rsSection, true); },
               QKeySequence("Ctrl+S"));
    NewCommand(select, "mSelTrack", Lang(145, "S&rc"), [this] { MarkRowsLike(rsSrc, true); }, QKeySequence("Ctrl+R"));
    NewCommand(select, "mSelChannel", Lang(146, "&Dst"), [this] { MarkRowsLike(rsDst, true); },
               QKeySequence("Ctrl+D"));
    NewCommand(select, "mSections", Lang(147, "S&ections ..."), [this] { SelectSections(); },
               QKeySequence("Ctrl+I"));
    NewCommand(select, "mSelAll", Lang(148, "&All"), [this] { MarkAll(true); }, QKeySequence("Ctrl+A"));
    QMenu* unselect = edit->addMenu(Lang(10, "&Unselect"));
    NewCommand(unselect, "pmUnselSection", Lang(144, "&Section"), [this] { MarkRowsLike(rsSection, false); },
               QKeySequence("Ctrl+Alt+S"));
    NewCommand(unselect, "mUnselTrack", Lang(145, "&Src"), [this] { MarkRowsLike(rsSrc, false); },
               QKeySequence("Ctrl+Alt+R"));
    NewCommand(unselect, "mUnselChannel", Lang(146, "&Dst"), [this] { MarkRowsLike(rsDst, false); },
               QKeySequence("Ctrl+Alt+D"));
    NewCommand(unselect, "mUnselAll", Lang(148, "&All"), [this] { MarkAll(false); }, QKeySequence("Ctrl+Alt+A"));
}

void TFormBrevanto::BuildAssignMenu()
{
    AssignMenu = menuBar()->addMenu(Lang(140, "&Assign"));
    AssignMenu->setObjectName("mAssign1");
    connect(AssignMenu, &QMenu::aboutToShow, this, &TFormBrevanto::UpdateAssignMenu);
    // RowSet(i) takes the loop index as the row set, so these three targets must stay in the order
    // of RowSet's first three values.
    const std::pair<int, const char*> targets[3] = {{141, "&Section"}, {155, "Src"}, {142, "&Dst"}};
    const char* const names[3][4] = {
        {"mAssignChordRoot", "mAssignChordType", "mChordRootChordType", "mSectionAssign"},
        {"mAssignChordRootSrc", "mAssignChordTypeSrc", "mChordRootandChordTypeSrc", "mAssignSrc"},
        {"mAssignChordRootChan", "mAssignChordTypeChan", "mChordRootandChordTypeChan", "mAssignDst"}};
    const Qt::Key assignKeys[3] = {Qt::Key_F4, Qt::Key_F5, Qt::Key_F6};
    for (int i = 0; i < 3; ++i) {
        const RowSet set = RowSet(i);
        QMenu* target = AssignMenu->addMenu(Lang(targets[i].first, targets[i].second));
        AssignTargets[size_t(i)] = target;
        // The second argument picks the part: 0 is the root, 1 the type and 2 both.
        NewCommand(target, names[i][0], Lang(149, "Chord &Root ..."), [this, set] { AssignChord(set, 0); });
        NewCommand(target, names[i][1], Lang(150, "Chord &Type ..."), [this, set] { AssignChord(set, 1); });
        NewCommand(target, names[i][2], Lang(151, "Chord Root and Chord Type ..."), [this, set] { AssignChord(set, 2); });
        NewCommand(target, names[i][3], Lang(152, "Assign ..."), [this, set] { AssignByDialog(set); }, assignKeys[i]);
    }
    QMenu* inSelected = AssignMenu->addMenu(Lang(143, "&In selected ..."));
    // The fourth submenu is stored under rsSelected and acts only on marked rows.
    AssignTargets[rsSelected] = inSelected;
    NewCommand(inSelected, "mChordRootandChordTypeInSel", Lang(151, "Chord Root and Chord Type ..."),
               [this] { AssignChord(rsSelected, 2); });
    NewCommand(inSelected, "mAssignInSel", Lang(152, "Assign ..."), [this] { AssignByDialog(rsSelected); },
               Qt::Key_F7);
    NewCommand(inSelected, "mInSelSection", Lang(154, "Section") + " ...", [this] { RenameSelectedSections(); });
}

void TFormBrevanto::BuildGridPopupMarks()
{
    mSelectToggle->setObjectName("pmSelectUnselect");
    NewCommand(GridPopup, "pmSelectsection", Lang(190, "&Select section"), [this] { MarkRowsLike(rsSection, true); });
    NewCommand(GridPopup, "pmSelectTrack", Lang(191, "Select &track"), [this] { MarkRowsLike(rsSrc, true); });
    NewCommand(GridPopup, "pmSelectChannel", Lang(192, "Select c&hannel"), [this] { MarkRowsLike(rsDst, true); });
    NewCommand(GridPopup, "pmUnselectsection", Lang(193, "Unselect section"),
               [this] { MarkRowsLike(rsSection, false); });
    NewCommand(GridPopup, "pmUnselecttrack", Lang(194, "Unselect track"), [this] { MarkRowsLike(rsSrc, false); });
    NewCommand(GridPopup, "pmUnselectchannel", Lang(195, "Unselect channel"), [this] { MarkRowsLike(rsDst, false); });
}

// captions and tags must be the same length, because tags[i] is read for each caption. Every menu
// reports its choice to PopupChosen, which reads the tag and popupColumn_.
QMenu* TFormBrevanto::NewValueMenu(const char* name, const std::vector<QString>& captions, const std::vector<int>& tags)
{
    auto* menu = new QMenu(this);
    menu->setObjectName(name);
    for (size_t i = 0; i < captions.size(); ++i) {
        QAction* action = menu->addAction(captions[i]);
        action->setCheckable(true);
        action->setData(tags[i]);
    }
    connect(menu, &QMenu::triggered, this, &TFormBrevanto::PopupChosen);
    return menu;
}

void TFormBrevanto::BuildPopups()
{
    std::vector<QString> sections = TableCaptions(SectionNames, kStylePartCount);
    std::vector<int> sectionTags = Tags(kStylePartCount);
    // The entry for a new name gets tag 100, which PopupChosen sends to the name dialog instead of
    // treating it as a standard section index.
    sections.push_back(Lang(387, "Enter new..."));
    sectionTags.push_back(100);
    SectionMenu = NewValueMenu("SectionMenu", sections, sectionTags);
    ChannelMenu = NewValueMenu("ChannelMenu", ChannelCaptions(), Tags(16));
    KeyMenu = NewValueMenu("KeyMenu", TableCaptions(KeyNames, 12), Tags(12));
    NtrMenu = NewValueMenu("NtrMenu", {"Transposition", "Fixed"}, Tags(2));
    NttMenu = NewValueMenu("NttMenu", TableCaptions(NttNames, 6), Tags(6));
    RtrMenu = NewValueMenu("RtrMenu", kRtrCaptions, Tags(5));
    AutoStartMenu = NewValueMenu("AutoStartMenu", {"Disable AutoStart", "Enable AutoStart"}, Tags(2));
    ReadOnlyMenu = NewValueMenu("ReadOnlyMenu", {"Editable", "Read Only"}, Tags(2));
}

void TFormBrevanto::ApplyLanguage()
{
    setWindowTitle(Lang(153, "Brevanto..."));
    model_->TextsChanged();
}

// ---------------------------------------------------------------- reading

void TFormBrevanto::FormCreate()
{
    // Read before loading so that the first FillGrid already shows the Dst text in the chosen
    // form.
    if (SettingsIni)
        showYamaha_ = SettingsIni->ReadBool(kTableEditorSection, "ShowYamahaChannel", true);
    mShowYamaha->setChecked(showYamaha_);
    // Loaded stays false while the file loads. changeEvent therefore saves no settings, and
    // showEvent closes the window if loading fails.
    Loaded = false;
    Loaded = LoadCasmFile(path_);
    if (Loaded) {
        QPalette palette = StringGrid1->palette();
        // Only a loaded table gets the form colour as its background.
        palette.setColor(QPalette::Base, GetFormColor());
        StringGrid1->setPalette(palette);
    }
}

// Bundles the translation, the error display and a yes/no question into callbacks, so the loader
// can talk to the user through this window.
CtabLoadMessages TFormBrevanto::LoadMessages()
{
    CtabLoadMessages messages;
    messages.Messages.Text = [](int number, const std::string& english) { return LangText(number, english); };
    messages.Messages.Show = [this](const std::string& text, const std::string& title) {
        WindowSettings().ShowErrorMessage(this, text, title);
    };
    messages.Ask = [this](const std::string& text, const std::string& title) {
        return WindowSettings().YesNoDialog(this, text, title);
    };
    return messages;
}

// Resets every view of the rows. shownRow_ becomes -1 so that the next current-row change is not
// taken as the row already shown, and lastClickedRow_ becomes 0 so that no Shift range starts from
// a row that is gone.
void TFormBrevanto::ForgetRows()
{
    Sections.clear();
    ListSections->clear();
    ClearRows();
    rowAtGrid_.clear();
    detachedRow_ = 0;
    model_->Reset();
    lastClickedRow_ = 0;
    shownRow_ = -1;
}

bool TFormBrevanto::LoadCasmFile(const std::string& path)
{
    // Rows are cleared before the load, so a failed load leaves an empty grid rather than the
    // former rows.
    ForgetRows();
    const CtabLoadMessages messages = LoadMessages();
    CtabLoadData data;
    CtabLoadStatus status;
    if (!::LoadCasmFile(path, WindowSettings().CasmColors(), data, &messages, &status)) {
        // Only a file that cannot be opened closes a visible window. The close is queued so it
        // runs after the current handler, such as the Undo command, has returned. Other failures
        // keep the window open and empty.
        if (status.Result == CtabLoadResult::OpenError && isVisible())
            QTimer::singleShot(0, this, &QWidget::close);
        return false;
    }
    ShowLoadedRows(data);
    return true;
}

void TFormBrevanto::ShowLoadedRows(CtabLoadData& data)
{
    // Clears again because this is also reached without LoadCasmFile. The rows are moved out of
    // data, which is left without them.
    ForgetRows();
    CtabRows = std::move(data.Rows);
    Sections = std::move(data.Sections);
    FillSectionList();
    FillGrid();
    SetCurrentGridRow(1);
    // Set to -1 after the row is placed, so the explicit call below fills the panel even when row
    // 1 was already current.
    shownRow_ = -1;
    StringGrid1Click();
    mUndo->setEnabled(false);
}

void TFormBrevanto::ClearRows()
{
    // The grid pointers are nulled before the rows are freed, so RowAt can never return a freed
    // row. DetachGrid keeps the grid row number for the next FillGrid.
    DetachGrid();
    CtabRows.clear();
}

void TFormBrevanto::FillSectionList()
{
    for (const std::string& name : Sections) {
        const QString text = StyleRecordText(name);
        // Names are compared by their shown text, so two names that show the same appear only
        // once.
        if (!ListSections->findItems(text, Qt::MatchExactly).isEmpty())
            continue;
        // The name's bytes go with the item: the commands on a section act on
        // them, not on the text shown.
        auto* item = new QListWidgetItem(text, ListSections);
        item->setData(Qt::UserRole, QByteArray(name.data(), qsizetype(name.size())));
    }
}

// ---------------------------------------------------------------- grid

int TFormBrevanto::GridRowCount() const
{
    // An empty table still reports one grid row. RowAt returns null for it, and CellColors paints
    // it as a blank row.
    return std::max<int>(1, int(rowAtGrid_.size()));
}

int TFormBrevanto::CurrentGridRow() const
{
    QModelIndex current = StringGrid1->currentIndex();
    // 1-based, or 0 when the grid has no current cell.
    return current.isValid() ? current.row() + 1 : 0;
}

void TFormBrevanto::SetCurrentGridRow(int gridRow)
{
    // Numbers outside the grid are ignored. The column stays as it was, so moving between rows
    // does not jump back to the first column.
    if (gridRow < 1 || gridRow > GridRowCount())
        return;
    int column = std::max(0, StringGrid1->currentIndex().column());
    StringGrid1->setCurrentIndex(model_->index(gridRow - 1, column));
}

CTAB* TFormBrevanto::RowAt(int gridRow) const
{
    // Null for numbers out of range and for slots that DetachGrid or ShowRow left empty.
    if (gridRow < 1 || gridRow > int(rowAtGrid_.size()))
        return nullptr;
    return rowAtGrid_[size_t(gridRow - 1)];
}

CTAB* TFormBrevanto::CurrentRow() const
{
    return RowAt(CurrentGridRow());
}

void TFormBrevanto::DetachGrid()
{
    // Remembers the grid row only when it held a row. FillGrid uses that number when no row
    // pointer is left to follow.
    if (CurrentRow())
        detachedRow_ = CurrentGridRow();
    // Keeps the size of the map, so the grid's row count does not change until FillGrid.
    std::fill(rowAtGrid_.begin(), rowAtGrid_.end(), nullptr);
}

void TFormBrevanto::FillGrid()
{
    // Read before renumbering so the same row can be found under its new number.
    const CTAB* remembered = CurrentRow();
    const int detachedRow = std::exchange(detachedRow_, 0);
    // With the same row count the model only needs a repaint; with another count it must be reset.
    const bool sameCount = rowAtGrid_.size() == CtabRows.size() && !CtabRows.empty();
    // ShowRow relies on the DisplayNumber values set here for every mode except file order.
    NumberCtabRows(CtabRows, SortMode);
    rowAtGrid_.assign(CtabRows.size(), nullptr);
    for (size_t i = 0; i < CtabRows.size(); ++i)
        ShowRow(int(i));
    if (sameCount)
        model_->AllChanged();
    else
        model_->Reset();
    // The remembered row where it went; after a detach, the row number the
    // grid was on.
    int target = 1;
    if (remembered) {
        // For example, a current row that sorting moves from grid row 5 to 2 stays current at row
        // 2.
        int number = int(remembered->DisplayNumber());
        if (number >= 1 && number <= int(CtabRows.size()))
            target = number;
    } else if (detachedRow > 0) {
        // The old number is clamped to the new count. Ten rows with a detached row of 12 give row
        // 10, and an empty table gives row 1.
        target = std::min(detachedRow, std::max(1, int(CtabRows.size())));
    }
    SetCurrentGridRow(target);
    if (mAutoSize->isChecked())
        FitColumns();
}

void TFormBrevanto::ShowRow(int index)
{
    if (index < 0 || index >= int(CtabRows.size()))
        return;
    CTAB* row = CtabRows[size_t(index)].get();
    // In file order the vector position places the row; in other modes its DisplayNumber does.
    // Numbers outside the grid leave the row unshown and its slot empty.
    int gridRow = SortMode == csFileOrder ? index + 1 : int(row->DisplayNumber());
    if (gridRow < 1 || gridRow > int(rowAtGrid_.size()))
        return;
    rowAtGrid_[size_t(gridRow - 1)] = row;
    model_->RowChanged(gridRow);
}

void TFormBrevanto::RefreshRow(const CTAB* row)
{
    // A linear search over all rows, since rows keep no index of their own.
    for (size_t i = 0; i < CtabRows.size(); ++i)
        if (CtabRows[i].get() == row) {
            ShowRow(int(i));
            return;
        }
}

void TFormBrevanto::RepaintRow(int gridRow)
{
    model_->RowChanged(gridRow);
}

std::string TFormBrevanto::CellText(int column, int gridRow) const
{
    const CTAB* row = RowAt(gridRow);
    if (!row)
        return {};
    const uint8_t* b = row->Bytes;
    const auto lang = [](int number, const char* english) { return LangText(number, english); };
    switch (column) {
    // The "*" flags a row whose length is not 27; row 3 with length 30, for example, shows "3*".
    case ColN: return std::to_string(gridRow) + (row->Length() != 27 ? "*" : "");
    case ColSection: return StyleRecordText(row->Section()).toStdString();
    // Channels are stored 0-based and shown 1-based.
    case ColSrc: return std::to_string(b[ctSrc] + 1);
    case ColName: return NameText(*row).toStdString();
    case ColDst: {
        std::string text = std::to_string(b[ctDst] + 1);
        if (showYamaha_) {
            // The channel name is picked by the low four bits. A value of 8 shows "9" followed by
            // three spaces, while 9 shows "10" followed by two spaces, so the names line up after
            // one-digit and two-digit numbers.
            const int channel = b[ctDst] & 0x0F;
            text += (channel < 9 ? "   " : "  ") + WindowSettings().ChanNames()[size_t(channel)];
        }
        return text;
    }
    case ColChordRoot: return ChordRootName(b[ctChordRoot]);
    case ColChordType: return ChordTypeName(b[ctChordType]);
    case ColNtr: return NtrName(b[ctNtr]);
    case ColNtt: return NttName(b[ctNtt]);
    case ColHighKey: return HighKeyName(b[ctHighKey]);
    case ColLowLimit: return NoteName(b[ctLowLimit]);
    case ColHighLimit: return NoteName(b[ctHighLimit]);
    case ColRtr: return RtrName(b[ctRtr]);
    case ColNoteMute: return NoNoteMuted(*row) ? lang(170, "None") : lang(171, "SEL");
    case ColChordMute: return NoChordMuted(*row) ? lang(170, "None") : lang(171, "SEL");
    // Bit 0x04 of ctMuteStart. That byte is also the first of the five that SetRowChordMute
    // writes.
    case ColAutoStart: return (b[ctMuteStart] & 0x04) ? lang(172, "Yes") : std::string();
    case ColCntt: return CnttText(*row);
    case ColReadOnly: return b[ctReadOnly] != 0 ? lang(172, "Yes") : std::string();
    default: return {};
    }
}

// Later rules override earlier ones. The number column always takes the panel colours. Otherwise
// the row colour applies, a modified row takes its own colours, and an unmodified Dst cell takes
// its channel colour. Being current replaces the background and turns the text white. Being marked
// then inverts the cell: the text takes the background colour and the background turns black, so a
// marked current row shows the current colour as its text on black.
void TFormBrevanto::CellColors(int column, int gridRow, bool current, QColor& background, QColor& text) const
{
    if (column == ColN) {
        background = GetPanelColor();
        text = GetFontColor();
        return;
    }
    const CTAB* row = RowAt(gridRow);
    // A slot with no row, such as the blank row of an empty table, uses fixed colours, with a
    // different pair when current.
    if (!row) {
        background = WinToColor(current ? 0x0000FF : 0xE9E9E9);
        text = current ? WinToColor(0x00FFFF) : QColor(Qt::black);
        return;
    }
    background = WinToColor(int(row->Color()));
    text = Qt::black;
    if (row->Modified()) {
        background = WinToColor(0x00FFFF);
        text = WinToColor(0x0000FF);
    } else if (column == ColDst) {
        background = WinToColor(WindowSettings().ChanColors()[size_t(row->Bytes[ctDst] & 0x0F)]);
    }
    if (current) {
        background = row->Modified() ? WinToColor(0x00FF00) : WinToColor(WindowSettings().CurColor());
        text = Qt::white;
    }
    if (row->Selected()) {
        text = background;
        background = Qt::black;
    }
}

// ---------------------------------------------------------------- marks

void TFormBrevanto::ToggleMark(int gridRow)
{
    CTAB* row = RowAt(gridRow);
    if (!row)
        return;
    // The mark is stored in the row's own ctSelected byte, so it follows the row through sorting
    // and refills.
    row->Bytes[ctSelected] = row->Selected() ? 0 : 1;
    RepaintRow(gridRow);
    ShowMarkedCount();
}

// Does not repaint. Callers refill or repaint once after marking a range.
void TFormBrevanto::SetMark(int gridRow)
{
    if (CTAB* row = RowAt(gridRow))
        row->Bytes[ctSelected] = 1;
}

int TFormBrevanto::MarkedCount() const
{
    // Counts every row, including those not placed in the grid.
    return int(std::count_if(CtabRows.begin(), CtabRows.end(), [](const auto& row) { return row->Selected(); }));
}

void TFormBrevanto::ShowMarkedCount()
{
    StringGrid1->viewport()->update();
    SetStatusText1(Lang(188, "Selected:") + QString::number(MarkedCount()));
}

void TFormBrevanto::SetStatusText0(const QString& text)
{
    StatusPanels[0]->setText(text);
}

void TFormBrevanto::SetStatusText1(const QString& text)
{
    StatusPanels[1]->setText(text);
}

void TFormBrevanto::SetStatusText2(const QString& text)
{
    StatusPanels[2]->setText(text);
}

// ---------------------------------------------------------------- click and keys

void TFormBrevanto::StringGrid1Click()
{
    // Recorded first, so the currentRowChanged handler does not call this method again for the
    // same row.
    const int gridRow = CurrentGridRow();
    shownRow_ = gridRow;
    if (gridRow < 1) {
        lastClickedRow_ = 0;
        return;
    }
    CTAB* row = CurrentRow();
    if (!row)
        return;
    SetStatusText0("Ctab Len:" + QString::number(row->Length()));
    ShowPanel(*row);
    if (quietMove_) {
        // A command moved the row; the keys held for the command mark nothing.
    } else if (IsCtrlDown()) {
        ToggleMark(gridRow);
    } else if (IsShiftDown() && lastClickedRow_ > 0) {
        const auto [from, to] = std::minmax(lastClickedRow_, gridRow);
        for (int g = from; g <= to; ++g)
            SetMark(g);
        FillGrid();
        ShowMarkedCount();
    }
    // Updated after every click, Ctrl clicks included, so the next Shift click starts its range
    // here.
    lastClickedRow_ = gridRow;
}

// Returns true when the key was handled, and eventFilter then keeps the grid from seeing it.
// Without a row under the cursor no key is handled.
bool TFormBrevanto::GridKey(QKeyEvent* event)
{
    const int gridRow = CurrentGridRow();
    if (!RowAt(gridRow))
        return false;
    const bool keypad = event->modifiers().testFlag(Qt::KeypadModifier);
    const bool shift = event->modifiers().testFlag(Qt::ShiftModifier);
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down: {
        if (!shift)
            return false;
        // The row being left toggles; the move itself is no Shift range.
        ToggleMark(gridRow);
        const int target = gridRow + (event->key() == Qt::Key_Up ? -1 : 1);
        if (target >= 1 && target <= GridRowCount()) {
            // lastClickedRow_ is reset so that the click below, with Shift held, starts no range.
            // shownRow_ is set to the target during the move so the currentRowChanged handler
            // skips it, then set back to -1 so the explicit call does the work.
            lastClickedRow_ = 0;
            shownRow_ = target;
            SetCurrentGridRow(target);
            shownRow_ = -1;
            StringGrid1Click();
        }
        return true;
    }
    case Qt::Key_Insert:
        // Shift+Ins pastes and Ctrl+Ins copies. A plain Insert toggles the mark and moves down one
        // row; on the last row it toggles and stays.
        if (shift)
            PasteRows();
        else if (event->modifiers().testFlag(Qt::ControlModifier))
            CopyRows(false);
        if (shift || event->modifiers().testFlag(Qt::ControlModifier))
            return true;
        ToggleMark(gridRow);
        if (gridRow < GridRowCount())
            SetCurrentGridRow(gridRow + 1);
        ShowMarkedCount();
        return true;
    case Qt::Key_Delete:
        // Shift+Del cuts and a plain Del deletes.
        if (shift)
            CopyRows(true);
        else
            DeleteRows();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        BinaryEditClick();
        return true;
    case Qt::Key_Plus:
        // Only the keypad "+" pastes; the main keyboard's "+" goes on to the grid.
        if (!keypad)
            return false;
        PasteRows();
        return true;
    case Qt::Key_Minus:
        if (!keypad)
            return false;
        // Keypad "-" clears the marks of all rows, not only those shown.
        for (auto& row : CtabRows)
            row->Bytes[ctSelected] = 0;
        ShowMarkedCount();
        return true;
    default:
        return false;
    }
}

bool TFormBrevanto::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == StringGrid1 && event->type() == QEvent::KeyPress) {
        if (GridKey(static_cast<QKeyEvent*>(event)))
            return true;
    }
    if (watched == CnttPicture && event->type() == QEvent::MouseButtonRelease && CurrentRow()) {
        // Cntt is cleared by passing 0 for both presence and value, and the click refreshes the
        // panel so the picture hides.
        SetRowCntt(CurrentRow(), 0, 0);
        StringGrid1Click();
        return true;
    }
    if (watched == gridViewport_ && event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // The release point is kept in window coordinates, without consuming the event. OpenPopup
        // and EditName place their menus and dialogs there, near the cell just double-clicked.
        releasePoint_ = mapFromGlobal(gridViewport_->mapToGlobal(mouse->position().toPoint()));
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------- panel

void TFormBrevanto::ShowPanel(const CTAB& row)
{
    // Setting the controls fires their change signals, for example QSpinBox::valueChanged on
    // setValue. The flag keeps those handlers from writing the shown values back into the row.
    updatingPanel_ = true;
    const uint8_t* b = row.Bytes;
    // A value beyond the list shows no entry. The NTT list has 6 entries, for example, so byte 7
    // leaves it blank.
    auto show = [](QComboBox* list, int value) { list->setCurrentIndex(value < list->count() ? value : -1); };
    EditName1->setText(NameText(row));
    show(ComboDst, b[ctDst]);
    show(ComboChordRoot, b[ctChordRoot]);
    show(ComboChordType, b[ctChordType]);
    // NTR 0 means transposition; any other value counts as fixed.
    RadioTrans->setChecked(b[ctNtr] == 0);
    RadioFixed->setChecked(b[ctNtr] != 0);
    show(ComboNtt, b[ctNtt]);
    show(ComboHighKey, b[ctHighKey]);
    SpinLowLimit->setValue(b[ctLowLimit]);
    SpinHighLimit->setValue(b[ctHighLimit]);
    show(ComboRtr, b[ctRtr]);
    CheckAutoStart->setChecked(b[ctMuteStart] & 0x04);
    CnttPicture->setVisible(b[ctCnttPresent] != 0);
    SpinCntt->setValue(b[ctCnttValue]);
    CheckReadOnly->setChecked(b[ctReadOnly] != 0);
    updatingPanel_ = false;
}

void TFormBrevanto::ConnectPanel()
{
    auto onList = [this](QComboBox* list, void (TFormBrevanto::*setter)(CTAB*, int)) {
        // activated fires only on a user choice, never on the setCurrentIndex calls in ShowPanel.
        connect(list, &QComboBox::activated, this, [this, setter](int index) {
            if (!updatingPanel_ && index >= 0)
                (this->*setter)(CurrentRow(), index);
        });
    };
    onList(ComboDst, &TFormBrevanto::SetRowDst);
    onList(ComboChordRoot, &TFormBrevanto::SetRowChordRoot);
    onList(ComboChordType, &TFormBrevanto::SetRowChordType);
    onList(ComboNtt, &TFormBrevanto::SetRowNtt);
    onList(ComboHighKey, &TFormBrevanto::SetRowHighKey);
    onList(ComboRtr, &TFormBrevanto::SetRowRtr);
    connect(RadioTrans, &QRadioButton::clicked, this, [this] { SetRowNtr(CurrentRow(), 0); });
    connect(RadioFixed, &QRadioButton::clicked, this, [this] { SetRowNtr(CurrentRow(), 1); });
    // The arrows set one limit alone; only the note pickers couple them.
    auto onSpin = [this](QSpinBox* box, int byte) {
        connect(box, &QSpinBox::valueChanged, this, [this, byte](int value) {
            if (!updatingPanel_)
                SetRowByte(CurrentRow(), byte, uint8_t(value));
        });
    };
    onSpin(SpinLowLimit, ctLowLimit);
    onSpin(SpinHighLimit, ctHighLimit);
    connect(EditName1, &QLineEdit::editingFinished, this, [this] {
        CTAB* row = CurrentRow();
        // editingFinished also fires when the field loses focus. Comparing with the shown name
        // keeps an unchanged name from marking the row modified.
        if (row && !updatingPanel_ && EditName1->text() != NameText(*row))
            SetRowName(row, PaddedName(EditName1->text()));
    });
    // The panel's buttons pass false, so their dialogs change the current row only, even when
    // other rows are marked.
    connect(ButtonChordType, &QToolButton::clicked, this, [this] { EditChordType(false); });
    connect(ButtonLowLimit, &QToolButton::clicked, this, &TFormBrevanto::EditLowLimit);
    connect(ButtonHighLimit, &QToolButton::clicked, this, &TFormBrevanto::EditHighLimit);
    connect(ButtonNoteMute, &QPushButton::clicked, this, [this] { EditNoteMute(false); });
    connect(ButtonChordMute, &QPushButton::clicked, this, [this] { EditChordMute(false); });
}

// The panel's AutoStart, read-only and Cntt controls change the current row alone.
void TFormBrevanto::ConnectBulkPanel()
{
    connect(CheckAutoStart, &QCheckBox::clicked, this, [this](bool on) {
        if (!updatingPanel_)
            SetRowAutoStart(CurrentRow(), on);
    });
    connect(CheckReadOnly, &QCheckBox::clicked, this, [this](bool on) {
        if (!updatingPanel_)
            SetRowReadOnly(CurrentRow(), on ? 1 : 0);
    });
    connect(SpinCntt, &QSpinBox::valueChanged, this, [this](int value) {
        // Only after a row exists and outside ShowPanel. Presence is set to 1, and the click
        // refreshes the panel so the Cntt picture shows.
        if (updatingPanel_ || !CurrentRow())
            return;
        SetRowCntt(CurrentRow(), 1, value);
        StringGrid1Click();
    });
    filtered_.Watch(CnttPicture);
}

// ---------------------------------------------------------------- setters

void TFormBrevanto::RowChanged(CTAB* row)
{
    // Every setter ends here: the row is flagged for the modified colours, Undo becomes available
    // and its grid row is redrawn.
    row->Bytes[ctModified] = 1;
    mUndo->setEnabled(true);
    RefreshRow(row);
}

template <typename Value>
void TFormBrevanto::SetRowByte(CTAB* row, int byte, Value value)
{
    // An unchanged value returns early, so it neither flags the row nor enables Undo. Values are
    // cut to a byte, so 300, for example, is stored as 44.
    if (!row || row->Bytes[byte] == uint8_t(value))
        return;
    row->Bytes[byte] = uint8_t(value);
    RowChanged(row);
}

void TFormBrevanto::SetRowSrc(CTAB* row, int value) { SetRowByte(row, ctSrc, value); }
void TFormBrevanto::SetRowDst(CTAB* row, int value) { SetRowByte(row, ctDst, value); }
void TFormBrevanto::SetRowChordRoot(CTAB* row, int value) { SetRowByte(row, ctChordRoot, value); }
void TFormBrevanto::SetRowChordType(CTAB* row, int value) { SetRowByte(row, ctChordType, value); }
void TFormBrevanto::SetRowNtr(CTAB* row, int value) { SetRowByte(row, ctNtr, value); }
void TFormBrevanto::SetRowNtt(CTAB* row, int value) { SetRowByte(row, ctNtt, value); }
void TFormBrevanto::SetRowHighKey(CTAB* row, int value) { SetRowByte(row, ctHighKey, value); }
void TFormBrevanto::SetRowHighLimit(CTAB* row, int value) { SetRowByte(row, ctHighLimit, value); }
void TFormBrevanto::SetRowRtr(CTAB* row, int value) { SetRowByte(row, ctRtr, value); }

void TFormBrevanto::SetRowLowLimit(CTAB* row, int value)
{
    if (!row)
        return;
    // The low and high limits are handled as two consecutive bytes from ctLowLimit on. A low limit
    // at or above the high one pushes the high limit to one above it, capped at 127: low 60 with
    // high 50 gives high 61, and low 127 gives high 127.
    uint8_t bytes[2] = {uint8_t(value), row->Bytes[ctHighLimit]};
    if (value >= bytes[1])
        bytes[1] = uint8_t(std::min(value + 1, 127));
    if (std::equal(bytes, bytes + 2, row->Bytes + ctLowLimit))
        return;
    std::copy(bytes, bytes + 2, row->Bytes + ctLowLimit);
    RowChanged(row);
}

void TFormBrevanto::SetRowName(CTAB* row, const std::string& name)
{
    if (!row || row->Name() == name)
        return;
    row->SetName(name);
    RowChanged(row);
}

void TFormBrevanto::SetRowNoteMute(CTAB* row, uint16_t value)
{
    if (!row)
        return;
    // Only the low 4 bits of the first byte belong to the value.
    uint8_t bytes[2] = {uint8_t((row->Bytes[ctNoteMute] & 0xF0) | ((value >> 8) & 0x0F)), uint8_t(value)};
    if (std::equal(bytes, bytes + 2, row->Bytes + ctNoteMute))
        return;
    std::copy(bytes, bytes + 2, row->Bytes + ctNoteMute);
    RowChanged(row);
}

void TFormBrevanto::SetRowChordMute(CTAB* row, const CHORDMUTE& value)
{
    if (!row)
        return;
    uint8_t bytes[5];
    // Store writes onto a copy of the current five bytes, so whatever it leaves alone keeps its
    // value. The row changes only when the result differs.
    std::copy(row->Bytes + ctMuteStart, row->Bytes + ctMuteStart + 5, bytes);
    value.Store(bytes);
    if (std::equal(bytes, bytes + 5, row->Bytes + ctMuteStart))
        return;
    std::copy(bytes, bytes + 5, row->Bytes + ctMuteStart);
    RowChanged(row);
}

void TFormBrevanto::SetRowStandardSection(CTAB* row, int index)
{
    // Indices outside the standard sections are ignored.
    if (index >= 0 && index < kStylePartCount)
        SetRowSection(row, SectionNames[index]);
}

bool TFormBrevanto::EnteredSectionName(const QString& text, std::string& name)
{
    // Cut nothing silently: the user sees what was refused and why.
    std::string fault;
    if (!IsStyleRecordText(text)) {
        fault = "the name holds a character that a style cannot store (only the characters of Windows-1252).";
    } else {
        // The byte limit is the text's own length, so nothing is cut here; the dialog field has
        // already limited the length.
        name = StyleRecordBytes(text, size_t(text.size()));
        // A "," would make one section two once the CASM is saved and read.
        fault = EnteredSectionNameFault(name);
    }
    if (fault.empty())
        return true;
    WindowSettings().ShowErrorMessage(this, "Section \"" + text.toStdString() + "\": " + fault, LangText(366, "Error"));
    return false;
}

bool TFormBrevanto::AskSectionName(const QString& caption, const QString& prompt, std::string& name)
{
    QInputDialog input(this);
    input.setObjectName("InputSection");
    input.setWindowTitle(caption);
    input.setLabelText(prompt);
    input.setInputMode(QInputDialog::TextInput);
    auto* field = input.findChild<QLineEdit*>();
    if (field)
        LimitToStyleRecordText(*field, kCtabSectionNameMax);
    // The dialog opens with the current row's section name to edit.
    if (const CTAB* current = CurrentRow())
        input.setTextValue(StyleRecordText(current->Section()));
    if (Dialogs().ExecModal(input) != QDialog::Accepted)
        return false;
    // What the field holds: it has kept to the limits.
    const QString text = field ? field->text() : input.textValue();
    // An empty entry is refused without a message.
    return !text.isEmpty() && EnteredSectionName(text, name);
}

void TFormBrevanto::SetRowSection(CTAB* row, const std::string& name)
{
    // An empty name is ignored. A longer one is cut to kCtabSectionNameMax bytes before being
    // compared, so cutting to the current name changes nothing.
    if (!row || name.empty())
        return;
    const std::string cut = name.substr(0, kCtabSectionNameMax);
    if (row->Section() == cut)
        return;
    row->SetSection(cut);
    RowChanged(row);
}

// ---------------------------------------------------------------- in-place editing

bool TFormBrevanto::CurrentIsOneOfSeveralSelected() const
{
    const CTAB* current = CurrentRow();
    // True only when the current row is marked and at least one other row is marked too.
    return current && current->Selected() && MarkedCount() > 1;
}

// The current row is always set. The marked rows follow only when selectedToo is given and the
// current row is one of several marks: with three marked rows including the current one, the
// setter runs three times, and with the current row unmarked it runs once. The loop walks grid
// rows, so rows without a slot are skipped.
void TFormBrevanto::ApplyToRows(const std::function<void(CTAB*)>& set, bool selectedToo)
{
    CTAB* current = CurrentRow();
    if (!current)
        return;
    const bool several = selectedToo && CurrentIsOneOfSeveralSelected();
    set(current);
    if (several)
        for (int g = 1; g <= GridRowCount(); ++g)
            if (CTAB* row = RowAt(g); row && row != current && row->Selected())
                set(row);
    // The panel is refreshed from the current row, since the setters change only bytes and grid
    // rows.
    ShowPanel(*current);
}

void TFormBrevanto::OpenPopup(QMenu* menu, int value, int extraY)
{
    for (QAction* action : menu->actions())
        action->setChecked(action->data().toInt() == value);
    // extraY moves the menu further down from the release point.
    menu->popup(mapToGlobal(releasePoint_ + QPoint(0, extraY)));
}

void TFormBrevanto::CellDoubleClick(int column, int gridRow)
{
    const CTAB* row = CurrentRow();
    if (!row || gridRow < 1)
        return;
    // Kept for PopupChosen, which learns only the chosen action and needs the column to know which
    // byte it sets.
    popupColumn_ = column;
    const uint8_t* b = row->Bytes;
    switch (column) {
    case ColN:
        // A double-click on the number column toggles the mark instead of opening an editor.
        ToggleMark(gridRow);
        break;
    case ColSection:
        OpenPopup(SectionMenu, SectionNames[0] == row->Section() ? 0 : STYLE_PARTS::IndexOfName(row->Section()));
        break;
    case ColSrc: OpenPopup(ChannelMenu, b[ctSrc]); break;
    case ColDst: OpenPopup(ChannelMenu, b[ctDst]); break;
    case ColName: EditName(); break;
    case ColChordRoot: OpenPopup(KeyMenu, b[ctChordRoot]); break;
    case ColChordType: EditChordType(); break;
    case ColNtr: OpenPopup(NtrMenu, b[ctNtr], 24); break;
    case ColNtt: OpenPopup(NttMenu, b[ctNtt]); break;
    case ColHighKey: OpenPopup(KeyMenu, b[ctHighKey]); break;
    case ColLowLimit: EditLowLimit(); break;
    case ColHighLimit: EditHighLimit(); break;
    case ColRtr: OpenPopup(RtrMenu, b[ctRtr]); break;
    case ColNoteMute: EditNoteMute(); break;
    case ColChordMute: EditChordMute(); break;
    case ColAutoStart: OpenPopup(AutoStartMenu, (b[ctMuteStart] & 0x04) ? 1 : 0); break;
    case ColCntt: EditCntt(); break;
    case ColReadOnly: OpenPopup(ReadOnlyMenu, b[ctReadOnly] ? 1 : 0); break;
    default: break;
    }
}

void TFormBrevanto::PopupChosen(QAction* action)
{
    const int tag = action->data().toInt();
    // Tags outside 0 to limit are ignored. Valid ones go to the current row and, when it is among
    // several marked rows, to those rows as well.
    auto apply = [this](int limit, int tag, void (TFormBrevanto::*setter)(CTAB*, int)) {
        if (tag >= 0 && tag <= limit)
            ApplyToRows([this, setter, tag](CTAB* row) { (this->*setter)(row, tag); });
    };
    switch (popupColumn_) {
    case ColSection:
        // A standard section sets its name from SectionNames. Tag 100 asks for a new name first
        // and applies nothing when the dialog is cancelled or refused.
        if (tag < kStylePartCount) {
            apply(kStylePartCount - 1, tag, &TFormBrevanto::SetRowStandardSection);
        } else if (std::string name; tag == 100 && CurrentRow() &&
                                     AskSectionName(Lang(296, "Section"), Lang(387, "Enter new..."), name)) {
            ApplyToRows([this, name](CTAB* row) { SetRowSection(row, name); });
        }
        break;
    case ColSrc: apply(15, tag, &TFormBrevanto::SetRowSrc); break;
    case ColDst: apply(15, tag, &TFormBrevanto::SetRowDst); break;
    case ColChordRoot: apply(11, tag, &TFormBrevanto::SetRowChordRoot); break;
    case ColHighKey: apply(11, tag, &TFormBrevanto::SetRowHighKey); break;
    case ColNtr: apply(1, tag, &TFormBrevanto::SetRowNtr); break;
    case ColNtt: apply(5, tag, &TFormBrevanto::SetRowNtt); break;
    case ColRtr: apply(4, tag, &TFormBrevanto::SetRowRtr); break;
    // AutoStart and read-only have their own handlers instead of the shared setter path.
    case ColAutoStart: PopupAutoStart(tag != 0); break;
    case ColReadOnly: PopupReadOnly(tag != 0 ? 1 : 0); break;
    default: break;
    }
}

void TFormBrevanto::EditName()
{
    CTAB* current = CurrentRow();
    if (!current)
        return;
    TFormSName dialog(this);
    TShownAs<TFormSName> shown(FormSName, dialog);
    LimitToStyleRecordText(*dialog.Edit1, kCtabNameLength);
    dialog.Edit1->setText(NameText(*current));
    dialog.move(mapToGlobal(releasePoint_ + QPoint(0, 24)));
    if (Dialogs().ExecModal(dialog) != mrOk)
        return;
    const QString text = dialog.Edit1->text();
    // An empty name or one starting with a space is refused without a message.
    if (text.isEmpty() || text.startsWith(' '))
        return;
    const std::string name = PaddedName(text);
    const std::string former = current->Name();
    if (name == former)
        return;
    // Read before the current row is renamed, since the loop needs the current row's state before
    // the change.
    const bool several = CurrentIsOneOfSeveralSelected();
    const bool selected = current->Selected();
    SetRowName(current, name);
    for (auto& row : CtabRows) {
        if (row.get() == current)
            continue;
        // Selected rows take the name when the current one is among them;
        // else every row of the former name, in every section.
        if ((several && row->Selected()) || (!selected && row->Name() == former))
            SetRowName(row.get(), name);
    }
    ShowPanel(*current);
}

void TFormBrevanto::EditChordType(bool selectedToo)
{
    if (!CurrentRow())
        return;
    TFormChords dialog(this);
    TShownAs<TFormChords> shown(FormChords, dialog);
    dialog.SingleChoice = true;
    // The dialog starts with the panel's chord type ticked, which ShowPanel set from the current
    // row; with no type shown, the first one is ticked.
    dialog.TickOnly(std::max(0, ComboChordType->currentIndex()));
    if (Dialogs().ExecModal(dialog) != mrOk)
        return;
    // A dialog with nothing ticked gives type 0.
    const int type = std::max(0, dialog.FirstTicked());
    ApplyToRows([this, type](CTAB* row) { SetRowChordType(row, type); }, selectedToo);
}

void TFormBrevanto::EditLowLimit()
{
    EditLimit(ctLowLimit, &TFormBrevanto::SetRowLowLimit);
}

void TFormBrevanto::EditHighLimit()
{
    EditLimit(ctHighLimit, &TFormBrevanto::SetRowHighLimit);
}

void TFormBrevanto::EditLimit(int byte, void (TFormBrevanto::*setter)(CTAB*, int))
{
    CTAB* current = CurrentRow();
    int note = current ? current->Bytes[byte] : 0;
    // PickNote edits note in place and reports whether it was accepted. The low limit goes through
    // SetRowLowLimit and may raise the high limit too, while the high limit is set as a plain
    // byte.
    if (current && PickNote(this, note))
        ApplyToRows([this, setter, note](CTAB* row) { (this->*setter)(row, note); });
}

void TFormBrevanto::EditNoteMute(bool selectedToo)
{
    CTAB* current = CurrentRow();
    if (!current)
        return;
    TFormNoteMute dialog(this);
    TShownAs<TFormNoteMute> shown(FormNoteMute, dialog);
    // Only the low four bits of the first byte are offered, matching what SetRowNoteMute keeps
    // from the dialog's result.
    const uint8_t preset[2] = {uint8_t(current->Bytes[ctNoteMute] & 0x0F), current->Bytes[ctNoteMute + 1]};
    dialog.SetNoteMute(preset);
    if (Dialogs().ExecModal(dialog) != mrOk)
        return;
    // The first byte becomes the high part of the value: bytes 0x05 and 0x12 give 0x0512.
    const uint16_t value = uint16_t(dialog.NoteMute[0] << 8 | dialog.NoteMute[1]);
    ApplyToRows([this, value](CTAB* row) { SetRowNoteMute(row, value); }, selectedToo);
}

void TFormBrevanto::EditChordMute(bool selectedToo)
{
    CTAB* current = CurrentRow();
    if (!current)
        return;
    TFormChordMute dialog(this);
    TShownAs<TFormChordMute> shown(FormChordMute, dialog);
    dialog.SetValue(current->ChordMute().Bytes);
    if (Dialogs().ExecModal(dialog) != mrOk)
        return;
    CHORDMUTE value;
    std::copy(dialog.Value, dialog.Value + 5, value.Bytes);
    ApplyToRows([this, value](CTAB* row) { SetRowChordMute(row, value); }, selectedToo);
}

// ---------------------------------------------------------------- layout and settings

void TFormBrevanto::LayoutColumns()
{
    if (mAutoSize->isChecked())
        FitColumns();
    model_->TextsChanged();
    // Each entry of the section list gets the width of a long sample name plus 24 px, so entries
    // line up in columns as the list wraps.
    const int entry = QFontMetrics(ListSections->font()).horizontalAdvance("Fill In AB    ") + 24;
    ListSections->setGridSize(QSize(entry, QFontMetrics(ListSections->font()).height() + 2));
}

void TFormBrevanto::FitColumns()
{
    // Every column shows its caption and its longest text whole; the room the
    // grid has beyond that is shared out by each column's share.
    std::vector<int> shares(kColumnPercents.begin(), kColumnPercents.end());
    // Puts the shares of the six option-dependent columns in place for the current option setting.
    for (int i = 0; i < 6; ++i)
        shares[size_t(kYamahaColumns[i])] = showYamaha_ ? kYamahaPercents[i] : kPlainPercents[i];
    std::vector<int> widths;
    for (int i = 0; i < kCtabColumnCount; ++i)
        widths.push_back(ColumnTextWidth(*StringGrid1, i));
    widths[ColSection] += kTickWidth;  // the selection tick left of the name
    ShareOutColumns(*StringGrid1, widths, shares);
}

void TFormBrevanto::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    LayoutColumns();
}

void TFormBrevanto::LoadSettings()
{
    if (!SettingsIni)
        return;
    TFastIniFile& ini = *SettingsIni;
    StoredBounds = ReadStoredBounds(ini, kTableEditorSection, geometry());
    SaveDialogFolder = ini.ReadString(kTableEditorSection, "SaveDialog", "");
    OpenDialogFolder = ini.ReadString(kTableEditorSection, "OpenDialog", "");
    SaveDialog2Folder = ini.ReadString(kTableEditorSection, "SaveDialog2", "");
    OpenDialog2Folder = ini.ReadString(kTableEditorSection, "OpenDialog2", "");
    const bool panel = ini.ReadBool(kTableEditorSection, "Panel", true);
    mPanel->setChecked(panel);
    Panel->setVisible(panel);
    mGradient->setChecked(ini.ReadBool(kGridSection, "Gradient", false));
    // Stored widths are used only when the first one exists. Without them the columns are fitted
    // to their texts.
    if (ini.ValueExists(kGridSection, "ColWidths0")) {
        for (int i = 0; i < kCtabColumnCount; ++i)
            StoredWidths[size_t(i)] =
                ReadStoredWidth(ini, kGridSection, "ColWidths" + std::to_string(i), StringGrid1->columnWidth(i));
        // Applied once the window has its size, after the current handler.
        QMetaObject::invokeMethod(this, &TFormBrevanto::ApplyStoredLayout, Qt::QueuedConnection);
    } else {
        LayoutColumns();
    }
    showYamaha_ = ini.ReadBool(kTableEditorSection, "ShowYamahaChannel", true);
    mShowYamaha->setChecked(showYamaha_);
    QFont font = StringGrid1->font();
    QColor color = Qt::black;
    // The font is read with a default size of 9, and rows are made at least 20 px high or tall
    // enough for the font.
    LoadFont(font, color, kGridSection, 9);
    StringGrid1->setFont(font);
    StringGrid1->verticalHeader()->setDefaultSectionSize(std::max(20, QFontMetrics(font).height() + 2));
}

void TFormBrevanto::ApplyStoredLayout()
{
    setGeometry(StoredBounds);
    FitWindowToScreen(*this);
    for (int i = 0; i < kCtabColumnCount; ++i)
        StringGrid1->setColumnWidth(i, StoredWidths[size_t(i)]);
}

// Runs whenever the window loses activation and again on close, so the stored settings track the
// window without waiting for it to close.
void TFormBrevanto::SaveSettings()
{
    if (!SettingsIni)
        return;
    TFastIniFile& ini = *SettingsIni;
    const QRect bounds = geometry();
    ini.WriteInteger(kTableEditorSection, "Top", bounds.top());
    ini.WriteInteger(kTableEditorSection, "Left", bounds.left());
    ini.WriteInteger(kTableEditorSection, "Height", bounds.height());
    ini.WriteInteger(kTableEditorSection, "Width", bounds.width());
    ini.WriteString(kTableEditorSection, "SaveDialog", SaveDialogFolder);
    ini.WriteString(kTableEditorSection, "OpenDialog", OpenDialogFolder);
    ini.WriteString(kTableEditorSection, "SaveDialog2", SaveDialog2Folder);
    ini.WriteString(kTableEditorSection, "OpenDialog2", OpenDialog2Folder);
    ini.WriteBool(kTableEditorSection, "Panel", mPanel->isChecked());
    for (int i = 0; i < kCtabColumnCount; ++i)
        ini.WriteInteger(kGridSection, "ColWidths" + std::to_string(i), StringGrid1->columnWidth(i));
    ini.WriteBool(kTableEditorSection, "ShowYamahaChannel", showYamaha_);
    ini.WriteBool(kGridSection, "AutoSize", mAutoSize->isChecked());
    ini.WriteBool(kGridSection, "Gradient", mGradient->isChecked());
    SaveFont(StringGrid1->font(), QColor(Qt::black), kGridSection);
}

void TFormBrevanto::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // A window whose file failed to load is closed as soon as the current handler returns.
    if (!Loaded) {
        QTimer::singleShot(0, this, &QWidget::close);
        return;
    }
    // showEvent has no first-show guard, so every show reads the stored settings and bounds again.
    LoadSettings();
    setGeometry(StoredBounds);
    FitWindowToScreen(*this);
    UpdatePaste();
    QFont font = statusBar()->font();
    statusBar()->setFont(StringGrid1->font());
    // The status bar uses the grid's font and is made tall enough for it.
    FitStatusBarHeight(*statusBar(), QFontMetrics(StringGrid1->font()).height() + 4);
    Q_UNUSED(font);
}

void TFormBrevanto::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // Saved only for a visible window with loaded rows that has just lost activation.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible() && Loaded)
        SaveSettings();
}

void TFormBrevanto::closeEvent(QCloseEvent* event)
{
    // When CloseQuery refuses, the close is ignored and the rows stay as they are.
    if (!CloseQuery()) {
        event->ignore();
        return;
    }
    if (Loaded)
        SaveSettings();
    // The rows are freed before the window goes. ClearRows nulls the grid's pointers first, and
    // the model is then reset to an empty grid.
    ClearRows();
    rowAtGrid_.clear();
    model_->Reset();
    QMainWindow::closeEvent(event);
}
