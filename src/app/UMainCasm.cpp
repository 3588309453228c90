// The CASM windows opened from the main window, and the style's MIDI part
// edited in the desktop's MIDI program.
#include "app/UMain.h"

#include "app/UFExtEditWait.h"
#include "app/UFMessage.h"
#include "casm/UFBinCasm.h"
#include "casm/UFBrevanto.h"
#include "casm/UFBrevanto2.h"
#include "model/CasmLoader.h"
#include "model/CasmStruct.h"
#include "model/MemStream.h"
#include "services/File.h"
#include "services/Func.h"
#include "services/Lang.h"
#include "services/StyleOpen.h"
#include "services/StyleSave.h"
#include "services/WorkFolder.h"
#include "ui/DialogService.h"
#include "ui/Opener.h"

#include <QEvent>
#include <QEventLoop>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <filesystem>

namespace {

// Shows a non-modal window again: restored when minimised, in front.
void BringToFront(QWidget& window)
{
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    window.activateWindow();
}

// Ends a local event loop once the watched window is no longer shown: a
// close that it accepted, or a hide. A close that the window refuses
// (changes kept on screen) does not end it, nor does minimising: the window
// gets a Hide event then, from Qt or the window manager, yet stays shown,
// and deleting it would lose its edits without its question.
class TCloseWatch : public QObject {
public:
    TCloseWatch(QEventLoop& loop, const QWidget& window) : loop_(loop), window_(window) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide && !window_.isVisible())
            loop_.quit();
        return QObject::eventFilter(watched, event);
    }

private:
    QEventLoop& loop_;
    const QWidget& window_;
};

}  // namespace

std::string TMain::ExternalMidiPath()
{
    return WorkFilePath("style.mid");
}

// The time of last change in milliseconds; -1 when the file is gone.
int64_t TMain::MidiFileStamp(const std::string& path)
{
    std::error_code error;
    const auto time = std::filesystem::last_write_time(path, error);
    if (error)
        return -1;
    return std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
}

void TMain::ConnectCasmCommands()
{
    connect(CasmButton, &QPushButton::clicked, this, &TMain::BitBtnCasmClick);
    connect(Casm2Button, &QPushButton::clicked, this, &TMain::BitBtnCasm2Click);
    connect(mBrevanto, &QAction::triggered, this, &TMain::mBrevantoClick);
    connect(mCASMHex, &QAction::triggered, this, &TMain::mCASMHexClick);
    connect(mEditMIDI, &QAction::triggered, this, &TMain::mEditMIDIClick);
    FramesEditorOpen = [] { return FormBrevanto2 != nullptr; };
    ReloadCasmWindows = [this] { ReloadOpenCasmWindows(); };
}

void TMain::BitBtnCasmClick()
{
    const std::string path = CasmWorkFilePath();
    const QString styleName = QString::fromStdString(CaptionFileName);
    if (BrevantoAdvanced) {
        if (!FormBrevanto) {
            auto* window = new TFormBrevanto(this, path);
            window->setAttribute(Qt::WA_DeleteOnClose);
            window->FormCreate();
            window->SetStatusText2(styleName);
        }
        BringToFront(*FormBrevanto);
        return;
    }
    auto* window = new TFormBrevanto(this, path);
    window->FormCreate();
    if (window->Loaded) {
        window->SetStatusText2(styleName);
        window->setWindowModality(Qt::ApplicationModal);
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        ShowModalWindow(*window);
    }
    delete window;
}

void TMain::BitBtnCasm2Click()
{
    const std::string path = CasmWorkFilePath();
    if (BrevantoAdvanced) {
        if (!FormBrevanto2) {
            auto* window = new TFormBrevanto2(this, path);
            window->setAttribute(Qt::WA_DeleteOnClose);
        }
        BringToFront(*FormBrevanto2);
        return;
    }
    auto* window = new TFormBrevanto2(this, path);
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->setWindowModality(Qt::ApplicationModal);
    ShowModalWindow(*window);
    delete window;
}

void TMain::ShowModalWindow(QWidget& window)
{
    if (ModalWindowRunner) {
        ModalWindowRunner(window);
        return;
    }
    QEventLoop loop;
    TCloseWatch watch(loop, window);
    window.installEventFilter(&watch);
    window.show();
    loop.exec();
}

void TMain::mBrevantoClick()
{
    if (!IsMainActive())
        return;
    if (CasmButton->isEnabled())
        BitBtnCasmClick();
    else if (Casm2Button->isEnabled())
        BitBtnCasm2Click();
}

void TMain::mCASMHexClick()
{
    auto* window = new TFormBinCasm(this, CasmWorkFilePath());
    FormBinCasm = window;
    window->show();
}

void TMain::CasmRemoved()
{
    StyleCommands.CasmHex = false;
    EnableCasmCommands(false);
    // An open table editor has no CASM left to show, as after a CASM file
    // without table rows. Its unsaved edits were edits of the CASM the user
    // chose to remove: offering to save them would write it back.
    if (FormBrevanto) {
        FormBrevanto->Loaded = false;
        FormBrevanto->close();
    }
    // A hex view of the working file closes with it (see RefreshCasmViews).
    CasmChanged();
}

void TMain::OnCasmSaved()
{
    // A save may change the CASM's size. The frames editor saves CasmList,
    // which it edits in place, as it stands; the table editor writes only
    // "#casm.csm", which CasmList then follows.
    if (FramesEditorOpen && FramesEditorOpen()) {
        if (const uint32_t length = CasmWorkFileLength())
            CasmLength = length;
    } else {
        ReloadCasmWorkFile();
    }
    CasmChanged();
}

void TMain::CasmChanged()
{
    ShowCasmStatus();
    RefreshCasmViews();
}

void TMain::RefreshCasmViews()
{
    // A hex view of the working file shows it as it is now; with the file
    // gone, or no longer the style's, it would go on showing a CASM the
    // style does not have, so it closes. A view of another file stays as it is.
    const std::string working = CasmWorkFilePath();
    for (TFormBinCasm* view : findChildren<TFormBinCasm*>(Qt::FindDirectChildrenOnly)) {
        if (view->ShownFile != working)
            continue;
        if (WorkFileHeld(CasmWorkFileName) && FileExists(working))
            view->ShowFile(working);
        else
            view->close();
    }
    RefreshStyleStruct();
}

void TMain::ShowCasmStatus()
{
    if (CasmLength != 0)
        StatusPanels[3]->setText(QString::fromStdString(CasmLengthText()));
    else if (StyleCommands.MidiPartRead)
        StatusPanels[3]->setText(QString::fromStdString(LangText(89, "OK...")));
    else
        StatusPanels[3]->clear();
}

bool TMain::CloseCasmEditors()
{
    // The table editor is a window of its own, not this window's child: left
    // open it would keep the program running without its main window. Its
    // question comes first; a save that fails or is cancelled keeps it open.
    if (FormBrevanto && !FormBrevanto->close())
        return false;
    // The frames editor would go with this window without its question;
    // a save that fails keeps it open, and this window with it.
    if (FormBrevanto2 && !FormBrevanto2->close())
        return false;
    return true;
}

bool TMain::AskCasmEditorsToSave()
{
    // The next style's CASM replaces the one the editors hold, or they close
    // when it cannot be read: they ask first, as on closing, so what they
    // save goes into the style that "Save changes?" after them is about.
    // After No their edits stay on screen until the open replaces them. An
    // editor already closed (this window closing) has asked.
    if (FormBrevanto && FormBrevanto->isVisible() && !FormBrevanto->CloseQuery())
        return false;
    if (FormBrevanto2 && FormBrevanto2->isVisible() && !FormBrevanto2->CloseQuery())
        return false;
    return true;
}

void TMain::ReloadOpenCasmWindows()
{
    // The table editor reads its file again when the CASM has table rows,
    // else it has nothing to show and closes.
    if (FormBrevanto) {
        if (CasmList.CountCtab() > 0)
            FormBrevanto->FormCreate();
        else
            FormBrevanto->close();
    } else if (FormBrevanto2) {
        FormBrevanto2->ReloadFromFile(CasmWorkFilePath());
    }
    RefreshStyleStruct();
}

void TMain::mEditMIDIClick()
{
    if (FormExtEditWait || FormExtEditWaitMain)
        return;
    const std::string path = ExternalMidiPath();
    std::error_code error;
    std::filesystem::remove(path, error);
    TStyleFileBuilder out(path);
    if (!WriteMidiPart(out) || !CommitStyleFile(out))
        return;
    ExternalMidiStamp = MidiFileStamp(path);
    if (!OpenOrTell(this, QUrl::fromLocalFile(QString::fromStdString(path))))
        return;
    FormExtEditWaitMain = new TFormExtEditWait(this, -1, path);
    FormExtEditWaitMain->show();
}

void TMain::WatchExternalMidi()
{
    if (!FormExtEditWaitMain)
        return;
    const std::string path = ExternalMidiPath();
    if (MidiFileStamp(path) == ExternalMidiStamp)
        return;
    delete FormExtEditWaitMain;  // clears both wait pointers
    std::vector<uint8_t> bytes;
    if (ReadBackExternalFile(path, bytes) && !bytes.empty())
        TakeExternalMidi(std::move(bytes));
}

bool TMain::ReadBackExternalFile(const std::string& path, std::vector<uint8_t>& bytes)
{
    if (!ReadWholeFile(path, bytes)) {
        // Removed by the other program: the style stays as it was.
        ShowErrorMessage(this, UnableToOpenText(path), LangText(366, "Error"));
        return false;
    }
    std::error_code error;
    std::filesystem::remove(path, error);
    return true;
}

void TMain::TakeExternalMidi(std::vector<uint8_t> bytes)
{
    TMemStream stream(std::move(bytes));
    const int code = ReadMidiPart(stream);
    StyleCommands.CreateCasm = code == 0;
    ApplyStyleCommands();
    RefreshEventGrid();
    // The read's status text stays when it failed; else the CASM's returns.
    if (code == 0)
        CasmChanged();
    else
        RefreshStyleStruct();
}
