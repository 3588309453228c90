#pragma once
// The style-parts frame: one box per style part, in four rows (A to D),
// coloured when the loaded MIDI part holds that part's marker.
#include "model/StyleParts.h"

#include <QFrame>
#include <QColor>
#include <array>

class QLabel;

class TFrameStyleParts : public QFrame {
    Q_OBJECT
public:
    explicit TFrameStyleParts(QWidget* owner);

    // Lays the boxes out in their rows from their current sizes and sets
    // the frame's height.
    void Arrange();
    // Colours every box from the set: the part's group colour when present,
    // else the window colour.
    void SetParts(const STYLE_PARTS& parts);

    // The boxes in the order of the style parts (index = bit of STYLE_PARTS).
    std::array<QLabel*, kStylePartCount> Boxes{};

    // The colour of the part's group (A green, B yellow, C light cyan, D
    // light magenta).
    static QColor GroupColor(int part);
};
