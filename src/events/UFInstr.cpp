#include "events/UFInstr.h"

#include "events/UFSelInst.h"
#include "events/UFSelPatch.h"
#include "services/CakeIns.h"
#include "services/File.h"
#include "services/Func.h"
#include "services/Lang.h"
#include "ui/AlphaColors.h"
#include "ui/DialogService.h"
#include "ui/DisplayText.h"
#include "ui/FormPersist.h"
#include "ui/GridCellPainter.h"
#include "ui/GridColumns.h"
#include "ui/InstrumHost.h"
#include "ui/WindowSettings.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TFormInstrum* FormInstrum = nullptr;

namespace {

constexpr int kDrumBank = 16256;  // MSB 127
constexpr int kSfxBanks[] = {16128, 8192};  // MSB 126 and 64
constexpr int kMaxBank = 16383;
// The records are filled for the events before the first section.
const char* const kStartSection = "SFF1";

enum Column { colChan, colBank, colBankName, colGroup, colPatch };

bool IsProgramChange(const MIDI_EVENT& event)
{
    return (event.Status & 0xF0) == 0xC0;
}

}  // namespace

std::string InstrumentGroup(int bank, int program)
{
    if (bank == kDrumBank)
        return "DRUMS";
    for (int sfx : kSfxBanks)
        if (bank == sfx)
            return "SFX";
    return GmGroupNames[(program / 8) & 0x0F];
}

TFormInstrum::TFormInstrum(QWidget* owner, CHANNEL_INFO* channelInfo, MIDI_EVENT_LIST* eventList, TInstrumHost* host)
    : QDialog(owner), EventList(eventList), ChannelInfo(channelInfo), Host(host)
{
    setObjectName("FormInstrum");
    ComboBox = new QComboBox(this);
    ComboBox->setObjectName("ComboBox");
    TGridCellDelegate* delegate = NewStringGrid(this, "StringGrid1", kRows, kColumns, StringGrid1);
    StringGrid1->setMinimumSize(520, 300);
    delegate->Centre[colBank] = true;
    ButtonIns = new QPushButton(this);
    ButtonIns->setObjectName("ButtonIns");
    ButtonChange = new QPushButton(this);
    ButtonChange->setObjectName("ButtonChange");
    ButtonChange->setDefault(true);
    ButtonChange->setEnabled(false);
    ButtonClose = new QPushButton(this);
    ButtonClose->setObjectName("ButtonClose");

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ButtonIns);
    buttons->addStretch(1);
    buttons->addWidget(ButtonChange);
    buttons->addWidget(ButtonClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ComboBox);
    layout->addWidget(StringGrid1, 1);
    layout->addLayout(buttons);

    connect(ComboBox, &QComboBox::activated, this, [this] { ComboBoxClick(); });
    connect(StringGrid1, &QTableWidget::currentCellChanged, this, [this] { StringGrid1Click(); });
    connect(StringGrid1, &QTableWidget::cellDoubleClicked, this, [this] { ButtonChangeClick(); });
    connect(ButtonChange, &QPushButton::clicked, this, &TFormInstrum::ButtonChangeClick);
    connect(ButtonIns, &QPushButton::clicked, this, &TFormInstrum::ButtonInsClick);
    connect(ButtonClose, &QPushButton::clicked, this, [this] { done(mrCancel); });

    ApplyWindowScale(*this);
    setWindowTitle(QString::fromStdString(LangText(282, "Style Instruments")));
    ButtonIns->setText(QString::fromStdString(LangText(284, "&Ins File")));
    ButtonChange->setText(QString::fromStdString(LangText(283, "C&hange")));
    ButtonClose->setText(QString::fromStdString(LangText(399, "&Close")));
    StringGrid1->verticalHeader()->setDefaultSectionSize(QFontMetrics(StringGrid1->font()).height() + 8);
    EventList->GetSectionChannelInfo(ChannelInfo, kStartSection);

    SetCell(0, colChan, QString::fromStdString(LangText(72, "Chan")));
    SetCell(0, colBank, QString::fromStdString(LangText(226, "Bank")));
    SetCell(0, colBankName, QString::fromStdString(LangText(285, "Bank Name")));
    SetCell(0, colGroup, QString::fromStdString(LangText(228, "Group")));
    for (int row = 1; row < kRows; ++row)
        SetCell(row, colChan, QString::number(row));
    FillGrid();
}

QString TFormInstrum::Cell(int row, int column) const
{
    return GridCellText(*StringGrid1, row, column);
}

void TFormInstrum::SetCell(int row, int column, const QString& text)
{
    StringGrid1->item(row, column)->setText(text);
}

void TFormInstrum::FillGrid()
{
    const std::string insFile = WindowSettings().InsFile();
    const QString source = insFile.empty() ? "GM" : QFileInfo(QString::fromStdString(insFile)).fileName();
    SetCell(0, colPatch, QString::fromStdString(LangText(286, "Patch")) + " " + source);
    for (int channel = 0; channel < 16; ++channel) {
        const int row = channel + 1;
        for (int column = colBank; column <= colPatch; ++column)
            SetCell(row, column, QString());
        const CHANNEL_INFO& info = ChannelInfo[channel];
        if (!info.Used)
            continue;
        const int bank = info.BankMsb * 128 + info.BankLsb;
        SetCell(row, colBank, QString::number(bank));
        if (info.Program >= 128)
            continue;
        SetCell(row, colGroup, QString::fromStdString(InstrumentGroup(bank, info.Program)));
        SetCell(row, colPatch, DisplayText(CakeIns.GetPatchName(bank, info.Program)));
        // Without a file the reader keeps the bank of an earlier look-up.
        if (!CakeIns.FileName.empty())
            SetCell(row, colBankName, DisplayText(CakeIns.BankName));
    }
    FormResize();
}

void TFormInstrum::ComboBoxClick()
{
    // Without a section the records stay those of the start of the list,
    // read again: a change may have moved the events they point at.
    const bool section = ComboBox->isVisibleTo(this) && ComboBox->currentIndex() >= 0;
    EventList->GetSectionChannelInfo(ChannelInfo,
                                     section ? ComboBox->currentText().toStdString() : std::string(kStartSection));
    FillGrid();
}

void TFormInstrum::StringGrid1Click()
{
    const int row = StringGrid1->currentRow();
    const bool used = row >= 1 && row < kRows && ChannelInfo[row - 1].Used;
    ButtonChange->setEnabled(used);
    if (used && Host) {
        const CHANNEL_INFO& info = ChannelInfo[row - 1];
        Host->SetEventGridRow(info.Program < 128 ? int(info.ProgramIndex) : 0);
    }
}

MIDI_EVENT* TFormInstrum::ProgramEventOfRow(int row, int& index) const
{
    const CHANNEL_INFO& info = ChannelInfo[row - 1];
    if (info.Program >= 128)
        return nullptr;
    index = int(info.ProgramIndex);
    MIDI_EVENT* event = EventList->Get(index);
    if (!event || !IsProgramChange(*event) || event->Channel() != row - 1)
        return nullptr;
    return event;
}

void TFormInstrum::ButtonChangeClick()
{
    const int row = StringGrid1->currentRow();
    if (row < 1 || row >= kRows || !ChannelInfo[row - 1].Used)
        return;
    int index = -1;
    MIDI_EVENT* event = ProgramEventOfRow(row, index);
    if (Host && index >= 0)
        Host->SetEventGridRow(index);
    if (!event)
        return;
    const CHANNEL_INFO info = ChannelInfo[row - 1];
    if (!WindowSettings().InsFile().empty())
        ChangeWithInstrumentFile(*event, index, info);
    else
        ChangeWithGeneralMidi(*event, info);
    ComboBoxClick();
}

void TFormInstrum::ChangeWithInstrumentFile(MIDI_EVENT& event, int index, const CHANNEL_INFO& info)
{
    auto* picker = new TFormSelInst(this);
    FormSelInst = picker;
    const int oldBank = info.BankMsb * 128 + info.BankLsb;
    picker->Program = event.Data1;
    picker->Bank = oldBank;
    if (Dialogs().ExecModal(*picker) == mrOk) {
        // A picker left without a bank or program changes nothing of it.
        const bool bankChanged = picker->Bank != oldBank && picker->Bank >= 0 && picker->Bank <= kMaxBank;
        if (bankChanged)
            EventList->SetBank(index, static_cast<uint16_t>(picker->Bank));
        const int program = picker->Program & 0xFF;
        if (picker->Program >= 0 && program < 128 && program != event.Data1) {
            event.SetProgram(static_cast<uint8_t>(program));
            if (Host)
                Host->RefreshCurrentRow();
        }
        if (bankChanged && Host)
            Host->RefreshEventGrid();
    }
    delete picker;
    FormSelInst = nullptr;
}

void TFormInstrum::ChangeWithGeneralMidi(MIDI_EVENT& event, const CHANNEL_INFO& info)
{
    auto* picker = new TFormSelPatch(this);
    FormSelPatch = picker;
    picker->Program = info.Program;
    if (Dialogs().ExecModal(*picker) == mrOk && picker->Program >= 0 && picker->Program < 128) {
        event.SetProgram(static_cast<uint8_t>(picker->Program));
        if (Host)
            Host->RefreshCurrentRow();
    }
    delete picker;
    FormSelPatch = nullptr;
}

void TFormInstrum::ButtonInsClick()
{
    TFileDialogRequest request;
    request.Title = QString::fromStdString(LangText(287, "Select Cakewalk instruments file ..."));
    request.Folder = QString::fromStdString(GetExeFolder());
    request.Filters = {"Cakewalk instruments (*.ins)"};
    request.MustExist = true;
    if (!Dialogs().OpenFile(this, request))
        return;
    const std::string fileName = request.FileName.toStdString();
    if (!FileExists(fileName))
        return;
    WindowSettings().SetInsFile(fileName);
    CakeIns.FileName = fileName;
    FillGrid();
}

void TFormInstrum::FormResize()
{
    // Channel, bank and group as wide as their texts; bank and instrument
    // names whole, sharing what is left.
    std::vector<int> shares(size_t(StringGrid1->model()->columnCount()), 0);
    shares[colBankName] = shares[colPatch] = 50;
    FitColumnsToTexts(*StringGrid1, shares);
}

void TFormInstrum::showEvent(QShowEvent* event)
{
    LoadFormPos(*this);
    QDialog::showEvent(event);
    FormResize();
}

void TFormInstrum::done(int result)
{
    SaveFormPos(*this);
    QDialog::done(result);
}

void TFormInstrum::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    FormResize();
}
