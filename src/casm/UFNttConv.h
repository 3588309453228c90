#pragma once
// The NTT conversion table: for each of the 11 SFF2 note transposition
// tables, the SFF1 one it becomes. OK stores the choices into NttTable;
// the dialog writes no settings itself.
#include "casm/CasmDialog.h"

#include <array>

class QComboBox;
class QLabel;
class QPushButton;

// One row: the SFF2 NTT's name, ">>", and the SFF1 NTT chosen for it.
class TFrameNttConv : public QWidget {
public:
    explicit TFrameNttConv(QWidget* parent);
    QLabel* Label1;
    QLabel* sLabel1;
    QComboBox* ComboBox;
};

class TFormNttConv : public TCasmDialog {
    Q_OBJECT
public:
    static constexpr int kRows = 11;
    explicit TFormNttConv(QWidget* owner);

    void ButtonDefaultClick();
    void ButtonOKClick();

    std::array<TFrameNttConv*, kRows> Frames{};
    QPushButton* ButtonDefault;
    QPushButton* ButtonOK;
    QPushButton* ButtonCancel;

private:
    // Every row chooses the entry of the table (no choice for a value out of range).
    void ShowTable(const uint8_t* table);
};

extern TFormNttConv* FormNttConv;
