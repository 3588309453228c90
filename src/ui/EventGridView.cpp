#include "ui/EventGridView.h"

#include <QAccessible>
#include <QHoverEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <climits>

namespace {

int ClampToInt(int64_t value)
{
    return int(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

}  // namespace

TEventGridView::TEventGridView(QWidget* parent)
    : QAbstractItemView(parent),
      rowHeight_(std::max(1, style()->pixelMetric(QStyle::PM_HeaderDefaultSectionSizeVertical))),
      defaultColumnWidth_(style()->pixelMetric(QStyle::PM_HeaderDefaultSectionSizeHorizontal))
{
    // A table's defaults: Tab walks the cells, any key may start an edit.
    setTabKeyNavigation(true);
    setEditTriggers(editTriggers() | AnyKeyPressed);
}

void TEventGridView::setModel(QAbstractItemModel* model)
{
    for (const QMetaObject::Connection& connection : modelConnections_)
        disconnect(connection);
    modelConnections_.clear();
    QAbstractItemView::setModel(model);
    if (!model)
        return;
    // Rows inserted come through the virtual rowsInserted; the rest here.
    modelConnections_ = {
        connect(model, &QAbstractItemModel::rowsRemoved, this,
                [this](const QModelIndex& parent, int first, int) {
                    if (parent == rootIndex())
                        RowsChanged(first);
                }),
        connect(model, &QAbstractItemModel::rowsMoved, this, [this] { RowsChanged(0); }),
        connect(model, &QAbstractItemModel::columnsInserted, this, [this] { RowsChanged(0); }),
        connect(model, &QAbstractItemModel::columnsRemoved, this, [this] { RowsChanged(0); }),
        connect(model, &QAbstractItemModel::layoutChanged, this, [this] { RowsChanged(0); }),
    };
    updateGeometries();
}

// ------------------------------------------------------------------ geometry

int TEventGridView::RowCount() const
{
    return model() ? model()->rowCount(rootIndex()) : 0;
}

int TEventGridView::ColumnCount() const
{
    return model() ? model()->columnCount(rootIndex()) : 0;
}

int64_t TEventGridView::ContentsHeight() const
{
    return int64_t(RowCount()) * rowHeight_;
}

int TEventGridView::StoredWidth(int column) const
{
    return size_t(column) < columnWidths_.size() ? columnWidths_[size_t(column)] : defaultColumnWidth_;
}

int64_t TEventGridView::ColumnStart(int column) const
{
    const int before = std::min(column, ColumnCount());
    int64_t start = 0;
    for (int left = 0; left < before; ++left)
        start += StoredWidth(left);
    return start;
}

int64_t TEventGridView::ContentsWidth() const
{
    return ColumnStart(ColumnCount());
}

void TEventGridView::setRowHeight(int height)
{
    height = std::max(1, height);
    if (height == rowHeight_)
        return;
    rowHeight_ = height;
    updateGeometries();
    viewport()->update();
}

int TEventGridView::rowHeight(int row) const
{
    return row >= 0 && row < RowCount() ? rowHeight_ : 0;
}

void TEventGridView::setColumnWidth(int column, int width)
{
    if (column < 0 || width < 0)
        return;
    if (size_t(column) >= columnWidths_.size())
        columnWidths_.resize(size_t(column) + 1, defaultColumnWidth_);
    if (columnWidths_[size_t(column)] == width)
        return;
    columnWidths_[size_t(column)] = width;
    updateGeometries();
    viewport()->update();
}

int TEventGridView::columnWidth(int column) const
{
    if (column < 0 || column >= ColumnCount())
        return 0;
    return StoredWidth(column);
}

int TEventGridView::rowAt(int y) const
{
    const int64_t position = int64_t(y) + verticalOffset_;
    if (position < 0 || position >= ContentsHeight())
        return -1;
    return int(position / rowHeight_);
}

int TEventGridView::columnAt(int x) const
{
    int64_t position = int64_t(x) + horizontalOffset_;
    if (position < 0)
        return -1;
    const int columns = ColumnCount();
    for (int column = 0; column < columns; ++column) {
        position -= StoredWidth(column);
        if (position < 0)
            return column;
    }
    return -1;
}

int TEventGridView::rowViewportPosition(int row) const
{
    if (row < 0 || row >= RowCount())
        return -1;
    return ClampToInt(int64_t(row) * rowHeight_ - verticalOffset_);
}

int TEventGridView::columnViewportPosition(int column) const
{
    if (column < 0 || column >= ColumnCount())
        return -1;
    return ClampToInt(ColumnStart(column) - horizontalOffset_);
}

void TEventGridView::setShowGrid(bool show)
{
    if (show == showGrid_)
        return;
    showGrid_ = show;
    viewport()->update();
}

QRect TEventGridView::visualRect(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != model() || index.parent() != rootIndex())
        return {};
    const int grid = showGrid_ ? 1 : 0;
    return QRect(columnViewportPosition(index.column()), rowViewportPosition(index.row()),
                 columnWidth(index.column()) - grid, rowHeight_ - grid);
}

QModelIndex TEventGridView::indexAt(const QPoint& point) const
{
    const int row = rowAt(point.y());
    const int column = columnAt(point.x());
    if (row < 0 || column < 0)
        return {};
    return model()->index(row, column, rootIndex());
}

// ------------------------------------------------------------------ scrolling

int64_t TEventGridView::VerticalOffsetOfBar() const
{
    const QScrollBar* bar = verticalScrollBar();
    if (bar->maximum() > 0 && bar->value() == bar->maximum())
        return ContentsHeight() - viewport()->height();
    return int64_t(bar->value()) * rowHeight_;
}

int TEventGridView::verticalOffset() const
{
    return ClampToInt(verticalOffset_);
}

int TEventGridView::HorizontalOffsetOfBar() const
{
    const QScrollBar* bar = horizontalScrollBar();
    if (bar->maximum() > 0 && bar->value() == bar->maximum())
        return ClampToInt(ContentsWidth() - viewport()->width());
    return ClampToInt(ColumnStart(bar->value()));
}

void TEventGridView::updateGeometries()
{
    if (inGeometries_)
        return;
    inGeometries_ = true;
    const int64_t oldVertical = verticalOffset_;
    const int oldHorizontal = horizontalOffset_;
    // Without scroll bars when everything fits without them.
    QSize room = viewport()->size();
    const QSize most = maximumViewportSize();
    if (most.width() >= ContentsWidth() && most.height() >= ContentsHeight())
        room = most;

    // Columns: as many as fit whole from the last one leftwards make a page.
    const int columns = ColumnCount();
    int columnsInRoom = 0;
    for (int width = 0, column = columns - 1; column >= 0; --column) {
        width += columnWidth(column);
        if (width > room.width())
            break;
        ++columnsInRoom;
    }
    columnsInRoom = std::max(columnsInRoom, 1);
    horizontalScrollBar()->setRange(0, columns - columnsInRoom);
    horizontalScrollBar()->setPageStep(columnsInRoom);
    horizontalScrollBar()->setSingleStep(1);
    if (columnsInRoom >= columns)
        horizontalOffset_ = 0;

    // Rows: the bar's value is the top row.
    const int rows = RowCount();
    const int rowsInRoom = std::max(1, std::min(rows, room.height() / rowHeight_));
    verticalScrollBar()->setRange(0, rows - rowsInRoom);
    verticalScrollBar()->setPageStep(rowsInRoom);
    verticalScrollBar()->setSingleStep(1);
    verticalOffset_ = rowsInRoom >= rows ? 0 : VerticalOffsetOfBar();

    if (verticalOffset_ != oldVertical || horizontalOffset_ != oldHorizontal)
        viewport()->update();
    inGeometries_ = false;
    QAbstractItemView::updateGeometries();
}

void TEventGridView::scrollContentsBy(int dx, int dy)
{
    // The bars move in rows and columns; the contents move in pixels.
    const int oldHorizontal = horizontalOffset_;
    const int64_t oldVertical = verticalOffset_;
    if (dx)
        horizontalOffset_ = HorizontalOffsetOfBar();
    if (dy)
        verticalOffset_ = VerticalOffsetOfBar();
    dx = oldHorizontal - horizontalOffset_;
    dy = ClampToInt(oldVertical - verticalOffset_);
    QAbstractItemView::scrollContentsBy(dx, dy);
    // The old top row or left column may carry a grid line drawn only at the edge.
    if (showGrid_) {
        if (dy > 0)
            viewport()->update(0, dy, viewport()->width(), dy);
        if (dx > 0)
            viewport()->update(dx, 0, dx, viewport()->height());
    }
}

void TEventGridView::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    if (!index.isValid() || index.model() != model() || index.parent() != rootIndex())
        return;

    // Horizontally: the cell's column at the left, or as far left as keeps it whole.
    const int viewportWidth = viewport()->width();
    const int cellWidth = columnWidth(index.column());
    const int64_t cellLeft = ColumnStart(index.column()) - horizontalOffset_;
    const bool leftOfView = cellLeft < 0;
    const bool rightOfView = cellLeft + cellWidth > viewportWidth;
    int column = index.column();
    if (hint == PositionAtCenter || rightOfView) {
        const int room = hint == PositionAtCenter ? viewportWidth / 2 : viewportWidth;
        for (int64_t width = cellWidth; column > 0; --column) {
            width += columnWidth(column - 1);
            if (width > room)
                break;
        }
    }
    if (leftOfView || rightOfView || hint == PositionAtCenter)
        horizontalScrollBar()->setValue(column);

    // Vertically: the top row the hint asks for.
    const int viewportHeight = viewport()->height();
    const int64_t cellTop = int64_t(index.row()) * rowHeight_ - verticalOffset_;
    if (hint == EnsureVisible) {
        if (cellTop < 0 || rowHeight_ > viewportHeight)
            hint = PositionAtTop;
        else if (cellTop + rowHeight_ > viewportHeight)
            hint = PositionAtBottom;
    }
    int top = index.row();
    if (hint == PositionAtBottom || hint == PositionAtCenter) {
        // The rows above the cell that fit whole with it.
        const int room = hint == PositionAtCenter ? viewportHeight / 2 : viewportHeight;
        top -= std::clamp(room / rowHeight_ - 1, 0, top);
    }
    if (hint != EnsureVisible)
        verticalScrollBar()->setValue(top);
    update(index);
}

// ------------------------------------------------------------ current cell

QModelIndex TEventGridView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    const int bottom = RowCount() - 1;
    const int right = ColumnCount() - 1;
    if (bottom < 0 || right < 0)
        return {};
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return model()->index(0, 0, rootIndex());
    if (isRightToLeft() && (cursorAction == MoveLeft || cursorAction == MoveRight))
        cursorAction = cursorAction == MoveLeft ? MoveRight : MoveLeft;

    int row = std::min(current.row(), bottom);
    int column = std::min(current.column(), right);
    const bool control = modifiers & Qt::ControlModifier;
    switch (cursorAction) {
    case MoveUp:
        row = std::max(row - 1, 0);
        break;
    case MoveDown:
        row = std::min(row + 1, bottom);
        break;
    case MoveLeft:
        column = std::max(column - 1, 0);
        break;
    case MoveRight:
        column = std::min(column + 1, right);
        break;
    case MovePrevious:  // Backtab: leftwards, from the first column to the row above's last, round to the end
        if (--column < 0) {
            column = right;
            row = row > 0 ? row - 1 : bottom;
        }
        break;
    case MoveNext:
        if (++column > right) {
            column = 0;
            row = row < bottom ? row + 1 : 0;
        }
        break;
    case MoveHome:
        column = 0;
        if (control)
            row = 0;
        break;
    case MoveEnd:
        column = right;
        if (control)
            row = bottom;
        break;
    case MovePageUp: {
        // The row a viewport's height above the current row's bottom.
        const int above = rowAt(visualRect(current).bottom() - viewport()->height());
        return model()->index(above == -1 ? 0 : above, current.column(), rootIndex());
    }
    case MovePageDown: {
        const int below = rowAt(visualRect(current).top() + viewport()->height());
        return model()->index(below == -1 ? bottom : below, current.column(), rootIndex());
    }
    }
    return model()->index(row, column, rootIndex());
}

void TEventGridView::selectRow(int row)
{
    if (!selectionModel() || row < 0 || row >= RowCount())
        return;
    if (selectionBehavior() == SelectColumns || (selectionMode() == SingleSelection && selectionBehavior() == SelectItems))
        return;
    const QModelIndex index = model()->index(row, std::max(0, columnAt(0)), rootIndex());
    const QItemSelectionModel::SelectionFlags command = selectionCommand(index);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    if (command != QItemSelectionModel::NoUpdate)
        selectionModel()->select(QItemSelection(index, index), command | QItemSelectionModel::Rows);
}

void TEventGridView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command)
{
    const QRect area = rect.normalized();
    const QModelIndex topLeft = indexAt(area.topLeft());
    const QModelIndex bottomRight = indexAt(area.bottomRight());
    if (!selectionModel() || !topLeft.isValid() || !bottomRight.isValid())
        return;
    selectionModel()->select(QItemSelection(topLeft, bottomRight), command);
}

QRect TEventGridView::CellsRect(int top, int bottom, int left, int right) const
{
    const int64_t y = int64_t(top) * rowHeight_ - verticalOffset_;
    const int64_t yEnd = int64_t(bottom + 1) * rowHeight_ - verticalOffset_;
    const int64_t x = ColumnStart(left) - horizontalOffset_;
    const int64_t xEnd = ColumnStart(right + 1) - horizontalOffset_;
    return QRect(QPoint(ClampToInt(x), ClampToInt(y)), QPoint(ClampToInt(xEnd - 1), ClampToInt(yEnd - 1)));
}

QRegion TEventGridView::visualRegionForSelection(const QItemSelection& selection) const
{
    QRegion region;
    const QRect visible = viewport()->rect();
    for (const QItemSelectionRange& range : selection) {
        if (!range.isValid() || range.parent() != rootIndex())
            continue;
        const QRect rect = CellsRect(range.top(), range.bottom(), range.left(), range.right());
        if (visible.intersects(rect))
            region += rect & visible;
    }
    return region;
}

// ------------------------------------------------------------------ model

void TEventGridView::rowsInserted(const QModelIndex& parent, int first, int last)
{
    QAbstractItemView::rowsInserted(parent, first, last);
    if (parent == rootIndex())
        RowsChanged(first);
}

void TEventGridView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                 const QList<int>& roles)
{
    if (topLeft == bottomRight || !topLeft.isValid() || !bottomRight.isValid() || topLeft.parent() != rootIndex()) {
        QAbstractItemView::dataChanged(topLeft, bottomRight, roles);
        return;
    }
    // The base class unites the rectangles of every cell in the range, which
    // for the marks of a whole style is millions of cells; here the range's
    // rectangle is worked out from its corners. The grids have no cell editors
    // whose data would need refreshing.
    if (isVisible())
        viewport()->update(CellsRect(topLeft.row(), bottomRight.row(), topLeft.column(), bottomRight.column()) &
                           viewport()->rect());
#if QT_CONFIG(accessibility)
    if (QAccessible::isActive()) {
        QAccessibleTableModelChangeEvent event(this, QAccessibleTableModelChangeEvent::DataChanged);
        event.setFirstRow(topLeft.row());
        event.setFirstColumn(topLeft.column());
        event.setLastRow(bottomRight.row());
        event.setLastColumn(bottomRight.column());
        QAccessible::updateAccessibility(&event);
    }
#endif
}

void TEventGridView::RowsChanged(int first)
{
    updateGeometries();
    const int64_t top = std::max<int64_t>(0, int64_t(first) * rowHeight_ - verticalOffset_);
    if (top < viewport()->height())
        viewport()->update(0, int(top), viewport()->width(), viewport()->height() - int(top));
}

void TEventGridView::reset()
{
    QAbstractItemView::reset();
    hover_ = QPersistentModelIndex();
    updateGeometries();
    viewport()->update();
}

// ------------------------------------------------------------------ painting

void TEventGridView::initViewItemOption(QStyleOptionViewItem* option) const
{
    QAbstractItemView::initViewItemOption(option);
    option->showDecorationSelected = true;
}

bool TEventGridView::viewportEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
        hover_ = indexAt(static_cast<QHoverEvent*>(event)->position().toPoint());
        break;
    case QEvent::HoverLeave:
    case QEvent::Leave:
        hover_ = QPersistentModelIndex();
        break;
    default:
        break;
    }
    return QAbstractItemView::viewportEvent(event);
}

void TEventGridView::PaintCell(QPainter& painter, QStyleOptionViewItem option, const QModelIndex& index) const
{
    if (selectionModel() && selectionModel()->isSelected(index))
        option.state |= QStyle::State_Selected;
    if (index == hover_)
        option.state |= QStyle::State_MouseOver;
    if (option.state & QStyle::State_Enabled) {
        QPalette::ColorGroup group = QPalette::Normal;
        if (!(model()->flags(index) & Qt::ItemIsEnabled)) {
            option.state &= ~QStyle::State_Enabled;
            group = QPalette::Disabled;
        }
        option.palette.setCurrentColorGroup(group);
    }
    if (index == currentIndex() && (hasFocus() || viewport()->hasFocus()))
        option.state |= QStyle::State_HasFocus;
    style()->drawPrimitive(QStyle::PE_PanelItemViewRow, &option, &painter, this);
    itemDelegateForIndex(index)->paint(&painter, option, index);
}

void TEventGridView::PaintGridLines(QPainter& painter, const QRect& area, int top, int bottom, int left, int right,
                                    const QStyleOptionViewItem& option) const
{
    const auto color = QColor::fromRgba(QRgb(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this)));
    const QPen old = painter.pen();
    painter.setPen(QPen(color, 1, Qt::SolidLine));
    // Each cell's last pixel row and column.
    for (int row = top; row <= bottom; ++row) {
        const int y = rowViewportPosition(row) + rowHeight_ - 1;
        painter.drawLine(area.left(), y, area.right(), y);
    }
    for (int column = left; column <= right; ++column) {
        const int x = columnViewportPosition(column) + columnWidth(column) - 1;
        painter.drawLine(x, area.top(), x, area.bottom());
    }
    // Styles that close the grid at the top and left draw those lines too.
    if (style()->styleHint(QStyle::SH_Table_AlwaysDrawLeftTopGridLines, &option, this)) {
        const int y = rowViewportPosition(top);
        if (y == area.top())
            painter.drawLine(area.left(), y, area.right(), y);
        const int x = columnViewportPosition(left);
        if (x == area.left())
            painter.drawLine(x, area.top(), x, area.bottom());
    }
    painter.setPen(old);
}

void TEventGridView::paintEvent(QPaintEvent* event)
{
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    QPainter painter(viewport());
    const int rows = RowCount();
    const int columns = ColumnCount();
    if (rows == 0 || columns == 0)
        return;
    const int grid = showGrid_ ? 1 : 0;
    const bool alternate = alternatingRowColors();
    const int lastX = ClampToInt(ContentsWidth() - horizontalOffset_ - 1);
    const int lastY = ClampToInt(ContentsHeight() - verticalOffset_ - 1);

    // The cells in view, each painted once however many parts of the region it meets.
    const int firstRow = std::max(rowAt(0), 0);
    int lastRow = rowAt(viewport()->height());
    if (lastRow == -1)
        lastRow = rows - 1;
    const int firstColumn = std::max(columnAt(0), 0);
    int lastColumn = columnAt(viewport()->width());
    if (lastColumn == -1)
        lastColumn = columns - 1;
    const int columnsInView = lastColumn - firstColumn + 1;
    std::vector<bool> drawn(size_t(std::max(0, (lastRow - firstRow + 1) * columnsInView)));

    for (QRect area : event->region()) {
        area.setBottom(std::min(area.bottom(), lastY));
        area.setRight(std::min(area.right(), lastX));
        if (!area.isValid())
            continue;
        int left = columnAt(area.left()), right = columnAt(area.right());
        if (left == -1)
            left = 0;
        if (right == -1)
            right = columns - 1;
        int bottom = rowAt(area.bottom());
        if (bottom == -1)
            bottom = rows - 1;
        const int top = rowAt(area.top());
        if (top == -1 || top > bottom)
            continue;

        bool alternateBase = alternate && (top & 1);
        for (int row = top; row <= bottom; ++row) {
            const int y = rowViewportPosition(row);
            for (int column = left; column <= right; ++column) {
                const int bit = (row - firstRow) * columnsInView + column - firstColumn;
                if (bit < 0 || size_t(bit) >= drawn.size() || drawn[size_t(bit)])
                    continue;
                drawn[size_t(bit)] = true;
                const QModelIndex index = model()->index(row, column, rootIndex());
                if (!index.isValid())
                    continue;
                option.rect = QRect(columnViewportPosition(column), y, columnWidth(column) - grid, rowHeight_ - grid);
                if (alternateBase)
                    option.features |= QStyleOptionViewItem::Alternate;
                else
                    option.features &= ~QStyleOptionViewItem::Alternate;
                PaintCell(painter, option, index);
            }
            alternateBase = alternate && !alternateBase;
        }
        if (showGrid_)
            PaintGridLines(painter, area, top, bottom, left, right, option);
    }
}
