/*
 * Shows the XG model's effect blocks, one tab each holding a TFrameEffect, with a device choice
 * and buttons that put an effect's settings into the owner window's MIDI data or take them out
 * again. The frames call back into this window for status text, errors, sending messages to MIDI
 * OUT and reading an effect back from the instrument. A read runs through Reader: ReadEffect asks
 * for the effect's type, OnReadValue picks that type and then asks for each table row's parameter
 * in turn, and OnReadTimeout handles a missing answer. ReleaseModel and ForgetEffect detach frames
 * from effects before the model frees them.
 */
#include "xg/UFXg.h"
#include "ui/UiFunc.h"
#include "xg/EffectNames.h"
#include "xg/UFEffectEdit.h"
#include "xg/UFEffManager.h"
#include "xg/UFrEffect.h"
#include "services/DataFiles.h"
#include "services/FastIni.h"
#include "services/Func.h"
#include "services/Lang.h"
#include "services/MidiIn.h"
#include "services/MidiOut.h"
#include "services/Xg.h"
#include "services/TextFunc.h"
#include "ui/DialogService.h"
#include "ui/FormPersist.h"
#include "ui/Keyboard.h"
#include "ui/ScreenFit.h"
#include "ui/WindowSettings.h"
#include "ui/XgOwner.h"
#include "ui/SmallDialog.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QScrollArea>
#include <QSplitter>
#include <QVBoxLayout>

// Cleared by the destructor and by closeEvent, but only while it still points to that window.
TFormXg* FormXg = nullptr;

namespace {

// Pixel widths of the four status panels; only the fourth is created with AddStatusPanel's last
// argument set to true.
constexpr int kXgPanelWidths[4] = {200, 200, 300, 51};

} // namespace

TFormXg::TFormXg(QWidget* owner) : QMainWindow(owner, Qt::Window), Owner(owner)
{
    setObjectName("FormXg");
    // Closing deletes the window, so closeEvent always runs before the destructor.
    setAttribute(Qt::WA_DeleteOnClose);
    // Null when the owner does not implement TXgOwner; insert and remove then do nothing.
    OwnerHooks = dynamic_cast<TXgOwner*>(owner);
    BuildControls();
    resize(760, 560);
    ApplyWindowScale(*this);
    SetStatusText(0, LangQ(698, "Effects") + ": " + QString::number(XgData.Effects.Count()));
    // With no settings file the hints show.
    ShowHint = !SettingsIni || SettingsIni->ReadBool("SETUP", "ShowHints", true);
    Reader.OnValue = [this](uint16_t value) { OnReadValue(value); };
    Reader.OnTimeout = [this] { OnReadTimeout(); };
}

TFormXg::~TFormXg()
{
    // Stops a read that is still running, so the reader cannot call back into a window that is
    // being destroyed.
    if (Reader.Reading())
        StopRead();
    if (FormXg == this)
        FormXg = nullptr;
}

void TFormXg::BuildControls()
{
    setWindowTitle(LangQ(620, "XG standard"));
    QMenu* file = menuBar()->addMenu(LangQ(1, "File"));
    mEffManager = file->addAction(LangQ(631, "Effects manager") + " ...", this, &TFormXg::mEffManagerClick);
    mCreateEffect = file->addAction(LangQ(632, "Create a new effect") + " ...", this, &TFormXg::mCreateEffectClick);
    mExit = file->addAction(LangQ(7, "Exit"), this, &QWidget::close);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    PageControl1 = new QTabWidget(central);
    layout->addWidget(PageControl1, 1);
    connect(PageControl1, &QTabWidget::currentChanged, this, &TFormXg::EffectPageShow);

    auto* buttons = new QWidget(central);
    auto* row = new QHBoxLayout(buttons);
    ComboBoxDevice = new QComboBox(buttons);
    // The item's index is the device number that ButtonInsertMidiClick writes into its messages.
    for (int device = 0; device < 16; ++device)
        ComboBoxDevice->addItem(QString("Device %1").arg(device));
    ComboBoxDevice->setCurrentIndex(0);
    ButtonRemoveMidi = new QPushButton(LangQ(622, "Remove from MIDI"), buttons);
    ButtonInsertMidi = new QPushButton(LangQ(623, "Insert into MIDI"), buttons);
    connect(ButtonRemoveMidi, &QPushButton::clicked, this, &TFormXg::ButtonRemoveMidiClick);
    connect(ButtonInsertMidi, &QPushButton::clicked, this, &TFormXg::ButtonInsertMidiClick);
    row->addWidget(ComboBoxDevice);
    row->addStretch(1);
    row->addWidget(ButtonRemoveMidi);
    row->addWidget(ButtonInsertMidi);
    layout->addWidget(buttons);
    setCentralWidget(central);

    for (int i = 0; i < 4; ++i)
        StatusPanels[i] = AddStatusPanel(*statusBar(), i, kXgPanelWidths[i], i == 3);
}

int TFormXg::CreateEffectPages()
{
    // FrameEff numbers come from the index in XgData.Effects, so a skipped effect leaves a gap:
    // when the effects at indexes 0 and 2 get tabs, their frames are FrameEff1 and FrameEff3.
    for (int i = 0; i < XgData.Effects.Count(); ++i) {
        XGEFFECT* effect = XgData.Effects.Get(i);
        // A new effect gets its tab once its file is written; one read from
        // a file without name or address keeps its tab for the user to see.
        if (!effect->FilePath.empty() && !EffectFileExists(*effect))
            continue;
        auto* sheet = new QWidget;
        auto* sheetLayout = new QVBoxLayout(sheet);
        sheetLayout->setContentsMargins(0, 0, 0, 0);
        auto* frame = new TFrameEffect(sheet);
        frame->setObjectName(QString("FrameEff%1").arg(i + 1));
        frame->setFont(font());
        sheetLayout->addWidget(frame);
        frame->SetEffect(effect);
        frame->SetTypeItemHeight();
        frame->ArrangeTypeColumns();
        // Makes the headings of the frame's table and info panel bold.
        for (QLabel* label : {frame->LabelTypeParameters, frame->LabeTypelName, frame->LabeParamlName,
                              frame->LabelNumeric, frame->LabelEditedParam}) {
            QFont bold = label->font();
            bold.setBold(true);
            label->setFont(bold);
        }
        PageControl1->addTab(sheet, QString::fromStdString(effect->Name));
    }
    // The count covers every tab, including any that existed before this call.
    return PageControl1->count();
}

void TFormXg::ForgetEffect(const XGEFFECT* effect)
{
    // Walks backwards so that removing a tab does not shift pages that are still to be checked.
    for (int page = PageControl1->count() - 1; page >= 0; --page) {
        TFrameEffect* frame = FrameAt(page);
        if (!frame || frame->Effect != effect)
            continue;
        // The read must stop before the frame lets go of the effect; otherwise later answers would
        // still reach this frame.
        if (ReadFrame == frame)
            StopRead();
        frame->DetachEffect();
        QWidget* sheet = PageControl1->widget(page);
        PageControl1->removeTab(page);
        // The sheet is deleted on a later turn of the event loop, not here.
        sheet->deleteLater();
    }
}

TFrameEffect* TFormXg::FrameAt(int page) const
{
    QWidget* sheet = PageControl1->widget(page);
    // QTabWidget::widget returns null for an index out of range, such as the -1 of a tab widget
    // with no tabs, so the result is null too.
    return sheet ? sheet->findChild<TFrameEffect*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

TFrameEffect* TFormXg::ActiveFrame() const
{
    return FrameAt(PageControl1->currentIndex());
}

void TFormXg::SetStatusText(int panel, const QString& text)
{
    // Panel numbers outside 0 to 3 are ignored.
    if (panel >= 0 && panel < 4)
        StatusPanels[panel]->setText(text);
}

QString TFormXg::StatusText(int panel) const
{
    return panel >= 0 && panel < 4 ? StatusPanels[panel]->text() : QString();
}

void TFormXg::ShowError(const std::string& text)
{
    WindowSettings().ShowErrorMessage(this, text, LangText(366, "Error"));
}

void TFormXg::EffectPageShow(int page)
{
    TFrameEffect* frame = FrameAt(page);
    if (!frame)
        return;
    // Panel 1 shows the tab name and its type count, panel 2 is cleared until a type is chosen,
    // and panel 3 shows the effect's address.
    SetStatusText(1, PageControl1->tabText(page) + " " + LangQ(691, "types count") + ": " +
                         QString::number(frame->ListBoxTypeNames->count()));
    SetStatusText(2, QString());
    SetStatusText(3, LangQ(692, "XG memory address") + ": " + QString::fromStdString(frame->AddressText()));
    // Column widths depend on the current viewport width, so they are worked out again each time a
    // page shows; the type list's stored height follows.
    frame->ArrangeTypeColumns();
    frame->LoadLayout();
}

void TFormXg::ShowEffectEvent(XGEFFECT* effect, XGEFFECT_TYPE* type)
{
    // Only the first tab showing the effect is used; when no tab shows it, nothing happens.
    for (int page = 0; page < PageControl1->count(); ++page) {
        TFrameEffect* frame = FrameAt(page);
        if (frame && frame->Effect == effect) {
            PageControl1->setCurrentIndex(page);
            frame->SelectType(type);
            return;
        }
    }
}

void TFormXg::ShowParamEvent(TYPE_PARAM* param, uint16_t value)
{
    // Only the frame on the current tab is changed.
    if (TFrameEffect* frame = ActiveFrame())
        frame->SetParamValue(param, value);
}

// ------------------------------------------------------------ owner

void TFormXg::InsertIntoOwner(const uint8_t* message, int length)
{
    // The owner takes the body: the bytes after F0.
    if (OwnerHooks && length > 1)
        OwnerHooks->InsertSysExAtCurrentRow(message + 1, uint32_t(length - 1));
}

void TFormXg::OwnerNextRow()
{
    // Each message after the first goes onto a new row of the owner.
    if (OwnerHooks)
        OwnerHooks->SelectNextRow();
}

void TFormXg::ButtonInsertMidiClick()
{
    TFrameEffect* frame = ActiveFrame();
    if (!frame || !frame->Effect)
        return;
    XGEFFECT* effect = frame->Effect;
    const int device = ComboBoxDevice->currentIndex();
    const int typeIndex = frame->TypeIndex();
    uint8_t message[TYPE_PARAM::kMaxParamChange];
    // Only a full 10-byte type change counts; when the message cannot be built, nothing is
    // inserted and CurrentType stays as it was.
    if (effect->BuildTypeChange(typeIndex, device, message) != 10)
        return;
    effect->CurrentType = effect->GetType(typeIndex);
    InsertIntoOwner(message, 10);
    // A parameter goes in only when its knob is marked, or when Ctrl is held, in which case every
    // parameter goes in. Each one moves the owner to the next row first, so the type change keeps
    // the current row and every parameter follows on a row of its own.
    const auto insertParam = [&](const TYPE_PARAM* param) {
        if (!IsCtrlDown() && !frame->Knobs.IsParamMarked(param))
            return;
        const int length = param->BuildParamChange(device, message);
        if (length != 9 && length != 10)
            return;
        OwnerNextRow();
        InsertIntoOwner(message, length);
    };
    const TYPE_PARAM_LIST* params = effect->GetTypeParams(typeIndex);
    // When the type has no parameter list, only the common parameters are offered.
    for (int i = 0; params && i < params->Count(); ++i)
        insertParam(params->Get(i));
    for (int i = 0; i < effect->CommonParams.Count(); ++i)
        insertParam(effect->CommonParams.Get(i));
}

void TFormXg::ButtonRemoveMidiClick()
{
    TFrameEffect* frame = ActiveFrame();
    // The owner decides which events belong to the effect's block.
    if (frame && frame->Effect && OwnerHooks)
        OwnerHooks->DeleteXgBlockEvents(frame->Effect);
}

// ------------------------------------------------------------ instrument

void TFormXg::SendToDevice(const uint8_t* bytes, size_t length)
{
    // Opens it, or opens it again when its device went away meanwhile.
    if (MidiOut.SetActive(true) != MIDI_OK) {
        ShowError(LangText(693, "Unable open MIDI OUT device") + ":\n" + MidiOut.DeviceName());
        return;
    }
    // Runs only once the port is open.
    MidiOut.SendLong(bytes, length);
}

void TFormXg::ReadEffect(TFrameEffect* frame)
{
    if (Reader.Reading())
        StopRead();
    // The state is reset even when no new read starts, and ReadFrame stays null in that case.
    Reader.ReadState.Reset();
    ReadFrame = nullptr;
    if (!frame || !frame->Effect)
        return;
    const XGEFFECT* effect = frame->Effect;
    // Every exchange with the instrument uses device 0.
    Reader.Device = 0;
    // The first request is for the effect's own address, the type phase; OnReadValue handles the
    // answer.
    const XgReadStart started = Reader.Start(effect->H, effect->M, effect->L, phType, -1);
    if (started != xsStarted) {
        ShowError(TXgReader::StartErrorText(started));
        return;
    }
    ReadFrame = frame;
    // Set only after a successful start; on failure the error is shown and no frame is bound to
    // the read.
    Reader.ReadState.Data = frame;
}

void TFormXg::StopRead()
{
    Reader.Stop();
    // Once no frame is bound, any late answer makes OnReadValue and OnReadTimeout stop again.
    Reader.ReadState.ItemIndex = 1000;
    Reader.ReadState.Data = nullptr;
    ReadFrame = nullptr;
}

void TFormXg::RequestNextParam()
{
    TICK_TIMER& state = Reader.ReadState;
    // Rows are read in table order, the type's parameters first and then the common ones, so
    // ItemIndex is the row that the next answer belongs to.
    ++state.ItemIndex;
    const TYPE_PARAM* param = ReadFrame->RowParam(state.ItemIndex);
    // The row after the last has no parameter, which ends the read normally.
    if (!param) {
        StopRead();
        return;
    }
    Reader.Request(param->H, param->M, param->L);
}

void TFormXg::OnReadValue(uint16_t value)
{
    TICK_TIMER& state = Reader.ReadState;
    // The frame's effect can be taken away during a read, for example by ReleaseModel.
    if (!ReadFrame || !ReadFrame->Effect) {
        StopRead();
        return;
    }
    if (state.Phase == phType) {
        // The high byte and the low byte of the answer together name the type; for example 0x0102
        // is looked up as 0x01, 0x02.
        const int index = ReadFrame->Effect->FindTypeIndex(uint8_t(value >> 8), uint8_t(value & 0xFF));
        ReadFrame->ListBoxTypeNames->clearSelection();
        ReadFrame->ListBoxTypeNames->setCurrentRow(index);
        // Choosing the type rebuilds the table with default values, and RequestNextParam then
        // walks through those rows.
        ReadFrame->ListBoxTypeNamesClick();
        // When the instrument names a type that this effect does not list, no type is chosen and
        // the read ends without reading values.
        if (ReadFrame->TypeIndex() < 0) {
            StopRead();
            return;
        }
        state.Phase = phValues;
        RequestNextParam();
        return;
    }
    if (state.Phase != phValues) {
        StopRead();
        return;
    }
    // The answer is matched to a row by the address held in the read state, and the device column
    // of the current row shows it.
    ReadFrame->ShowDeviceValue(state.AddressH, state.AddressM, state.AddressL, state.ItemIndex, value);
    RequestNextParam();
}

void TFormXg::OnReadTimeout()
{
    TICK_TIMER& state = Reader.ReadState;
    if (!ReadFrame || (state.Phase != phType && state.Phase != phValues)) {
        StopRead();
        return;
    }
    if (state.Phase == phType) {
        // Without the type, the rows to read are unknown, so the read ends with an error.
        StopRead();
        ShowError(LangText(694, "Unable read XG Device") + " ...");
        return;
    }
    // A parameter that gets no answer shows as "-" and the read goes on with the next row.
    ReadFrame->ShowDeviceValue(state.AddressH, state.AddressM, state.AddressL, state.ItemIndex,
                               TYPE_PARAM::kNoValue);
    RequestNextParam();
}

// ------------------------------------------------------------ manager

void TFormXg::mEffManagerClick()
{
    // The dialog lives on the stack, and FormEffManager points to it only while it is modal.
    TFormEffManager manager(this);
    FormEffManager = &manager;
    const int result = Dialogs().ExecModal(manager);
    FormEffManager = nullptr;
    // The model is saved only when the dialog is confirmed with result 1 and reports a change.
    if (result != 1 || !manager.Changed)
        return;
    // A list that cannot be written must not be replaced by the old file.
    if (!XgData.SaveMemoryFile()) {
        // No error shows when the save was declined.
        if (!XgData.MemorySaveDeclined())
            ShowError(LangText(116, "Unable to save...") + "\n" + DataFolder + XG::kMemoryFileName);
        return;
    }
    // The reload happens later and is not run inside this handler.
    XgHost().PostXgReload(false);
}

// ------------------------------------------------------------ new effect

void TFormXg::mCreateEffectClick()
{
    // The suggested name is "effect"; cancelling, or a name that trims down to nothing, creates
    // nothing.
    std::string name = "effect";
    if (!WindowSettings().InputText(this, LangText(657, "Name"), LangText(695, "Enter new effect name"), name))
        return;
    name = TrimControls(name);
    if (name.empty())
        return;
    // The name becomes a file name in the data folder, and nowhere else.
    if (!IsSafeEffectName(name)) {
        ShowError("\"" + name + "\": the name of an effect may not hold \"/\", \"\\\", \"..\" or control "
                  "characters; it names the effect's file in the data folder.");
        return;
    }
    const std::string fileName = name + ".ini";
    // The name must be unused wherever FindDataFile looks, not just in the data folder.
    if (!FindDataFile(fileName).empty()) {
        ShowError(LangText(696, "File") + " " + fileName + " " + LangText(697, "already exists") + " ...");
        return;
    }
    // The new effect starts with one type, "No Effect", whose value is 0, and with a file path in
    // the data folder.
    XGEFFECT* effect = XgData.Effects.Add();
    effect->Name = name;
    effect->FilePath = DataFolder + fileName;
    XGEFFECT_TYPE* none = effect->Types.Add();
    none->Name = "No Effect";
    none->Value = 0x0000;
    // Written with the effect file by the editor's Save or its close.
    XgData.AddEffectFile(fileName);
    // The new effect gets its tab when the model is reloaded; until its file
    // is written the editor's close asks about it.
    ShowEffectEditor(Owner ? Owner : this, effect);
}

// ------------------------------------------------------------ lifecycle

void TFormXg::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Window bounds, status bar height and the first page are set up only on the first show, not
    // when a hidden window shows again.
    if (shownOnce_)
        return;
    shownOnce_ = true;
    if (SettingsIni)
        LoadFormBounds(*SettingsIni, "XGFORM", *this);
    FitStatusBarHeight(*statusBar(), QFontMetrics(font()).height() + 4);
    if (PageControl1->count() > 0) {
        // setCurrentIndex(0) does not signal when page 0 is already current, so EffectPageShow is
        // also called directly.
        PageControl1->setCurrentIndex(0);
        EffectPageShow(0);
    }
    // Once the pages are made (after this handler) and laid out.
    QTimer::singleShot(0, this, &TFormXg::ShowWholeKnobRow);
}

void TFormXg::ShowWholeKnobRow()
{
    TFrameEffect* frame = ActiveFrame();
    if (!frame)
        return;
    // Activating the layout first makes the frame's viewport report its real height, not a stale
    // one.
    if (QLayout* windowLayout = layout())
        windowLayout->activate();
    // For example, a shortfall of 40 makes the window 40 pixels taller. If the screen cuts that
    // back, the rest comes out of the type list.
    const int missing = frame->KnobRowShortfall();
    if (missing <= 0)
        return;
    // The window grows first; where the screen ends, the type list gives
    // up height down to its smallest.
    resize(width(), height() + missing);
    FitWindowToScreen(*this);
    if (QLayout* windowLayout = layout())
        windowLayout->activate();
    frame->GrowKnobPage(frame->KnobRowShortfall());
    // A window manager may apply the new size a little later.
    QTimer::singleShot(0, frame, [frame] { frame->GrowKnobPage(frame->KnobRowShortfall()); });
}

void TFormXg::ReleaseModel()
{
    // Layouts are saved here, while the frames still know their effects' names. The close that
    // follows finds detached frames, so its own save writes nothing.
    if (Reader.Reading())
        StopRead();
    for (int page = 0; page < PageControl1->count(); ++page)
        if (TFrameEffect* frame = FrameAt(page)) {
            frame->SaveLayout();
            frame->DetachEffect();
        }
    close();
}

void TFormXg::closeEvent(QCloseEvent* event)
{
    // The read is stopped and the MIDI ports are closed after the layouts and bounds are saved.
    for (int page = 0; page < PageControl1->count(); ++page)
        if (TFrameEffect* frame = FrameAt(page))
            frame->SaveLayout();
    if (SettingsIni)
        SaveFormBounds(*SettingsIni, "XGFORM", *this);
    if (Reader.Reading())
        StopRead();
    if (MidiOut.IsOpen())
        MidiOut.SetActive(false);
    if (MidiIn.IsOpen())
        MidiIn.SetActive(false);
    if (FormXg == this)
        FormXg = nullptr;
    // Focus goes back to the window that opened this one.
    if (Owner)
        Owner->activateWindow();
    QMainWindow::closeEvent(event);
}

void TFormXg::keyPressEvent(QKeyEvent* event)
{
    // Escape closes the window, with the same saving as any other close.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QMainWindow::keyPressEvent(event);
}
