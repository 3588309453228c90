#include "events/EventDialog.h"

#include "services/Lang.h"
#include "ui/DialogService.h"
#include "ui/FormPersist.h"

#include <QKeyEvent>
#include <QPushButton>

void TEventDialog::showEvent(QShowEvent* event)
{
    LoadFormPos(*this);
    QDialog::showEvent(event);
}

void TEventDialog::done(int result)
{
    SaveFormPos(*this);
    QDialog::done(result);
}

void TEventDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        done(mrCancel);
        return;
    }
    QDialog::keyPressEvent(event);
}

QString LangQText(int number, const char* english)
{
    return QString::fromStdString(LangText(number, english));
}

QPushButton* NewDialogButton(QWidget* parent, const char* objectName, const QString& text)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    button->setAutoDefault(false);
    return button;
}
