#include "ui/UFMess.h"

#include "services/Lang.h"
#include "ui/DialogService.h"
#include "ui/WindowSettings.h"

#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

TFormMess* FormMess = nullptr;

namespace {
const int kTickMs = 100;
const int kCloseOnTick = 7;
}

TFormMess::TFormMess(QWidget* owner)
    : QDialog(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName("FormMess");
    setWindowTitle(QString::fromStdString(LangText(76, "Find message")));
    Label = new QLabel(QString::fromStdString(LangText(77, "Not found...")), this);
    Label->setObjectName("Label1");
    Label->setTextFormat(Qt::PlainText);
    Label->setAlignment(Qt::AlignCenter);
    QFont bold = Label->font();
    bold.setBold(true);
    Label->setFont(bold);
    Label->setMinimumSize(220, 60);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label);
    Timer = new QTimer(this);
    Timer->setInterval(kTickMs);
    connect(Timer, &QTimer::timeout, this, &TFormMess::TimerTick);
    Timer->start();
    ApplyWindowScale(*this);
}

TFormMess::~TFormMess()
{
    if (FormMess == this)
        FormMess = nullptr;
}

void TFormMess::TimerTick()
{
    ++Counter;
    if (Counter == kCloseOnTick)
        done(mrNone);
}

void ShowSelfClosingNotice(QWidget* owner)
{
    TFormMess notice(owner);
    FormMess = &notice;
    Dialogs().ExecModal(notice);
    FormMess = nullptr;
}
