#pragma once
// The note-mute dialog: one check box per note of the octave; a ticked
// note plays.
#include "casm/CasmDialog.h"

#include <cstdint>

class QLabel;
class QListWidget;
class QPushButton;

class TFormNoteMute : public TCasmDialog {
    Q_OBJECT
public:
    explicit TFormNoteMute(QWidget* owner);

    // The two note-mute bytes being edited (record bytes 11 and 12): preset
    // by the caller, read after OK.
    uint8_t NoteMute[2] = {0x0F, 0xFF};

    void SetNoteMute(const uint8_t* value);
    void UpdateChecks();

    QListWidget* CheckListBox1;
    QPushButton* ButtonAll;
    QPushButton* ButtonUnselectAll;
    QLabel* Label1;
    QPushButton* ButtonOK;
    QPushButton* ButtonCancel;

protected:
    void FormShow() override;

private:
    void CheckListBox1ClickCheck();
    bool updating_ = false;
};

extern TFormNoteMute* FormNoteMute;
