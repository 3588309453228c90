#pragma once
// The user guide ("Brevanto.html" beside the program): every window has a
// section of its own, and the window's Help opens the guide there.
#include <QObject>
#include <QString>
#include <QStringList>
#include <string>

class QWidget;

// The guide's file: the main window settles it at start; until then, and
// after an empty path is set, the one beside the program.
std::string GuideFile();
void SetGuideFile(const std::string& path);

// What kind of window it is: its object name when that names the window
// ("FormXg", "Main"), else its class name without the leading "T".
QString WindowKindName(const QWidget* window);
// The anchor of the guide's section about the window (by its kind: the XG
// effects window, the CASM table editor, ...); empty for a window without
// a section of its own.
QString GuideSectionOf(const QWidget* window);
// The anchors of every window's section, for the checks of the guide.
QStringList GuideSections();

// Opens the guide at the section (empty: at its start) through the opener.
// A missing guide is named as a file that cannot be opened; a guide that no
// program takes is named as such. False in both cases.
bool OpenGuide(QWidget* owner, const QString& section);
// Opens the guide at the section of the window that holds the widget.
bool OpenGuideFor(QWidget* widget);

// F1 in any window of the program opens the guide at that window's section.
// Installed on the application by the main window; it goes with its parent.
class TGuideKey : public QObject {
    Q_OBJECT
public:
    explicit TGuideKey(QObject* parent);
    bool eventFilter(QObject* watched, QEvent* event) override;
};
