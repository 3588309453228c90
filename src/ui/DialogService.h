#pragma once
// The one way the program runs a modal dialog or asks for a file name or a
// font. Windows build their dialogs as usual and hand them here to be shown;
// tests install a service of their own that answers without a display.
#include <QFont>
#include <QString>
#include <QStringList>

class QDialog;
class QWidget;

// Modal results of the program's own dialogs: OK / Yes is 1, Cancel / No is
// 2; closing a dialog by its system button gives 0.
enum ModalResult { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 1, mrNo = 2 };

// What an open or save dialog is asked and what it answers.
struct TFileDialogRequest {
    QString Title;
    QString Folder;          // initial folder
    QString FileName;        // proposed name; the chosen name on return
    QStringList Filters;     // "MIDI files (*.mid)", ...
    int FilterIndex = 1;     // 1-based, in and out
    bool MustExist = true;   // open: the file must exist
    bool AskOverwrite = true;  // save: ask before replacing a file
};

class TDialogService {
public:
    virtual ~TDialogService() = default;
    // Shows the dialog modally and returns its result code.
    virtual int ExecModal(QDialog& dialog);
    // True when the user chose a file (its name is then in request.FileName).
    virtual bool OpenFile(QWidget* owner, TFileDialogRequest& request);
    virtual bool SaveFile(QWidget* owner, TFileDialogRequest& request);
    // True when the user chose a font, which is then in font.
    virtual bool ChooseFont(QWidget* owner, QFont& font);
};

// The service in use: the installed one, else the one that shows real dialogs.
TDialogService& Dialogs();
// Installs a service (not owned); null goes back to the fallback.
void SetDialogService(TDialogService* service);
// The service used while none is installed (not owned); null: the real
// dialogs. Test programs put one here that fails on any unexpected dialog
// instead of waiting for a user who never comes.
void SetFallbackDialogService(TDialogService* service);
