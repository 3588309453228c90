#include "casm/MutePaint.h"

#include "services/Lang.h"
#include "ui/AlphaColors.h"
#include "ui/WindowSettings.h"

#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

TMuteWidget::TMuteWidget(QWidget* owner, const char* name, int width, int height, const char* hintPrefix)
    : QWidget(owner)
{
    setObjectName(name);
    setFixedSize(width, height);
    setMouseTracking(true);
    setToolTip(MuteHintText(hintPrefix, nullptr));
}

void TMuteWidget::mousePressEvent(QMouseEvent* event)
{
    // Other buttons are the owner's (a dialog on the right button, say).
    if (event->button() != Qt::LeftButton)
        event->ignore();
    const QPoint pos = event->position().toPoint();
    PaintBox1MouseDown(event->button(), event->modifiers(), pos.x(), pos.y());
}

void TMuteWidget::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    PaintBox1MouseMove(event->modifiers(), pos.x(), pos.y(), event->globalPosition().toPoint());
}

QColor MuteCellColor(bool playing)
{
    if (playing)
        return GetCellColor(false);
    if (WindowSettings().CmContrast())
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
