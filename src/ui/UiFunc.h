#pragma once
// Small services the windows share: the text clipboard, the gradient fill of
// the grids, the window that owns a widget and the hourglass cursor.
#include <QColor>
#include <QRect>
#include <QString>

class QPainter;
class QLabel;
class QStatusBar;
class QWidget;

// Puts the text on the system clipboard as plain text; true when it is there.
bool CopyTextToClipboard(const QString& text);
// Fills the rectangle line by line from its top; after each line the red,
// green and blue parts of the colour drop by 3, none below 0.
void DrawGradient(QPainter& painter, const QRect& rect, QColor color);
// The widget itself or the first of its parents that is a window; null for none.
QWidget* FindOwnerForm(QWidget* widget);
// A status bar panel named "StatusPanel<index>", as wide as its text; it
// shows bytes of the files as plain text, never as rich text. `width` is
// the panel's designed width, kept by a message panel as its least.
QLabel* NewStatusPanel(int index, int width);
// The panel that takes what the others leave of the bar, at least `width`
// wide, so that every panel shows its whole text while the bar has room.
void MakeMessagePanel(QLabel& panel, int width);
// Adds a new panel to the bar, after those added before.
QLabel* AddStatusPanel(QStatusBar& bar, int index, int width, bool messagePanel);
// Gives the bar the height, or what its panels need when that is more.
void FitStatusBarHeight(QStatusBar& bar, int height);

// Shows the busy cursor while it lives.
class TWaitCursor {
public:
    TWaitCursor();
    ~TWaitCursor();
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;
};
