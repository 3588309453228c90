#pragma once
// A titled group of radio buttons read and set by item index, laid out in
// columns; the event dialogs keep their kind and option choices in them.
#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

class TRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    TRadioGroup(const QString& title, const QStringList& items, int columns, QWidget* parent);

    // The chosen item; -1 when none is.
    int ItemIndex() const;
    // Chooses the item (none for an index outside the list); emits nothing.
    void SetItemIndex(int index);
    int Count() const;
    QRadioButton* Item(int index) const;
    // Renames one item.
    void SetItemText(int index, const QString& text);

signals:
    // The user chose an item (by click or key).
    void ItemClicked(int index);

private:
    QButtonGroup* buttons_;
};
