#include "events/PickerControls.h"

#include "events/Audition.h"
#include "services/FastIni.h"
#include "services/Func.h"
#include "services/Lang.h"
#include "ui/WindowSettings.h"

#include <QAbstractButton>
#include <QAction>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>

namespace {
const char* const kPlayOnSelectKey = "PlayOnSelect";
constexpr int kButtonGap = 32;
}  // namespace

QAction* AddPlayOnSelect(QWidget& window, QListWidget& list)
{
    auto* item = new QAction(&window);
    item->setObjectName("pmPlayOnSelect");
    item->setCheckable(true);
    list.setContextMenuPolicy(Qt::ActionsContextMenu);
    list.addAction(item);
    // The item is checkable: Qt has toggled it before this runs.
    QObject::connect(item, &QAction::triggered, &window, [&window, item] {
        if (SettingsIni)
            SettingsIni->WriteBool(window.objectName().toStdString(), kPlayOnSelectKey, item->isChecked());
    });
    return item;
}

void PreparePlayControls(const QWidget& window, QAbstractButton& play, QAction& playOnSelect)
{
    playOnSelect.setText(QString::fromStdString(LangText(727, "Play on select ...")));
    if (WindowSettings().MidiOutDevice() < 0) {
        play.setEnabled(false);
        play.setToolTip(QString::fromStdString(LangText(726, "Please select MIDIOUT device...")));
    }
    if (SettingsIni)
        playOnSelect.setChecked(SettingsIni->ReadBool(window.objectName().toStdString(), kPlayOnSelectKey, false));
}

bool MayAuditionOnSelect(int program, const TAudition& audition, const QAction& playOnSelect)
{
    return program >= 0 && !audition.Sounding() && playOnSelect.isChecked() &&
           WindowSettings().MidiOutDevice() >= 0;
}

void ConnectPickList(QListWidget& list, std::function<void()> click, std::function<void()> doubleClick)
{
    QObject::connect(&list, &QListWidget::itemClicked, &list, [click] { click(); });
    QObject::connect(&list, &QListWidget::currentRowChanged, &list, [&list, click] {
        if (list.hasFocus())  // the keyboard moved the selection
            click();
    });
    QObject::connect(&list, &QListWidget::itemDoubleClicked, &list, [doubleClick] { doubleClick(); });
}

QHBoxLayout* CentredButtonRow(QPushButton& ok, QPushButton& cancel)
{
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(&ok);
    row->addSpacing(kButtonGap);
    row->addWidget(&cancel);
    row->addStretch(1);
    return row;
}
