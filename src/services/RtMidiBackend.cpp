// The system's MIDI backend: RtMidi on ALSA or JACK. RtMidi, libjack and
// libasound all like to print to stderr on their own; everything they say
// is caught here and kept as LastError instead, and a JACK server is never
// started behind the user's back.
#include "services/MidiBackend.h"
#include "services/MidiJackOutput.h"

#include <alsa/asoundlib.h>
#include <jack/jack.h>
#include <jack/midiport.h>
#include <rtmidi/RtMidi.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace {

void QuietJack(const char*) {}
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

void SilenceSoundLibraries()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // A missing server must stay missing: no client of ours may start one.
        setenv("JACK_NO_START_SERVER", "1", 1);
        jack_set_error_function(QuietJack);
        jack_set_info_function(QuietJack);
        snd_lib_error_set_handler(QuietAlsa);
    });
}

const char* ClientName(bool input)
{
    return input ? "Brevanto In" : "Brevanto Out";
}

const char* PortName(bool input)
{
    return input ? "MIDI In" : "MIDI Out";
}

// RtMidi reports through this instead of printing. While a port is being
// opened the texts are kept; once it is open, an input's complaints become
// the input's error events.
struct RtMidiErrorSink {
    std::mutex lock;
    std::string text;
    bool failed = false;
    std::atomic<bool> forwarding{false};
    std::function<void(int)> forward;

    static void Receive(RtMidiError::Type type, const std::string& message, void* self)
    {
        auto* sink = static_cast<RtMidiErrorSink*>(self);
        if (sink->forwarding.load()) {
            if (sink->forward)
                sink->forward(MidiLongMessageError);
            return;
        }
        std::lock_guard<std::mutex> guard(sink->lock);
        sink->failed = true;
        sink->text = message;
        (void)type;
    }
    void Reset()
    {
        std::lock_guard<std::mutex> guard(lock);
        failed = false;
        text.clear();
    }
    bool Failed(std::string& why)
    {
        std::lock_guard<std::mutex> guard(lock);
        if (failed)
            why = text;
        return failed;
    }
};

bool JackLinked(jack_client_t* client, const std::string& device, bool input);

// The one JACK client through which the backend looks at the graph: device
// lists, and whether a device is still linked to our port. It has no ports
// and is kept while the backend lives, so a listing does not make the server
// take in and drop a client each time; when the server goes away it is
// opened again at the next look.
class JackLookout {
public:
    ~JackLookout()
    {
        Close();
    }
    // Runs `look` with the client; false, without running it, when no
    // server runs.
    template <class Look>
    bool With(Look look)
    {
        std::lock_guard<std::mutex> guard(lock_);
        if (client_ && serverGone_.load())
            Close();
        if (!client_)
            Open();
        if (!client_)
            return false;
        look(client_);
        return true;
    }

private:
    void Open()
    {
        serverGone_ = false;
        client_ = OpenJackClient("Brevanto");
        if (client_)
            jack_on_shutdown(client_, &JackLookout::ServerGone, this);
    }
    void Close()
    {
        if (client_)
            jack_client_close(client_);
        client_ = nullptr;
    }
    static void ServerGone(void* self)
    {
        static_cast<JackLookout*>(self)->serverGone_ = true;
    }

    std::mutex lock_;
    jack_client_t* client_ = nullptr;
    std::atomic<bool> serverGone_{false};
};

class RtMidiInputConnection : public MidiInputConnection {
public:
    RtMidiInputConnection(std::unique_ptr<RtMidiIn> in, std::unique_ptr<RtMidiErrorSink> sink, MidiInputEvents events)
        : in_(std::move(in)), sink_(std::move(sink)), events_(std::move(events))
    {
    }
    ~RtMidiInputConnection() override
    {
        // Closing the port stops the driver's thread (ALSA) or leaves the
        // process graph (JACK, when the client is closed by the object's
        // destruction); both wait for a running callback to finish.
        // The callback is not cancelled first: RtMidi's driver thread may be
        // about to call it, and our Receive stays valid until in_ is gone.
        try {
            in_->closePort();
        } catch (const RtMidiError&) {
        }
        in_.reset();
    }
    bool Start(unsigned port, std::string& why)
    {
        in_->setCallback(&RtMidiInputConnection::Receive, this);
        in_->ignoreTypes(false, false, false);
        in_->openPort(port, PortName(true));
        if (sink_->Failed(why) || !in_->isPortOpen())
            return false;
        sink_->forward = events_.error;
        sink_->forwarding = true;
        return true;
    }
    // On JACK: the device whose link to our port tells whether it is there.
    void WatchJackDevice(std::shared_ptr<JackLookout> lookout, const std::string& device)
    {
        lookout_ = std::move(lookout);
        jackDevice_ = device;
    }
    bool Linked() override
    {
        if (!lookout_)
            return true;
        bool linked = false;
        lookout_->With([&](jack_client_t* client) { linked = JackLinked(client, jackDevice_, true); });
        return linked;
    }

private:
    static void Receive(double, std::vector<unsigned char>* message, void* self)
    {
        auto* connection = static_cast<RtMidiInputConnection*>(self);
        if (message && !message->empty() && connection->events_.message)
            connection->events_.message(message->data(), message->size());
    }

    std::unique_ptr<RtMidiIn> in_;
    std::unique_ptr<RtMidiErrorSink> sink_;
    MidiInputEvents events_;
    std::shared_ptr<JackLookout> lookout_;
    std::string jackDevice_;
};

// RtMidi's ALSA output reports a refused message through the error
// callback, not by throwing: the sink turns it into a failed send.
class RtMidiOutputConnection : public MidiOutputConnection {
public:
    RtMidiOutputConnection(std::unique_ptr<RtMidiOut> out, std::unique_ptr<RtMidiErrorSink> sink)
        : out_(std::move(out)), sink_(std::move(sink))
    {
    }
    ~RtMidiOutputConnection() override
    {
        try {
            out_->closePort();
        } catch (const RtMidiError&) {
        }
    }
    bool Send(const uint8_t* bytes, size_t length) override
    {
        if (!bytes || length == 0)
            return false;
        sink_->Reset();
        try {
            out_->sendMessage(bytes, length);
        } catch (const RtMidiError&) {
            return false;
        }
        std::string why;
        return !sink_->Failed(why);
    }

private:
    std::unique_ptr<RtMidiOut> out_;
    std::unique_ptr<RtMidiErrorSink> sink_;
};

// Whether the JACK port `device` is linked to our port (input or output).
bool JackLinked(jack_client_t* client, const std::string& device, bool input)
{
    const std::string client_prefix = ClientName(input);
    const std::string port_suffix = std::string(":") + PortName(input);
    jack_port_t* port = jack_port_by_name(client, device.c_str());
    const char** links = port ? jack_port_get_all_connections(client, port) : nullptr;
    bool found = false;
    for (const char** link = links; link && *link && !found; ++link) {
        std::string name = *link;
        found = name.rfind(client_prefix, 0) == 0 && name.size() > port_suffix.size()
                && name.compare(name.size() - port_suffix.size(), port_suffix.size(), port_suffix) == 0;
    }
    if (links)
        jack_free(links);
    return found;
}

// JACK takes a new connection into its process graph only at the start of
// a later cycle; a message sent or arriving before that goes nowhere. So an
// open returns only once the graph shows our port linked to the device
// (given up after two seconds, when the port is used as it is).
void WaitForJackLink(JackLookout& lookout, const std::string& device, bool input)
{
    lookout.With([&](jack_client_t* client) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (!JackLinked(client, device, input) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
}

class RtMidiBackend : public MidiBackend {
public:
    explicit RtMidiBackend(MidiSystem system) : system_(system)
    {
        SilenceSoundLibraries();
    }

    std::vector<std::string> InputNames() override
    {
        return Names(true);
    }
    std::vector<std::string> OutputNames() override
    {
        return Names(false);
    }

    std::unique_ptr<MidiInputConnection> OpenInput(int device, MidiInputEvents events, int& result) override
    {
        lastError_.clear();
        unsigned port = 0;
        auto sink = std::make_unique<RtMidiErrorSink>();
        std::unique_ptr<RtMidiIn> in;
        result = Prepare(true, device, port, sink.get(), [&] {
            in = std::make_unique<RtMidiIn>(Api(), ClientName(true), 100);
            return static_cast<RtMidi*>(in.get());
        });
        if (result != MIDI_OK)
            return nullptr;
        auto connection = std::make_unique<RtMidiInputConnection>(std::move(in), std::move(sink), std::move(events));
        try {
            if (connection->Start(port, lastError_)) {
                if (system_ == MidiSystem::Jack) {
                    WaitForJackLink(*jackLookout_, deviceName_, true);
                    connection->WatchJackDevice(jackLookout_, deviceName_);
                }
                return connection;
            }
        } catch (const RtMidiError& error) {
            lastError_ = error.getMessage();
        }
        result = MIDI_ERROR;
        return nullptr;
    }

    std::unique_ptr<MidiOutputConnection> OpenOutput(int device, int& result) override
    {
        lastError_.clear();
        if (system_ == MidiSystem::Jack)
            return OpenJackOutput(device, result);
        unsigned port = 0;
        auto sink = std::make_unique<RtMidiErrorSink>();
        std::unique_ptr<RtMidiOut> out;
        result = Prepare(false, device, port, sink.get(), [&] {
            out = std::make_unique<RtMidiOut>(Api(), ClientName(false));
            return static_cast<RtMidi*>(out.get());
        });
        if (result != MIDI_OK)
            return nullptr;
        try {
            out->openPort(port, PortName(false));
            if (!sink->Failed(lastError_) && out->isPortOpen())
                return std::make_unique<RtMidiOutputConnection>(std::move(out), std::move(sink));
        } catch (const RtMidiError& error) {
            lastError_ = error.getMessage();
        }
        result = MIDI_ERROR;
        return nullptr;
    }

    std::string LastError() const override
    {
        return lastError_;
    }

private:
    // On JACK the output is ours (MidiJackOutput.h); RtMidi only lists.
    std::unique_ptr<MidiOutputConnection> OpenJackOutput(int device, int& result)
    {
        auto names = JackPorts(false);
        if (names.empty() && !lastError_.empty()) {
            result = MIDI_NO_SYSTEM;
            return nullptr;
        }
        if (device < 0 || static_cast<size_t>(device) >= names.size()) {
            lastError_ = "No MIDI device with that number";
            result = MIDI_BAD_DEVICE;
            return nullptr;
        }
        auto output = ::OpenJackOutput(names[device], ClientName(false), PortName(false), lastError_);
        if (!output) {
            result = MIDI_ERROR;
            return nullptr;
        }
        WaitForJackLink(*jackLookout_, names[device], false);
        result = MIDI_OK;
        return output;
    }

    RtMidi::Api Api() const
    {
        return system_ == MidiSystem::Alsa ? RtMidi::LINUX_ALSA : RtMidi::UNIX_JACK;
    }

    // JACK's ports are listed through libjack, which lets us ask whether a
    // server runs at all before RtMidi tries (and complains on stderr).
    // Inputs of ours are the other clients' output ports, and the reverse.
    std::vector<std::string> JackPorts(bool input)
    {
        std::vector<std::string> names;
        const bool looked = jackLookout_->With([&](jack_client_t* client) {
            const char** ports = jack_get_ports(client, nullptr, JACK_DEFAULT_MIDI_TYPE,
                                                input ? JackPortIsOutput : JackPortIsInput);
            for (const char** p = ports; p && *p; ++p)
                names.emplace_back(*p);
            if (ports)
                jack_free(ports);
        });
        if (!looked)
            lastError_ = "No JACK server is running";
        return names;
    }

    std::vector<std::string> RtMidiPorts(RtMidi& midi)
    {
        std::vector<std::string> names;
        unsigned count = midi.getPortCount();
        for (unsigned i = 0; i < count; ++i)
            names.push_back(midi.getPortName(i));
        return names;
    }

    std::vector<std::string> Names(bool input)
    {
        lastError_.clear();
        if (system_ == MidiSystem::None) {
            lastError_ = "No MIDI system";
            return {};
        }
        if (system_ == MidiSystem::Jack)
            return JackPorts(input);
        listSink_.Reset();
        try {
            RtMidi& lister = Lister(input);
            auto names = RtMidiPorts(lister);
            listSink_.Failed(lastError_);
            return names;
        } catch (const RtMidiError& error) {
            lastError_ = error.getMessage();
            return {};
        }
    }

    // The RtMidi object that lists the devices of one direction, kept while
    // the backend lives: one sequencer client for every listing, not a new
    // one each time. It never opens a port.
    RtMidi& Lister(bool input)
    {
        if (input) {
            if (!listIn_) {
                listIn_ = std::make_unique<RtMidiIn>(Api(), ClientName(true), 100);
                listIn_->setErrorCallback(&RtMidiErrorSink::Receive, &listSink_);
            }
            return *listIn_;
        }
        if (!listOut_) {
            listOut_ = std::make_unique<RtMidiOut>(Api(), ClientName(false));
            listOut_->setErrorCallback(&RtMidiErrorSink::Receive, &listSink_);
        }
        return *listOut_;
    }

    // Finds the device's port in the RtMidi object that `make` builds (by
    // name, so a port list that changed in between cannot mislead us).
    template <class Make>
    int Prepare(bool input, int device, unsigned& port, RtMidiErrorSink* sink, Make make)
    {
        if (system_ == MidiSystem::None) {
            lastError_ = "No MIDI system";
            return MIDI_NO_SYSTEM;
        }
        auto names = Names(input);
        if (names.empty() && system_ == MidiSystem::Jack && !lastError_.empty())
            return MIDI_NO_SYSTEM;
        if (device < 0 || static_cast<size_t>(device) >= names.size()) {
            lastError_ = "No MIDI device with that number";
            return MIDI_BAD_DEVICE;
        }
        try {
            RtMidi* midi = make();
            midi->setErrorCallback(&RtMidiErrorSink::Receive, sink);
            auto ports = RtMidiPorts(*midi);
            if (sink->Failed(lastError_))
                return MIDI_ERROR;
            for (size_t i = 0; i < ports.size(); ++i) {
                if (ports[i] == names[device]) {
                    port = static_cast<unsigned>(i);
                    deviceName_ = names[device];
                    return MIDI_OK;
                }
            }
            lastError_ = "The MIDI device is gone";
            return MIDI_BAD_DEVICE;
        } catch (const RtMidiError& error) {
            lastError_ = error.getMessage();
            return MIDI_ERROR;
        } catch (const std::bad_alloc&) {
            lastError_ = "Out of memory";
            return MIDI_NO_MEMORY;
        }
    }

    MidiSystem system_;
    std::string lastError_;
    std::string deviceName_;  // of the port being opened
    std::shared_ptr<JackLookout> jackLookout_ = std::make_shared<JackLookout>();
    // The listers on ALSA; the sink before them, as they report into it.
    RtMidiErrorSink listSink_;
    std::unique_ptr<RtMidiIn> listIn_;
    std::unique_ptr<RtMidiOut> listOut_;
};

}  // namespace

std::unique_ptr<MidiBackend> MakeSystemMidiBackend(MidiSystem system)
{
    return std::make_unique<RtMidiBackend>(system);
}
