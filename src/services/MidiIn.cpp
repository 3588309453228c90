#include "services/MidiIn.h"

#include "services/MidiBackend.h"

#include <algorithm>

TMIDIIN MidiIn;

namespace {

// A queue item counts its bytes in 16 bits; a longer message is queued in
// pieces of at most this size, in order.
constexpr size_t LongPieceMax = 0xFFFF;

// A status the short messages have, followed by all its data bytes.
bool IsWholeShortMessage(const uint8_t* bytes, size_t length)
{
    size_t wanted = ShortMessageLength(bytes[0]);
    if (wanted == 0 || length < wanted)
        return false;
    return std::all_of(bytes + 1, bytes + wanted, [](uint8_t data) { return data < 0x80; });
}

// Up to three received bytes, the first in the low byte.
int PackedBytes(const uint8_t* bytes, size_t length)
{
    int packed = 0;
    for (size_t i = 0; i < std::min<size_t>(length, 3); ++i)
        packed |= bytes[i] << (8 * i);
    return packed;
}

}  // namespace

TMIDIIN::~TMIDIIN()
{
    SetActive(false);
}

int TMIDIIN::NumDevs()
{
    return static_cast<int>(GetMidiBackend().InputNames().size());
}

void TMIDIIN::SetDevice(int number)
{
    SetDevice(MidiDeviceChoice{number, ""});
}

void TMIDIIN::SetDevice(const MidiDeviceChoice& choice)
{
    SettleMidiDevices();  // a settling choice afterwards would undo this one
    const auto names = GetMidiBackend().InputNames();
    if (choice.index >= static_cast<int>(names.size()))
        return;
    SetActive(false);
    device_.Choose(choice, names);
}

int TMIDIIN::Device()
{
    SettleMidiDevices();
    return device_.Number();
}

std::string TMIDIIN::DeviceName()
{
    SettleMidiDevices();
    return device_.Name(GetMidiBackend().InputNames());
}

bool TMIDIIN::OnCallbackThread() const
{
    return callbackThread_.load() == std::this_thread::get_id();
}

bool TMIDIIN::SetActive(bool on)
{
    // From inside a handler the input can neither open nor close: closing
    // waits for that very callback to end.
    if (OnCallbackThread())
        return open_;
    if (on) {
        SettleMidiDevices();
        if (open_ && connection_->Linked())
            return true;
        if (open_)
            SetActive(false);  // its device went away: opened again below
        MidiInputEvents events;
        events.message = [this](const uint8_t* bytes, size_t length) { Receive(bytes, length); };
        events.error = [this](int code) { ReceiveError(code); };
        {
            std::lock_guard<std::mutex> guard(gate_);
            started_ = std::chrono::steady_clock::now();
            listening_ = true;
        }
        int result = MIDI_OK;
        auto& backend = GetMidiBackend();
        const auto names = backend.InputNames();
        const int device = device_.Resolve(names);
        const bool gone = device < 0 && device_.Named();
        if (!gone)
            connection_ = backend.OpenInput(device, std::move(events), result);
        if (!connection_) {
            lastError_ = gone ? "The MIDI device is gone: " + device_.Name(names) : backend.LastError();
            std::lock_guard<std::mutex> guard(gate_);
            listening_ = false;
            return false;
        }
        lastError_.clear();
        device_.Opened(names);
        open_ = true;
        return true;
    }
    if (!open_)
        return false;
    closing_ = true;
    {
        // Once this lock is ours no callback is running; the ones that come
        // later find nothing to deliver to.
        std::lock_guard<std::mutex> guard(gate_);
        listening_ = false;
        queue_ = nullptr;
        shortHandler_ = nullptr;
        longHandler_ = nullptr;
        errorHandler_ = nullptr;
    }
    // Not under the lock: the port's close waits for a running driver
    // callback, which may itself be waiting for the lock.
    connection_.reset();
    open_ = false;
    closing_ = false;
    return false;
}

void TMIDIIN::SetQueue(MIDI_BUF* queue)
{
    std::lock_guard<std::mutex> guard(gate_);
    queue_ = queue;
}

MIDI_BUF* TMIDIIN::Queue() const
{
    std::lock_guard<std::mutex> guard(gate_);
    return queue_;
}

void TMIDIIN::SetShortHandler(ShortHandler handler)
{
    std::lock_guard<std::mutex> guard(gate_);
    shortHandler_ = std::move(handler);
}

void TMIDIIN::SetLongHandler(LongHandler handler)
{
    std::lock_guard<std::mutex> guard(gate_);
    longHandler_ = std::move(handler);
}

void TMIDIIN::SetErrorHandler(ErrorHandler handler)
{
    std::lock_guard<std::mutex> guard(gate_);
    errorHandler_ = std::move(handler);
}

uint32_t TMIDIIN::Now() const
{
    auto elapsed = std::chrono::steady_clock::now() - started_;
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

void TMIDIIN::Receive(const uint8_t* bytes, size_t length)
{
    if (!bytes || length == 0)
        return;  // an empty buffer carries nothing to queue
    std::lock_guard<std::mutex> guard(gate_);
    if (!listening_)
        return;
    callbackThread_ = std::this_thread::get_id();
    uint32_t time = Now();
    uint8_t status = bytes[0];
    if (status == 0xF0 || status == 0xF7) {
        for (size_t done = 0; done < length; done += LongPieceMax) {
            auto piece = static_cast<uint16_t>(std::min(LongPieceMax, length - done));
            if (longHandler_)
                longHandler_(time, bytes + done, piece);
            if (queue_)
                queue_->AddLong(time, bytes + done, piece);
        }
    } else if (IsWholeShortMessage(bytes, length)) {
        uint8_t data1 = ShortMessageLength(status) > 1 ? bytes[1] : 0;
        uint8_t data2 = ShortMessageLength(status) > 2 ? bytes[2] : 0;
        if (shortHandler_)
            shortHandler_(time, status, data1, data2);
        if (queue_)
            queue_->AddShort(time, status, data1, data2);
    } else if (errorHandler_) {
        // No status, an undefined one, or data bytes missing: an invalid
        // short message, reported as received and never queued with made-up
        // data.
        errorHandler_(PackedBytes(bytes, length));
    }
    callbackThread_ = std::thread::id();
}

void TMIDIIN::ReceiveError(int code)
{
    std::lock_guard<std::mutex> guard(gate_);
    if (!listening_)
        return;
    callbackThread_ = std::this_thread::get_id();
    if (errorHandler_)
        errorHandler_(code);
    callbackThread_ = std::thread::id();
}
