#pragma once
// The device number and XG address (high, mid, low, in decimal) of the MIDI
// input monitor's requests. The last values given with OK are kept in the
// settings; the caller reads the controls after OK.
#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

class TFormXgAdr : public QDialog {
public:
    explicit TFormXgAdr(QWidget* owner);

    void FormCreate();
    void ButtonOKClick();
    void FormResize();

    // What the caller reads after OK: device index and TextToInt of the fields.
    int Device() const;
    int AddressH() const;
    int AddressM() const;
    int AddressL() const;

    QComboBox* ComboBoxDevice;
    QLineEdit* EditH;
    QLineEdit* EditM;
    QLineEdit* EditL;
    QWidget* PanelButtons;
    QPushButton* ButtonOK;
    QPushButton* ButtonCancel;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
};

extern TFormXgAdr* FormXgAdr;
