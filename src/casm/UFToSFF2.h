#pragma once
// The options of a conversion from SFF1 to SFF2: the lowest and highest
// note of the middle key range, picked on the note picker, and renaming the
// first marker; kept in the settings section "CONV_SFF2". A picked note is
// stored even when the dialog is cancelled afterwards.
#include "casm/CasmDialog.h"
#include "ui/FilteredControls.h"

#include <cstdint>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

class TFormToSFF2 : public TCasmDialog {
    Q_OBJECT
public:
    explicit TFormToSFF2(QWidget* owner);

    // The note picker preset with note; true with note changed after OK.
    bool PickNote(uint8_t& note);
    void EditLowestMiddleNoteClick();
    void EditHighestMiddleNoteClick();
    bool ReplaceMarker() const;

    uint8_t LowestNote = 48;
    uint8_t HighestNote = 127;
    QGroupBox* GroupBoxLNM;
    QGroupBox* GroupBoxHNM;
    QLineEdit* EditLowestMiddleNote;
    QLineEdit* EditHighestMiddleNote;
    QCheckBox* CheckBoxMarker;
    QPushButton* ButtonOK;
    QPushButton* ButtonCancel;

protected:
    void FormClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PickInto(uint8_t& note, QLineEdit* edit);

private:
    // Last, so it goes first: the filter leaves the controls before they go.
    TFilteredControls filtered_{*this};
};

extern TFormToSFF2* FormToSFF2;
