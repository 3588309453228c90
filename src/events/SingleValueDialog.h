#pragma once
// A value dialog of one number: an optional label and one up-down control.
#include "ui/SmallDialog.h"

class QLabel;
class QSpinBox;

struct SINGLE_VALUE_LAYOUT {
    const char* Name;        // the window's name and settings section
    QString Caption;
    QString Label;           // empty: no label
    const char* UpDownName;
    int Minimum, Maximum, Position;
};

class TSingleValueDialog : public TSmallDialog {
    Q_OBJECT
public:
    TSingleValueDialog(QWidget* owner, const SINGLE_VALUE_LAYOUT& layout);

    QLabel* Label1 = nullptr;
    QSpinBox* ValueUpDown;
};
