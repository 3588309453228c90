#pragma once
// Picks one source channel from the lines the caller filled (1-based numbers).
#include "casm/CasmDialog.h"

class QListWidget;
class QPushButton;

// The 0-based channel of the selected line ("10" gives 9); -1 without one.
int SelectedChannel(const QListWidget& list);
// Adds the 1-based number of a 0-based channel as a line.
void AddChannelLine(QListWidget& list, int channel);

class TFormSelChannel : public TCasmDialog {
    Q_OBJECT
public:
    explicit TFormSelChannel(QWidget* owner);

    QListWidget* ListBoxChan;
    QPushButton* ButtonOK;
    QPushButton* ButtonCancel;

    int GetChannel() const { return SelectedChannel(*ListBoxChan); }
};

extern TFormSelChannel* FormSelChannel;
