#pragma once
// The options of a conversion from SFF2 to SFF1: the SFF2 key range that
// gives the SFF1 data, basic or extended NTT, renaming the first marker;
// kept in the settings section "CONV_SFF1". Its button edits the NTT
// conversion table, which is saved at once when that dialog ends with OK.
#include "casm/CasmDialog.h"

class QCheckBox;
class QPushButton;
class TRadioGroup;

class TFormToSFF1 : public TCasmDialog {
    Q_OBJECT
public:
    explicit TFormToSFF1(QWidget* owner);

    void ButtonNTTSetupClick();
    // What the caller reads after OK.
    int KeyRange() const;          // 0 low, 1 middle, 2 high notes data
    bool ExtendedNtt() const;      // with Cntt entries
    bool ReplaceMarker() const;

    TRadioGroup* RadioGroupConv;
    TRadioGroup* RadioGroupNTT;
    QPushButton* ButtonNTTSetup;
    QCheckBox* CheckBoxMarker;
    QPushButton* ButtonOK;
    QPushButton* ButtonCancel;

protected:
    void FormClose() override;
};

extern TFormToSFF1* FormToSFF1;
