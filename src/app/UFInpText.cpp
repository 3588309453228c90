#include "app/UFInpText.h"

#include "app/UMain.h"
#include "services/Lang.h"
#include "ui/DialogService.h"
#include "ui/WindowSettings.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormInpText* FormInpText = nullptr;

namespace {
const char* const kDesignedOkCaption = "    OK";
}

TFormInpText::TFormInpText(QWidget* owner) : QDialog(owner)
{
    setObjectName("FormInpText");
    Prompt = new QLabel(this);
    Prompt->setObjectName("Label1");
    Prompt->setTextFormat(Qt::PlainText);
    Edit = new QLineEdit(this);
    Edit->setObjectName("Edit1");
    Edit->setMinimumWidth(320);
    OkButton = new QPushButton(kDesignedOkCaption, this);
    OkButton->setObjectName("ButtonOK");
    OkButton->setDefault(true);
    connect(OkButton, &QPushButton::clicked, this, [this] { done(mrOk); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OkButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Prompt);
    layout->addWidget(Edit);
    layout->addLayout(buttons);
    Prompt->setBuddy(Edit);
    ApplyWindowScale(*this);
}

bool InputTextDialog(QWidget* owner, const std::string& caption, const std::string& prompt, std::string& text)
{
    auto* form = new TFormInpText(owner);
    FormInpText = form;
    form->OkButton->setText(QString::fromStdString(LangText(80, kDesignedOkCaption)));
    form->setWindowTitle(QString::fromStdString(caption));
    form->Prompt->setText(QString::fromStdString(prompt));
    form->Edit->setText(QString::fromStdString(text));
    bool confirmed = Dialogs().ExecModal(*form) == mrOk;
    if (confirmed)
        text = form->Edit->text().toStdString();
    delete form;
    FormInpText = nullptr;
    return confirmed;
}
