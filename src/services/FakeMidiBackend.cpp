#include "services/FakeMidiBackend.h"

// Shared with the open connections, which may outlive the backend object.
struct FakeMidiBackend::State {
    mutable std::mutex lock;
    std::vector<std::string> inputs;
    std::vector<std::string> outputs;
    bool refuseSends = false;
    int openResult = MIDI_OK;
    const MidiInputEvents* input = nullptr;  // events of the open input
    int inputDevice = -1;
    int outputDevice = -1;
    std::vector<std::vector<uint8_t>> sent;
    std::string lastError;
    int listings = 0;
};

namespace {

class FakeInput : public MidiInputConnection {
public:
    FakeInput(std::shared_ptr<FakeMidiBackend::State> state, MidiInputEvents events, int device)
        : state_(std::move(state)), events_(std::move(events))
    {
        std::lock_guard<std::mutex> guard(state_->lock);
        state_->input = &events_;
        state_->inputDevice = device;
    }
    ~FakeInput() override
    {
        // Deliveries hold the lock while they run, so once we have it no
        // callback is running and none will start.
        std::lock_guard<std::mutex> guard(state_->lock);
        if (state_->input == &events_) {
            state_->input = nullptr;
            state_->inputDevice = -1;
        }
    }

private:
    std::shared_ptr<FakeMidiBackend::State> state_;
    MidiInputEvents events_;
};

class FakeOutput : public MidiOutputConnection {
public:
    FakeOutput(std::shared_ptr<FakeMidiBackend::State> state, int device) : state_(std::move(state))
    {
        std::lock_guard<std::mutex> guard(state_->lock);
        state_->outputDevice = device;
    }
    ~FakeOutput() override
    {
        std::lock_guard<std::mutex> guard(state_->lock);
        state_->outputDevice = -1;
    }
    bool Send(const uint8_t* bytes, size_t length) override
    {
        std::lock_guard<std::mutex> guard(state_->lock);
        if (state_->refuseSends || !bytes || length == 0)
            return false;
        state_->sent.emplace_back(bytes, bytes + length);
        return true;
    }

private:
    std::shared_ptr<FakeMidiBackend::State> state_;
};

}  // namespace

FakeMidiBackend::FakeMidiBackend(std::vector<std::string> inputs, std::vector<std::string> outputs)
    : state_(std::make_shared<State>())
{
    state_->inputs = std::move(inputs);
    state_->outputs = std::move(outputs);
}

std::vector<std::string> FakeMidiBackend::InputNames()
{
    std::lock_guard<std::mutex> guard(state_->lock);
    ++state_->listings;
    return state_->inputs;
}

std::vector<std::string> FakeMidiBackend::OutputNames()
{
    std::lock_guard<std::mutex> guard(state_->lock);
    ++state_->listings;
    return state_->outputs;
}

std::unique_ptr<MidiInputConnection> FakeMidiBackend::OpenInput(int device, MidiInputEvents events, int& result)
{
    {
        std::lock_guard<std::mutex> guard(state_->lock);
        result = state_->openResult;
        if (result == MIDI_OK && (device < 0 || static_cast<size_t>(device) >= state_->inputs.size()))
            result = MIDI_BAD_DEVICE;
        if (result == MIDI_OK && state_->input)
            result = MIDI_ERROR;  // one listener at a time, as a real port
        state_->lastError = result == MIDI_OK ? "" : "fake input refused";
        if (result != MIDI_OK)
            return nullptr;
    }
    return std::make_unique<FakeInput>(state_, std::move(events), device);
}

std::unique_ptr<MidiOutputConnection> FakeMidiBackend::OpenOutput(int device, int& result)
{
    {
        std::lock_guard<std::mutex> guard(state_->lock);
        result = state_->openResult;
        if (result == MIDI_OK && (device < 0 || static_cast<size_t>(device) >= state_->outputs.size()))
            result = MIDI_BAD_DEVICE;
        state_->lastError = result == MIDI_OK ? "" : "fake output refused";
        if (result != MIDI_OK)
            return nullptr;
    }
    return std::make_unique<FakeOutput>(state_, device);
}

std::string FakeMidiBackend::LastError() const
{
    std::lock_guard<std::mutex> guard(state_->lock);
    return state_->lastError;
}

void FakeMidiBackend::SetRefuseSends(bool refuse)
{
    std::lock_guard<std::mutex> guard(state_->lock);
    state_->refuseSends = refuse;
}

void FakeMidiBackend::SetOpenResult(int result)
{
    std::lock_guard<std::mutex> guard(state_->lock);
    state_->openResult = result;
}

void FakeMidiBackend::SetDevices(std::vector<std::string> inputs, std::vector<std::string> outputs)
{
    std::lock_guard<std::mutex> guard(state_->lock);
    state_->inputs = std::move(inputs);
    state_->outputs = std::move(outputs);
}

bool FakeMidiBackend::Deliver(const std::vector<uint8_t>& message)
{
    return Deliver(message.data(), message.size());
}

bool FakeMidiBackend::Deliver(const uint8_t* bytes, size_t length)
{
    std::lock_guard<std::mutex> guard(state_->lock);
    if (!state_->input)
        return false;
    if (state_->input->message)
        state_->input->message(bytes, length);
    return true;
}

bool FakeMidiBackend::DeliverError(int code)
{
    std::lock_guard<std::mutex> guard(state_->lock);
    if (!state_->input)
        return false;
    if (state_->input->error)
        state_->input->error(code);
    return true;
}

bool FakeMidiBackend::InputOpen() const
{
    std::lock_guard<std::mutex> guard(state_->lock);
    return state_->input != nullptr;
}

bool FakeMidiBackend::OutputOpen() const
{
    return OutputDevice() >= 0;
}

int FakeMidiBackend::InputDevice() const
{
    std::lock_guard<std::mutex> guard(state_->lock);
    return state_->inputDevice;
}

int FakeMidiBackend::OutputDevice() const
{
    std::lock_guard<std::mutex> guard(state_->lock);
    return state_->outputDevice;
}

std::vector<std::vector<uint8_t>> FakeMidiBackend::Sent() const
{
    std::lock_guard<std::mutex> guard(state_->lock);
    return state_->sent;
}

void FakeMidiBackend::ClearSent()
{
    std::lock_guard<std::mutex> guard(state_->lock);
    state_->sent.clear();
}

int FakeMidiBackend::Listings() const
{
    std::lock_guard<std::mutex> guard(state_->lock);
    return state_->listings;
}
