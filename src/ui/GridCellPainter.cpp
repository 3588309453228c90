#include "ui/GridCellPainter.h"

#include "ui/AlphaColors.h"
#include "ui/UiFunc.h"
#include "ui/WindowSettings.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QPainter>
#include <QTableWidget>

namespace {

// Data cells that are not centred start this far in from the left edge.
constexpr int kTextIndent = 5;

}  // namespace

QPoint GridCellTextOrigin(const QRect& cell, int textWidth, int textHeight, bool centred)
{
    int x = cell.left() + kTextIndent;
    if (centred) {
        x = cell.left() + (cell.width() - textWidth) / 2;
        if (x < cell.left())
            x = cell.left() + 1;
    }
    return {x, cell.top() + (cell.height() - textHeight) / 2};
}

void DrawGridCell(QPainter& painter, const QFont& font, const QString& text, int column, int row,
                  const QRect& cell, bool selected, const GridCentreFlags& centre)
{
    const bool header = column == 0 || row == 0;
    const QColor background = header ? GetPanelColor() : GetCellColor(selected);
    const QColor textColor = header ? GetFontColor() : GetCellFontColor(selected);
    const bool centred = header || (column >= 0 && column < int(centre.size()) && centre[size_t(column)]);

    painter.save();
    if (IsGradientOn())
        DrawGradient(painter, cell, background);
    else
        painter.fillRect(cell, background);
    const QFontMetrics metrics(font);
    const QPoint origin = GridCellTextOrigin(cell, metrics.horizontalAdvance(text), metrics.height(), centred);
    painter.setFont(font);
    painter.setPen(textColor);
    painter.setClipRect(cell);
    painter.drawText(origin.x(), origin.y() + metrics.ascent(), text);
    painter.restore();
}

bool IsGradientOn()
{
    return WindowSettings().Gradient();
}

void TGridCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    DrawGridCell(*painter, option.font, index.data(Qt::DisplayRole).toString(), index.column(), index.row(),
                 option.rect, option.state.testFlag(QStyle::State_Selected), Centre);
}

TGridCellDelegate* NewStringGrid(QWidget* parent, const char* name, int rows, int columns, QTableWidget*& grid)
{
    grid = new QTableWidget(rows, columns, parent);
    grid->setObjectName(name);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* delegate = new TGridCellDelegate(grid);
    grid->setItemDelegate(delegate);
    QPalette palette = grid->palette();
    palette.setColor(QPalette::Base, GetFormColor());
    grid->setPalette(palette);
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            grid->setItem(row, column, new QTableWidgetItem);
    for (int column = 0; column < columns; ++column)
        grid->item(0, column)->setFlags(Qt::ItemIsEnabled);
    return delegate;
}

QString GridCellText(const QTableWidget& grid, int row, int column)
{
    const QTableWidgetItem* item = grid.item(row, column);
    return item ? item->text() : QString();
}
