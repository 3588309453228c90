#include "casm/UFCloneChan.h"

#include "casm/UFSelectChan.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPolygon>
#include <QPushButton>
#include <QVBoxLayout>

TFormCloneChan* FormCloneChan = nullptr;

namespace {

// A green arrow pointing right, from the list to copy to the new channel.
QPixmap ArrowPicture()
{
    QPixmap picture(48, 32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::darkGreen);
    painter.setBrush(QColor(0, 176, 0));
    const QPolygon arrow({{2, 11}, {28, 11}, {28, 2}, {46, 16}, {28, 30}, {28, 21}, {2, 21}});
    painter.drawPolygon(arrow);
    return picture;
}

}  // namespace

TFormCloneChan::TFormCloneChan(QWidget* owner) : TCasmDialog(owner, "FormCloneChan")
{
    setWindowTitle(Lang(733, "Clone channel"));
    LabelFrom = new QLabel(Lang(734, "MIDI channel to clone"), this);
    ListBoxFrom = new QListWidget(this);
    ListBoxFrom->setObjectName("ListBoxFrom");
    Image1 = new QLabel(this);
    Image1->setPixmap(ArrowPicture());
    LabelTo = new QLabel(Lang(735, "New MIDI source channel"), this);
    ListBoxTo = new QListWidget(this);
    ListBoxTo->setObjectName("ListBoxTo");
    auto* grid = new QGridLayout;
    grid->addWidget(LabelFrom, 0, 0);
    grid->addWidget(LabelTo, 0, 2);
    grid->addWidget(ListBoxFrom, 1, 0);
    grid->addWidget(Image1, 1, 1, Qt::AlignCenter);
    grid->addWidget(ListBoxTo, 1, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid, 1);
    layout->addWidget(NewOkCancelPanel(ButtonOK, ButtonCancel));
    resize(452, 314);
    ScaleWhenAsked();
}

int TFormCloneChan::GetNewChannel() const
{
    return SelectedChannel(*ListBoxTo);
}

int TFormCloneChan::GetSourceChannel() const
{
    return SelectedChannel(*ListBoxFrom);
}
