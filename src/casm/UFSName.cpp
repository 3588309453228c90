#include "casm/UFSName.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

TFormSName* FormSName = nullptr;

TFormSName::TFormSName(QWidget* owner) : TCasmDialog(owner, "FormSName", false)
{
    setWindowFlag(Qt::Tool);
    setWindowTitle(Lang(335, "Name"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName("Edit1");
    Edit1->setMaxLength(NameLength);
    ButtonOK = new QPushButton(Lang(80, "&OK"), this);
    ButtonOK->setObjectName("ButtonOK");
    ButtonOK->setDefault(true);
    connect(ButtonOK, &QPushButton::clicked, this, [this] { done(mrOk); });
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(Edit1, 1);
    layout->addWidget(ButtonOK);
    resize(171, 36);
    ScaleWhenAsked();
}
