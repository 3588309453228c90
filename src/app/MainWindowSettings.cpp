/*
 * Adapters that let other layers reach the main window. TMainWindowSettings returns the program's
 * global options and forwards message boxes and dialogs to the app's own functions; TMainCasmHost
 * passes the CASM editors' notices on to the main window when it exists and shows the loading
 * notice.
 */
#include "app/MainWindowSettings.h"

#include "app/UFInpText.h"
#include "app/UFMess.h"
#include "app/UFMessage.h"
#include "app/UFYesNo.h"
#include "app/UMain.h"
#include "services/Lang.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QPointer>

bool TMainWindowSettings::FontScale() const
{
    return ::FontScale;
}

bool TMainWindowSettings::CmContrast() const
{
    return ::CmContrast;
}

bool TMainWindowSettings::DelNote() const
{
    return ::DelNote;
}

bool TMainWindowSettings::DelConfirm() const
{
    return ::DelConfirm;
}

bool TMainWindowSettings::AlignLeft() const
{
    return ::AlignLeft;
}

bool TMainWindowSettings::Gradient() const
{
    // False while no main window exists, since the option lives in its menu action.
    return Main && Main->pmGradient->isChecked();
}

std::string TMainWindowSettings::InsFile() const
{
    return ::InsFile;
}

void TMainWindowSettings::SetInsFile(const std::string& path)
{
    ::InsFile = path;
}

int TMainWindowSettings::MidiOutDevice() const
{
    // The devices are settled first, so the value read reflects that.
    SettleMainMidiDevices();
    return ::MidiOutDevice;
}

void TMainWindowSettings::ShowInfoMessage(QWidget* owner, const std::string& text, const std::string& title)
{
    ::ShowInfoMessage(owner, text, title);
}

void TMainWindowSettings::ShowErrorMessage(QWidget* owner, const std::string& text, const std::string& title)
{
    ::ShowErrorMessage(owner, text, title);
}

bool TMainWindowSettings::InputText(QWidget* owner, const std::string& caption, const std::string& prompt,
                                    std::string& text)
{
    return ::InputTextDialog(owner, caption, prompt, text);
}

bool TMainWindowSettings::YesNoDialog(QWidget* owner, const std::string& text, const std::string& title)
{
    return ::YesNoDialog(owner, text, title);
}

std::array<int, 18> TMainWindowSettings::CasmColors() const
{
    return ::CasmColors;
}

std::array<int, 16> TMainWindowSettings::ChanColors() const
{
    return ::ChanColors;
}

std::array<std::string, 16> TMainWindowSettings::ChanNames() const
{
    return ::ChanNames;
}

int TMainWindowSettings::CurColor() const
{
    return ::CurColor;
}

void TMainCasmHost::CasmSaved()
{
    // Without a main window each notice is dropped.
    if (Main)
        Main->PostCasmSaved();
}

void TMainCasmHost::CasmRemoved()
{
    if (Main)
        Main->CasmRemoved();
}

void TMainCasmHost::CasmLoaded()
{
    // Not OnCasmSaved: that takes the length of "#casm.csm", which still
    // holds the CASM the frames editor replaced.
    if (Main)
        Main->CasmChanged();
}

STYLE_PARTS TMainCasmHost::StyleMarkerParts() const
{
    return GetStyleParts();
}

QWidget* TMainCasmHost::ShowLoadingNotice()
{
    // At most one notice exists: an earlier one is deleted first.
    delete FormMess;
    FormMess = new TFormMess(Main);
    FormMess->setWindowTitle("Brevanto");
    FormMess->Label->setText(QString::fromStdString(LangText(502, "Please wait! Loading ...")));
    // Its own closing on the seventh tick is never reached.
    FormMess->Counter = 10;
    FormMess->show();
    // Its painting may run the queued deletion of an earlier notice, which
    // leaves this one alone.
    QPointer<TFormMess> notice = FormMess;
    // Lets the notice paint before loading blocks the loop, while user input waits.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // Null when that event processing already deleted the notice.
    return notice.data();
}
