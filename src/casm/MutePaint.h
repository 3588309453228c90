#pragma once
// What the chord-mute and note-mute widgets share: their painting and the
// hint that follows the mouse.
#include "casm/MuteCells.h"

#include <QColor>
#include <QString>
#include <functional>

class QPoint;
class QWidget;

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
