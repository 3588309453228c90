#pragma once
// How the benchmarks that run the main window end: offscreen nobody could
// answer a dialog, and a bench that waits for one never prints its verdict.
#include "ui/DialogService.h"

#include <QDialog>
#include <QWidget>

#include <cstdio>

namespace benchclose {

// Answers No to every question (nothing the bench changed is saved) and
// opens no file or font dialog; a dialog other than a question is named on
// stderr, since no close of a bench should show one.
class TAnswerNo : public TDialogService {
public:
    int ExecModal(QDialog& dialog) override
    {
        if (dialog.objectName() != "FormYesNo")
            std::fprintf(stderr, "bench: the close showed \"%s\" (%s), answered No\n",
                         dialog.objectName().toUtf8().constData(), dialog.windowTitle().toUtf8().constData());
        return mrNo;
    }
    bool OpenFile(QWidget*, TFileDialogRequest&) override { return false; }
    bool SaveFile(QWidget*, TFileDialogRequest&) override { return false; }
    bool ChooseFont(QWidget*, QFont&) override { return false; }
};

// A dialog shown while none of the bench's own answers is installed is
// refused at once instead of waiting for a user who never comes.
class TRefuseAll : public TAnswerNo {
public:
    int ExecModal(QDialog& dialog) override
    {
        std::fprintf(stderr, "bench: unexpected dialog \"%s\" (%s), refused\n", dialog.objectName().toUtf8().constData(),
                     dialog.windowTitle().toUtf8().constData());
        return mrCancel;
    }
};

// Installs TRefuseAll for the bench's whole run.
inline void RefuseUnexpectedDialogs()
{
    static TRefuseAll refuse;
    SetFallbackDialogService(&refuse);
}

// Closes the window without saving what the bench changed: every question
// of the close is answered No. The verdict printed before is flushed first.
// False, with a line on stderr, when the window stayed open.
inline bool CloseWithoutSaving(QWidget& window)
{
    std::fflush(stdout);
    TAnswerNo answers;
    SetDialogService(&answers);
    const bool closed = window.close();
    SetDialogService(nullptr);
    if (!closed)
        std::fprintf(stderr, "bench: the main window did not close\n");
    return closed;
}

}  // namespace benchclose
