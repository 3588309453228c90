#include "casm/UFrNoteMute.h"

#include "casm/MutePaint.h"
#include "model/NoteFunc.h"

TFrameNoteMute::TFrameNoteMute(QWidget* owner)
    : TMuteWidget(owner, "FrameNoteMute", DesignedWidth, DesignedHeight, "Note Mute")
{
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
