#include "ui/RadioGroup.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>
#include <algorithm>

TRadioGroup::TRadioGroup(const QString& title, const QStringList& items, QWidget* parent, int columns)
    : QGroupBox(title, parent), group_(new QButtonGroup(this))
{
    auto* layout = new QGridLayout(this);
    const int perColumn = (int(items.size()) + columns - 1) / std::max(1, columns);
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], this);
        button->setObjectName(QString("Item%1").arg(i));
        group_->addButton(button, i);
        buttons_.append(button);
        layout->addWidget(button, i % perColumn, i / perColumn);
    }
    connect(group_, &QButtonGroup::idClicked, this, [this](int id) {
        itemIndex_ = id;
        emit Clicked(id);
    });
}

void TRadioGroup::SetItemIndex(int index)
{
    itemIndex_ = index >= 0 && index < Count() ? index : -1;
    // An exclusive group cannot uncheck its checked button.
    group_->setExclusive(false);
    for (int i = 0; i < Count(); ++i)
        buttons_[i]->setChecked(i == itemIndex_);
    group_->setExclusive(true);
}

QRadioButton* TRadioGroup::Button(int index) const
{
    return index >= 0 && index < Count() ? buttons_[index] : nullptr;
}

void TRadioGroup::SetItemText(int index, const QString& text)
{
    if (QRadioButton* button = Button(index))
        button->setText(text);
}

QString TRadioGroup::Item(int index) const
{
    QRadioButton* button = Button(index);
    return button ? button->text() : QString();
}
