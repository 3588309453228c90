#include "app/SignalEnding.h"

#include "app/UMain.h"
#include "ui/DialogService.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <array>
#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr std::array<int, 3> EndingSignalNumbers{SIGTERM, SIGINT, SIGHUP};

// The socket pair's ends; the handlers write into the first. Set before the
// handlers are installed and cleared after they are gone.
int signalWriteEnd = -1;
int signalReadEnd = -1;
std::array<struct sigaction, EndingSignalNumbers.size()> systemHandlers{};

// May run on any thread, between any two instructions: it writes one byte
// and touches nothing else (errno is put back for the code it interrupted).
extern "C" void NoteEndingSignal(int number)
{
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(number);
    // A full socket already holds a signal that will be read.
    (void)!write(signalWriteEnd, &byte, 1);
    errno = savedErrno;
}

// While the program ends, every question a window asks is answered No
// (Cancel) without being shown: a save that would need an answer is not
// made, as the user is not there to give one.
class TEndingDialogs : public TDialogService {
public:
    int ExecModal(QDialog&) override { return mrNo; }
    bool OpenFile(QWidget*, TFileDialogRequest&) override { return false; }
    bool SaveFile(QWidget*, TFileDialogRequest&) override { return false; }
    bool ChooseFont(QWidget*, QFont&) override { return false; }
};

TEndingDialogs endingDialogs;

// Closes the modal window as Cancel or its close button would; one that
// stays is hidden, which ends its loop too.
void CloseModalWindow(QWidget& window)
{
    QPointer<QWidget> watched(&window);
    if (auto* dialog = qobject_cast<QDialog*>(&window))
        dialog->reject();
    else
        window.close();
    if (watched && watched->isVisible())
        watched->hide();
}

bool InstallEndingHandlers()
{
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, ends) != 0)
        return false;
    signalWriteEnd = ends[0];
    signalReadEnd = ends[1];
    struct sigaction action {};
    action.sa_handler = NoteEndingSignal;
    sigemptyset(&action.sa_mask);
    // Other threads' system calls go on as if nothing had happened.
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < EndingSignalNumbers.size(); ++i)
        sigaction(EndingSignalNumbers[i], &action, &systemHandlers[i]);
    return true;
}

void RemoveEndingHandlers()
{
    for (size_t i = 0; i < EndingSignalNumbers.size(); ++i)
        sigaction(EndingSignalNumbers[i], &systemHandlers[i], nullptr);
    close(signalWriteEnd);
    close(signalReadEnd);
    signalWriteEnd = signalReadEnd = -1;
}

}  // namespace

TSignalEnding::TSignalEnding()
{
    // One owner of the handlers at a time.
    if (signalWriteEnd >= 0 || !InstallEndingHandlers())
        return;
    notifier_ = new QSocketNotifier(signalReadEnd, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TSignalEnding::Arrived);
    steps_ = new QTimer(this);
    steps_->setInterval(10);
    connect(steps_, &QTimer::timeout, this, &TSignalEnding::EndStep);
}

TSignalEnding::~TSignalEnding()
{
    if (!notifier_)
        return;
    notifier_->setEnabled(false);
    RemoveEndingHandlers();
    if (ending_)
        SetDialogService(nullptr);
}

void TSignalEnding::SetWindow(TMain* window)
{
    window_ = window;
    if (signal_ != 0 && window_)
        steps_->start();
}

void TSignalEnding::Arrived()
{
    unsigned char bytes[16];
    ssize_t count = 0;
    while ((count = read(signalReadEnd, bytes, sizeof bytes)) > 0)
        if (signal_ == 0)
            signal_ = bytes[0];
    // A second signal while the first one ends the program changes nothing.
    if (signal_ == 0 || ending_)
        return;
    ending_ = true;
    SetDialogService(&endingDialogs);
    if (window_)
        steps_->start();
}

void TSignalEnding::EndStep()
{
    // A style being read is let finish.
    if (!window_ || window_->Reading)
        return;
    if (QWidget* modal = QApplication::activeModalWidget()) {
        // Its loop ends once the steps are back in it; the next step comes
        // after that.
        CloseModalWindow(*modal);
        return;
    }
    // The main window closes from the program's own loop only, never from
    // one a window of it runs (a modal loop still unwinding).
    if (QThread::currentThread()->loopLevel() > 1)
        return;
    // A window that would not close is asked again at the next step.
    if (window_->CloseWithoutQuestions())
        steps_->stop();
}
