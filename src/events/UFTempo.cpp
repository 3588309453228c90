#include "events/UFTempo.h"

#include "events/UpDownEdit.h"
#include "ui/WindowScale.h"

#include <QHBoxLayout>
#include <QLabel>

TFormTempo* FormTempo = nullptr;

TFormTempo::TFormTempo(QWidget* owner) : TSmallDialog(owner, "FormTempo")
{
    setWindowTitle(LangQ(340, "Tempo Event"));
    Label1 = new QLabel(LangQ(341, "BPM:"), Client);
    Label1->setObjectName("Label1");
    UpDown = NewUpDown(Client, "UpDown", 1, 480, 120);
    Label1->setBuddy(UpDown);
    auto* layout = new QHBoxLayout(Client);
    layout->addStretch(1);
    layout->addWidget(Label1);
    layout->addWidget(UpDown);
    layout->addStretch(1);
    ApplyWindowScale(*this);
}
