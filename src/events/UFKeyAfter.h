#pragma once
// Key and channel after-touch: the pressure on a track bar and, for key
// after-touch, the note (typed or picked on the keyboard).
#include "ui/SmallDialog.h"

class QGroupBox;
class QLineEdit;
class QSlider;
class QToolButton;

class TFormKeyAfter : public TSmallDialog {
    Q_OBJECT
public:
    // note -1: channel after-touch, which has no note.
    TFormKeyAfter(QWidget* owner, int value, int note);

    int Value;  // 0..127
    int Note;   // 0..127, or -1

    QGroupBox* GroupBox2;  // "Note"
    QLineEdit* EditN;
    QToolButton* sSpeedButton1;  // opens the note picker
    QGroupBox* GroupBox1;  // "Velocity"
    QSlider* TrackBar;
    QLineEdit* EditV;

private:
    void EditNChange(const QString& text);
    void sSpeedButton1Click();
    bool updating_ = false;
};

extern TFormKeyAfter* FormKeyAfter;
