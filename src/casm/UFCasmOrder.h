#pragma once
// The order of the sections before the table editor writes its CASM: one
// line per collected section with its record bytes and the number of the
// group it is written in; Up and Down move a section, which moves its group
// in the file and its name inside the group.
#include "casm/CasmDialog.h"

class QCheckBox;
class QLabel;
class QTableWidget;
class SAVE_LIST;

class TFormCasmOrder : public TCasmDialog {
    Q_OBJECT
public:
    TFormCasmOrder(QWidget* owner, SAVE_LIST& sections);

    QTableWidget* StringGrid1;
    QLabel* Label1;
    QCheckBox* CheckBoxCompressed;  // "Compressed format"
    QPushButton* ButtonUp;
    QPushButton* ButtonDown;
    QPushButton* ButtonOK;
    QPushButton* ButtonCancel;

    // Lines below the header count from 1.
    int CurrentLine() const;
    void SetCurrentLine(int line);
    void FillGrid();
    void ButtonUpClick();
    void ButtonDownClick();

private:
    void MoveCurrent(int step);
    SAVE_LIST& sections_;
};

extern TFormCasmOrder* FormCasmOrder;

// The "Compressed format" choice of the order dialog, kept for the run.
extern bool CompressedFormat;
