#pragma once
// Names chosen in the file dialogs of the CASM windows.
#include <QFileInfo>
#include <QString>
#include <string>

// The name with ".extension" appended when it has no extension at all.
inline std::string WithDefaultExtension(const QString& fileName, const char* extension)
{
    return (QFileInfo(fileName).suffix().isEmpty() ? fileName + "." + extension : fileName).toStdString();
}

// The folder of a chosen file, kept for the next dialog.
inline std::string FolderOf(const std::string& fileName)
{
    return QFileInfo(QString::fromStdString(fileName)).absolutePath().toStdString();
}
