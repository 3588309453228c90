#pragma once
// The skin layer: one skin manager (the main window's) decides whether the
// program draws with its skin's palette or with the desktop's colours, and
// the colour getters every window paints with follow it.
#include <QColor>
#include <QPalette>
#include <array>
#include <string>
#include <vector>

// Entries of a skin palette that the windows ask for.
enum SkinPaletteEntry {
    pcMainColor = 0,
    pcEditText = 4,
    pcEditBG = 5,
    pcSelectionBG_Focused = 8,
    pcSelectionText_Focused = 9,
    pcBorder = 55,
    SkinPaletteSize = 64
};

// The name of the skin built into the program.
extern const char* const InternalSkinName;
// The skins the program can draw with, for a skin selector.
std::vector<std::string> KnownSkinNames();

class TSkinManager {
public:
    TSkinManager();

    // Switching the skin on applies its palette to every window; off gives
    // the desktop's palette back.
    void SetActive(bool active);
    bool Active() const { return active_; }
    // Only the built-in skin ships with the program: another name is kept
    // (so the setting survives) and drawn with the built-in palette.
    void SetSkinName(const std::string& name) { skinName_ = name; }
    const std::string& SkinName() const { return skinName_; }
    void SetSkinDir(const std::string& folder) { skinDir_ = folder; }
    const std::string& SkinDir() const { return skinDir_; }
    // Animated menus, combo boxes and tool tips, all together.
    void SetEffects(bool on);
    bool Effects() const { return effects_; }

    QColor PaletteColor(int index) const;
    // Replaces one entry of the palette (an index out of range changes nothing).
    void SetPaletteColor(int index, const QColor& color);
    // The Qt palette the skin gives the windows.
    QPalette SkinPalette() const;

private:
    bool active_ = false;
    bool effects_ = false;
    std::string skinName_;
    std::string skinDir_;
    std::array<QColor, SkinPaletteSize> palette_;
};

// The main window's skin manager, or null before it exists.
TSkinManager* GetSkinManager();
void SetSkinManager(TSkinManager* manager);
bool IsSkinActive();

// The desktop's palette as it was before any skin was applied.
const QPalette& SystemPalette();

QColor GetSkinColor(int index);
QColor GetPanelColor();
QColor GetFontColor();
QColor GetCellColor(bool selected);
QColor GetCellFontColor(bool selected);
QColor GetShadowColor();
QColor GetFormColor();

// Colours are stored in the settings as Windows colour numbers 0x00BBGGRR.
int ColorToWin(const QColor& color);
QColor WinToColor(int value);
