#pragma once
// What the section player's tests share: a play clock that moves only when
// the test moves it, a host that hands out sections of the test's making,
// and small makers of player events.
#include "model/MidiEvent.h"
#include "services/FakeMidiBackend.h"
#include "services/MidiOut.h"
#include "model/TimedEvent.h"
#include "services/PlayClock.h"
#include "ui/PlayerHost.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace playertest {

// Time stands still until Advance. After each move the test waits until
// the play thread has run every step that came due and waits for a later
// deadline, or until the given test says the thread is done.
class TManualPlayClock : public TPlayClock {
public:
    TManualPlayClock() { SetPlayClock(this); }
    ~TManualPlayClock() override { SetPlayClock(nullptr); }

    TimePoint Now() override
    {
        std::lock_guard<std::mutex> guard(lock_);
        return now_;
    }

    bool WaitUntil(TimePoint deadline, std::stop_token stop) override
    {
        std::unique_lock<std::mutex> guard(lock_);
        waitingFor_ = deadline;
        changed_.notify_all();
        const bool reached = changed_.wait(guard, stop, [&] { return now_ >= deadline; });
        waitingFor_.reset();
        return reached && !stop.stop_requested();
    }

    // Waits until the thread waits beyond now, or done() holds. A thread
    // that ends its run tells the clock nothing, so done() is looked at
    // again every few milliseconds.
    bool Settle(const std::function<bool()>& done)
    {
        std::unique_lock<std::mutex> guard(lock_);
        const auto settled = [&] { return (waitingFor_ && *waitingFor_ > now_) || done(); };
        // The limit only ends a test whose thread never comes back.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!changed_.wait_for(guard, std::chrono::milliseconds(5), settled))
            if (std::chrono::steady_clock::now() >= limit)
                return false;
        return true;
    }

    // First lets a thread that has just started catch up, so that its
    // deadlines count from before the move.
    bool Advance(int ms, const std::function<bool()>& done)
    {
        if (!Settle(done))
            return false;
        {
            std::lock_guard<std::mutex> guard(lock_);
            now_ += std::chrono::milliseconds(ms);
        }
        changed_.notify_all();
        return Settle(done);
    }

private:
    std::mutex lock_;
    std::condition_variable_any changed_;
    TimePoint now_{std::chrono::hours(1)};
    std::optional<TimePoint> waitingFor_;
};

// Installs the recording backend (MidiOut on its one device, closed) and
// hands it out; RemoveFakeBackend closes MidiOut and gives the system's back.
inline FakeMidiBackend* InstallFakeBackend()
{
    auto backend = std::make_unique<FakeMidiBackend>();
    FakeMidiBackend* fake = backend.get();
    SetMidiBackend(std::move(backend));
    MidiOut.SetDevice(0);
    return fake;
}

inline void RemoveFakeBackend()
{
    MidiOut.SetActive(false);
    SetMidiBackend(nullptr);
}

// Player events as the main window makes them.
inline TMidiEvent Short(int32_t tick, uint8_t status, uint8_t data1, uint8_t data2, int32_t delta = 0)
{
    TMidiEvent event;
    event.SetShort(delta, tick, status, data1, data2);
    return event;
}

inline TMidiEvent TempoEvent(int32_t tick, uint32_t tempo)
{
    TMidiEvent event;
    event.Tick = tick;
    event.Message = 0xFF | (tempo >> 16 & 0xFF) << 8 | (tempo >> 8 & 0xFF) << 16 | (tempo & 0xFF) << 24;
    return event;
}

inline TMidiEvent SysExEvent(int32_t tick, const std::vector<uint8_t>& bytes)
{
    TMidiEvent event;
    event.SetLong(0, tick, 0xF0, static_cast<uint32_t>(bytes.size()), bytes.data());
    return event;
}

template <class... Made>
TMidiEventList Events(Made&&... events)
{
    TMidiEventList list;
    (list.push_back(std::forward<Made>(events)), ...);
    return list;
}

// A copy of a list of player events (they own their blocks).
inline TMidiEventList CopyEvents(const TMidiEventList& from)
{
    TMidiEventList list;
    for (const TMidiEvent& event : from) {
        TMidiEvent& copy = list.emplace_back();
        if (event.Block)
            copy.SetLong(event.Delta, event.Tick, static_cast<uint8_t>(event.Message), event.BlockLength,
                         event.Block.get());
        else
            copy.SetShort(event.Delta, event.Tick, event.Message & 0xFF, event.Message >> 8 & 0xFF,
                          event.Message >> 16 & 0xFF);
        copy.Message = event.Message;
    }
    return list;
}

// The main window's part, answered from the test's own sections.
class TTestPlayerHost : public TPlayerHost {
public:
    struct Error {
        std::string text;
        std::string title;
    };

    uint16_t division = 480;
    uint32_t tempo = 500000;  // 120 BPM
    uint8_t beatsPerBar = 4;
    std::array<CHANNEL_INFO, 16> channels{};
    TMidiEventList initEvents;
    std::map<std::string, TMidiEventList> sections;
    std::vector<Error> errors;
    int scaled = 0;

    uint16_t GetTicksPerQuarter() override { return division; }
    uint32_t StyleTempo() override { return tempo; }
    uint8_t StyleBeatsPerBar() override { return beatsPerBar; }

    // A channel is used when the section has a channel message on it.
    bool GetSectionChannels(const std::string& name) override
    {
        for (auto& channel : channels)
            channel.Reset();
        auto found = sections.find(name);
        if (found == sections.end())
            return false;
        for (const TMidiEvent& event : found->second)
            if ((event.Message & 0xFF) >= 0x80 && (event.Message & 0xFF) < 0xF0)
                channels[event.Message & 0x0F].Used = 1;
        return true;
    }

    void CollectSectionEvents(TMidiEventList& events, const std::optional<std::string>& name,
                              uint8_t) override
    {
        const TMidiEventList* from = &initEvents;
        if (name) {
            auto found = sections.find(*name);
            if (found == sections.end())
                return;
            from = &found->second;
        }
        for (auto& event : CopyEvents(*from))
            events.push_back(std::move(event));
    }

    void ShowErrorMessage(QWidget*, const std::string& text, const std::string& title) override
    {
        errors.push_back({text, title});
    }

    void ApplyFontScale(QWidget&) override { ++scaled; }
};

}  // namespace playertest
