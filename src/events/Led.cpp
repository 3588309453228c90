#include "events/Led.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr int LampSize = 15;
}

TLED::TLED(QWidget* parent) : QWidget(parent)
{
    setFixedSize(LampSize, LampSize);
}

void TLED::SetState(bool state)
{
    state_ = state;
    update();
}

void TLED::SetOnColor(const QColor& color)
{
    onColor_ = color;
    update();
}

void TLED::SetOffColor(const QColor& color)
{
    offColor_ = color;
    update();
}

void TLED::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(BrushColor());
    painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

void TLED::mousePressEvent(QMouseEvent* event)
{
    if (OnMouseDown)
        OnMouseDown();
    event->accept();
}
