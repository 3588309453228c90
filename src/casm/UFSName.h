#pragma once
// Edits an 8-character channel name in a small tool window that the caller
// places over the grid cell. Esc closes it without a change.
#include "casm/CasmDialog.h"

class QLineEdit;
class QPushButton;

class TFormSName : public TCasmDialog {
    Q_OBJECT
public:
    explicit TFormSName(QWidget* owner);
    QLineEdit* Edit1;
    QPushButton* ButtonOK;
    static constexpr int NameLength = 8;
};

extern TFormSName* FormSName;
