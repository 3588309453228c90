// The style structure window opened from the main window.
#include "app/UFStyleStruct.h"
#include "app/UMain.h"

#include <QAction>
#include <QPushButton>

void TMain::ConnectStyleStructCommands()
{
    ConnectCommand(mStyleStruct, &TMain::mStyleStructClick);
    connect(StructureButton, &QPushButton::clicked, this, &TMain::mStyleStructClick);
    StructureButton->setEnabled(true);
}

void TMain::mStyleStructClick()
{
    if (!FormStyleStruct)
        new TFormStyleStruct(this);
    FormStyleStruct->setWindowState(FormStyleStruct->windowState() & ~Qt::WindowMinimized);
    FormStyleStruct->show();
    FormStyleStruct->raise();
    FormStyleStruct->activateWindow();
}

void TMain::RefreshStyleStruct()
{
    if (FormStyleStruct)
        FormStyleStruct->UpdateView();
}
