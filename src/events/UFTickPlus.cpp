#include "events/UFTickPlus.h"

#include "events/UpDownEdit.h"
#include "ui/WindowScale.h"

#include <QHBoxLayout>

TFormTickPlus* FormTickPlus = nullptr;

TFormTickPlus::TFormTickPlus(QWidget* owner) : TSmallDialog(owner, "FormTickPlus")
{
    setWindowTitle(LangQ(346, "Edit Tick+"));
    UpDown = NewUpDown(Client, "UpDown", 0, 32767, 0);
    auto* layout = new QHBoxLayout(Client);
    layout->addStretch(1);
    layout->addWidget(UpDown);
    layout->addStretch(1);
    ApplyWindowScale(*this);
}
