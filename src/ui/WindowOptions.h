#pragma once
// Options of the main window that the windows of the other layers honour.
// The main window installs the queries; without one, the options' defaults.
#include <functional>

class QWidget;

// "FontScale": off makes every window scale itself by 96 / the screen's
// dots per inch right after it is created. Default on.
bool IsFontScaleOn();
void SetFontScaleQuery(std::function<bool()> query);
// ScaleByScreen when "FontScale" is off.
void ScaleByFontScale(QWidget& window);

// "CmContrast": the mute widgets draw muted cells in high contrast. Default off.
bool IsCmContrastOn();
void SetCmContrastQuery(std::function<bool()> query);
