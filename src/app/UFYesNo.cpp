#include "app/UFYesNo.h"

#include "app/UMain.h"
#include "services/Lang.h"
#include "ui/DialogService.h"
#include "ui/FormPersist.h"
#include "ui/ScreenFit.h"
#include "ui/WindowSettings.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

TFormYesNo* FormYesNo = nullptr;

namespace {
const int kYesNoIconSize = 48;

// A button's caption with its first letter as the mnemonic, unless the
// text (of a language file) names one itself.
QString AnswerCaption(const std::string& text)
{
    const QString caption = QString::fromStdString(text);
    return caption.contains('&') ? caption : "&" + caption;
}
}  // namespace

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
    IconLabel = new QLabel(this);
    IconLabel->setObjectName("IconLabel");
    IconLabel->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    IconLabel->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(kYesNoIconSize, kYesNoIconSize));
    // Buttons of the platform's size and order. Each answers Return and
    // keypad Enter while it has the focus; "Yes" has it first.
    Buttons = new QDialogButtonBox(this);
    Buttons->setObjectName("Buttons");
    YesButton = Buttons->addButton(QString(), QDialogButtonBox::YesRole);
    YesButton->setObjectName("ButtonYes");
    NoButton = Buttons->addButton(QString(), QDialogButtonBox::NoRole);
    NoButton->setObjectName("ButtonNo");
    YesButton->setText(AnswerCaption(LangText(172, "Yes")));
    NoButton->setText(AnswerCaption(LangText(170, "No")));
    YesButton->setDefault(true);
    connect(YesButton, &QPushButton::clicked, this, [this] { done(mrYes); });
    connect(NoButton, &QPushButton::clicked, this, [this] { done(mrNo); });
    auto* message = new QHBoxLayout;
    message->addWidget(IconLabel);
    message->addWidget(Panel, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(message, 1);
    layout->addWidget(Buttons);
    ApplyWindowScale(*this);
}

void TFormYesNo::showEvent(QShowEvent* event)
{
    // The place and size of the last box, but never so small that a
    // longer text than that box's is cut.
    LoadFormPos(*this);
    GrowToWholeContents(*this);
    QDialog::showEvent(event);
    YesButton->setFocus();
}

QAbstractButton* TFormYesNo::AnsweredBy(const QKeyEvent& key) const
{
    if (key.modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
        return nullptr;
    for (QAbstractButton* button : Buttons->buttons()) {
        const QKeySequence mnemonic = button->shortcut();
        if (!mnemonic.isEmpty() && mnemonic[0].key() == key.key())
            return button;
    }
    return nullptr;
}

bool TFormYesNo::event(QEvent* event)
{
    // Alt and a button's letter come to keyPressEvent as a key press rather
    // than as the button's shortcut, which would answer only after a
    // pressed-button animation.
    if (event->type() == QEvent::ShortcutOverride && AnsweredBy(static_cast<QKeyEvent&>(*event))) {
        event->accept();
        return true;
    }
    return QDialog::event(event);
}

void TFormYesNo::keyPressEvent(QKeyEvent* event)
{
    // The desktop's question boxes answer a button's underlined letter
    // without Alt as well.
    if (QAbstractButton* button = AnsweredBy(*event)) {
        button->click();
        return;
    }
    QDialog::keyPressEvent(event);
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
