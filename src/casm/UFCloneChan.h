#pragma once
// Picks the channel to copy and the free channel that receives the copy.
#include "casm/CasmDialog.h"

class QLabel;
class QListWidget;
class QPushButton;

class TFormCloneChan : public TCasmDialog {
    Q_OBJECT
public:
    explicit TFormCloneChan(QWidget* owner);

    QLabel* LabelFrom;
    QListWidget* ListBoxFrom;
    QLabel* Image1;
    QLabel* LabelTo;
    QListWidget* ListBoxTo;
    QPushButton* ButtonOK;
    QPushButton* ButtonCancel;

    // 0-based, -1 without a selected line.
    int GetNewChannel() const;
    int GetSourceChannel() const;
};

extern TFormCloneChan* FormCloneChan;
