#pragma once
// The program's one MIDI output, and the two services that send System
// Exclusive messages through it, opening it on demand.
#include "services/MidiBackend.h"
#include "services/MidiDevices.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>


// A long message described by its sender: the bytes stay the sender's.
struct MIDI_HEADER {
    const uint8_t* data = nullptr;
    uint32_t length = 0;
};

class CMIDIOUT {
public:
    CMIDIOUT() = default;
    ~CMIDIOUT();
    CMIDIOUT(const CMIDIOUT&) = delete;
    CMIDIOUT& operator=(const CMIDIOUT&) = delete;

    // Number of MIDI output devices (0 without a MIDI system).
    int NumDevs();
    // Takes the number when it is below NumDevs, a negative one as 0,
    // closing an open output first; a number not below NumDevs changes nothing.
    void SetDevice(int number);
    // The same for a chosen device; its name, when it is the name of the
    // device at its number, finds the device at the next open.
    void SetDevice(const MidiDeviceChoice& choice);
    int Device();
    // Opens or closes. 0 on success (also when nothing was to be done),
    // else the MidiResult of the failed open; the output then stays closed.
    // The device is opened by the name it had when it was last opened, and
    // an open output whose device has gone is opened again.
    int SetActive(bool on);
    bool IsOpen() const;
    // The device's name, also while it is gone.
    std::string DeviceName();
    // Why the last open failed (the MIDI system's words), empty after success.
    const std::string& LastError() const { return lastError_; }

    // True when the output is open and the message was accepted. Data bytes
    // are kept to 7 bits; a status without a short message (F0, F7, the
    // undefined F4, F5, F9, FD, a data byte) is refused.
    bool SendShort(uint8_t status, uint8_t data1, uint8_t data2);
    // The same for status + data1 * 256 + data2 * 65536 given whole.
    bool SendShortMsg(uint32_t message);
    // Sends a System Exclusive message F0 .. F7; false when closed, when the
    // bytes are not one such message (a byte between F0 and F7 above 7F
    // included), or when the system did not take it.
    // The bytes may be reused as soon as the call returns.
    bool SendLong(const uint8_t* bytes, size_t length);
    bool SendHeader(const MIDI_HEADER& header);
    // Controller 32 with bank & 7F, then controller 0 with bank >> 7, on
    // channel & 0F; the result of the second message.
    bool SendBank(uint8_t channel, uint16_t bank);

private:
    bool Send(const uint8_t* bytes, size_t length);

    // Sends may come from the player's thread while the user-interface
    // thread closes: the lock keeps a send from reaching a closed port.
    mutable std::mutex lock_;
    std::unique_ptr<MidiOutputConnection> connection_;
    MidiPortDevice device_;
    std::string lastError_;
};

extern CMIDIOUT MidiOut;

// F0 43 1n 4C H M L value F7 (n = device & 0F) through SendSysEx.
bool SendXgParam(uint8_t device, uint8_t h, uint8_t m, uint8_t l, uint8_t value);
// Sends through MidiOut, opening it when closed; it stays open. False when
// it cannot be opened or the message was refused.
bool SendSysEx(const uint8_t* bytes, size_t length);
