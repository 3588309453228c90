#include "casm/UFrChordMute.h"

#include "casm/MutePaint.h"

#include <QMouseEvent>
#include <algorithm>

TFrameChordMute::TFrameChordMute(QWidget* owner) : QWidget(owner)
{
    setObjectName("FrameChordMute");
    std::fill(std::begin(ChordMute.Bytes), std::end(ChordMute.Bytes), uint8_t(0));
    setFixedSize(DesignedWidth, DesignedHeight);
    setMouseTracking(true);
    setToolTip(MuteHintText("Chord Mute", nullptr));
}

void TFrameChordMute::paintEvent(QPaintEvent*)
{
    PaintMuteCells(*this, kChordTypeCount, ChordMuteCellRect, [this](int type) { return ChordMute.Get(type); });
}

void TFrameChordMute::PaintBox1MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y)
{
    if (button != Qt::LeftButton || !Editable)
        return;
    const int type = ChordMuteCellAt(x, y);
    if (type < 0)
        return;
    ChordMute.Set(type, !ChordMute.Get(type));
    if (OnChange)
        OnChange(ChordMute);
    update();
}

void TFrameChordMute::PaintBox1MouseMove(Qt::KeyboardModifiers, int x, int y, const QPoint& globalPos)
{
    const int type = ChordMuteCellAt(x, y);
    ShowFollowingHint(*this, MuteHintText("Chord Mute", type < 0 ? nullptr : ChordTypeNames[type]), globalPos);
}

void TFrameChordMute::mousePressEvent(QMouseEvent* event)
{
    // Other buttons are the owner's (a dialog on the right button, say).
    if (event->button() != Qt::LeftButton)
        event->ignore();
    const QPoint pos = event->position().toPoint();
    PaintBox1MouseDown(event->button(), event->modifiers(), pos.x(), pos.y());
}

void TFrameChordMute::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    PaintBox1MouseMove(event->modifiers(), pos.x(), pos.y(), event->globalPosition().toPoint());
}
