#include "ui/EventGridDelegate.h"

#include "ui/AlphaColors.h"
#include "ui/EventGridModel.h"
#include "ui/EventGridView.h"
#include "ui/UiFunc.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QPainter>
#include <QPainterPath>

TEventGridDelegate::TEventGridDelegate(QAbstractItemView* view) : QStyledItemDelegate(view), view_(view) {}

void TEventGridDelegate::DrawMarkImage(QPainter& painter, int left, int top)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(QColor(0, 128, 0), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    QPainterPath tick;
    tick.moveTo(left + 4, top + 10);
    tick.lineTo(left + 8, top + 15);
    tick.lineTo(left + 16, top + 5);
    painter.drawPath(tick);
    painter.restore();
}

void TEventGridDelegate::DrawPointerImage(QPainter& painter, int left, int top)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 128));
    const QPointF points[3] = {{double(left), double(top)},
                               {double(left + PointerWidth), double(top + PointerHeight / 2)},
                               {double(left), double(top + PointerHeight)}};
    painter.drawPolygon(points, 3);
    painter.restore();
}

void TEventGridDelegate::Fill(QPainter& painter, const QRect& rect, const QColor& color) const
{
    if (Gradient)
        DrawGradient(painter, rect, color);
    else
        painter.fillRect(rect, color);
}

void TEventGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto* model = qobject_cast<const TEventGridModel*>(index.model());
    if (!model) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const QRect rect = option.rect;
    const int row = index.row();
    const int column = index.column();
    const bool current = view_->currentIndex().row() == row;
    const int rowHeight = rect.height();
    const QString text = index.data(Qt::DisplayRole).toString();

    painter->save();
    painter->setFont(option.font);
    const QFontMetrics metrics(option.font);
    const int textWidth = metrics.horizontalAdvance(text);
    const int textHeight = metrics.height();
    int x = rect.left() + (rect.width() - textWidth) / 2;
    if (textWidth > rect.width())
        x = rect.left() + 1;
    int y = rect.top() + (rect.height() - textHeight) / 2;
    if (textHeight > rect.height())
        y = rect.top() + 1;

    auto drawText = [&](int at, const QColor& color) {
        painter->setPen(color);
        painter->drawText(QRect(at, y, rect.right() - at + 1, textHeight), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                          text);
    };

    if (column == TEventGridModel::ColN) {
        Fill(*painter, rect, PanelColor);
        drawText(x, PanelFontColor);
        painter->restore();
        return;
    }

    uint32_t pen = 0x000000, brush = 0xFFFFFF;
    model->RowColors(row, pen, brush);
    const QColor kindText = WinToColor(int(pen)), kindBack = WinToColor(int(brush));

    if (column == TEventGridModel::ColSel) {
        if (ColorMapping)
            Fill(*painter, rect, current ? PanelColor : kindBack);
        else
            painter->fillRect(rect, current ? option.palette.highlight() : option.palette.base());
        if (model->Mark(row))
            DrawMarkImage(*painter, rect.left() + 1, rect.top() + (rowHeight - MarkImageSize) / 2);
        if (current)
            DrawPointerImage(*painter, rect.right() + 1 - 16, rect.top() + (rowHeight - PointerHeight) / 2);
        painter->restore();
        return;
    }

    QColor back, fore;
    if (ColorMapping) {
        if (!current) {
            back = kindBack;
            fore = kindText;
        } else {
            // Pure red stays readable on black rather than on its own pen.
            back = brush == 0x0000FF ? QColor(Qt::black) : kindText;
            fore = kindBack;
        }
        Fill(*painter, rect, back);
        const bool left = AlignLeft && column >= TEventGridModel::ColData;
        drawText(left ? rect.left() + 3 : x, fore);
        if (column == TEventGridModel::ColComment && model->IsDisabledSysEx(row)) {
            const int middle = rect.top() + rect.height() / 2;
            painter->setPen(fore);
            painter->drawLine(rect.left(), middle, rect.right(), middle);
        }
    } else {
        back = current ? QColor(Qt::black) : QColor(Qt::white);
        fore = current ? QColor(Qt::white) : QColor(Qt::black);
        painter->fillRect(rect, back);
        drawText(x, fore);
    }
    painter->restore();
}

void RepaintGridRow(TEventGridView* grid, int row)
{
    QWidget* viewport = grid->viewport();
    viewport->update(QRect(0, grid->rowViewportPosition(row), viewport->width(), grid->rowHeight(row)));
}

void SetUpEventGridView(TEventGridView* grid)
{
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    grid->setSelectionMode(QAbstractItemView::NoSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void RepaintWholeRowsOnMove(TEventGridView* grid)
{
    QObject::connect(grid->selectionModel(), &QItemSelectionModel::currentChanged, grid,
                     [grid](const QModelIndex& current, const QModelIndex& previous) {
                         if (current.row() == previous.row())
                             return;
                         for (const QModelIndex& index : {previous, current})
                             if (index.isValid())
                                 RepaintGridRow(grid, index.row());
                     });
}
