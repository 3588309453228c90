/*
 * A modal dialog that shows one event list in a grid, with a find panel, a menu bar, a pop-up menu
 * and a six-panel status bar, all built in the constructor. A separate heading control sets the
 * grid's column widths: FormResize shares the heading's width among its sections by percent, and
 * LayoutGridColumns copies each section's size and caption to the grid. Marks live in the grid
 * model. Clicks, the Insert key, Shift with the arrows and double-clicks change them, and status
 * panel 3 shows their count. While restoringRow_ is set, a row change made by the code is not
 * treated as a user click. Settings are loaded on the first show and saved in done.
 */
#include "events/UFMidiEdit.h"

#include "events/UFSelect.h"
#include "services/FastIni.h"
#include "services/Func.h"
#include "services/Lang.h"
#include "ui/AlphaColors.h"
#include "ui/DialogService.h"
#include "ui/EventGridDelegate.h"
#include "ui/EventGridModel.h"
#include "ui/FontDialog.h"
#include "ui/FormPersist.h"
#include "ui/GridColumns.h"
#include "ui/Keyboard.h"
#include "ui/UiFunc.h"
#include "ui/WindowSettings.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QSplitter>
#include <QStandardItemModel>
#include <QStatusBar>
#include "ui/EventGridView.h"
#include "ui/SmallDialog.h"
#include <QVBoxLayout>

// Cleared by the destructor only while it points at that instance.
TFormMidiEditor* FormMidiEditor = nullptr;

namespace {

const char* const kMidiEditSection = "FormMidiEditor";
// The top panel's fixed height, in pixels.
constexpr int kTopPanelHeight = 97;
// The find panel's starting width in the splitter, in pixels.
constexpr int kPanelFindWidth = 156;
// Point size of the grid's default font, and the size LoadFont falls back to.
constexpr int kDefaultFontSize = 9;
// Number of find items: the length of kFindKindTexts and the number of ComboBoxFind entries.
constexpr int kFindKinds = 16;
// Widths of status panels 0 to 5; panel 3 also stretches to fill the rest of the bar.
constexpr std::array<int, 6> kStatusWidths = {71, 71, 100, 260, 200, 51};
// Heading sections 1 to 8 in percent of the heading's width less 55.
constexpr std::array<int, 8> kColumnPercent = {4, 4, 7, 10, 4, 20, 20, 31};
// Width of grid column 0. Its heading section is 3 pixels wider, and LayoutGridColumns takes those
// 3 pixels off again, so 51 gives 48.
constexpr int kFirstColumnWidth = 48;
constexpr int kFirstHeadingWidth = kFirstColumnWidth + 3;

// Item i is translated through language entry 51 + i. Item 15 is mapped to the shared "Selected"
// kind in ButtonNextClick.
const char* const kFindKindTexts[kFindKinds] = {
    "Key after-touch", "Control change", "Program (patch) change", "Chanel after-toch", "Pitch wheel change",
    "Sysex Event", "Text", "MIDI Channel", "MIDI Port", "Track end", "Tempo", "Time Signature",
    "SMTPE Offset", "Key Signature", "Sequencer specific information", "Selected"};


// Gives the action an object name as well as its text.
QAction* NewAction(QMenu* menu, const QString& text, const char* name)
{
    QAction* action = menu->addAction(text);
    action->setObjectName(name);
    return action;
}

}  // namespace

// The build order matters: BuildPopup connects StringGrid1's context-menu signal, so BuildGrid
// must run first. ConnectCommands needs every action to exist already.
TFormMidiEditor::TFormMidiEditor(QWidget* owner) : QDialog(owner)
{
    setObjectName(kMidiEditSection);
    setWindowTitle("MIDI editor");
    resize(800, 560);
    BuildMenus();
    BuildTopPanel();
    BuildGrid();
    BuildStatusBar();
    BuildPopup();

    // The menu bar goes in the layout's menu-bar slot, and the grid is the only widget that
    // stretches.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(MainMenu1);
    layout->addWidget(PanelTop);
    layout->addWidget(HeaderControl1);
    layout->addWidget(StringGrid1, 1);
    auto* status = new QStatusBar;
    status->setObjectName("StatusBar1");
    status->setSizeGripEnabled(false);
    for (QLabel* panel : StatusPanels)
        status->addWidget(panel, panel == StatusPanels[3] ? 1 : 0);
    layout->addWidget(status);

    ConnectCommands();
    ApplyWindowScale(*this);
    // Fills the grid and sets the first current row before the first column layout.
    RefreshEventGrid();
    FormResize();
}

TFormMidiEditor::~TFormMidiEditor()
{
    // A newer editor that has already taken the global stays registered.
    if (FormMidiEditor == this)
        FormMidiEditor = nullptr;
}

// ------------------------------------------------------------------ building

void TFormMidiEditor::BuildMenus()
{
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName("MainMenu1");
    // Each menu text comes from LangQ with its language number and English fallback.
    QMenu* file = MainMenu1->addMenu(LangQ(1, "File"));
    mOpen = NewAction(file, LangQ(2, "Open ..."), "mOpen");
    mSaveAs = NewAction(file, LangQ(3, "Save as ..."), "mSaveAs");
    // Kept as a member so ConnectCommands can hook this menu's show and hide signals.
    QMenu* edit = EditMenu = MainMenu1->addMenu(LangQ(8, "Edit"));
    edit->setObjectName("EditMenu");
    mEditChannel = NewAction(edit, LangQ(14, "Edit &Channel ..."), "mEditChannel");
    mRemoveDisabledSysex = NewAction(edit, LangQ(617, "Remove disabled SysEx"), "mRemoveDisabledSysex");
    edit->addSeparator();
    // The dots are added after translation, so the translated texts carry none.
    pmSaveSelectedFile = NewAction(edit, LangQ(685, "Save selected to file") + " ...", "pmSaveSelectedFile");
    pmInsertfromfile = NewAction(edit, LangQ(686, "Insert from file") + " ...", "pmInsertfromfile");
    QMenu* view = MainMenu1->addMenu(LangQ(25, "View"));
    mXG = NewAction(view, LangQ(618, "XG Effects") + " ...", "mXG");
    mSysEx = NewAction(view, LangQ(619, "SysEx messages") + " ...", "mSysEx");
}

void TFormMidiEditor::BuildTopPanel()
{
    PanelTop = new QWidget;
    PanelTop->setObjectName("PanelTop");
    PanelTop->setFixedHeight(kTopPanelHeight);

    PanelFind = new QWidget;
    PanelFind->setObjectName("PanelFind");
    GroupBox1 = new QGroupBox(LangQ(41, "Find"), PanelFind);
    GroupBox1->setObjectName("GroupBox1");
    ComboBoxFind = new QComboBox;
    ComboBoxFind->setObjectName("ComboBoxFind");
    // Fills items 0 to 15 from language entries 51 to 66.
    for (int kind = 0; kind < kFindKinds; ++kind)
        ComboBoxFind->addItem(LangQ(51 + kind, kFindKindTexts[kind]));
    ComboFindChan = new QComboBox;
    ComboFindChan->setObjectName("ComboFindChan");
    // Item 0 is "Any" and items 1 to 16 are channels 1 to 16. ButtonNextClick passes the index
    // minus 1, so "Any" becomes -1 and "Chan1" becomes 0.
    ComboFindChan->addItem(LangQ(49, "Any"));
    for (int channel = 1; channel <= 16; ++channel)
        ComboFindChan->addItem(LangQ(50, "Chan") + QString::number(channel));
    ComboBoxFind->setCurrentIndex(0);
    ComboFindChan->setCurrentIndex(0);
    // The boxes take the panel's width from the layout; their texts never
    // raise the panel's minimum, so the window keeps the width it was given.
    for (QComboBox* box : {ComboBoxFind, ComboFindChan}) {
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setMinimumContentsLength(4);
        box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    ButtonNext = new QPushButton(LangQ(42, "&Next"));
    ButtonNext->setObjectName("ButtonNext");
    // No button in the dialog is auto-default, so Return pressed in the grid does not press OK.
    ButtonNext->setAutoDefault(false);
    auto* findLayout = new QVBoxLayout(GroupBox1);
    findLayout->setContentsMargins(6, 4, 6, 4);
    findLayout->addWidget(ComboBoxFind);
    auto* row = new QHBoxLayout;
    row->addWidget(ComboFindChan, 1);
    row->addWidget(ButtonNext);
    findLayout->addLayout(row);
    auto* panelLayout = new QVBoxLayout(PanelFind);
    panelLayout->setContentsMargins(2, 2, 2, 2);
    panelLayout->addWidget(GroupBox1);

    // The find panel sits beside an empty filler. The large second size only gives the filler all
    // the remaining width, and neither pane can collapse to zero.
    Splitter3 = new QSplitter(Qt::Horizontal);
    Splitter3->setObjectName("Splitter3");
    Splitter3->addWidget(PanelFind);
    auto* rest = new QWidget;
    Splitter3->addWidget(rest);
    Splitter3->setChildrenCollapsible(false);
    Splitter3->setSizes({kPanelFindWidth, 10000});

    ButtonOK = new QPushButton(LangQ(80, "OK"));
    ButtonOK->setObjectName("ButtonOK");
    ButtonCancel = new QPushButton(LangQ(81, "Cancel"));
    ButtonCancel->setObjectName("ButtonCancel");
    for (QPushButton* button : {ButtonOK, ButtonCancel})
        button->setAutoDefault(false);
    // Both buttons go through done, which saves the settings before closing.
    connect(ButtonOK, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(ButtonCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(ButtonNext, &QPushButton::clicked, this, &TFormMidiEditor::ButtonNextClick);

    auto* layout = new QHBoxLayout(PanelTop);
    layout->setContentsMargins(0, 0, 8, 0);
    layout->addWidget(Splitter3, 1);
    layout->addWidget(ButtonOK);
    layout->addWidget(ButtonCancel);
}

void TFormMidiEditor::BuildGrid()
{
    // A model with no rows, used only to hold the heading's captions. LayoutGridColumns copies
    // them from GridModel.
    auto* captions = new QStandardItemModel(0, TEventGridModel::ColumnCount, this);
    HeaderControl1 = new QHeaderView(Qt::Horizontal);
    HeaderControl1->setObjectName("HeaderControl1");
    HeaderControl1->setModel(captions);
    // The heading only sizes columns, so clicks on it do nothing.
    HeaderControl1->setSectionsClickable(false);
    HeaderControl1->setMinimumSectionSize(4);
    HeaderControl1->resizeSection(0, kFirstHeadingWidth);
    HeaderControl1->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The height follows the heading font, plus 8 pixels of padding.
    HeaderControl1->setFixedHeight(HeaderControl1->fontMetrics().height() + 8);
    for (int column = 0; column < TEventGridModel::ColumnCount; ++column)
        captions->setHeaderData(column, Qt::Horizontal, QVariant());
    // Dragging a heading section sizes the grid's column under it.
    connect(HeaderControl1, &QHeaderView::sectionResized, this, [this] { LayoutGridColumns(); });

    StringGrid1 = new TEventGridView;
    StringGrid1->setObjectName("StringGrid1");
    // The model reads the Events member directly, so edits to Events show after a model refresh.
    GridModel = new TEventGridModel(&Events, this);
    GridModel->SetOtsFlags(true);
    StringGrid1->setModel(GridModel);
    GridDelegate = new TEventGridDelegate(StringGrid1);
    GridDelegate->Gradient = WindowSettings().Gradient();
    GridDelegate->AlignLeft = WindowSettings().AlignLeft();
    GridDelegate->PanelColor = GetPanelColor();
    GridDelegate->PanelFontColor = GetFontColor();
    StringGrid1->setItemDelegate(GridDelegate);
    SetUpEventGridView(StringGrid1);
    // The columns are sized to fit the heading, so no horizontal scroll is needed.
    StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Used until LoadSettings or the font dialog replaces it.
    GridFont = QFont("Arial", kDefaultFontSize);
    ApplyGridFont();
    RepaintWholeRowsOnMove(StringGrid1);
    // The grid and its viewport are the two objects that eventFilter handles.
    filtered_.Watch(StringGrid1);
    filtered_.Watch(StringGrid1->viewport());
    // Every row change is counted. It counts as a click only when the code did not make it.
    connect(StringGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        ++rowMoves_;
        if (!restoringRow_)
            StringGrid1Click();
    });
    // A click on the current row moves nothing but still counts as a click.
    connect(StringGrid1, &QAbstractItemView::pressed, this, [this] {
        // The press handler in eventFilter records rowMoves_ before the view handles the press. If
        // the press moves the row, rowMoves_ grows and this handler skips, so the click is not
        // counted twice. For example, a press on row 3 while row 3 is current leaves both counters
        // at 7, so the click is passed on.
        if (rowMoves_ == rowMovesAtPress_)
            StringGrid1Click();
    });
    // Keeps the count in panel 3 in step with every mark change the model reports.
    connect(GridModel, &TEventGridModel::MarksChanged, this, &TFormMidiEditor::ShowSelectedCount);
}

void TFormMidiEditor::BuildStatusBar()
{
    // Builds panels 0 to 5 with their widths from kStatusWidths.
    for (size_t i = 0; i < StatusPanels.size(); ++i)
        StatusPanels[i] = NewStatusPanel(int(i), kStatusWidths[i]);
    // Panel 3 carries the editor's messages and takes the rest of the bar.
    MakeMessagePanel(*StatusPanels[3], kStatusWidths[3]);
}

void TFormMidiEditor::BuildPopup()
{
    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName("PopupMenu");
    pmSelectUnselect = NewAction(PopupMenu, "Select/Unselect", "pmSelectUnselect");
    pmSelEvents = NewAction(PopupMenu, "Select Events...", "pmSelEvents");
    pmSelectAll = NewAction(PopupMenu, "Select all", "pmSelectAll");
    pmUnselectAll = NewAction(PopupMenu, "Unselect all", "pmUnselectAll");
    PopupMenu->addSeparator();
    pmEdit = NewAction(PopupMenu, "&Edit Event ...", "pmEdit");
    pmInsert = NewAction(PopupMenu, "&Insert new MIDI Event...", "pmInsert");
    pmEditTick = NewAction(PopupMenu, "Edit Tick+ ...", "pmEditTick");
    PopupMenu->addSeparator();
    pmCopy = NewAction(PopupMenu, "&Copy", "pmCopy");
    pmCut = NewAction(PopupMenu, "C&ut", "pmCut");
    pmPaste = NewAction(PopupMenu, "&Paste", "pmPaste");
    pmDelete = NewAction(PopupMenu, "&Delete", "pmDelete");
    PopupMenu->addSeparator();
    pmMoveUp = NewAction(PopupMenu, "Move &Up", "pmMoveUp");
    pmMoveDown = NewAction(PopupMenu, "Move &Down", "pmMoveDown");
    PopupMenu->addSeparator();
    pmFont = NewAction(PopupMenu, "Font", "pmFont");

    // Insert and Delete are the grid's own keys; the clipboard and the moves
    // reach the editor from any of its controls.
    pmSelectUnselect->setShortcut(Qt::Key_Insert);
    pmDelete->setShortcut(Qt::Key_Delete);
    // With this context the two shortcuts do not fire from the rest of the window, such as the
    // find combos. In the grid, StringGrid1KeyDown handles these keys.
    for (QAction* action : {pmSelectUnselect, pmDelete})
        action->setShortcutContext(Qt::WidgetShortcut);
    pmCopy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    pmCut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    pmPaste->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    pmMoveUp->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_U));
    pmMoveDown->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    // Added to the dialog so their shortcuts, in the default window context, work whichever
    // control has focus.
    for (QAction* action : {pmCopy, pmCut, pmPaste, pmMoveUp, pmMoveDown})
        addAction(action);
    connect(StringGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu->popup(StringGrid1->viewport()->mapToGlobal(at)); });
}

void TFormMidiEditor::ConnectCommands()
{
    // Connects triggered to a handler that takes no arguments; the checked flag is dropped.
    const auto command = [this](QAction* action, void (TFormMidiEditor::*handler)()) {
        connect(action, &QAction::triggered, this, handler);
    };
    command(mOpen, &TFormMidiEditor::mOpenClick);
    command(mSaveAs, &TFormMidiEditor::mSaveAsClick);
    command(mEditChannel, &TFormMidiEditor::mEditChannelClick);
    command(mRemoveDisabledSysex, &TFormMidiEditor::mRemoveDisabledSysexClick);
    command(pmSaveSelectedFile, &TFormMidiEditor::pmSaveSelectedFileClick);
    command(pmInsertfromfile, &TFormMidiEditor::pmInsertfromfileClick);
    command(mXG, &TFormMidiEditor::mXGClick);
    command(mSysEx, &TFormMidiEditor::mSysExClick);
    command(pmSelectUnselect, &TFormMidiEditor::pmSelectUnselectClick);
    command(pmSelEvents, &TFormMidiEditor::pmSelEventsClick);
    command(pmSelectAll, &TFormMidiEditor::pmSelectAllClick);
    command(pmUnselectAll, &TFormMidiEditor::pmUnselectAllClick);
    command(pmEdit, &TFormMidiEditor::pmEditClick);
    command(pmInsert, &TFormMidiEditor::pmInsertClick);
    command(pmEditTick, &TFormMidiEditor::pmEditTickClick);
    command(pmCopy, &TFormMidiEditor::pmCopyClick);
    command(pmCut, &TFormMidiEditor::pmCutClick);
    command(pmPaste, &TFormMidiEditor::pmPasteClick);
    command(pmDelete, &TFormMidiEditor::pmDeleteClick);
    command(pmMoveUp, &TFormMidiEditor::pmMoveUpClick);
    command(pmMoveDown, &TFormMidiEditor::pmMoveDownClick);
    command(pmFont, &TFormMidiEditor::mFontClick);
    for (QMenu* menu : {PopupMenu, EditMenu}) {
        // Showing either menu enables only the applicable commands, and hiding it enables all of
        // them again.
        connect(menu, &QMenu::aboutToShow, this, [this] { EnableMenuCommands(true); });
        connect(menu, &QMenu::aboutToHide, this, [this] { EnableMenuCommands(false); });
    }
    // The XG windows come with their own module; until it is installed
    // these two do nothing, so they stay off.
    mXG->setEnabled(XgWindows().HasXgWindows());
    mSysEx->setEnabled(XgWindows().HasSysExWindow());
}

void TFormMidiEditor::EnableMenuCommands(bool showing)
{
    // Computed once for all the checks below. When showing is false, enable turns every action on
    // whatever the condition is.
    const int row = CurrentRow();
    const MIDI_EVENT* event = CurrentEvent();
    const bool marked = CountMarked() > 0;
    const auto enable = [showing](QAction* action, bool on) { action->setEnabled(!showing || on); };
    for (QAction* action : {pmEdit, pmEditTick, pmInsert})
        enable(action, event != nullptr);
    for (QAction* action : {pmCopy, pmCut, pmDelete})
        enable(action, event != nullptr || marked);
    // Paste needs a current row and something in EventClipboard.
    enable(pmPaste, row >= 0 && EventClipboard.Count() > 0);
    // On row 0 Move Up is off. Move Down is off on the last row, for example row 9 of 10 events.
    enable(pmMoveUp, event && row >= 1);
    enable(pmMoveDown, event && row + 1 < Events.Count());
    // Off for events whose Channel() returns 255.
    enable(mEditChannel, event && event->Channel() != 255);
    enable(pmSaveSelectedFile, marked);
    enable(pmInsertfromfile, row >= 0);
}

// ------------------------------------------------------------- window life

void TFormMidiEditor::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!settingsLoaded_) {
        // Runs once, after the first show, when the splitter already has its real width.
        settingsLoaded_ = true;
        LoadSettings();
    }
    // Checked again on every show.
    mXG->setEnabled(XgWindows().HasXgWindows());
    mSysEx->setEnabled(XgWindows().HasSysExWindow());
    // Panels 0 to 2 show the format, the track count and the list's division.
    SetStatusText(0, "SMF0");
    SetStatusText(1, LangQ(84, "Trks: ") + "1");
    SetStatusText(2, LangQ(85, "Tick/4: ") + QString::number(Events.Division));
    // Sizes the heading and columns to the width the window was shown with.
    FormResize();
}

void TFormMidiEditor::LoadSettings()
{
    LoadFormPos(*this);
    // The font is loaded and applied even when there is no settings file.
    LoadFont(GridFont, GridFontColor, kMidiEditSection, kDefaultFontSize);
    ApplyGridFont();
    if (!SettingsIni)
        return;
    // A find panel wider than the screen would push the grid off it.
    const int width = ReadStoredWidth(*SettingsIni, kMidiEditSection, "PanelFind", -1, 40);
    // A width below 40, including the -1 returned when nothing is stored, keeps the built layout.
    // For example, 200 in a 700-wide splitter gives sizes 200 and 500. The max keeps the filler at
    // least 1 wide.
    if (width >= 40)
        Splitter3->setSizes({width, std::max(1, Splitter3->width() - width)});
    const int kind = SettingsIni->ReadInteger(kMidiEditSection, "FindIndex", 0);
    const int channel = SettingsIni->ReadInteger(kMidiEditSection, "FindChan", 0);
    // A stored index outside the combo's range is ignored.
    if (kind >= 0 && kind < ComboBoxFind->count())
        ComboBoxFind->setCurrentIndex(kind);
    if (channel >= 0 && channel < ComboFindChan->count())
        ComboFindChan->setCurrentIndex(channel);
}

void TFormMidiEditor::SaveSettings()
{
    // A dialog that was never shown would otherwise overwrite the stored values with the built
    // defaults.
    if (!settingsLoaded_)
        return;
    if (SettingsIni) {
        SettingsIni->WriteInteger(kMidiEditSection, "FindIndex", ComboBoxFind->currentIndex());
        SettingsIni->WriteInteger(kMidiEditSection, "FindChan", ComboFindChan->currentIndex());
        // LoadSettings reads this width back as the splitter's first size.
        SettingsIni->WriteInteger(kMidiEditSection, "PanelFind", PanelFind->width());
    }
    SaveFont(GridFont, GridFontColor, kMidiEditSection);
    SaveFormPos(*this);
}

void TFormMidiEditor::done(int result)
{
    // OK, Cancel and a reject all reach done, so every close saves the settings.
    SaveSettings();
    QDialog::done(result);
}

void TFormMidiEditor::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Resize events can arrive before BuildGrid has made the grid.
    if (StringGrid1)
        FormResize();
}

void TFormMidiEditor::FormResize()
{
    // The blocker stops sectionResized from laying out the grid once per section. One
    // LayoutGridColumns call follows instead. The heading's width less 55 is shared among sections
    // 1 to 8, whose percents add up to 100. For a heading 855 wide, 800 is shared: about 32 for
    // section 1 and 248 for section 8. Section 0 keeps its own size.
    const QSignalBlocker quiet(HeaderControl1);
    SizeSectionsByShare(*HeaderControl1, HeaderControl1->width() - 55, 1,
                        std::vector<int>(kColumnPercent.begin(), kColumnPercent.end()));
    LayoutGridColumns();
}

void TFormMidiEditor::LayoutGridColumns()
{
    auto* captions = static_cast<QStandardItemModel*>(HeaderControl1->model());
    for (int column = 0; column < TEventGridModel::ColumnCount; ++column) {
        // The captions are copied on every layout, so they follow GridModel's current header
        // texts.
        captions->setHeaderData(column, Qt::Horizontal, GridModel->headerData(column, Qt::Horizontal));
        // Each grid column is its section less 1, or less 3 for column 0. For example, 51 gives 48
        // and 32 gives 31. The max keeps a very small section from giving a width of zero or less.
        const int width = HeaderControl1->sectionSize(column) - (column == 0 ? 3 : 1);
        StringGrid1->setColumnWidth(column, std::max(1, width));
    }
}

void TFormMidiEditor::ApplyGridFont()
{
    StringGrid1->setFont(GridFont);
    // The row height follows the font, with 2 pixels of space.
    StringGrid1->setRowHeight(QFontMetrics(GridFont).height() + 2);
}

void TFormMidiEditor::mFontClick()
{
    // If the dialog is cancelled, the font stays as it was.
    if (!ExecuteFontDialog(GridFont, this))
        return;
    ApplyGridFont();
    StringGrid1->viewport()->update();
}

bool TFormMidiEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (!StringGrid1)
        return QDialog::eventFilter(watched, event);  // still being built
    if (watched == StringGrid1->viewport()) {
        const auto type = event->type();
        if (type == QEvent::MouseButtonPress) {
            // Notes the row-move count at the press, for the pressed handler in BuildGrid.
            rowMovesAtPress_ = rowMoves_;
        } else if (type == QEvent::MouseButtonRelease || type == QEvent::MouseButtonDblClick) {
            const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
            // A position outside the cells gives -1 here.
            MouseRow = StringGrid1->rowAt(at.y());
            MouseCol = StringGrid1->columnAt(at.x());
            if (type == QEvent::MouseButtonDblClick)
                StringGrid1DblClick(MouseRow, MouseCol);
        }
        // Returning false lets the view still handle every viewport event.
        return false;
    }
    if (watched == StringGrid1 && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // A true result consumes the key; false lets the view handle it, for example to move the
        // current row.
        return StringGrid1KeyDown(key->key(), key->modifiers());
    }
    return QDialog::eventFilter(watched, event);
}

// ------------------------------------------------------------------- list

void TFormMidiEditor::SetEvents(const MIDI_EVENT_LIST& source)
{
    // The current row is kept if it still exists after the refresh.
    Events.Assign(source);
    RefreshEventGrid();
}

void TFormMidiEditor::SetStatusText(int panel, const QString& text)
{
    if (panel >= 0 && panel < int(StatusPanels.size()))
        StatusPanels[size_t(panel)]->setText(text);
}

void TFormMidiEditor::RefreshEventGrid()
{
    // restoringRow_ stays set through the model refresh, so the reset's row change is not taken as
    // a click. FollowGridEdit clears it.
    const int remembered = CurrentRow();
    restoringRow_ = true;
    GridModel->Refresh();
    FollowGridEdit(remembered);
}

void TFormMidiEditor::FollowGridEdit(int rowBefore)
{
    // The column is kept, with -1 taken as column 0.
    const int column = std::max(0, StringGrid1->currentIndex().column());
    restoringRow_ = true;
    // A row outside the new range falls back to 0. For example, row 12 with 5 rows left becomes
    // row 0.
    const int row = rowBefore >= 0 && rowBefore < GridModel->RowCount() ? rowBefore : 0;
    StringGrid1->setCurrentIndex(GridModel->index(row, column));
    restoringRow_ = false;
    StringGrid1->viewport()->update();
    ShowSelectedCount();
}

void TFormMidiEditor::RefreshCurrentRow()
{
    const int row = CurrentRow();
    if (row < 0)
        return;
    // Updates only the current row's cells, not the whole model.
    GridModel->RefreshRow(row);
    StringGrid1->viewport()->update();
}

int TFormMidiEditor::CountMarked() const
{
    return GridModel->CountMarkedRows();
}

void TFormMidiEditor::ShowSelectedCount()
{
    SetStatusText(3, LangQ(124, "Selected events:") + " " + QString::number(CountMarked()));
}

int TFormMidiEditor::CurrentRow() const
{
    const QModelIndex index = StringGrid1->currentIndex();
    // Gives -1 when there is no current row.
    return index.isValid() ? index.row() : -1;
}

MIDI_EVENT* TFormMidiEditor::CurrentEvent() const
{
    const int row = CurrentRow();
    // Rows where the model reports no event give null.
    return GridModel->HasEvent(row) ? Events.Get(row) : nullptr;
}

void TFormMidiEditor::SetGridRow(int row)
{
    // Out-of-range rows are ignored.
    if (row < 0 || row >= GridModel->RowCount())
        return;
    const QModelIndex index = GridModel->index(row, std::max(0, StringGrid1->currentIndex().column()));
    // The change is not a click, so StringGrid1Click does not run and the marks stay as they are.
    restoringRow_ = true;
    StringGrid1->setCurrentIndex(index);
    restoringRow_ = false;
    StringGrid1->scrollTo(index);
}

void TFormMidiEditor::ApplyGridChange(GridChange change, int rowBefore)
{
    // gcRow updates one row, gcAll rebuilds the list, and gcRows restores the row from before the
    // command. Any other value only updates the count.
    if (change == gcRow)
        RefreshCurrentRow();
    else if (change == gcAll)
        RefreshEventGrid();
    else if (change == gcRows)
        FollowGridEdit(rowBefore);
    ShowSelectedCount();
}

// ------------------------------------------------------------------- marks

void TFormMidiEditor::StringGrid1Click()
{
    // Row changes made while a delete is running are ignored.
    if (Deleting)
        return;
    // The Ctrl and Shift states are read when the click is handled.
    GridModel->Click(CurrentRow(), IsCtrlDown(), IsShiftDown());
}

void TFormMidiEditor::ToggleMarkAndRepaint(int row)
{
    GridModel->ToggleMark(row);
    ShowSelectedCount();
}

bool TFormMidiEditor::StringGrid1KeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    const int row = CurrentRow();
    // During a delete the key is consumed. With no current row it is passed to the view.
    if (Deleting || row < 0)
        return Deleting;
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    if (modifiers.testFlag(Qt::ShiftModifier)) {
        // The move that follows extends the marks by the row it reaches.
        if (key == Qt::Key_Down && row + 1 < GridModel->RowCount())
            ToggleMarkAndRepaint(row + 1);
        else if (key == Qt::Key_Up && row >= 1)
            ToggleMarkAndRepaint(row - 1);
        // Returns false so the view still moves the row. For example, Shift+Down on row 4 toggles
        // row 5, and then the view moves the current row to 5.
        return false;
    }
    if (ctrl) {
        // The window's short-cuts, for when they do not reach the window.
        switch (key) {
        case Qt::Key_C: pmCopyClick(); return true;
        case Qt::Key_X: pmCutClick(); return true;
        case Qt::Key_V: pmPasteClick(); return true;
        case Qt::Key_U: pmMoveUpClick(); return true;
        case Qt::Key_D: pmMoveDownClick(); return true;
        default: return false;
        }
    }
    // Return or Enter edits, Insert toggles and steps down, and Delete deletes. Other keys go to
    // the view.
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: EditCurrentEvent(); return true;
    case Qt::Key_Insert: pmSelectUnselectClick(); return true;
    case Qt::Key_Delete: pmDeleteClick(); return true;
    default: return false;
    }
}

void TFormMidiEditor::StringGrid1DblClick(int row, int column)
{
    if (row < 0 || row >= GridModel->RowCount())
        return;
    // The number and selection columns toggle the mark, even on a row with no event.
    if (column == TEventGridModel::ColN || column == TEventGridModel::ColSel) {
        ToggleMarkAndRepaint(row);
        return;
    }
    // The edits act on the current row and need an event there.
    if (!CurrentEvent())
        return;
    if (column == TEventGridModel::ColTick || column == TEventGridModel::ColMbt)
        pmEditTickClick();
    else if (column == TEventGridModel::ColChannel)
        mEditChannelClick();
    else
        EditCurrentEvent();
}

void TFormMidiEditor::pmSelectUnselectClick()
{
    const int row = CurrentRow();
    // Does nothing with no current row.
    if (row < 0)
        return;
    ToggleMarkAndRepaint(row);
    // Stepping down one row means repeated presses mark a run of rows. SetGridRow keeps the step
    // from counting as a click.
    if (row + 1 < GridModel->RowCount())
        SetGridRow(row + 1);
}

void TFormMidiEditor::pmSelEventsClick()
{
    std::vector<uint8_t> marks = GridModel->Marks();
    // The marks are given exactly one entry per event; new entries start unmarked. The dialog's
    // result is applied only when it returns true.
    marks.resize(size_t(Events.Count()), 0);
    if (SelectEventsByDialog(this, Events, marks))
        GridModel->SetMarks(marks);
    ShowSelectedCount();
}

void TFormMidiEditor::pmSelectAllClick()
{
    // Marks every row.
    GridModel->SetAllMarks(true);
    ShowSelectedCount();
}

void TFormMidiEditor::pmUnselectAllClick()
{
    // Clears the mark on every row.
    GridModel->SetAllMarks(false);
    ShowSelectedCount();
}
