#include "ui/ProgramIcon.h"

#include <QPainter>

QPixmap ProgramPicture(int size)
{
    // Drawn on a 64-unit square and scaled: a keyboard octave on a blue tile.
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 64.0, size / 64.0);
    p.setBrush(QColor(0x2E, 0x5E, 0xAA));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 10, 10);
    const int keys = 7, left = 7, top = 14, keyWidth = 7, keyHeight = 38;
    p.setPen(QColor(0x20, 0x20, 0x20));
    p.setBrush(Qt::white);
    for (int k = 0; k < keys; ++k)
        p.drawRect(left + k * keyWidth, top, keyWidth, keyHeight);
    p.setBrush(QColor(0x20, 0x20, 0x20));
    for (int k : {0, 1, 3, 4, 5})
        p.drawRect(left + k * keyWidth + 5, top, 4, keyHeight * 6 / 10);
    return picture;
}
