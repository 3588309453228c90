#pragma once
// The bottom panel of the event dialogs: OK (the default button) and Cancel
// (closes with result 2), kept 16 pixels either side of the panel's middle
// whatever its width.
#include <QWidget>

class QDialog;
class QPushButton;

class TOkCancelPanel : public QWidget {
    Q_OBJECT
public:
    // OK only emits OkClicked: the dialog checks its entries and closes
    // itself with result 1 when they are accepted.
    explicit TOkCancelPanel(QDialog& dialog);

    QPushButton* ButtonOK;
    QPushButton* ButtonCancel;

signals:
    void OkClicked();

protected:
    void resizeEvent(QResizeEvent* event) override;
};
