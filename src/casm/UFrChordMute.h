#pragma once
// The chord-mute widget: one 10 x 10 cell per chord type in three rows; a
// cell in the window colour plays, a highlighted one is muted. A left click
// toggles a cell while the widget is editable.
#include "casm/MutePaint.h"
#include "model/ChordMute.h"

#include <functional>

class TFrameChordMute : public TMuteWidget {
    Q_OBJECT
public:
    explicit TFrameChordMute(QWidget* owner = nullptr);

    // The value shown (no chord plays after construction).
    CHORDMUTE ChordMute;
    // Called with the new value after a click changed it.
    std::function<void(CHORDMUTE)> OnChange;
    // Off: clicks change nothing (a display only); the hint still follows.
    bool Editable = true;

    static constexpr int DesignedWidth = 125;
    static constexpr int DesignedHeight = 34;

    // Owners that use the other buttons themselves pass a left click on here.
    void PaintBox1MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) override;
    void PaintBox1MouseMove(Qt::KeyboardModifiers shift, int x, int y, const QPoint& globalPos) override;
    static TMuteCell CellRect(int type) { return ChordMuteCellRect(type); }

protected:
    void paintEvent(QPaintEvent* event) override;
};
