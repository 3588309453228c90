#pragma once
// An in-process MIDI system for tests: named devices, messages delivered to
// the open input on the caller's thread, every sent message recorded.
#include "services/MidiBackend.h"

#include <mutex>

class FakeMidiBackend : public MidiBackend {
public:
    explicit FakeMidiBackend(std::vector<std::string> inputs = {"Fake MIDI In"},
                             std::vector<std::string> outputs = {"Fake MIDI Out"});

    std::vector<std::string> InputNames() override;
    std::vector<std::string> OutputNames() override;
    std::unique_ptr<MidiInputConnection> OpenInput(int device, MidiInputEvents events, int& result) override;
    std::unique_ptr<MidiOutputConnection> OpenOutput(int device, int& result) override;
    std::string LastError() const override;

    // What a test makes the system do.
    void SetRefuseSends(bool refuse);
    void SetOpenResult(int result);  // opens fail with this code when not MIDI_OK
    // Devices plugged in or unplugged: the lists from now on.
    void SetDevices(std::vector<std::string> inputs, std::vector<std::string> outputs);
    // Hands one message (or a driver fault) to the open input, as the driver
    // thread would; false when no input is open.
    bool Deliver(const std::vector<uint8_t>& message);
    bool Deliver(const uint8_t* bytes, size_t length);
    bool DeliverError(int code);

    // What a test looks at.
    bool InputOpen() const;
    bool OutputOpen() const;
    int InputDevice() const;   // -1 while closed
    int OutputDevice() const;  // -1 while closed
    std::vector<std::vector<uint8_t>> Sent() const;
    int Listings() const;  // device lists asked for, inputs and outputs
    void ClearSent();

    struct State;

private:
    std::shared_ptr<State> state_;
};
