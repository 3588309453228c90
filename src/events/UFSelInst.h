#pragma once
// Chooses a bank and a program from the instrument definition file of
// CakeIns. The caller presets Bank (MSB * 128 + LSB) and Program, shows the
// dialog and reads both after OK.
#include "ui/FilteredControls.h"

#include <QDialog>
#include <string>

class QAction;
class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;
class TAudition;
class TListRowDelegate;

class TFormSelInst : public QDialog {
public:
    explicit TFormSelInst(QWidget* owner);

    void FormShow();
    void BankListClick();
    void InstListClick();
    // OK: takes the selected bank and program. A double click closes only
    // when both are known; the button closes in any case.
    void ButtonOKClick(bool doubleClick);
    // Opens the search on the selected instrument's name; the search ends
    // this dialog too, with its choice (result 1) or without (result 2).
    void SpeedButtonFindClick();
    void SpeedButtonPlayClick();
    // The search text the selected instrument line gives.
    std::string SearchText() const;

    int Bank = 0;
    int Program = 0;

    QListWidget* BankList;
    QListWidget* InstList;
    QLabel* PanelBank;
    QLabel* PanelInstrument;
    QLabel* LabelBank;
    QLabel* LabelPatch;
    QToolButton* SpeedButtonFind;
    QToolButton* SpeedButtonPlay;
    QPushButton* ButtonOK;
    QPushButton* ButtonCancel;
    QAction* pmPlayOnSelect;
    TAudition* Audition;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    // The window sees the keys of its lists first (Ctrl+F).
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool FormKeyDown(const QKeyEvent& key);
    // The selected bank's name as the file spells it; empty when none.
    std::string SelectedBankName() const;
    void TakeChoice();
    TListRowDelegate* rowDelegate_;

private:
    // Last, so it goes first: the filter leaves the controls before they go.
    TFilteredControls filtered_{*this};
};

extern TFormSelInst* FormSelInst;
