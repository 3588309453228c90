// The section player measured where it counts: at a receiving JACK client,
// against the time each event is musically due.
//
// Our player (engine, play thread and JACK output, as the window runs them)
// plays a section in a loop into one input of the benchmark's receiving
// client; with --peer, a plain Python player (peer_player.py, RtMidi from
// python3-rtmidi) plays the same section into another input of the same
// client at the same time. The receiver stamps every arrival with its JACK
// frame time. For each player the benchmark prints, against the musical due
// time counted from the start of the first section pass: median, 99th
// percentile and maximum lateness; messages sent and received, and of
// them the ones lost and the ones that came again (or, never sent, came
// at all), over the run and for each pass that had any; each pass's
// length against the musical length; the
// drift of the median from the first to the last minute; and the server's
// xruns over the run. The receiver also counts events its period buffer
// announced but no longer held when it read them (the buffer changed under
// it), which a receiver that does not check its reads would take as the
// event before, a repeat. The arrivals are lined up with the messages sent
// as a longest common subsequence (ArrivalMatch.h), so each missing message
// counts once, as lost, and lost + matched = sent. The bench ends with its
// verdict: exit code 1 when a message of ours was lost, came again or came
// unsent, or the receiver could not take or read one.
//
//   JACK_DEFAULT_SERVER=name bench_player [--minutes N] [--peer]
//                                         [--style FILE --section NAME]
//
// Without --style the section is a bar of sixteenth notes on all 16
// channels at 120 BPM. run.sh starts a private server and runs this.
#include "ArrivalMatch.h"
#include "events/PlayEngine.h"
#include "events/PlayThread.h"
#include "model/MidiEvent.h"
#include "model/SectionEvents.h"
#include "services/MidiBackend.h"
#include "services/MidiOut.h"
#include "services/MidiOutputTap.h"
#include "services/PlayClock.h"

#include <jack/jack.h>
#include <jack/midiport.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using Bytes = std::vector<uint8_t>;

int64_t SteadyMicros(Clock::time_point t)
{
    return std::chrono::duration_cast<std::chrono::microseconds>(t.time_since_epoch()).count();
}

// ---------------------------------------------------------------- section

struct TScheduled {
    double offsetUs;  // from the start of the pass
    Bytes bytes;
};

struct TPiece {
    uint16_t division = 480;
    int bpm = 120;
    TMidiEventList init;
    TMidiEventList section;
    std::vector<Bytes> initMessages;
    std::vector<TScheduled> sectionMessages;
    double passUs = 0;
};

Bytes MessageOf(const TMidiEvent& event)
{
    if (event.Block)
        return Bytes(event.Block.get(), event.Block.get() + event.BlockLength);
    Bytes bytes{uint8_t(event.Message), uint8_t(event.Message >> 8 & 0x7F), uint8_t(event.Message >> 16 & 0x7F)};
    bytes.resize(ShortMessageLength(bytes[0]));
    return bytes;
}

bool IsSent(const TMidiEvent& event)
{
    return event.Message != 0 && (event.Message & 0xFF) != 0xFF && (event.Block || ShortMessageLength(event.Message & 0xFF));
}

// The musical time of every message of the section, tempo events included,
// and of its end: what the player is measured against.
void Schedule(TPiece& piece)
{
    for (const TMidiEvent& event : piece.init)
        if (IsSent(event))
            piece.initMessages.push_back(MessageOf(event));
    double tempo = TempoOfBpm(piece.bpm);
    double segmentUs = 0;
    int64_t segmentTick = 0;
    auto at = [&](int64_t tick) { return segmentUs + double(tick - segmentTick) * tempo / piece.division; };
    for (const TMidiEvent& event : piece.section) {
        if ((event.Message & 0xFF) == 0xFF && event.Message != 0) {
            const uint32_t m = event.Message;
            segmentUs = at(event.Tick);
            segmentTick = event.Tick;
            tempo = std::max<uint32_t>((m >> 8 & 0xFF) << 16 | (m >> 16 & 0xFF) << 8 | (m >> 24 & 0xFF), MinPlayTempo);
            continue;
        }
        if (IsSent(event))
            piece.sectionMessages.push_back({at(event.Tick), MessageOf(event)});
    }
    piece.passUs = piece.section.empty() ? 0 : at(piece.section.back().Tick);
}

// One bar: on every sixteenth a note on each channel, off half a sixteenth later.
void SixteenthsSection(TPiece& piece)
{
    const int sixteenth = piece.division / 4;
    for (int step = 0; step < 16; ++step)
        for (int on = 1; on >= 0; --on)
            for (uint8_t channel = 0; channel < 16; ++channel)
                piece.section.emplace_back().SetShort(0, step * sixteenth + (on ? 0 : sixteenth / 2),
                                                      (on ? 0x90 : 0x80) | channel, 36 + step + channel,
                                                      on ? 100 : 0);
    AppendEndMarker(piece.section, piece.division, 4);
}

bool StyleSection(TPiece& piece, const std::string& file, const std::string& name)
{
    MIDI_EVENT_LIST list;
    if (list.LoadFromFile(file) != SMF_OK || list.Division == 0) {
        std::fprintf(stderr, "cannot read the style %s\n", file.c_str());
        return false;
    }
    if (list.FindMarker(name) < 0) {
        std::fprintf(stderr, "no section %s in %s\n", name.c_str(), file.c_str());
        return false;
    }
    piece.division = list.Division;
    piece.bpm = static_cast<int>(BpmOfTempo(list.Tempo ? list.Tempo : DefaultStyleTempo));
    CollectSectionEvents(list, piece.init, std::nullopt, 255);
    CollectSectionEvents(list, piece.section, name, 255);
    AppendEndMarker(piece.section, piece.division, list.Numerator ? list.Numerator : 4);
    return piece.section.size() >= 2;
}

// --------------------------------------------------------------- receiver

struct TArrival {
    int64_t us;      // JACK's clock (microseconds) of the arrival's frame
    int64_t wallUs;  // JACK's clock when the receiver's cycle began to run
    uint64_t hash;   // of all its bytes: a SysEx is told apart whole
    uint32_t length;
};

// FNV-1a over the bytes: allocation-free, for the receiver's thread.
uint64_t BytesHash(const uint8_t* bytes, size_t length)
{
    uint64_t hash = 1469598103934665603ull;
    for (size_t i = 0; i < length; ++i)
        hash = (hash ^ bytes[i]) * 1099511628211ull;
    return hash;
}

// What the match compares: the hash and the length of a message.
arrivalmatch::Key KeyOf(uint64_t hash, size_t length)
{
    return hash ^ (uint64_t(length) * 0x9E3779B97F4A7C15ull);
}

arrivalmatch::Key KeyOf(const Bytes& message)
{
    return KeyOf(BytesHash(message.data(), message.size()), message.size());
}

// A JACK client with one input per player; the process thread stamps every
// arrival with the frame time of the frame it came in.
class TReceiver {
public:
    static constexpr int Ports = 2;

    bool Open(size_t room)
    {
        client_ = jack_client_open("bench-rx", JackNoStartServer, nullptr);
        if (!client_)
            return false;
        for (int i = 0; i < Ports; ++i) {
            ports_[i] = jack_port_register(client_, i == 0 ? "ours" : "peer", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
            arrivals_[i].resize(room);
        }
        jack_set_process_callback(client_, &TReceiver::Process, this);
        jack_set_xrun_callback(client_, &TReceiver::Xrun, this);
        return ports_[0] && ports_[1] && jack_activate(client_) == 0;
    }
    ~TReceiver()
    {
        if (client_)
            jack_client_close(client_);
    }
    std::string PortName(int i) const { return jack_port_name(ports_[i]); }
    std::vector<TArrival> Arrivals(int i) const
    {
        return std::vector<TArrival>(arrivals_[i].begin(), arrivals_[i].begin() + count_[i].load());
    }
    size_t Overflow(int i) const { return overflow_[i].load(); }
    // Events a period's count announced that could not be read.
    size_t Unreadable(int i) const { return unreadable_[i].load(); }
    int Xruns() const { return xruns_.load(); }
    jack_nframes_t Period() const { return jack_get_buffer_size(client_); }
    jack_nframes_t Rate() const { return jack_get_sample_rate(client_); }
    // JACK's clock less the steady clock, in microseconds.
    int64_t ClockOffset() const { return int64_t(jack_get_time()) - SteadyMicros(Clock::now()); }

private:
    static int Process(jack_nframes_t frames, void* self)
    {
        auto* rx = static_cast<TReceiver*>(self);
        const jack_nframes_t first = jack_last_frame_time(rx->client_);
        const int64_t wall = int64_t(jack_get_time());
        for (int i = 0; i < Ports; ++i) {
            void* buffer = jack_port_get_buffer(rx->ports_[i], frames);
            const uint32_t count = jack_midi_get_event_count(buffer);
            for (uint32_t e = 0; e < count; ++e) {
                jack_midi_event_t event;
                if (jack_midi_event_get(&event, buffer, e) != 0) {
                    rx->unreadable_[i].fetch_add(1);
                    continue;
                }
                const size_t at = rx->count_[i].load(std::memory_order_relaxed);
                if (at >= rx->arrivals_[i].size()) {
                    rx->overflow_[i].fetch_add(1);
                    continue;
                }
                TArrival& a = rx->arrivals_[i][at];
                a.us = int64_t(jack_frames_to_time(rx->client_, first + event.time));
                a.wallUs = wall;
                a.length = static_cast<uint32_t>(event.size);
                a.hash = BytesHash(event.buffer, event.size);
                rx->count_[i].store(at + 1, std::memory_order_release);
            }
        }
        return 0;
    }
    static int Xrun(void* self)
    {
        static_cast<TReceiver*>(self)->xruns_.fetch_add(1);
        return 0;
    }

    jack_client_t* client_ = nullptr;
    jack_port_t* ports_[Ports]{};
    std::vector<TArrival> arrivals_[Ports];
    std::atomic<size_t> count_[Ports]{};
    std::atomic<size_t> overflow_[Ports]{};
    std::atomic<size_t> unreadable_[Ports]{};
    std::atomic<int> xruns_{0};
};

// ------------------------------------------------------------ our player

// The steady time of every send our output accepted (room made beforehand)
// and the count of refused ones.
struct TSendLog {
    std::vector<int64_t> us;
    std::atomic<size_t> count{0};
    std::atomic<size_t> refused{0};
};

class TLoggedOutput : public MidiOutputConnection {
public:
    TLoggedOutput(std::unique_ptr<MidiOutputConnection> inner, TSendLog& log) : inner_(std::move(inner)), log_(log) {}
    bool Send(const uint8_t* bytes, size_t length) override
    {
        const int64_t now = SteadyMicros(Clock::now());
        const bool accepted = inner_->Send(bytes, length);
        if (!accepted) {
            log_.refused.fetch_add(1);
            return false;
        }
        const size_t at = log_.count.load();
        if (at < log_.us.size())
            log_.us[at] = now;
        log_.count.store(at + 1);
        return true;
    }
    bool Linked() override { return inner_->Linked(); }

private:
    std::unique_ptr<MidiOutputConnection> inner_;
    TSendLog& log_;
};

class TNoWindow : public TPlayEvents {
public:
    void TempoChanged(uint32_t) override {}
    void SectionPassEnded() override {}
};

// ----------------------------------------------------------------- figures

// What went wrong in one pass (the events before the section count as
// pass -1).
struct TPassFaults {
    size_t lost = 0;
    size_t repeated = 0;
    size_t unsent = 0;
};

struct TResult {
    std::string name;
    size_t sent = 0;
    size_t received = 0;
    size_t matched = 0;
    size_t lost = 0;
    size_t repeated = 0;
    size_t unsent = 0;
    size_t passes = 0;                        // section passes sent, the last one maybe in part
    std::map<long, TPassFaults> faulty;     // the passes with a fault, by pass
    std::vector<double> lateMs;     // of every matched section message
    std::vector<double> dueSeconds;  // its due time since the first pass
    std::vector<double> passMs;     // each whole pass's length as received
};

double Percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return NAN;
    const size_t at = std::min(values.size() - 1, static_cast<size_t>(fraction * (values.size() - 1) + 0.5));
    std::nth_element(values.begin(), values.begin() + at, values.end());
    return values[at];
}

// The messages played, in order: the events before the section, then the
// section pass after pass.
class TPlayed {
public:
    TPlayed(const TPiece& piece, size_t sent) : piece_(piece), sent_(sent) {}
    size_t Count() const { return sent_; }
    size_t PerPass() const { return piece_.sectionMessages.size(); }
    const Bytes& At(size_t index) const
    {
        if (index < piece_.initMessages.size())
            return piece_.initMessages[index];
        return piece_.sectionMessages[(index - piece_.initMessages.size()) % PerPass()].bytes;
    }
    long PassOf(size_t index) const
    {
        return index < piece_.initMessages.size() ? -1L : long((index - piece_.initMessages.size()) / PerPass());
    }
    // Of a message of the section: its place in the pass.
    size_t PlaceOf(size_t index) const { return (index - piece_.initMessages.size()) % PerPass(); }

private:
    const TPiece& piece_;
    size_t sent_;
};

// The arrivals lined up with the messages played: for every arrival the
// index of the message played that it is, or arrivalmatch::kNone.
struct TMatch {
    std::vector<arrivalmatch::Key> played, arrived;
    std::vector<long> partner;
};

TMatch MatchPlayed(const TPlayed& played, const std::vector<TArrival>& arrivals)
{
    TMatch match;
    match.played.reserve(played.Count());
    match.arrived.reserve(arrivals.size());
    for (size_t i = 0; i < played.Count(); ++i)
        match.played.push_back(KeyOf(played.At(i)));
    for (const TArrival& a : arrivals)
        match.arrived.push_back(KeyOf(a.hash, a.length));
    match.partner = arrivalmatch::MatchArrivals(match.played, match.arrived);
    return match;
}

// The figures of the arrivals, lined up with the messages played: the
// section's pass after pass from `startUs` (JACK's clock). A message played
// without a partner counts as lost, against its own pass; an arrival
// without one as repeated (its bytes were played) or unsent, against the
// pass of the message matched before it.
TResult Measure(const std::string& name, const TPlayed& played, const TPiece& piece,
                const std::vector<TArrival>& arrivals, const TMatch& match, int64_t startUs, bool wall)
{
    TResult result;
    result.name = name;
    result.sent = played.Count();
    result.received = arrivals.size();
    const size_t perPass = played.PerPass();
    const size_t initCount = piece.initMessages.size();
    result.passes = result.sent > initCount ? (result.sent - initCount + perPass - 1) / perPass : 0;
    const arrivalmatch::TCounts counts = arrivalmatch::CountMatch(match.played, match.arrived, match.partner);
    result.matched = counts.matched;
    result.lost = counts.lost;
    result.repeated = counts.repeated;
    result.unsent = counts.unsent;

    std::vector<bool> matched(result.sent, false);
    std::vector<std::vector<double>> passStarts;  // per pass: arrival less musical offset
    const std::unordered_set<arrivalmatch::Key> playedKeys(match.played.begin(), match.played.end());
    long lastPass = -1;
    for (size_t j = 0; j < arrivals.size(); ++j) {
        const TArrival& a = arrivals[j];
        if (match.partner[j] == arrivalmatch::kNone) {
            if (playedKeys.count(match.arrived[j]))
                ++result.faulty[lastPass].repeated;
            else
                ++result.faulty[lastPass].unsent;
            continue;
        }
        const size_t index = size_t(match.partner[j]);
        matched[index] = true;
        lastPass = played.PassOf(index);
        if (index < initCount)
            continue;
        const size_t k = played.PlaceOf(index);
        const size_t pass = size_t(lastPass);
        const double dueUs = double(startUs) + double(pass) * piece.passUs + piece.sectionMessages[k].offsetUs;
        const double arrivedUs = double(wall ? a.wallUs : a.us);
        result.lateMs.push_back((arrivedUs - dueUs) / 1000.0);
        result.dueSeconds.push_back((dueUs - double(startUs)) / 1e6);
        if (passStarts.size() <= pass)
            passStarts.resize(pass + 1);
        passStarts[pass].push_back(arrivedUs - piece.sectionMessages[k].offsetUs);
    }
    for (size_t i = 0; i < result.sent; ++i)
        if (!matched[i])
            ++result.faulty[played.PassOf(i)].lost;
    // A pass starts where the median of its messages puts it; the last pass
    // may be cut short by the end of the run.
    for (size_t p = 0; p + 2 < passStarts.size(); ++p)
        if (passStarts[p].size() == perPass && passStarts[p + 1].size() == perPass)
            result.passMs.push_back((Percentile(passStarts[p + 1], 0.5) - Percentile(passStarts[p], 0.5)) / 1000.0);
    return result;
}

void Print(const TResult& r, const TPiece& piece, int minutes)
{
    std::printf("\n%s\n", r.name.c_str());
    std::printf("  passes %zu, messages sent %zu, received %zu (%zu of them matched), lost %zu, repeated %zu, "
                "never sent %zu\n",
                r.passes, r.sent, r.received, r.matched, r.lost, r.repeated, r.unsent);
    std::printf("  passes with a message lost, repeated or never sent: %zu\n", r.faulty.size());
    size_t shown = 0;
    for (const auto& [pass, f] : r.faulty) {
        if (++shown > 20)
            break;
        const std::string where = pass < 0 ? "the events before the section" : "pass " + std::to_string(pass + 1);
        std::printf("    %s: lost %zu, repeated %zu%s\n", where.c_str(), f.lost, f.repeated,
                    f.unsent ? (", never sent " + std::to_string(f.unsent)).c_str() : "");
    }
    if (r.faulty.size() > 20)
        std::printf("    ... and %zu more\n", r.faulty.size() - 20);
    if (r.lateMs.empty())
        return;
    std::printf("  lateness ms: median %.3f  p99 %.3f  max %.3f  (min %.3f)\n", Percentile(r.lateMs, 0.5),
                Percentile(r.lateMs, 0.99), *std::max_element(r.lateMs.begin(), r.lateMs.end()),
                *std::min_element(r.lateMs.begin(), r.lateMs.end()));
    std::vector<double> first, last;
    for (size_t i = 0; i < r.lateMs.size(); ++i) {
        if (r.dueSeconds[i] < 60)
            first.push_back(r.lateMs[i]);
        if (r.dueSeconds[i] >= 60.0 * (minutes - 1))
            last.push_back(r.lateMs[i]);
    }
    const double firstMedian = Percentile(first, 0.5), lastMedian = Percentile(last, 0.5);
    std::printf("  median first minute %.3f, last minute %.3f: drift %+.3f ms\n", firstMedian, lastMedian,
                lastMedian - firstMedian);
    if (!r.passMs.empty()) {
        double worst = 0;
        size_t beyond = 0;
        for (double length : r.passMs) {
            worst = std::max(worst, std::fabs(length - piece.passUs / 1000.0));
            beyond += std::fabs(length - piece.passUs / 1000.0) > 1.0;
        }
        std::printf("  passes %zu of musical length %.3f ms: shortest %.3f, longest %.3f, worst off by %.3f ms, "
                    "%zu off by more than 1 ms\n",
                    r.passMs.size(), piece.passUs / 1000.0, *std::min_element(r.passMs.begin(), r.passMs.end()),
                    *std::max_element(r.passMs.begin(), r.passMs.end()), worst, beyond);
    }
}

std::string Arg(int argc, char** argv, const char* name, const std::string& otherwise = {})
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0)
            return argv[i + 1];
    return otherwise;
}

bool Flag(int argc, char** argv, const char* name)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], name) == 0)
            return true;
    return false;
}

std::string Here(const char* argv0)
{
    std::string path = argv0;
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

}  // namespace

int main(int argc, char** argv)
{
    const int minutes = std::max(1, std::atoi(Arg(argc, argv, "--minutes", "10").c_str()));
    const bool withPeer = Flag(argc, argv, "--peer");
    const std::string style = Arg(argc, argv, "--style");
    const std::string peerScript = Arg(argc, argv, "--peer-script", Here(argv[0]) + "/peer_player.py");

    TPiece piece;
    if (style.empty())
        SixteenthsSection(piece);
    else if (!StyleSection(piece, style, Arg(argc, argv, "--section", "Main A")))
        return 1;
    Schedule(piece);
    if (piece.sectionMessages.empty() || piece.passUs <= 0) {
        std::fprintf(stderr, "nothing to play\n");
        return 1;
    }

    const size_t perSecond = static_cast<size_t>(piece.sectionMessages.size() * 1e6 / piece.passUs) + 1;
    const size_t room = perSecond * 60 * (minutes + 1) + piece.initMessages.size() + 10000;
    TReceiver receiver;
    if (!receiver.Open(room)) {
        std::fprintf(stderr, "no JACK server to play on (JACK_DEFAULT_SERVER)\n");
        return 1;
    }
    std::printf("server: %u frames at %u Hz (%.3f ms a period)\n", receiver.Period(), receiver.Rate(),
                1000.0 * receiver.Period() / receiver.Rate());
    std::printf("section: %zu messages a pass of %.3f ms at %d BPM, %zu before it; %d min\n",
                piece.sectionMessages.size(), piece.passUs / 1000.0, piece.bpm, piece.initMessages.size(), minutes);

    // The peer's schedule, and the peer itself, started first: its start-up
    // (Python, RtMidi, the link) takes a moment.
    const std::string schedulePath = "/tmp/bench_player_schedule." + std::to_string(getpid());
    const std::string reportPath = "/tmp/bench_player_peer." + std::to_string(getpid());
    std::thread peer;
    if (withPeer) {
        std::ofstream schedule(schedulePath);
        schedule << static_cast<long long>(std::llround(piece.passUs)) << "\n";
        auto hex = [](const Bytes& bytes) {
            std::string text;
            char two[3];
            for (uint8_t b : bytes) {
                std::snprintf(two, sizeof two, "%02x", b);
                text += two;
            }
            return text;
        };
        for (const Bytes& m : piece.initMessages)
            schedule << "I 0 " << hex(m) << "\n";
        for (const TScheduled& s : piece.sectionMessages)
            schedule << "S " << static_cast<long long>(std::llround(s.offsetUs)) << " " << hex(s.bytes) << "\n";
        schedule.close();
        const std::string command = "/usr/bin/python3 '" + peerScript + "' '" + schedulePath + "' '" +
                                    receiver.PortName(1) + "' " + std::to_string(minutes * 60) + " '" + reportPath + "'";
        peer = std::thread([command] {
            if (std::system(command.c_str()) != 0)
                std::fprintf(stderr, "the peer player failed\n");
        });
    }

    TSendLog log;
    log.us.assign(room, 0);
    SetMidiBackend(std::make_unique<MidiOutputTap>(MakeSystemMidiBackend(MidiSystem::Jack), [&log](auto output) {
        return std::make_unique<TLoggedOutput>(std::move(output), log);
    }));
    const auto names = GetMidiBackend().OutputNames();
    const auto found = std::find(names.begin(), names.end(), receiver.PortName(0));
    if (found == names.end()) {
        std::fprintf(stderr, "the receiver's port is not among the outputs\n");
        return 1;
    }
    MidiOut.SetDevice(static_cast<int>(found - names.begin()));
    if (MidiOut.SetActive(true) != MIDI_OK) {
        std::fprintf(stderr, "the output does not open: %s\n", MidiOut.LastError().c_str());
        return 1;
    }

    TNoWindow window;
    TPlayEngine engine(MidiOut, window);
    engine.Division = piece.division;
    engine.Bpm = piece.bpm;
    engine.LoopMode = true;
    engine.InitEveryLoop = false;
    engine.SysExOn = true;
    engine.InitEvents = std::move(piece.init);
    engine.SectionEvents = std::move(piece.section);
    const int xrunsBefore = receiver.Xruns();
    TPlayThread thread;
    engine.BeginRun();
    if (!thread.Start(engine, GetPlayClock())) {
        std::fprintf(stderr, "no play thread\n");
        return 1;
    }
    std::this_thread::sleep_for(std::chrono::minutes(minutes));
    engine.EndRun();
    thread.Stop();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // the last messages arrive
    MidiOut.SetActive(false);
    SetMidiBackend(nullptr);
    if (peer.joinable())
        peer.join();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const int xruns = receiver.Xruns() - xrunsBefore;

    // Our first section pass starts with the send of its first message.
    const int64_t offset = receiver.ClockOffset();
    const size_t ourSent = std::min(log.count.load(), log.us.size());
    if (ourSent <= piece.initMessages.size()) {
        std::fprintf(stderr, "our player sent nothing of the section\n");
        return 1;
    }
    const int64_t ourStart = log.us[piece.initMessages.size()] + offset;
    const TPlayed ourPlayed(piece, ourSent);
    const std::vector<TArrival> ourArrivals = receiver.Arrivals(0);
    const TMatch ourMatch = MatchPlayed(ourPlayed, ourArrivals);
    // The peer's figures, when it ran and reported.
    bool peerReported = false;
    int64_t peerStart = 0;
    size_t peerSent = 0;
    if (withPeer) {
        long long startUs = 0;
        size_t passes = 0;
        std::ifstream report(reportPath);
        peerReported = bool(report >> startUs >> peerSent >> passes);
        peerStart = static_cast<int64_t>(startUs) - SteadyMicros(Clock::time_point{}) + offset;
    }
    const TPlayed peerPlayed(piece, peerReported ? peerSent : 0);
    const std::vector<TArrival> peerArrivals = peerReported ? receiver.Arrivals(1) : std::vector<TArrival>{};
    const TMatch peerMatch = peerReported ? MatchPlayed(peerPlayed, peerArrivals) : TMatch{};
    // Stamped with the frame time (JACK's estimate of when the frame was
    // due) and with the time the receiver's cycle really ran: on a server
    // that misses its cycles the two part.
    TResult ours;
    for (const bool wall : {false, true}) {
        std::printf("\n==== arrivals stamped with %s\n",
                    wall ? "the time the receiver's cycle ran" : "their JACK frame time");
        ours = Measure("ours (engine + play thread + JACK output)", ourPlayed, piece, ourArrivals, ourMatch, ourStart,
                       wall);
        Print(ours, piece, minutes);
        if (!wall)
            std::printf("  sends refused by the port: %zu\n", log.refused.load());
        if (!withPeer)
            continue;
        if (peerReported)
            Print(Measure("peer (python3-rtmidi, plain sleep loop)", peerPlayed, piece, peerArrivals, peerMatch,
                          peerStart, wall),
                  piece, minutes);
        else
            std::printf("\npeer: no report\n");
    }
    if (withPeer) {
        std::remove(schedulePath.c_str());
        std::remove(reportPath.c_str());
    }
    std::printf("\nserver xruns over the run: %d; receiver overflow: %zu / %zu; events announced but unreadable: "
                "%zu / %zu\n",
                xruns, receiver.Overflow(0), receiver.Overflow(1), receiver.Unreadable(0), receiver.Unreadable(1));
    // The verdict on our player: every message it sent arrived once, in
    // order, and the receiver took and read them all.
    const bool whole = ours.lost == 0 && ours.repeated == 0 && ours.unsent == 0 && receiver.Overflow(0) == 0 &&
                       receiver.Unreadable(0) == 0;
    std::printf("%s\n", whole ? "every message of ours arrived once" : "MESSAGES OF OURS LOST, REPEATED OR NEVER SENT");
    return whole ? 0 : 1;
}
