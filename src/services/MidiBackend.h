#pragma once
// The seam between the MIDI ports and the machine's MIDI system. MidiIn and
// MidiOut talk only to a MidiBackend: the system's (RtMidi on ALSA or JACK)
// in the program, an in-process fake (FakeMidiBackend.h) in tests.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Result codes of opening a port; 0 is success. The numbers follow the
// classic multimedia codes so that an error line shows familiar values.
enum MidiResult : int {
    MIDI_OK = 0,
    MIDI_ERROR = 1,          // the MIDI system refused
    MIDI_BAD_DEVICE = 2,     // no device with that number
    MIDI_NO_MEMORY = 7,
    MIDI_NO_SYSTEM = 8,      // no usable MIDI system on this machine
};

// The code an input's error event carries for a long message that the
// driver lost or broke.
constexpr int MidiLongMessageError = 1000;

// What an open input hands to its owner, on the driver's thread.
struct MidiInputEvents {
    // One whole message: a short message, or a System Exclusive F0 .. F7.
    std::function<void(const uint8_t* bytes, size_t length)> message;
    // A fault the driver reports while receiving (lost or broken data).
    std::function<void(int code)> error;
};

// An open input. Destroying it closes the port and returns only when
// neither callback of its MidiInputEvents can run any more.
class MidiInputConnection {
public:
    virtual ~MidiInputConnection() = default;
    // False once the device it listens to has gone (its ports vanished, or
    // the MIDI system stopped): the port then hears nothing any more.
    virtual bool Linked() { return true; }
};

// An open output. Destroying it closes the port; nothing is sent afterwards.
class MidiOutputConnection {
public:
    virtual ~MidiOutputConnection() = default;
    // False once the device it plays to has gone.
    virtual bool Linked() { return true; }
    // Sends one whole message; false when the system refused it or could
    // not take it in time. Never true for a message the system dropped.
    virtual bool Send(const uint8_t* bytes, size_t length) = 0;
};

class MidiBackend {
public:
    virtual ~MidiBackend() = default;
    // Device names in device-number order; empty without a MIDI system.
    virtual std::vector<std::string> InputNames() = 0;
    virtual std::vector<std::string> OutputNames() = 0;
    // Open device number `device`; null and a MidiResult in `result` on failure.
    virtual std::unique_ptr<MidiInputConnection> OpenInput(int device, MidiInputEvents events, int& result) = 0;
    virtual std::unique_ptr<MidiOutputConnection> OpenOutput(int device, int& result) = 0;
    // Why the last call failed, for diagnostics; empty after success.
    virtual std::string LastError() const = 0;
};

// The backend the ports use: the one set by SetMidiBackend, else the
// system's, made on first use.
MidiBackend& GetMidiBackend();
// Installs a backend (tests install a fake); null returns to the system's.
// Close MidiIn and MidiOut before replacing the backend they opened on.
void SetMidiBackend(std::unique_ptr<MidiBackend> backend);

// The MIDI system the system backend uses. BREVANTO_MIDI_API ("alsa",
// "jack", "none") chooses it; else ALSA when its sequencer device exists,
// else JACK.
enum class MidiSystem { None, Alsa, Jack };
MidiSystem ChooseMidiSystem();
std::unique_ptr<MidiBackend> MakeSystemMidiBackend(MidiSystem system);

// The number of bytes of a short message with this status: 0 for a status
// that no short message has (data bytes, F0, F7, the undefined F4, F5, F9
// and FD).
size_t ShortMessageLength(uint8_t status);
