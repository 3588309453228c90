#include "ui/FormPersist.h"

#include "services/FastIni.h"
#include "services/Func.h"
#include "ui/AlphaColors.h"
#include "ui/ScreenFit.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QRect>
#include <QScreen>
#include <QTableView>
#include <QTreeView>
#include <QWidget>

#include <algorithm>

namespace {

std::string ObjectName(const QObject& object)
{
    return object.objectName().toStdString();
}

std::string ColumnKey(const std::string& name, int column)
{
    return name + "_col" + std::to_string(column + 1);
}

}  // namespace

QRect ReadStoredBounds(const TFastIniFile& ini, const std::string& section, const QRect& defaults)
{
    const auto coordinate = [&](const char* key, int defaultValue) {
        return ini.ReadIntegerIn(section, key, -kStoredCoordinateLimit, kStoredCoordinateLimit, defaultValue);
    };
    const auto extent = [&](const char* key, int defaultValue) {
        return ini.ReadIntegerIn(section, key, 1, kStoredExtentLimit, defaultValue);
    };
    return QRect(coordinate("Left", defaults.x()), coordinate("Top", defaults.y()), extent("Width", defaults.width()),
                 extent("Height", defaults.height()));
}

int StoredWidthLimit()
{
    int widest = 0;
    for (const QScreen* screen : QGuiApplication::screens())
        widest = std::max(widest, screen->availableGeometry().width());
    return widest > 0 ? std::min(widest, kStoredExtentLimit) : kStoredExtentLimit;
}

int ReadStoredWidth(const TFastIniFile& ini, const std::string& section, const std::string& key, int defaultWidth,
                    int least)
{
    return ini.ReadIntegerIn(section, key, least, StoredWidthLimit(), defaultWidth);
}

void LoadFormBounds(TFastIniFile& ini, const std::string& section, QWidget& window)
{
    if (!ini.ValueExists(section, "Left"))
        return;
    window.setGeometry(ReadStoredBounds(ini, section, window.geometry()));
    // Bounds stored on a larger screen are brought wholly onto this one.
    FitWindowToScreen(window);
}

void SaveFormBounds(TFastIniFile& ini, const std::string& section, const QWidget& window)
{
    QRect bounds = window.geometry();
    ini.WriteInteger(section, "Left", bounds.x());
    ini.WriteInteger(section, "Top", bounds.y());
    ini.WriteInteger(section, "Width", bounds.width());
    ini.WriteInteger(section, "Height", bounds.height());
}

void LoadFormPos(QWidget& window)
{
    if (SettingsIni)
        LoadFormBounds(*SettingsIni, ObjectName(window), window);
}

void SaveFormPos(const QWidget& window)
{
    if (SettingsIni)
        SaveFormBounds(*SettingsIni, ObjectName(window), window);
}

void LoadHeaderColumns(TFastIniFile& ini, const std::string& section, const std::string& name,
                       QHeaderView& header)
{
    if (!ini.SectionExists(section))
        return;
    for (int c = 0; c < header.count(); ++c)
        header.resizeSection(c, ReadStoredWidth(ini, section, ColumnKey(name, c), header.sectionSize(c)));
}

void SaveHeaderColumns(TFastIniFile& ini, const std::string& section, const std::string& name,
                       const QHeaderView& header)
{
    ini.GetOrAddSection(section);
    for (int c = 0; c < header.count(); ++c)
        ini.WriteInteger(section, ColumnKey(name, c), header.sectionSize(c));
}

void LoadGridColumns(TFastIniFile& ini, const std::string& section, QTableView& grid)
{
    LoadHeaderColumns(ini, section, ObjectName(grid), *grid.horizontalHeader());
}

void SaveGridColumns(TFastIniFile& ini, const std::string& section, const QTableView& grid)
{
    SaveHeaderColumns(ini, section, ObjectName(grid), *grid.horizontalHeader());
}

void LoadListViewColumns(TFastIniFile& ini, const std::string& section, QTreeView& list)
{
    LoadHeaderColumns(ini, section, ObjectName(list), *list.header());
}

void SaveListViewColumns(TFastIniFile& ini, const std::string& section, const QTreeView& list)
{
    SaveHeaderColumns(ini, section, ObjectName(list), *list.header());
}

void LoadFont(QFont& font, QColor& color, const std::string& section, int defaultSize)
{
    if (!SettingsIni)
        return;
    font.setFamily(QString::fromStdString(SettingsIni->ReadString(section, "FontName", "Arial")));
    font.setBold(SettingsIni->ReadBool(section, "FontBold", false));
    font.setItalic(SettingsIni->ReadBool(section, "FontItalic", false));
    // A size no font dialog gives (a damaged file) would make the window
    // unusable: the default size is taken instead.
    int size = SettingsIni->ReadIntegerIn(section, "FontSize", kMinFontPointSize, kMaxFontPointSize, defaultSize);
    if (size > 0)
        font.setPointSize(size);
    color = WinToColor(SettingsIni->ReadIntegerIn(section, "FontColor", 0, kMaxColorNumber, ColorToWin(color)));
}

void SaveFont(const QFont& font, const QColor& color, const std::string& section)
{
    if (!SettingsIni)
        return;
    SettingsIni->WriteString(section, "FontName", font.family().toStdString());
    SettingsIni->WriteInteger(section, "FontSize", font.pointSize());
    SettingsIni->WriteBool(section, "FontBold", font.bold());
    SettingsIni->WriteBool(section, "FontItalic", font.italic());
    SettingsIni->WriteInteger(section, "FontColor", ColorToWin(color));
}

void ScaleByScreen(QWidget& window)
{
    int dpi = window.logicalDpiY();
    if (dpi <= 0 || dpi == 96)
        return;
    window.resize(window.width() * 96 / dpi, window.height() * 96 / dpi);
    QFont font = window.font();
    if (font.pointSize() > 0) {
        font.setPointSize(std::max(1, font.pointSize() * 96 / dpi));
        window.setFont(font);
    }
}
