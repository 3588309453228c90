#pragma once
// The window shown while the style's MIDI part or an OTS track is edited in
// another program. It frees itself when it closes and then empties both of
// its pointers; an external edit starts only while both are null.
#include <QDialog>
#include <string>

class QLabel;
class QPushButton;
class QTimer;
class QWidget;

class TFormExtEditWait : public QDialog {
    Q_OBJECT
public:
    // trackIndex -1: the style's MIDI part; else the 0-based OTS track.
    TFormExtEditWait(QWidget* owner, int trackIndex, const std::string& fileName);
    ~TFormExtEditWait() override;

    // One tick of the one-second timer: the label blinks.
    void TimerTick();

    QLabel* Label;
    QWidget* BottomPanel;
    QPushButton* CancelButton;
    QTimer* Timer;
};

// The wait window of an edit started from the style structure window, and
// the one of an edit started from the main window.
extern TFormExtEditWait* FormExtEditWait;
extern TFormExtEditWait* FormExtEditWaitMain;

// The label text of the wait window.
std::string ExtEditWaitText(int trackIndex, const std::string& fileName);
