#pragma once
// "Select Events...": marks or unmarks in one step every row whose event is
// of one kind, on one channel or any, with data bytes in given ranges. Both
// event grids apply the confirmed filter to their own row marks.
#include "model/SelectEvents.h"

#include "ui/SmallDialog.h"

#include <vector>

class MIDI_EVENT_LIST;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TRadioGroup;

class TFormSelectEvents : public TSmallDialog {
    Q_OBJECT
public:
    // Loads SelectEventsFilter from the settings and shows it.
    explicit TFormSelectEvents(QWidget* owner);

    TRadioGroup* RGType;
    TRadioGroup* RGSelUnsel;
    QGroupBox* GroupBox2;  // "Channel"
    QSpinBox* UpDownChan;
    QCheckBox* CheckBoxAnyChan;
    QGroupBox* GroupBox3;  // "Data byte 1"
    QLabel* Label1;
    QLineEdit* Edit1L;
    QLabel* Label2;
    QLineEdit* Edit1H;
    QPushButton* Button2;
    QGroupBox* GroupBox1;  // "Data byte 2"
    QLabel* Label3;
    QLineEdit* Edit2L;
    QLabel* Label4;
    QLineEdit* Edit2H;
    QPushButton* Button3;
    QCheckBox* CheckBoxHex;

    // OK (result 1) closes only when the entries are accepted.
    void done(int result) override;

private:
    QGroupBox* MakeRangeBox(int titleNumber, const char* title, QLabel*& fromLabel, QLineEdit*& low,
                            QLabel*& toLabel, QLineEdit*& high, QPushButton*& anyValue);
    // The four bounds of the working filter in the chosen number base.
    void ShowBounds();
    // The controls into SelectEventsFilter and the settings.
    void StoreFilter();

    // The bounds shown; the Any value buttons change it, OK stores it.
    SELECT_EVENTS_FILTER filter_;
};

extern TFormSelectEvents* FormSelectEvents;

// Shows the dialog; after OK applies the stored filter to the marks of the
// list's rows (event i is row i) and returns true.
bool SelectEventsByDialog(QWidget* owner, const MIDI_EVENT_LIST& list, std::vector<uint8_t>& marks);
