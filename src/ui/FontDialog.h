#pragma once
// The font dialog the windows share.
class QFont;
class QWidget;

// Shows the font dialog owned by the window, preset with a copy of the font;
// when the user confirms, the font takes the chosen one and the result is
// true. Cancel leaves the font as it was.
bool ExecuteFontDialog(QFont& font, QWidget* owner);
