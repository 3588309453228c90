#include "model/NoteOnZero.h"

#include "model/MidiEvent.h"

int ReplaceZeroVelocityNoteOns(MIDI_EVENT_LIST& events)
{
    int replaced = 0;
    for (int i = 0; i < events.Count(); ++i) {
        MIDI_EVENT* event = events.Get(i);
        if ((event->Status & 0xF0) != 0x90 || event->Data2 != 0)
            continue;
        event->SetStatus(uint8_t(0x80 | (event->Status & 0x0F)));
        ++replaced;
    }
    return replaced;
}
