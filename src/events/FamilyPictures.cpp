#include "events/FamilyPictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <array>

namespace {

constexpr int kSize = 16;

const QColor kWood(150, 90, 40);
const QColor kBrass(210, 170, 40);
const QColor kMetal(120, 120, 140);
const QColor kSynth(60, 120, 220);

void Piano(QPainter& p)
{
    p.setBrush(Qt::white);
    p.drawRect(1, 4, 14, 9);
    p.setBrush(Qt::black);
    for (int x : {3, 6, 10, 13})
        p.drawRect(x - 1, 4, 2, 5);
}

void Vibraphone(QPainter& p)
{
    p.setBrush(kMetal);
    for (int i = 0; i < 5; ++i)
        p.drawRect(1 + i * 3, 3 + i, 2, 11 - 2 * i);
}

void Organ(QPainter& p)
{
    p.setBrush(kBrass);
    const int heights[] = {6, 9, 12, 9, 6};
    for (int i = 0; i < 5; ++i)
        p.drawRect(1 + i * 3, 14 - heights[i], 2, heights[i]);
}

void StringedBody(QPainter& p, const QColor& colour, int neckLength)
{
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(8, 9, 8 + neckLength / 2, 9 - neckLength);
    p.setPen(Qt::black);
    p.setBrush(colour);
    p.drawEllipse(QPointF(6, 11), 4, 4);
}

void Guitar(QPainter& p) { StringedBody(p, kWood, 7); }
void Bass(QPainter& p) { StringedBody(p, QColor(80, 50, 30), 9); }

void ViolinAt(QPainter& p, QPointF centre, qreal scale)
{
    p.setBrush(QColor(170, 70, 20));
    p.drawEllipse(centre + QPointF(0, 2 * scale), 3 * scale, 3 * scale);
    p.drawEllipse(centre + QPointF(0, -2 * scale), 2.3 * scale, 2.3 * scale);
    p.drawLine(centre + QPointF(0, -4 * scale), centre + QPointF(0, -7 * scale));
}

void Violin(QPainter& p) { ViolinAt(p, QPointF(8, 8), 1.2); }

void Violins(QPainter& p)
{
    ViolinAt(p, QPointF(5, 9), 0.9);
    ViolinAt(p, QPointF(11, 9), 0.9);
}

void Trumpet(QPainter& p)
{
    p.setBrush(kBrass);
    p.drawRect(1, 7, 9, 2);
    p.drawPolygon(QPolygon({QPoint(10, 8), QPoint(15, 3), QPoint(15, 13)}));
}

void Saxophone(QPainter& p)
{
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kBrass, 3));
    QPainterPath path(QPointF(6, 1));
    path.lineTo(6, 11);
    path.quadTo(6, 15, 10, 14);
    path.lineTo(13, 10);
    p.drawPath(path);
}

void Flute(QPainter& p)
{
    p.setBrush(QColor(200, 200, 210));
    p.drawRect(0, 6, 15, 3);
    p.setBrush(Qt::black);
    for (int x : {4, 7, 10, 13})
        p.drawEllipse(QPointF(x, 7.5), 0.8, 0.8);
}

void Wave(QPainter& p, bool saw)
{
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kSynth, 2));
    QPainterPath path(QPointF(1, 12));
    if (saw) {
        for (int x = 1; x < 15; x += 5) {
            path.lineTo(x + 4, 4);
            path.lineTo(x + 4, 12);
        }
    } else {
        path.cubicTo(4, 0, 8, 0, 8, 8);
        path.cubicTo(8, 16, 12, 16, 15, 4);
    }
    p.drawPath(path);
}

void SynthLead(QPainter& p) { Wave(p, true); }
void SynthPad(QPainter& p) { Wave(p, false); }

void SynthEffects(QPainter& p)
{
    p.setBrush(QColor(230, 200, 40));
    p.drawPolygon(QPolygon({QPoint(8, 1), QPoint(10, 6), QPoint(15, 8), QPoint(10, 10), QPoint(8, 15),
                            QPoint(6, 10), QPoint(1, 8), QPoint(6, 6)}));
}

void Sitar(QPainter& p)
{
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(9, 10, 14, 1);
    p.setPen(Qt::black);
    p.setBrush(QColor(200, 120, 40));
    p.drawEllipse(QPointF(6, 11), 5, 4);
}

void Drums(QPainter& p)
{
    p.setBrush(QColor(200, 40, 40));
    p.drawRect(2, 8, 12, 6);
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(2, 6, 12, 4));
    p.drawLine(4, 1, 7, 7);
    p.drawLine(12, 1, 9, 7);
}

void SoundEffects(QPainter& p)
{
    p.setBrush(Qt::darkGray);
    p.drawPolygon(QPolygon({QPoint(1, 6), QPoint(4, 6), QPoint(8, 2), QPoint(8, 14), QPoint(4, 10),
                            QPoint(1, 10)}));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRect(6, 4, 6, 8), -60 * 16, 120 * 16);
    p.drawArc(QRect(6, 1, 9, 14), -60 * 16, 120 * 16);
}

const std::array<void (*)(QPainter&), 16> kDrawings = {
    Piano, Vibraphone, Organ, Guitar, Bass, Violin, Violins, Trumpet,
    Saxophone, Flute, SynthLead, SynthPad, SynthEffects, Sitar, Drums, SoundEffects};

}  // namespace

QIcon FamilyPicture(int family)
{
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    if (family >= 0 && family < int(kDrawings.size())) {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::black);
        kDrawings[size_t(family)](painter);
    }
    return QIcon(pixmap);
}

QIcon FindPicture()
{
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // A magnifying glass: a lens with a light glass and a handle to the
    // lower right.
    painter.setPen(QPen(Qt::black, 1.5));
    painter.setBrush(QColor(200, 225, 250));
    painter.drawEllipse(QRectF(1.5, 1.5, 9, 9));
    painter.setPen(QPen(kWood, 3, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(10, 10), QPointF(14, 14));
    return QIcon(pixmap);
}
