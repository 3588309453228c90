#pragma once
// Rows of one fixed height for the pickers' lists, whose windows size
// their rows from the text extent of their font.
#include <QStyledItemDelegate>

class TListRowDelegate : public QStyledItemDelegate {
public:
    explicit TListRowDelegate(QObject* parent = nullptr) : QStyledItemDelegate(parent) {}
    int RowHeight = 0;  // 0: the style's height

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        if (RowHeight > 0)
            size.setHeight(RowHeight);
        return size;
    }
};
