#pragma once
// The note-mute widget: one octave of keys; a key in the window colour
// plays, a highlighted one is muted. A left click toggles a key.
#include "casm/MutePaint.h"

#include <cstdint>
#include <functional>

class TFrameNoteMute : public TMuteWidget {
    Q_OBJECT
public:
    explicit TFrameNoteMute(QWidget* owner = nullptr);

    // Bit n = note n (0 = C .. 11 = B) plays; bits 12..15 are kept as set.
    uint16_t NoteMute = 0;
    // Called with the new mask after a click changed it.
    std::function<void(uint16_t)> OnChange;

    static constexpr int DesignedWidth = 74;
    static constexpr int DesignedHeight = 24;

    void PaintBox1MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) override;
    void PaintBox1MouseMove(Qt::KeyboardModifiers shift, int x, int y, const QPoint& globalPos) override;
    static TMuteCell KeyRect(int note) { return NoteMuteKeyRect(note); }

protected:
    void paintEvent(QPaintEvent* event) override;
};
