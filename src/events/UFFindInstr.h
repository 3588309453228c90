#pragma once
// Finds an instrument of the instrument definition file by a part of its
// name: every patch of every bank is listed with its bank, the list is
// filtered as the user types and the matching part is drawn in red.
#include "services/CakeIns.h"

#include <QDialog>
#include <cstdint>
#include <string>
#include <vector>

class QAction;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;
class TAudition;
class TFindMatchDelegate;

class TFormFindInstrument : public QDialog {
public:
    explicit TFormFindInstrument(QWidget* owner);

    // Presets the search text without running the filter; all of it selected.
    void SetSearchText(const std::string& text);

    void FormShow();
    void ApplyFilter();
    void ListBox1Click();
    // OK: the selected entry's bank and program, then result 1. A double
    // click closes only when an entry is selected.
    void ButtonOKClick(bool doubleClick);
    void SpeedButtonPlayClick();
    // The search key: the text trimmed, in lower case.
    QString Key() const;

    bool Presetting = false;
    // Every patch line with its program number, and at the same index its
    // bank's name with the bank number.
    std::vector<CAKEINS_ITEM> PatchTexts;
    std::vector<CAKEINS_ITEM> PatchBanks;
    uint16_t Bank = 0;
    int Program = -1;  // -1: nothing chosen

    QLineEdit* EditStr;
    QListWidget* ListBox1;
    QToolButton* SpeedButtonPlay;
    QPushButton* ButtonOK;
    QPushButton* ButtonCancel;
    QAction* pmPlayOnSelect;
    TAudition* Audition;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    // The entry of the list's selected item; -1 when none or out of range.
    int SelectedEntry() const;
    bool TakeEntry(int entry);

    TFindMatchDelegate* matchDelegate_;
};

extern TFormFindInstrument* FormFindInstrument;
