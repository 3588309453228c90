#pragma once
// The editor of one SysEx catalogue message: name, template text with its
// placeholders, hint and the two "disabled" flags. It only moves values
// between a message and its controls; the caller decides what to keep.
//
// Use: TFormSysExEdit dialog(owner); dialog.LoadMessage(message);
// Dialogs().ExecModal(dialog); after result 1 dialog.StoreMessage(target).
// OK refuses a template text that does not parse, naming its first bad
// item; only an entry that did not read from the file may keep its text
// unchanged.
#include "ui/SmallDialog.h"

#include <string>

class QCheckBox;
class QLineEdit;
class SYSEX_MSG;

class TFormSysExEdit : public TSmallDialog {
public:
    explicit TFormSysExEdit(QWidget* owner);

    QLineEdit* EditName = nullptr;
    QLineEdit* EditSysEx = nullptr;
    QLineEdit* EditHint = nullptr;
    QCheckBox* CheckBoxDisabled = nullptr;
    QCheckBox* CheckBoxDisabledOTS = nullptr;

    void LoadMessage(const SYSEX_MSG& message);
    // A template text that does not parse (an unread entry's, kept) leaves
    // the message without cells and with the text as its unread data.
    void StoreMessage(SYSEX_MSG& message) const;

    void done(int result) override;

private:
    std::string TypedTemplate() const;

    std::string loadedName_;  // as the file holds them
    std::string loadedHint_;
    std::string loadedUnreadData_;  // the text of an entry that did not read
    bool loadedUnread_ = false;
};

// The dialog while its caller shows it.
extern TFormSysExEdit* FormSysExEdit;
