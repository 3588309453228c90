#pragma once
// The part assignment of a new CASM section: one row per MIDI channel with
// its bank, instrument, family and note counts, and the part proposed for
// it, which the user may change. "Create CASM" writes the chosen part of
// every channel into its record's part type; Cancel changes nothing.
#include "casm/CasmDialog.h"
#include "model/MidiEvent.h"

#include <array>

class QCheckBox;
class QComboBox;
class QMenu;
class QPushButton;
class QTableWidget;

class TFormCrCasm : public TCasmDialog {
    Q_OBJECT
public:
    static constexpr int kColumns = 9;
    static constexpr int kRows = 17;
    enum Column { colSrc, colBank, colInstrument, colGroup, colNotes, colRepeat, colMaxRep, colMidNote, colAssign };

    // channelInfo: the main window's 16 records, not owned.
    TFormCrCasm(QWidget* owner, CHANNEL_INFO* channelInfo);

    void FillGrid();
    void StringGrid1Click();
    void ComboBoxClick();
    void StringGrid1DblClick();
    void PopupMenuAssignPopup();
    // A menu item chose the part.
    void pmUnknownClick(int part);
    void ButtonOKClick();
    void FormResize();
    // The part of a text: its index among PartNames, 0 when none matches.
    int PartOf(const QString& text) const;
    QString Cell(int row, int column) const;

    CHANNEL_INFO* ChannelInfo;
    int MouseCol = -1;
    int MouseRow = -1;
    std::array<QString, 7> PartNames;
    QTableWidget* StringGrid1;
    QCheckBox* CheckBoxUsed;
    QComboBox* ComboBox;
    QMenu* PopupMenuAssign;
    std::array<QAction*, 7> PartItems{};
    QPushButton* ButtonOK;
    QPushButton* ButtonCancel;

protected:
    void FormShow() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void SetCell(int row, int column, const QString& text);
    void FillRow(int channel);
    // Bank, instrument and family of a channel with a Program Change; its part.
    int FillInstrument(int row, int channel);
};

// The XG drum kit of a program with bank MSB 127; empty for the others.
QString XgDrumKitName(int program);
// The part proposed for a channel with notes and no Program Change.
int PartByChannel(int channel);
// The part proposed for a General MIDI family (program / 8).
int PartByFamily(int family);

extern TFormCrCasm* FormCrCasm;
