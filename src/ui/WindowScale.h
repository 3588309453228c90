#pragma once
// The "FontScale" option for windows outside the main window's library:
// with the option off, a window scales itself by 96 / the screen's dots per
// inch right after it is created. The main window installs the query that
// reads its option; without one the option counts as on (no scaling).
#include <functional>

class QWidget;

void SetFontScaleQuery(std::function<bool()> query);
bool IsFontScaleOn();
// ScaleByScreen when the option is off.
void ApplyWindowScale(QWidget& window);
