#pragma once
// "Notes check": the Note Ons without a Note Off and the Note Offs without a
// Note On of the main grid; a double click goes to one, "Delete events"
// deletes them all from the last up.
#include "app/UMain.h"

#include <QWidget>

#include <functional>
#include <vector>

class QPushButton;
class QTreeWidget;

class TFormNotesCheck : public QWidget {
    Q_OBJECT
public:
    // goTo makes a row current; remove deletes a row's event, false when
    // it refused.
    TFormNotesCheck(QWidget* owner, std::function<void(int)> goTo, std::function<bool(int)> remove);
    ~TFormNotesCheck() override;

    QTreeWidget* ListView1;
    QPushButton* ButtonDelete;
    QPushButton* ButtonClose;

    void SetFindings(const std::vector<NOTE_FINDING>& findings);
    // After the question: the findings from the last to the first; stops
    // at the first refusal, closes when all went.
    void ButtonDeleteClick();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Escape closes the window.
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::vector<NOTE_FINDING> findings_;
    std::function<void(int)> goTo_;
    std::function<bool(int)> remove_;
};

extern TFormNotesCheck* FormNotesCheck;
