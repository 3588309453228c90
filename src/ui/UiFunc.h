#pragma once
// Small services the windows share: the text clipboard, the gradient fill of
// the grids, the window that owns a widget and the hourglass cursor.
#include <QColor>
#include <QRect>
#include <QString>

class QPainter;
class QLabel;
class QWidget;

// Puts the text on the system clipboard as plain text; true when it is there.
bool CopyTextToClipboard(const QString& text);
// Fills the rectangle line by line from its top; after each line the red,
// green and blue parts of the colour drop by 3, none below 0.
void DrawGradient(QPainter& painter, const QRect& rect, QColor color);
// The widget itself or the first of its parents that is a window; null for none.
QWidget* FindOwnerForm(QWidget* widget);
// A status bar panel of fixed width named "StatusPanel<index>"; it shows
// bytes of the files as plain text, never as rich text.
QLabel* NewStatusPanel(int index, int width);

// Shows the busy cursor while it lives.
class TWaitCursor {
public:
    TWaitCursor();
    ~TWaitCursor();
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;
};
