#pragma once
// The view of the event grids: a table whose rows all have one height, so a
// row's place is its number times that height and nothing is kept per row.
// A table view keeps a section per row in its vertical header and walks all
// of them on every inserted or removed row; on a style of millions of events
// that made each single-event edit cost milliseconds. This view looks and
// behaves as a table view set up as the event grids were (no headers, grid
// lines, the scroll bar's value the top row, no selection of its own), with
// the same calls the windows make on it.
#include <QAbstractItemView>
#include <QPersistentModelIndex>
#include <QStyleOptionViewItem>
#include <cstdint>
#include <vector>

class TEventGridView : public QAbstractItemView {
    Q_OBJECT
public:
    explicit TEventGridView(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;

    // The height of every row, at least 1.
    void setRowHeight(int height);
    int rowHeight() const { return rowHeight_; }
    // The height of the row, 0 for a row the model does not have.
    int rowHeight(int row) const;
    void setColumnWidth(int column, int width);
    int columnWidth(int column) const;

    // Viewport coordinates to rows and columns and back; -1 outside them.
    int rowAt(int y) const;
    int columnAt(int x) const;
    int rowViewportPosition(int row) const;
    int columnViewportPosition(int column) const;

    // Lines between the cells, drawn in each cell's last pixel row and column.
    void setShowGrid(bool show);
    bool showGrid() const { return showGrid_; }

    // Makes the row's cell at the viewport's left edge current.
    void selectRow(int row);

    QRect visualRect(const QModelIndex& index) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint& point) const override;
    void reset() override;

protected:
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override { return horizontalOffset_; }
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex&) const override { return false; }
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;
    void updateGeometries() override;
    void initViewItemOption(QStyleOptionViewItem* option) const override;
    void scrollContentsBy(int dx, int dy) override;
    void paintEvent(QPaintEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void rowsInserted(const QModelIndex& parent, int first, int last) override;
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles = QList<int>()) override;

private:
    int RowCount() const;
    int ColumnCount() const;
    int64_t ContentsHeight() const;
    int64_t ContentsWidth() const;
    // Where the column starts in the contents, the columns before it summed.
    int64_t ColumnStart(int column) const;
    // The viewport rectangle of the cells from row top to bottom and column
    // left to right, grid lines included.
    QRect CellsRect(int top, int bottom, int left, int right) const;
    // The width kept for a column, whether or not the model has it.
    int StoredWidth(int column) const;
    // The offsets the scroll bars' values stand for: the first row or
    // column shown at the top or left, or at the end of the bar the last one
    // flush with the viewport's edge.
    int64_t VerticalOffsetOfBar() const;
    int HorizontalOffsetOfBar() const;
    // After rows came or went: the scroll ranges, and the rows from `first` on repainted.
    void RowsChanged(int first);
    void PaintCell(QPainter& painter, QStyleOptionViewItem option, const QModelIndex& index) const;
    void PaintGridLines(QPainter& painter, const QRect& area, int top, int bottom, int left, int right,
                        const QStyleOptionViewItem& option) const;

    int rowHeight_;
    std::vector<int> columnWidths_;
    int defaultColumnWidth_;
    int64_t verticalOffset_ = 0;  // a style of millions of tall rows is taller than an int
    int horizontalOffset_ = 0;
    bool showGrid_ = true;
    bool inGeometries_ = false;
    QPersistentModelIndex hover_;
    std::vector<QMetaObject::Connection> modelConnections_;
};
