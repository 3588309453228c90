#pragma once
// Our MIDI output (and input) wired to a fake XG instrument's ports on the
// private JACK server, once the graph lists them: they show a moment after
// the instrument opened them.
#include "../../xg/FakeXgInstrument.h"
#include "../JackSink.h"

#include "services/MidiBackend.h"
#include "services/MidiIn.h"
#include "services/MidiOut.h"

enum class InstrumentWiring { OutputOnly, OutputAndInput };

// False when a port never showed; then no device was chosen.
inline bool UseInstrumentPorts(const FakeXgInstrument& instrument,
                               InstrumentWiring wiring = InstrumentWiring::OutputAndInput)
{
    const int out = IndexOnceListed([] { return GetMidiBackend().OutputNames(); }, instrument.InputName());
    if (out < 0)
        return false;
    if (wiring == InstrumentWiring::OutputAndInput) {
        const int in = IndexOnceListed([] { return GetMidiBackend().InputNames(); }, instrument.OutputName());
        if (in < 0)
            return false;
        MidiIn.SetDevice(in);
    }
    MidiOut.SetDevice(out);
    return true;
}
