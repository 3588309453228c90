#include "casm/UFrNoteMute.h"

#include "casm/MutePaint.h"
#include "model/NoteFunc.h"

#include <QMouseEvent>

TFrameNoteMute::TFrameNoteMute(QWidget* owner) : QWidget(owner)
{
    setObjectName("FrameNoteMute");
    setFixedSize(DesignedWidth, DesignedHeight);
    setMouseTracking(true);
    setToolTip(MuteHintText("Note Mute", nullptr));
}

void TFrameNoteMute::paintEvent(QPaintEvent*)
{
    PaintMuteCells(*this, kNoteMuteKeyCount, NoteMuteKeyRect, [this](int note) { return (NoteMute >> note) & 1; });
}

void TFrameNoteMute::PaintBox1MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y)
{
    if (button != Qt::LeftButton)
        return;
    const int note = NoteMuteKeyAt(x, y);
    if (note < 0)
        return;
    NoteMute = uint16_t(NoteMute ^ (1u << note));
    if (OnChange)
        OnChange(NoteMute);
    update();
}

void TFrameNoteMute::PaintBox1MouseMove(Qt::KeyboardModifiers, int x, int y, const QPoint& globalPos)
{
    const int note = NoteMuteKeyAt(x, y);
    ShowFollowingHint(*this, MuteHintText("Note Mute", note < 0 ? nullptr : NoteNames[note]), globalPos);
}

void TFrameNoteMute::mousePressEvent(QMouseEvent* event)
{
    // Other buttons are the owner's (a dialog on the right button, say).
    if (event->button() != Qt::LeftButton)
        event->ignore();
    const QPoint pos = event->position().toPoint();
    PaintBox1MouseDown(event->button(), event->modifiers(), pos.x(), pos.y());
}

void TFrameNoteMute::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    PaintBox1MouseMove(event->modifiers(), pos.x(), pos.y(), event->globalPosition().toPoint());
}
