#pragma once
// A window's bounds, its grid column widths and its fonts kept in the
// settings store, one section per window named after the window's object
// name. Every call works on SettingsIni and does nothing while it is closed.
#include <QColor>
#include <QFont>
#include <string>

class QHeaderView;
class QTableView;
class QTreeView;
class QWidget;
class QRect;
class TFastIniFile;

// What stored window places, sizes, column and panel widths and fonts may
// be: a value outside its range (a damaged or hand-edited settings file)
// counts as missing, and its default is taken.
constexpr int kStoredCoordinateLimit = 32767;  // a window's left and top lie within +-this
constexpr int kStoredExtentLimit = 32767;      // a size or width lies within 1..this
constexpr int kMinFontPointSize = 1;           // the font dialog's sizes
constexpr int kMaxFontPointSize = 512;
constexpr int kMaxColorNumber = 0xFFFFFF;      // a Windows colour number 0x00BBGGRR

// "Left", "Top", "Width", "Height" of the section, each within its range or
// else the default's value.
QRect ReadStoredBounds(const TFastIniFile& ini, const std::string& section, const QRect& defaults);
// The widest a stored column or panel width may be: the width of the widest
// screen's available area (at most kStoredExtentLimit). Anything wider
// would push the rest of its window off the screen.
int StoredWidthLimit();
// A stored width within least..StoredWidthLimit(), else the default.
int ReadStoredWidth(const TFastIniFile& ini, const std::string& section, const std::string& key, int defaultWidth,
                    int least = 0);

// "Left", "Top", "Width", "Height" of the section, applied only when the
// section holds "Left"; a missing one of the others keeps the current value.
void LoadFormBounds(TFastIniFile& ini, const std::string& section, QWidget& window);
void SaveFormBounds(TFastIniFile& ini, const std::string& section, const QWidget& window);
// The same in the section named after the window.
void LoadFormPos(QWidget& window);
void SaveFormPos(const QWidget& window);

// Column widths under "<name>_col<n>" (n from 1), the control's object name;
// loading needs the section to exist and keeps the current width as default.
void LoadHeaderColumns(TFastIniFile& ini, const std::string& section, const std::string& name,
                       QHeaderView& header);
void SaveHeaderColumns(TFastIniFile& ini, const std::string& section, const std::string& name,
                       const QHeaderView& header);
void LoadGridColumns(TFastIniFile& ini, const std::string& section, QTableView& grid);
void SaveGridColumns(TFastIniFile& ini, const std::string& section, const QTableView& grid);
void LoadListViewColumns(TFastIniFile& ini, const std::string& section, QTreeView& list);
void SaveListViewColumns(TFastIniFile& ini, const std::string& section, const QTreeView& list);

// "FontName" (default "Arial"), "FontSize" (default the given size),
// "FontBold", "FontItalic" (default off) and "FontColor" (default the colour
// given) of the section into the font and its colour.
void LoadFont(QFont& font, QColor& color, const std::string& section, int defaultSize);
void SaveFont(const QFont& font, const QColor& color, const std::string& section);

// Scales a window's size and font by 96 / the screen's dots per inch.
void ScaleByScreen(QWidget& window);
