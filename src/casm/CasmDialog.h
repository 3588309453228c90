#pragma once
// What the small CASM dialogs share: scaled after construction when the
// "FontScale" option asks for it, bounds read from the settings when shown
// and stored when closed, and every way of closing (a button, Esc, the
// system button) passing through done() so the closing work always runs.
#include "ui/DialogService.h"

#include <QDialog>
#include <string>

class QPushButton;

class TCasmDialog : public QDialog {
    Q_OBJECT
public:
    // name: the object name, which is also the settings section of the bounds.
    TCasmDialog(QWidget* owner, const char* name, bool keepsBounds = true);

    void done(int result) override;
    // Esc and the system button close with result Cancel.
    void reject() override { done(mrCancel); }

protected:
    // A button that ends the dialog with the result.
    QPushButton* NewResultButton(const char* name, const QString& text, int result);
    // "&OK" (the default button, result 1) and "&Cancel" (result 2) in a
    // bottom panel of their own.
    QWidget* NewOkCancelPanel(QPushButton*& ok, QPushButton*& cancel);
    // Call at the end of a constructor, once the controls exist.
    void ScaleWhenAsked();
    void showEvent(QShowEvent* event) override;
    virtual void FormShow() {}
    virtual void FormClose() {}

private:
    bool keepsBounds_;
};

// A language text as the windows show it.
QString Lang(int number, const char* english);

class QListWidget;
// Every row of the list as high as the text "Yy" in its font plus extra pixels.
void SizeListRows(QListWidget& list, int extra);

