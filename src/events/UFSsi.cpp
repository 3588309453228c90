#include "events/UFSsi.h"

#include "events/EventEditCommands.h"
#include "events/FileButtons.h"
#include "model/HexEntry.h"
#include "model/HexFunc.h"
#include "services/Lang.h"
#include "services/SysExFiles.h"
#include "ui/DialogService.h"
#include "ui/WindowSettings.h"

#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <vector>

TFormSsi* FormSsi = nullptr;

namespace {

const QStringList kSsiFilters = {"Sequencer specific information (*.ssi *.SSI)"};

}  // namespace

TFormSsi::TFormSsi(QWidget* owner) : TSmallDialog(owner, "FormSsi")
{
    setWindowTitle(LangQ(369, "Sequencer specific information"));
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName("Memo1");
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setBold(true);
    Memo1->setFont(font);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    const FILE_BUTTONS file = NewFileButtons(this, LangQ(370, "File *.ssi"), "ButtonLoad", "ButtonSave", Qt::Horizontal);
    GroupBox1 = file.Group;
    ButtonLoad = file.Load;
    ButtonSave = file.Save;

    auto* layout = new QVBoxLayout(Client);
    layout->addWidget(Memo1, 1);
    layout->addWidget(GroupBox1);

    connect(ButtonLoad, &QPushButton::clicked, this, &TFormSsi::ButtonLoadClick);
    connect(ButtonSave, &QPushButton::clicked, this, &TFormSsi::ButtonSaveClick);
    ApplyWindowScale(*this);
}

void TFormSsi::PresetData(const uint8_t* bytes, size_t count)
{
    Memo1->clear();
    AddHexLines(bytes, count);
    setWindowTitle(windowTitle() + QString(" (%1 ").arg(count) + LangQ(372, "Bytes") + ")");
}

void TFormSsi::AddHexLine(const uint8_t* bytes, size_t count)
{
    Memo1->appendPlainText(QString::fromStdString(HexMemoLine(bytes, count)));
}

void TFormSsi::AddHexLines(const uint8_t* bytes, size_t count)
{
    for (const std::string& line : HexMemoLines(bytes, count))
        Memo1->appendPlainText(QString::fromStdString(line));
}

void TFormSsi::ShowError(const std::string& text)
{
    WindowSettings().ShowErrorMessage(this, text, LangText(366, "Error"));
}

bool TFormSsi::ParseText()
{
    const std::string text = Memo1->toPlainText().toStdString();
    // A character that is no hex digit would read as 0.
    if (const auto fault = FindHexEntryFault(text, HexEntrySkip::Whitespace)) {
        ByteCount = 0;
        ShowError(HexTextFaultText(*fault));
        return false;
    }
    const size_t found = ParseHexEntry(text, HexEntrySkip::Whitespace, HexBuffer, kHexBufferSize);
    // The bytes become the event's data block, whose length prefix shares
    // the reader's 4,096 bytes with them.
    if (found > kHexBufferSize || !DataBlockFits(static_cast<uint32_t>(found))) {
        ByteCount = 0;
        ShowError(LangText(371, "Too many bytes are entered..."));
        return false;
    }
    ByteCount = static_cast<uint32_t>(found);
    return true;
}

void TFormSsi::done(int result)
{
    // A refused entry keeps the dialog open: closing would hand the caller
    // no bytes and wipe the event's data.
    if (result == mrOk && !ParseText())
        return;
    TSmallDialog::done(result);
}

void TFormSsi::ButtonLoadClick()
{
    std::string path;
    if (!AskFileToLoad(this, kSsiFilters, path))
        return;
    Memo1->clear();
    std::vector<uint8_t> bytes;
    switch (ReadSsiFile(path, bytes)) {
    case SsiReadResult::CannotOpen:
        return;
    case SsiReadResult::Unreadable:
        ShowError(LangText(92, "Unable to read from file...") + "\n" + path);
        return;
    case SsiReadResult::Ok:
        break;
    }
    // A file the event cannot hold is not loaded at all: OK would only
    // refuse it, and a cut would lose its end unseen.
    if (!DataBlockFits(static_cast<uint32_t>(bytes.size()))) {
        ShowError(LangText(371, "Too many bytes are entered..."));
        return;
    }
    AddHexLines(bytes.data(), bytes.size());
}

void TFormSsi::ButtonSaveClick()
{
    if (!ParseText() || ByteCount == 0)
        return;  // refused, or nothing to write
    const std::vector<uint8_t> bytes(HexBuffer, HexBuffer + ByteCount);
    std::string path, reason;
    if (AskFileToSave(this, kSsiFilters, {}, path) && !WriteSsiFile(path, bytes, &reason))
        ReportFailedSave(this, path, reason);
}
