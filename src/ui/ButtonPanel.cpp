#include "ui/ButtonPanel.h"

#include <QPushButton>
#include <algorithm>

namespace {
constexpr int kPanelHeight = 41;
}

TButtonPanel::TButtonPanel(QWidget* parent, QPushButton* first, QPushButton* second, int gap)
    : QWidget(parent), first_(first), second_(second), gap_(gap)
{
    setObjectName("Panel1");
    setFixedHeight(kPanelHeight);
    for (QPushButton* button : {first_, second_})
        if (button)
            button->setParent(this);
    setMinimumWidth(ButtonPanelMinimumWidth(first_, second_, gap_));
    Arrange();
}

void TButtonPanel::resizeEvent(QResizeEvent*)
{
    Arrange();
}

void TButtonPanel::Arrange()
{
    const int middle = width() / 2;
    const int top = (height() - (first_ ? first_->sizeHint().height() : 25)) / 2;
    if (first_ && second_) {
        first_->move(middle - first_->width() - gap_, top);
        second_->move(middle + gap_, top);
    } else if (QPushButton* only = first_ ? first_ : second_) {
        only->move(middle - only->width() / 2, top);
    }
}

int ButtonPanelMinimumWidth(const QWidget* first, const QWidget* second, int gap)
{
    if (first && second)
        return 2 * (std::max(first->width(), second->width()) + gap);
    const QWidget* only = first ? first : second;
    return only ? only->width() : 0;
}

QPushButton* NewDialogButton(QWidget* parent, const char* name, const QString& text)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    button->resize(std::max(button->sizeHint().width(), 90), button->sizeHint().height());
    return button;
}
