#pragma once
// The look of the program's small table grids: row 0 and column 0 are
// header cells in panel colours, the other cells take the window or
// highlight colours of the skin, with the grids' optional gradient, and
// their text centred vertically and centred or indented horizontally.
#include <QPoint>
#include <QRect>
#include <QStyledItemDelegate>
#include <array>

class QFont;
class QPainter;
class QString;
class QTableWidget;
class QWidget;

// One flag per column: a set flag centres the column's data cells.
using GridCentreFlags = std::array<bool, 16>;

// Where a cell's text starts: x and the top of the text line. Header cells
// and centred columns centre the text (one pixel in from the left edge
// when it is wider than the cell); other data cells indent it by 5.
QPoint GridCellTextOrigin(const QRect& cell, int textWidth, int textHeight, bool centred);

// Paints one cell: background (or gradient), then the text.
void DrawGridCell(QPainter& painter, const QFont& font, const QString& text, int column, int row,
                  const QRect& cell, bool selected, const GridCentreFlags& centre);

// Whether the grids paint their cells with the gradient: the main grid's
// "Gradient" option (WindowSettings().Gradient()).
bool IsGradientOn();

// A delegate that paints every cell of a table view with DrawGridCell; the
// view shows its header row and column as row 0 and column 0 of its model.
class TGridCellDelegate : public QStyledItemDelegate {
public:
    explicit TGridCellDelegate(QObject* parent = nullptr) : QStyledItemDelegate(parent) {}
    GridCentreFlags Centre{};

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// A string grid of the small windows: rows x columns cells, row 0 and
// column 0 header cells painted by a TGridCellDelegate (returned), whole-row
// single selection, no editing, a vertical scroll bar, the form colour
// behind the cells, an empty item in every cell and the header row not
// selectable.
TGridCellDelegate* NewStringGrid(QWidget* parent, const char* name, int rows, int columns, QTableWidget*& grid);
// The text of a cell; empty for a cell without an item.
QString GridCellText(const QTableWidget& grid, int row, int column);
