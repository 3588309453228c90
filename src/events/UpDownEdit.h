#pragma once
// The number controls of the value dialogs.
#include <QObject>
#include <QSpinBox>

class QLineEdit;
class QSlider;

// An edit box with arrows that keeps its number within its range.
QSpinBox* NewUpDown(QWidget* parent, const char* name, int minimum, int maximum, int position);

// A vertical track bar 0..127 whose top is position 0: it shows a data
// byte value as 127 - position.
QSlider* NewValueTrackBar(QWidget* parent, int tickStep);

// Keeps a data byte value, its track bar and its edit box in step: moving
// the bar or typing sets the value; typed text counts by its leading
// digits (0 without any) and is held within 0..127.
class TTrackBarValue : public QObject {
public:
    TTrackBarValue(QSlider* trackBar, QLineEdit* edit, int& value);
    // Shows the value on both controls.
    void Show();

private:
    void TrackBarChange(int position);
    void EditChange(const QString& text);

    QSlider* trackBar_;
    QLineEdit* edit_;
    int& value_;
    bool updating_ = false;
};
