/*
 * Shows the parts of the open style in five stacked areas (MIDI, CASM, OTS, MDB, MH), each with a
 * title, a size or kind label and import, export and edit buttons. UpdateView rebuilds every area
 * from the main window's style data and the add-on part lists; an area with nothing to show stays
 * hidden. Every change an area makes to an add-on part goes through ShowAddOnChange, which refills
 * the affected view and then tells the main window. External edits write a working file, open it
 * in another program and record its stamp; a one-second timer polls that stamp and reads the file
 * back once it changes. The global FormStyleStruct points at this window from the end of
 * construction until close or destruction.
 */
#include "app/UFStyleStruct.h"

#include "app/UFExtEditWait.h"
#include "app/UFMdbEditor.h"
#include "app/UFMessage.h"
#include "app/UFrStyleParts.h"
#include "app/UMain.h"
#include "events/UFMidiEdit.h"
#include "model/AddData.h"
#include "model/CasmLoader.h"
#include "model/CasmStruct.h"
#include "model/Fnr.h"
#include "model/MemStream.h"
#include "model/Mh.h"
#include "model/Ots.h"
#include "services/FastIni.h"
#include "services/File.h"
#include "services/Func.h"
#include "services/Lang.h"
#include "services/StyleAddParts.h"
#include "services/StyleOpen.h"
#include "services/StyleSave.h"
#include "services/WorkFolder.h"
#include "ui/DialogService.h"
#include "ui/DisplayText.h"
#include "ui/FormPersist.h"
#include "ui/Opener.h"
#include "ui/WindowSettings.h"
#include "ui/SmallDialog.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <filesystem>

// Null while no structure window is open; set by the constructor and cleared by both the
// destructor and closeEvent.
TFormStyleStruct* FormStyleStruct = nullptr;

namespace {

// The texts of a part's file dialogs (not translated).
struct FILE_KIND {
    const char* OpenTitle;
    const char* SaveTitle;
    const char* Filter;
    // Given without the dot; AskSaveFile adds the dot when a name has no extension.
    const char* Extension;
};
// The MIDI and SMF0 track kinds both use "mid" and differ only in dialog texts.
const FILE_KIND kMidiFile{"Open file ...", "Save as ...", "MIDI files (*.mid)", "mid"};
const FILE_KIND kCasmFile{"Open CASM file for current style ...", "Save as CASM file ...",
                          "Yamaha CASM section (*.csm)", "csm"};
const FILE_KIND kOtsFile{"Open OTS file for current style ...", "Save as OTS file ...", "OTS section (*.ots)", "ots"};
const FILE_KIND kTrackFile{"Open SMF0 MIDI file ...", "Save as SMF0 MIDI file ...", "SMF0 MIDI track (*.mid)",
                           "mid"};
const FILE_KIND kMdbFile{"Open MDB file for current style ...", "Save as MDB file ...", "MDB section (*.mdb)", "mdb"};
const FILE_KIND kMhFile{"Open MH file for current style ...", "Save as MH file ...", "MH section (*.mh)", "mh"};

// Returns true only when the dialog is accepted and gives a non-empty name, which is then left in
// path.
bool AskOpenFile(QWidget* owner, const FILE_KIND& kind, std::string& path)
{
    TFileDialogRequest request;
    request.Title = kind.OpenTitle;
    request.Filters = {kind.Filter};
    request.MustExist = true;
    if (!Dialogs().OpenFile(owner, request))
        return false;
    path = request.FileName.toStdString();
    return !path.empty();
}

// A name without an extension gets the kind's.
bool AskSaveFile(QWidget* owner, const FILE_KIND& kind, std::string& path)
{
    TFileDialogRequest request;
    request.Title = kind.SaveTitle;
    request.Filters = {kind.Filter};
    request.MustExist = false;
    // The dialog does not warn about an existing name; whatever writes the file decides what
    // happens to the old one.
    request.AskOverwrite = false;
    if (!Dialogs().SaveFile(owner, request))
        return false;
    path = request.FileName.toStdString();
    if (path.empty())
        return false;
    // "Intro" becomes "Intro.csm", while "Intro.txt" keeps its own extension even for a CASM
    // export.
    if (!std::filesystem::path(path).has_extension())
        path += std::string(".") + kind.Extension;
    return true;
}

// "C:/Styles/Pop.sty" gives "Pop.sty"; used only for the window caption.
std::string BaseName(const std::string& path)
{
    return std::filesystem::path(path).filename().string();
}

}  // namespace

// --- Building the window.

TFormStyleStruct::TFormStyleStruct(TMain* owner)
    : QWidget(owner, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      main_(owner)
{
    setObjectName("FormStyleStruct");
    // Closing deletes the window, so the destructor runs right after closeEvent.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(560, 520);
    BuildAreas();
    BuildMenus();
    ApplyWindowScale(*this);
    ApplyLanguage();
    // Ticks every second for the whole life of the window; Timer1Timer returns at once unless an
    // external edit is being awaited.
    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TFormStyleStruct::Timer1Timer);
    Timer1->start();
    FormStyleStruct = this;
}

TFormStyleStruct::~TFormStyleStruct()
{
    // Cleared only while it still names this window, so a pointer to a newer window is left alone.
    if (FormStyleStruct == this)
        FormStyleStruct = nullptr;
}

// The area's widgets get object names built from name, such as "PanelCASM", "LabelCASM" and
// "ButtonImportCASM"; content, when given, is reparented into the panel below the heading.
TFormStyleStruct::TArea TFormStyleStruct::NewArea(const char* name, const char* title, QWidget* content)
{
    TArea area;
    area.Panel = new QWidget(this);
    area.Panel->setObjectName(QString("Panel") + name);
    area.Title = new QLabel(title, area.Panel);
    QFont bold = area.Title->font();
    bold.setBold(true);
    area.Title->setFont(bold);
    area.Info = new QLabel(area.Panel);
    area.Info->setObjectName(QString("Label") + name);
    // Captures area by reference, so all three buttons are parented to the panel being built.
    auto button = [&](const char* kind, QStyle::StandardPixmap picture) {
        auto* b = new QToolButton(area.Panel);
        b->setObjectName(QString("Button") + kind + name);
        b->setIcon(style()->standardIcon(picture));
        b->setAutoRaise(true);
        return b;
    };
    area.Import = button("Import", QStyle::SP_DialogOpenButton);
    area.Export = button("Export", QStyle::SP_DialogSaveButton);
    area.Edit = button("Edit", QStyle::SP_FileDialogDetailedView);

    auto* heading = new QHBoxLayout;
    heading->addWidget(area.Title);
    heading->addWidget(area.Info, 1);
    heading->addWidget(area.Import);
    heading->addWidget(area.Export);
    heading->addWidget(area.Edit);
    auto* layout = new QVBoxLayout(area.Panel);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->addLayout(heading);
    // The MH area passes no content, so its panel holds only the heading row.
    if (content) {
        content->setParent(area.Panel);
        auto* row = new QHBoxLayout;
        row->addWidget(content, 1);
        row->addSpacing(28);  // the lists keep clear of the buttons' column
        layout->addLayout(row, 1);
    }
    return area;
}

void TFormStyleStruct::BuildAreas()
{
    // Created without a parent; NewArea moves it into the MIDI panel.
    FrameStyleParts = new TFrameStyleParts(nullptr);
    ListCasm = new QListWidget;
    ListCasm->setObjectName("ListBoxCasm");
    ListOts = new QTreeWidget;
    ListOts->setObjectName("ListViewOts");
    ListMdb = new QTreeWidget;
    ListMdb->setObjectName("ListViewMdb");
    for (QTreeWidget* list : {ListOts, ListMdb}) {
        list->setRootIsDecorated(false);
        list->setSelectionBehavior(QAbstractItemView::SelectRows);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
    }
    // MDB columns are number, time signature, BPM, title and genre; OTS columns are name, size,
    // notes and channels, as set in ApplyLanguage.
    ListMdb->setColumnCount(5);
    ListOts->setColumnCount(4);

    MidiArea = NewArea("MIDI", "MIDI", FrameStyleParts);
    CasmArea = NewArea("CASM", "CASM", ListCasm);
    OtsArea = NewArea("OTS", "OTS", ListOts);
    MdbArea = NewArea("MDB", "MDB", ListMdb);
    MhArea = NewArea("MH", "MH", nullptr);
    MhArea.Info->setText("---");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    for (const TArea* area : {&MidiArea, &CasmArea, &OtsArea, &MdbArea, &MhArea})
        layout->addWidget(area->Panel, area == &MidiArea || area == &MhArea ? 0 : 1);
    layout->addStretch(0);
    // Only the MIDI area starts visible; UpdateView shows the others when their parts hold data.
    for (const TArea* area : {&CasmArea, &OtsArea, &MdbArea, &MhArea})
        area->Panel->hide();

    ConnectArea(MidiArea, &TFormStyleStruct::ButtonImportMIDIClick, &TFormStyleStruct::ButtonExportMIDIClick,
                &TFormStyleStruct::ButtonEditMidiClick);
    ConnectArea(CasmArea, &TFormStyleStruct::ButtonImportCASMClick, &TFormStyleStruct::ButtonExportCASMClick,
                &TFormStyleStruct::ButtonEditCASMClick);
    ConnectArea(OtsArea, &TFormStyleStruct::ButtonImportOTSClick, &TFormStyleStruct::ButtonExportOTSClick,
                &TFormStyleStruct::ButtonEditOTSClick);
    ConnectArea(MdbArea, &TFormStyleStruct::ButtonImportMDBClick, &TFormStyleStruct::ButtonExportMDBClick,
                &TFormStyleStruct::ButtonEditMDBClick);
    ConnectArea(MhArea, &TFormStyleStruct::ButtonImportMHClick, &TFormStyleStruct::ButtonExportMHClick,
                &TFormStyleStruct::ButtonEditMHClick);
    // Starts disabled because no OTS row is chosen yet.
    OtsArea.Edit->setEnabled(false);
    // The edit button follows the chosen row, by mouse or keys.
    connect(ListOts, &QTreeWidget::itemSelectionChanged, this,
            [this] { OtsArea.Edit->setEnabled(SelectedOtsRow() >= 0); });
    // A double-click goes to the same handler as the button, which checks the selection itself.
    connect(ListOts, &QTreeWidget::itemDoubleClicked, this, [this] { ButtonEditOTSClick(); });
}

void TFormStyleStruct::ConnectArea(TArea& area, void (TFormStyleStruct::*import)(),
                                   void (TFormStyleStruct::*exportTo)(), void (TFormStyleStruct::*edit)())
{
    connect(area.Import, &QToolButton::clicked, this, import);
    connect(area.Export, &QToolButton::clicked, this, exportTo);
    connect(area.Edit, &QToolButton::clicked, this, edit);
}

void TFormStyleStruct::BuildMenus()
{
    // The window's own menu, opened by contextMenuEvent; PopupMenuPopup sets which entries are
    // enabled each time it opens.
    PopupMenu = new QMenu(this);
    pmCreateOts = PopupMenu->addAction("Create OTS", this, &TFormStyleStruct::pmCreateOtsClick);
    pmCreateMdb = PopupMenu->addAction("Create MDB", this, &TFormStyleStruct::pmCreateMdbClick);
    pmCreateMh = PopupMenu->addAction("Create MH", this, &TFormStyleStruct::pmCreateMhClick);
    PopupMenu->addSeparator();
    pmDeleteOts = PopupMenu->addAction("Delete OTS", this, &TFormStyleStruct::pmDeleteOtsClick);
    pmDeleteMdb = PopupMenu->addAction("Delete MDB", this, &TFormStyleStruct::pmDeleteMdbClick);
    pmDeleteMh = PopupMenu->addAction("Delete MH", this, &TFormStyleStruct::pmDeleteMhClick);
    connect(PopupMenu, &QMenu::aboutToShow, this, &TFormStyleStruct::PopupMenuPopup);

    OtsTrackMenu = new QMenu(this);
    pmExportTrack = OtsTrackMenu->addAction("Export track ...", this, &TFormStyleStruct::pmExportTrackClick);
    pmAddTrack = OtsTrackMenu->addAction("Add track ...", this, &TFormStyleStruct::pmAddTrackClick);
    pmReplaceTrack = OtsTrackMenu->addAction("Replace track ...", this, &TFormStyleStruct::pmReplaceTrackClick);
    pmDeleteTrack = OtsTrackMenu->addAction("Delete track", this, &TFormStyleStruct::pmDeleteTrackClick);
    pmEditTrackExtern =
        OtsTrackMenu->addAction("Edit track in external DAW ...", this, &TFormStyleStruct::pmEditTrackExternClick);
    connect(OtsTrackMenu, &QMenu::aboutToShow, this, &TFormStyleStruct::OtsMenuPopup);
    ListOts->setContextMenuPolicy(Qt::CustomContextMenu);
    // The list reports positions in its viewport's coordinates, so they are mapped from the
    // viewport.
    connect(ListOts, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { OtsTrackMenu->popup(ListOts->viewport()->mapToGlobal(at)); });

    // The CASM, MDB and MH areas carry menus with their area's commands.
    auto areaMenu = [this](TArea& area) {
        // Left empty here; ApplyLanguage fills it, so BuildMenus must run before ApplyLanguage.
        area.Menu = new QMenu(this);
        area.Panel->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(area.Panel, &QWidget::customContextMenuRequested, this,
                [&area](const QPoint& at) { area.Menu->popup(area.Panel->mapToGlobal(at)); });
    };
    // The OTS area has no panel menu; its list carries the track menu instead.
    for (TArea* area : {&CasmArea, &MdbArea, &MhArea})
        areaMenu(*area);
}

// Sets every visible text from the language table with English fallbacks; it needs the areas and
// menus already built.
void TFormStyleStruct::ApplyLanguage()
{
    ShowCaption();
    // "Show hints" off hides them through the main window's filter.
    auto hint = [](QToolButton* button, int number, const char* english) {
        button->setToolTip(LangQ(number, english));
    };
    hint(MidiArea.Export, 567, "Export to MIDI file");
    hint(MidiArea.Import, 568, "Import from MIDI file");
    hint(MidiArea.Edit, 569, "Edit MIDI in external DAW");
    hint(CasmArea.Export, 570, "Export to CASM file");
    hint(CasmArea.Import, 571, "Import from CASM file");
    hint(CasmArea.Edit, 572, "Edit CASM");
    hint(OtsArea.Export, 573, "Export to OTS file");
    hint(OtsArea.Import, 574, "Import from OTS file");
    hint(OtsArea.Edit, 575, "Edit OTS");
    hint(MdbArea.Export, 584, "Export to MDB file");
    hint(MdbArea.Import, 585, "Import from MDB file");
    hint(MdbArea.Edit, 586, "Edit MDB");
    hint(MhArea.Import, 599, "Import from MH file");
    hint(MhArea.Export, 600, "Export to MH file");
    hint(MhArea.Edit, 601, "Open MH file in external editor");

    // The area menus: export, import, edit.
    auto fill = [this](TArea& area, int exportNumber, const char* exportText, int importNumber,
                       const char* importText, int editNumber, const char* editText, bool editDots) {
        // Cleared first so that a second call does not add the entries again.
        area.Menu->clear();
        // Each entry clicks its area's tool button, so the menu and the button run the same
        // handler.
        area.Menu->addAction(LangQ(exportNumber, exportText), area.Export, &QToolButton::click);
        area.Menu->addAction(LangQ(importNumber, importText), area.Import, &QToolButton::click);
        area.Menu->addAction(LangQ(editNumber, editText) + (editDots ? " ..." : ""), area.Edit, &QToolButton::click);
    };
    fill(CasmArea, 570, "Export to CASM file", 571, "Import from CASM file", 572, "Edit CASM", true);
    fill(MdbArea, 584, "Export to MDB file", 585, "Import from MDB file", 586, "Edit MDB", false);
    // The MH numbers run the other way from the other areas: 600 is export and 599 is import.
    fill(MhArea, 600, "Export to MH file", 599, "Import from MH file", 601, "Open MH file in external editor", false);

    pmExportTrack->setText(LangQ(579, "Export track") + " ...");
    pmAddTrack->setText(LangQ(580, "Add track") + " ...");
    pmReplaceTrack->setText(LangQ(581, "Replace track") + " ...");
    pmDeleteTrack->setText(LangQ(582, "Delete track"));
    pmEditTrackExtern->setText(LangQ(583, "Edit track in external DAW") + " ...");
    const QString create = LangQ(481, "Create");
    const QString remove = LangQ(598, "Delete");
    pmCreateOts->setText(create + " OTS");
    pmCreateMdb->setText(create + " MDB");
    pmCreateMh->setText(create + " MH");
    pmDeleteOts->setText(remove + " OTS");
    pmDeleteMdb->setText(remove + " MDB");
    pmDeleteMh->setText(remove + " MH");
    ListOts->setHeaderLabels(
        {LangQ(608, "Name"), LangQ(609, "Size"), LangQ(610, "Notes"), LangQ(611, "Channels")});
    // The first column shows the record number and is not translated.
    ListMdb->setHeaderLabels({"\u2116", "TS", "BPM", LangQ(612, "Song Title"), LangQ(613, "Genre")});
}

// --- Showing the style.

QString TFormStyleStruct::BytesText(uint64_t size)
{
    // 1234 gives "1234 bytes", with the last word from the current language.
    return QString::number(size) + " " + LangQ(595, "bytes");
}

uint32_t TFormStyleStruct::MidiLength() const
{
    // The track length of the main window's loaded style events; zero is treated as no MIDI part.
    return main_->StyleEvents->TrackLength;
}

void TFormStyleStruct::RefreshStyleParts()
{
    FrameStyleParts->SetParts(GetStyleParts());
}

void TFormStyleStruct::ShowCaption()
{
    // The file the main window's caption names: the one opened, or saved as last.
    QString caption = LangQ(565, "Style structure");
    // With no file named, the caption is just the translated title.
    if (!main_->CaptionFileName.empty())
        caption += ": " + QString::fromStdString(BaseName(main_->CaptionFileName));
    setWindowTitle(caption);
}

void TFormStyleStruct::UpdateView()
{
    ShowCaption();
    // The lists are emptied before the parts are read again, so nothing stale stays after a new
    // style is opened.
    ListCasm->clear();
    ListOts->clear();
    ListMdb->clear();
    RefreshStyleParts();
    // A MIDI part that did not read whole is neither written out nor handed
    // to another program, and the add-on parts in memory are not its own:
    // the window shows no MIDI part then, as before any open.
    const uint32_t length = main_->StyleCommands.MidiPartRead ? MidiLength() : 0;
    // With no MIDI part, the label is blank and export and edit are disabled.
    MidiArea.Info->setText(length ? BytesText(length) : QString());
    MidiArea.Export->setEnabled(length != 0);
    MidiArea.Edit->setEnabled(length != 0);
    ShowCasmArea();
    OtsArea.Panel->hide();
    MdbArea.Panel->hide();
    MhArea.Panel->hide();
    // ShowCasmArea has already run, so a CASM section can still show while the OTS, MDB and MH
    // areas stay hidden.
    if (length == 0)
        return;
    // FillOtsList shows the OTS panel itself when tracks exist; the MDB and MH panels are shown
    // here.
    FillOtsList();
    if (FnrpList.Count() > 0) {
        FillMdbList();
        MdbArea.Panel->show();
    }
    if (MhSection.DataSize() != 0) {
        ShowMhLabel();
        MhArea.Panel->show();
    }
}

// Shows the area only when CasmLength is non-zero; a style with CTAB tables and a Cntt entry reads
// "SFF1 Cntt (2048 bytes)".
void TFormStyleStruct::ShowCasmArea()
{
    CasmArea.Panel->hide();
    if (CasmLength == 0)
        return;
    // CTAB takes precedence: a list with both CTAB and CTB2 entries is labelled SFF1.
    QString kind = CasmList.CountCtab() > 0 ? "SFF1" : CasmList.CountCtb2() > 0 ? "SFF2" : "";
    // Each CASM entry with a non-empty parts text adds one row; entries with an empty text are
    // skipped.
    for (int i = 0; i < CasmList.Count(); ++i) {
        const std::string parts = CasmList.Get(i)->Parts.GetText();
        if (!parts.empty())
            ListCasm->addItem(QString::fromStdString(parts));
    }
    if (CasmList.CountCntt() > 0)
        kind += " Cntt";
    CasmArea.Info->setText(kind + " (" + BytesText(CasmLength) + ")");
    CasmArea.Panel->show();
}

void TFormStyleStruct::ShowMhLabel()
{
    MhArea.Info->setText(BytesText(MhSection.DataSize()));
}

// Returns -1 when no row is chosen; single selection means the first selected item is the only
// one.
int TFormStyleStruct::SelectedOtsRow() const
{
    const QList<QTreeWidgetItem*> selected = ListOts->selectedItems();
    return selected.isEmpty() ? -1 : ListOts->indexOfTopLevelItem(selected.front());
}

void TFormStyleStruct::FillOtsList()
{
    // The chosen row is remembered across the refill; if the list shrank below it, topLevelItem
    // returns null and nothing is selected.
    const int row = SelectedOtsRow();
    ListOts->clear();
    for (int i = 0; i < OtsTrackList.Count(); ++i) {
        const OTS_Track* track = OtsTrackList.Get(i);
        // The summary is worked out with the main window's division, the same one used for the
        // track's conversion to events.
        const OTS_TRACK_SUMMARY summary = SummariseOtsTrack(*track, main_->StyleEvents->Division, Events);
        auto* item = new QTreeWidgetItem(ListOts);
        item->setText(0, "Track " + QString::number(i + 1));
        item->setText(1, QString::number(track->DataSize()));
        item->setText(2, QString::fromStdString(summary.Notes));
        item->setText(3, QString::fromStdString(summary.Channels));
    }
    if (OtsTrackList.Count() > 0)
        OtsArea.Panel->show();
    // Disabled here; selecting the remembered row below emits itemSelectionChanged, which enables
    // it again.
    OtsArea.Edit->setEnabled(false);
    if (QTreeWidgetItem* item = ListOts->topLevelItem(row))
        item->setSelected(true);
}

// Keeps the chosen row in the same way as FillOtsList but leaves showing the panel to UpdateView.
void TFormStyleStruct::FillMdbList()
{
    const QList<QTreeWidgetItem*> selected = ListMdb->selectedItems();
    const int row = selected.isEmpty() ? -1 : ListMdb->indexOfTopLevelItem(selected.front());
    ListMdb->clear();
    for (int i = 0; i < FnrpList.Count(); ++i) {
        const FNRP* record = FnrpList.Get(i);
        auto* item = new QTreeWidgetItem(ListMdb);
        item->setText(0, QString::number(i + 1));
        item->setText(1, QString::fromStdString(record->GetTimeSigText()));
        item->setText(2, QString::fromStdString(record->GetBPMText()));
        item->setText(3, DisplayText(record->SongTitle));
        item->setText(4, DisplayText(record->Genre));
    }
    if (QTreeWidgetItem* item = ListMdb->topLevelItem(row))
        item->setSelected(true);
}

// --- The MIDI area.

void TFormStyleStruct::ButtonImportMIDIClick()
{
    std::string path;
    if (!AskOpenFile(this, kMidiFile, path))
        return;
    std::vector<uint8_t> bytes;
    // An empty file counts as unreadable; the message goes to the main window's fourth status
    // panel.
    if (!ReadWholeFile(path, bytes) || bytes.empty()) {
        main_->StatusPanels[3]->setText(LangQ(83, "Unable to open the file..."));
        return;
    }
    main_->TakeExternalMidi(std::move(bytes));  // refills this window too
}

void TFormStyleStruct::ButtonExportMIDIClick()
{
    std::string path;
    if (!AskSaveFile(this, kMidiFile, path))
        return;
    // Written through a temporary file: a failed write keeps the old file.
    TStyleFileBuilder out(path);
    if (main_->WriteMidiPart(out))
        main_->CommitStyleFile(out);
}

void TFormStyleStruct::ButtonEditMidiClick()
{
    // Only one external edit runs at a time, whether started here or from the main window.
    if (FormExtEditWait || FormExtEditWaitMain)
        return;
    // Timer1Timer watches the same name when ExtEditTrack is negative.
    const std::string path = WorkFilePath("style.mid");
    TStyleFileBuilder out(path);
    if (!main_->WriteMidiPart(out) || !main_->CommitStyleFile(out))
        return;
    // Track -1 marks the MIDI part rather than an OTS track.
    StartExternalEdit(path, -1);
}

// --- The CASM area.

void TFormStyleStruct::ButtonExportCASMClick()
{
    // Copies the CASM working file, so there is nothing to export unless that file is held and
    // exists.
    const std::string casm = CasmWorkFilePath();
    if (!WorkFileHeld(CasmWorkFileName) || !FileExists(casm))
        return;
    std::string path;
    // Choosing the working file itself as the target does nothing.
    if (!AskSaveFile(this, kCasmFile, path) || SameFile(path, casm))
        return;
    std::vector<uint8_t> bytes;
    std::string reason;
    if (!ReadWholeFile(casm, bytes, &reason)) {
        ShowErrorMessage(this, UnableToOpenText(casm), LangText(366, "Error"));
        return;
    }
    if (!WriteFileReplacing(path, bytes, &reason))
        ShowErrorMessage(this, SaveFailedText(path, reason), LangText(102, "Write error"));
}

void TFormStyleStruct::ButtonImportCASMClick()
{
    std::string path;
    // Importing the working file itself is ignored, so it is not loaded over itself.
    if (!AskOpenFile(this, kCasmFile, path) || SameFile(path, CasmWorkFilePath()))
        return;
    main_->LoadCasmFile(path);  // refills this window with the other CASM windows
}

void TFormStyleStruct::ButtonEditCASMClick()
{
    // Does nothing while a CASM window is already open, or when there are neither CTAB nor CTB2
    // tables to edit.
    if (main_->IsCasmWindowOpen())
        return;
    if (CasmList.CountCtab() == 0 && CasmList.CountCtb2() == 0)
        return;
    main_->BitBtnCasm2Click();
}

// --- Imports and exports of the add-on parts.

namespace {

// Says why an import left the part as it was; an empty file says nothing.
void ReportImport(QWidget* owner, PartImport state, const std::string& path)
{
    // Only Unknown and CannotOpen produce a message; every other state is silent.
    if (state == PartImport::Unknown)
        ShowErrorMessage(owner, LangText(367, "Unknown file format..."), LangText(366, "Error"));
    else if (state == PartImport::CannotOpen)
        ShowErrorMessage(owner, UnableToOpenText(path), LangText(366, "Error"));
}

void ReportExport(QWidget* owner, PartExport state, const std::string& path, const std::string& reason)
{
    // Only Failed is reported; reason comes from the writer.
    if (state == PartExport::Failed)
        ShowErrorMessage(owner, SaveFailedText(path, reason), LangText(102, "Write error"));
}

// Asks for a file and imports it with import; true when the part was replaced.
bool ImportPart(QWidget* owner, const FILE_KIND& kind, PartImport (*import)(const std::string&))
{
    std::string path;
    if (!AskOpenFile(owner, kind, path))
        return false;
    const PartImport state = import(path);
    ReportImport(owner, state, path);
    // Callers refill their view only when this is true.
    return state == PartImport::Taken;
}

void ExportPart(QWidget* owner, const FILE_KIND& kind, PartExport (*exportTo)(const std::string&, std::string*))
{
    std::string path;
    if (!AskSaveFile(owner, kind, path))
        return;
    std::string reason;
    ReportExport(owner, exportTo(path, &reason), path, reason);
}

}  // namespace

// --- The OTS area.

void TFormStyleStruct::ButtonImportOTSClick()
{
    if (ImportPart(this, kOtsFile, ImportOtsFile))
        ShowAddOnChange(&TFormStyleStruct::FillOtsList);
}

void TFormStyleStruct::ButtonExportOTSClick()
{
    // Export is offered only when there is at least one track.
    if (OtsTrackList.Count() > 0)
        ExportPart(this, kOtsFile, ExportOtsFile);
}

void TFormStyleStruct::ButtonEditOTSClick()
{
    const int row = SelectedOtsRow();
    // Get(-1) returns null when no row is chosen, and the edit also stops if the conversion to
    // events does not return SMF_OK.
    OTS_Track* track = OtsTrackList.Get(row);
    if (!track || OtsTrackToEventList(*track, main_->StyleEvents->Division, Events) != SMF_OK)
        return;
    TFormMidiEditor editor(this);
    // The editor lives on the stack, so the global points at it only while it runs modally and is
    // reset afterwards.
    FormMidiEditor = &editor;
    editor.SetEvents(Events);
    editor.SetStatusText(4, "OTS Track " + QString::number(row + 1));
    if (Dialogs().ExecModal(editor) == mrOk) {
        // Given both the events as they went in and the editor's result, for writing back into the
        // same track.
        StoreEditedOtsTrack(*track, Events, editor.Events);
        ShowAddOnChange(&TFormStyleStruct::FillOtsList);  // keeps the row chosen
    }
    FormMidiEditor = nullptr;
}

void TFormStyleStruct::OtsMenuPopup()
{
    // Every action that needs a chosen track is disabled without one; adding a track is always
    // possible.
    const bool selected = SelectedOtsRow() >= 0;
    for (QAction* action : {pmExportTrack, pmReplaceTrack, pmDeleteTrack, pmEditTrackExtern})
        action->setEnabled(selected);
    pmAddTrack->setEnabled(true);
}

void TFormStyleStruct::pmExportTrackClick()
{
    const OTS_Track* track = OtsTrackList.Get(SelectedOtsRow());
    std::string path;
    if (!track || !AskSaveFile(this, kTrackFile, path))
        return;
    std::string reason;
    ReportExport(this, ExportOtsTrackFile(*track, main_->StyleEvents->Division, path, &reason), path, reason);
}

// An index of -1 adds a new track; any other index replaces that track.
void TFormStyleStruct::ImportTrack(int index)
{
    std::string path;
    if (!AskOpenFile(this, kTrackFile, path))
        return;
    const PartImport state = ImportOtsTrackFile(index, path);
    ReportImport(this, state, path);
    if (state == PartImport::Taken)
        ShowAddOnChange(&TFormStyleStruct::FillOtsList);
}

void TFormStyleStruct::pmAddTrackClick()
{
    ImportTrack(-1);
}

void TFormStyleStruct::pmReplaceTrackClick()
{
    const int row = SelectedOtsRow();
    // Replacing needs a valid row; otherwise the click does nothing.
    if (OtsTrackList.Get(row))
        ImportTrack(row);
}

void TFormStyleStruct::pmDeleteTrackClick()
{
    const int row = SelectedOtsRow();
    if (!OtsTrackList.Get(row))
        return;
    // After the deletion, the remembered row names the next track, or nothing when the last track
    // was deleted.
    OtsTrackList.Delete(row);
    ShowAddOnChange(&TFormStyleStruct::FillOtsList);
}

void TFormStyleStruct::pmEditTrackExternClick()
{
    if (FormExtEditWait || FormExtEditWaitMain)
        return;
    const int row = SelectedOtsRow();
    const OTS_Track* track = OtsTrackList.Get(row);
    if (!track)
        return;
    // The name Timer1Timer watches when ExtEditTrack is non-negative.
    const std::string path = WorkFilePath("ots.mid");
    std::string reason;
    const PartExport state = ExportOtsTrackFile(*track, main_->StyleEvents->Division, path, &reason);
    ReportExport(this, state, path, reason);
    // The other program is started only when the track was actually written out.
    if (state == PartExport::Written)
        StartExternalEdit(path, row);
}

// --- The MDB area.

void TFormStyleStruct::ButtonImportMDBClick()
{
    if (ImportPart(this, kMdbFile, ImportMdbFile))
        ShowAddOnChange(&TFormStyleStruct::FillMdbList);
}

void TFormStyleStruct::ButtonExportMDBClick()
{
    if (FnrpList.Count() > 0)
        ExportPart(this, kMdbFile, ExportMdbFile);
}

void TFormStyleStruct::ButtonEditMDBClick()
{
    // The editor works on a copy; the list is replaced only on OK, and Cancel leaves it as it was.
    TFormMdbEditor editor(this);
    FormMdbEditor = &editor;
    editor.SetList(FnrpList);
    if (Dialogs().ExecModal(editor) == mrOk) {
        FnrpList.Assign(editor.Records);
        ShowAddOnChange(&TFormStyleStruct::FillMdbList);
    }
    FormMdbEditor = nullptr;
}

// --- The MH area.

void TFormStyleStruct::ButtonImportMHClick()
{
    if (ImportPart(this, kMhFile, ImportMhFile))
        ShowAddOnChange(&TFormStyleStruct::ShowMhLabel);
}

void TFormStyleStruct::ButtonExportMHClick()
{
    if (MhSection.HasData())
        ExportPart(this, kMhFile, ExportMhFile);
}

void TFormStyleStruct::ButtonEditMHClick()
{
    if (!MhSection.HasData())
        return;
    // Handed over for a look: nothing is watched or read back.
    const std::string path = WorkFilePath("style.mh");
    std::string reason;
    const PartExport state = ExportMhFile(path, &reason);
    ReportExport(this, state, path, reason);
    // Opened with the system's handler; no wait window and no stamp are set up.
    if (state == PartExport::Written)
        OpenOrTell(this, QUrl::fromLocalFile(QString::fromStdString(path)));
}

// --- The window's context menu.

void TFormStyleStruct::PopupMenuPopup()
{
    // Creating a part needs both a MIDI part and a CASM section.
    const bool canCreate = MidiLength() != 0 && CasmLength != 0;
    // A chunk kept unread is the style's part of its kind, though no area
    // shows it: a part created beside it would be a second chunk of a kind.
    auto canCreateKind = [&](const TArea& area, ADD_DATA_LAYOUT::Kind kind) {
        // A hidden area stands for a part that is absent, so only absent kinds can be created.
        return canCreate && area.Panel->isHidden() && !AddDataLayout.KeepsUnread(kind);
    };
    pmCreateOts->setEnabled(canCreateKind(OtsArea, ADD_DATA_LAYOUT::Ots));
    pmCreateMdb->setEnabled(canCreateKind(MdbArea, ADD_DATA_LAYOUT::Fnr));
    pmCreateMh->setEnabled(canCreateKind(MhArea, ADD_DATA_LAYOUT::Mh));
    // Delete entries follow the areas' visibility.
    pmDeleteOts->setEnabled(!OtsArea.Panel->isHidden());
    pmDeleteMdb->setEnabled(!MdbArea.Panel->isHidden());
    pmDeleteMh->setEnabled(!MhArea.Panel->isHidden());
}

void TFormStyleStruct::contextMenuEvent(QContextMenuEvent* event)
{
    // Reached for right clicks outside the CASM, MDB and MH panels and the OTS list, which handle
    // their own menus through signals.
    PopupMenu->popup(event->globalPos());
}

void TFormStyleStruct::pmCreateOtsClick()
{
    // Created without a dialog; the whole view is refreshed because the OTS panel may now appear.
    CreateOtsTrack();
    ShowAddOnChange(&TFormStyleStruct::UpdateView);
}

void TFormStyleStruct::pmCreateMdbClick()
{
    // Creating an MDB part means importing an MDB file; nothing changes when the import is not
    // taken.
    if (ImportPart(this, kMdbFile, ImportMdbFile))
        ShowAddOnChange(&TFormStyleStruct::UpdateView);
}

void TFormStyleStruct::pmCreateMhClick()
{
    if (ImportPart(this, kMhFile, ImportMhFile))
        ShowAddOnChange(&TFormStyleStruct::UpdateView);
}

void TFormStyleStruct::pmDeleteOtsClick()
{
    // Emptying the list hides the OTS area on the refresh, since FillOtsList shows it only when
    // tracks exist.
    OtsTrackList.Clear();
    ShowAddOnChange(&TFormStyleStruct::UpdateView);
}

void TFormStyleStruct::pmDeleteMdbClick()
{
    FnrpList.Clear();
    ShowAddOnChange(&TFormStyleStruct::UpdateView);
}

void TFormStyleStruct::pmDeleteMhClick()
{
    DeleteMhPart();
    ShowAddOnChange(&TFormStyleStruct::UpdateView);
}

void TFormStyleStruct::ShowAddOnChange(void (TFormStyleStruct::*refill)())
{
    (this->*refill)();
    main_->AddOnListsChanged();
}

// --- External edits.

void TFormStyleStruct::StartExternalEdit(const std::string& path, int track)
{
    // The track index, its bytes as they went out (empty for the MIDI part) and the file stamp are
    // recorded before the program opens the file, so any later write changes the stamp.
    ExtEditTrack = track;
    const OTS_Track* handedOut = OtsTrackList.Get(track);
    ExtEditOriginal = handedOut ? handedOut->Data() : std::vector<uint8_t>();
    ExtEditStamp = TMain::MidiFileStamp(path);
    // When opening fails, no wait window is made, so Timer1Timer never starts watching.
    if (!OpenOrTell(this, QUrl::fromLocalFile(QString::fromStdString(path))))
        return;
    FormExtEditWait = new TFormExtEditWait(this, track, path);
    FormExtEditWait->show();
}

void TFormStyleStruct::Timer1Timer()
{
    if (!FormExtEditWait)
        return;
    // The name must match the one StartExternalEdit was given for the same kind of edit.
    const std::string path = WorkFilePath(ExtEditTrack >= 0 ? "ots.mid" : "style.mid");
    // An unchanged stamp keeps the wait going until the next tick.
    if (TMain::MidiFileStamp(path) == ExtEditStamp)
        return;
    delete FormExtEditWait;  // clears both wait pointers: the watch ends
    TakeExternalEdit(path, ExtEditTrack);
}

void TFormStyleStruct::TakeExternalEdit(const std::string& path, int track)
{
    // A file gone or locked leaves the style as it was.
    std::vector<uint8_t> bytes;
    // An empty file read back is ignored like a failed read.
    if (!main_->ReadBackExternalFile(path, bytes) || bytes.empty())
        return;
    if (track < 0) {
        main_->TakeExternalMidi(std::move(bytes));  // refills this window too
        return;
    }
    // Tracks deleted, replaced or another style opened meanwhile: the index
    // no longer names the track that went out, and nothing is overwritten.
    const OTS_Track* current = OtsTrackList.Get(track);
    // The track is compared byte for byte with what went out, not only by index.
    if (!current || current->Data() != ExtEditOriginal) {
        ShowErrorMessage(this, "The OTS track was changed while it was edited in another program; the edit is not taken.",
                         LangText(366, "Error"));
        return;
    }
    // The outcome is reported, and the view is refreshed either way.
    ReportImport(this, TakeOtsTrackBytes(track, bytes), path);
    ShowAddOnChange(&TFormStyleStruct::UpdateView);
}

// --- Window events.

void TFormStyleStruct::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only the first show restores the position, arranges the parts frame and fills the view;
    // later shows keep what is there.
    if (shownOnce_)
        return;
    shownOnce_ = true;
    LoadFormPos(*this);
    FrameStyleParts->Arrange();
    UpdateView();
}

void TFormStyleStruct::closeEvent(QCloseEvent* event)
{
    // Closing ends this window's external edit; the working file stays.
    if (FormExtEditWait)
        delete FormExtEditWait;
    SaveFormPos(*this);
    // Cleared here as well, since the window is about to be deleted because of WA_DeleteOnClose.
    FormStyleStruct = nullptr;
    QWidget::closeEvent(event);
    // Focus goes back to the main window once this one closes.
    main_->activateWindow();
}

void TFormStyleStruct::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Whenever this window becomes active, the wait window is raised above it so it stays in view.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && FormExtEditWait)
        FormExtEditWait->raise();
}
