#include "casm/UFTrChan.h"

#include "ui/ButtonPanel.h"
#include "ui/RadioGroup.h"
#include "ui/AlphaColors.h"
#include "ui/GridCellPainter.h"
#include "ui/WindowSettings.h"

#include <QAction>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

TFormTrChTbl* FormTrChTbl = nullptr;

namespace {

constexpr int kChannels = 16;
constexpr int kDesignedWidths[2] = {64, 94};
const char* const kDefaultButtons[8] = {"9 RHYTM SUB", "10 RHYTM MAIN", "11 BASS",  "12 CHORD1",
                                        "13 CHORD2",   "14 PAD",        "15 PHRASE1", "16 PHRASE2"};

QTableWidgetItem* FixedCell(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled);
    return item;
}

}  // namespace

TFormTrChTbl::TFormTrChTbl(QWidget* owner) : TCasmDialog(owner, "FormTrChTbl")
{
    setWindowTitle(Lang(356, "Src to Dst table"));
    // The File menu offers only "&Exit": its open and save entries would do nothing.
    MainMenu = new QMenuBar(this);
    QMenu* mFile = MainMenu->addMenu(Lang(1, "&File"));
    mFile->setObjectName("mFile");
    mExit = mFile->addAction(Lang(7, "&Exit"), this, [this] { done(mrCancel); });
    mExit->setObjectName("mExit");

    BuildGrid();
    Label1 = new QLabel(Lang(357, "Yamaha default"), this);
    Label1->setObjectName("Label1");
    RGSection = new TRadioGroup(Lang(154, "Section"), {Lang(358, "Current"), Lang(359, "All")}, this, 2);
    RGSection->setObjectName("RGSection");
    RGSection->SetItemIndex(0);
    QWidget* buttons = NewOkCancelPanel(ButtonOK, ButtonCancel);

    auto* right = new QVBoxLayout;
    right->addWidget(Label1);
    right->addWidget(BuildDefaultButtons());
    right->addStretch(1);
    right->addWidget(RGSection);
    auto* body = new QHBoxLayout;
    body->addWidget(StringGrid1, 1);
    body->addLayout(right);
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(MainMenu);
    layout->addLayout(body, 1);
    layout->addWidget(buttons);
    resize(397, 395);

    if (WindowSettings().FontScale()) {
        // Not scaled as a whole: the columns at least grow with the screen.
        const int dpi = logicalDpiX();
        for (int column = 0; column < 2; ++column)
            StringGrid1->setColumnWidth(column, kDesignedWidths[column] * dpi / 96);
    } else {
        ScaleWhenAsked();
    }
}

void TFormTrChTbl::BuildGrid()
{
    StringGrid1 = new QTableWidget(kChannels + 1, 2, this);
    StringGrid1->setObjectName("StringGrid1");
    StringGrid1->horizontalHeader()->hide();
    StringGrid1->verticalHeader()->hide();
    StringGrid1->setItem(0, 0, FixedCell(Lang(360, "Src")));
    StringGrid1->setItem(0, 1, FixedCell(Lang(361, "Dst")));
    for (int row = 1; row <= kChannels; ++row) {
        StringGrid1->setItem(row, 0, FixedCell(QString::number(row)));
        StringGrid1->setItem(row, 1, new QTableWidgetItem(QString::number(row)));
    }
    for (int column = 0; column < 2; ++column)
        StringGrid1->setColumnWidth(column, kDesignedWidths[column]);
    auto* painter = new TGridCellDelegate(StringGrid1);
    painter->Centre[0] = painter->Centre[1] = true;
    StringGrid1->setItemDelegate(painter);
    QPalette palette = StringGrid1->palette();
    palette.setColor(QPalette::Base, GetFormColor());
    StringGrid1->setPalette(palette);
    StringGrid1->setCurrentCell(1, 1);
}

QWidget* TFormTrChTbl::BuildDefaultButtons()
{
    auto* panel = new QWidget(this);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 8; ++i) {
        auto* button = new QToolButton(panel);
        button->setObjectName(QString("SpeedButton%1").arg(9 + i));
        button->setText(kDefaultButtons[i]);
        button->setProperty("Tag", 9 + i);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        connect(button, &QToolButton::clicked, this, [this, button] { SpeedButton9Click(button); });
        column->addWidget(button);
        SpeedButtons[size_t(i)] = button;
    }
    return panel;
}

void TFormTrChTbl::FormShow()
{
    const int rowHeight = QFontMetrics(StringGrid1->font()).boundingRect("Yy").height() + 8;
    StringGrid1->verticalHeader()->setDefaultSectionSize(rowHeight);
    for (int row = 0; row <= kChannels; ++row)
        StringGrid1->setRowHeight(row, rowHeight);
    ButtonOK->setFocus();
}

void TFormTrChTbl::SpeedButton9Click(QToolButton* button)
{
    const int row = StringGrid1->currentRow();
    if (row >= 1)
        StringGrid1->item(row, 1)->setText(QString::number(button->property("Tag").toInt()));
}

QString TFormTrChTbl::Destination(int source) const
{
    const QTableWidgetItem* item = StringGrid1->item(source, 1);
    return source >= 1 && source <= kChannels && item ? item->text() : QString();
}

void TFormTrChTbl::SetDestination(int source, const QString& text)
{
    if (source >= 1 && source <= kChannels)
        StringGrid1->item(source, 1)->setText(text);
}
