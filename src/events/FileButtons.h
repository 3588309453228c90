#pragma once
// The file group of the hex data editors: "Load" and "Save" in a titled
// box, neither of them the default button, so Enter stays with OK; the file
// names they ask for and the report of a failed save.
#include <QString>
#include <QStringList>
#include <Qt>
#include <string>

class QGroupBox;
class QPushButton;
class QWidget;

struct FILE_BUTTONS {
    QGroupBox* Group;
    QPushButton* Load;
    QPushButton* Save;
};
// The group "GroupBox1" with the two buttons side by side or one above the other.
FILE_BUTTONS NewFileButtons(QWidget* parent, const QString& title, const char* loadName, const char* saveName,
                            Qt::Orientation orientation);

// Asks for an existing file of the filters; false when cancelled.
bool AskFileToLoad(QWidget* owner, const QStringList& filters, std::string& path);
// Asks for the file to save, proposing a name and asking before a file is
// replaced; false when cancelled.
bool AskFileToSave(QWidget* owner, const QStringList& filters, const QString& proposedName, std::string& path);
// "Unable to save...", the file and the reason, under "Error".
void ReportFailedSave(QWidget* owner, const std::string& path, const std::string& reason);
