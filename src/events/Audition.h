#pragma once
// The instrument pickers' audition: bank select and program change on MIDI
// channel 1, then the notes C, E and G (48, 52, 55) one after the other,
// each sounding 500 ms. A 20 ms timer advances the steps; the time comes
// from the tick count seam, so the steps follow the clock, not the timer.
#include <QObject>
#include <cstdint>

class QTimer;

class TAudition : public QObject {
public:
    static constexpr uint32_t kStepMs = 500;
    static constexpr int kTimerMs = 20;

    explicit TAudition(QObject* parent = nullptr);
    // A closing window ends a sounding audition.
    ~TAudition() override;

    // True while one of the three notes sounds.
    bool Sounding() const { return AuditionStep != 0; }
    // Opens MidiOut on the device of the settings and plays the first note.
    // An output that does not open plays nothing.
    void Start(int bank, int program);
    // One tick of the timer: the next step when its time has come.
    void Tick();
    // The window closes: a sounding audition gets All Notes Off on channel
    // 1 and the output is closed. A finished audition leaves it open.
    void Close();

    QTimer* Timer1;
    uint32_t AuditionTime = 0;  // tick count of the last step
    int AuditionStep = 0;       // 0 none, 1..3 the note sounding
};
