#include "events/FileButtons.h"

#include "services/Lang.h"
#include "ui/ButtonPanel.h"
#include "ui/DialogService.h"
#include "ui/SmallDialog.h"
#include "ui/WindowSettings.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QPushButton>

FILE_BUTTONS NewFileButtons(QWidget* parent, const QString& title, const char* loadName, const char* saveName,
                            Qt::Orientation orientation)
{
    FILE_BUTTONS buttons;
    buttons.Group = new QGroupBox(title, parent);
    buttons.Group->setObjectName("GroupBox1");
    buttons.Load = NewDialogButton(buttons.Group, loadName, LangQ(337, "Load"));
    buttons.Save = NewDialogButton(buttons.Group, saveName, LangQ(339, "Save"));
    auto* layout = new QBoxLayout(orientation == Qt::Horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom,
                                  buttons.Group);
    layout->addWidget(buttons.Load);
    layout->addWidget(buttons.Save);
    layout->addStretch(1);
    return buttons;
}

bool AskFileToLoad(QWidget* owner, const QStringList& filters, std::string& path)
{
    TFileDialogRequest request;
    request.Filters = filters;
    request.MustExist = true;
    if (!Dialogs().OpenFile(owner, request))
        return false;
    path = request.FileName.toStdString();
    return true;
}

bool AskFileToSave(QWidget* owner, const QStringList& filters, const QString& proposedName, std::string& path)
{
    TFileDialogRequest request;
    request.Filters = filters;
    request.FileName = proposedName;
    request.AskOverwrite = true;
    if (!Dialogs().SaveFile(owner, request))
        return false;
    path = request.FileName.toStdString();
    return true;
}

void ReportFailedSave(QWidget* owner, const std::string& path, const std::string& reason)
{
    WindowSettings().ShowErrorMessage(owner, LangText(116, "Unable to save...") + "\n" + path + "\n" + reason,
                                      LangText(366, "Error"));
}
