#pragma once
// "Style Instruments": the bank and instrument each of the 16 channels of
// one section of the style sets, changed through the instrument pickers.
// A change is written into the main window's event list at once and the
// main window's grid refreshed through its host interface.
#include "model/MidiEvent.h"
#include "services/GmGroups.h"

#include <QDialog>
#include <string>

class QComboBox;
class QPushButton;
class QTableWidget;
class TInstrumHost;

// The grid's "Group" of a bank and program: "DRUMS", "SFX" or the family.
std::string InstrumentGroup(int bank, int program);

class TFormInstrum : public QDialog {
public:
    static constexpr int kColumns = 5;
    static constexpr int kRows = 17;

    // eventList and channelInfo (16 records) are the main window's and
    // stay its own; host may be null. The records are filled for the
    // events before the first section.
    TFormInstrum(QWidget* owner, CHANNEL_INFO* channelInfo, MIDI_EVENT_LIST* eventList, TInstrumHost* host);

    void FillGrid();
    void ComboBoxClick();
    void StringGrid1Click();
    void ButtonChangeClick();
    void ButtonInsClick();
    void FormResize();
    // The text of a grid cell.
    QString Cell(int row, int column) const;

    MIDI_EVENT_LIST* EventList;
    CHANNEL_INFO* ChannelInfo;
    TInstrumHost* Host;

    QComboBox* ComboBox;
    QTableWidget* StringGrid1;
    QPushButton* ButtonIns;
    QPushButton* ButtonChange;
    QPushButton* ButtonClose;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void SetCell(int row, int column, const QString& text);
    // The Program Change event of the row's channel; null when the channel
    // has none in the section (or the list changed under the records).
    MIDI_EVENT* ProgramEventOfRow(int row, int& index) const;
    void ChangeWithInstrumentFile(MIDI_EVENT& event, int index, const CHANNEL_INFO& info);
    void ChangeWithGeneralMidi(MIDI_EVENT& event, const CHANNEL_INFO& info);
};

extern TFormInstrum* FormInstrum;
