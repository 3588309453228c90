#include "events/SingleValueDialog.h"

#include "events/UpDownEdit.h"
#include "ui/WindowSettings.h"

#include <QHBoxLayout>
#include <QLabel>

TSingleValueDialog::TSingleValueDialog(QWidget* owner, const SINGLE_VALUE_LAYOUT& layout)
    : TSmallDialog(owner, layout.Name)
{
    setWindowTitle(layout.Caption);
    ValueUpDown = NewUpDown(Client, layout.UpDownName, layout.Minimum, layout.Maximum, layout.Position);
    auto* row = new QHBoxLayout(Client);
    row->addStretch(1);
    if (!layout.Label.isEmpty()) {
        Label1 = new QLabel(layout.Label, Client);
        Label1->setObjectName("Label1");
        Label1->setBuddy(ValueUpDown);
        row->addWidget(Label1);
    }
    row->addWidget(ValueUpDown);
    row->addStretch(1);
    ApplyWindowScale(*this);
}
