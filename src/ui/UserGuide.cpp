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
// The small pickers of the CASM editors are not listed: the guide opens at
// its start for them, as Help > Contents of the main window opens it.
const std::pair<const char*, const char*> kSections[] = {
    {"Main", "main"},
    {"FormSelectEvents", "select-events"},
    {"FormSelInsert", "insert-event"},
    // The dialogs that edit one event of a grid, by its kind.
    {"FormKeyAfter", "event-dialogs"},
    {"FormSelCont", "event-dialogs"},
    {"FormPitch", "event-dialogs"},
    {"FormChan", "event-dialogs"},
    {"FormTickPlus", "event-dialogs"},
    {"FormSmtpe", "event-dialogs"},
    {"FormTimeSignature", "event-dialogs"},
    {"FormKeySig", "event-dialogs"},
    {"FormTempo", "event-dialogs"},
    {"FormTexts", "event-dialogs"},
    {"FormSysex", "event-dialogs"},
    {"FormSsi", "event-dialogs"},
    {"FormSelPatch", "event-dialogs"},
    {"FormSelInst", "event-dialogs"},
    {"FormFindInstrument", "event-dialogs"},
    {"FormAbout", "about"},
    {"FormUpgrade", "check-update"},
    {"FormUpgradeLoad", "check-update"},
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
    {"FormEffManager", "xg-effects"},
    {"FormEffectEditor", "effect-editor"},
    {"FormViewDefault", "view-default"},
    {"FormSysExEdit", "sysex-messages"},
    {"FormTableEdit", "value-tables"},
    {"FormXgAdr", "midi-monitor"},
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
    const bool press = event->type() == QEvent::KeyPress;
    if (!press && event->type() != QEvent::ShortcutOverride)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier)
        return false;
    if (!press) {
        // F1 is also the main window's shortcut of Help > Contents, which
        // opens the guide at its start. Taken as a key press instead, it
        // opens the guide at the section of the window the user is in, the
        // main window's own included.
        key->accept();
        return true;
    }
    // The press reaches the window system's window first and then the
    // widget that has the focus: the widget tells which window it is.
    if (!watched->isWidgetType())
        return false;
    OpenGuideFor(static_cast<QWidget*>(watched));
    return true;
}
