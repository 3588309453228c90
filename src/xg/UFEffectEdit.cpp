#include "xg/UFEffectEdit.h"
#include "xg/EffectDeletes.h"
#include "xg/EffectEditorParts.h"
#include "xg/EffectNames.h"
#include "xg/EffectParams.h"
#include "xg/EffectTree.h"
#include "xg/CloseWindowNow.h"
#include "xg/UFSelXgTable.h"
#include "xg/UFViewDefault.h"
#include "xg/UFXg.h"
#include "xg/XgAsk.h"
#include "xg/XgByteInput.h"
#include "services/FastIni.h"
#include "services/Func.h"
#include "services/Lang.h"
#include "services/MidiOut.h"
#include "services/Xg.h"
#include "services/XgText.h"
#include "ui/ChosenFile.h"
#include "ui/DialogService.h"
#include "ui/DisplayText.h"
#include "ui/FormPersist.h"
#include "ui/UFMess.h"
#include "ui/UiFunc.h"
#include "ui/WindowSettings.h"
#include "ui/XgOwner.h"
#include "ui/SmallDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

TFormEffectEditor* FormEffectEditor = nullptr;

namespace {

constexpr const char* kEffectEditorSection = "EFFECTEDITOR";
constexpr const char* kTypeListSection = "EffectEditor_ListView";
constexpr const char* kCommonListSection = "EffectEditor_ListViewCommon";
constexpr int kDesignPanelTypes = 160;
constexpr int kStatusWidths[3] = {200, 200, 100};

// The window that owns the editor: the main window, so that the editor
// outlives the XG effects window it may be opened from (its own close
// closes that window, and a reload replaces it).
QWidget* EditorOwner(QWidget* owner)
{
    QWidget* main = XgHost().MainWindow();
    return main ? main : owner;
}

uint8_t& AddressByte(XGEFFECT& effect, int byte)
{
    return byte == 0 ? effect.H : byte == 1 ? effect.M : effect.L;
}

void SetParamAddressByte(TYPE_PARAM_LIST& params, int byte, uint8_t value)
{
    for (int i = 0; i < params.Count(); ++i) {
        TYPE_PARAM* param = params.Get(i);
        (byte == 0 ? param->H : param->M) = value;
    }
}

// The XG effects window shows the effects of the model that the reload
// after a save replaces: it goes now, not at some later turn of the loop.
void CloseXgEffectsWindow(const QWidget& editor)
{
    if (!FormXg)
        return;
    if (FormXg->isAncestorOf(&editor))
        FormXg->close();  // it takes the editor along later
    else
        CloseWindowNow(FormXg);
}

// The bytes take the edited text; false when it is the text they show.
bool StoreEditedText(std::string& bytes, const QString& text)
{
    if (text == DisplayText(bytes))
        return false;
    bytes = StoredTextBytes(text, bytes);
    return true;
}

} // namespace

// ------------------------------------------------------------ construction

TFormEffectEditor::TFormEffectEditor(QWidget* owner, XGEFFECT* effect)
    : QMainWindow(owner, Qt::Window), Effect(effect)
{
    setObjectName("FormEffectEditor");
    setAttribute(Qt::WA_DeleteOnClose);
    BuildControls();
    resize(900, 640);
    ApplyWindowScale(*this);
    ShowHint = !SettingsIni || SettingsIni->ReadBool("SETUP", "ShowHints", true);
    AutoAddres = SettingsIni && SettingsIni->ReadInteger(kEffectEditorSection, "AutoAddres", 0) != 0;
    ApplyHints();
    ClearDeviceValues();
    FormCreate();
    if (Effect)
        AttachEffectEditorParts(*this);
}

TFormEffectEditor::~TFormEffectEditor()
{
    // Also when the owner goes without closing the editor first.
    if (FormEffectEditor == this)
        FormEffectEditor = nullptr;
}

void TFormEffectEditor::BuildControls()
{
    setWindowTitle(LangQ(647, "XG Effect Editor"));
    BuildMenus();

    auto* central = new QSplitter(Qt::Horizontal, this);
    TreeView1 = new QTreeWidget(central);
    TreeView1->setObjectName("TreeView1");
    TreeView1->setHeaderHidden(true);
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The tree of the other effects comes with its drag and drop.
    TreeView1->setEnabled(false);

    auto* right = new QWidget(central);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(BuildTopPanel());
    sSplitter1 = new QSplitter(Qt::Vertical, right);
    sSplitter1->setObjectName("sSplitter1");
    sSplitter1->setChildrenCollapsible(false);
    sSplitter1->addWidget(BuildTypesPanel());
    PanelParams = new QWidget(sSplitter1);
    PanelParams->setObjectName("PanelParams");
    auto* paramsLayout = new QVBoxLayout(PanelParams);
    paramsLayout->setContentsMargins(0, 0, 0, 0);
    sSplitter1->addWidget(PanelParams);
    sSplitter1->setStretchFactor(1, 1);
    rightLayout->addWidget(sSplitter1, 1);
    central->addWidget(TreeView1);
    central->addWidget(right);
    central->setStretchFactor(1, 1);
    central->setSizes({180, 720});
    setCentralWidget(central);

    for (int i = 0; i < 3; ++i)
        StatusPanels[i] = AddStatusPanel(*statusBar(), i, kStatusWidths[i], i == 2);

    ConnectFields();
}

QWidget* TFormEffectEditor::BuildTopPanel()
{
    auto* panel = new QWidget(this);
    panel->setObjectName("PanelTop");
    auto* row = new QHBoxLayout(panel);
    EditEffectName = new QLineEdit(panel);
    EditEffectName->setObjectName("EditEffectName");
    row->addWidget(new QLabel(LangQ(657, "Name"), panel));
    row->addWidget(EditEffectName, 1);
    row->addWidget(new QLabel(LangQ(625, "XG address"), panel));
    for (QLineEdit** edit : {&EditEffectAdrH, &EditEffectAdrM, &EditEffectAdrL}) {
        *edit = new QLineEdit(panel);
        (*edit)->setFixedWidth(QFontMetrics(font()).horizontalAdvance("0000") + 12);
        row->addWidget(*edit);
    }
    for (QLineEdit* edit : {EditEffectAdrH, EditEffectAdrM, EditEffectAdrL})
        AcceptOnlyXgBytes(*edit);
    EditEffectAdrH->setObjectName("EditEffectAdrH");
    EditEffectAdrM->setObjectName("EditEffectAdrM");
    EditEffectAdrL->setObjectName("EditEffectAdrL");
    ComboBoxDefault = new QComboBox(panel);
    ComboBoxDefault->setObjectName("ComboBoxDefault");
    ComboBoxDefault->setMinimumWidth(160);
    row->addWidget(new QLabel(LangQ(658, "Default"), panel));
    row->addWidget(ComboBoxDefault);
    return panel;
}

QWidget* TFormEffectEditor::BuildTypesPanel()
{
    PanelTypes = new QWidget(this);
    PanelTypes->setObjectName("PanelTypes");
    PanelTypes->setMinimumHeight(40);
    auto* layout = new QVBoxLayout(PanelTypes);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* heading = new QLabel(LangQ(664, "  Types"), PanelTypes);
    heading->setObjectName("LabelTypes");
    layout->addWidget(heading);
    auto* row = new QHBoxLayout;
    ListBoxTypeNames = new QListWidget(PanelTypes);
    ListBoxTypeNames->setObjectName("ListBoxTypeNames");
    // Columns fill top to bottom, then the next column, as a multi-column
    // list box does; AdjustTypeColumns sets the column width.
    ListBoxTypeNames->setFlow(QListView::TopToBottom);
    ListBoxTypeNames->setWrapping(true);
    ListBoxTypeNames->setResizeMode(QListView::Adjust);
    ListBoxTypeNames->setUniformItemSizes(true);
    ListBoxTypeNames->setContextMenuPolicy(Qt::CustomContextMenu);
    filtered_.Watch(ListBoxTypeNames);
    filtered_.Watch(ListBoxTypeNames->viewport());
    row->addWidget(ListBoxTypeNames, 1);

    auto* data = new QWidget(PanelTypes);
    data->setObjectName("PanelTypeData");
    data->setFixedWidth(260);
    auto* form = new QFormLayout(data);
    EditTypeName = new QLineEdit(data);
    EditTypeName->setObjectName("EditTypeName");
    EditTypeValueHL = new QLineEdit(data);
    EditTypeValueHL->setObjectName("EditTypeValueHL");
    AcceptOnlyXgTypeValues(*EditTypeValueHL);
    MemoTypeHint = new QPlainTextEdit(data);
    MemoTypeHint->setObjectName("MemoTypeHint");
    form->addRow(LangQ(657, "Name"), EditTypeName);
    form->addRow(LangQ(659, "Type value"), EditTypeValueHL);
    form->addRow(LangQ(660, "Hint"), MemoTypeHint);
    row->addWidget(data);
    layout->addLayout(row, 1);
    BuildTypeMenu();
    return PanelTypes;
}

void TFormEffectEditor::BuildMenus()
{
    QMenu* file = menuBar()->addMenu(LangQ(1, "File"));
    mSave = file->addAction(LangQ(132, "Save"), this, &TFormEffectEditor::mSaveClick);
    mSaveAs = file->addAction(LangQ(3, "Save as ..."), this, &TFormEffectEditor::mSaveAsClick);
    mToExcel = file->addMenu(LangQ(648, "Export to Excel"));
    mExportTypes = mToExcel->addAction(LangQ(649, "Effect types"));
    mExportParams = mToExcel->addAction(LangQ(650, "Parameters"));
    mParamsDef = mToExcel->addAction(LangQ(651, "Parameters default"));
    mParamsDefRev = mToExcel->addAction(LangQ(652, "Parameters default rev"));
    mExit = file->addAction(LangQ(7, "Exit"), this, &QWidget::close);

    QMenu* device = menuBar()->addMenu("XG Device");
    mXGSystemOn = device->addAction(LangQ(636, "Send XG System On"), this, &TFormEffectEditor::mXGSystemOnClick);
    mAllParameterReset =
        device->addAction(LangQ(637, "Send All Parameter Reset"), this, &TFormEffectEditor::mAllParameterResetClick);
    mDrumSetupReset =
        device->addAction(LangQ(653, "Send Drum Setup Reset"), this, &TFormEffectEditor::mDrumSetupResetClick);
    mSendGM = device->addAction("Send General MIDI System On", this, &TFormEffectEditor::mSendGMClick);

    QMenu* action = menuBar()->addMenu(LangQ(33, "Action"));
    mCheckEffect = action->addAction(LangQ(654, "Check effect") + "  ...");
    mViewDefault = action->addAction(LangQ(655, "View default") + "  ...", this, &TFormEffectEditor::mViewDefaultClick);
    mChangeAdrM = action->addAction(LangQ(656, "Change Adr.M in effect") + "  ...", this,
                                    &TFormEffectEditor::mChangeAdrMClick);
    mChangeAdrH = action->addAction(LangQ(704, "Change Adr.H in effect") + "  ...", this,
                                    &TFormEffectEditor::mChangeAdrHClick);
    mEditTables = action->addAction(LangQ(707, "Edit XG tables") + "  ...", this, &TFormEffectEditor::mEditTablesClick);
    // The export and the check are not in the program yet.
    for (QAction* later : {mExportTypes, mExportParams, mParamsDef, mParamsDefRev, mCheckEffect})
        later->setEnabled(false);
    mToExcel->setEnabled(false);
}

void TFormEffectEditor::BuildTypeMenu()
{
    PopupMenuTypes = new QMenu(this);
    pmTypeNew = PopupMenuTypes->addAction(LangQ(661, "Create     INS"), this, &TFormEffectEditor::pmTypeNewClick);
    pmTypeClone = PopupMenuTypes->addAction(LangQ(662, "Clone"), this, &TFormEffectEditor::pmTypeCloneClick);
    pmTypeDelete = PopupMenuTypes->addAction(LangQ(663, "Delete  DEL"), this, &TFormEffectEditor::pmTypeDeleteClick);
    pmReadPSR = PopupMenuTypes->addAction(LangQ(634, "Set as current in PSR and read"));
    // Reading from the instrument is not in the editor yet.
    pmReadPSR->setEnabled(false);
    connect(PopupMenuTypes, &QMenu::aboutToShow, this, &TFormEffectEditor::PopupMenuTypesPopup);
    connect(ListBoxTypeNames, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        PopupMenuTypes->popup(ListBoxTypeNames->viewport()->mapToGlobal(at));
    });
}

void TFormEffectEditor::ConnectFields()
{
    connect(EditEffectName, &QLineEdit::textChanged, this, &TFormEffectEditor::EditEffectNameChange);
    connect(EditEffectAdrH, &QLineEdit::textChanged, this, &TFormEffectEditor::EditEffectAdrHChange);
    connect(EditEffectAdrM, &QLineEdit::textChanged, this, &TFormEffectEditor::EditEffectAdrMChange);
    connect(EditEffectAdrL, &QLineEdit::textChanged, this, &TFormEffectEditor::EditEffectAdrLChange);
    connect(ComboBoxDefault, &QComboBox::currentIndexChanged, this, &TFormEffectEditor::ComboBoxDefaultChange);
    connect(ListBoxTypeNames, &QListWidget::currentRowChanged, this, [this] {
        if (!Updating)
            ListBoxTypeNamesClick();
    });
    connect(EditTypeName, &QLineEdit::textChanged, this, &TFormEffectEditor::EditTypeNameChange);
    connect(EditTypeValueHL, &QLineEdit::textChanged, this, &TFormEffectEditor::EditTypeValueHLChange);
    connect(MemoTypeHint, &QPlainTextEdit::textChanged, this, &TFormEffectEditor::MemoTypeHintChange);
}

void TFormEffectEditor::ApplyHints()
{
    if (!ShowHint)
        return;
    const char* bytes[3] = {"H", "M", "L"};
    QLineEdit* edits[3] = {EditEffectAdrH, EditEffectAdrM, EditEffectAdrL};
    for (int i = 0; i < 3; ++i)
        edits[i]->setToolTip(QString(bytes[i]) + "\nHex value (00-7F)");
    ComboBoxDefault->setToolTip("Default effect type after XG SYSTEM ON");
    EditTypeName->setToolTip("Effect type name");
    EditTypeValueHL->setToolTip("Effect select value\nHex data (0000-7F7F)");
    MemoTypeHint->setToolTip("Effect type hint");
}

void TFormEffectEditor::FormCreate()
{
    if (!Effect) {
        QTimer::singleShot(0, this, &QWidget::close);
        return;
    }
    TWaitCursor wait;
    ShowLoadingNotice();
    StatusPanels[2]->setText(QString::fromStdString(Effect->FilePath));
}

void TFormEffectEditor::ShowLoadingNotice()
{
    delete FormMess;
    FormMess = new TFormMess(EditorOwner(parentWidget()));
    FormMess->setWindowTitle("Brevanto");
    FormMess->Label->setText(LangQ(502, "Please wait! Loading ..."));
    // Its own closing on the seventh tick is never reached: the editor
    // frees it once it is up.
    FormMess->Counter = 10;
    FormMess->show();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TFormEffectEditor::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (shownOnce_)
        return;
    shownOnce_ = true;
    FormShow();
}

void TFormEffectEditor::FormShow()
{
    int panelHeight = kDesignPanelTypes;
    if (SettingsIni) {
        panelHeight = SettingsIni->ReadInteger(kEffectEditorSection, "PanelType", kDesignPanelTypes);
        LoadFormBounds(*SettingsIni, kEffectEditorSection, *this);
    }
    SetPanelTypesHeight(std::clamp(panelHeight, kMinPanelTypes, kMaxPanelTypes));
    const int lineHeight = QFontMetrics(font()).boundingRect("Yy").height() + 4;
    FitStatusBarHeight(*statusBar(), lineHeight);
    ShowEffect();
    if (paramArea_) {
        if (SettingsIni && paramArea_->TypeParamList() && SettingsIni->SectionExists(kTypeListSection))
            LoadListViewColumns(*SettingsIni, kTypeListSection, *paramArea_->TypeParamList());
        paramArea_->ShowCommonParams();
        if (SettingsIni && paramArea_->CommonParamList() && SettingsIni->SectionExists(kCommonListSection))
            LoadListViewColumns(*SettingsIni, kCommonListSection, *paramArea_->CommonParamList());
    }
    // The loading notice goes once the window is up, whoever showed it;
    // only this notice: a later one (of the next editor opened before this
    // call ran) stays until its own call.
    QMetaObject::invokeMethod(
        qApp, [notice = QPointer<TFormMess>(FormMess)] { delete notice.data(); }, Qt::QueuedConnection);
}

void TFormEffectEditor::SetPanelTypesHeight(int height)
{
    // The splitter shares its own height: lay the window out first so that
    // the types panel gets exactly the height asked for.
    layout()->activate();
    if (QLayout* right = sSplitter1->parentWidget()->layout())
        right->activate();
    const int total = sSplitter1->height() - sSplitter1->handleWidth();
    sSplitter1->setSizes({height, std::max(1, total - height)});
}

int TFormEffectEditor::PanelTypesHeight() const
{
    return PanelTypes->height();
}

// ------------------------------------------------------------ showing the effect

void TFormEffectEditor::ShowEffect()
{
    if (!Effect)
        return;
    Updating = true;
    if (paramArea_)
        paramArea_->ClearParamFields();
    ClearTypeFields();
    EditEffectName->setText(DisplayText(Effect->Name));
    EditEffectAdrH->setText(QString::fromStdString(xgtext::Hex2(Effect->H)));
    EditEffectAdrM->setText(QString::fromStdString(xgtext::Hex2(Effect->M)));
    EditEffectAdrL->setText(QString::fromStdString(xgtext::Hex2(Effect->L)));
    ListBoxTypeNames->clear();
    std::vector<std::string> names;
    Effect->Types.GetNames(names);
    for (const std::string& name : names)
        ListBoxTypeNames->addItem(DisplayText(name));
    ListBoxTypeNames->setCurrentRow(-1);
    AdjustTypeColumns();
    FillDefaultTypeCombo();
    Updating = false;
    ShowCountsInStatus();
}

void TFormEffectEditor::ShowCountsInStatus()
{
    StatusPanels[0]->setText("Effect types: " + QString::number(Effect ? Effect->Types.Count() : 0));
    StatusPanels[1]->clear();
}

void TFormEffectEditor::FillDefaultTypeCombo()
{
    if (!Effect)
        return;
    const bool wasUpdating = Updating;
    Updating = true;
    const int previous = ComboBoxDefault->currentIndex();
    ComboBoxDefault->clear();
    std::vector<std::string> names;
    Effect->Types.GetNames(names);
    for (const std::string& name : names)
        ComboBoxDefault->addItem(DisplayText(name));
    const int count = int(names.size());
    if (Effect->DefaultType >= 0 && Effect->DefaultType < count)
        ComboBoxDefault->setCurrentIndex(Effect->DefaultType);
    else
        ComboBoxDefault->setCurrentIndex(previous < count ? previous : -1);
    Updating = wasUpdating;
}

void TFormEffectEditor::AdjustTypeColumns()
{
    const int clientWidth = std::max(1, ListBoxTypeNames->viewport()->width());
    const int itemHeight = QFontMetrics(ListBoxTypeNames->font()).boundingRect("Yy").height() + 4;
    int widest = 0;
    const QFontMetrics metrics(font());
    for (int i = 0; i < ListBoxTypeNames->count(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(ListBoxTypeNames->item(i)->text()));
    typeColumns_ = ListBoxTypeNames->count() == 0 ? 1 : std::max(1, clientWidth / (widest + 16));
    ListBoxTypeNames->setGridSize(QSize(std::max(1, clientWidth / typeColumns_), itemHeight));
}

void TFormEffectEditor::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    AdjustTypeColumns();
}

QString TFormEffectEditor::StatusText(int panel) const
{
    return panel >= 0 && panel < 3 ? StatusPanels[panel]->text() : QString();
}

// ------------------------------------------------------------ effect-level fields

void TFormEffectEditor::EditEffectNameChange()
{
    if (!Updating && Effect && StoreEditedText(Effect->Name, EditEffectName->text()))
        SetModified();
}

void TFormEffectEditor::ChangeAddressByte(QLineEdit& edit, int byte)
{
    if (Updating || !Effect)
        return;
    // A byte above 7F could never be sent: refused, the effect keeps its own.
    const std::optional<uint8_t> value = XgByteOfText(edit.text().toStdString());
    uint8_t& stored = AddressByte(*Effect, byte);
    if (!value || *value == stored)
        return;
    stored = *value;
    SetModified();
}

void TFormEffectEditor::ComboBoxDefaultChange()
{
    if (Updating || !Effect)
        return;
    const int index = ComboBoxDefault->currentIndex();
    if (index == Effect->DefaultType)
        return;
    Effect->DefaultType = index;
    SetModified();
}

// ------------------------------------------------------------ files

bool TFormEffectEditor::WriteEffect(const std::string& path)
{
    // What of a definition file did not read would be lost: the user
    // decides first.
    const std::string fault = XgData.UnreadFileFault(path);
    if (!fault.empty() && !WindowSettings().YesNoDialog(this, SaveOverUnreadFileQuestion(path, fault),
                                                        LangText(91, "Attention...")))
        return false;
    if (!SaveEffectFile(*Effect, path, !fault.empty())) {
        ShowUnableToSave(this, path);
        return false;
    }
    XgData.FileWrittenOver(path);
    return true;
}

bool TFormEffectEditor::WriteMemoryFile()
{
    // A new effect's entry in [EFFECTS] lives in the store until written.
    if (XgData.SaveMemoryFile())
        return true;
    if (!XgData.MemorySaveDeclined())
        ShowUnableToSave(this, DataFolder + XG::kMemoryFileName);
    return false;
}

bool TFormEffectEditor::mSaveClick()
{
    if (!Effect)
        return false;
    // A failed write keeps Modified and sets no Saved: no reload may
    // replace the edits by the old file.
    if (!WriteEffect(Effect->FilePath) || !WriteMemoryFile())
        return false;
    if (Modified) {
        Saved = true;
        Modified = false;
    }
    return true;
}

void TFormEffectEditor::mSaveAsClick()
{
    if (!Effect)
        return;
    TFileDialogRequest request;
    request.Title = LangQ(3, "Save as ...");
    const QFileInfo current(QString::fromStdString(Effect->FilePath));
    request.Folder = current.absolutePath();
    request.FileName = QString::fromStdString(Effect->FilePath);
    request.Filters = QStringList{"ini files (*.ini)"};
    if (!Dialogs().SaveFile(this, request))
        return;
    WriteEffect(WithDefaultExtension(request.FileName, "ini"));
}

// ------------------------------------------------------------ closing

void TFormEffectEditor::SaveSettings()
{
    if (!SettingsIni)
        return;
    if (paramArea_ && paramArea_->TypeParamList())
        SaveListViewColumns(*SettingsIni, kTypeListSection, *paramArea_->TypeParamList());
    if (paramArea_ && paramArea_->CommonParamList())
        SaveListViewColumns(*SettingsIni, kCommonListSection, *paramArea_->CommonParamList());
    SaveFormBounds(*SettingsIni, kEffectEditorSection, *this);
    SettingsIni->WriteInteger(kEffectEditorSection, "PanelType", PanelTypesHeight());
    SettingsIni->WriteInteger(kEffectEditorSection, "AutoAddres", AutoAddres ? 1 : 0);
}

void TFormEffectEditor::closeEvent(QCloseEvent* event)
{
    SaveSettings();
    // An effect whose file was never written (a new one) is unsaved too; one
    // read from beside the program is not, though its saves go elsewhere.
    const bool hasFile = Effect && EffectFileExists(*Effect);
    if (Effect && (Modified || !hasFile)) {
        const std::string question =
            LangText(701, "Effect is changed") + " ...\n" + LangText(702, "Do you want to save changes?");
        // A write that fails is reported and asks for no reload; the edits
        // stay in the model.
        if (WindowSettings().YesNoDialog(this, question, LangText(91, "Attention...")) &&
            WriteEffect(Effect->FilePath) && WriteMemoryFile())
            Saved = true;
    }
    CloseXgEffectsWindow(*this);
    // A new effect whose file was never written leaves no entry naming a
    // missing file in the list a later save of "xgmemory.ini" would write,
    // and no tab: the model follows the files.
    if (Effect && !Saved && !hasFile)
        ForgetUnsavedEffect();
    if (FormEffectEditor == this)
        FormEffectEditor = nullptr;
    QMainWindow::closeEvent(event);
    if (Saved)
        XgHost().PostXgReload(true);
}

void TFormEffectEditor::ForgetUnsavedEffect()
{
    XGEFFECT* effect = Effect;
    XgData.RemoveEffectFile(effect->FilePath);
    if (FormViewDefault && FormViewDefault->Effect == effect)
        CloseDefaultsViewer();
    if (FormXg)
        FormXg->ForgetEffect(effect);
    Effect = nullptr;
    if (TEffectEditorParts* parts = EffectEditorParts(*this)) {
        parts->Tree->Effect = nullptr;
        parts->Params->Effect = nullptr;
    }
    XgData.Effects.Delete(XgData.Effects.IndexOf(effect));
}

void TFormEffectEditor::ReleaseModel()
{
    Effect = nullptr;
    if (TEffectEditorParts* parts = EffectEditorParts(*this)) {
        parts->Tree->Effect = nullptr;
        parts->Params->Effect = nullptr;
    }
    Modified = false;
    close();
}

void TFormEffectEditor::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

bool TFormEffectEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ListBoxTypeNames->viewport() && event->type() == QEvent::Resize) {
        // The columns follow the list's own width (already the new one).
        AdjustTypeColumns();
        return false;
    }
    if (watched == ListBoxTypeNames && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Insert) {
            pmTypeNewClick();
            return true;
        }
        if (key == Qt::Key_Delete) {
            pmTypeDeleteClick();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// ------------------------------------------------------------ XG Device

void TFormEffectEditor::mXGSystemOnClick()
{
    SendXgParam(0, 0x00, 0x00, 0x7E, 0x00);
}

void TFormEffectEditor::mAllParameterResetClick()
{
    SendXgParam(0, 0x00, 0x00, 0x7F, 0x00);
}

void TFormEffectEditor::mDrumSetupResetClick()
{
    SendXgParam(0, 0x00, 0x00, 0x7D, 0x00);
}

void TFormEffectEditor::mSendGMClick()
{
    const uint8_t gmOn[] = {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7};
    SendSysEx(gmOn, sizeof gmOn);
}

// ------------------------------------------------------------ other actions

void TFormEffectEditor::mViewDefaultClick()
{
    if (Effect)
        OpenDefaultsViewer(this, Effect);
}

void TFormEffectEditor::mEditTablesClick()
{
    ManageXgTables(this);
}

// ------------------------------------------------------------ types

int TFormEffectEditor::SelectedType() const
{
    return ListBoxTypeNames->currentRow();
}

XGEFFECT_TYPE* TFormEffectEditor::SelectedTypeItem() const
{
    return Effect ? Effect->Types.Get(SelectedType()) : nullptr;
}

void TFormEffectEditor::SelectType(int index)
{
    Updating = true;
    ListBoxTypeNames->setCurrentRow(index);
    Updating = false;
    ListBoxTypeNamesClick();
}

void TFormEffectEditor::ClearTypeFields()
{
    const bool wasUpdating = Updating;
    Updating = true;
    EditTypeName->clear();
    EditTypeValueHL->clear();
    MemoTypeHint->clear();
    Updating = wasUpdating;
}

void TFormEffectEditor::ClearDeviceValues()
{
    for (auto& table : DeviceValues)
        table.fill(kNoDeviceValue);
}

void TFormEffectEditor::ShowParamsCount()
{
    const XGEFFECT_TYPE* type = SelectedTypeItem();
    StatusPanels[1]->setText(type ? "Parameters count: " + QString::number(type->Params.Count()) : QString());
}

void TFormEffectEditor::ListBoxTypeNamesClick()
{
    StatusPanels[1]->clear();
    XGEFFECT_TYPE* type = SelectedTypeItem();
    if (!type)
        return;
    Updating = true;
    EditTypeName->setText(DisplayText(type->Name));
    EditTypeValueHL->setText(QString::fromStdString(type->ValueText()));
    MemoTypeHint->setPlainText(DisplayText(type->Hint));
    ClearDeviceValues();
    if (paramArea_)
        paramArea_->ShowTypeParams(type);
    Updating = false;
    ShowParamsCount();
}

XGEFFECT_TYPE* TFormEffectEditor::TypeEditedIn(const QWidget& field) const
{
    // Only the user's typing counts: the field has the focus.
    XGEFFECT_TYPE* type = SelectedTypeItem();
    return !Updating && type && field.hasFocus() ? type : nullptr;
}

void TFormEffectEditor::EditTypeNameChange()
{
    XGEFFECT_TYPE* type = TypeEditedIn(*EditTypeName);
    if (!type || !StoreEditedText(type->Name, EditTypeName->text()))
        return;
    SetModified();
    ListBoxTypeNames->item(SelectedType())->setText(EditTypeName->text());
    FillDefaultTypeCombo();
}

void TFormEffectEditor::EditTypeValueHLChange()
{
    XGEFFECT_TYPE* type = TypeEditedIn(*EditTypeValueHL);
    if (!type)
        return;
    const std::string text = EditTypeValueHL->text().toStdString();
    if (text == type->ValueText())
        return;
    // A value with a byte above 7F could never be sent: refused.
    if (text.size() >= 4 && !XgTypeValueOfText(text))
        return;
    // Fewer than four characters change nothing, yet count as an edit.
    type->ParseValue(text);
    SetModified();
}

void TFormEffectEditor::MemoTypeHintChange()
{
    XGEFFECT_TYPE* type = TypeEditedIn(*MemoTypeHint);
    if (type && StoreEditedText(type->Hint, MemoTypeHint->toPlainText()))
        SetModified();
}

void TFormEffectEditor::PopupMenuTypesPopup()
{
    const bool selected = SelectedTypeItem() != nullptr;
    pmTypeDelete->setEnabled(selected);
    pmTypeClone->setEnabled(selected);
}

void TFormEffectEditor::ClearTypeParamsWhileUpdating()
{
    Updating = true;
    if (paramArea_) {
        paramArea_->ClearParamFields();
        paramArea_->ClearTypeParams();
    }
    ClearTypeFields();
    Updating = false;
}

void TFormEffectEditor::pmTypeNewClick()
{
    if (!Effect)
        return;
    const int selected = SelectedType();
    Effect->Types.Insert(selected);
    ShowEffect();
    SelectType(selected < 0 ? Effect->Types.Count() - 1 : selected);
    SetModified();
}

void TFormEffectEditor::pmTypeCloneClick()
{
    const XGEFFECT_TYPE* source = SelectedTypeItem();
    if (!source)
        return;
    const int selected = SelectedType();
    ClearTypeParamsWhileUpdating();
    XGEFFECT_TYPE* clone = Effect->Types.Insert(selected + 1);
    clone->Assign(*source);
    clone->Name = CloneTypeName(source->Name);
    ShowEffect();
    SelectType(selected + 1);
    SetModified();
}

void TFormEffectEditor::pmTypeDeleteClick()
{
    const XGEFFECT_TYPE* type = SelectedTypeItem();
    if (!type || !AskDelete(this))
        return;
    const int selected = SelectedType();
    ClearTypeParamsWhileUpdating();
    DeleteEffectType(*Effect, selected);
    ShowEffect();
    const int count = Effect->Types.Count();
    if (count > 0)
        SelectType(std::min(selected, count - 1));
    SetModified();
}

void TFormEffectEditor::ChangeEffectAddress(int byte)
{
    if (!Effect)
        return;
    uint8_t& stored = AddressByte(*Effect, byte);
    const uint8_t old = stored;
    std::string text = xgtext::Hex2(old);
    const std::string prompt =
        byte == 0 ? LangText(703, "Enter new H hex value") : LangText(700, "Enter new M hex value");
    if (!WindowSettings().InputText(this, LangText(699, "XG address"), prompt, text))
        return;
    const std::optional<uint8_t> value = XgByteOfText(text);
    if (!value) {
        WindowSettings().ShowErrorMessage(this, XgByteRefusedText(text), LangText(366, "Error"));
        return;
    }
    stored = *value;
    QLineEdit* edit = byte == 0 ? EditEffectAdrH : EditEffectAdrM;
    edit->setText(QString::fromStdString(xgtext::Hex2(stored)));
    if (stored == old)
        return;
    SetModified();
    for (int t = 0; t < Effect->Types.Count(); ++t)
        SetParamAddressByte(Effect->Types.Get(t)->Params, byte, stored);
    SetParamAddressByte(Effect->CommonParams, byte, stored);
    Updating = true;
    if (paramArea_)
        paramArea_->ShowCommonParams();
    Updating = false;
    ClearTypeParamsWhileUpdating();
    ListBoxTypeNamesClick();
}

// ------------------------------------------------------------ attaching

void TFormEffectEditor::SetParamArea(TEffectParamArea* area)
{
    paramArea_ = area;
}

// ------------------------------------------------------------ opening

std::string DefaultValueText(const TYPE_PARAM& param)
{
    return param.ValueText(uint16_t(param.Def));
}

TFormEffectEditor* ShowEffectEditor(QWidget* owner, XGEFFECT* effect)
{
    if (!FormEffectEditor) {
        if (!effect)
            return nullptr;
        FormEffectEditor = new TFormEffectEditor(EditorOwner(owner), effect);
    }
    FormEffectEditor->show();
    FormEffectEditor->raise();
    FormEffectEditor->activateWindow();
    return FormEffectEditor;
}

void CloseEffectEditor()
{
    // It must not outlive the model it points into.
    CloseWindowNow(FormEffectEditor);
}
