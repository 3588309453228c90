#pragma once
// The update check: the release notes fetched from the maker's server, the
// update window that shows the newer versions, the plans and the author's
// note, and the start of the download.
#include "services/Func.h"

#include <QDialog>
#include <QIcon>
#include <string>
#include <vector>

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;

// The seven icons of the trees: 0 information, 1 check mark, 2 vote,
// 3 beetle, 4 warning, 5 information (second style), 6 tag.
constexpr int UpgradeIconCount = 7;
QIcon UpgradeIcon(int index);

class TFormUpgrade : public QDialog {
    Q_OBJECT
public:
    explicit TFormUpgrade(QWidget* owner);

    // Each fills its part from the notes' lines and returns how many
    // versions, plans or note lines it added.
    int LoadReleaseTree(const std::vector<std::string>& lines);
    int LoadPlansTree(const std::vector<std::string>& lines);
    int LoadAuthorNote(const std::vector<std::string>& lines);

    ProgramVersion Installed{};  // all 0 when the program's version cannot be read
    ProgramVersion Newest{};     // the first newer version of the notes

    QLabel* InstalledLabel;
    QLabel* VersionLabel;
    QPushButton* UpdateButton;
    QTabWidget* Pages;
    QTreeWidget* ReleaseTree;
    QTreeWidget* PlansTree;
    QGroupBox* AuthorGroup;
    QPlainTextEdit* AuthorNote;
};

extern TFormUpgrade* FormUpgrade;

// The whole check, from the request to the start of the download. It runs on
// the event loop and returns at once; silent: a notes file without a newer
// version shows nothing (errors are shown in any case). A check already
// running takes the place of a second one.
void CheckForUpdate(QWidget* owner, bool silent);
// A check is waiting for the server's answer.
bool IsUpdateCheckRunning();
