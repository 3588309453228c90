#pragma once
// The program's message box in its error and information kinds.
#include <QDialog>
#include <string>

class QDialogButtonBox;
class QLabel;
class QPushButton;

class TMessageForm : public QDialog {
    Q_OBJECT
public:
    explicit TMessageForm(QWidget* owner);
    // Icon 0 information, 1 error.
    void SetIcon(int icon);

    QLabel* IconLabel;  // the information or error picture beside the text
    QLabel* Panel;
    QDialogButtonBox* Buttons;
    QPushButton* Button;
    int IconIndex = 0;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
};

extern TMessageForm* MessageForm;

void ShowMessageBox(QWidget* owner, const std::string& text, const std::string& title, bool error);
void ShowErrorMessage(QWidget* owner, const std::string& text, const std::string& title);
void ShowInfoMessage(QWidget* owner, const std::string& text, const std::string& title);
// "Unable to open the file..." with the file name on the next line.
std::string UnableToOpenText(const std::string& fileName);
