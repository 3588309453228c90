// Opening a style in the main window: the Open command, recent files, the
// command line, and the open itself with its status texts and the CASM
// commands it enables.
#include "app/UFMessage.h"
#include "app/UFYesNo.h"
#include "app/UMain.h"
#include "ui/ChosenFile.h"
#include "casm/UFBrevanto.h"
#include "casm/UFBrevanto2.h"
#include "model/CasmLoader.h"
#include "model/MemStream.h"
#include "model/StyleLayout.h"
#include "services/File.h"
#include "services/Lang.h"
#include "services/RecentFiles.h"
#include "services/StyleOpen.h"
#include "services/StyleSave.h"
#include "ui/DialogService.h"
#include "ui/EventGridModel.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include "ui/EventGridView.h"
#include "ui/SmallDialog.h"

#include <algorithm>
#include <filesystem>

namespace {

const QStringList& OpenFilters()
{
    static const QStringList filters = {
        "MIDI files (*.mid)",          "Yamaha standard styles (*.sty)", "Basic style files (*.bcs)",
        "Pro style files (*.prs)",     "Session style files (*.sst)",    "Pianist - solo styles (*.pst)",
        "Piano combo styles (*.pcs)",  "All files (*.*)",
    };
    return filters;
}

}  // namespace

int OpenDialogFilterCount()
{
    return int(OpenFilters().size());
}

namespace {

// The open did not keep the CASM that was loaded before it: no CASM
// followed and it was forgotten, or the new one replaced it without being
// loaded (cut short, unreadable, or not copied to its working file).
bool LeftPreviousCasm(STYLE_CHUNKS_RESULT::Branch taken)
{
    switch (taken) {
    case STYLE_CHUNKS_RESULT::ForgetCasm:
    case STYLE_CHUNKS_RESULT::CasmBroken:
    case STYLE_CHUNKS_RESULT::CasmUnreadable:
    case STYLE_CHUNKS_RESULT::CasmNotCopied: return true;
    case STYLE_CHUNKS_RESULT::KeepCasm:
    case STYLE_CHUNKS_RESULT::CasmRead: return false;
    }
    return false;
}

}  // namespace

void TMain::LetCasmWindowsGo()
{
    // The editors of the previous style's CASM would go on showing it, and
    // a save from one would write it over the new style's: they close
    // without offering to save. The frames editor's groups pointed into
    // CasmList, which the open has already cleared.
    if (FormBrevanto2)
        FormBrevanto2->ReleaseCasm();
    CasmRemoved();
}

bool TMain::IsCasmWindowOpen() const
{
    return FormBrevanto || FormBrevanto2;
}

void TMain::mOpenClick()
{
    if (!isActiveWindow() || Reading)
        return;
    TFileDialogRequest request;
    request.Title = LangQ(78, "Open file ...");
    request.Folder = QString::fromStdString(OpenDialogFolder);
    request.Filters = OpenFilters();
    request.FilterIndex = OpenDialogFilterIndex;
    request.MustExist = true;
    if (!Dialogs().OpenFile(this, request))
        return;
    // Asked once the user has chosen what to open: a cancelled open dialog
    // leaves the style as it is anyway.
    if (!ReleaseUnsavedStyle())
        return;
    OpenDialogFilterIndex = request.FilterIndex;
    const std::string name = request.FileName.toStdString();
    OpenDialogFolder = FolderWithSlashOf(name);
    // A file that cannot be read is no recent file.
    if (OpenStyleFile(name))
        AddRecentFile(name);
}

void TMain::AddRecentFile(const std::string& fileName)
{
    PushRecentFile({&File1, &File2, &File3, &File4}, fileName);
    FillRecentMenu();
}

void TMain::FillRecentMenu()
{
    const std::array<const std::string*, 4> files = {&File1, &File2, &File3, &File4};
    for (int k = 0; k < 4; ++k) {
        if (files[size_t(k)]->empty())
            return;
        // A file name's "&" is no mnemonic.
        const QString caption = QString::fromStdString(*files[size_t(k)]).replace('&', "&&");
        if (RecentItems[size_t(k)]) {
            RecentItems[size_t(k)]->setText(caption);
            continue;
        }
        // The first item of a run comes with the separator above the list.
        if (std::all_of(RecentItems.begin(), RecentItems.end(), [](QAction* a) { return a == nullptr; }))
            mFile->addSeparator();
        QAction* item = mFile->addAction(caption);
        item->setObjectName(QString("RecentFile%1").arg(k + 1));
        connect(item, &QAction::triggered, this, [this, k] { RecentFileClick(k + 1); });
        RecentItems[size_t(k)] = item;
    }
}

void TMain::RecentFileClick(int number)
{
    const std::array<std::string*, 4> files = {&File1, &File2, &File3, &File4};
    if (number < 1 || number > 4)
        return;
    const std::string name = *files[size_t(number - 1)];
    if (name.empty())
        return;
    // The entry stays: the file may come back (a disk plugged in again).
    if (!FileExists(name)) {
        std::vector<uint8_t> none;
        std::string reason;
        ReadStyleFile(name, none, &reason);  // says why: gone, or no file
        ShowErrorMessage(this, UnableToOpenText(name) + "\n" + reason, LangText(366, "Error"));
        return;
    }
    if (!ReleaseUnsavedStyle())
        return;
    if (!OpenStyleFile(name))
        return;
    // A Save as run by the question may have put its file first.
    if (File1 != name)
        PushRecentFile({&File1, &File2, &File3, &File4}, name);
    FillRecentMenu();
}

int TMain::ReadMidiPart(TMemStream& stream)
{
    for (int i = 0; i < 3; ++i)
        StatusPanels[size_t(i)]->clear();
    SetMenusEnabled(false);
    Reading = true;
    ClearEventRow(0);
    MarkersList->clear();
    TextsList->clear();
    ChannelsList->clear();
    for (CHANNEL_INFO& info : ChannelInfo)
        info.Reset();

    const int code = StyleEvents->LoadFromStream(stream);
    StatusPanels[3]->setText(QString::fromStdString(MidiReadResultText(code, stream.Position())));
    // The marks went with the events they were on.
    ShowMarkCount();
    // A MIDI part that did not read whole is shown, but neither saved nor
    // exported: that would write what is left of it as the style.
    StyleCommands.MidiPartRead = code == SMF_OK;
    StyleCommands.RemoveBank = true;
    ApplyStyleCommands();

    SetMenusEnabled(true);
    Reading = false;
    StatusPanels[0]->setText("SMF0");
    StatusPanels[1]->setText(LangQ(84, "Trks: ") + "1");
    StatusPanels[2]->setText(LangQ(85, "Tick/4: ") + QString::number(StyleEvents->Division));
    return code;
}

bool TMain::OpenStyleFile(const std::string& fileName)
{
    std::vector<uint8_t> bytes;
    std::string reason;
    if (!ReadStyleFile(fileName, bytes, &reason)) {
        // Nothing of the open style changes, its name included: a save or an
        // export would otherwise write it under the name of the file that
        // was not read.
        StatusPanels[3]->setText(LangQ(83, "Unable to open the file..."));
        ShowErrorMessage(this, UnableToOpenText(fileName) + "\n" + reason, LangText(366, "Error"));
        return false;
    }
    OpenDialogFileName = fileName;
    SetCaptionFile(fileName);
    StatusPanels[4]->clear();
    TMemStream stream(std::move(bytes));
    const int code = ReadMidiPart(stream);
    RefreshEventGrid();
    ShowSectionStatus();
    StyleCommands.CreateCasm = code == SMF_OK;
    ApplyStyleCommands();
    if (code != SMF_OK) {
        // The previous style's CASM and add-on data stay as they were.
        RefreshStyleStruct();
        RememberSavedStyle();
        return true;
    }

    STYLE_OPEN_CONTEXT context;
    context.ClearCasm = ClearCasm;
    context.BrevantoAdvanced = BrevantoAdvanced;
    context.CasmWindowOpen = IsCasmWindowOpen();
    context.AskReloadCasm = [this] {
        return YesNoDialog(this, LangText(90, "Do you want to reload CASM from the loading file?..."),
                           LangText(91, "Attention..."));
    };
    context.AskContinueTruncated = [this] {
        return YesNoDialog(this,
                           LangText(409, "Found wrong CASM data length ! ...") + "\n" +
                               LangText(408, "Do you want to continue loading ?"),
                           LangText(91, "Attention..."));
    };
    CasmLoadMessages messages{LangText, [this](const std::string& text, const std::string& title) {
                                  ShowErrorMessage(this, text, title);
                              }};
    context.CasmMessages = &messages;
    context.FileName = OpenDialogFileName;
    const size_t midiEnd = MidiPartEnd(stream.Bytes(), stream.Position(), *StyleEvents);
    const STYLE_CHUNKS_RESULT result = OpenStyleChunks(stream.Bytes(), midiEnd, context);
    ChunksNotCopiedText = result.Taken == STYLE_CHUNKS_RESULT::CasmNotCopied ? result.Message : std::string();
    if (LeftPreviousCasm(result.Taken))
        LetCasmWindowsGo();

    if (!result.Status.empty())
        StatusPanels[3]->setText(QString::fromStdString(result.Status));
    if (!result.AddStatus.empty())
        StatusPanels[4]->setText(QString::fromStdString(result.AddStatus));

    if (result.CasmHex != CommandState::Unchanged)
        StyleCommands.CasmHex = result.CasmHex == CommandState::Enabled;
    // The open always switches the commands off before a loaded CASM
    // switches on what its records allow.
    if (result.CasmCommands != CommandState::Unchanged)
        EnableCasmCommands(false);
    if (result.CasmCommands == CommandState::Enabled)
        EnableCasmCommands(true);
    if (result.ReloadCasmWindows) {
        // Whatever the new CASM holds, the open editors read it again.
        if (FormBrevanto)
            FormBrevanto->FormCreate();
        if (FormBrevanto2)
            FormBrevanto2->ReloadFromFile(CasmWorkFilePath());
    }
    ApplyStyleCommands();

    SetMenusEnabled(true);
    EventGrid->viewport()->update();
    RefreshCasmViews();
    RememberOpenedAddOn();
    RememberSavedStyle();
    // Told once the window shows what was opened.
    if (!result.Message.empty())
        ShowErrorMessage(this, result.Message, result.MessageTitle);
    return true;
}

bool TMain::LoadCasmFile(const std::string& path)
{
    CasmLoadMessages messages{LangText, [this](const std::string& text, const std::string& title) {
                                  ShowErrorMessage(this, text, title);
                              }};
    const CASM_FILE_RESULT result = TakeCasmFile(path, &messages);
    // The loaded CASM stays as it was; the user is told why the file was not taken.
    if (result.WriteFailed)
        ShowErrorMessage(this, SaveFailedText(CasmWorkFilePath(), result.Reason), LangText(366, "Error"));
    if (!result.Taken)
        return false;
    StyleCommands.CasmHex = true;
    EnableCasmCommands(false);
    if (result.CasmLoaded) {
        EnableCasmCommands(true);
        StatusPanels[3]->setText(QString::fromStdString(result.Status));
    }
    ReloadOpenCasmWindows();
    CasmChanged();
    return true;
}

void TMain::EnableCasmCommands(bool on)
{
    ApplyCasmCommands(StyleCommands.Casm, on);
    ApplyStyleCommands();
}

void TMain::ApplyStyleCommands()
{
    const STYLE_COMMAND_STATE& state = StyleCommands;
    mSaveas->setEnabled(state.MidiPartRead);
    mEditMIDI->setEnabled(state.MidiPartRead);
    // An export writes the MIDI part and the CASM: both must be there.
    mExport->setEnabled(state.MidiPartRead && state.Casm.Edit);
    mBrevanto->setEnabled(state.Casm.Edit);
    CasmButton->setEnabled(state.Casm.Casm);
    Casm2Button->setEnabled(state.Casm.Casm2);
    mSFF1toSFF2->setEnabled(state.Casm.Sff1ToSff2);
    mSFF2toSFF1->setEnabled(state.Casm.Sff2ToSff1);
    mCASMHex->setEnabled(state.CasmHex);
    mCreateCASM->setEnabled(state.CreateCasm);
    mRemoveBank->setEnabled(state.RemoveBank);
    // The player and the instruments window work on a MIDI part read.
    mPlayer->setEnabled(state.RemoveBank);
    mInstruments->setEnabled(state.RemoveBank);
    EnableEventCommands();
}
