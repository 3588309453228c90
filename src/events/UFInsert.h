#pragma once
// "Insert event...": the kind of a new event, its channel, its text or its
// data bytes in hex. Both event grids insert what it builds.
#include "model/InsertEvent.h"

#include "ui/SmallDialog.h"

class MIDI_EVENT;
class MIDI_EVENT_LIST;
class QGroupBox;
class QLineEdit;
class QSpinBox;
class TRadioGroup;

class TFormSelInsert : public TSmallDialog {
    Q_OBJECT
public:
    explicit TFormSelInsert(QWidget* owner);

    // The choices as the controls hold them.
    INSERT_EVENT_CHOICE Choice() const;

    TRadioGroup* RGType;
    QGroupBox* GroupBox1;      // "Channel"
    QSpinBox* UpDownChan;      // 1..16
    TRadioGroup* RGText;
    QGroupBox* GBText;
    QLineEdit* EditText;
    QGroupBox* GroupBox2;      // "Hex Data "
    QLineEdit* EditData;

    // OK (result 1) closes only when the entries are accepted.
    void done(int result) override;

private:
    // Enables the controls the kind uses and proposes its hex data.
    void RGTypeClick(int type);
};

extern TFormSelInsert* FormSelInsert;

// Shows the dialog; after OK builds the event it describes into event and
// returns true; false when cancelled or when the entries make no event.
bool AskInsertedEvent(QWidget* owner, MIDI_EVENT& event);
