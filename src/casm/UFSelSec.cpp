#include "casm/UFSelSec.h"

#include "ui/ButtonPanel.h"

#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TFormSelSec* FormSelSec = nullptr;

TFormSelSec::TFormSelSec(QWidget* owner) : TCasmDialog(owner, "FormSelSec")
{
    setWindowTitle(Lang(313, "Select Sections"));
    CheckListBox1 = new QListWidget(this);
    CheckListBox1->setObjectName("CheckListBox1");
    ButtonOK = NewResultButton("ButtonOK", Lang(80, "&OK"), mrOk);
    ButtonOK->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(CheckListBox1, 1);
    layout->addWidget(new TButtonPanel(this, ButtonOK, nullptr));
    resize(309, 347);
    ScaleWhenAsked();
}

void TFormSelSec::AddSection(const QString& name, bool ticked)
{
    auto* item = new QListWidgetItem(name, CheckListBox1);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
    item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}
