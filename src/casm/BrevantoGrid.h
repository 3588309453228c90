#pragma once
// The grid of the CASM table editor: a table model over the window's rows
// and a delegate that paints each cell in the row's colours.
#include <QAbstractTableModel>
#include <QStyledItemDelegate>

class TFormBrevanto;

class TCtabGridModel : public QAbstractTableModel {
public:
    TCtabGridModel(TFormBrevanto& window, QObject* parent);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The row count or the header captions changed.
    void Reset();
    // Every cell of the grid row (from 1) is to be painted again.
    void RowChanged(int gridRow);
    void AllChanged();
    // The header captions or the texts of every cell changed; the rows stay.
    void TextsChanged();

private:
    TFormBrevanto& window_;
};

class TCtabGridDelegate : public QStyledItemDelegate {
public:
    TCtabGridDelegate(TFormBrevanto& window, QObject* parent) : QStyledItemDelegate(parent), window_(window) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    TFormBrevanto& window_;
};

// The small tick drawn in the Section cell of a selected row.
void DrawTickPicture(QPainter& painter, QPoint topLeft);
