#pragma once
// Keeps every window of the program wholly on its screen: its size no
// larger than the screen's available area (without the task bars), its
// title bar and close button never above or beside it, whatever size a
// window asks for and whatever place a setting stored on a larger screen.
#include <QMargins>
#include <QRect>

class QApplication;
class QWidget;

// The frame a window manager adds around a window, assumed where the real
// one is not known yet (before the first show) or is smaller: a title bar
// and thin borders.
constexpr QMargins kAssumedWindowFrame(6, 32, 6, 6);

// The available area of the screen the window lies on (mostly), else of
// the screen it was made for, else of the primary screen.
QRect AvailableScreenArea(const QWidget& window);

// The window's geometry (without its frame) fitted to the area: no larger
// than the area less the frame, and moved so that the frame lies inside.
// A geometry that already fits comes back unchanged.
QRect FittedWindowGeometry(const QRect& geometry, const QRect& area, const QMargins& frame = kAssumedWindowFrame);

// Fits a top-level window's size and place to its screen; does nothing to
// a widget inside a window, nor to a maximized or full-screen window. A
// window that shows keeps room for at least the assumed frame; a hidden one
// only for the frame it reports (none before its first show), so bounds
// restored before the show stay as stored wherever they fit.
void FitWindowToScreen(QWidget& window);

// Makes a window at least as large as its layout needs to show all of its
// contents, the whole of a word-wrapped text included, and keeps it on its
// screen: where the screen is too low for the text at the window's width,
// the window is widened as far as the screen allows. A window already large
// enough keeps its size and place. For windows whose text comes with each
// use (a message, a question) but whose size is stored from an earlier one.
void GrowToWholeContents(QWidget& window);

// Fits every window the program shows, as it is shown (before it appears).
// Windows that place themselves in their own show handler, or restore a
// stored geometry later, call FitWindowToScreen after doing so.
void InstallScreenFit(QApplication& application);
