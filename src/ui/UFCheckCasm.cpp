#include "ui/UFCheckCasm.h"

#include "ui/ButtonPanel.h"
#include "ui/DialogService.h"
#include "ui/FormPersist.h"
#include "ui/SmallDialog.h"
#include "ui/WindowSettings.h"

#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TFormCheckCasm* FormCheckCasm = nullptr;

TFormCheckCasm::TFormCheckCasm(QWidget* owner) : QDialog(owner)
{
    setObjectName("FormCheckCasm");
    setWindowTitle(LangQ(208, "Check CASM"));
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName("ListBox1");
    ListBox1->setFont(font());
    ButtonOK = NewDialogButton(this, "ButtonOK", LangQ(80, "&OK"));
    ButtonOK->setDefault(true);
    // The panel keeps the OK button centred under the list.
    auto* panel = new TButtonPanel(this, ButtonOK, nullptr);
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
