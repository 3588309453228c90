#include "events/OkCancelPanel.h"

#include "services/Lang.h"
#include "ui/DialogService.h"

#include <QDialog>
#include <QPushButton>

namespace {
constexpr int kGap = 16;  // from the panel's middle to each button
constexpr int kMargin = 8;
}

TOkCancelPanel::TOkCancelPanel(QDialog& dialog) : QWidget(&dialog)
{
    setObjectName("Panel1");
    ButtonOK = new QPushButton(QString::fromStdString(LangText(80, "&OK")), this);
    ButtonOK->setObjectName("ButtonOK");
    ButtonOK->setDefault(true);
    ButtonCancel = new QPushButton(QString::fromStdString(LangText(81, "&Cancel")), this);
    ButtonCancel->setObjectName("ButtonCancel");
    ButtonCancel->setAutoDefault(false);
    connect(ButtonOK, &QPushButton::clicked, this, &TOkCancelPanel::OkClicked);
    connect(ButtonCancel, &QPushButton::clicked, &dialog, [&dialog] { dialog.done(mrCancel); });
    const QSize button = ButtonOK->sizeHint().expandedTo(ButtonCancel->sizeHint());
    ButtonOK->resize(button);
    ButtonCancel->resize(button);
    setMinimumSize(2 * (button.width() + kGap + kMargin), button.height() + 2 * kMargin);
}

void TOkCancelPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int half = width() / 2;
    const int top = (height() - ButtonOK->height()) / 2;
    ButtonOK->move(half - ButtonOK->width() - kGap, top);
    ButtonCancel->move(half + kGap, top);
}
