#pragma once
// What the tests on the private JACK server share: a client of the test's
// own with one MIDI input, so that our output has a device to open before
// our input exists, and the look-up of a port among the device names.
#include <jack/jack.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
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

    // The source once JACK shows the link: a connection made by another
    // client reaches this client's view of the graph a moment later.
    std::string WaitForSourceName() const
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        std::string name = SourceName();
        while (name.empty() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::yield();
            name = SourceName();
        }
        return name;
    }

    // The ports linked to a port.
    std::vector<std::string> LinksOf(const std::string& name) const
    {
        std::vector<std::string> links;
        jack_port_t* port = jack_port_by_name(client_, name.c_str());
        const char** names = port ? jack_port_get_all_connections(client_, port) : nullptr;
        for (const char** link = names; link && *link; ++link)
            links.emplace_back(*link);
        if (names)
            jack_free(names);
        return links;
    }
    // Links two ports and waits until the graph shows the link.
    bool Link(const std::string& from, const std::string& to)
    {
        jack_connect(client_, from.c_str(), to.c_str());
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < deadline) {
            jack_port_t* port = jack_port_by_name(client_, from.c_str());
            if (port && jack_port_connected_to(port, to.c_str()))
                return true;
            std::this_thread::yield();
        }
        return false;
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

// The index of a port in a device list once the list shows it: a port a
// client has just registered reaches the other clients a moment later.
template <class ListNames>
int IndexOnceListed(ListNames listNames, const std::string& wanted)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    int index = IndexOf(listNames(), wanted);
    while (index < 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::yield();
        index = IndexOf(listNames(), wanted);
    }
    return index;
}
