#pragma once
// The up-down controls of the value dialogs: an edit box with arrows that
// keeps its number within its range.
#include <QSpinBox>

QSpinBox* NewUpDown(QWidget* parent, const char* name, int minimum, int maximum, int position);

// A vertical track bar 0..127 whose top is position 0, as the after-touch
// and controller dialogs show a value of 127 - position.
class QSlider;
QSlider* NewValueTrackBar(QWidget* parent, int tickStep);
