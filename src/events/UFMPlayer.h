#pragma once
// The section player: plays one section of the style through the MIDI
// output, once or in a loop, after the events before the first section, at
// a tempo that can change while it plays, with channels muted by a click on
// their lamps.
#include "events/Led.h"
#include "events/PlayEngine.h"
#include "events/PlayThread.h"
#include "ui/FilteredControls.h"

#include <QDialog>
#include <array>
#include <cstdint>
#include <string>

class QButtonGroup;
class QCheckBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTimer;
class QToolButton;
class TPlayerHost;
struct CHANNEL_INFO;

class TFormMMPlayer : public QDialog, private TPlayEvents {
    Q_OBJECT
public:
    // The owner's host and its 16 channel records (not owned).
    TFormMMPlayer(QWidget* owner, TPlayerHost& host, CHANNEL_INFO* channelInfo);
    ~TFormMMPlayer() override;

    CHANNEL_INFO* ChannelInfo;
    uint16_t Division = 0;
    uint32_t OriginalTempo = 0;
    uint8_t BeatsPerBar = 0;
    uint32_t TimerPeriod = 1;  // milliseconds between steps
    TPlayEngine Engine;        // the events and the play position
    TMidiEventList& InitEvents;
    TMidiEventList& SectionEvents;
    bool ShowIndex = false;
    std::array<TLED*, 16> Leds{};
    std::array<QLabel*, 16> ChanLabels{};

    QGroupBox* RGSection;
    QButtonGroup* SectionButtons;
    QPushButton* ButtonStart;
    QPushButton* ButtonStop;
    QPushButton* ButtonOK;
    QLabel* LabelPos;
    QLabel* LabelTempo;
    QCheckBox* CheckBoxLoop;
    QCheckBox* CheckBoxEvery;
    QCheckBox* CheckBoxSysEx;
    QGroupBox* GroupBoxBPM;
    QSpinBox* UpDownBpm;  // its edit field is the tempo edit
    QToolButton* SpeedButtonUndo;
    QToolButton* SpeedButtonAdd10;
    QToolButton* SpeedButtonSub10;
    QTimer* Timer1;

    // The section choice: one item per section name.
    void AddSection(const std::string& name);
    int SectionCount() const;
    int SectionIndex() const;  // -1 when none is chosen
    std::string SectionName(int index) const;
    // Chooses the item as a click would (-1: none), running the choice.
    void ChooseSection(int index);

    // A run is on: started and not yet stopped by this window.
    bool IsPlaying() const { return Thread.Started(); }

    void RGSectionClick();
    void ButtonStartClick();
    void ButtonStopClick();
    void LabelClick(int channel);
    void LabelPosClick();
    void Timer1Timer();
    void SpeedButtonUndoClick();
    void SpeedButtonAdd10Click();
    void SpeedButtonSub10Click();
    void FormKeyDown(QKeyEvent& event);
    void ShowTempo(uint32_t tempo);
    void AllNotesOff();
    void ApplyChannelMutes();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    QWidget* CreateSectionGroup();
    QWidget* CreateTempoGroup();
    QWidget* CreateLampGroup();
    void SetTexts();
    void KeepOptionsForSteps();
    void LoadOptions();
    void SaveOptions();
    void ShowSectionChannels();
    void ShowPosition();
    void ShowIdle();
    // Once the window's fonts are final.
    void KeepPositionWidth();
    // Ends a run: the thread joined, All Notes Off, the output closed.
    void EndRun();
    // Sets the lamp's hint for its state: played, muted or no notes.
    void SetLampHint(int channel);
    void StepBpm(int by);
    void TempoChanged(uint32_t tempo) override;
    void SectionPassEnded() override;

    TPlayerHost& Host;
    TPlayThread Thread;
    int ChosenSection = -1;
    uint32_t RunNumber = 0;  // which run a stop of the play thread belongs to
    bool Shown = false;
    bool Closed = false;

private:
    // Last, so it goes first: the filter leaves the controls before they go.
    TFilteredControls filtered_{*this};
};

extern TFormMMPlayer* FormMMPlayer;
