#pragma once
// Paints the cells of the main event grid: the row number on the panel
// colour, the mark tick and current-row pointer in the "Sel" column, and the
// other cells in the colours of the event's kind (inverted on the current
// row), with a strike-through over a disabled SysEx's comment.
#include <QColor>
#include <QStyledItemDelegate>

class QAbstractItemView;
class TEventGridView;

class TEventGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit TEventGridDelegate(QAbstractItemView* view);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Display options of the grid's popup menu.
    bool ColorMapping = true;
    bool Gradient = false;
    bool AlignLeft = true;
    // Colours of the row-number column (the skin's panel and its text).
    QColor PanelColor = QColor(0xF0, 0xF0, 0xF0);
    QColor PanelFontColor = Qt::black;

    // The images of the "Sel" column.
    static constexpr int MarkImageSize = 20;
    static constexpr int PointerWidth = 8;
    static constexpr int PointerHeight = 16;
    static void DrawMarkImage(QPainter& painter, int left, int top);
    static void DrawPointerImage(QPainter& painter, int left, int top);

private:
    void Fill(QPainter& painter, const QRect& rect, const QColor& color) const;
    QAbstractItemView* view_;
};

// The current row is drawn inverted across all its cells, but a view
// repaints only the current cell when the current index moves: this makes
// every move of the current row repaint the old and the new row whole.
void RepaintWholeRowsOnMove(TEventGridView* grid);
// The view settings both event grids share: no view selection (the marks
// are the grid's selection), no cell editing, and the pop-up menu asked for
// by the window. The view has no headings of its own (a heading control
// above drives the widths) and one height for every row.
void SetUpEventGridView(TEventGridView* grid);
// Repaints every cell of one row of the grid.
void RepaintGridRow(TEventGridView* grid, int row);
