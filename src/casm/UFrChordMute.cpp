#include "casm/UFrChordMute.h"

#include "casm/MutePaint.h"

#include <algorithm>

TFrameChordMute::TFrameChordMute(QWidget* owner)
    : TMuteWidget(owner, "FrameChordMute", DesignedWidth, DesignedHeight, "Chord Mute")
{
    std::fill(std::begin(ChordMute.Bytes), std::end(ChordMute.Bytes), uint8_t(0));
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
