#pragma once
// "Sequencer specific information": the data of one sequencer-specific meta
// event as hex text in a memo, loaded from and saved to ".ssi" files.
#include "ui/SmallDialog.h"

#include <cstddef>
#include <cstdint>
#include <string>

class QGroupBox;
class QPlainTextEdit;
class QPushButton;

class TFormSsi : public TSmallDialog {
    Q_OBJECT
public:
    explicit TFormSsi(QWidget* owner);

    // Fills the memo with the bytes, 16 a line, and appends the byte count
    // to the caption.
    void PresetData(const uint8_t* bytes, size_t count);
    // Reads the memo into HexBuffer and sets ByteCount; more bytes than an
    // event's data block holds (DataBlockFits) are refused with a message,
    // ByteCount 0 and false.
    bool ParseText();
    // Appends one memo line with every byte as "%02X,".
    void AddHexLine(const uint8_t* bytes, size_t count);

    // The number of bytes the last parse left in HexBuffer.
    uint32_t ByteCount = 0;

    QPlainTextEdit* Memo1;
    QGroupBox* GroupBox1;
    QPushButton* ButtonLoad;
    QPushButton* ButtonSave;

    // OK (result 1) closes only when the entries are accepted.
    void done(int result) override;

private:
    void ButtonLoadClick();
    void ButtonSaveClick();
    // One memo line per 16 bytes, the last with the rest.
    void AddHexLines(const uint8_t* bytes, size_t count);
    void ShowError(const std::string& text);
};

extern TFormSsi* FormSsi;
