#pragma once
// The result list of a check: a modal window with one line per finding and
// an OK button. The check that finds the lines is the caller's.
#include <QDialog>
#include <QStringList>

class QListWidget;
class QPushButton;

class TFormCheckCasm : public QDialog {
    Q_OBJECT
public:
    // Caption "Check CASM" until the caller sets its own.
    explicit TFormCheckCasm(QWidget* owner);

    // Appends a line; its position in the list.
    int AddLine(const QString& text);

    QListWidget* ListBox1;
    QPushButton* ButtonOK;

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
};

// The window while it is shown; null otherwise.
extern TFormCheckCasm* FormCheckCasm;

// Creates the window with the caption and the lines, shows it modally through
// the dialog service and destroys it; the modal result.
int ShowCheckLines(QWidget* owner, const QString& caption, const QStringList& lines);
