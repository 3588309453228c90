#pragma once
// The program's one MIDI input. A listening window registers its receive
// queue and its handlers, then opens the input; every received message goes
// to the handlers and into the queue on the driver's thread. Closing clears
// the registration and returns only when no callback can run any more, so
// the window may free its queue right afterwards.
#include "services/EventBuffer.h"
#include "services/MidiBackend.h"
#include "services/MidiDevices.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>


class TMIDIIN {
public:
    // Handlers run on the driver's thread; one that touches a window must
    // hand the work to the user-interface thread, and none may call MidiIn.
    using ShortHandler = std::function<void(uint32_t time, uint8_t status, uint8_t data1, uint8_t data2)>;
    using LongHandler = std::function<void(uint32_t time, const uint8_t* data, uint16_t length)>;
    using ErrorHandler = std::function<void(int code)>;

    // Code the error handler gets for a long message the driver broke.
    static constexpr int LongMessageError = 1000;  // = MidiLongMessageError

    TMIDIIN() = default;
    ~TMIDIIN();
    TMIDIIN(const TMIDIIN&) = delete;
    TMIDIIN& operator=(const TMIDIIN&) = delete;

    // Number of MIDI input devices of the machine (0 without a MIDI system).
    int NumDevs();
    // Takes the number when it is below NumDevs (a negative one too, which
    // then makes every open fail), closing an open input first.
    void SetDevice(int number);
    // The same for a chosen device; its name, when it is the name of the
    // device at its number, finds the device at the next open.
    void SetDevice(const MidiDeviceChoice& choice);
    int Device();
    // Opens (true) or closes (false); the result is the open state. The
    // device is opened by the name it had when it was last opened, and an
    // open input whose device has gone is opened again.
    bool SetActive(bool on);
    bool IsOpen() const { return open_; }
    bool Closing() const { return closing_; }
    // The device's name, also while it is gone; empty when there is no
    // such device.
    std::string DeviceName();
    // Why the last open failed (the MIDI system's words), empty after success.
    const std::string& LastError() const { return lastError_; }

    // The registration of the listening window; closing the input clears it.
    void SetQueue(MIDI_BUF* queue);
    MIDI_BUF* Queue() const;
    void SetShortHandler(ShortHandler handler);
    void SetLongHandler(LongHandler handler);
    void SetErrorHandler(ErrorHandler handler);

private:
    void Receive(const uint8_t* bytes, size_t length);
    void ReceiveError(int code);
    uint32_t Now() const;
    bool OnCallbackThread() const;

    // Held by every callback while it runs and by every change of the
    // registration: that is what lets closing wait for a running callback.
    mutable std::mutex gate_;
    MIDI_BUF* queue_ = nullptr;
    ShortHandler shortHandler_;
    LongHandler longHandler_;
    ErrorHandler errorHandler_;
    bool listening_ = false;  // callbacks may deliver (under gate_)
    std::atomic<std::thread::id> callbackThread_{};

    std::unique_ptr<MidiInputConnection> connection_;
    std::chrono::steady_clock::time_point started_{};
    std::atomic<bool> open_{false};
    std::atomic<bool> closing_{false};
    MidiPortDevice device_;
    std::string lastError_;
};

extern TMIDIIN MidiIn;
