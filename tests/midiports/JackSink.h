#pragma once
// What the tests on the private JACK server share: a client of the test's
// own with one MIDI input, so that our output has a device to open before
// our input exists, and the look-up of a port among the device names.
#include <jack/jack.h>

#include <cstdlib>
#include <string>
#include <vector>

// BREVANTO_REQUIRE_JACK=1 turns a missing server into a failure.
inline bool JackRequired()
{
    const char* value = std::getenv("BREVANTO_REQUIRE_JACK");
    return value && std::string(value) == "1";
}

inline void Quiet(const char*) {}

// A client of the test's own with one MIDI input, so that our output has
// a device to open before our input exists.
class JackSink {
public:
    explicit JackSink(const char* name = "brevanto-sink")
    {
        jack_set_error_function(Quiet);
        jack_set_info_function(Quiet);
        client_ = jack_client_open(name, JackNoStartServer, nullptr);
        if (!client_)
            return;
        port_ = jack_port_register(client_, "in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
        if (port_)
            jack_activate(client_);
    }
    ~JackSink()
    {
        if (client_)
            jack_client_close(client_);
    }
    bool Ok() const { return client_ && port_; }
    std::string PortName() const { return jack_port_name(port_); }
    // The full name of the port that feeds the sink: our output's.
    std::string SourceName() const
    {
        std::string name;
        const char** sources = jack_port_get_connections(port_);
        if (sources && sources[0])
            name = sources[0];
        if (sources)
            jack_free(sources);
        return name;
    }

private:
    jack_client_t* client_ = nullptr;
    jack_port_t* port_ = nullptr;
};

inline int IndexOf(const std::vector<std::string>& names, const std::string& wanted)
{
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == wanted)
            return static_cast<int>(i);
    return -1;
}
