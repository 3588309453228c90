#include "app/UFSetup.h"

#include "app/StyleAssociation.h"
#include "app/UFMessage.h"
#include "app/UMain.h"
#include "events/UFTestMidiIn.h"
#include "model/StyleParts.h"
#include "services/FastIni.h"
#include "services/File.h"
#include "services/Func.h"
#include "services/Lang.h"
#include "services/MidiBackend.h"
#include "services/MidiColors.h"
#include "services/MidiIn.h"
#include "services/MidiOut.h"
#include "ui/AlphaColors.h"
#include "ui/ButtonPanel.h"
#include "ui/DialogService.h"
#include "ui/DisplayText.h"
#include "ui/FormPersist.h"
#include "ui/Opener.h"
#include "ui/SmallDialog.h"
#include "ui/WindowSettings.h"

#include <QAction>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cctype>

TFormSetup* FormSetup = nullptr;

namespace {

const char* const kSetupDialogSection = "SETUP";
const char* const kSetupDialogSkinSection = "Skin";
// A public page about the instrument definition files "&Ins File" reads.
const char* const kInsPage = "http://fileformats.archiveteam.org/wiki/Cakewalk_Instrument_Definition_File";
const char* const kLanguageFilter = "Lng files (*.lng)";

// Event kinds 1 to 18 as the Event Color page names them.
const std::array<const char*, TFormSetup::kEventKinds> kEventKindLabels = {
    "  Note Off ", "  Key after-touch", "  Control change", "  Program (patch) change", "  Chanel after-touch",
    "  Pitch wheel change", "  Sysex Event", "  Sequence Number", "  Text", "  Marker", "  MIDI Chan, Port",
    "  Track End", "  Tempo", "  SMTPE Offset", "  Time Signature", "  Key Signature",
    "  Sequencer specific information", "  Note On"};

struct Association {
    int Number;
    const char* Caption;
    const char* Name;
};
// The style types the association buttons register, by button tag.
const std::array<Association, TFormSetup::kAssociations> kAssociationButtons = {{
    {329, "Associate STY files with Brevanto", "STY"},
    {379, "Associate BCS files with Brevanto", "BCS"},
    {380, "Associate PRS files with Brevanto", "PRS"},
    {381, "Associate SST files with Brevanto", "SST"},
    {392, "Associate PST files with Brevanto", "PST"},
    {393, "Associate PCS files with Brevanto", "PCS"},
}};

std::string Lang(int number, const char* english)
{
    return LangText(number, english);
}

bool ReadSetting(const char* section, const char* key, bool fallback)
{
    return SettingsIni ? SettingsIni->ReadBool(section, key, fallback) : fallback;
}

std::string MessageTitle()
{
    return Lang(118, "Message");
}

QCheckBox* NewCheckBox(QWidget* parent, const char* name, int number, const char* english)
{
    auto* box = new QCheckBox(LangQ(number, english), parent);
    box->setObjectName(name);
    return box;
}

QPushButton* NewButton(QWidget* parent, const char* name, int number, const char* english)
{
    return NewDialogButton(parent, name, LangQ(number, english));
}

// Relative luminance of a colour on a screen (sRGB), 0 black to 1 white.
double Luminance(const QColor& color)
{
    auto channel = [](double value) {
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) + 0.0722 * channel(color.blueF());
}

// Black or white, whichever has the higher contrast with the background.
QColor ReadableTextColor(const QColor& background)
{
    const double light = Luminance(background);
    const double againstBlack = (light + 0.05) / 0.05;
    const double againstWhite = 1.05 / (light + 0.05);
    return againstBlack >= againstWhite ? QColor(Qt::black) : QColor(Qt::white);
}

bool IsLanguageFile(const QFileInfo& file)
{
    return file.isFile() && file.suffix().compare("lng", Qt::CaseInsensitive) == 0;
}

int SelectedRow(const QListWidget& list)
{
    const QList<QListWidgetItem*> selected = list.selectedItems();
    return selected.isEmpty() ? -1 : list.row(selected.front());
}

std::string RowText(const QListWidget& list, int row)
{
    return row < 0 ? std::string() : list.item(row)->text().toStdString();
}

}  // namespace

// ------------------------------------------------------------ colour labels

TColorLabel::TColorLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    setAutoFillBackground(true);
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    setTextFormat(Qt::PlainText);
    setMinimumHeight(fontMetrics().height() + 6);
}

void TColorLabel::SetColors(int brush, int pen)
{
    brush_ = brush;
    pen_ = pen;
    QPalette p = palette();
    const QColor background = WinToColor(brush);
    p.setColor(QPalette::Window, background);
    p.setColor(QPalette::WindowText, ContrastingText ? ReadableTextColor(background) : WinToColor(pen));
    setPalette(p);
}

void TColorLabel::mousePressEvent(QMouseEvent* event)
{
    if (Pressed)
        Pressed(*this, event->button());
}

// ------------------------------------------------------------------ window

TFormSetup::TFormSetup(QWidget* owner) : QDialog(owner)
{
    setObjectName("FormSetup");
    setWindowTitle(LangQ(314, "FormSetup"));
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    PageControl1->addTab(BuildBasicPage(), LangQ(319, "Basic "));
    PageControl1->addTab(BuildEventColorPage(), LangQ(325, "Event Color  "));
    PageControl1->addTab(BuildCasmViewPage(), LangQ(389, "CASM View   "));
    PageControl1->addTab(BuildAssociationPage(), LangQ(328, "File Association   "));
    PageControl1->addTab(BuildLanguagePage(), LangQ(362, "Language  "));
    PageControl1->addTab(BuildSkinPage(), LangQ(396, "Skin  ") + " ");
    PageControl1->addTab(BuildMidiPage(), LangQ(315, " MIDI Setup  "));

    ButtonOK = NewButton(this, "ButtonOK", 80, "&OK");
    ButtonOK->setDefault(true);
    ButtonCancel = NewButton(this, "ButtonCancel", 81, "&Cancel");
    connect(ButtonOK, &QPushButton::clicked, this, &TFormSetup::ButtonOKClick);
    connect(ButtonCancel, &QPushButton::clicked, this, [this] { done(2); });
    auto* buttons = new TButtonPanel(this, ButtonOK, ButtonCancel);
    buttons->setMinimumHeight(ButtonOK->sizeHint().height() + 12);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1, 1);
    layout->addWidget(buttons);
    // Wide enough for the whole row of page tabs, without scroll arrows: the
    // tab widget then asks for the whole row as its minimum width, whatever
    // the font and style make of the tabs once the dialog is shown.
    PageControl1->setUsesScrollButtons(false);
    const int tabsWidth = PageControl1->tabBar()->sizeHint().width() + 2 * layout->contentsMargins().left() + 8;
    resize(std::max(620, tabsWidth), 470);

    Timer1 = new QTimer(this);
    Timer1->setInterval(kTimerMs);
    connect(Timer1, &QTimer::timeout, this, &TFormSetup::Timer1Tick);
    Timer1->start();

    LoadControls();
    ApplyWindowScale(*this);
}

TFormSetup::~TFormSetup()
{
    if (!closed_)
        FormClose(false);
    if (FormSetup == this)
        FormSetup = nullptr;
}

QWidget* TFormSetup::BuildBasicPage()
{
    auto* page = new QWidget;
    CheckBoxDelConfirm = NewCheckBox(page, "CheckBoxDelConfirm", 320, "Delete confirmation");
    CheckBoxDelNote = NewCheckBox(page, "CheckBoxDelNote", 321, "Enable note events delete");
    CheckBoxOverWrite = NewCheckBox(page, "CheckBoxOverWrite", 322, "File overwrite prompt");
    CheckBoxAdvanced = NewCheckBox(page, "CheckBoxAdvanced", 323, "Event Editor and Brevanto simultaneously");
    CheckBoxClearCasm = NewCheckBox(page, "CheckBoxClearCasm", 324, "Clear CASM part on MIDI file loading ");
    CheckBoxAutoUpdate = NewCheckBox(page, "CheckBoxAutoUpdate", 492, "Check for updates when starting the program");

    auto* insGroup = new QGroupBox(LangQ(489, "Instruments file"), page);
    EditInsFile = new QLineEdit(insGroup);
    EditInsFile->setObjectName("EditInsFile");
    ButtonInsFile = NewButton(insGroup, "ButtonInsFile", 284, "&Ins File");
    ButtonDownloadIns = NewButton(insGroup, "ButtonDownloadIns", 614, "Download Ins File");
    auto* insLayout = new QGridLayout(insGroup);
    insLayout->addWidget(EditInsFile, 0, 0, 1, 2);
    insLayout->addWidget(ButtonInsFile, 1, 0);
    insLayout->addWidget(ButtonDownloadIns, 1, 1);

    ButtonDataDir = NewButton(page, "ButtonDataDir", 594, "Open the data directory");
    ButtonAppDir = NewButton(page, "ButtonAppDir", 603, "Open application directory");
    connect(ButtonInsFile, &QPushButton::clicked, this, &TFormSetup::ButtonInsFileClick);
    connect(ButtonDownloadIns, &QPushButton::clicked, this, &TFormSetup::ButtonDownloadInsClick);
    connect(ButtonDataDir, &QPushButton::clicked, this, &TFormSetup::ButtonDataDirClick);
    connect(ButtonAppDir, &QPushButton::clicked, this, &TFormSetup::ButtonAppDirClick);

    auto* folders = new QHBoxLayout;
    folders->addWidget(ButtonDataDir);
    folders->addWidget(ButtonAppDir);
    auto* layout = new QVBoxLayout(page);
    for (QCheckBox* box : {CheckBoxDelConfirm, CheckBoxDelNote, CheckBoxOverWrite, CheckBoxAdvanced,
                           CheckBoxClearCasm, CheckBoxAutoUpdate})
        layout->addWidget(box);
    layout->addWidget(insGroup);
    layout->addLayout(folders);
    layout->addStretch(1);
    return page;
}

TColorLabel* TFormSetup::NewColorLabel(const QString& text, QWidget* parent)
{
    auto* label = new TColorLabel(text, parent);
    label->Pressed = [this](TColorLabel& l, Qt::MouseButton button) { ColorLabelPressed(l, button); };
    return label;
}

QWidget* TFormSetup::BuildEventColorPage()
{
    auto* page = new QWidget;
    for (int kind = 0; kind < kEventKinds; ++kind) {
        EventColorLabels[kind] = NewColorLabel(kEventKindLabels[kind], page);
        EventColorLabels[kind]->setObjectName(QString("EventColor%1").arg(kind + 1));
    }
    // Left: Note On, then kinds 1 to 8; right: kinds 9 to 17. The columns
    // share the width equally.
    auto* grid = new QGridLayout;
    grid->addWidget(EventColorLabels[17], 0, 0);
    for (int kind = 0; kind < 8; ++kind)
        grid->addWidget(EventColorLabels[kind], kind + 1, 0);
    for (int kind = 8; kind < 17; ++kind)
        grid->addWidget(EventColorLabels[kind], kind - 8, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(grid);
    layout->addWidget(new QLabel(LangQ(326, "Press left mouse button to change background color"), page));
    layout->addWidget(new QLabel(LangQ(327, "Press right mouse button to change font color"), page));
    layout->addStretch(1);
    return page;
}

QWidget* TFormSetup::BuildCasmViewPage()
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    grid->setVerticalSpacing(1);
    for (int part = 0; part < kParts; ++part) {
        PartColorLabels[part] = NewColorLabel(StylePartNames[part], page);
        PartColorLabels[part]->setObjectName(QString("PartColor%1").arg(part));
        grid->addWidget(PartColorLabels[part], part, 0);
    }
    for (int channel = 0; channel < kChannels; ++channel) {
        ChanColorLabels[channel] = NewColorLabel("", page);
        ChanColorLabels[channel]->setObjectName(QString("ChanColor%1").arg(channel));
        grid->addWidget(ChanColorLabels[channel], channel, 1);
        ChanNameEdits[channel] = new QLineEdit(page);
        ChanNameEdits[channel]->setObjectName(QString("ChanName%1").arg(channel));
        ChanNameEdits[channel]->setMaxLength(ChanNameMaxLength);
        grid->addWidget(ChanNameEdits[channel], channel, 2);
    }
    CurColorLabel = NewColorLabel(LangQ(391, "  Current position"), page);
    CurColorLabel->setObjectName("CurColor");
    CurColorLabel->ContrastingText = true;
    // Thin letters on a strong swatch blur into it; bold ones stand out.
    QFont bold = CurColorLabel->font();
    bold.setBold(true);
    CurColorLabel->setFont(bold);
    grid->addWidget(CurColorLabel, kChannels, 1);
    ButtonCasmDefault = NewButton(page, "ButtonCasmDefault", 390, "Default");
    ButtonChanDefault = NewButton(page, "ButtonChanDefault", 390, "Default");
    ButtonNamesDefault = NewButton(page, "ButtonNamesDefault", 390, "Default");
    grid->addWidget(ButtonCasmDefault, kParts, 0);
    grid->addWidget(ButtonChanDefault, kParts, 1);
    grid->addWidget(ButtonNamesDefault, kParts, 2);
    for (int column = 0; column < 3; ++column)
        grid->setColumnStretch(column, 1);
    connect(ButtonCasmDefault, &QPushButton::clicked, this, &TFormSetup::ButtonCasmDefaultClick);
    connect(ButtonChanDefault, &QPushButton::clicked, this, &TFormSetup::ButtonChanDefaultClick);
    connect(ButtonNamesDefault, &QPushButton::clicked, this, &TFormSetup::ButtonNamesDefaultClick);
    return page;
}

QWidget* TFormSetup::BuildAssociationPage()
{
    // The association is per user: no administrator rights to mention.
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    for (int tag = 0; tag < kAssociations; ++tag) {
        const Association& a = kAssociationButtons[tag];
        AssocButtons[tag] = NewButton(page, "", a.Number, a.Caption);
        AssocButtons[tag]->setObjectName(QString("ButtonAssoc%1").arg(a.Name));
        connect(AssocButtons[tag], &QPushButton::clicked, this, [this, tag] { ButtonAssocClick(tag); });
        layout->addWidget(AssocButtons[tag]);
    }
    layout->addStretch(1);
    return page;
}

QWidget* TFormSetup::BuildLanguagePage()
{
    auto* page = new QWidget;
    auto* group = new QGroupBox(LangQ(363, "Language file "), page);
    ListLanguages = new QTreeWidget(group);
    ListLanguages->setObjectName("ListLanguages");
    ListLanguages->setColumnCount(2);
    ListLanguages->setHeaderLabels({"File", "Date"});
    ListLanguages->setRootIsDecorated(false);
    ListLanguages->setSelectionMode(QAbstractItemView::SingleSelection);
    ListLanguages->setContextMenuPolicy(Qt::CustomContextMenu);
    LanguageMenu = new QMenu(this);
    pmExportLanguage = LanguageMenu->addAction(LangQ(606, "Export language file ..."));
    pmImportLanguage = LanguageMenu->addAction(LangQ(607, "Import language file ..."));
    connect(pmExportLanguage, &QAction::triggered, this, &TFormSetup::pmExportLanguageClick);
    connect(pmImportLanguage, &QAction::triggered, this, &TFormSetup::pmImportLanguageClick);
    connect(ListLanguages, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        pmExportLanguage->setEnabled(!SelectedLanguage().empty());
        LanguageMenu->popup(ListLanguages->viewport()->mapToGlobal(at));
    });
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(ListLanguages);
    ButtonEnglish = NewButton(page, "ButtonEnglish", 364, "English");
    connect(ButtonEnglish, &QPushButton::clicked, this, &TFormSetup::ButtonEnglishClick);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(group, 1);
    layout->addWidget(ButtonEnglish, 0, Qt::AlignLeft);
    return page;
}

QWidget* TFormSetup::BuildSkinPage()
{
    auto* page = new QWidget;
    SkinSelector = new QComboBox(page);
    SkinSelector->setObjectName("SkinSelector");
    for (const std::string& name : KnownSkinNames())
        SkinSelector->addItem(QString::fromStdString(name));
    CheckBoxUseSkin = NewCheckBox(page, "CheckBoxUseSkin", 434, "Use skin");
    CheckBoxSkinEffects = NewCheckBox(page, "CheckBoxSkinEffects", 435, "Skin effects");
    CheckBoxFontScale = NewCheckBox(page, "CheckBoxFontScale", 459, "Font scale");
    CheckBoxContrast = NewCheckBox(page, "CheckBoxContrast", 507, "Contrast display Chord Mute and Note Mute");
    CheckBoxShowHints = NewCheckBox(page, "CheckBoxShowHints", 500, "Show hints");
    connect(CheckBoxUseSkin, &QCheckBox::clicked, this, &TFormSetup::CheckBoxUseSkinClick);
    for (QCheckBox* box : {CheckBoxSkinEffects, CheckBoxFontScale, CheckBoxShowHints})
        connect(box, &QCheckBox::clicked, this, &TFormSetup::SkinOptionsClick);
    connect(CheckBoxContrast, &QCheckBox::clicked, this, &TFormSetup::CheckBoxContrastClick);
    connect(SkinSelector, &QComboBox::activated, this, &TFormSetup::SkinSelectorChange);

    MessagePanel = new QLabel(this);
    MessagePanel->setObjectName("MessagePanel");
    MessagePanel->setFrameShape(QFrame::Box);
    MessagePanel->setAlignment(Qt::AlignCenter);
    MessagePanel->setAutoFillBackground(true);
    MessagePanel->hide();

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(SkinSelector);
    for (QCheckBox* box : {CheckBoxUseSkin, CheckBoxSkinEffects, CheckBoxFontScale, CheckBoxContrast, CheckBoxShowHints})
        layout->addWidget(box);
    layout->addStretch(1);
    return page;
}

QWidget* TFormSetup::BuildDevicePanel(int groupNumber, const char* groupText, QListWidget*& list, QPushButton*& test,
                                      QAction*& cancelSelection)
{
    auto* group = new QGroupBox(LangQ(groupNumber, groupText));
    list = new QListWidget(group);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setContextMenuPolicy(Qt::ActionsContextMenu);
    cancelSelection = new QAction("Cancel selection", list);
    list->addAction(cancelSelection);
    test = NewButton(group, "", 318, "Test");
    test->setEnabled(false);
    QListWidget* theList = list;
    QPushButton* theTest = test;
    connect(list, &QListWidget::itemPressed, this, [theTest] { theTest->setEnabled(true); });
    connect(cancelSelection, &QAction::triggered, this, [theList, theTest] {
        theList->clearSelection();
        theList->setCurrentItem(nullptr);
        theTest->setEnabled(false);
    });
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(list, 1);
    layout->addWidget(test, 0, Qt::AlignLeft);
    return group;
}

QWidget* TFormSetup::BuildMidiPage()
{
    auto* page = new QWidget;
    QWidget* out = BuildDevicePanel(316, "Midi Out Device", ListMidiOut, ButtonTestOut, pmCancelOut);
    QWidget* in = BuildDevicePanel(317, "Midi In Device", ListMidiIn, ButtonTestIn, pmCancelIn);
    ListMidiOut->setObjectName("ListMidiOut");
    ListMidiIn->setObjectName("ListMidiIn");
    ButtonTestOut->setObjectName("ButtonTestOut");
    ButtonTestIn->setObjectName("ButtonTestIn");
    connect(ButtonTestOut, &QPushButton::clicked, this, &TFormSetup::ButtonTestOutClick);
    connect(ButtonTestIn, &QPushButton::clicked, this, &TFormSetup::ButtonTestInClick);
    auto* layout = new QHBoxLayout(page);
    layout->addWidget(out, 1);
    layout->addWidget(in, 1);
    return page;
}

// ----------------------------------------------------------------- filling

void TFormSetup::LoadControls()
{
    loading_ = true;
    PageControl1->setCurrentIndex(0);
    CheckBoxFontScale->setChecked(::FontScale);
    CheckBoxAutoUpdate->setChecked(ReadSetting(kSetupDialogSection, "AutoUpdate", false));
    CheckBoxShowHints->setChecked(ReadSetting(kSetupDialogSection, "ShowHints", true));
    CheckBoxContrast->setChecked(::CmContrast);
    OpeningCmContrast = ::CmContrast;

    FillLanguageList();

    // Listing the devices leaves the numbers the ports use as they are.
    SettleMainMidiDevices();
    FillDeviceList(*ListMidiOut, GetMidiBackend().OutputNames(), MidiOutDevice, *ButtonTestOut);
    MidiOut.SetActive(false);
    FillDeviceList(*ListMidiIn, GetMidiBackend().InputNames(), MidiInDevice, *ButtonTestIn);
    MidiIn.SetActive(false);

    CheckBoxClearCasm->setChecked(ClearCasm);
    CheckBoxDelConfirm->setChecked(DelConfirm);
    CheckBoxDelNote->setChecked(DelNote);
    CheckBoxAdvanced->setChecked(BrevantoAdvanced);
    CheckBoxOverWrite->setChecked(OverWrite);

    for (int kind = 0; kind < kEventKinds; ++kind) {
        const EVENT_COLORS& colors = EventColors[kind + 1];
        EventColorLabels[kind]->SetColors(static_cast<int>(colors.Brush), static_cast<int>(colors.Pen));
    }
    for (int part = 0; part < kParts; ++part)
        PartColorLabels[part]->SetColors(CasmColors[part], 0);
    for (int channel = 0; channel < kChannels; ++channel) {
        ChanColorLabels[channel]->SetColors(ChanColors[channel], 0);
        ChanColorLabels[channel]->setText(" " + LangQ(455, "Channel") + " " + QString::number(channel + 1));
        ChanNameEdits[channel]->setText(QString::fromStdString(ChanNames[channel]));
    }
    CurColorLabel->SetColors(CurColor, 0);

    TSkinManager* skins = GetSkinManager();
    openingSkinName_ = skins ? skins->SkinName() : std::string(InternalSkinName);
    int skinRow = SkinSelector->findText(QString::fromStdString(openingSkinName_));
    SkinSelector->setCurrentIndex(std::max(skinRow, 0));
    CheckBoxUseSkin->setChecked(ReadSetting(kSetupDialogSkinSection, "UseSkin", true));
    SkinSelector->setEnabled(CheckBoxUseSkin->isChecked());
    CheckBoxSkinEffects->setChecked(ReadSetting(kSetupDialogSkinSection, "SkinEffects", false));
    loading_ = false;
}

void TFormSetup::FillDeviceList(QListWidget& list, const std::vector<std::string>& names, int device,
                                QPushButton& test)
{
    list.clear();
    for (const std::string& name : names)
        list.addItem(QString::fromStdString(name));
    const bool valid = device >= 0 && device < list.count();
    if (valid) {
        list.setCurrentRow(device);
        list.item(device)->setSelected(true);
    } else {
        list.setCurrentItem(nullptr);
        list.clearSelection();
    }
    test.setEnabled(valid);
}

void TFormSetup::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    LoadFormPos(*this);
    const int lineHeight = fontMetrics().boundingRect("Yg").height() + 4;
    for (QAbstractItemView* view : std::initializer_list<QAbstractItemView*>{ListLanguages, ListMidiOut, ListMidiIn})
        view->setStyleSheet(QString("QAbstractItemView::item { height: %1px; }").arg(lineHeight));
    EditInsFile->setText(QString::fromStdString(InsFile));
}

void TFormSetup::FillLanguageList()
{
    ListLanguages->clear();
    const QDir folder(QString::fromStdString(GetExeFolder()));
    const QFileInfoList files = folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo& file : files) {
        if (!IsLanguageFile(file))
            continue;
        auto* item = new QTreeWidgetItem(ListLanguages);
        item->setText(0, file.fileName());
        item->setText(1, file.lastModified().toString("yyyy-MM-dd"));
        if (file.fileName().toStdString() == Language)
            item->setSelected(true);
    }
}

std::string TFormSetup::SelectedLanguage() const
{
    const QList<QTreeWidgetItem*> selected = ListLanguages->selectedItems();
    return selected.isEmpty() ? std::string() : selected.front()->text(0).toStdString();
}

// ----------------------------------------------------------------- colours

void TFormSetup::ColorLabelPressed(TColorLabel& label, Qt::MouseButton button)
{
    const bool background = button == Qt::LeftButton;
    QColorDialog dialog(WinToColor(background ? label.Brush() : label.Pen()), this);
    dialog.setObjectName("ColorDialog");
    if (Dialogs().ExecModal(dialog) != QDialog::Accepted)
        return;
    int chosen = ColorToWin(dialog.currentColor());
    // Magenta is the grids' transparent colour: the nearest colour stands in.
    if (chosen == 0xFF00FF)
        chosen = 0xFF0100;
    if (background)
        label.SetColors(chosen, label.Pen());
    else
        label.SetColors(label.Brush(), chosen);
}

void TFormSetup::ButtonCasmDefaultClick()
{
    for (int part = 0; part < kParts; ++part)
        PartColorLabels[part]->SetColors(DefaultCasmColors[part], PartColorLabels[part]->Pen());
}

void TFormSetup::ButtonChanDefaultClick()
{
    for (int channel = 0; channel < kChannels; ++channel)
        ChanColorLabels[channel]->SetColors(DefaultChanColors[channel], ChanColorLabels[channel]->Pen());
}

void TFormSetup::ButtonNamesDefaultClick()
{
    for (int channel = 0; channel < kChannels; ++channel)
        ChanNameEdits[channel]->setText(DefaultChanNames[channel]);
}

// ------------------------------------------------------ files and folders

void TFormSetup::ButtonInsFileClick()
{
    TFileDialogRequest request;
    request.Title = LangQ(287, "Select Cakewalk instruments file ...");
    request.Folder = QString::fromStdString(insFolder_);
    request.Filters = {"Cakewalk instruments (*.ins)"};
    request.MustExist = true;
    if (Dialogs().OpenFile(this, request) && FileExists(request.FileName.toStdString()))
        EditInsFile->setText(QFileInfo(request.FileName).absoluteFilePath());
    insFolder_ = GetExeFolder();
}

void TFormSetup::ButtonDownloadInsClick()
{
    OpenOrTell(this, QUrl(kInsPage));
}

void TFormSetup::ButtonDataDirClick()
{
    OpenOrTell(this, QUrl::fromLocalFile(QString::fromStdString(DataFolder)));
}

void TFormSetup::ButtonAppDirClick()
{
    OpenOrTell(this, QUrl::fromLocalFile(QString::fromStdString(GetExeFolder())));
}

void TFormSetup::ButtonAssocClick(int tag)
{
    const Association& a = kAssociationButtons[tag];
    std::string extension = a.Name;
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::string failedFile;
    if (AssociateStyleExtension("." + extension, &failedFile)) {
        ShowInfoMessage(this, std::string(a.Name) + " " + Lang(386, " files now are associated with Brevanto..."),
                        MessageTitle());
        return;
    }
    // Per-user files need no rights: the message names the file instead.
    ShowErrorMessage(this, Lang(496, "Failed to associate file with extension") + "\n" + failedFile + " !",
                     MessageTitle());
}

// --------------------------------------------------------------- language

void TFormSetup::pmExportLanguageClick()
{
    const std::string name = SelectedLanguage();
    if (name.empty())
        return;
    const std::string source = GetExeFolder() + name;
    TFileDialogRequest request;
    request.Folder = QString::fromStdString(GetExeFolder());
    request.FileName = QString::fromStdString(name);
    request.Filters = {kLanguageFilter};
    request.AskOverwrite = false;
    if (!Dialogs().SaveFile(this, request))
        return;
    QString target = request.FileName;
    if (QFileInfo(target).suffix().isEmpty())
        target += ".lng";
    std::vector<uint8_t> bytes;
    if (ReadWholeFile(source, bytes))
        WriteFileReplacing(target.toStdString(), bytes);  // a failed copy is not reported
    // The file that is shown is the program's own, not the copy.
    OpenOrTell(this, QUrl::fromLocalFile(QString::fromStdString(source)));
}

void TFormSetup::pmImportLanguageClick()
{
    TFileDialogRequest request;
    request.Filters = {kLanguageFilter};
    request.MustExist = true;
    if (!Dialogs().OpenFile(this, request))
        return;
    const QFileInfo chosen(request.FileName);
    const std::string programFolder = GetExeFolder();
    if (QDir(chosen.absolutePath()) == QDir(QString::fromStdString(programFolder)))
        return;
    std::vector<uint8_t> bytes;
    const std::string target = programFolder + chosen.fileName().toStdString();
    if (ReadWholeFile(chosen.absoluteFilePath().toStdString(), bytes) && WriteFileReplacing(target, bytes)) {
        FillLanguageList();
        return;
    }
    ShowErrorMessage(this,
                     Lang(604, "Failed to copy the file to application directory") + "\n" +
                         Lang(605, "Please run the program as an administrator") + " !",
                     MessageTitle());
}

void TFormSetup::ButtonEnglishClick()
{
    ListLanguages->clearSelection();
    ListLanguages->setCurrentItem(nullptr);
}

// -------------------------------------------------------------------- skin

void TFormSetup::CheckBoxUseSkinClick()
{
    if (loading_)
        return;
    if (TSkinManager* skins = GetSkinManager())
        skins->SetActive(CheckBoxUseSkin->isChecked());
    SkinSelector->setEnabled(CheckBoxUseSkin->isChecked());
    skinTouched_ = true;
    if (Main)
        Main->ApplyGridColors();
}

void TFormSetup::SkinOptionsClick()
{
    if (loading_)
        return;
    if (Main)
        Main->SetSkinEffects(CheckBoxSkinEffects->isChecked());
    skinTouched_ = true;
}

void TFormSetup::CheckBoxContrastClick()
{
    if (loading_)
        return;
    ::CmContrast = CheckBoxContrast->isChecked();
    if (Main)
        Main->RepaintCasmWindows();
}

void TFormSetup::SkinSelectorChange()
{
    if (loading_)
        return;
    ApplySkinChange(SkinSelector->currentText().toStdString());
}

// Applies the skin with the message panel shown while it works.
void TFormSetup::ApplySkinChange(const std::string& name)
{
    TSkinManager* skins = GetSkinManager();
    if (!skins)
        return;
    const QString text = LangQ(397, "Skin") + " " + QString::fromStdString(name) + " " + LangQ(398, "is applied...");
    const int width = std::max(MessagePanel->fontMetrics().horizontalAdvance(text) + 32, 200);
    MessagePanel->setText(text);
    MessagePanel->setGeometry((this->width() - width) / 2, (height() - 40) / 2, width, 40);
    MessagePanel->show();
    MessagePanel->raise();
    MessagePanel->repaint();
    skins->SetSkinName(name);
    skins->SetActive(skins->Active());  // the palette of the new skin
    MessagePanel->hide();
    if (Main)
        Main->ApplyGridColors();
}

// What a dialog left without OK gives back of the skin options.
void TFormSetup::RestoreSkinOptions()
{
    if (skinTouched_) {
        if (TSkinManager* skins = GetSkinManager())
            skins->SetActive(ReadSetting(kSetupDialogSkinSection, "UseSkin", true));
        if (Main)
            Main->SetSkinEffects(ReadSetting(kSetupDialogSkinSection, "SkinEffects", false));
    }
    ::CmContrast = OpeningCmContrast;
    if (Main) {
        Main->RepaintCasmWindows();
        Main->ApplyGridColors();
    }
}

// -------------------------------------------------------------------- MIDI

void TFormSetup::ButtonTestOutClick()
{
    SendPendingNoteOff();  // a second test does not leave the first note sounding
    MidiOut.SetDevice(SelectedRow(*ListMidiOut));
    if (MidiOut.SetActive(true) != 0)
        return;
    MidiOut.SendShort(0xC0, 0, 0);
    MidiOut.SendShort(0x90, 48, 127);
    TestCountdown = kTestTicks;
}

void TFormSetup::Timer1Tick()
{
    if (TestCountdown <= 0)
        return;
    if (--TestCountdown == 0)
        MidiOut.SendShort(0x80, 48, 127);
}

void TFormSetup::SendPendingNoteOff()
{
    if (TestCountdown <= 0)
        return;
    TestCountdown = 0;
    MidiOut.SendShort(0x80, 48, 127);
}

void TFormSetup::ButtonTestInClick()
{
    MidiOut.SetDevice(SelectedRow(*ListMidiOut));
    MidiIn.SetDevice(SelectedRow(*ListMidiIn));
    auto* monitor = new TFormTestMidiIn(this);
    FormTestMidiIn = monitor;
    Dialogs().ExecModal(*monitor);
    delete monitor;
    FormTestMidiIn = nullptr;
}

// ---------------------------------------------------------------- closing

void TFormSetup::ButtonOKClick()
{
    TakeDevices();
    ClearCasm = CheckBoxClearCasm->isChecked();
    DelConfirm = CheckBoxDelConfirm->isChecked();
    DelNote = CheckBoxDelNote->isChecked();
    BrevantoAdvanced = CheckBoxAdvanced->isChecked();
    TakeColors();
    OverWrite = CheckBoxOverWrite->isChecked();
    TakeLanguage();
    CurColor = CurColorLabel->Brush();
    if (TSkinManager* skins = GetSkinManager())
        openingSkinName_ = skins->SkinName();
    ::FontScale = CheckBoxFontScale->isChecked();
    done(1);
}

void TFormSetup::TakeDevices()
{
    const int out = SelectedRow(*ListMidiOut);
    const int in = SelectedRow(*ListMidiIn);
    ApplyMidiDevices(out, RowText(*ListMidiOut, out), in, RowText(*ListMidiIn, in));
}

void TFormSetup::TakeColors()
{
    for (int kind = 0; kind < kEventKinds; ++kind) {
        EVENT_COLORS& colors = EventColors[kind + 1];
        const auto brush = static_cast<uint32_t>(EventColorLabels[kind]->Brush());
        const auto pen = static_cast<uint32_t>(EventColorLabels[kind]->Pen());
        if (colors.Brush != brush || colors.Pen != pen) {
            colors = {brush, pen};
            EventColorsChanged = true;
        }
    }
    for (int part = 0; part < kParts; ++part)
        CasmColors[part] = PartColorLabels[part]->Brush();
    for (int channel = 0; channel < kChannels; ++channel) {
        ChanColors[channel] = ChanColorLabels[channel]->Brush();
        ChanNames[channel] = SettingsText(ChanNameEdits[channel]->text().toStdString(), ChanNameMaxLength);
    }
}

void TFormSetup::TakeLanguage()
{
    const std::string selected = SelectedLanguage();
    if (selected.empty()) {
        if (Language.empty())
            return;
        Language.clear();
        LanguageFileName.clear();
        UseLanguage = false;
        LanguageChanged = true;
        return;
    }
    if (selected == Language)
        return;
    Language = selected;
    LanguageFileName = GetExeFolder() + selected;
    UseLanguage = FileExists(LanguageFileName);
    LanguageChanged = true;
}

void TFormSetup::done(int result)
{
    if (!closed_)
        FormClose(result == 1);
    QDialog::done(result);
}

void TFormSetup::FormClose(bool byOk)
{
    closed_ = true;
    // The test note never outlives the dialog.
    SendPendingNoteOff();
    Timer1->stop();
    SaveFormPos(*this);
    TSkinManager* skins = GetSkinManager();
    if (skins && skins->SkinName() != openingSkinName_) {
        ApplySkinChange(openingSkinName_);
        if (Main)
            Main->RepaintCasmWindows();
    }
    if (!byOk)
        RestoreSkinOptions();
}
