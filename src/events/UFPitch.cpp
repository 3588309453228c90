#include "events/UFPitch.h"

#include "events/UpDownEdit.h"
#include "ui/WindowScale.h"

#include <QHBoxLayout>
#include <QLabel>

TFormPitch* FormPitch = nullptr;

TFormPitch::TFormPitch(QWidget* owner) : TSmallDialog(owner, "FormPitch")
{
    setWindowTitle(LangQ(302, "Pitch wheel change"));
    Label1 = new QLabel(LangQ(303, "Value:"), Client);
    Label1->setObjectName("Label1");
    UpDown1 = NewUpDown(Client, "UpDown1", 0, 16383, 8192);
    Label1->setBuddy(UpDown1);
    auto* layout = new QHBoxLayout(Client);
    layout->addStretch(1);
    layout->addWidget(Label1);
    layout->addWidget(UpDown1);
    layout->addStretch(1);
    ApplyWindowScale(*this);
}
