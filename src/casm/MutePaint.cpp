#include "casm/MutePaint.h"

#include "services/Lang.h"
#include "ui/AlphaColors.h"
#include "ui/WindowOptions.h"

#include <QPainter>
#include <QToolTip>
#include <QWidget>

QColor MuteCellColor(bool playing)
{
    if (playing)
        return GetCellColor(false);
    if (IsCmContrastOn())
        return QColor::fromRgb(GetCellColor(false).rgb() ^ 0x808080);
    return GetCellColor(true);
}

void PaintMuteCells(QWidget& widget, int count, const std::function<TMuteCell(int)>& rectOf,
                    const std::function<bool(int)>& playing)
{
    QPainter painter(&widget);
    const QColor shadow = GetShadowColor();
    // Outlines stroke the pixels from the left/top edge to one before the
    // right/bottom edge, filling what lies inside.
    auto drawBox = [&](const QRect& box, const QColor& fill) {
        painter.fillRect(box, fill);
        painter.setPen(shadow);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(box.adjusted(0, 0, -1, -1));
    };
    drawBox(widget.rect(), GetSkinColor(0));
    for (int i = 0; i < count; ++i) {
        const TMuteCell cell = rectOf(i);
        drawBox(QRect(cell.Left, cell.Top, cell.Right - cell.Left, cell.Bottom - cell.Top),
                MuteCellColor(playing(i)));
    }
}

void ShowFollowingHint(QWidget& widget, const QString& text, const QPoint& globalPos)
{
    widget.setToolTip(text);
    if (widget.isVisible())
        QToolTip::showText(globalPos, text, &widget);
}

QString MuteHintText(const char* prefix, const char* cellName)
{
    if (cellName)
        return QString("%1: %2").arg(prefix, cellName);
    return QString("%1\n").arg(prefix) + QString::fromStdString(LangText(506, "Click to change"));
}
