#pragma once
// The shape of the program's small modal dialogs: the value controls above,
// a bottom panel with OK (result 1, the default button) and Cancel
// (result 2) centred around its middle, the window's bounds kept in the
// settings section named after the window.
#include "ui/FilteredControls.h"

#include <QDialog>
#include <QString>
#include <string>

class QPushButton;

// The language file's text of that number, else the English text.
QString LangQ(int number, const char* english);
QString LangQ(int number, const std::string& english);

class TSmallDialog : public QDialog {
    Q_OBJECT
public:
    // name: the window's name, also its settings section. gap: how far each
    // button stands from the middle of the bottom panel.
    TSmallDialog(QWidget* owner, const char* name, int gap = 16);

    QWidget* Client;  // the value controls; a subclass gives it its layout
    QWidget* Panel1;
    QPushButton* ButtonOK;
    QPushButton* ButtonCancel;

    void done(int result) override;
    // Escape and the window's close button answer as Cancel does.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Called each time the window is shown, after its bounds were read.
    virtual void FormShow() {}

private:
    void CentreButtons();
    int gap_;

private:
    // Last, so it goes first: the filter leaves the controls before they go.
    TFilteredControls filtered_{*this};
};
