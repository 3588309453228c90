#pragma once
// Whether a window shows everything it holds: every visible label, button,
// check box, line edit, combo box, header section and grid (table) cell
// shows its whole text, no child lies outside the window, and the window
// lies wholly inside its screen's available area. Lists of the
// style's own texts (text events, names, SysEx bytes) are not measured:
// they run as long as the file makes them.
#include <QString>
#include <QStringList>

class QWidget;
class QAbstractItemView;

struct TFitOptions {
    // Item views whose cells may be cut by design (a spreadsheet-like grid
    // whose long comments are meant to run out of their column); their
    // cells are not measured, their headers still are. Named
    // "<window>/<grid>" by object names.
    QStringList GridsWithCutCells;
    // Rows of an item view measured at most (a grid of a long style would
    // take long to walk and its first rows show the kinds of text).
    int MaxRows = 200;
};

// One line per fault found: "<window>/<widget>: <what>". Empty: it fits.
QStringList WindowFitFaults(QWidget& window, const TFitOptions& options = {});

// Shows the window offscreen at its default size, lets its layouts settle,
// and returns its faults.
QStringList ShownWindowFitFaults(QWidget& window, const TFitOptions& options = {});
