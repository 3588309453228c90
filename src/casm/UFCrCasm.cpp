#include "casm/UFCrCasm.h"

#include "model/NoteFunc.h"
#include "services/CakeIns.h"
#include "services/GmGroups.h"
#include "services/NewCasm.h"
#include "ui/AlphaColors.h"
#include "ui/ButtonPanel.h"
#include "ui/DisplayText.h"
#include "ui/GridCellPainter.h"
#include "ui/GridColumns.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TFormCrCasm* FormCrCasm = nullptr;

namespace {

constexpr int kXgDrumMsb = 127;
constexpr int kMaxPartNameLength = 31;
constexpr int kColumnPercent[TFormCrCasm::kColumns] = {5, 17, 14, 12, 8, 9, 9, 9, 17};

struct DrumKit {
    int Program;
    const char* Name;
};
const DrumKit kDrumKits[] = {{0, "Std.Kit1"},    {1, "Std.Kit2"},     {4, "Hit Kit"},   {8, "Room Kit"},
                             {16, "Rock Kit"},   {24, "Electro Kit"}, {25, "Analog Kit"}, {27, "Dance Kit"},
                             {32, "Jazz Kit"},   {40, "Brush Kit"},   {48, "Classic Kit"}};

const uint8_t kFamilyParts[16] = {cpMelody, cpPhrase, cpPad, cpChord, cpBass,   cpPad,  cpPhrase, cpPhrase,
                                  cpPhrase, cpPhrase, cpMelody, cpPad, cpPad,   cpPhrase, cpPhrase, cpPhrase};
const uint8_t kChannelParts[16] = {cpMelody,  cpUnknown, cpUnknown, cpUnknown, cpUnknown, cpUnknown,
                                   cpUnknown, cpUnknown, cpDrums,   cpDrums,   cpBass,    cpChord,
                                   cpChord,   cpPad,     cpPhrase,  cpPhrase};

}  // namespace

QString XgDrumKitName(int program)
{
    for (const DrumKit& kit : kDrumKits)
        if (kit.Program == program)
            return kit.Name;
    return {};
}

int PartByChannel(int channel)
{
    return channel >= 0 && channel < 16 ? int(kChannelParts[channel]) : int(cpUnknown);
}

int PartByFamily(int family)
{
    return kFamilyParts[family & 0x0F];
}

TFormCrCasm::TFormCrCasm(QWidget* owner, CHANNEL_INFO* channelInfo)
    : TCasmDialog(owner, "FormCrCasm"), ChannelInfo(channelInfo)
{
    setWindowTitle(Lang(216, "Create CASM section..."));
    const char* const english[7] = {"Unknown", "Melody", "Drums", "Bass", "Chord", "Pad", "Phrase"};
    for (int i = 0; i < 7; ++i)
        PartNames[size_t(i)] = Lang(219 + i, english[i]).left(kMaxPartNameLength);

    TGridCellDelegate* delegate = NewStringGrid(this, "StringGrid1", kRows, kColumns, StringGrid1);
    StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (int column : {colBank, colNotes, colRepeat, colMaxRep, colMidNote})
        delegate->Centre[size_t(column)] = true;
    const int headerNumbers[kColumns] = {155, 226, 227, 228, 229, 230, 231, 587, 232};
    const char* const headers[kColumns] = {"Src",   "Bank",   "Instrument", "Group",  "Notes",
                                           "Repeat", "Max.Rep", "Mid.Note",  "ASSIGN"};
    for (int column = 0; column < kColumns; ++column)
        SetCell(0, column, Lang(headerNumbers[column], headers[column]));

    CheckBoxUsed = new QCheckBox(Lang(218, "Only with notes"), this);
    CheckBoxUsed->setObjectName("CheckBoxUsed");
    CheckBoxUsed->setChecked(true);
    ComboBox = new QComboBox(this);
    ComboBox->setObjectName("ComboBox");
    PopupMenuAssign = new QMenu(this);
    PopupMenuAssign->setObjectName("PopupMenuAssign");
    auto* items = new QActionGroup(PopupMenuAssign);
    const char* const itemNames[7] = {"pmUnknown", "pmMelody", "pmDrums", "pmBass", "pmChord", "pmPad", "pmPhrase"};
    for (int part = 0; part < 7; ++part) {
        ComboBox->addItem(PartNames[size_t(part)]);
        QAction* item = PopupMenuAssign->addAction(PartNames[size_t(part)]);
        item->setObjectName(itemNames[part]);
        item->setCheckable(true);
        items->addAction(item);
        PartItems[size_t(part)] = item;
        connect(item, &QAction::triggered, this, [this, part] { pmUnknownClick(part); });
    }
    ButtonOK = NewDialogButton(this, "ButtonOK", Lang(217, "Create CASM"));
    ButtonOK->setDefault(true);
    ButtonCancel = NewResultButton("ButtonCancel", Lang(81, "&Cancel"), mrCancel);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(ButtonOK);
    bottom->addWidget(ButtonCancel);
    bottom->addSpacing(16);
    bottom->addWidget(CheckBoxUsed);
    bottom->addStretch(1);
    bottom->addWidget(ComboBox);
    bottom->addSpacing(16);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(StringGrid1, 1);
    layout->addLayout(bottom);
    resize(700, 460);

    connect(ButtonOK, &QPushButton::clicked, this, &TFormCrCasm::ButtonOKClick);
    connect(CheckBoxUsed, &QCheckBox::clicked, this, &TFormCrCasm::FillGrid);
    connect(ComboBox, &QComboBox::activated, this, [this] { ComboBoxClick(); });
    connect(StringGrid1, &QTableWidget::currentCellChanged, this, [this] { StringGrid1Click(); });
    connect(StringGrid1, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
        MouseRow = row;
        MouseCol = column;
        StringGrid1DblClick();
    });
    connect(PopupMenuAssign, &QMenu::aboutToShow, this, &TFormCrCasm::PopupMenuAssignPopup);
    ScaleWhenAsked();
    FillGrid();
}

QString TFormCrCasm::Cell(int row, int column) const
{
    return GridCellText(*StringGrid1, row, column);
}

void TFormCrCasm::SetCell(int row, int column, const QString& text)
{
    StringGrid1->item(row, column)->setText(text);
}

int TFormCrCasm::PartOf(const QString& text) const
{
    for (int part = 0; part < 7; ++part)
        if (PartNames[size_t(part)] == text)
            return part;
    return cpUnknown;
}

void TFormCrCasm::FormShow()
{
    FillGrid();
    StringGrid1->setCurrentCell(1, 0);
    StringGrid1Click();
    FormResize();
}

void TFormCrCasm::FillGrid()
{
    for (int channel = 0; channel < 16; ++channel)
        FillRow(channel);
}

int TFormCrCasm::FillInstrument(int row, int channel)
{
    const CHANNEL_INFO& info = ChannelInfo[channel];
    int part = cpUnknown;
    if (info.BankMsb == kXgDrumMsb) {
        part = cpDrums;
        SetCell(row, colInstrument, XgDrumKitName(info.Program));
        SetCell(row, colGroup, "DRUM");
    }
    const int bank = info.BankMsb * 128 + info.BankLsb;
    SetCell(row, colBank, QString::number(bank));
    if (part != cpDrums) {
        SetCell(row, colInstrument, DisplayText(CakeIns.GetPatchName(bank, info.Program)));
        SetCell(row, colBank, DisplayText(CakeIns.BankName));
        SetCell(row, colGroup, GmGroupNames[(info.Program / 8) & 0x0F]);
        part = channel == 0 ? cpMelody : PartByFamily(info.Program / 8);
    }
    return part;
}

void TFormCrCasm::FillRow(int channel)
{
    const int row = channel + 1;
    for (int column = 0; column < kColumns; ++column)
        SetCell(row, column, QString());
    SetCell(row, colSrc, QString::number(row));
    const CHANNEL_INFO& info = ChannelInfo[channel];
    if (CheckBoxUsed->isChecked() && info.NoteOns == 0)
        return;
    int part = cpUnknown;
    if (info.Program < 128)
        part = FillInstrument(row, channel);
    else if (info.NoteOns == 0)
        return;
    else
        part = PartByChannel(channel);
    if (info.Program < 128 || info.NoteOns > 0) {
        SetCell(row, colNotes, QString::number(info.NoteOns));
        SetCell(row, colRepeat, QString::number(info.MeanHits));
        SetCell(row, colMaxRep, QString::number(info.MaxHits));
        if (info.MeanNote != 255)
            SetCell(row, colMidNote, QString::fromStdString(NoteName(info.MeanNote)).trimmed());
    }
    if (!Cell(row, colBank).isEmpty() || info.NoteOns > 0)
        SetCell(row, colAssign, PartNames[size_t(part)]);
}

void TFormCrCasm::StringGrid1Click()
{
    const int row = StringGrid1->currentRow();
    if (row < 1)
        return;
    ComboBox->setCurrentIndex(PartOf(Cell(row, colAssign)));
}

void TFormCrCasm::ComboBoxClick()
{
    const int row = StringGrid1->currentRow();
    if (row < 1 || ComboBox->currentIndex() < 0)
        return;
    SetCell(row, colAssign, PartNames[size_t(ComboBox->currentIndex())]);
}

void TFormCrCasm::StringGrid1DblClick()
{
    if (MouseCol != colAssign || MouseRow < 1)
        return;
    PopupMenuAssign->popup(QCursor::pos());
}

void TFormCrCasm::PopupMenuAssignPopup()
{
    const int row = StringGrid1->currentRow();
    if (row >= 1)
        PartItems[size_t(PartOf(Cell(row, colAssign)))]->setChecked(true);
}

void TFormCrCasm::pmUnknownClick(int part)
{
    const int row = StringGrid1->currentRow();
    if (row < 1 || part < 0 || part >= 7)
        return;
    ComboBox->setCurrentIndex(part);
    SetCell(row, colAssign, PartNames[size_t(part)]);
}

void TFormCrCasm::ButtonOKClick()
{
    for (int channel = 0; channel < 16; ++channel) {
        const QString text = Cell(channel + 1, colAssign);
        ChannelInfo[channel].PartType = uint8_t(text.isEmpty() ? cpUnknown : PartOf(text));
    }
    done(mrOk);
}

void TFormCrCasm::FormResize()
{
    // Every column shows its texts whole; the room left is shared out.
    FitColumnsToTexts(*StringGrid1, std::vector<int>(std::begin(kColumnPercent), std::end(kColumnPercent)));
}

void TFormCrCasm::resizeEvent(QResizeEvent* event)
{
    TCasmDialog::resizeEvent(event);
    FormResize();
}
