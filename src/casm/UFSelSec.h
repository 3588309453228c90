#pragma once
// Ticks sections in a check list; only "&OK" confirms.
#include "casm/CasmDialog.h"

class QListWidget;
class QPushButton;

class TFormSelSec : public TCasmDialog {
    Q_OBJECT
public:
    explicit TFormSelSec(QWidget* owner);
    // The caller adds checkable section names and reads the ticks after OK.
    QListWidget* CheckListBox1;
    QPushButton* ButtonOK;
    // Adds a section name with its tick.
    void AddSection(const QString& name, bool ticked);
};

extern TFormSelSec* FormSelSec;
