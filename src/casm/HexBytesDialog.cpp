#include "casm/HexBytesDialog.h"

#include "model/HexFunc.h"
#include "services/FastIni.h"
#include "services/Func.h"
#include "services/Lang.h"
#include "ui/AlphaColors.h"
#include "ui/ButtonPanel.h"
#include "ui/FormPersist.h"
#include "ui/GridCellPainter.h"
#include "ui/WindowSettings.h"

#include <QAction>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <string>
#include <vector>

namespace {
constexpr int kDesignedRows = 8;
constexpr int kButtonGap = 8;
}  // namespace

THexBytesDialog::THexBytesDialog(QWidget* owner, const Kind& kind)
    : TCasmDialog(owner, kind.Name), kind_(kind)
{
    setWindowTitle(Lang(kind.CaptionNumber, kind.Caption));
    StringGrid1 = new QTableWidget(kDesignedRows, 2, this);
    StringGrid1->setObjectName("StringGrid1");
    StringGrid1->horizontalHeader()->hide();
    StringGrid1->verticalHeader()->hide();
    StringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    StringGrid1->setColumnWidth(0, 150);
    StringGrid1->setColumnWidth(1, 150);
    StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    StringGrid1->setFont(font());
    auto* painter = new TGridCellDelegate(StringGrid1);
    painter->Centre[0] = painter->Centre[1] = true;
    StringGrid1->setItemDelegate(painter);
    StringGrid1->setStyleSheet(QString("QTableWidget { background-color: %1; }").arg(GetFormColor().name()));
    StringGrid1->verticalHeader()->setDefaultSectionSize(QFontMetrics(font()).boundingRect("Yy").height() + 12);
    StringGrid1->setItem(0, 0, new QTableWidgetItem(Lang(482, "Byte index")));
    StringGrid1->setItem(0, 1, new QTableWidgetItem(Lang(483, "Value (HEX)")));
    for (int column = 0; column < 2; ++column)
        StringGrid1->item(0, column)->setFlags(Qt::ItemIsEnabled);

    PopupMenu1 = new QMenu(this);
    pmLen = PopupMenu1->addAction(Lang(484, "Change length"), this, [this] { pmLenClick(); });
    pmLen->setObjectName("pmLen");
    StringGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(StringGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { PopupMenu1->popup(StringGrid1->viewport()->mapToGlobal(pos)); });

    LabelLen = new QLabel(this);
    LabelLen->setObjectName("LabelLen");
    ButtonOK = NewDialogButton(this, "ButtonOK", Lang(80, "&OK"));
    ButtonOK->setDefault(true);
    connect(ButtonOK, &QPushButton::clicked, this, [this] { ButtonOKClick(); });
    ButtonCancel = NewResultButton("ButtonCancel", Lang(81, "&Cancel"), mrCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(StringGrid1, 1);
    layout->addWidget(LabelLen);
    layout->addWidget(new TButtonPanel(this, ButtonOK, ButtonCancel, kButtonGap));
    resize(325, 360);
    if (SettingsIni && SettingsIni->SectionExists(kind.GridSection))
        LoadGridColumns(*SettingsIni, kind.GridSection, *StringGrid1);
    ScaleWhenAsked();
}

void THexBytesDialog::FormShow()
{
    FillGrid();
}

void THexBytesDialog::FormClose()
{
    if (SettingsIni)
        SaveGridColumns(*SettingsIni, kind_.GridSection, *StringGrid1);
}

void THexBytesDialog::resizeEvent(QResizeEvent* event)
{
    TCasmDialog::resizeEvent(event);
    StringGrid1->setColumnWidth(1, StringGrid1->viewport()->width() - StringGrid1->columnWidth(0) - 10);
}

void THexBytesDialog::FillGrid()
{
    const int count = ByteCount();
    if (count == 0)
        return;
    StringGrid1->setRowCount(count + 1);
    const uint8_t* bytes = HeldBytes();
    for (int k = 1; k <= count; ++k) {
        auto* label = new QTableWidgetItem(RowLabel(k));
        label->setFlags(Qt::ItemIsEnabled);
        StringGrid1->setItem(k, 0, label);
        StringGrid1->setItem(k, 1, new QTableWidgetItem(QString::fromStdString(BytesToHex(bytes + k - 1, 1))));
    }
    StringGrid1->viewport()->update();
    LabelLen->setText(Lang(205, "Length") + ": " + QString::number(count));
}

void THexBytesDialog::ButtonOKClick()
{
    // A cell is two hex digits, or empty to keep its byte; anything else
    // would store a byte that was never typed ("zz" as 00, "7" as 70), so
    // the dialog stays open and names it.
    std::vector<std::string> cells;
    for (int k = 1; k <= ByteCount(); ++k) {
        const QTableWidgetItem* cell = StringGrid1->item(k, 1);
        cells.push_back(cell ? cell->text().trimmed().toStdString() : std::string());
        const std::string& text = cells.back();
        if (!text.empty() && (text.size() != 2 || !IsHexCharacter(text[0]) || !IsHexCharacter(text[1]))) {
            WindowSettings().ShowErrorMessage(this, HexTextFaultText(HexTextFault{size_t(k), text}),
                                              LangText(366, "Error"));
            return;
        }
    }
    uint8_t* bytes = HeldBytes();
    for (size_t k = 0; k < cells.size(); ++k)
        if (!cells[k].empty())
            bytes[k] = HexPairValue(cells[k][0], cells[k][1]);
    done(mrOk);
}

void THexBytesDialog::pmLenClick()
{
    std::string text = std::to_string(ByteCount());
    if (!WindowSettings().InputText(this, kind_.LengthCaption, kind_.LengthPrompt, text))
        return;
    // "1G" would read as 1: named, the length stays.
    if (!NumberTextReadsAsTyped(text, false)) {
        WindowSettings().ShowErrorMessage(this, LangText(205, "Length") + ": " + NotANumberText(text, false),
                                          LangText(366, "Error"));
        return;
    }
    const int n = TextToInt(text);
    if (n < 1 || n > kind_.MaxLength)
        return;
    ChangeLength(n);
    FillGrid();
}
