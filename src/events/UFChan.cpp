#include "events/UFChan.h"

#include "events/UpDownEdit.h"
#include "ui/WindowScale.h"

#include <QHBoxLayout>

TFormChan* FormChan = nullptr;

TFormChan::TFormChan(QWidget* owner) : TSmallDialog(owner, "FormChan")
{
    setWindowTitle(LangQ(207, "MIDI Channel"));
    UpDown = NewUpDown(Client, "UpDown", 1, 16, 1);
    auto* layout = new QHBoxLayout(Client);
    layout->addStretch(1);
    layout->addWidget(UpDown);
    layout->addStretch(1);
    ApplyWindowScale(*this);
}
