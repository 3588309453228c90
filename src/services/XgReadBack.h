#pragma once
// Reading XG values back from the instrument, one address at a time: a
// parameter request goes out, the answer is an XG parameter change for the
// same address. The windows that read (the XG effects window, the XG memory
// page, the effect definition editor) each own one reader and decide which
// address comes next and what a value or a missing answer means.
#include "services/EventBuffer.h"
#include "services/ReadPsr.h"
#include <QTimer>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// How long an address may stay unanswered.
constexpr uint32_t kXgReplyTimeoutMs = 2000;

// What the answer check makes of one received long message.
enum XgReplyKind {
    xrIgnored,  // not the answer awaited: keep waiting
    xrValue,    // the value of the requested address
    xrBadLength // the right address with a length no answer has: end the read
};

struct XgReply {
    XgReplyKind Kind = xrIgnored;
    uint16_t Value = 0;
};

// F0 43 3n 4C H M L F7 into buffer (8 bytes); returns 8.
int BuildXgParamRequest(uint8_t device, uint8_t h, uint8_t m, uint8_t l, uint8_t* buffer);

// Checks a received message against the requested address. A type answer
// must be 10 bytes ending in F7 and is otherwise ignored; a value answer of 9
// bytes carries one data byte, of 10 bytes two (high first, 7 bits each), of
// any other length it ends the read. The length is checked before any byte
// is read, so a short message is never read past its end.
XgReply CheckXgReply(const uint8_t* bytes, size_t length, uint8_t h, uint8_t m, uint8_t l, bool typeRequest);

enum XgReadStart {
    xsNothingToRead,  // no address: no port touched
    xsOutputFailed,   // "Unable open MIDI OUT device:\n" + name
    xsInputFailed,    // "Unable open MIDI IN device:\n" + name
    xsStarted
};

class TXgReader {
public:
    // The reader's window decides what each event means.
    std::function<void(uint16_t value)> OnValue;  // an answer for the requested address
    std::function<void()> OnTimeout;              // the address stayed unanswered

    explicit TXgReader(int intervalMs);
    ~TXgReader();
    TXgReader(const TXgReader&) = delete;
    TXgReader& operator=(const TXgReader&) = delete;

    TICK_TIMER ReadState;  // phase, item index and requested address
    int Device = 0;        // n of the requests

    // Resets the read state, opens both ports, registers the queue and sends
    // the first request with the given phase and item index.
    XgReadStart Start(uint8_t h, uint8_t m, uint8_t l, int32_t phase, int32_t itemIndex);
    // Sets the requested address and sends its request; the start time runs
    // again from now.
    void Request(uint8_t h, uint8_t m, uint8_t l);
    // One step of the drain timer: within the time limit the queue is
    // drained, after it the window's time-out rule runs.
    void TimerStep();
    // Takes every queued message out, oldest first, and checks the long ones.
    void Drain();
    // Timer off, queue unregistered, input then output closed, queue empty,
    // phase idle.
    void Stop();

    bool Reading() const { return ReadState.Phase != 0; }
    MIDI_BUF& Queue() { return rxQueue_; }
    QTimer& Timer() { return drainTimer_; }

    // The error text of a failed start (empty for the others).
    static std::string StartErrorText(XgReadStart result);

private:
    void HandleReply(const uint8_t* bytes, size_t length);

    MIDI_BUF rxQueue_;
    QTimer drainTimer_;
};
