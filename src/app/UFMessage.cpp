#include "app/UFMessage.h"

#include "app/UMain.h"
#include "services/Lang.h"
#include "ui/DialogService.h"
#include "ui/FormPersist.h"
#include "ui/ScreenFit.h"
#include "ui/WindowSettings.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

TMessageForm* MessageForm = nullptr;

namespace {
const int kMessageIconSize = 48;
}

TMessageForm::TMessageForm(QWidget* owner) : QDialog(owner, Qt::Tool)
{
    setObjectName("MessageForm");
    setSizeGripEnabled(true);
    Panel = new QLabel(this);
    Panel->setObjectName("Panel1");
    // The texts name files and quote their contents: never rich text.
    Panel->setTextFormat(Qt::PlainText);
    Panel->setAlignment(Qt::AlignCenter);
    Panel->setWordWrap(true);
    Panel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Panel->setMinimumSize(300, 80);
    IconLabel = new QLabel(this);
    IconLabel->setObjectName("IconLabel");
    IconLabel->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    // One button of the platform's size and place; Enter and Esc close the box.
    Buttons = new QDialogButtonBox(this);
    Buttons->setObjectName("Buttons");
    Button = Buttons->addButton(QString(), QDialogButtonBox::AcceptRole);
    Button->setObjectName("Button1");
    Button->setDefault(true);
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* message = new QHBoxLayout;
    message->addWidget(IconLabel);
    message->addWidget(Panel, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(message, 1);
    layout->addWidget(Buttons);
    ApplyWindowScale(*this);
}

void TMessageForm::SetIcon(int icon)
{
    IconIndex = icon;
    const QIcon picture =
        style()->standardIcon(icon == 1 ? QStyle::SP_MessageBoxCritical : QStyle::SP_MessageBoxInformation);
    IconLabel->setPixmap(picture.pixmap(kMessageIconSize, kMessageIconSize));
}

void TMessageForm::showEvent(QShowEvent* event)
{
    // The place and size of the last box, but never so small that a
    // longer text than that box's is cut.
    LoadFormPos(*this);
    GrowToWholeContents(*this);
    QDialog::showEvent(event);
}

void TMessageForm::done(int result)
{
    SaveFormPos(*this);
    QDialog::done(result);
}

void ShowMessageBox(QWidget* owner, const std::string& text, const std::string& title, bool error)
{
    auto* form = new TMessageForm(owner);
    MessageForm = form;
    form->setWindowTitle(QString::fromStdString(title));
    form->Panel->setText(QString::fromStdString(text));
    if (error) {
        form->SetIcon(1);
        form->Button->setText(QString::fromStdString(LangText(399, "Close")));
    } else {
        form->SetIcon(0);
        form->Button->setText(QString::fromStdString(LangText(80, "OK")));
    }
    if (!owner)  // its own task-bar entry, so it is found while no window of ours is active
        form->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    Dialogs().ExecModal(*form);
    delete form;
    MessageForm = nullptr;
}

void ShowErrorMessage(QWidget* owner, const std::string& text, const std::string& title)
{
    ShowMessageBox(owner, text, title, true);
}

void ShowInfoMessage(QWidget* owner, const std::string& text, const std::string& title)
{
    ShowMessageBox(owner, text, title, false);
}

std::string UnableToOpenText(const std::string& fileName)
{
    return LangText(103, "Unable to open the file...") + "\n" + fileName;
}
