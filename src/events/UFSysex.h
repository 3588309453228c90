#pragma once
// "System Exclusive Event": the body of one SysEx event (the bytes after
// F0) as hex text, with the SysEx catalogue's messages as templates and
// single messages loaded from and saved to ".syx" files.
#include "ui/FilteredControls.h"
#include "ui/SmallDialog.h"

#include <cstdint>
#include <string>

class MIDI_EVENT;
class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class TFormSysex : public TSmallDialog {
    Q_OBJECT
public:
    // Lists the catalogue's message names.
    explicit TFormSysex(QWidget* owner);

    // Presets the entry with the event's body and the label with its name.
    void PresetEvent(const MIDI_EVENT& event);

    // After OK: the number of body bytes OK left in HexBuffer.
    uint32_t ByteCount = 0;

    QLabel* Label1;
    QLineEdit* Edit1;
    QPushButton* ButtonLoad;
    QListWidget* ListBox1;
    QGroupBox* GroupBox1;
    QPushButton* ButtonLoadSyx;
    QPushButton* ButtonSaveSyx;
    QAction* mExit;
    QAction* mOpenSysEx;
    QAction* mReloadSysEx;

    // OK (result 1) closes only when the entries are accepted.
    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillMessageList();
    void ButtonLoadClick();
    void ButtonLoadSyxClick();
    void ButtonSaveSyxClick();
    void mOpenSysExClick();
    // The entry's bytes into HexBuffer, as OK stores them; false (with the
    // message shown) when a byte is not hex, when they would not fit, or
    // when a byte before the closing F7 is above 7F.
    bool ParseEntry(uint32_t& count);
    void ShowError(const std::string& text);

private:
    // Last, so it goes first: the filter leaves the controls before they go.
    TFilteredControls filtered_{*this};
};

extern TFormSysex* FormSysex;
