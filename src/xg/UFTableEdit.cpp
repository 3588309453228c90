/*
 * Builds the dialog that edits one XG value table and writes the edits back into XgTables. The
 * constructor fills the memo and the three fields from the table, or puts two sample lines in the
 * memo when the table does not exist yet, and keeps the raw stored lines in StoredLines. When done
 * gets an OK result it runs ButtonOKClick before the dialog closes. ButtonOKClick converts each
 * edited text back with StoredTextBytes against the text it replaces, so the stored encoding is
 * kept, then saves the tables when they are open.
 */
#include "xg/UFTableEdit.h"

#include "services/Func.h"
#include "services/TextFunc.h"
#include "services/XgTables.h"
#include "ui/DialogService.h"
#include "ui/DisplayText.h"
#include "ui/WindowSettings.h"
#include "xg/XgAsk.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

TFormTableEdit* FormTableEdit = nullptr;

namespace {

// Adds a captioned group with one line edit to the column and returns the edit; the group pointer
// is handed back through the reference so the dialog keeps it for its own fields.
QLineEdit* AddEditGroup(QWidget* parent, QVBoxLayout* column, QGroupBox*& group, const QString& caption)
{
    group = new QGroupBox(caption, parent);
    auto* layout = new QVBoxLayout(group);
    auto* edit = new QLineEdit(group);
    layout->addWidget(edit);
    column->addWidget(group);
    return edit;
}

// What the field holds, as bytes in the encoding of the text it replaces.
std::string Trimmed(const QLineEdit* edit, const std::string& stored)
{
    // The field's text is converted to bytes first, then TrimControls is applied to the result.
    return TrimControls(StoredTextBytes(edit->text(), stored));
}

}  // namespace

TFormTableEdit::TFormTableEdit(QWidget* owner, const std::string& tableName)
    : TSmallDialog(owner, "FormTableEdit"), TableName(tableName)
{
    setWindowTitle(QString::fromStdString(tableName));
    auto* layout = new QHBoxLayout(Client);
    Memo1 = new QPlainTextEdit(Client);
    Memo1->setObjectName("Memo1");
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(Memo1, 1);
    auto* column = new QVBoxLayout;
    EditHint = AddEditGroup(Client, column, GroupBoxHint, LangQ(660, "Hint"));
    EditUnit = AddEditGroup(Client, column, GroupBoxUnit, LangQ(709, "Unit"));
    EditNotFound = AddEditGroup(Client, column, GroupBoxDefault, LangQ(658, "Default"));
    column->addStretch(1);
    layout->addLayout(column, 1);
    resize(520, 360);
    ApplyWindowScale(*this);

    std::vector<std::string> lines;
    if (XgTables.TableExists(tableName)) {
        XgTables.GetLines(tableName, lines);
        EditNotFound->setText(DisplayText(XgTables.GetNotFound(tableName)));
        EditHint->setText(DisplayText(XgTables.GetHint(tableName)));
        EditUnit->setText(DisplayText(XgTables.GetUnit(tableName)));
    } else {
        // For a new table only these two sample lines end up in StoredLines, so they alone set the
        // encoding that the edited lines are converted against.
        lines = {"0=Value0", "1=Value1"};
    }
    QStringList memo;
    for (const std::string& line : lines) {
        memo << DisplayText(line);
        // Each stored line is followed by a newline, so StoredLines holds the table's raw bytes
        // for the conversions in ButtonOKClick.
        StoredLines += line + "\n";
    }
    Memo1->setPlainText(memo.join('\n'));
}

void TFormTableEdit::ButtonOKClick()
{
    // Each field is converted against its own current value, which is read here before the setter
    // replaces it.
    XgTables.SetHint(TableName, Trimmed(EditHint, XgTables.GetHint(TableName)));
    XgTables.SetUnit(TableName, Trimmed(EditUnit, XgTables.GetUnit(TableName)));
    XgTables.SetNotFound(TableName, Trimmed(EditNotFound, XgTables.GetNotFound(TableName)));
    std::vector<std::string> lines;
    // QString::split keeps empty parts by default, so blank lines are stored too, including a
    // trailing one when the memo ends with a newline.
    for (const QString& line : Memo1->toPlainText().split('\n'))
        lines.push_back(StoredTextBytes(line, StoredLines));
    XgTables.SetLines(TableName, lines);
    // A table the user confirmed must not silently stay unwritten.
    if (XgTables.IsOpen() && !XgTables.Save())
        ShowUnableToSave(this, DataFolder + XGTABLES::kFileName);
}

void TFormTableEdit::done(int result)
{
    // Only OK writes; any other result closes the dialog without touching the table. The write
    // runs before the base class closes the dialog.
    if (result == mrOk)
        ButtonOKClick();
    TSmallDialog::done(result);
}
