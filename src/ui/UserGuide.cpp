#include "ui/UserGuide.h"

#include "services/Func.h"
#include "services/Lang.h"
#include "ui/Opener.h"
#include "ui/UiFunc.h"
#include "ui/WindowSettings.h"

#include <QEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <utility>

namespace {

std::string guideFile;  // empty: the one beside the program

// Window kind (WindowKindName) and the anchor of its section in the guide.
// Small dialogs that belong to a window's task (event values, CASM pickers)
// are not listed: the guide opens at its start for them, as Help > Contents
// of the main window opens it.
const std::pair<const char*, const char*> kSections[] = {
    {"FormStyleStruct", "structure"},
    {"FormBrevanto", "casm-table"},
    {"FormBrevanto2", "casm-frames"},
    {"FormCasmOrder", "casm-table"},
    {"FormCasmConstructor", "casm-constructor"},
    {"FormBinCasm", "casm-hex"},
    {"FormCompare", "casm-hex"},
    {"FormEdBin", "casm-table"},
    {"FormCrCasm", "create-casm"},
    {"FormMidiEditor", "event-list"},
    {"FormMMPlayer", "player"},
    {"FormInstrum", "instruments"},
    {"FormTestMidiIn", "midi-monitor"},
    {"FormXg", "xg-effects"},
    {"FormSysExMsg", "sysex-messages"},
    {"FormEffectEditor", "effect-editor"},
    {"FormSelXgTable", "value-tables"},
    {"FormSetup", "options"},
    {"FormMdbEditor", "mdb-editor"},
    {"FormTextSearch", "text-search"},
    {"FormNotesCheck", "note-check"},
    {"FormTranspose", "transpose"},
    {"FormControllers", "controllers"},
    {"FormExport", "export"},
    {"FormImport", "export"},
};

}  // namespace

std::string GuideFile()
{
    return guideFile.empty() ? GetExeFolder() + "Brevanto.html" : guideFile;
}

void SetGuideFile(const std::string& path)
{
    guideFile = path;
}

QString WindowKindName(const QWidget* window)
{
    if (!window)
        return {};
    if (window->objectName().startsWith("Form") || window->objectName() == "Main")
        return window->objectName();
    QString name = QString::fromLatin1(window->metaObject()->className());
    if (name.startsWith('T'))
        name.remove(0, 1);
    return name;
}

QString GuideSectionOf(const QWidget* window)
{
    const QString kind = WindowKindName(window);
    for (const auto& [name, anchor] : kSections)
        if (kind == QLatin1String(name))
            return QString::fromLatin1(anchor);
    return {};
}

QStringList GuideSections()
{
    QStringList anchors;
    for (const auto& entry : kSections)
        if (!anchors.contains(QLatin1String(entry.second)))
            anchors << QString::fromLatin1(entry.second);
    return anchors;
}

bool OpenGuide(QWidget* owner, const QString& section)
{
    const std::string file = GuideFile();
    const QFileInfo guide(QString::fromStdString(file));
    if (!guide.isFile()) {
        WindowSettings().ShowErrorMessage(owner, LangText(103, "Unable to open the file...") + "\n" + file,
                                          LangText(366, "Error"));
        return false;
    }
    QUrl url = QUrl::fromLocalFile(guide.absoluteFilePath());
    if (!section.isEmpty())
        url.setFragment(section);
    return OpenOrTell(owner, url);
}

bool OpenGuideFor(QWidget* widget)
{
    QWidget* window = widget ? widget->window() : nullptr;
    return OpenGuide(window, GuideSectionOf(window));
}

TGuideKey::TGuideKey(QObject* parent) : QObject(parent) {}

bool TGuideKey::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier)
        return false;
    OpenGuideFor(static_cast<QWidget*>(watched));
    return true;
}
