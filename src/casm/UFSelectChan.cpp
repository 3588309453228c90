#include "casm/UFSelectChan.h"

#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TFormSelChannel* FormSelChannel = nullptr;

int SelectedChannel(const QListWidget& list)
{
    const QListWidgetItem* item = list.currentItem();
    if (!item || !item->isSelected())
        return -1;
    bool ok = false;
    const int number = item->text().trimmed().toInt(&ok);
    return ok ? number - 1 : -1;
}

void AddChannelLine(QListWidget& list, int channel)
{
    list.addItem(QString::number(channel + 1));
}

TFormSelChannel::TFormSelChannel(QWidget* owner) : TCasmDialog(owner, "FormSelChannel")
{
    setWindowTitle(Lang(732, "Select Source Channel"));
    ListBoxChan = new QListWidget(this);
    ListBoxChan->setObjectName("ListBoxChan");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ListBoxChan, 1);
    layout->addWidget(NewOkCancelPanel(ButtonOK, ButtonCancel));
    resize(293, 321);
    ScaleWhenAsked();
}
