#include "events/FileButtons.h"

#include "ui/SmallDialog.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QPushButton>

QPushButton* NewOwnButton(QWidget* parent, const char* name, const QString& text)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

FILE_BUTTONS NewFileButtons(QWidget* parent, const QString& title, const char* loadName, const char* saveName,
                            Qt::Orientation orientation)
{
    FILE_BUTTONS buttons;
    buttons.Group = new QGroupBox(title, parent);
    buttons.Group->setObjectName("GroupBox1");
    buttons.Load = NewOwnButton(buttons.Group, loadName, LangQ(337, "Load"));
    buttons.Save = NewOwnButton(buttons.Group, saveName, LangQ(339, "Save"));
    auto* layout = new QBoxLayout(orientation == Qt::Horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom,
                                  buttons.Group);
    layout->addWidget(buttons.Load);
    layout->addWidget(buttons.Save);
    layout->addStretch(1);
    return buttons;
}
