#pragma once
// The base of the event dialogs: a modal dialog that keeps its bounds in the
// settings section named after it, restored when shown and stored when it
// closes, and that Escape closes as Cancel does (result 2).
#include <QDialog>
#include <QString>

class TEventDialog : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    void keyPressEvent(QKeyEvent* event) override;
};

class QPushButton;
class QWidget;

// A button of a dialog's own (not the default button) named as the control.
QPushButton* NewDialogButton(QWidget* parent, const char* objectName, const QString& text);

// The language file's text for the number, else the English text.
QString LangQText(int number, const char* english);
