#include "ui/GridColumns.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>

#include <algorithm>
#include <numeric>

namespace {
constexpr int kCellMargin = 4;  // either side of a cell's text, as the item painters leave it
}

int ColumnTextWidth(const QTableView& grid, int column)
{
    const QAbstractItemModel* model = grid.model();
    if (!model)
        return 0;
    int width = 0;
    const QHeaderView* header = grid.horizontalHeader();
    if (!header->isHidden()) {
        const QString caption = model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        const int margin = grid.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        width = QFontMetrics(header->font()).horizontalAdvance(caption) + 2 * margin;
    }
    const QFontMetrics cells(grid.font());
    for (int row = 0; row < model->rowCount(); ++row) {
        const QString text = model->index(row, column).data(Qt::DisplayRole).toString();
        if (!text.isEmpty())
            width = std::max(width, cells.horizontalAdvance(text) + 2 * kCellMargin);
    }
    return width;
}

int GridRoom(const QTableView& grid)
{
    int room = grid.contentsRect().width();
    if (!grid.verticalHeader()->isHidden())
        room -= grid.verticalHeader()->width();
    // The vertical scroll bar takes its part once the rows outgrow the grid.
    const int rowsHeight = grid.verticalHeader()->length();
    const int headerHeight = grid.horizontalHeader()->isHidden() ? 0 : grid.horizontalHeader()->sizeHint().height();
    if (grid.verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff &&
        rowsHeight > grid.contentsRect().height() - headerHeight)
        room -= grid.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid.verticalScrollBar());
    return room;
}

void ShareOutColumns(QTableView& grid, const std::vector<int>& widths, const std::vector<int>& shares)
{
    const int spare = std::max(0, GridRoom(grid) - std::accumulate(widths.begin(), widths.end(), 0));
    for (size_t column = 0; column < widths.size(); ++column) {
        const int share = column < shares.size() ? shares[column] : 0;
        grid.setColumnWidth(int(column), widths[column] + spare * share / 100);
    }
}

void SizeSectionsByShare(QHeaderView& heading, int room, int first, const std::vector<int>& percents)
{
    const int margin = 2 * heading.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &heading) + 2;
    const QFontMetrics captions(heading.font());
    for (size_t i = 0; i < percents.size(); ++i) {
        const int section = first + int(i);
        const QString caption =
            heading.model() ? heading.model()->headerData(section, heading.orientation()).toString() : QString();
        const int least = captions.horizontalAdvance(caption) + margin;
        heading.resizeSection(section, std::max(least, room * percents[i] / 100));
    }
}

void FitColumnsToTexts(QTableView& grid, const std::vector<int>& shares)
{
    if (!grid.model())
        return;
    std::vector<int> widths;
    for (int column = 0; column < grid.model()->columnCount(); ++column)
        widths.push_back(ColumnTextWidth(grid, column));
    ShareOutColumns(grid, widths, shares);
}
