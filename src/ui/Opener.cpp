#include "ui/Opener.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>

namespace {
TOpener* installedOpener = nullptr;
}

bool TOpener::OpenUrl(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

bool TOpener::StartProgram(const QString& program, const QStringList& arguments, bool wait, int* exitCode,
                           const QString& workingFolder)
{
    if (!wait)
        return QProcess::startDetached(program, arguments, workingFolder);
    QProcess process;
    process.setWorkingDirectory(workingFolder);
    process.start(program, arguments);
    if (!process.waitForStarted())
        return false;
    process.waitForFinished(-1);
    if (exitCode)
        *exitCode = process.exitCode();
    return true;
}

TOpener& Opener()
{
    static TOpener desktopOpener;
    return installedOpener ? *installedOpener : desktopOpener;
}

void SetOpener(TOpener* opener)
{
    installedOpener = opener;
}

bool RunProgram(const QString& program, const QStringList& arguments, bool wait, int* exitCode,
                const QString& workingFolder)
{
    QString folder = workingFolder;
    if (folder.isEmpty())
        folder = QFileInfo(program).absolutePath();
    return Opener().StartProgram(program, arguments, wait, exitCode, folder);
}

bool OpenWithAssociatedProgram(QWidget* /*owner*/, const QString& fileName)
{
    return Opener().OpenUrl(QUrl::fromLocalFile(QFileInfo(fileName).absoluteFilePath()));
}
