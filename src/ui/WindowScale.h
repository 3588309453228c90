#pragma once
// The "FontScale" option for windows outside the main program: the main
// window owns the option and installs a query for it; a window created
// anywhere scales itself through ApplyWindowScale right after it is built.
#include <functional>

class QWidget;

// The query answers the current "FontScale" setting; without one it counts
// as on (no scaling). Null removes the query.
void SetFontScaleQuery(std::function<bool()> query);
// Scales the window by 96 / the screen's dots per inch when "FontScale" is off.
void ApplyWindowScale(QWidget& window);
