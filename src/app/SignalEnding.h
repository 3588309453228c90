#pragma once
// SIGTERM (a logout, a shutdown), SIGINT (Ctrl+C) and SIGHUP (the terminal
// went away) end the program as File > Exit does, without its questions: a
// playing player stops with its All Notes Off, windows close answering No
// to what they would ask, the settings are written, and the working folder
// goes as at every normal end.
//
// The handlers only write the signal's number into a socket pair; the
// user-interface thread reads it through a socket notifier and does the
// work there, between two of its events.
#include <QObject>

class QSocketNotifier;
class QTimer;
class TMain;

class TSignalEnding : public QObject {
public:
    // Installs the handlers; the program's own handling of the three
    // signals from now until destruction.
    TSignalEnding();
    ~TSignalEnding() override;
    TSignalEnding(const TSignalEnding&) = delete;
    TSignalEnding& operator=(const TSignalEnding&) = delete;

    // The window an arriving signal closes (not owned); until it is set a
    // signal waits.
    void SetWindow(TMain* window);

private:
    void Arrived();
    // One step of the end: a modal window closed, or at last the main
    // window; repeated until the main window has closed.
    void EndStep();

    QSocketNotifier* notifier_ = nullptr;
    QTimer* steps_ = nullptr;
    TMain* window_ = nullptr;
    int signal_ = 0;  // the first that came
    bool ending_ = false;  // a signal came and the end has begun
};
