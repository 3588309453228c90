#pragma once
// "Compare results": the lines of a byte comparison of two CASM files in a
// window of its own. A new one opens for every comparison, several may be
// open at once, and each deletes itself when closed.
#include <QDialog>
#include <QPointer>

class QListWidget;
class QPushButton;

class TFormCompare : public QDialog {
    Q_OBJECT
public:
    explicit TFormCompare(QWidget* owner);

    QListWidget* ListBox1;
    QPushButton* ButtonOK;

    // Adds one result line.
    void AddLine(const QString& line);
    // Esc closes (and so deletes) the window like its button.
    void reject() override { close(); }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};

// The newest comparison window; cleared when a comparison window closes.
extern QPointer<TFormCompare> FormCompare;

// Opens a new comparison window with the lines and makes it the newest.
TFormCompare* ShowCompareResults(QWidget* owner, const QStringList& lines);
