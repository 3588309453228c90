#include "services/MidiBackend.h"

#include <cstdlib>
#include <string>
#include <sys/stat.h>

namespace {

// Never destroyed: MidiIn and MidiOut may still close ports on it while the
// program's globals are torn down.
MidiBackend* CurrentBackend = nullptr;

bool PathExists(const char* path)
{
    struct stat info {};
    return stat(path, &info) == 0;
}

}  // namespace

MidiSystem ChooseMidiSystem()
{
    if (const char* chosen = std::getenv("BREVANTO_MIDI_API")) {
        std::string name = chosen;
        if (name == "alsa")
            return MidiSystem::Alsa;
        if (name == "jack")
            return MidiSystem::Jack;
        if (name == "none")
            return MidiSystem::None;
    }
    // RtMidi's ALSA backend throws without the sequencer device, and then
    // JACK is the only MIDI system left.
    return PathExists("/dev/snd/seq") ? MidiSystem::Alsa : MidiSystem::Jack;
}

MidiBackend& GetMidiBackend()
{
    if (!CurrentBackend)
        CurrentBackend = MakeSystemMidiBackend(ChooseMidiSystem()).release();
    return *CurrentBackend;
}

void SetMidiBackend(std::unique_ptr<MidiBackend> backend)
{
    delete CurrentBackend;
    CurrentBackend = backend.release();
}

size_t ShortMessageLength(uint8_t status)
{
    if (status < 0x80)
        return 0;
    if (status < 0xF0) {
        uint8_t kind = status & 0xF0;
        return (kind == 0xC0 || kind == 0xD0) ? 2 : 3;
    }
    switch (status) {
    case 0xF0:  // System Exclusive is a long message
    case 0xF7:
    case 0xF4:  // undefined: no message has them
    case 0xF5:
    case 0xF9:
    case 0xFD:
        return 0;
    case 0xF1:  // time code quarter frame
    case 0xF3:  // song select
        return 2;
    case 0xF2:  // song position
        return 3;
    default:    // tune request, real-time messages
        return 1;
    }
}
