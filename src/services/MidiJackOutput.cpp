#include "services/MidiJackOutput.h"

#include <jack/jack.h>
#include <jack/midiport.h>
#include <jack/ringbuffer.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// How long a send waits for JACK to take what is before it. A running
// server takes a message within one or two periods (a few milliseconds);
// one that takes nothing for this long has stalled, and the send fails.
constexpr auto SendPatience = std::chrono::seconds(2);
// A close lets what was sent leave first, but not for longer than this.
constexpr auto ClosePatience = std::chrono::seconds(1);
// Polling step while waiting for the process thread: below any period JACK
// runs with, so a wait costs at most a fraction of a period more.
constexpr auto PollStep = std::chrono::microseconds(250);

constexpr size_t RingSize = 16384;
using LengthField = uint32_t;

class JackOutput : public MidiOutputConnection {
public:
    ~JackOutput() override
    {
        if (active_) {
            // What was sent before the close still goes out (an All Notes
            // Off just before the player closes the port, for one).
            WaitUntil(Clock::now() + ClosePatience, [this] { return jack_ringbuffer_read_space(ring_) == 0; });
            // Returns only when the process thread is done with us.
            jack_deactivate(client_);
        }
        if (client_)
            jack_client_close(client_);
        if (ring_)
            jack_ringbuffer_free(ring_);
    }

    bool Open(const std::string& device, const char* clientName, const char* portName, std::string& why)
    {
        ring_ = jack_ringbuffer_create(RingSize);
        if (!ring_) {
            why = "Out of memory";
            return false;
        }
        client_ = OpenJackClient(clientName);
        if (!client_) {
            why = "No JACK server is running";
            return false;
        }
        port_ = jack_port_register(client_, portName, JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
        if (!port_ || jack_set_process_callback(client_, &JackOutput::Process, this) != 0) {
            why = "JACK refused the MIDI port";
            return false;
        }
        jack_on_shutdown(client_, &JackOutput::ServerGone, this);
        if (jack_activate(client_) != 0) {
            why = "JACK refused to start the MIDI port";
            return false;
        }
        active_ = true;
        if (jack_connect(client_, jack_port_name(port_), device.c_str()) != 0) {
            why = "JACK could not connect to " + device;
            return false;
        }
        return true;
    }

    bool Send(const uint8_t* bytes, size_t length) override
    {
        if (!bytes || length == 0 || length > JackOutputMessageMax || serverGone_)
            return false;
        // Longer than an empty period's buffer: JACK could never take it.
        const size_t capacity = capacity_.load();
        if (capacity != 0 && length > capacity)
            return false;
        const size_t needed = sizeof(LengthField) + length;
        const auto deadline = Clock::now() + SendPatience;
        if (!WaitUntil(deadline, [&] { return jack_ringbuffer_write_space(ring_) >= needed; }))
            return false;
        const LengthField field = static_cast<LengthField>(length);
        jack_ringbuffer_write(ring_, reinterpret_cast<const char*>(&field), sizeof field);
        jack_ringbuffer_write(ring_, reinterpret_cast<const char*>(bytes), length);
        ++queued_;
        // Once a period has shown how much its buffer holds, every message
        // that fits there leaves in order, at the rate JACK moves them: the
        // send returns at once, so a run of SysEx costs the sender no more
        // than JACK needs. Before that, a long message waits until JACK has
        // taken it, so that the caller learns of one that could not go.
        if (bytes[0] != 0xF0 || capacity_.load() != 0)
            return true;
        const uint64_t mine = queued_;
        const uint64_t droppedBefore = dropped_.load();
        if (!WaitUntil(deadline, [&] { return handled_.load() >= mine; }))
            return false;
        return dropped_.load() == droppedBefore;
    }

    bool Linked() override
    {
        return !serverGone_ && jack_port_connected(port_) > 0;
    }

private:
    template <class Done>
    bool WaitUntil(Clock::time_point deadline, Done done) const
    {
        while (!done()) {
            if (serverGone_ || Clock::now() >= deadline)
                return false;
            std::this_thread::sleep_for(PollStep);
        }
        return true;
    }

    // The process thread: moves whole messages from the ring into this
    // period's buffer while they fit; the rest waits for the next period.
    static int Process(jack_nframes_t frames, void* self)
    {
        auto* output = static_cast<JackOutput*>(self);
        void* buffer = jack_port_get_buffer(output->port_, frames);
        jack_midi_clear_buffer(buffer);
        if (output->capacity_.load(std::memory_order_relaxed) == 0)
            output->capacity_.store(jack_midi_max_event_size(buffer));
        LengthField length = 0;
        jack_ringbuffer_t* ring = output->ring_;
        while (jack_ringbuffer_peek(ring, reinterpret_cast<char*>(&length), sizeof length) == sizeof length
               && jack_ringbuffer_read_space(ring) >= sizeof length + length) {
            jack_midi_data_t* slot = jack_midi_event_reserve(buffer, 0, length);
            if (!slot && jack_midi_get_event_count(buffer) > 0)
                break;  // full for this period
            jack_ringbuffer_read_advance(ring, sizeof length);
            if (slot) {
                jack_ringbuffer_read(ring, reinterpret_cast<char*>(slot), length);
            } else {
                // Longer than an empty period buffer holds: it can never go.
                jack_ringbuffer_read_advance(ring, length);
                output->dropped_.fetch_add(1);
            }
            output->handled_.fetch_add(1);
        }
        return 0;
    }

    static void ServerGone(void* self)
    {
        static_cast<JackOutput*>(self)->serverGone_ = true;
    }

    jack_client_t* client_ = nullptr;
    jack_port_t* port_ = nullptr;
    jack_ringbuffer_t* ring_ = nullptr;
    uint64_t queued_ = 0;                 // messages written (sender's side)
    std::atomic<uint64_t> handled_{0};    // messages the process thread took
    std::atomic<uint64_t> dropped_{0};    // of those, the ones it could not send
    std::atomic<size_t> capacity_{0};     // the longest message an empty period takes; 0 until known
    std::atomic<bool> serverGone_{false};
    bool active_ = false;
};

}  // namespace

jack_client_t* OpenJackClient(const char* name)
{
    for (int attempt = 0; attempt < 5; ++attempt) {
        jack_status_t status{};
        if (jack_client_t* client = jack_client_open(name, JackNoStartServer, &status))
            return client;
        // A server that is not there says so at once, and stays missing.
        if (!(status & JackServerError))
            return nullptr;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return nullptr;
}

std::unique_ptr<MidiOutputConnection> OpenJackOutput(const std::string& device, const char* clientName,
                                                     const char* portName, std::string& why)
{
    auto output = std::make_unique<JackOutput>();
    if (!output->Open(device, clientName, portName, why))
        return nullptr;
    return output;
}
