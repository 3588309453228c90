#include "ui/FormPersist.h"

#include "services/FastIni.h"
#include "services/Func.h"
#include "ui/AlphaColors.h"
#include "ui/ScreenFit.h"

#include <QHeaderView>
#include <QTableView>
#include <QTreeView>
#include <QWidget>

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

void LoadFormBounds(TFastIniFile& ini, const std::string& section, QWidget& window)
{
    if (!ini.ValueExists(section, "Left"))
        return;
    QRect bounds = window.geometry();
    int left = ini.ReadInteger(section, "Left", bounds.x());
    int top = ini.ReadInteger(section, "Top", bounds.y());
    int width = ini.ReadInteger(section, "Width", bounds.width());
    int height = ini.ReadInteger(section, "Height", bounds.height());
    window.setGeometry(left, top, width, height);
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
        header.resizeSection(c, ini.ReadInteger(section, ColumnKey(name, c), header.sectionSize(c)));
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
    int size = SettingsIni->ReadInteger(section, "FontSize", defaultSize);
    if (size > 0)
        font.setPointSize(size);
    color = WinToColor(SettingsIni->ReadInteger(section, "FontColor", ColorToWin(color)));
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
