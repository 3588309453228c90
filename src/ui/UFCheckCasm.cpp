#include "ui/UFCheckCasm.h"

#include "ui/DialogService.h"
#include "ui/FormPersist.h"
#include "ui/SmallDialog.h"
#include "ui/WindowSettings.h"

#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TFormCheckCasm* FormCheckCasm = nullptr;

namespace {
constexpr int kPanelHeight = 41;
}  // namespace

TFormCheckCasm::TFormCheckCasm(QWidget* owner) : QDialog(owner)
{
    setObjectName("FormCheckCasm");
    setWindowTitle(LangQ(208, "Check CASM"));
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName("ListBox1");
    ListBox1->setFont(font());
    auto* panel = new QWidget(this);
    panel->setFixedHeight(kPanelHeight);
    ButtonOK = new QPushButton(LangQ(80, "&OK"), panel);
    ButtonOK->setObjectName("ButtonOK");
    ButtonOK->setDefault(true);
    ButtonOK->resize(90, 27);
    ButtonOK->move(0, 7);
    connect(ButtonOK, &QPushButton::clicked, this, [this] { done(mrOk); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ListBox1, 1);
    layout->addWidget(panel);
    resize(560, 360);
    ApplyWindowScale(*this);
}

int TFormCheckCasm::AddLine(const QString& text)
{
    auto* item = new QListWidgetItem(text, ListBox1);
    // Rows as high as "Yy" plus 4 pixels.
    item->setSizeHint(QSize(0, QFontMetrics(ListBox1->font()).boundingRect("Yy").height() + 4));
    return ListBox1->count() - 1;
}

void TFormCheckCasm::done(int result)
{
    SaveFormPos(*this);
    QDialog::done(result);
}

void TFormCheckCasm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        LoadFormPos(*this);
}

void TFormCheckCasm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The OK button stays centred under the list.
    ButtonOK->move((width() - ButtonOK->width()) / 2, ButtonOK->y());
}

int ShowCheckLines(QWidget* owner, const QString& caption, const QStringList& lines)
{
    TFormCheckCasm window(owner);
    FormCheckCasm = &window;
    window.setWindowTitle(caption);
    for (const QString& line : lines)
        window.AddLine(line);
    const int result = Dialogs().ExecModal(window);
    FormCheckCasm = nullptr;
    return result;
}
