#include "casm/UFChordMute.h"

#include "ui/ChosenFile.h"
#include "ui/ButtonPanel.h"
#include "casm/UFChords.h"
#include "casm/UFrChordMute.h"
#include "model/ChordMute.h"
#include "services/ChordMuteFile.h"
#include "services/FastIni.h"
#include "services/Func.h"
#include "services/Lang.h"
#include "services/StyleSave.h"
#include "ui/WindowSettings.h"

#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <string>

TFormChordMute* FormChordMute = nullptr;

namespace {

const char* const kChordMuteSection = "ChordMute";
constexpr int kFirstListCount = 17;
const char* const kChordMuteFileFilter = "Chord Mute files (*.chordmute)";

// The item texts of the two lists: chord type names, where "min " and
// "dim " carry a trailing blank.
QString ListItemText(int type)
{
    const QString name = ChordTypeNames[type];
    return name == "min" || name == "dim" ? name + " " : name;
}

QListWidget* NewChordList(QWidget* parent, const char* name, int firstType)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(name);
    for (int type = firstType; type < firstType + kFirstListCount; ++type) {
        auto* item = new QListWidgetItem(ListItemText(type), list);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(Qt::Unchecked);
    }
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    return list;
}

void ReadBytes(const TFastIniFile& ini, const std::string& prefix, uint8_t* bytes, const uint8_t* defaults)
{
    for (int i = 0; i < 5; ++i)
        bytes[i] = uint8_t(ini.ReadIntegerIn(kChordMuteSection, prefix + "Byte" + std::to_string(i), 0, 255, defaults[i]));
}

void WriteBytes(TFastIniFile& ini, const std::string& prefix, const uint8_t* bytes)
{
    for (int i = 0; i < 5; ++i)
        ini.WriteInteger(kChordMuteSection, prefix + "Byte" + std::to_string(i), bytes[i]);
}

std::string UserPrefix(int group)
{
    return "User" + std::to_string(group + 1);
}

}  // namespace

TFormChordMute::TFormChordMute(QWidget* owner) : TCasmDialog(owner, "FormChordMute")
{
    std::copy(ChordMuteMinDefault, ChordMuteMinDefault + 5, MinValue);
    std::copy(ChordMuteMajDefault, ChordMuteMajDefault + 5, MajValue);
    setWindowTitle(Lang(260, "Chord Mute"));
    CheckListBox1 = NewChordList(this, "CheckListBox1", 0);
    CheckListBox2 = NewChordList(this, "CheckListBox2", kFirstListCount);
    Label1 = new QLabel(Lang(259, "Unchecked chords will be muted..."), this);
    Label1->setObjectName("Label1");
    QWidget* buttons = NewOkCancelPanel(ButtonOK, ButtonCancel);

    auto* lists = new QHBoxLayout;
    lists->addWidget(CheckListBox1);
    lists->addWidget(CheckListBox2);
    auto* left = new QVBoxLayout;
    left->addLayout(lists, 1);
    left->addWidget(Label1);
    auto* right = new QVBoxLayout;
    right->addWidget(BuildPresetButtons());
    right->addWidget(BuildUserGroups());
    right->addStretch(1);
    auto* body = new QHBoxLayout;
    body->addLayout(left, 1);
    body->addLayout(right);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addWidget(buttons);
    BuildMenus();

    for (QListWidget* list : {CheckListBox1, CheckListBox2})
        connect(list, &QListWidget::itemChanged, this, [this] { CheckListBox1ClickCheck(); });
    // The user-group displays keep their designed size whatever the
    // scaling: their cells are painted at fixed pixels.
    ScaleWhenAsked();
}

QWidget* TFormChordMute::BuildPresetButtons()
{
    auto* panel = new QWidget(this);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    SpeedButtonKeyboard = new QToolButton(panel);
    SpeedButtonKeyboard->setObjectName("SpeedButtonKeyboard");
    SpeedButtonKeyboard->setIcon(QIcon(SmallKeyboardPicture()));
    SpeedButtonKeyboard->setIconSize(QSize(30, 15));
    connect(SpeedButtonKeyboard, &QToolButton::clicked, this, [this] { SpeedButtonKeyboardClick(); });
    column->addWidget(SpeedButtonKeyboard);

    auto addPreset = [&](const char* name, int number, const char* english, auto apply) {
        QPushButton* button = NewDialogButton(panel, name, Lang(number, english));
        connect(button, &QPushButton::clicked, this, [this, apply] {
            apply(Value);
            ShowChecks();
        });
        column->addWidget(button);
        return button;
    };
    ButtonCheckAll = addPreset("ButtonCheckAll", 251, "&Check All", [](uint8_t* v) { SetChordMuteAllOn(v); });
    ButtonUncheckAll = addPreset("ButtonUncheckAll", 252, "U&ncheck All", [](uint8_t* v) { ClearChordMuteValue(v); });
    ButtonMinOnly = addPreset("ButtonMinOnly", 253, "M&in Only", [this](uint8_t* v) { std::copy(MinValue, MinValue + 5, v); });
    ButtonMajOnly = addPreset("ButtonMajOnly", 254, "M&aj Only", [this](uint8_t* v) { std::copy(MajValue, MajValue + 5, v); });
    ButtonInvert = addPreset("ButtonInvert", 255, "&Invert", [](uint8_t* v) { InvertChordMute(v); });
    return panel;
}

QWidget* TFormChordMute::BuildUserGroups()
{
    auto* group = new QGroupBox(Lang(256, "User groups"), this);
    group->setObjectName("GroupBoxUser");
    auto* grid = new QGridLayout(group);
    for (int k = 0; k < GroupCount; ++k) {
        auto* load = new QPushButton("<", group);
        load->setObjectName(QString("ButtonLoad%1").arg(k + 1));
        load->setAutoDefault(false);
        load->setFixedWidth(25);
        auto* store = new QPushButton(">", group);
        store->setObjectName(QString("ButtonStore%1").arg(k + 1));
        store->setAutoDefault(false);
        store->setFixedWidth(25);
        auto* display = new TFrameChordMute(group);
        display->setObjectName(QString("FrameChordMute%1").arg(k + 1));
        display->Editable = false;
        display->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(display, &QWidget::customContextMenuRequested, this, [this, k, display](const QPoint& pos) {
            PopupGroup = k;
            FrameMenu->popup(display->mapToGlobal(pos));
        });
        connect(load, &QPushButton::clicked, this, [this, k] {
            std::copy(UserValue[k], UserValue[k] + 5, Value);
            ShowChecks();
        });
        connect(store, &QPushButton::clicked, this, [this, k] {
            std::copy(Value, Value + 5, UserValue[k]);
            ShowUserGroup(k);
        });
        grid->addWidget(load, k, 0);
        grid->addWidget(store, k, 1);
        grid->addWidget(display, k, 2);
        ButtonsLoad[size_t(k)] = load;
        ButtonsStore[size_t(k)] = store;
        FrameChordMutes[size_t(k)] = display;
    }
    return group;
}

void TFormChordMute::BuildMenus()
{
    ListMenu = new QMenu(this);
    mSaveAsMinOnly = ListMenu->addAction(Lang(503, "Save as M&in only"), this,
                                         [this] { std::copy(Value, Value + 5, MinValue); });
    mSaveAsMajOnly = ListMenu->addAction(Lang(504, "Save as M&aj only"), this,
                                         [this] { std::copy(Value, Value + 5, MajValue); });
    ListMenu->addSeparator();
    mSetDefaultPresets = ListMenu->addAction(Lang(505, "Set &default for Min only and Maj only"), this, [this] {
        std::copy(ChordMuteMinDefault, ChordMuteMinDefault + 5, MinValue);
        std::copy(ChordMuteMajDefault, ChordMuteMajDefault + 5, MajValue);
    });
    for (QListWidget* list : {CheckListBox1, CheckListBox2})
        connect(list, &QWidget::customContextMenuRequested, this,
                [this, list](const QPoint& pos) { ListMenu->popup(list->viewport()->mapToGlobal(pos)); });

    FrameMenu = new QMenu(this);
    mSaveToFile = FrameMenu->addAction(Lang(548, "Save to file ..."), this, [this] { SaveUserGroupToFile(PopupGroup); });
    mLoadFromFile =
        FrameMenu->addAction(Lang(549, "Load from file ..."), this, [this] { LoadUserGroupFromFile(PopupGroup); });
}

void TFormChordMute::FormShow()
{
    LoadUserGroups();
    ShowChecks();
    SizeListRows(*CheckListBox1, 4);
    SizeListRows(*CheckListBox2, 4);
}

void TFormChordMute::FormClose()
{
    // The user groups and presets are kept whether the dialog ends with OK
    // or Cancel; only the value depends on OK.
    SaveUserGroups();
}

void TFormChordMute::SetValue(const uint8_t* value)
{
    std::copy(value, value + 5, Value);
    ShowChecks();
}

void TFormChordMute::ShowChecks()
{
    updating_ = true;
    for (int i = 0; i < kFirstListCount; ++i) {
        CheckListBox1->item(i)->setCheckState(ChordMuteBit(Value, i) ? Qt::Checked : Qt::Unchecked);
        CheckListBox2->item(i)->setCheckState(ChordMuteBit(Value, kFirstListCount + i) ? Qt::Checked : Qt::Unchecked);
    }
    updating_ = false;
}

void TFormChordMute::CheckListBox1ClickCheck()
{
    if (updating_)
        return;
    for (int i = 0; i < kFirstListCount; ++i) {
        SetChordMuteBit(Value, i, CheckListBox1->item(i)->checkState() == Qt::Checked);
        SetChordMuteBit(Value, kFirstListCount + i, CheckListBox2->item(i)->checkState() == Qt::Checked);
    }
}

void TFormChordMute::SpeedButtonKeyboardClick()
{
    TFormChords chords(this);
    FormChords = &chords;
    for (int type = 0; type < kChordTypeCount; ++type)
        chords.CheckBoxes[size_t(type)]->setChecked(ChordMuteBit(Value, type));
    if (Dialogs().ExecModal(chords) == mrOk) {
        for (int type = 0; type < kChordTypeCount; ++type)
            SetChordMuteBit(Value, type, chords.CheckBoxes[size_t(type)]->isChecked());
        ShowChecks();
    }
    FormChords = nullptr;
}

void TFormChordMute::ShowUserGroup(int group)
{
    TFrameChordMute* display = FrameChordMutes[size_t(group)];
    std::copy(UserValue[group], UserValue[group] + 5, display->ChordMute.Bytes);
    display->update();
}

void TFormChordMute::LoadUserGroups()
{
    if (SettingsIni) {
        const uint8_t zeros[5] = {};
        for (int k = 0; k < GroupCount; ++k)
            ReadBytes(*SettingsIni, UserPrefix(k), UserValue[k], zeros);
        ReadBytes(*SettingsIni, "Min", MinValue, ChordMuteMinDefault);
        ReadBytes(*SettingsIni, "Maj", MajValue, ChordMuteMajDefault);
    }
    for (int k = 0; k < GroupCount; ++k)
        ShowUserGroup(k);
}

void TFormChordMute::SaveUserGroups() const
{
    if (!SettingsIni)
        return;
    for (int k = 0; k < GroupCount; ++k)
        WriteBytes(*SettingsIni, UserPrefix(k), UserValue[k]);
    WriteBytes(*SettingsIni, "Min", MinValue);
    WriteBytes(*SettingsIni, "Maj", MajValue);
}

void TFormChordMute::SaveUserGroupToFile(int group)
{
    TFileDialogRequest request;
    request.Filters = {kChordMuteFileFilter};
    request.MustExist = false;
    if (!Dialogs().SaveFile(this, request))
        return;
    const std::string path = WithDefaultExtension(request.FileName, "chordmute");
    std::string reason;
    if (!SaveChordMuteFile(path, UserValue[group], &reason))
        WindowSettings().ShowErrorMessage(this, SaveFailedText(path, reason), LangText(366, "Error"));
}

void TFormChordMute::LoadUserGroupFromFile(int group)
{
    TFileDialogRequest request;
    request.Filters = {kChordMuteFileFilter};
    if (!Dialogs().OpenFile(this, request))
        return;
    if (LoadChordMuteFile(request.FileName.toStdString(), UserValue[group]))
        ShowUserGroup(group);
}
