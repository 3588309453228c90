#include "casm/UFCompare.h"

#include "ui/ButtonPanel.h"
#include "casm/CasmDialog.h"
#include "ui/FormPersist.h"
#include "ui/WindowSettings.h"

#include <QCloseEvent>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

QPointer<TFormCompare> FormCompare;

TFormCompare::TFormCompare(QWidget* owner) : QDialog(owner)
{
    setObjectName("FormCompare");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::Tool);
    setModal(false);
    setWindowTitle(Lang(215, "Compare results"));
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName("ListBox1");
    ButtonOK = NewDialogButton(this, "ButtonOK", Lang(80, "&OK"));
    connect(ButtonOK, &QPushButton::clicked, this, &QWidget::close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ListBox1, 1);
    layout->addWidget(new TButtonPanel(this, ButtonOK, nullptr));
    resize(701, 483);
    ApplyWindowScale(*this);
}

void TFormCompare::AddLine(const QString& line)
{
    ListBox1->addItem(line);
}

void TFormCompare::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        LoadFormPos(*this);
}

void TFormCompare::closeEvent(QCloseEvent* event)
{
    SaveFormPos(*this);
    FormCompare = nullptr;
    event->accept();
}

TFormCompare* ShowCompareResults(QWidget* owner, const QStringList& lines)
{
    auto* form = new TFormCompare(owner);
    FormCompare = form;
    for (const QString& line : lines)
        form->AddLine(line);
    form->show();
    return form;
}
