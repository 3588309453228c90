#pragma once
// A titled group of radio buttons chosen by index, filled column by column,
// that may have no choice at all (item index -1), the way the dialogs
// preset and clear their groups.
#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

class TRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    TRadioGroup(const QString& title, const QStringList& items, QWidget* parent, int columns = 1);

    int ItemIndex() const { return itemIndex_; }
    // -1 (or any index out of range) leaves no button chosen. Emits nothing.
    void SetItemIndex(int index);
    int Count() const { return int(buttons_.size()); }
    QRadioButton* Button(int index) const;
    // The caption of an item; empty for an index without a button.
    QString Item(int index) const;
    void SetItemText(int index, const QString& text);

signals:
    // The user chose an item.
    void Clicked(int index);

private:
    QButtonGroup* group_;
    QList<QRadioButton*> buttons_;
    int itemIndex_ = -1;
};
