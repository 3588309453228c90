#pragma once
// The controls the instrument pickers share: the play button and the
// "Play on select ..." item of their list, their list's clicks and their
// centred OK and Cancel buttons.
#include <functional>

class QAbstractButton;
class QAction;
class QHBoxLayout;
class QListWidget;
class QPushButton;
class QWidget;
class TAudition;

// The "Play on select ..." item in the list's context menu; toggling it
// writes the setting in the window's section (its object name).
QAction* AddPlayOnSelect(QWidget& window, QListWidget& list);
// The play button is disabled with its hint when no MIDI output is chosen;
// the item shows the setting.
void PreparePlayControls(const QWidget& window, QAbstractButton& play, QAction& playOnSelect);
// A selection auditions the program when nothing sounds yet, the user asked
// for it and a MIDI output is chosen.
bool MayAuditionOnSelect(int program, const TAudition& audition, const QAction& playOnSelect);
// A click on a line, or the keyboard moving the selection, runs click; a
// double click runs doubleClick.
void ConnectPickList(QListWidget& list, std::function<void()> click, std::function<void()> doubleClick);
// OK and Cancel centred in a row, 32 pixels apart.
QHBoxLayout* CentredButtonRow(QPushButton& ok, QPushButton& cancel);
