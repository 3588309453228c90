#pragma once
// The notice that closes itself: shown modally it closes on the seventh
// 100 ms tick; as a loading notice its counter starts at 10, so it stays
// until its creator deletes it.
#include <QDialog>

class QLabel;
class QTimer;

class TFormMess : public QDialog {
    Q_OBJECT
public:
    explicit TFormMess(QWidget* owner);
    // A notice deleted with its owner leaves no dangling FormMess behind.
    ~TFormMess() override;

    // One tick of the 100 ms timer.
    void TimerTick();

    QLabel* Label;
    QTimer* Timer;
    int Counter = 0;
};

extern TFormMess* FormMess;

// Shows the notice modally with its own text ("Not found..." unless set),
// held in FormMess while it is shown.
void ShowSelfClosingNotice(QWidget* owner);
