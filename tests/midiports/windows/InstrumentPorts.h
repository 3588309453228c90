#pragma once
// Our MIDI output (and input) wired to a fake XG instrument's ports on the
// private JACK server, once the graph lists them: they show a moment after
// the instrument opened them.
#include "../../xg/FakeXgInstrument.h"
#include "../JackSink.h"

#include "services/MidiBackend.h"
#include "services/MidiIn.h"
#include "services/MidiOut.h"

#include <gtest/gtest.h>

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

// A test on the private JACK server against a fake XG instrument. A derived
// SetUp calls SetUpPorts first and goes on only while PortsReady(): without
// a JACK server the test is skipped, or fails where the server is required.
class InstrumentPortsTest : public ::testing::Test {
protected:
    void SetUpPorts(const FakeXgInstrument& instrument,
                    InstrumentWiring wiring = InstrumentWiring::OutputAndInput)
    {
        SetMidiBackend(MakeSystemMidiBackend(MidiSystem::Jack));
        if (!instrument.Ok()) {
            if (JackRequired())
                FAIL() << "no JACK server to test on";
            GTEST_SKIP() << "no JACK server running";
        }
        ASSERT_TRUE(UseInstrumentPorts(instrument, wiring));
    }
    bool PortsReady() const { return !IsSkipped() && !HasFatalFailure(); }
    // Our ports closed and the system's backend given back.
    static void ClosePorts()
    {
        MidiIn.SetActive(false);
        MidiOut.SetActive(false);
        SetMidiBackend(nullptr);
    }
};
