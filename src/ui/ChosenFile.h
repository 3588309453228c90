#pragma once
// Names chosen in the program's file dialogs.
#include <QFileInfo>
#include <QString>
#include <filesystem>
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

// The folder of a chosen file as the dialogs keep it: as written in the
// name, ending with "/"; empty for a bare name.
inline std::string FolderWithSlashOf(const std::string& fileName)
{
    std::string folder = std::filesystem::path(fileName).parent_path().string();
    return folder.empty() || folder.back() == '/' ? folder : folder + "/";
}
