#include "casm/UFEdBin.h"

#include "casm/ShownAs.h"
#include "ui/ChosenFile.h"
#include "casm/UFLoadOptions.h"
#include "model/ChunkIO.h"
#include "model/CtabRowFiles.h"
#include "model/HexFunc.h"
#include "services/FastIni.h"
#include "services/Func.h"
#include "services/Lang.h"
#include "ui/AlphaColors.h"
#include "ui/DisplayText.h"
#include "ui/FormPersist.h"
#include "ui/GridCellPainter.h"
#include "ui/RadioGroup.h"
#include "ui/WindowSettings.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

TFormEdBin* FormEdBin = nullptr;

namespace {

const char* const kFormatSection = "BinaryEdit";
const char* const kColumnsSection = "EdBinStringGrid";
const char* const kCtabFilter = "ctab files (*.ctab)";
constexpr int kFirstSpecialRow = 21;  // the row of Ctab byte 27

// Grid rows 3..20 and on hold Ctab byte row + 6.
constexpr int kByteOfRow = 6;

struct FieldLabel {
    int Number;
    const char* English;
    const char* Suffix;
};

// Column 0 of grid rows 1..20.
constexpr FieldLabel kFieldLabels[20] = {
    {155, "Src", ""},   {156, "Name", ""},  {157, "Dst", ""},   {383, "ReadOnly", ""}, {166, "NMute", "1"},
    {166, "NMute", "0"}, {167, "CMute", "4"}, {167, "CMute", "3"}, {167, "CMute", "2"}, {167, "CMute", "1"},
    {167, "CMute", "0"}, {158, "C.R.", ""}, {159, "C.T.", ""},  {160, "NTR", ""},      {161, "NTT", ""},
    {162, "H.K.", ""},  {163, "L.L.", ""},  {164, "H.L.", ""},  {165, "RTR", ""},      {441, "Special features", ""}};

int ClampedLength(int length)
{
    return std::clamp(length, kCtabMinLength, kCtabMaxLength);
}

// The name bytes up to the first zero byte, read as the other CASM
// windows read them.
QString NameCellText(const CTAB& row)
{
    const char* name = reinterpret_cast<const char*>(row.Bytes + ctName);
    return StyleRecordText(std::string_view(name, strnlen(name, kCtabNameLength)));
}

// The first 8 characters as the other CASM windows store them, padded with
// blanks.
void StoreNameCell(CTAB& row, const QString& text)
{
    std::string name = StyleRecordBytes(text, kCtabNameLength);
    name.resize(kCtabNameLength, ' ');
    std::copy(name.begin(), name.end(), row.Bytes + ctName);
}

}  // namespace

TFormEdBin::TFormEdBin(QWidget* owner) : TCasmDialog(owner, "FormEdBin")
{
    setWindowTitle(Lang(234, "CASM byte editor"));
    MainMenu1 = new QMenuBar(this);
    QMenu* file = MainMenu1->addMenu(Lang(1, "File"));
    mOpen = file->addAction(Lang(2, "Open ..."), this, &TFormEdBin::OpenClick);
    mSaveas = file->addAction(Lang(3, "Save as ..."), this, &TFormEdBin::SaveAsClick);
    file->addSeparator();
    mExit = file->addAction(Lang(7, "Exit"), this, [this] { done(mrCancel); });
    QMenu* edit = MainMenu1->addMenu(Lang(8, "Edit"));
    mCtabSize = edit->addAction(Lang(456, "Ctab size") + " ...", this, &TFormEdBin::CtabSizeClick);

    TGridCellDelegate* delegate = NewStringGrid(this, "StringGrid1", 21, 2, StringGrid1);
    delegate->Centre[1] = true;
    StringGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                 QAbstractItemView::AnyKeyPressed);
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    StringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    StringGrid1->setColumnWidth(0, 200);
    StringGrid1->setColumnWidth(1, 225);
    StringGrid1->verticalHeader()->setDefaultSectionSize(
        QFontMetrics(StringGrid1->font()).boundingRect("Yy").height() + 4);
    if (SettingsIni && SettingsIni->SectionExists(kColumnsSection))
        LoadGridColumns(*SettingsIni, kColumnsSection, *StringGrid1);

    RadioGroupFormat = new TRadioGroup(QString(), {Lang(235, "Dec"), Lang(236, "Hex")}, this, 2);
    RadioGroupFormat->setObjectName("RadioGroupFormat");
    hexShown_ = SettingsIni && (SettingsIni->ReadInteger(kFormatSection, "DecHex", 0) & 1);
    RadioGroupFormat->SetItemIndex(hexShown_ ? 1 : 0);
    connect(RadioGroupFormat, &TRadioGroup::Clicked, this, &TFormEdBin::FormatClicked);

    QWidget* buttons = NewOkCancelPanel(ButtonOK, ButtonCancel);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName("StatusBar1");
    StatusBar1->setSizeGripEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setMenuBar(MainMenu1);
    layout->addWidget(StringGrid1, 1);
    layout->addWidget(RadioGroupFormat);
    layout->addWidget(buttons);
    layout->addWidget(StatusBar1);
    resize(456, 535);
    ScaleWhenAsked();
}

// ---------------------------------------------------------------- grid

int TFormEdBin::GridLength() const
{
    return StringGrid1->rowCount() + kByteOfRow;
}

QString TFormEdBin::Cell(int row) const
{
    return GridCellText(*StringGrid1, row, 1);
}

void TFormEdBin::SetCell(int row, const QString& text)
{
    for (int column = 0; column < 2; ++column)
        if (!StringGrid1->item(row, column)) {
            auto* item = new QTableWidgetItem;
            if (column == 0)
                item->setFlags(Qt::ItemIsEnabled);
            StringGrid1->setItem(row, column, item);
        }
    StringGrid1->item(row, 1)->setText(text);
}

QString TFormEdBin::FormatValue(uint8_t value) const
{
    return hexShown_ ? QString::asprintf("%02X", value) : QString::asprintf("%03d", value);
}

std::optional<uint8_t> TFormEdBin::ParseValue(const QString& text) const
{
    return ParseByteText(text.toStdString(), hexShown_);
}

void TFormEdBin::FillGrid()
{
    const int length = ClampedLength(Row.Length());
    StringGrid1->setRowCount(length - kByteOfRow);
    SetCell(1, FormatValue(Row.Bytes[ctSrc]));
    shownName_ = NameCellText(Row);
    SetCell(2, shownName_);
    for (int row = 3; row < StringGrid1->rowCount(); ++row)
        SetCell(row, FormatValue(Row.Bytes[row + kByteOfRow]));
    StatusBar1->showMessage(Lang(454, "Ctab length:") + " " + QString::number(length));
    SetLabels();
}

void TFormEdBin::SetLabels()
{
    StringGrid1->item(0, 0)->setText(Lang(237, "Field"));
    StringGrid1->item(0, 1)->setText(Lang(238, "Value"));
    for (int row = 1; row <= 20; ++row) {
        const FieldLabel& label = kFieldLabels[row - 1];
        StringGrid1->item(row, 0)->setText(Lang(label.Number, label.English) + label.Suffix);
    }
    static const char* const kSf1Labels[4] = {"unkn27", "unkn28", "Instrument", "Volume"};
    const bool sf1 = Row.Bytes[26] == 1 && GridLength() == 31;
    for (int row = kFirstSpecialRow; row < StringGrid1->rowCount(); ++row) {
        const int k = row - kFirstSpecialRow;
        const QString english = QString("unkn%1").arg(27 + k);
        StringGrid1->item(row, 0)->setText(
            sf1 ? Lang(450 + k, kSf1Labels[k]) : Lang(442 + k, english.toLatin1().constData()));
    }
}

bool TFormEdBin::ReadGrid()
{
    // Every byte cell is read before any is stored: a cell that is no byte
    // of the format shown ("300", "-1", "1G") would store another byte, so
    // it is named and the row keeps all its bytes.
    const int length = ClampedLength(GridLength());
    std::vector<std::pair<int, uint8_t>> bytes;  // (Ctab byte, value)
    for (int row = 1; row < StringGrid1->rowCount() && row + kByteOfRow < length; ++row) {
        if (row == 2)
            continue;  // the name
        const std::optional<uint8_t> value = ParseValue(Cell(row));
        if (!value) {
            const QTableWidgetItem* label = StringGrid1->item(row, 0);
            WindowSettings().ShowErrorMessage(
                this, TypedByteFaultText(label ? label->text().toStdString() : std::string(),
                                         Cell(row).toStdString(), hexShown_),
                LangText(366, "Error"));
            StringGrid1->setCurrentCell(row, 1);
            return false;
        }
        bytes.emplace_back(row == 1 ? int(ctSrc) : row + kByteOfRow, *value);
    }
    for (const auto& [byte, value] : bytes)
        Row.Bytes[byte] = value;
    // A name left as it was shown keeps its bytes, blanks and odd bytes too.
    if (Cell(2) != shownName_)
        StoreNameCell(Row, Cell(2));
    Row.Bytes[ctLength] = uint8_t(length);
    shownName_ = NameCellText(Row);
    SetCell(2, shownName_);
    return true;
}

void TFormEdBin::FormatClicked(int index)
{
    // A cell that does not read keeps the format it was typed in.
    if (!ReadGrid()) {
        RadioGroupFormat->SetItemIndex(hexShown_ ? 1 : 0);
        return;
    }
    hexShown_ = index == 1;
    FillGrid();
}

// ---------------------------------------------------------------- commands

void TFormEdBin::CtabSizeClick()
{
    if (!ReadGrid())
        return;
    std::string text = std::to_string(GridLength());
    const std::string range = " (" + std::to_string(kCtabMinLength) + "..." + std::to_string(kCtabMaxLength) + ")";
    if (!WindowSettings().InputText(this, "Ctab", LangText(457, "Enter Ctab size") + range, text))
        return;
    // "1G" would read as 1: named, the length stays.
    if (!NumberTextReadsAsTyped(text, false)) {
        WindowSettings().ShowErrorMessage(this, LangText(456, "Ctab size") + ": " + NotANumberText(text, false),
                                          LangText(366, "Error"));
        return;
    }
    const int length = TextToInt(text);
    if (!IsCtabLength(length))
        return;
    Row.Bytes[ctLength] = uint8_t(length);
    FillGrid();
}

void TFormEdBin::ShowError(const std::string& text, const std::string& fileName)
{
    WindowSettings().ShowErrorMessage(this, text + "\n" + fileName, LangText(366, "Error"));
}

void TFormEdBin::SaveAsClick()
{
    TFileDialogRequest request;
    request.Filters = {kCtabFilter};
    request.AskOverwrite = false;
    if (!Dialogs().SaveFile(this, request) || !ReadGrid())
        return;
    const std::string fileName = WithDefaultExtension(request.FileName, "ctab");
    // A store that was never loaded: the file is replaced whole, keeping no
    // key of an older file.
    TFastIniFile ini(fileName, true);
    TIniSection& section = ini.GetOrAddSection(kCtabTextSection);
    for (const auto& [key, value] : CtabTextKeys(Row))
        section.WriteString(key, value);
    if (!ini.UpdateFile())
        ShowError(LangText(100, "Unable to create the file"), fileName);
    ini.Modified = false;
}

void TFormEdBin::OpenClick()
{
    TFileDialogRequest request;
    request.Filters = {kCtabFilter};
    request.MustExist = true;
    if (!Dialogs().OpenFile(this, request))
        return;
    const std::string fileName = request.FileName.toStdString();
    std::vector<uint8_t> content;
    if (!ReadFileBytes(fileName, content)) {
        ShowError(LangText(103, "Unable to open the file..."), fileName);
        return;
    }
    if (!IsTextContent(content)) {
        ShowError("This is a Ctab row file (.Ctab), not a ctab text file...", fileName);
        return;
    }
    TFastIniFile ini(fileName);
    {
        TFormLoadOptions options(this);
        TShownAs<TFormLoadOptions> shown(FormLoadOptions, options);
        if (Dialogs().ExecModal(options) != mrOk)
            return;
    }
    if (const TIniSection* section = ini.FindSection(kCtabTextSection)) {
        const std::optional<CtabKeyFault> fault = ReadCtabTextKeys(
            Row, StoredCtabLoadFields(),
            [section](const std::string& key, const std::string& value) { return section->ReadString(key, value); });
        // A value that is no byte would be loaded as another: nothing is.
        if (fault) {
            ShowError("Nothing was loaded. " + CtabKeyFaultText(*fault), fileName);
            return;
        }
    }
    FillGrid();
}

// ---------------------------------------------------------------- window

void TFormEdBin::done(int result)
{
    // A cell that does not read keeps the dialog open.
    if (result == mrOk && !ReadGrid())
        return;
    TCasmDialog::done(result);
}

void TFormEdBin::FormShow()
{
    FillGrid();
}

void TFormEdBin::FormClose()
{
    if (!SettingsIni)
        return;
    SettingsIni->WriteInteger(kFormatSection, "DecHex", RadioGroupFormat->ItemIndex() == 1 ? 1 : 0);
    SaveGridColumns(*SettingsIni, kColumnsSection, *StringGrid1);
}

void TFormEdBin::resizeEvent(QResizeEvent* event)
{
    TCasmDialog::resizeEvent(event);
    StringGrid1->setColumnWidth(1, std::max(20, StringGrid1->width() - StringGrid1->columnWidth(0) - 10));
}
