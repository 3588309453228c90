#pragma once
// "CASM Replacement": picks the section whose CASM replaces that of the
// current section. OK waits for a click on a section; Enter cancels.
#include "casm/CasmDialog.h"

class QLabel;
class QListWidget;
class QPushButton;

class TFormReplSect : public TCasmDialog {
    Q_OBJECT
public:
    explicit TFormReplSect(QWidget* owner);

    QLabel* LabelSection;
    QLabel* LabelFrom;
    QListWidget* ListBox1;
    QPushButton* ButtonOK;
    QPushButton* ButtonCancel;

    // The selected section; empty when none is selected.
    QString GetSelectedSection() const;
};

extern TFormReplSect* FormReplSect;
