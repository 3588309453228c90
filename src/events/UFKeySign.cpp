#include "events/UFKeySign.h"

#include "ui/RadioGroup.h"
#include "ui/WindowSettings.h"

#include <QComboBox>
#include <QHBoxLayout>

TFormKeySig* FormKeySig = nullptr;

namespace {
const QStringList kKeyItems = {"7 flats",  "6 flats",  "5 flats",  "4 flats",  "3 flats",
                               "2 flats",  "1 flat",   "Key of C", "1 sharp",  "2 sharps",
                               "3 sharps", "4 sharps", "5 sharps", "6 sharps", "7 sharps"};
}

TFormKeySig::TFormKeySig(QWidget* owner) : TSmallDialog(owner, "FormKeySig")
{
    setWindowTitle(LangQ(292, "Key Signature"));
    ComboBox1 = new QComboBox(Client);
    ComboBox1->setObjectName("ComboBox1");
    ComboBox1->addItems(kKeyItems);
    ComboBox1->setCurrentIndex(7);
    RadioGroup1 = new TRadioGroup(QString(), {LangQ(293, "  Major"), LangQ(294, "  Minor")}, Client);
    RadioGroup1->setObjectName("RadioGroup1");
    RadioGroup1->SetItemIndex(0);
    auto* layout = new QHBoxLayout(Client);
    layout->addWidget(ComboBox1, 0, Qt::AlignTop);
    layout->addWidget(RadioGroup1);
    ApplyWindowScale(*this);
}
