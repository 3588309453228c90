#include "ui/MessageHost.h"

#include "ui/DialogService.h"

#include <QMessageBox>

namespace {
TMessageHost* installedHost = nullptr;
}

void SetMessageHost(TMessageHost* host)
{
    installedHost = host;
}

void ShowHostedError(QWidget* owner, const std::string& text, const std::string& title)
{
    if (installedHost) {
        installedHost->ShowMessage(owner, text, title, true);
        return;
    }
    QMessageBox box(QMessageBox::Critical, QString::fromStdString(title), QString::fromStdString(text),
                    QMessageBox::Ok, owner);
    box.setObjectName("MessageBox");
    box.setTextFormat(Qt::PlainText);
    Dialogs().ExecModal(box);
}
