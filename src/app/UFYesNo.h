#pragma once
// The yes/no question and the delete confirmation.
#include <QDialog>
#include <string>

class QAbstractButton;
class QDialogButtonBox;
class QLabel;
class QPushButton;

class TFormYesNo : public QDialog {
    Q_OBJECT
public:
    explicit TFormYesNo(QWidget* owner);

    QLabel* IconLabel;  // the question picture beside the text
    QLabel* Panel;
    QDialogButtonBox* Buttons;
    // "&Yes" and "&No" (in the chosen language), as the desktop's own
    // question boxes have them: the underlined letter answers, with Alt or
    // alone.
    QPushButton* YesButton;  // result 1
    QPushButton* NoButton;   // result 2, also Esc

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void done(int result) override;

private:
    // The button whose underlined letter the key is, pressed alone, with
    // Shift or with Alt; null for any other key.
    QAbstractButton* AnsweredBy(const QKeyEvent& key) const;
};

extern TFormYesNo* FormYesNo;

// True exactly when the user chose "Yes".
bool YesNoDialog(QWidget* owner, const std::string& text, const std::string& title);
// True when the deletion may go ahead: at once while "DelConfirm" is off,
// else the answer to the question (empty text: the standard one).
bool ConfirmDelete(QWidget* owner, const std::string& text = {});
