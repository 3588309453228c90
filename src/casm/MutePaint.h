#pragma once
// What the chord-mute and note-mute widgets share: their painting and the
// hint that follows the mouse.
#include "casm/MuteCells.h"

#include <QColor>
#include <QString>
#include <QWidget>
#include <functional>

class QPoint;

// The mouse handling of both widgets: presses and moves (the mouse is
// tracked) go to their click and hint operations.
class TMuteWidget : public QWidget {
    Q_OBJECT
public:
    virtual void PaintBox1MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) = 0;
    virtual void PaintBox1MouseMove(Qt::KeyboardModifiers shift, int x, int y, const QPoint& globalPos) = 0;

protected:
    // A widget of a fixed size whose hint starts as the prefix's "click" hint.
    TMuteWidget(QWidget* owner, const char* name, int width, int height, const char* hintPrefix);
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
};

// The colour of a cell: the window colour when it plays; when muted the
// highlight colour, or with "CmContrast" on the window colour XOR 0x808080.
QColor MuteCellColor(bool playing);
// Frame over the whole widget in the shadow colour, filled with the form
// colour, then every cell in index order.
void PaintMuteCells(QWidget& widget, int count, const std::function<TMuteCell(int)>& rectOf,
                    const std::function<bool(int)>& playing);
// Sets the widget's hint and shows it at once beside the mouse, so the hint
// follows the cell under it.
void ShowFollowingHint(QWidget& widget, const QString& text, const QPoint& globalPos);
// "<prefix>: <name>" over a cell, else "<prefix>", a line break and "Click to change".
QString MuteHintText(const char* prefix, const char* cellName);
