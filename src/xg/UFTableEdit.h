#pragma once
// The editor of one XG value table: its value lines ("n=text"), hint, unit
// and the text shown for values the table does not list. OK writes them
// into XgTables and saves "xgtables.ini"; Cancel changes nothing. A name
// that is no table yet shows two sample lines and creates the table on OK.
//
// Use: TFormTableEdit dialog(owner, name); Dialogs().ExecModal(dialog).
#include "ui/SmallDialog.h"

#include <string>

class QGroupBox;
class QLineEdit;
class QPlainTextEdit;

class TFormTableEdit : public TSmallDialog {
public:
    TFormTableEdit(QWidget* owner, const std::string& tableName);

    std::string TableName;
    // The table's lines as stored, whose encoding edited lines keep.
    std::string StoredLines;

    QPlainTextEdit* Memo1 = nullptr;
    QGroupBox* GroupBoxHint = nullptr;
    QLineEdit* EditHint = nullptr;
    QGroupBox* GroupBoxUnit = nullptr;
    QLineEdit* EditUnit = nullptr;
    QGroupBox* GroupBoxDefault = nullptr;
    QLineEdit* EditNotFound = nullptr;

    // Stores the edits into the table and saves the tables.
    void ButtonOKClick();
    void done(int result) override;
};

// The dialog while it is shown.
extern TFormTableEdit* FormTableEdit;
