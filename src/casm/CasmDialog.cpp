#include "casm/CasmDialog.h"

#include "ui/ButtonPanel.h"
#include "services/Lang.h"
#include "ui/DisplayText.h"
#include "ui/FormPersist.h"
#include "ui/WindowSettings.h"

#include <QFontMetrics>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>

TCasmDialog::TCasmDialog(QWidget* owner, const char* name, bool keepsBounds)
    : QDialog(owner), keepsBounds_(keepsBounds)
{
    setObjectName(name);
}

QPushButton* TCasmDialog::NewResultButton(const char* name, const QString& text, int result)
{
    QPushButton* button = NewDialogButton(this, name, text);
    connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
    return button;
}

QWidget* TCasmDialog::NewOkCancelPanel(QPushButton*& ok, QPushButton*& cancel)
{
    ok = NewResultButton("ButtonOK", Lang(80, "&OK"), mrOk);
    ok->setDefault(true);
    cancel = NewResultButton("ButtonCancel", Lang(81, "&Cancel"), mrCancel);
    return new TButtonPanel(this, ok, cancel);
}

void TCasmDialog::ScaleWhenAsked()
{
    ApplyWindowScale(*this);
}

void TCasmDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    if (keepsBounds_)
        LoadFormPos(*this);
    FormShow();
}

void TCasmDialog::done(int result)
{
    if (keepsBounds_)
        SaveFormPos(*this);
    FormClose();
    QDialog::done(result);
}

QString Lang(int number, const char* english)
{
    return DisplayText(LangText(number, english));
}

void SizeListRows(QListWidget& list, int extra)
{
    const int height = QFontMetrics(list.font()).boundingRect("Yy").height() + extra;
    for (int i = 0; i < list.count(); ++i)
        list.item(i)->setSizeHint(QSize(list.item(i)->sizeHint().width(), height));
}
