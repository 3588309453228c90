/*
 * Shows one SYSEX_MSG in text fields and check boxes, and writes the fields back on request.
 * LoadMessage keeps the texts as the file held them, so StoreMessage can return the file's own
 * bytes for text left unchanged. done refuses OK while the template does not parse, except for an
 * unread entry whose text was left as shown. The caller runs the dialog modally and then calls
 * StoreMessage on its own copy.
 */
#include "xg/UFSysExEdit.h"

#include "services/Lang.h"
#include "services/XgSysEx.h"
#include "ui/DialogService.h"
#include "ui/DisplayText.h"
#include "ui/WindowSettings.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormSysExEdit* FormSysExEdit = nullptr;

namespace {

// Fixed help for the template field, shown one label per line under it.
const char* const kSyntaxLines[] = {
    "Use  'XX' to ignore byte",
    "Use  'X' to ignore halfbyte",
    "Use  'M' to insert MIDI channel number",
    "Use  'v' to insert  Device number",
    "Use  'NN' to insert Note Number",
    "Use  'RR' to insert Controller Number",
    "Use  'PP' to insert Panel Part",
};

QLineEdit* NewEdit(QWidget* parent, const char* name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    return edit;
}

}  // namespace

TFormSysExEdit::TFormSysExEdit(QWidget* owner) : TSmallDialog(owner, "FormSysExEdit")
{
    setWindowTitle("System Exclusive Event editor");
    ButtonOK->setText("OK");
    ButtonCancel->setText("Cancel");
    auto* layout = new QVBoxLayout(Client);
    auto* fields = new QFormLayout;
    EditName = NewEdit(Client, "EditName");
    EditSysEx = NewEdit(Client, "EditSysEx");
    fields->addRow("Name", EditName);
    fields->addRow("SysEx", EditSysEx);
    layout->addLayout(fields);
    auto* syntax = new QGroupBox(Client);
    auto* syntaxLines = new QVBoxLayout(syntax);
    for (const char* line : kSyntaxLines)
        syntaxLines->addWidget(new QLabel(line, syntax));
    layout->addWidget(syntax);
    auto* hint = new QFormLayout;
    EditHint = NewEdit(Client, "EditHint");
    hint->addRow("Hint", EditHint);
    layout->addLayout(hint);
    CheckBoxDisabled = new QCheckBox("Disable (will be crossed out)", Client);
    CheckBoxDisabled->setObjectName("CheckBoxDisabled");
    CheckBoxDisabledOTS = new QCheckBox("Disable in OTS", Client);
    CheckBoxDisabledOTS->setObjectName("CheckBoxDisabledOTS");
    layout->addWidget(CheckBoxDisabled);
    layout->addWidget(CheckBoxDisabledOTS);
    resize(520, 380);
    ApplyWindowScale(*this);
}

void TFormSysExEdit::LoadMessage(const SYSEX_MSG& message)
{
    loadedName_ = message.Name;
    loadedHint_ = message.Hint;
    // Kept so that TypedTemplate and done can recognise an unread entry whose text was not
    // touched.
    loadedUnread_ = message.IsUnread();
    loadedUnreadData_ = message.UnreadData;
    EditName->setText(DisplayText(message.Name));
    EditSysEx->setText(DisplayText(message.DataText()));
    EditHint->setText(DisplayText(message.Hint));
    // The boxes hold the inverse of the flags: ticked means disabled.
    CheckBoxDisabled->setChecked(!message.Enabled);
    CheckBoxDisabledOTS->setChecked(!message.EnabledInOts);
}

void TFormSysExEdit::StoreMessage(SYSEX_MSG& message) const
{
    // Texts keep the encoding of the file they came from.
    message.Name = StoredTextBytes(EditName->text(), loadedName_);
    // The text is parsed into the target. On success the cells are filled and UnreadData is
    // emptied; on failure the text itself becomes UnreadData, so nothing typed is lost.
    const std::string text = TypedTemplate();
    message.UnreadData = message.Parse(text) ? std::string() : text;
    // Edited, the entry is written as any other.
    message.UnreadKeys.clear();
    message.Hint = StoredTextBytes(EditHint->text(), loadedHint_);
    message.Enabled = !CheckBoxDisabled->isChecked();
    message.EnabledInOts = !CheckBoxDisabledOTS->isChecked();
}

std::string TFormSysExEdit::TypedTemplate() const
{
    // An unread entry's text, left as shown, keeps the bytes the file holds.
    return loadedUnread_ ? StoredTextBytes(EditSysEx->text(), loadedUnreadData_) : EditSysEx->text().toStdString();
}

void TFormSysExEdit::done(int result)
{
    if (result == mrOk) {
        // This is the same text StoreMessage will store, so the text checked here is the text that
        // is kept.
        const std::string text = TypedTemplate();
        std::string refusal;
        // Example: an unread entry whose text is unchanged passes without parsing, but after one
        // changed character it must parse.
        const bool keptUnread = loadedUnread_ && text == loadedUnreadData_;
        // A throwaway SYSEX_MSG takes the parse, so the check changes no message, and refusal
        // receives the reason that is shown.
        if (!keptUnread && !SYSEX_MSG().Parse(text, &refusal)) {
            // The dialog stays open with the text, and the entry keeps its bytes.
            WindowSettings().ShowErrorMessage(this, refusal, LangText(366, "Error"));
            return;
        }
    }
    // Cancel, and an OK that passed the check, close the dialog.
    TSmallDialog::done(result);
}
