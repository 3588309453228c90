#pragma once
// Opening documents, folders and web pages with the desktop's programs, and
// starting programs. Every call goes through one replaceable opener so tests
// see what would be opened without starting anything.
#include <QString>
#include <QStringList>
#include <QUrl>
#include <string>

class QWidget;

class TOpener {
public:
    virtual ~TOpener() = default;
    // Hands the address (a web page or a local file) to the desktop's handler;
    // false when none takes it.
    virtual bool OpenUrl(const QUrl& url);
    // Starts a program with an argument list (never a command string).
    // wait: returns after the program ended, its exit code in *exitCode.
    virtual bool StartProgram(const QString& program, const QStringList& arguments, bool wait,
                              int* exitCode, const QString& workingFolder);
};

TOpener& Opener();
// Installs an opener (not owned); null goes back to the desktop's.
void SetOpener(TOpener* opener);

// Starts a program. Without a working folder the program's own folder is used.
bool RunProgram(const QString& program, const QStringList& arguments, bool wait = false,
                int* exitCode = nullptr, const QString& workingFolder = {});
// Opens the file with the program the desktop has for its type; false when
// there is none or it could not be started.
bool OpenWithAssociatedProgram(QWidget* owner, const QString& fileName);
// Hands the address to the opener; when no program takes it the user is told
// so, with the file or address named, in an error box owned by owner.
bool OpenOrTell(QWidget* owner, const QUrl& url);
// "No program could open the file..." (or "the address...") and the name.
std::string NoProgramText(const QUrl& url);
