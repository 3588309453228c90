#include "app/StyleAssociation.h"

#include "services/File.h"
#include "services/FileAss.h"
#include "services/Func.h"
#include "ui/Opener.h"
#include "ui/ProgramIcon.h"

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QFileInfo>

namespace {

bool SaveIcon(const std::string& path)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!ProgramPicture(128).save(&buffer, "PNG"))
        return false;
    return WriteFileReplacing(path, png.constData(), static_cast<size_t>(png.size()));
}

}  // namespace

std::string AssociationIconPath()
{
    return DataFilePath("brevanto.png");
}

std::string AssociationProgramPath()
{
    const QString path = QCoreApplication::applicationFilePath();
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return (canonical.isEmpty() ? QFileInfo(path).absoluteFilePath() : canonical).toStdString();
}

bool AssociateStyleExtension(const std::string& extension, std::string* failedFile)
{
    std::string icon = AssociationIconPath();
    if (!SaveIcon(icon))
        icon.clear();  // the association works without its icon
    if (!RegisterFileAssociation(AssociationProgramPath(), icon, extension, failedFile))
        return false;
    // The desktop reads the file types from its cache; refreshing it is a
    // courtesy that may fail where the tool is missing.
    RunProgram("update-mime-database", {QString::fromStdString(XdgDataHome() + "mime")});
    return true;
}
