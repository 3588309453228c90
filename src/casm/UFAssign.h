#pragma once
// The Assign dialog of the CASM table editor: up to nine fields of a row,
// each written only when its "Assign" box is ticked, and the channel whose
// rows get them (source or destination channel, fixed when it is created).
#include "casm/CasmDialog.h"
#include "model/ChordMute.h"

#include <array>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QSpinBox;
class QToolButton;
class TRadioGroup;

class TFormAssign : public TCasmDialog {
    Q_OBJECT
public:
    // srcMode: the channel list names source channels, else destinations.
    TFormAssign(QWidget* owner, bool srcMode);

    bool SrcMode() const { return srcMode_; }
    // Bytes 13..17 of a row, the first keeping bits 0-1 only.
    CHORDMUTE ChordMute;
    // Bytes 11..12 of a row, the first keeping bits 0-3 only.
    std::array<uint8_t, 2> NoteMute{};
    bool AutoStart = false;
    void SetChordMute(const uint8_t* recordBytes13);
    void SetNoteMute(const uint8_t* recordBytes11);

    TRadioGroup* RadioGroupNtr;
    QComboBox* ComboHighKey;
    QSpinBox* SpinLowLimit;
    QToolButton* ButtonLowNote;
    QPushButton* ButtonNoteMute;
    QCheckBox* CheckBoxAutoStartValue;
    QComboBox* ComboNtt;
    QComboBox* ComboRtr;
    QSpinBox* SpinHighLimit;
    QToolButton* ButtonHighNote;
    QPushButton* ButtonChordMute;
    QComboBox* ComboChannel;  // channels 1..16, then "All"
    QPushButton* ButtonAssign;
    QPushButton* ButtonCancel;

    enum Box { abNtr, abNtt, abHighKey, abRtr, abLowLimit, abHighLimit, abChordMute, abNoteMute, abAutoStart };
    static constexpr int kBoxCount = 9;
    std::array<QCheckBox*, kBoxCount> AssignBoxes{};
    bool Ticked(Box box) const;
    void SetTicked(Box box, bool on);

    // The chosen channel 0..15, or 16 for "All".
    static constexpr int kAllChannels = 16;
    int Channel() const;
    void SetChannel(int channel);
    // The channel list with its caption hidden (the section and in-selected
    // commands have no channel).
    void HideChannelList();

protected:
    void FormShow() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void BoxClicked();
    void ChannelChosen(int index);
    void PickLimit(QSpinBox* box);
    void SelectNoteMute();
    void SelectChordMute();
    bool srcMode_;
    QWidget* leftColumn_;
};

extern TFormAssign* FormAssign;
