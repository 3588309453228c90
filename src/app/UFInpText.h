#pragma once
// The one-line text input.
#include <QDialog>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

class TFormInpText : public QDialog {
    Q_OBJECT
public:
    explicit TFormInpText(QWidget* owner);

    QLabel* Prompt;
    QLineEdit* Edit;
    QPushButton* OkButton;  // result 1, the default button; Esc cancels
};

extern TFormInpText* FormInpText;

// True when the user confirmed; only then the text takes the edited text.
bool InputTextDialog(QWidget* owner, const std::string& caption, const std::string& prompt, std::string& text);
