#include "events/Audition.h"

#include "services/MidiOut.h"
#include "services/ReadPsr.h"
#include "ui/WindowSettings.h"

#include <QTimer>

namespace {

constexpr uint8_t kNoteOn = 0x90;
constexpr uint8_t kNoteOff = 0x80;
constexpr uint8_t kVelocity = 0x7F;
// The arpeggio: C3, E3, G3.
constexpr uint8_t kNotes[] = {0x30, 0x34, 0x37};

}  // namespace

TAudition::TAudition(QObject* parent) : QObject(parent), Timer1(new QTimer(this))
{
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(kTimerMs);
    connect(Timer1, &QTimer::timeout, this, &TAudition::Tick);
}

TAudition::~TAudition()
{
    Close();
}

void TAudition::Start(int bank, int program)
{
    MidiOut.SetDevice(WindowSettings().MidiOutDevice());
    MidiOut.SetActive(true);
    if (!MidiOut.IsOpen())
        return;
    MidiOut.SendBank(0, static_cast<uint16_t>(bank & 0x3FFF));
    MidiOut.SendShort(0xC0, static_cast<uint8_t>(program & 0x7F), 0);
    MidiOut.SendShort(kNoteOn, kNotes[0], kVelocity);
    AuditionTime = GetTickCountMs();
    AuditionStep = 1;
    Timer1->start();
}

void TAudition::Tick()
{
    if (AuditionStep == 0 || GetTickCountMs() - AuditionTime < kStepMs)
        return;
    MidiOut.SendShort(kNoteOff, kNotes[AuditionStep - 1], kVelocity);
    if (AuditionStep < 3)
        MidiOut.SendShort(kNoteOn, kNotes[AuditionStep], kVelocity);
    AuditionTime = GetTickCountMs();
    AuditionStep = AuditionStep < 3 ? AuditionStep + 1 : 0;
    if (AuditionStep == 0)
        Timer1->stop();
}

void TAudition::Close()
{
    Timer1->stop();
    if (MidiOut.IsOpen() && AuditionStep != 0) {
        MidiOut.SendShort(0xB0, 0x7B, 0x00);
        MidiOut.SetActive(false);
    }
    AuditionStep = 0;
}
