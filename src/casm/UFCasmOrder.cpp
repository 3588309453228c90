#include "casm/UFCasmOrder.h"

#include "model/SaveList.h"
#include "ui/AlphaColors.h"
#include "ui/ButtonPanel.h"
#include "ui/DisplayText.h"
#include "ui/GridCellPainter.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TFormCasmOrder* FormCasmOrder = nullptr;

TFormCasmOrder::TFormCasmOrder(QWidget* owner, SAVE_LIST& sections)
    : TCasmDialog(owner, "FormCasmOrder"), sections_(sections)
{
    setWindowTitle(Lang(202, "CASM Sections data order"));
    StringGrid1 = new QTableWidget(1, 4, this);
    StringGrid1->setObjectName("StringGrid1");
    StringGrid1->horizontalHeader()->hide();
    // The number, length and "same" columns as wide as their texts; the
    // section names take the rest, whenever the grid is laid out.
    StringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    StringGrid1->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    StringGrid1->verticalHeader()->hide();
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* painter = new TGridCellDelegate(StringGrid1);
    painter->Centre[1] = painter->Centre[2] = painter->Centre[3] = true;
    StringGrid1->setItemDelegate(painter);
    StringGrid1->setStyleSheet(QString("QTableWidget { background-color: %1; }").arg(GetFormColor().name()));
    const QString headers[4] = {Lang(67, "N"), Lang(154, "Section"), Lang(205, "Length"), Lang(206, "Same")};
    for (int column = 0; column < 4; ++column)
        StringGrid1->setItem(0, column, new QTableWidgetItem(headers[column]));

    Label1 = new QLabel(Lang(203, "*i - saved together in"), this);
    Label1->setObjectName("Label1");
    CheckBoxCompressed = new QCheckBox(Lang(204, "Compressed format"), this);
    CheckBoxCompressed->setObjectName("CheckBoxCompressed");
    ButtonUp = NewDialogButton(this, "ButtonUp", QString::fromUtf8("\u25B2"));
    ButtonDown = NewDialogButton(this, "ButtonDown", QString::fromUtf8("\u25BC"));
    connect(ButtonUp, &QPushButton::clicked, this, &TFormCasmOrder::ButtonUpClick);
    connect(ButtonDown, &QPushButton::clicked, this, &TFormCasmOrder::ButtonDownClick);
    ButtonOK = NewResultButton("ButtonOK", Lang(80, "OK"), mrOk);
    ButtonOK->setDefault(true);
    ButtonCancel = NewResultButton("ButtonCancel", Lang(81, "Cancel"), mrCancel);

    auto* bottom = new QHBoxLayout;
    auto* texts = new QVBoxLayout;
    texts->addWidget(Label1);
    texts->addWidget(CheckBoxCompressed);
    bottom->addLayout(texts, 1);
    for (QPushButton* button : {ButtonUp, ButtonDown, ButtonOK, ButtonCancel})
        bottom->addWidget(button);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(StringGrid1, 1);
    layout->addLayout(bottom);
    resize(420, 360);
    FillGrid();
    SetCurrentLine(1);
    ScaleWhenAsked();
}

void TFormCasmOrder::FillGrid()
{
    const int count = sections_.Count();
    StringGrid1->setRowCount(count + 1);
    for (int i = 0; i < count; ++i) {
        const SAVE_LIST_ITEM* item = sections_.Item(i);
        const QString cells[4] = {QString::number(i + 1), StyleRecordText(item->Name),
                                  QString::number(item->DataSize), "*" + QString::number(item->Group)};
        for (int column = 0; column < 4; ++column)
            StringGrid1->setItem(i + 1, column, new QTableWidgetItem(cells[column]));
    }
}

int TFormCasmOrder::CurrentLine() const
{
    return StringGrid1->currentRow();
}

void TFormCasmOrder::SetCurrentLine(int line)
{
    if (line >= 1 && line < StringGrid1->rowCount())
        StringGrid1->setCurrentCell(line, std::max(0, StringGrid1->currentColumn()));
}

void TFormCasmOrder::MoveCurrent(int step)
{
    const int line = CurrentLine();
    const int target = line + step;
    if (line < 1 || target < 1 || target > sections_.Count())
        return;
    sections_.Swap(line - 1, target - 1);
    FillGrid();
    SetCurrentLine(target);
}

void TFormCasmOrder::ButtonUpClick()
{
    MoveCurrent(-1);
}

void TFormCasmOrder::ButtonDownClick()
{
    MoveCurrent(1);
}
