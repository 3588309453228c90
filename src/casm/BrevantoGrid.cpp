#include "casm/BrevantoGrid.h"

#include "casm/CasmDialog.h"
#include "casm/UFBrevanto.h"
#include "ui/UiFunc.h"

#include <QPainter>
#include <QTableView>

namespace {

struct HeaderCaption {
    int Number;
    const char* English;
};

const HeaderCaption kHeaders[kCtabColumnCount] = {
    {67, "N"},      {154, "Section"}, {155, "Src"},  {156, "Name"},  {157, "Dst"},   {158, "C.R."},
    {159, "C.T."},  {160, "NTR"},     {161, "NTT"},  {162, "H.K."},  {163, "L.L."},  {164, "H.L."},
    {165, "RTR"},   {166, "NMute"},   {167, "CMute"}, {168, "AStart"}, {373, "Cntt"}, {383, "ReadOnly"},
};

}  // namespace

TCtabGridModel::TCtabGridModel(TFormBrevanto& window, QObject* parent) : QAbstractTableModel(parent), window_(window)
{
}

int TCtabGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : window_.GridRowCount();
}

int TCtabGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kCtabColumnCount;
}

QVariant TCtabGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole)
        return {};
    return QString::fromStdString(window_.CellText(index.column(), index.row() + 1));
}

QVariant TCtabGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= kCtabColumnCount)
        return {};
    return Lang(kHeaders[section].Number, kHeaders[section].English);
}

void TCtabGridModel::Reset()
{
    beginResetModel();
    endResetModel();
}

void TCtabGridModel::RowChanged(int gridRow)
{
    if (gridRow >= 1 && gridRow <= rowCount())
        emit dataChanged(index(gridRow - 1, 0), index(gridRow - 1, kCtabColumnCount - 1));
}

void TCtabGridModel::AllChanged()
{
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, kCtabColumnCount - 1));
}

void TCtabGridModel::TextsChanged()
{
    emit headerDataChanged(Qt::Horizontal, 0, kCtabColumnCount - 1);
    AllChanged();
}

void DrawTickPicture(QPainter& painter, QPoint topLeft)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0, 160, 0));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRect(topLeft, QSize(18, 18)));
    painter.setPen(QPen(Qt::white, 2.5));
    painter.drawPolyline(QPolygonF({QPointF(topLeft) + QPointF(4.5, 9.5), QPointF(topLeft) + QPointF(8, 13),
                                    QPointF(topLeft) + QPointF(14, 5)}));
    painter.restore();
}

void TCtabGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int gridRow = index.row() + 1;
    const int column = index.column();
    const QRect cell = option.rect;
    const auto* view = qobject_cast<const QTableView*>(parent());
    const bool current = view && view->currentIndex().row() == index.row();
    QColor background, text;
    window_.CellColors(column, gridRow, current, background, text);
    if (window_.mGradient->isChecked())
        DrawGradient(*painter, cell, background);
    else
        painter->fillRect(cell, background);

    const QString caption = index.data().toString();
    const QFontMetrics metrics(option.font);
    const int textWidth = metrics.horizontalAdvance(caption);
    int x = column == TFormBrevanto::ColDst ? cell.left() + 2
            : textWidth > cell.width()    ? cell.left() + 1
                                          : cell.left() + (cell.width() - textWidth) / 2;
    int y = metrics.height() > cell.height() ? cell.top() + 1 : cell.top() + (cell.height() - metrics.height()) / 2;
    painter->save();
    painter->setFont(option.font);
    painter->setPen(text);
    painter->setClipRect(cell);
    painter->drawText(QPoint(x, y + metrics.ascent()), caption);
    painter->restore();

    const CTAB* row = window_.RowAt(gridRow);
    if (!row)
        return;
    if (column == TFormBrevanto::ColSection && row->Selected())
        DrawTickPicture(*painter, QPoint(cell.left() + 1, cell.top() + (cell.height() - 20) / 2));
    if (window_.SortMode == csFileOrder && row->EndOfBlock()) {
        painter->save();
        painter->setPen(Qt::black);
        painter->drawLine(cell.left(), cell.bottom() - 1, cell.right(), cell.bottom() - 1);
        painter->drawLine(cell.left(), cell.bottom(), cell.right(), cell.bottom());
        painter->restore();
    }
}
