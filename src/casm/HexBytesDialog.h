#pragma once
// The twin dialogs of a channel table's extra bytes: one byte a grid row in
// two hex digits, and a pop-up "Change length". They work on their own copy
// of the bytes; the caller writes it back after OK.
#include "casm/CasmDialog.h"

#include <cstdint>
#include <string>

class QAction;
class QLabel;
class QMenu;
class QTableWidget;

class THexBytesDialog : public TCasmDialog {
    Q_OBJECT
public:
    QTableWidget* StringGrid1;
    QMenu* PopupMenu1;
    QAction* pmLen;
    QLabel* LabelLen;
    QPushButton* ButtonOK;
    QPushButton* ButtonCancel;

    // The bytes held and their number.
    virtual int ByteCount() const = 0;
    virtual uint8_t* HeldBytes() = 0;
    void FillGrid();
    void ButtonOKClick();
    void pmLenClick();

protected:
    // What tells the twins apart.
    struct Kind {
        const char* Name;            // window name, also its bounds section
        int CaptionNumber;
        const char* Caption;
        const char* GridSection;     // the section of the column widths
        std::string LengthCaption;   // of the length question
        std::string LengthPrompt;
        int MaxLength;               // accepted lengths 1..MaxLength
    };
    THexBytesDialog(QWidget* owner, const Kind& kind);
    // Label of grid row k (k >= 1).
    virtual QString RowLabel(int row) const = 0;
    // Takes the new number of bytes (1..MaxLength).
    virtual void ChangeLength(int n) = 0;

    void FormShow() override;
    void FormClose() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    Kind kind_;
};
