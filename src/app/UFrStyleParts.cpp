#include "app/UFrStyleParts.h"

#include "ui/AlphaColors.h"
#include "ui/FormPersist.h"

#include <QLabel>
#include <QPalette>

namespace {

// Parts of a group: the first index of each group and its colour.
struct PART_GROUP {
    int First;
    QColor Color;
};
const PART_GROUP kGroups[] = {
    {0, QColor(0, 255, 0)},       // Main A .. Break AA, Fill In AB
    {6, QColor(255, 255, 0)},     // Main B .. Break BB, Fill In BA
    {12, QColor(128, 255, 255)},  // Main C .. Ending C
    {16, QColor(255, 196, 255)},  // Main D, Fill In DD
};

// The boxes' columns, row by row: Main, own fill-in, Intro, Ending, Break,
// cross fill-in (indexes into STYLE_PARTS; -1 = no box in that column).
constexpr int kRows[4][6] = {
    {0, 1, 3, 4, 5, 2},
    {6, 8, 9, 10, 11, 7},
    {12, 13, 14, 15, -1, -1},
    {16, 17, -1, -1, -1, -1},
};

constexpr int kGap = 2;

}  // namespace

QColor TFrameStyleParts::GroupColor(int part)
{
    QColor color = kGroups[0].Color;
    for (const PART_GROUP& group : kGroups)
        if (part >= group.First)
            color = group.Color;
    return color;
}

TFrameStyleParts::TFrameStyleParts(QWidget* owner) : QFrame(owner)
{
    setObjectName("FrameStyleParts");
    for (int i = 0; i < kStylePartCount; ++i) {
        auto* box = new QLabel(QString(" ") + StylePartNames[i], this);
        box->setObjectName(QString("Part%1").arg(i));
        box->setFrameShape(QFrame::Box);
        box->setAutoFillBackground(true);
        box->resize(box->fontMetrics().horizontalAdvance(" Fill In AB ") + 8, box->fontMetrics().height() + 6);
        Boxes[size_t(i)] = box;
    }
    ScaleByScreen(*this);
    Arrange();
    SetParts(STYLE_PARTS());
}

void TFrameStyleParts::Arrange()
{
    // Each row starts at Main A's left and lies under the row above; the
    // columns take the lefts of row A.
    const QLabel* mainA = Boxes[0];
    int top = mainA->y();
    for (int row = 0; row < 4; ++row) {
        int left = mainA->x();  // row A: each box 2 pixels right of the one before
        for (int column = 0; column < 6 && kRows[row][column] >= 0; ++column) {
            QLabel* box = Boxes[size_t(kRows[row][column])];
            if (row > 0)
                left = column == 0 ? box->x() : Boxes[size_t(kRows[0][column])]->x();
            box->move(left, top);
            left = box->x() + box->width() + kGap;
        }
        const QLabel* first = Boxes[size_t(kRows[row][0])];
        top = first->y() + first->height() + kGap;
    }
    const QLabel* mainD = Boxes[16];
    setFixedHeight(mainD->y() + mainD->height() + 4);
    setMinimumWidth(Boxes[2]->x() + Boxes[2]->width() + 4);
}

void TFrameStyleParts::SetParts(const STYLE_PARTS& parts)
{
    for (int i = 0; i < kStylePartCount; ++i) {
        QLabel* box = Boxes[size_t(i)];
        QPalette palette = box->palette();
        const bool present = parts.Has(i);
        palette.setColor(QPalette::Window, present ? GroupColor(i) : GetFormColor());
        palette.setColor(QPalette::WindowText, present ? QColor(Qt::black) : GetCellFontColor(false));
        box->setPalette(palette);
    }
}
