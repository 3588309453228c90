#include "casm/UFReplSect.h"

#include "ui/ButtonPanel.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TFormReplSect* FormReplSect = nullptr;

TFormReplSect::TFormReplSect(QWidget* owner) : TCasmDialog(owner, "FormReplSect")
{
    setWindowTitle(Lang(404, "CASM Replacement"));
    LabelSection = new QLabel(Lang(154, "Section"), this);
    LabelSection->setObjectName("LabelSection");
    LabelSection->setTextFormat(Qt::PlainText);
    LabelFrom = new QLabel(Lang(405, "Replace CASM from"), this);
    LabelFrom->setObjectName("LabelFrom");
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName("ListBox1");
    ListBox1->setFont(font());
    ButtonOK = NewResultButton("ButtonOK", Lang(80, "OK"), mrOk);
    ButtonOK->setEnabled(false);
    // Cancel is both the cancel and the default button: Enter cancels.
    ButtonCancel = NewResultButton("ButtonCancel", Lang(81, "Cancel"), mrCancel);
    ButtonCancel->setDefault(true);
    connect(ListBox1, &QListWidget::itemClicked, this, [this] { ButtonOK->setEnabled(true); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LabelSection);
    layout->addWidget(LabelFrom);
    layout->addWidget(ListBox1, 1);
    layout->addWidget(new TButtonPanel(this, ButtonOK, ButtonCancel));
    resize(285, 654);
    ScaleWhenAsked();
}

QString TFormReplSect::GetSelectedSection() const
{
    const QListWidgetItem* item = ListBox1->currentItem();
    return item && item->isSelected() ? item->text() : QString();
}
