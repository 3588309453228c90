#pragma once
// Column widths of the small grids that must show their texts whole: each
// column as wide as its caption and its longest text, and the room the grid
// has beyond that shared out by each column's share.
#include <vector>

class QHeaderView;
class QTableView;

// The width the column needs to show its caption (when the grid shows its
// header) and the text of each of its rows whole.
int ColumnTextWidth(const QTableView& grid, int column);
// The width the grid shows its columns in, as its layout has sized it (also
// before the grid itself has taken the new size).
int GridRoom(const QTableView& grid);
// Sets the columns to `widths` plus the room left over shared out by
// `shares` (in percent of that room; a column without share gets none).
void ShareOutColumns(QTableView& grid, const std::vector<int>& widths, const std::vector<int>& shares);
// Both in one: every column at least its texts, the rest by shares.
void FitColumnsToTexts(QTableView& grid, const std::vector<int>& shares);
// Sections first, first + 1, ... of a heading get `room` times their
// percent / 100, each at least as wide as its caption.
void SizeSectionsByShare(QHeaderView& heading, int room, int first, const std::vector<int>& percents);
