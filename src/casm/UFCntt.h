#pragma once
// The Cntt picker: the NTT of a section's Cntt override, an SFF2 NTT byte
// with bit 7 for bass on, chosen in two radio groups or typed; "Delete"
// removes the override (result 7).
#include "casm/CasmDialog.h"

class QPushButton;
class QSpinBox;
class TRadioGroup;

constexpr int mrDeleteCntt = 7;

class TFormEditCntt : public TCasmDialog {
    Q_OBJECT
public:
    explicit TFormEditCntt(QWidget* owner);

    TRadioGroup* RadioGroupOff;
    TRadioGroup* RadioGroupOn;
    QSpinBox* UpDownVal;  // 0..255, with its edit: the value preset and read
    QPushButton* ButtonDel;
    QPushButton* ButtonOK;
    QPushButton* ButtonCancel;

protected:
    void FormShow() override;

private:
    void RadioGroupOffClick();
    void RadioGroupOnClick();
};

extern TFormEditCntt* FormEditCntt;
