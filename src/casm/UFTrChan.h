#pragma once
// "Src to Dst table": the destination channel of each of the 16 source
// channels, for the current section or all sections.
#include "casm/CasmDialog.h"

#include <array>

class QLabel;
class QMenuBar;
class QAction;
class QPushButton;
class QTableWidget;
class QToolButton;
class TRadioGroup;

class TFormTrChTbl : public TCasmDialog {
    Q_OBJECT
public:
    explicit TFormTrChTbl(QWidget* owner);

    // Row 0 holds the headings; rows 1..16: source channel, destination.
    QTableWidget* StringGrid1;
    // "9 RHYTM SUB" .. "16 PHRASE2"; each one's "Tag" is its channel number.
    std::array<QToolButton*, 8> SpeedButtons{};
    QLabel* Label1;
    TRadioGroup* RGSection;  // 0 = the current section, 1 = all sections
    QPushButton* ButtonOK;
    QPushButton* ButtonCancel;
    QMenuBar* MainMenu;
    QAction* mExit;

    // The destination channel text of a source channel 1..16.
    QString Destination(int source) const;
    void SetDestination(int source, const QString& text);

protected:
    void FormShow() override;

private:
    void BuildGrid();
    QWidget* BuildDefaultButtons();
    void SpeedButton9Click(QToolButton* button);
};

extern TFormTrChTbl* FormTrChTbl;
