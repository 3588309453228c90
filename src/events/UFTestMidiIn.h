#pragma once
// The MIDI input monitor: while it is shown every message arriving at
// MidiIn becomes one line of its list (at most 1,000, newest last), with
// counters per kind of message; its menu sends an XG parameter or bulk
// dump request through MidiOut so that the instrument's answer shows.
#include "services/EventBuffer.h"

#include <QDialog>
#include <array>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QTimer;
class TListRowDelegate;

class TFormTestMidiIn : public QDialog {
public:
    static constexpr int kMaxLines = 1000;
    static constexpr int kTimerMs = 50;

    // The counters, in the order of the counter panel.
    enum Counter { cEvents, cF8, cFE, cSysEx, cControlChange, cProgramChange, cNoteOn, cNoteOff, cCount };

    explicit TFormTestMidiIn(QWidget* owner);
    ~TFormTestMidiIn() override;

    // Registers the queue and the error report with MidiIn and opens it.
    void FormShow();
    // Unregisters, closes MidiIn, and MidiOut when it is open.
    void FormClose();
    void FormResize();
    // Drains the receive queue and the error reports into lines.
    void Timer1Timer();
    void pmClearClick();
    void pmRestartClick();
    void pmReadXGmemClick();
    void pmXgBulkDumpClick();

    // MidiIn's error handler: runs on the driver's thread and only queues
    // the number; the line is added by the timer.
    void ErrorReport(int code);
    void AddLine(const std::string& line);

    MIDI_BUF Queue;
    std::array<uint32_t, cCount> Counters{};

    QLabel* LabelName;
    QListWidget* ListBox1;
    QWidget* PanelStat;
    std::array<QLabel*, cCount> CounterLabels{};
    QWidget* PanelBottom;
    QPushButton* ButtonOK;
    QMenu* PopupMenu1;
    QAction* pmClear;
    QAction* pmRestart;
    QAction* pmReadXGmem;
    QAction* pmXgBulkDump;
    QTimer* Timer1;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Listen();
    void StopListening();
    void Count(Counter counter);
    void ShowShortMessage(const MIDI_BUF_ITEM& item);
    void ShowSysEx(const MIDI_BUF_ITEM& item);
    // F0 43 (kind | device) 4C H M L F7 for the address the user gives.
    void SendXgRequest(uint8_t kind);

    std::mutex errorLock_;
    std::vector<int> errors_;  // reports not yet listed
    TListRowDelegate* rowDelegate_;
};

extern TFormTestMidiIn* FormTestMidiIn;
