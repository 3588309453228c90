#pragma once
// A framed group of radio buttons chosen by index, as the small dialogs use
// them: -1 means no button is chosen, and a click reports the new index.
#include <QGroupBox>
#include <QStringList>
#include <functional>

class QButtonGroup;
class QRadioButton;

class TRadioGroup : public QGroupBox {
public:
    TRadioGroup(const QString& caption, const QStringList& items, QWidget* parent, int columns = 1);

    int ItemIndex() const;
    // -1 (or any index without a button) clears the choice.
    void SetItemIndex(int index);
    int Count() const;
    QString Item(int index) const;
    QRadioButton* Button(int index) const;
    // Called after the user clicked a button, with its index.
    std::function<void(int)> OnClick;

private:
    QButtonGroup* group_;
};
