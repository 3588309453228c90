#pragma once
// Pictures of the program's windows for the user guide. The hidden command
// line option "--screenshots FOLDER" (tools/screenshots.sh) runs this once
// the main window is shown: every command of the main window that opens a
// window is carried out in turn on the loaded style, each window that comes
// up is written as FOLDER/<window>.png ("Main", "FormXg", ...) and closed,
// and the program ends.
#include <QString>
#include <QStringList>

class TMain;

// Opens and pictures every window; the names of the files written, in order.
QStringList ShootWindows(TMain& main, const QString& folder);
