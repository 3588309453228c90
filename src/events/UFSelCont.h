#pragma once
// The controller dialog of a control change: the controller chosen from
// the names of "Control.ini", the value on a track bar.
#include "ui/SmallDialog.h"

class QGroupBox;
class QLineEdit;
class QListWidget;
class QSlider;
class TTrackBarValue;

class TFormSelCont : public TSmallDialog {
    Q_OBJECT
public:
    TFormSelCont(QWidget* owner, int controller, int value);

    int Controller;  // 0..127
    int Value;       // 0..127
    int ChosenLine = -1;  // the list line chosen at OK; -1 for none

    QListWidget* ListBox;
    QGroupBox* GroupBox1;  // "Value"
    QSlider* TrackBar;
    QLineEdit* EditVal;

    void done(int result) override;

protected:
    void FormShow() override;

private:
    void FillControllerList();
    TTrackBarValue* valueControls_;
};

extern TFormSelCont* FormSelCont;

// The controller number a line of the list begins with.
int ControllerLineNumber(const QString& line);
