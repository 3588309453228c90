/*
 * Provides a window with two pages: the SysEx message catalogue held in XgData.SysExMessages, and
 * the XG memory page that InstallXgMemoryTab plugs in. The bottom panel's device choice and
 * Insert/Remove buttons act on whichever page is shown, and RunPageCommand dispatches between
 * them. Inserting a catalogue message fills its placeholders from the choice combos, converts the
 * hex text into HexBuffer and hands it to the owner's TXgOwner hook. TFormSysExEdit edits entries,
 * and dragging a row with the mouse reorders them. Edits raise CatalogueChanged or
 * XgMemoryChanged. mSaveClick and the close question write the files. The close also saves
 * settings and, after the memory file was saved, posts a reload of the XG model.
 */
#include "xg/UFSysExMsg.h"
#include "ui/UiFunc.h"
#include "xg/XgMemoryTab.h"

#include "model/HexFunc.h"
#include "model/NoteFunc.h"
#include "model/SysExData.h"
#include "services/DataFiles.h"
#include "services/FastIni.h"
#include "services/MidiControls.h"
#include "services/Func.h"
#include "services/Lang.h"
#include "services/MidiIn.h"
#include "services/MidiOut.h"
#include "services/TextFunc.h"
#include "services/Xg.h"
#include "ui/DialogService.h"
#include "ui/DisplayText.h"
#include "ui/FormPersist.h"
#include "ui/WindowSettings.h"
#include "ui/XgOwner.h"
#include "xg/SysExTemplateFill.h"
#include "xg/UFSysExEdit.h"
#include "xg/XgAsk.h"
#include "ui/SmallDialog.h"
#include "ui/SteadyWidth.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>
#include <memory>

TFormSysExMsg* FormSysExMsg = nullptr;

namespace {

// Settings section that holds this window's choices and its bounds.
constexpr const char* kSysExSection = "SYSEXMSG";
constexpr const char* kCatalogueColumnsSection = "SysExMsg_LVSysEx";
// Template given to a message made with Create; it is parsed before the editor opens.
constexpr const char* kNewTemplate = "43,1v,4C,00,00,7E,00,F7";
// Distance in Manhattan pixels the pointer must move with the left button held before a press on a
// row becomes a drag.
constexpr int kDragDistance = 6;

enum CatalogueColumn { ccNumber, ccName, ccSysEx, ccDisable, ccDisOts, ccHint, ccCount };
// Default widths indexed by CatalogueColumn; FormShow replaces them with saved widths.
constexpr int kCatalogueWidths[ccCount] = {64, 351, 351, 60, 60, 300};

int ReadSetting(const char* key)
{
    // Without a settings store the value is 0, which SetIndex applies as the first entry.
    return SettingsIni ? SettingsIni->ReadInteger(kSysExSection, key, 0) : 0;
}

void WriteSetting(const char* key, int value)
{
    if (SettingsIni)
        SettingsIni->WriteInteger(kSysExSection, key, value);
}

void SetIndex(QComboBox* combo, int index)
{
    // An index out of range falls back to the first entry, or to -1 for an empty combo. Example: a
    // saved 20 on the 16-channel list selects index 0.
    combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : (combo->count() > 0 ? 0 : -1));
}

QComboBox* NewCombo(QWidget* parent, const char* name)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    return combo;
}

}  // namespace

TFormSysExMsg::TFormSysExMsg(QWidget* owner) : QMainWindow(owner, Qt::Window), Owner(owner)
{
    setObjectName("FormSysExMsg");
    setAttribute(Qt::WA_DeleteOnClose);
    // This stays null when the owner is no TXgOwner, and then insertion does nothing.
    OwnerHooks = dynamic_cast<TXgOwner*>(owner);
    BuildControls();
    // Installed after BuildControls, because the memory page fills TabSheetXgMemory.
    MemoryTab = InstallXgMemoryTab(*this);
    resize(900, 560);
    ApplyWindowScale(*this);
    PageControl1->setCurrentWidget(TabSheetSysEx);
    // The channel and device lists are filled during the build, so their saved choices can apply
    // here. Notes and controllers wait for FormShow.
    SetIndex(ComboBoxMidiChan, ReadSetting("MIDI"));
    SetIndex(ComboBoxDevice, ReadSetting("DEVICE"));
    UpdateStatus();
    // The catalogue is not filled yet, so no row is selected. This call therefore hides every
    // choice and disables both bottom buttons.
    ListViewSysExClick();
}

TFormSysExMsg::~TFormSysExMsg()
{
    // Cleared only while the global still points here, so a newer window is not forgotten.
    if (FormSysExMsg == this)
        FormSysExMsg = nullptr;
}

// ------------------------------------------------------------ controls

void TFormSysExMsg::BuildControls()
{
    setWindowTitle(LangQ(677, "System Exclusive messages"));
    QMenu* file = menuBar()->addMenu(LangQ(1, "File"));
    mSave = file->addAction(LangQ(132, "Save"), this, &TFormSysExMsg::mSaveClick);
    // Exit goes through close, so closeEvent's settings, MIDI and save steps run.
    mExit = file->addAction(LangQ(7, "Exit"), this, &QWidget::close);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    PageControl1 = new QTabWidget(central);
    TabSheetSysEx = BuildCataloguePage();
    PageControl1->addTab(TabSheetSysEx, " System Exclusive  ");
    // The XG memory page plugs its list into this sheet.
    TabSheetXgMemory = new QWidget;
    TabSheetXgMemory->setObjectName("TabSheetXgMemory");
    PageControl1->addTab(TabSheetXgMemory, " XG Memory ");
    connect(PageControl1, &QTabWidget::currentChanged, this, &TFormSysExMsg::PageChanged);
    layout->addWidget(PageControl1, 1);
    layout->addWidget(BuildBottomPanel());
    setCentralWidget(central);
    BuildPopupMenu();

    for (int i = 0; i < 2; ++i)
        StatusPanels[i] = AddStatusPanel(*statusBar(), i, 160, i == 1);
}

QWidget* TFormSysExMsg::BuildCataloguePage()
{
    auto* page = new QWidget;
    page->setObjectName("TabSheetSysEx");
    auto* layout = new QVBoxLayout(page);
    ListViewSysEx = new QTreeWidget(page);
    ListViewSysEx->setObjectName("ListViewSysEx");
    ListViewSysEx->setRootIsDecorated(false);
    ListViewSysEx->setUniformRowHeights(true);
    ListViewSysEx->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListViewSysEx->setSelectionMode(QAbstractItemView::SingleSelection);
    ListViewSysEx->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListViewSysEx->setColumnCount(ccCount);
    ListViewSysEx->setHeaderLabels({QString(), "Name", "SysEx", "Disable", "Dis OTS", "Hint"});
    for (int column = 0; column < ccCount; ++column)
        ListViewSysEx->setColumnWidth(column, kCatalogueWidths[column]);
    ListViewSysEx->setContextMenuPolicy(Qt::CustomContextMenu);
    // Mouse tracking delivers moves with no button held. CatalogueMouse uses those moves to end
    // the guard that follows an edit.
    ListViewSysEx->viewport()->setMouseTracking(true);
    // The viewport is watched so that its presses, moves and releases reach eventFilter, which
    // drives the dragging of messages.
    filtered_.Watch(ListViewSysEx->viewport());
    connect(ListViewSysEx, &QTreeWidget::itemSelectionChanged, this, &TFormSysExMsg::ListViewSysExClick);
    connect(ListViewSysEx, &QTreeWidget::itemDoubleClicked, this, [this] { pmSysExEditClick(); });
    layout->addWidget(ListViewSysEx, 1);

    // The choices show only for the placeholders of the chosen message. They
    // keep their room while hidden, so that the row is as high whatever
    // shows, and the row scrolls sideways in a narrow window: choosing a
    // message never makes the window larger.
    auto* choicesPanel = new QWidget;
    choicesPanel->setObjectName("PanelChoices");
    auto* choices = new QGridLayout(choicesPanel);
    choices->setContentsMargins(0, 0, 0, 0);
    // Index i stands for MIDI channel i+1.
    ComboBoxMidiChan = NewCombo(choicesPanel, "ComboBoxMidiChan");
    for (int channel = 1; channel <= 16; ++channel)
        ComboBoxMidiChan->addItem(QString("Chan %1").arg(channel));
    ComboBoxNoteSysex = NewCombo(choicesPanel, "ComboBoxNoteSysex");
    ComboBoxPanelPart = NewCombo(choicesPanel, "ComboBoxPanelPart");
    ComboBoxPanelPart->addItems({"0 - Right 1", "1 - Right 2", "2 - Right 3", "3 - Left"});
    ComboBoxController = NewCombo(choicesPanel, "ComboBoxController");
    const std::pair<QComboBox*, const char*> labelled[] = {{ComboBoxMidiChan, "MIDI channel"},
                                                           {ComboBoxNoteSysex, "Note"},
                                                           {ComboBoxPanelPart, "Panel part"},
                                                           {ComboBoxController, "Controller"}};
    int column = 0;
    for (const auto& [combo, caption] : labelled) {
        auto* label = new QLabel(caption, choicesPanel);
        label->setBuddy(combo);
        // The label and the combo both keep their room while hidden.
        for (QWidget* control : std::initializer_list<QWidget*>{label, combo}) {
            QSizePolicy policy = control->sizePolicy();
            policy.setRetainSizeWhenHidden(true);
            control->setSizePolicy(policy);
        }
        choices->addWidget(label, 0, column);
        choices->addWidget(combo, 1, column++);
    }
    // A stretch after the last column keeps the four choices on the left.
    choices->setColumnStretch(column, 1);
    layout->addWidget(NewSideScroll(choicesPanel));
    return page;
}

QWidget* TFormSysExMsg::BuildBottomPanel()
{
    auto* panel = new QWidget;
    auto* row = new QHBoxLayout(panel);
    ComboBoxDevice = NewCombo(panel, "ComboBoxDevice");
    // The index is the device number itself, 0 to 15.
    for (int device = 0; device < 16; ++device)
        ComboBoxDevice->addItem(QString("Device %1").arg(device));
    // Shown only for some messages, and as wide when hidden, so that
    // choosing a message never makes the window wider.
    QSizePolicy devicePolicy = ComboBoxDevice->sizePolicy();
    devicePolicy.setRetainSizeWhenHidden(true);
    ComboBoxDevice->setSizePolicy(devicePolicy);
    ButtonRemoveMidi = new QPushButton(LangQ(622, "Remove from MIDI"), panel);
    ButtonInsertMidi = new QPushButton(LangQ(623, "Insert into MIDI"), panel);
    connect(ButtonRemoveMidi, &QPushButton::clicked, this, &TFormSysExMsg::ButtonRemoveMidiClick);
    connect(ButtonInsertMidi, &QPushButton::clicked, this, &TFormSysExMsg::ButtonInsertMidiClick);
    row->addWidget(ComboBoxDevice);
    row->addStretch(1);
    row->addWidget(ButtonRemoveMidi);
    row->addWidget(ButtonInsertMidi);
    return panel;
}

void TFormSysExMsg::BuildPopupMenu()
{
    PopupMenuSysex = new QMenu(this);
    pmSysExEdit = PopupMenuSysex->addAction(LangQ(678, "Edit") + " ...", this, &TFormSysExMsg::pmSysExEditClick);
    pmSysExAdd = PopupMenuSysex->addAction(LangQ(679, "Create") + " ...", this, &TFormSysExMsg::pmSysExAddClick);
    pmSysExDel = PopupMenuSysex->addAction(LangQ(598, "Delete"), this, &TFormSysExMsg::pmSysExDelClick);
    connect(PopupMenuSysex, &QMenu::aboutToShow, this, [this] {
        // Edit and Delete need a selected row; Create works without one and inserts at the
        // selected position.
        const bool selected = SelectedCatalogueRow() >= 0;
        pmSysExEdit->setEnabled(selected);
        pmSysExDel->setEnabled(selected);
    });
    connect(ListViewSysEx, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenuSysex->popup(ListViewSysEx->viewport()->mapToGlobal(at)); });
}

// ------------------------------------------------------------ showing

void TFormSysExMsg::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // FormShow runs on the first show only, so a later show does not reload settings or refill the
    // lists.
    if (!shownOnce_) {
        shownOnce_ = true;
        FormShow();
    }
}

void TFormSysExMsg::FormShow()
{
    if (SettingsIni)
        LoadFormBounds(*SettingsIni, kSysExSection, *this);
    const int textHeight = QFontMetrics(font()).boundingRect("Yy").height();
    FitStatusBarHeight(*statusBar(), textHeight + 4);
    SetIndex(ComboBoxPanelPart, ReadSetting("PanelPart"));
    // Each list is filled before its saved index is applied; on an empty combo SetIndex would give
    // -1.
    FillNotes();
    SetIndex(ComboBoxNoteSysex, ReadSetting("NoteSysex"));
    FillControllers();
    SetIndex(ComboBoxController, ReadSetting("Controller"));
    MemoryTab->FormShow();
    // The column widths are restored last, over the defaults set in BuildCataloguePage.
    FillCatalogue();
    if (SettingsIni)
        LoadListViewColumns(*SettingsIni, kCatalogueColumnsSection, *ListViewSysEx);
}

void TFormSysExMsg::FillNotes()
{
    ComboBoxNoteSysex->clear();
    for (unsigned note = 0; note < 128; ++note)
        ComboBoxNoteSysex->addItem(QString("%1 - %2").arg(note).arg(QString::fromStdString(NoteName(note)).trimmed()));
}

void TFormSysExMsg::FillControllers()
{
    ComboBoxController->clear();
    // The names of "Control.ini" as the program loaded them at start.
    for (int controller = 0; controller < 128; ++controller) {
        // Only controllers with a name are listed, so a combo index need not equal a controller
        // number.
        const std::string name = MidiControllers.GetName(controller);
        if (!name.empty())
            ComboBoxController->addItem(QString::fromStdString(name));
    }
    // When no controller has a name, the plain numbers 0 to 127 are listed.
    if (ComboBoxController->count() == 0)
        for (int controller = 0; controller < 128; ++controller)
            ComboBoxController->addItem(QString::number(controller));
}

void TFormSysExMsg::UpdateStatus()
{
    StatusPanels[0]->setText("SysEx: " + QString::number(XgData.SysExMessages.Count()));
    StatusPanels[1]->setText("XG memory: " + QString::number(XgData.MemoryItems.Count()));
}

QString TFormSysExMsg::StatusText(int panel) const
{
    return panel >= 0 && panel < 2 ? StatusPanels[panel]->text() : QString();
}

int TFormSysExMsg::Device() const
{
    // When no device is chosen, device 0 is used.
    return std::max(0, ComboBoxDevice->currentIndex());
}

// ------------------------------------------------------------ pages

void TFormSysExMsg::RunPageCommand(TSysExPageCommand command)
{
    // The page shown when the command arrives decides where it goes.
    const bool cataloguePage = PageControl1->currentWidget() == TabSheetSysEx;
    switch (command) {
    case TSysExPageCommand::InsertIntoMidi:
        if (cataloguePage)
            InsertCatalogueMessage();
        else
            MemoryTab->InsertIntoMidi();
        break;
    case TSysExPageCommand::RemoveFromMidi:
        // Always the rows selected on the XG memory page.
        MemoryTab->RemoveFromMidi();
        break;
    case TSysExPageCommand::PageShown:
        if (cataloguePage) {
            ListViewSysExClick();
        } else {
            // On the memory page the device combo always shows and both buttons are enabled; that
            // page's own code decides what they act on.
            ComboBoxDevice->show();
            ButtonInsertMidi->setEnabled(true);
            ButtonRemoveMidi->setEnabled(true);
            MemoryTab->PageShown();
        }
        break;
    }
}

void TFormSysExMsg::PageChanged(int)
{
    RunPageCommand(TSysExPageCommand::PageShown);
}

void TFormSysExMsg::ShowSysExMsg(int index)
{
    // This only selects the row; the page shown stays as it is.
    SelectCatalogueRow(index);
}

void TFormSysExMsg::ShowXgMemoryItem(int index)
{
    // The page is switched first, so its PageShown command runs through currentChanged before the
    // item is shown.
    PageControl1->setCurrentWidget(TabSheetXgMemory);
    MemoryTab->ShowItem(index);
}

// ------------------------------------------------------------ catalogue

void TFormSysExMsg::FillCatalogue()
{
    // Signals are blocked so that clearing and rebuilding do not call ListViewSysExClick once per
    // row; it runs once at the end. Clearing drops the selection, and callers select a row again.
    const QSignalBlocker quiet(ListViewSysEx);
    ListViewSysEx->clear();
    for (int index = 0; index < XgData.SysExMessages.Count(); ++index) {
        const SYSEX_MSG* message = XgData.SysExMessages.Get(index);
        auto* row = new QTreeWidgetItem(ListViewSysEx);
        // The number column shows the 0-based index in XgData.SysExMessages.
        row->setText(ccNumber, QString::number(index));
        row->setText(ccName, DisplayText(message->Name));
        row->setText(ccSysEx, DisplayText(message->DataText()));
        // A "+" marks an entry that is disabled.
        row->setText(ccDisable, message->Enabled ? QString() : "+");
        row->setText(ccDisOts, message->EnabledInOts ? QString() : "+");
        row->setText(ccHint, DisplayText(message->Hint));
        row->setTextAlignment(ccDisable, Qt::AlignCenter);
        row->setTextAlignment(ccDisOts, Qt::AlignCenter);
    }
    UpdateStatus();
    ListViewSysExClick();
}

int TFormSysExMsg::SelectedCatalogueRow() const
{
    const QList<QTreeWidgetItem*> selected = ListViewSysEx->selectedItems();
    // The list allows a single selection, so the first selected item is the only one; -1 means no
    // row is selected.
    return selected.isEmpty() ? -1 : ListViewSysEx->indexOfTopLevelItem(selected.first());
}

void TFormSysExMsg::SelectCatalogueRow(int row)
{
    {
        const QSignalBlocker quiet(ListViewSysEx);
        ListViewSysEx->clearSelection();
        // A row out of range selects nothing. ListViewSysExClick still runs and hides the choices.
        if (QTreeWidgetItem* item = ListViewSysEx->topLevelItem(row)) {
            ListViewSysEx->setCurrentItem(item);
            item->setSelected(true);
            ListViewSysEx->scrollToItem(item);
        }
    }
    ListViewSysExClick();
}

void TFormSysExMsg::ShowChoice(QComboBox* combo, bool shown)
{
    combo->setVisible(shown);
    // The label is found by its buddy among the direct children of the combo's parent, where
    // BuildCataloguePage paired them.
    for (QLabel* label : combo->parentWidget()->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
        if (label->buddy() == combo)
            label->setVisible(shown);
}

void TFormSysExMsg::ListViewSysExClick()
{
    // Each choice shows only when the selected message holds its placeholder, and all four hide
    // when no message is selected.
    const SYSEX_MSG* message = XgData.SysExMessages.Get(SelectedCatalogueRow());
    ShowChoice(ComboBoxMidiChan, message && message->HasM());
    ShowChoice(ComboBoxNoteSysex, message && message->HasN());
    ShowChoice(ComboBoxPanelPart, message && message->HasP());
    ShowChoice(ComboBoxController, message && message->HasR());
    // The bottom panel serves the page shown; the XG memory page keeps its own.
    if (PageControl1->currentWidget() != TabSheetSysEx)
        return;
    ComboBoxDevice->setVisible(message && message->HasV());
    ButtonInsertMidi->setEnabled(message != nullptr);
    ButtonRemoveMidi->setEnabled(message != nullptr);
}

void TFormSysExMsg::pmSysExEditClick()
{
    const int row = SelectedCatalogueRow();
    SYSEX_MSG* message = XgData.SysExMessages.Get(row);
    if (!message)
        return;
    TFormSysExEdit dialog(this);
    FormSysExEdit = &dialog;
    dialog.LoadMessage(*message);
    if (Dialogs().ExecModal(dialog) == mrOk) {
        // The result goes into a fresh message and is compared with the original. An OK with
        // nothing changed therefore leaves CatalogueChanged as it was.
        SYSEX_MSG edited;
        dialog.StoreMessage(edited);
        if (edited.Differs(*message)) {
            *message = edited;
            CatalogueChanged = true;
            FillCatalogue();
            SelectCatalogueRow(row);
        }
    }
    FormSysExEdit = nullptr;
    // The flag keeps the next press from starting a drag until the pointer moves with no button
    // held. The carried row is dropped as well.
    EditedByDoubleClick = true;
    CatalogueDragRow = -1;
}

void TFormSysExMsg::pmSysExAddClick()
{
    SYSEX_MSG created;
    created.Name = "New";
    created.Parse(kNewTemplate);
    TFormSysExEdit dialog(this);
    FormSysExEdit = &dialog;
    dialog.LoadMessage(created);
    const bool accepted = Dialogs().ExecModal(dialog) == mrOk;
    FormSysExEdit = nullptr;
    if (!accepted)
        return;
    dialog.StoreMessage(created);
    // If the name is empty after trimming, the new message is discarded.
    if (TrimControls(created.Name).empty())
        return;
    const int row = SelectedCatalogueRow();
    *XgData.SysExMessages.Insert(row) = created;
    CatalogueChanged = true;
    FillCatalogue();
    SelectCatalogueRow(row);
}

void TFormSysExMsg::pmSysExDelClick()
{
    const int row = SelectedCatalogueRow();
    if (!XgData.SysExMessages.Get(row) || !AskDelete(this))
        return;
    XgData.SysExMessages.Delete(row);
    CatalogueChanged = true;
    FillCatalogue();
    // Example: deleting row 4 of 5 leaves 4 entries and selects row 3. Deleting the only entry
    // selects -1, so nothing is selected.
    SelectCatalogueRow(std::min(row, XgData.SysExMessages.Count() - 1));
}

void TFormSysExMsg::DropCatalogueMessage(int target)
{
    const int selected = SelectedCatalogueRow();
    // Nothing happens for a drop on the carried row, with no selection, or when Move refuses.
    // CatalogueChanged is raised only after a move.
    if (target == CatalogueDragRow || selected < 0 || !XgData.SysExMessages.Move(CatalogueDragRow, target))
        return;
    FillCatalogue();
    SelectCatalogueRow(selected);
    CatalogueChanged = true;
}

bool TFormSysExMsg::CatalogueMouse(QEvent* event)
{
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint at = mouse->position().toPoint();
    const auto rowAt = [this, at] {
        const QTreeWidgetItem* item = ListViewSysEx->itemAt(at);
        return item ? ListViewSysEx->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(item)) : -1;
    };
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (mouse->button() == Qt::LeftButton && !EditedByDoubleClick) {
            // The press selects the row under the pointer before the drag begins.
            const int row = rowAt();
            // A press on no row carries the selected row instead.
            CatalogueDragRow = row >= 0 ? row : SelectedCatalogueRow();
            dragStart_ = at;
            dragging_ = false;
        }
        return false;
    case QEvent::MouseMove:
        // A move with no button held ends the guard after an edit, unless a drag is under way.
        if (!(mouse->buttons() & Qt::LeftButton)) {
            if (!dragging_) {
                EditedByDoubleClick = false;
                CatalogueDragRow = -1;
            }
            return false;
        }
        if (CatalogueDragRow < 0)
            return false;
        // Example: a press at (10,10) and a move to (13,14) give 3+4=7, which is at least 6, so
        // the drag starts.
        if ((at - dragStart_).manhattanLength() >= kDragDistance)
            dragging_ = true;
        // While a message is carried the selection stays on it.
        return true;
    case QEvent::MouseButtonRelease:
        // A release before the drag distance was reached is left to the view, like an ordinary
        // click.
        if (mouse->button() != Qt::LeftButton || !dragging_)
            return false;
        dragging_ = false;
        // The target is the row under the pointer, or -1 when the pointer is over no row.
        DropCatalogueMessage(rowAt());
        CatalogueDragRow = -1;
        return true;
    default:
        return false;
    }
}

bool TFormSysExMsg::eventFilter(QObject* watched, QEvent* event)
{
    // Only the catalogue viewport's mouse events are examined here; everything else goes to the
    // base filter.
    if (watched == ListViewSysEx->viewport() &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove ||
         event->type() == QEvent::MouseButtonRelease) &&
        CatalogueMouse(event))
        return true;
    return QMainWindow::eventFilter(watched, event);
}

// ------------------------------------------------------------ insertion

void TFormSysExMsg::InsertCatalogueMessage()
{
    const SYSEX_MSG* message = XgData.SysExMessages.Get(SelectedCatalogueRow());
    if (!message)
        return;
    const auto refuse = [this](const std::string& text) {
        WindowSettings().ShowErrorMessage(this, text, LangText(366, "Error"));
    };
    if (message->IsUnread()) {
        // An entry that did not read from the file: its text says why.
        std::string why;
        // The stored text is parsed again only to get the reason into why.
        SYSEX_MSG().Parse(message->UnreadData, &why);
        refuse(why);
        return;
    }
    TSysExChoices choices;
    choices.Device = Device();
    // A combo with no current entry counts as index 0.
    choices.Channel = std::max(0, ComboBoxMidiChan->currentIndex());
    choices.Note = std::max(0, ComboBoxNoteSysex->currentIndex());
    choices.PanelPart = std::max(0, ComboBoxPanelPart->currentIndex());
    // The value is read from the shown text, not the index, because the list may skip controllers
    // that have no name.
    choices.Controller = IniTextToInt(ComboBoxController->currentText().toStdString());
    std::string text = FillSysExPlaceholders(message->ToText(), choices);
    // Only a message with X placeholders asks for input; Cancel inserts nothing.
    if (message->HasX()) {
        if (!WindowSettings().InputText(this, "Insert SysEx Message", "Please replace X with hex data", text))
            return;
        // What the user typed reads as typed, or not at all: an X left in
        // the text, or any other character that is no hex digit, is named.
        if (const auto fault = FindHexTextFault(text)) {
            refuse(HexTextFaultText(*fault));
            return;
        }
    }
    // HexBuffer holds 4096 bytes: a longer message is refused whole.
    if (HexTextByteCount(text) > kHexBufferSize) {
        refuse(LangText(371, "Too many bytes are entered..."));
        return;
    }
    const size_t count = HexTextToBuffer(text);
    // If FindNonDataSysExByte reports a byte, the whole message is refused with that byte's text.
    if (const auto index = FindNonDataSysExByte(HexBuffer, count)) {
        refuse(NonDataSysExByteText(HexBuffer, *index));
        return;
    }
    // An empty conversion inserts nothing, and so does an owner without the hook.
    if (count > 0 && OwnerHooks)
        OwnerHooks->InsertSysExAtCurrentRow(HexBuffer, uint32_t(count));
}

// ------------------------------------------------------------ saving

bool TFormSysExMsg::SaveXgMemory()
{
    const std::string path = DataFolder + XG::kMemoryFileName;
    TFastIniFile* store = XgData.MemoryStore();
    if (!store) {
        // Without the file the model has nowhere to keep the list.
        WindowSettings().ShowErrorMessage(
            this, LangText(116, "Unable to save...") + "\n" + path + "\n\n" + MissingFileText(XG::kMemoryFileName),
            LangText(366, "Error"));
        return false;
    }
    // The list goes into the ini store first, and then the store is written to the file.
    XgData.MemoryItems.SaveToIni(store);
    if (!XgData.SaveMemoryFile()) {
        // A No to the question over a file that did not read whole is no
        // failure to report.
        if (!XgData.MemorySaveDeclined())
            ShowUnableToSave(this, path);
        return false;
    }
    // XgMemorySaved is raised only when this save carried changes, so closeEvent posts a reload
    // only in that case.
    if (XgMemoryChanged) {
        XgMemoryChanged = false;
        XgMemorySaved = true;
    }
    return true;
}

bool TFormSysExMsg::SaveCatalogue()
{
    const std::string path = DataFolder + SYSEX_MSG_LIST::kFileName;
    // What of the catalogue did not read would be lost: the user decides
    // first. No keeps the edits, unsaved.
    const std::string fault = XgData.UnreadFileFault(path);
    // The question is asked only when the file had a part that did not read.
    if (!fault.empty() && !WindowSettings().YesNoDialog(this, SaveOverUnreadFileQuestion(path, fault),
                                                        LangText(91, "Attention...")))
        return false;
    if (!SaveSysExCatalogue(XgData.SysExMessages, path, !fault.empty())) {
        ShowUnableToSave(this, path);
        return false;
    }
    // Only a successful write clears CatalogueChanged; after a failure the flag stays, so the
    // close asks again.
    XgData.FileWrittenOver(path);
    CatalogueChanged = false;
    return true;
}

void TFormSysExMsg::mSaveClick()
{
    // The catalogue is saved whatever the memory save returns.
    SaveXgMemory();
    SaveCatalogue();
}

// ------------------------------------------------------------ closing

void TFormSysExMsg::SaveSettings()
{
    // The page's read ends here too, settings store or not.
    MemoryTab->FormClose();
    if (!SettingsIni)
        return;
    WriteSetting("MIDI", ComboBoxMidiChan->currentIndex());
    WriteSetting("DEVICE", ComboBoxDevice->currentIndex());
    SaveListViewColumns(*SettingsIni, kCatalogueColumnsSection, *ListViewSysEx);
    WriteSetting("Controller", ComboBoxController->currentIndex());
    WriteSetting("NoteSysex", ComboBoxNoteSysex->currentIndex());
    WriteSetting("PanelPart", ComboBoxPanelPart->currentIndex());
    SaveFormBounds(*SettingsIni, kSysExSection, *this);
}

void TFormSysExMsg::AskToSave()
{
    const auto ask = [this](int number, const char* english) {
        return WindowSettings().YesNoDialog(this,
                                            LangText(number, english) + " ...\n" +
                                                LangText(702, "Do you want to save changes?"),
                                            LangText(91, "Attention..."));
    };
    // No keeps the edited list in the model, unsaved.
    if (XgMemoryChanged && ask(705, "XG memory is changed"))
        SaveXgMemory();
    // For the catalogue, No reloads the list from its file when the file is found, which throws
    // away the edits in the model. When no file is found, the edits stay.
    if (CatalogueChanged) {
        if (ask(706, "SysEx messages are changed")) {
            SaveCatalogue();
        } else {
            const std::string path = FindDataFile(SYSEX_MSG_LIST::kFileName);
            if (!path.empty())
                XgData.SysExMessages.LoadFromFile(path);
        }
    }
}

void TFormSysExMsg::closeEvent(QCloseEvent* event)
{
    // closed_ keeps a second closeEvent from repeating the steps below.
    if (!closed_) {
        closed_ = true;
        SaveSettings();
        if (MidiOut.IsOpen())
            MidiOut.SetActive(false);
        if (MidiIn.IsOpen())
            MidiIn.SetActive(false);
        // Once modelReleased_ is set, no save question is asked.
        if (!modelReleased_)
            AskToSave();
        // Only a list that reached its file may replace the model's.
        if (XgMemorySaved)
            XgHost().PostXgReload(false);
        if (FormSysExMsg == this)
            FormSysExMsg = nullptr;
        // Focus returns to the window that owns this one.
        if (Owner)
            Owner->activateWindow();
    }
    QMainWindow::closeEvent(event);
}

void TFormSysExMsg::keyPressEvent(QKeyEvent* event)
{
    // Escape closes through close, so it takes the same closeEvent path as Exit.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QMainWindow::keyPressEvent(event);
}
