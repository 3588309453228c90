#include "ui/Opener.h"

#include "services/Lang.h"
#include "ui/WindowSettings.h"

#include <QDesktopServices>
#include <QDir>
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

std::string NoProgramText(const QUrl& url)
{
    if (!url.isLocalFile())
        return "No program could open the address...\n" + url.toString().toStdString();
    QString name = QDir::toNativeSeparators(url.toLocalFile());
    if (url.hasFragment())
        name += "#" + url.fragment();
    return "No program could open the file...\n" + name.toStdString();
}

bool OpenOrTell(QWidget* owner, const QUrl& url)
{
    if (Opener().OpenUrl(url))
        return true;
    WindowSettings().ShowErrorMessage(owner, NoProgramText(url), LangText(366, "Error"));
    return false;
}
