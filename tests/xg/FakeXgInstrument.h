#pragma once
// A fake XG instrument on the private JACK server of the port tests: a JACK
// client with a MIDI input and output of its own. Its memory starts from the
// defaults of the XG reference (system, effect and multi-part blocks), it
// applies the parameter changes it receives and answers each parameter
// request F0 43 3n 4C H M L F7 with a parameter change of that address's
// size; addresses it does not know get no answer. A test can silence an
// address, answer as another device, lengthen the replies of an address, or
// have clock and active sensing sent before each reply.
#include <jack/jack.h>
#include <jack/midiport.h>

#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

class FakeXgInstrument {
public:
    using Bytes = std::vector<uint8_t>;

    // A name of its own for every instrument, so that one closing is never
    // taken for the next one opening.
    FakeXgInstrument() : FakeXgInstrument(NewName()) {}
    // An instrument under a given name: one that leaves and comes back.
    explicit FakeXgInstrument(const std::string& name)
    {
        LoadReferenceDefaults();
        client_ = jack_client_open(name.c_str(), JackNoStartServer, nullptr);
        if (!client_)
            return;
        in_ = jack_port_register(client_, "in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
        out_ = jack_port_register(client_, "out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
        jack_set_process_callback(client_, &FakeXgInstrument::Process, this);
        if (in_ && out_)
            jack_activate(client_);
    }
    ~FakeXgInstrument()
    {
        if (!client_)
            return;
        jack_deactivate(client_);
        jack_client_close(client_);
    }
    FakeXgInstrument(const FakeXgInstrument&) = delete;
    FakeXgInstrument& operator=(const FakeXgInstrument&) = delete;

    bool Ok() const { return client_ && in_ && out_; }
    std::string InputName() const { return jack_port_name(in_); }
    std::string OutputName() const { return jack_port_name(out_); }

    // What a test makes the instrument do.
    void Silence(uint32_t address)
    {
        std::lock_guard<std::mutex> guard(lock_);
        silenced_.insert(address);
    }
    void AnswerAsDevice(uint8_t device)
    {
        std::lock_guard<std::mutex> guard(lock_);
        answerDevice_ = device & 0x0F;
    }
    void Lengthen(uint32_t address, int extraBytes)
    {
        std::lock_guard<std::mutex> guard(lock_);
        lengthened_[address] = extraBytes;
    }
    void SendRealTimeBeforeReplies(bool on)
    {
        std::lock_guard<std::mutex> guard(lock_);
        realTime_ = on;
    }
    // Sets the memory at an address: its size is the number of bytes.
    void SetMemory(uint32_t address, const Bytes& value)
    {
        std::lock_guard<std::mutex> guard(lock_);
        memory_[address] = value;
    }
    Bytes Memory(uint32_t address) const
    {
        std::lock_guard<std::mutex> guard(lock_);
        const auto found = memory_.find(address);
        return found == memory_.end() ? Bytes() : found->second;
    }
    // Every message that arrived, in order, whatever it was.
    std::vector<Bytes> Received() const
    {
        std::lock_guard<std::mutex> guard(lock_);
        return received_;
    }
    int Requests() const
    {
        std::lock_guard<std::mutex> guard(lock_);
        return requests_;
    }

    static uint32_t Address(uint8_t h, uint8_t m, uint8_t l) { return uint32_t(h) << 16 | uint32_t(m) << 8 | l; }

private:
    static std::string NewName()
    {
        static int instances = 0;
        return "fake-xg-" + std::to_string(++instances);
    }

    // The defaults of the XG reference; the reverb and chorus parameters
    // are those of their default types HALL1 and CHORUS1.
    void LoadReferenceDefaults()
    {
        memory_.clear();
        memory_[Address(0x00, 0x00, 0x00)] = {0x00, 0x04, 0x00, 0x00};  // master tune
        memory_[Address(0x00, 0x00, 0x04)] = {0x7F};
        memory_[Address(0x00, 0x00, 0x05)] = {0x00};
        memory_[Address(0x00, 0x00, 0x06)] = {0x40};
        memory_[Address(0x02, 0x01, 0x00)] = {0x01, 0x00};  // HALL1
        SetReverbParams(kHall1);
        memory_[Address(0x02, 0x01, 0x0C)] = {0x40};
        memory_[Address(0x02, 0x01, 0x0D)] = {0x40};
        memory_[Address(0x02, 0x01, 0x20)] = {0x41, 0x00};  // CHORUS1
        const uint8_t chorus1[16] = {6, 54, 77, 106, 0, 28, 64, 46, 64, 64, 46, 64, 10, 0, 0, 0};
        for (int p = 0; p < 10; ++p)
            memory_[Address(0x02, 0x01, uint8_t(0x22 + p))] = {chorus1[p]};
        for (int p = 10; p < 16; ++p)
            memory_[Address(0x02, 0x01, uint8_t(0x30 + p - 10))] = {chorus1[p]};
        memory_[Address(0x02, 0x01, 0x2C)] = {0x40};
        memory_[Address(0x02, 0x01, 0x2D)] = {0x40};
        memory_[Address(0x02, 0x01, 0x2E)] = {0x00};
        memory_[Address(0x02, 0x01, 0x40)] = {0x05, 0x00};  // DELAY L,C,R
        const int delayLcr[5] = {3333, 1667, 5000, 5000, 74};
        for (int p = 0; p < 10; ++p) {
            const int value = p < 5 ? delayLcr[p] : 0;
            memory_[Address(0x02, 0x01, uint8_t(0x42 + 2 * p))] = {uint8_t(value >> 7), uint8_t(value & 0x7F)};
        }
        const uint8_t variationCommon[] = {0x40, 0x40, 0x00, 0x00, 0x00, 0x7F, 0x40, 0x40, 0x40, 0x40, 0x40};
        for (int i = 0; i < 11; ++i)
            memory_[Address(0x02, 0x01, uint8_t(0x56 + i))] = {variationCommon[i]};
        for (uint8_t part = 0; part < 16; ++part)
            SetPartDefaults(part);
    }
    static constexpr uint8_t kHall1[16] = {18, 10, 8, 13, 49, 0, 0, 0, 0, 40, 0, 4, 50, 8, 64, 0};
    static constexpr uint8_t kRoom1[16] = {5, 10, 16, 4, 49, 0, 0, 0, 0, 40, 5, 3, 64, 8, 64, 0};
    void SetReverbParams(const uint8_t (&params)[16])
    {
        for (int p = 0; p < 10; ++p)
            memory_[Address(0x02, 0x01, uint8_t(0x02 + p))] = {params[p]};
        for (int p = 10; p < 16; ++p)
            memory_[Address(0x02, 0x01, uint8_t(0x10 + p - 10))] = {params[p]};
    }
    void SetPartDefaults(uint8_t part)
    {
        const bool drums = part == 9;
        const uint8_t values[] = {uint8_t(drums ? 0x00 : 0x02), uint8_t(drums ? 0x7F : 0x00), 0x00, 0x00, part,
                                  0x01, 0x01, uint8_t(drums ? 0x02 : 0x00), 0x40};
        for (uint8_t i = 0; i < sizeof values; ++i)
            memory_[Address(0x08, part, i)] = {values[i]};
        memory_[Address(0x08, part, 0x09)] = {0x08, 0x00};  // detune
        const uint8_t rest[] = {0x64, 0x40, 0x40, 0x40, 0x00, 0x7F, 0x7F, 0x00, 0x28, 0x00,
                                0x40, 0x40, 0x40, 0x40, 0x40, 0x40, 0x40, 0x40};
        for (uint8_t i = 0; i < sizeof rest; ++i)
            memory_[Address(0x08, part, uint8_t(0x0B + i))] = {rest[i]};
    }

    // A reverb type change puts the parameters of the types it knows to
    // their defaults, as the instrument does.
    void Apply(uint32_t address, const uint8_t* data, size_t count)
    {
        auto found = memory_.find(address);
        if (found == memory_.end() || found->second.size() != count)
            return;
        found->second.assign(data, data + count);
        if (address == Address(0x02, 0x01, 0x00)) {
            if (data[0] == 0x01 && data[1] == 0x00)
                SetReverbParams(kHall1);
            else if (data[0] == 0x02 && data[1] == 0x00)
                SetReverbParams(kRoom1);
        }
    }

    // Called with the lock held.
    void Handle(const uint8_t* bytes, size_t length, void* outBuffer, jack_nframes_t time)
    {
        if (length < 8 || bytes[0] != 0xF0 || bytes[1] != 0x43 || bytes[3] != 0x4C || bytes[length - 1] != 0xF7)
            return;
        const uint32_t address = Address(bytes[4], bytes[5], bytes[6]);
        if ((bytes[2] & 0xF0) == 0x10) {
            Apply(address, bytes + 7, length - 8);
            return;
        }
        if ((bytes[2] & 0xF0) != 0x30 || length != 8)
            return;
        ++requests_;
        const auto found = memory_.find(address);
        if (found == memory_.end() || silenced_.count(address))
            return;
        Bytes reply = {0xF0, 0x43, uint8_t(0x10 | answerDevice_), 0x4C, bytes[4], bytes[5], bytes[6]};
        reply.insert(reply.end(), found->second.begin(), found->second.end());
        const auto extra = lengthened_.find(address);
        if (extra != lengthened_.end())
            reply.insert(reply.end(), size_t(extra->second), 0x00);
        reply.push_back(0xF7);
        if (realTime_) {
            const uint8_t clock = 0xF8, sensing = 0xFE;
            jack_midi_event_write(outBuffer, time, &clock, 1);
            jack_midi_event_write(outBuffer, time, &sensing, 1);
        }
        jack_midi_event_write(outBuffer, time, reply.data(), reply.size());
        if (realTime_) {
            const uint8_t clock = 0xF8;
            jack_midi_event_write(outBuffer, time, &clock, 1);
        }
    }

    static int Process(jack_nframes_t frames, void* arg)
    {
        auto* self = static_cast<FakeXgInstrument*>(arg);
        void* inBuffer = jack_port_get_buffer(self->in_, frames);
        void* outBuffer = jack_port_get_buffer(self->out_, frames);
        jack_midi_clear_buffer(outBuffer);
        std::lock_guard<std::mutex> guard(self->lock_);
        const uint32_t count = jack_midi_get_event_count(inBuffer);
        for (uint32_t i = 0; i < count; ++i) {
            jack_midi_event_t event;
            if (jack_midi_event_get(&event, inBuffer, i) != 0)
                continue;
            self->received_.emplace_back(event.buffer, event.buffer + event.size);
            self->Handle(event.buffer, event.size, outBuffer, event.time);
        }
        return 0;
    }

    jack_client_t* client_ = nullptr;
    jack_port_t* in_ = nullptr;
    jack_port_t* out_ = nullptr;
    mutable std::mutex lock_;
    std::map<uint32_t, Bytes> memory_;
    std::set<uint32_t> silenced_;
    std::map<uint32_t, int> lengthened_;
    uint8_t answerDevice_ = 0;
    bool realTime_ = false;
    int requests_ = 0;
    std::vector<Bytes> received_;
};
