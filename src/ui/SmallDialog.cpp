#include "ui/SmallDialog.h"

#include "services/Lang.h"
#include "ui/DialogService.h"
#include "ui/FormPersist.h"

#include <QShowEvent>
#include <QEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kPanelHeight = 41;
const QSize kButtonSize(90, 27);
}  // namespace

QString LangQ(int number, const char* english)
{
    return QString::fromStdString(LangText(number, english));
}

QString LangQ(int number, const std::string& english)
{
    return QString::fromStdString(LangText(number, english));
}

TSmallDialog::TSmallDialog(QWidget* owner, const char* name, int gap) : QDialog(owner), gap_(gap)
{
    setObjectName(name);
    Client = new QWidget(this);
    Client->setObjectName("Client");
    Panel1 = new QWidget(this);
    Panel1->setObjectName("Panel1");
    Panel1->setFixedHeight(kPanelHeight);
    ButtonOK = new QPushButton(LangQ(80, "&OK"), Panel1);
    ButtonOK->setObjectName("ButtonOK");
    ButtonOK->setDefault(true);
    ButtonCancel = new QPushButton(LangQ(81, "&Cancel"), Panel1);
    ButtonCancel->setObjectName("ButtonCancel");
    ButtonOK->resize(kButtonSize);
    ButtonCancel->resize(kButtonSize);
    connect(ButtonOK, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(ButtonCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    filtered_.Watch(Panel1);
    // Never narrower than its two buttons either side of the middle.
    Panel1->setMinimumWidth(2 * (kButtonSize.width() + gap_) + 8);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Client, 1);
    layout->addWidget(Panel1);
}

void TSmallDialog::done(int result)
{
    SaveFormPos(*this);
    QDialog::done(result);
}

void TSmallDialog::reject()
{
    done(mrCancel);
}

void TSmallDialog::showEvent(QShowEvent* event)
{
    // A window restored by the system is not shown anew.
    if (!event->spontaneous()) {
        LoadFormPos(*this);
        FormShow();
    }
    QDialog::showEvent(event);
}

bool TSmallDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Panel1 && event->type() == QEvent::Resize)
        CentreButtons();
    return QDialog::eventFilter(watched, event);
}

void TSmallDialog::CentreButtons()
{
    const int half = Panel1->width() / 2;
    const int top = (Panel1->height() - ButtonOK->height()) / 2;
    ButtonOK->move(half - ButtonOK->width() - gap_, top);
    ButtonCancel->move(half + gap_, top);
}
