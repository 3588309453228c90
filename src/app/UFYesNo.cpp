#include "app/UFYesNo.h"

#include "app/UMain.h"
#include "services/Lang.h"
#include "ui/DialogService.h"
#include "ui/FormPersist.h"
#include "ui/WindowSettings.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

TFormYesNo* FormYesNo = nullptr;

TFormYesNo::TFormYesNo(QWidget* owner) : QDialog(owner, Qt::Tool)
{
    setObjectName("FormYesNo");
    setSizeGripEnabled(true);
    Panel = new QLabel(this);
    Panel->setObjectName("Panel1");
    Panel->setTextFormat(Qt::PlainText);
    Panel->setAlignment(Qt::AlignCenter);
    Panel->setWordWrap(true);
    Panel->setMinimumSize(300, 80);
    YesButton = new QPushButton(style()->standardIcon(QStyle::SP_DialogYesButton), QString(), this);
    YesButton->setObjectName("ButtonYes");
    NoButton = new QPushButton(style()->standardIcon(QStyle::SP_DialogNoButton), QString(), this);
    NoButton->setObjectName("ButtonNo");
    YesButton->setAutoDefault(false);
    NoButton->setAutoDefault(false);
    connect(YesButton, &QPushButton::clicked, this, [this] { done(mrYes); });
    connect(NoButton, &QPushButton::clicked, this, [this] { done(mrNo); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(YesButton);
    buttons->addWidget(NoButton, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Panel, 1);
    layout->addLayout(buttons);
    ApplyWindowScale(*this);
}

void TFormYesNo::showEvent(QShowEvent* event)
{
    LoadFormPos(*this);
    QDialog::showEvent(event);
}

void TFormYesNo::done(int result)
{
    SaveFormPos(*this);
    QDialog::done(result);
}

bool YesNoDialog(QWidget* owner, const std::string& text, const std::string& title)
{
    auto* form = new TFormYesNo(owner);
    FormYesNo = form;
    form->YesButton->setText(QString::fromStdString("  " + LangText(172, "Yes")));
    form->NoButton->setText(QString::fromStdString("  " + LangText(170, "No")));
    form->Panel->setText(QString::fromStdString(text));
    form->setWindowTitle(QString::fromStdString(title));
    int result = Dialogs().ExecModal(*form);
    delete form;
    FormYesNo = nullptr;
    return result == mrYes;
}

bool ConfirmDelete(QWidget* owner, const std::string& text)
{
    if (!DelConfirm)
        return true;
    std::string question = text.empty() ? LangText(684, "Really delete the selected ?") : text;
    std::string title = LangText(110, "Confirmation");
    return YesNoDialog(owner, question, title);
}
