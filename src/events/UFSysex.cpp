#include "events/UFSysex.h"

#include "events/EventEditCommands.h"

#include "events/FileButtons.h"
#include "model/EventText.h"
#include "model/HexEntry.h"
#include "model/HexFunc.h"
#include "model/MidiEvent.h"
#include "model/SysExData.h"
#include "services/Lang.h"
#include "services/SysExFiles.h"
#include "services/Xg.h"
#include "ui/ButtonPanel.h"
#include "ui/DialogService.h"
#include "ui/DisplayText.h"
#include "ui/Opener.h"
#include "ui/UiFunc.h"
#include "ui/WindowSettings.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <vector>

TFormSysex* FormSysex = nullptr;

namespace {

const QStringList kSyxFilters = {"System Exclusive Message (*.syx *.SYX)"};

// The message's label as a file name: at most 255 characters, and none of
// the characters that a file name cannot hold.
QString ProposedSyxName(const QString& label)
{
    QString name = label.left(255);
    for (QChar bad : {QChar(':'), QChar('/'), QChar('\\')})
        name.replace(bad, QChar('-'));
    return name;
}

}  // namespace

TFormSysex::TFormSysex(QWidget* owner) : TSmallDialog(owner, "FormSysex")
{
    setWindowTitle(LangQ(336, "System Exclusive Event"));
    auto* menu = new QMenuBar(this);
    QMenu* fileMenu = menu->addMenu(LangQ(1, "File"));
    mExit = fileMenu->addAction(LangQ(7, "Exit"));
    mExit->setObjectName("mExit");
    QMenu* editMenu = menu->addMenu(LangQ(8, "Edit"));
    mOpenSysEx = editMenu->addAction(LangQ(596, "Open SysEx file ..."));
    mOpenSysEx->setObjectName("mOpenSysEx");
    mReloadSysEx = editMenu->addAction(LangQ(597, "Reload SysEx file"));
    mReloadSysEx->setObjectName("mReloadSysEx");

    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    Label1->setTextFormat(Qt::PlainText);
    Label1->setAutoFillBackground(true);
    Label1->setStyleSheet("background-color: #FFFFE1; color: black;");
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName("Edit1");
    filtered_.Watch(Edit1);
    ButtonLoad = NewDialogButton(this, "ButtonLoad", LangQ(337, "Load"));
    ButtonLoad->setEnabled(false);  // until a message is chosen
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName("ListBox1");
    const FILE_BUTTONS file = NewFileButtons(this, LangQ(338, "File *.syx"), "ButtonLoadSyx", "ButtonSaveSyx", Qt::Vertical);
    GroupBox1 = file.Group;
    ButtonLoadSyx = file.Load;
    ButtonSaveSyx = file.Save;

    auto* side = new QVBoxLayout;
    side->addWidget(ButtonLoad);
    side->addStretch(1);
    side->addWidget(GroupBox1);
    auto* middle = new QHBoxLayout;
    middle->addWidget(ListBox1, 1);
    middle->addLayout(side);
    auto* layout = new QVBoxLayout(Client);
    QDialog::layout()->setMenuBar(menu);
    layout->addWidget(Label1);
    layout->addWidget(Edit1);
    layout->addLayout(middle, 1);

    connect(ListBox1, &QListWidget::currentRowChanged, this,
            [this](int row) { ButtonLoad->setEnabled(row >= 0); });
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, &TFormSysex::ButtonLoadClick);
    connect(ButtonLoad, &QPushButton::clicked, this, &TFormSysex::ButtonLoadClick);
    connect(ButtonLoadSyx, &QPushButton::clicked, this, &TFormSysex::ButtonLoadSyxClick);
    connect(ButtonSaveSyx, &QPushButton::clicked, this, &TFormSysex::ButtonSaveSyxClick);
    connect(mExit, &QAction::triggered, this, [this] { done(mrNone); });
    connect(mOpenSysEx, &QAction::triggered, this, &TFormSysex::mOpenSysExClick);
    connect(mReloadSysEx, &QAction::triggered, this, &TFormSysex::FillMessageList);
    ApplyWindowScale(*this);
    FillMessageList();
}

void TFormSysex::PresetEvent(const MIDI_EVENT& event)
{
    Edit1->setText(QString::fromStdString(event.GetDataHex(true)));
    Label1->setText(DisplayText(event.GetValueText()));
}

void TFormSysex::FillMessageList()
{
    TWaitCursor wait;
    std::vector<std::string> names;
    XgData.SysExMessages.GetNames(names);
    ListBox1->clear();
    for (const std::string& name : names)
        ListBox1->addItem(DisplayText(name));
    ButtonLoad->setEnabled(false);
}

bool TFormSysex::eventFilter(QObject* watched, QEvent* event)
{
    // Typing in the entry makes the label's name stale.
    if (watched == Edit1 && event->type() == QEvent::KeyPress)
        Label1->clear();
    return TSmallDialog::eventFilter(watched, event);
}

void TFormSysex::ShowError(const std::string& text)
{
    WindowSettings().ShowErrorMessage(this, text, LangText(366, "Error"));
}

bool TFormSysex::ParseEntry(uint32_t& count)
{
    const std::string entry = Edit1->text().toStdString();
    // A character that is no hex digit (a placeholder letter of a template
    // included) would read as 0: the entry is refused, naming it.
    if (const auto fault = FindHexEntryFault(entry, HexEntrySkip::Blanks)) {
        ShowError(HexTextFaultText(*fault));
        return false;
    }
    const size_t found = ParseHexEntry(entry, HexEntrySkip::Blanks, HexBuffer, kHexBufferSize);
    // Refused here, while the dialog is open: the bytes must fit the event's
    // data block with its length prefix.
    if (found > kHexBufferSize || !DataBlockFits(static_cast<uint32_t>(found))) {
        ShowError(LangText(371, "Too many bytes are entered..."));
        return false;
    }
    if (const auto index = FindNonDataSysExByte(HexBuffer, found)) {
        ShowError(NonDataSysExByteText(HexBuffer, *index));
        return false;
    }
    count = static_cast<uint32_t>(found);
    return true;
}

void TFormSysex::done(int result)
{
    if (result == mrOk) {
        uint32_t count = 0;
        if (!ParseEntry(count))
            return;  // refused: the dialog stays open
        ByteCount = count;
    }
    TSmallDialog::done(result);
}

void TFormSysex::ButtonLoadClick()
{
    const SYSEX_MSG* message = XgData.SysExMessages.Get(ListBox1->currentRow());
    // An entry that did not read shows its text as the file holds it.
    if (message)
        Edit1->setText(DisplayText(message->DataText()));
}

void TFormSysex::ButtonLoadSyxClick()
{
    std::string path;
    if (!AskFileToLoad(this, kSyxFilters, path))
        return;
    Edit1->clear();
    std::vector<uint8_t> body;
    switch (ReadSyxFile(path, body)) {
    case SyxReadResult::CannotRead:
        return;
    case SyxReadResult::NotSysEx:
        ShowError(LangText(367, "Unknown file format..."));
        return;
    case SyxReadResult::TooLong:
        ShowError(LangText(368, "The event is longer than 255 bytes..."));
        return;
    case SyxReadResult::Ok:
        break;
    }
    Edit1->setText(QString::fromStdString(HexJoined(body.data(), body.size(), ",")));
    Label1->setText(DisplayText(SysExComment(body.data(), static_cast<uint32_t>(body.size()))));
}

void TFormSysex::ButtonSaveSyxClick()
{
    // The file holds what OK would store.
    uint32_t count = 0;
    if (!ParseEntry(count))
        return;
    const std::vector<uint8_t> body(HexBuffer, HexBuffer + count);
    std::string path, reason;
    if (AskFileToSave(this, kSyxFilters, ProposedSyxName(Label1->text()), path) && !WriteSyxFile(path, body, &reason))
        ReportFailedSave(this, path, reason);
}

void TFormSysex::mOpenSysExClick()
{
    std::string path, reason;
    switch (ProvideSysExCatalogueFile(path, &reason)) {
    case CatalogueFileResult::Missing:
        ShowError(MissingFileText(SYSEX_MSG_LIST::kFileName));
        return;
    case CatalogueFileResult::CopyFailed:
        ReportFailedSave(this, path, reason);
        return;
    case CatalogueFileResult::Ok:
        break;
    }
    OpenOrTell(this, QUrl::fromLocalFile(QString::fromStdString(path)));
}
