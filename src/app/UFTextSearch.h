#pragma once
// "Text search": a text looked for in every cell of the main grid, from the
// row after the current one; stays on top, Esc closes, Enter and F3 search.
#include "ui/FilteredControls.h"

#include <QWidget>

#include <functional>

class QLineEdit;
class QPushButton;

class TFormTextSearch : public QWidget {
    Q_OBJECT
public:
    // search: runs the search over the grid with the stored text.
    TFormTextSearch(QWidget* owner, std::function<void()> search);
    ~TFormTextSearch() override;

    QLineEdit* EditText;
    QPushButton* ButtonSearch;

    // Stores a non-empty text as [Search] "Text" and searches.
    void ButtonSearchClick();
    // Shows the window in front with the keyboard in its text, the text
    // selected: what is typed next is the text to look for, never keys for
    // the grid behind it.
    void ShowForTyping();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The window sees the keys before its controls: true when it took one.
    bool TakeKey(int key);
    void StoreText();
    std::function<void()> search_;

private:
    // Last, so it goes first: the filter leaves the controls before they go.
    TFilteredControls filtered_{*this};
};

extern TFormTextSearch* FormTextSearch;
