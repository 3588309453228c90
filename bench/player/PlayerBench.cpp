// Plays a one-bar loop of sixteenth notes on all 16 channels at 120 BPM
// through the section player's engine and play thread, and prints how late
// each message was handed to the output against the millisecond the step
// rule makes it due: median, 99th percentile and maximum over the whole
// run, and the median of the first and of the last minute (their
// difference is the drift).
//
// Every millisecond of a run is visited and a message due at a step is
// sent by that step, so a message is due at the absolute deadline of the
// step that sends it; the clock below marks that deadline for the output.
//
//   bench_player fake [minutes]   the in-process backend
//   bench_player jack [minutes]   a JACK server (JACK_DEFAULT_SERVER) with
//                                 a sink client of this program's own
#include "events/PlayEngine.h"
#include "events/PlayThread.h"
#include "services/FakeMidiBackend.h"
#include "services/MidiBackend.h"
#include "services/MidiOut.h"
#include "services/PlayClock.h"

#include <jack/jack.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::duration;

constexpr uint16_t Division = 480;
constexpr int Sixteenth = Division / 4;
constexpr int Channels = 16;

// The play clock as the program has it, remembering the deadline of the
// step that runs now. Only the play thread touches it.
class TMarkingClock : public TPlayClock {
public:
    explicit TMarkingClock(TPlayClock& inner) : inner_(inner) {}
    TimePoint Now() override
    {
        TimePoint now = inner_.Now();
        if (!started_) {  // the first step runs at once: due now
            started_ = true;
            stepDeadline = now;
        }
        return now;
    }
    bool WaitUntil(TimePoint deadline, std::stop_token stop) override
    {
        stepDeadline = deadline;
        return inner_.WaitUntil(deadline, stop);
    }
    TimePoint stepDeadline{};

private:
    TPlayClock& inner_;
    bool started_ = false;
};

// Lateness of every send and when it happened, in room made beforehand.
struct TSamples {
    std::vector<float> lateMs;
    std::vector<float> atSeconds;
    size_t count = 0;
    Clock::time_point start{};
};

class TTimedOutput : public MidiOutputConnection {
public:
    TTimedOutput(std::unique_ptr<MidiOutputConnection> inner, TMarkingClock& clock, TSamples& samples)
        : inner_(std::move(inner)), clock_(clock), samples_(samples)
    {
    }
    bool Send(const uint8_t* bytes, size_t length) override
    {
        const auto now = Clock::now();
        if (samples_.count < samples_.lateMs.size()) {
            samples_.lateMs[samples_.count] = duration<float, std::milli>(now - clock_.stepDeadline).count();
            samples_.atSeconds[samples_.count] = duration<float>(now - samples_.start).count();
            ++samples_.count;
        }
        return inner_->Send(bytes, length);
    }

private:
    std::unique_ptr<MidiOutputConnection> inner_;
    TMarkingClock& clock_;
    TSamples& samples_;
};

class TTimedBackend : public MidiBackend {
public:
    TTimedBackend(MidiBackend& inner, TMarkingClock& clock, TSamples& samples)
        : inner_(inner), clock_(clock), samples_(samples)
    {
    }
    std::vector<std::string> InputNames() override { return inner_.InputNames(); }
    std::vector<std::string> OutputNames() override { return inner_.OutputNames(); }
    std::unique_ptr<MidiInputConnection> OpenInput(int device, MidiInputEvents events, int& result) override
    {
        return inner_.OpenInput(device, std::move(events), result);
    }
    std::unique_ptr<MidiOutputConnection> OpenOutput(int device, int& result) override
    {
        auto output = inner_.OpenOutput(device, result);
        if (!output)
            return nullptr;
        return std::make_unique<TTimedOutput>(std::move(output), clock_, samples_);
    }
    std::string LastError() const override { return inner_.LastError(); }

private:
    MidiBackend& inner_;
    TMarkingClock& clock_;
    TSamples& samples_;
};

class TNoWindow : public TPlayEvents {
public:
    void TempoChanged(uint32_t) override {}
    void SectionPassEnded() override {}
};

// One bar: on every sixteenth a note on each channel, off half a sixteenth later.
void MakeSection(TMidiEventList& events)
{
    for (int step = 0; step < 16; ++step)
        for (int on = 1; on >= 0; --on)
            for (uint8_t channel = 0; channel < Channels; ++channel) {
                const int32_t tick = step * Sixteenth + (on ? 0 : Sixteenth / 2);
                events.emplace_back().SetShort(0, tick, (on ? 0x90 : 0x80) | channel, 36 + step + channel, on ? 100 : 0);
            }
    AppendEndMarker(events, Division, 4);
}

// A JACK client with one MIDI input for our output to open.
struct TJackSink {
    jack_client_t* client = nullptr;
    jack_port_t* port = nullptr;
    bool Open()
    {
        client = jack_client_open("bench-sink", JackNoStartServer, nullptr);
        if (!client)
            return false;
        port = jack_port_register(client, "in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
        return port && jack_activate(client) == 0;
    }
    ~TJackSink()
    {
        if (client)
            jack_client_close(client);
    }
};

float Percentile(std::vector<float> values, double fraction)
{
    if (values.empty())
        return 0;
    const size_t at = std::min(values.size() - 1, static_cast<size_t>(fraction * (values.size() - 1) + 0.5));
    std::nth_element(values.begin(), values.begin() + at, values.end());
    return values[at];
}

std::vector<float> Between(const TSamples& samples, float from, float to)
{
    std::vector<float> picked;
    for (size_t i = 0; i < samples.count; ++i)
        if (samples.atSeconds[i] >= from && samples.atSeconds[i] < to)
            picked.push_back(samples.lateMs[i]);
    return picked;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string kind = argc > 1 ? argv[1] : "fake";
    const int minutes = argc > 2 ? std::max(1, std::atoi(argv[2])) : 10;
    if (kind != "fake" && kind != "jack") {
        std::fprintf(stderr, "usage: %s fake|jack [minutes]\n", argv[0]);
        return 2;
    }

    TMarkingClock clock(GetPlayClock());
    TSamples samples;
    const size_t room = static_cast<size_t>(minutes) * 60 * 300 + 10000;  // 256 messages a second
    samples.lateMs.assign(room, 0);
    samples.atSeconds.assign(room, 0);

    TJackSink sink;
    std::unique_ptr<MidiBackend> inner;
    FakeMidiBackend* fake = nullptr;
    int device = 0;
    if (kind == "jack") {
        if (!sink.Open()) {
            std::fprintf(stderr, "no JACK server to play on\n");
            return 1;
        }
        inner = MakeSystemMidiBackend(MidiSystem::Jack);
        auto names = inner->OutputNames();
        auto found = std::find(names.begin(), names.end(), std::string(jack_port_name(sink.port)));
        if (found == names.end()) {
            std::fprintf(stderr, "the sink's port is not among the outputs\n");
            return 1;
        }
        device = static_cast<int>(found - names.begin());
    } else {
        auto made = std::make_unique<FakeMidiBackend>();
        fake = made.get();
        inner = std::move(made);
    }
    SetMidiBackend(std::make_unique<TTimedBackend>(*inner, clock, samples));
    MidiOut.SetDevice(device);
    if (MidiOut.SetActive(true) != MIDI_OK) {
        std::fprintf(stderr, "the output does not open: %s\n", MidiOut.LastError().c_str());
        return 1;
    }

    TNoWindow window;
    TPlayEngine engine(MidiOut, window);
    engine.Division = Division;
    engine.Bpm = 120;
    engine.LoopMode = true;
    engine.InitEveryLoop = false;
    MakeSection(engine.SectionEvents);
    TPlayThread thread;
    samples.start = Clock::now();
    engine.BeginRun();
    if (!thread.Start(engine, clock)) {
        std::fprintf(stderr, "no play thread\n");
        return 1;
    }
    const auto end = samples.start + std::chrono::minutes(minutes);
    while (Clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        if (fake)
            fake->ClearSent();  // the recording backend keeps every message
    }
    engine.EndRun();
    thread.Stop();
    MidiOut.SetActive(false);
    SetMidiBackend(nullptr);

    std::vector<float> all(samples.lateMs.begin(), samples.lateMs.begin() + samples.count);
    const auto first = Between(samples, 0, 60);
    const auto last = Between(samples, 60.0f * (minutes - 1), 60.0f * minutes);
    const float firstMedian = Percentile(first, 0.5);
    const float lastMedian = Percentile(last, 0.5);
    std::printf("backend %s, %d min, %zu sends%s\n", kind.c_str(), minutes, samples.count,
                samples.count == room ? " (room full: later sends not counted)" : "");
    std::printf("lateness ms: median %.3f  p99 %.3f  max %.3f\n", Percentile(all, 0.5), Percentile(all, 0.99),
                all.empty() ? 0.0f : *std::max_element(all.begin(), all.end()));
    std::printf("first minute median %.3f, last minute median %.3f, drift %+.3f ms\n", firstMedian, lastMedian,
                lastMedian - firstMedian);
    return 0;
}
