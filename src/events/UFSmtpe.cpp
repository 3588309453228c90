#include "events/UFSmtpe.h"

#include "events/UpDownEdit.h"
#include "ui/WindowSettings.h"

#include <QGridLayout>
#include <QLabel>

TFormSmtpe* FormSmtpe = nullptr;

TFormSmtpe::TFormSmtpe(QWidget* owner) : TSmallDialog(owner, "FormSmtpe")
{
    setWindowTitle(LangQ(330, "SMTPE Offset"));
    UpDownHour = NewUpDown(Client, "UpDownHour", 0, 23, 0);
    UpDownMin = NewUpDown(Client, "UpDownMin", 0, 59, 0);
    UpDownSec = NewUpDown(Client, "UpDownSec", 0, 59, 0);
    UpDownFr = NewUpDown(Client, "UpDownFr", 0, 74, 0);
    UpDownFF = NewUpDown(Client, "UpDownFF", 0, 99, 0);
    const struct {
        const char* name;
        QString text;
        QSpinBox* upDown;
    } columns[] = {
        {"Label1", LangQ(331, "Hours"), UpDownHour}, {"Label2", LangQ(332, "Min"), UpDownMin},
        {"Label3", LangQ(333, "Sec"), UpDownSec},    {"Label4", LangQ(334, "Frames"), UpDownFr},
        {"Label5", "FF", UpDownFF},
    };
    auto* layout = new QGridLayout(Client);
    int column = 0;
    for (const auto& c : columns) {
        auto* label = new QLabel(c.text, Client);
        label->setObjectName(c.name);
        label->setBuddy(c.upDown);
        layout->addWidget(label, 0, column);
        layout->addWidget(c.upDown, 1, column++);
    }
    ApplyWindowScale(*this);
}
