// The program itself, playing to a JACK client of the test's own, ended by
// a signal as a logout ends it. The program runs on Qt's VNC platform: the
// test is its VNC viewer and types what a user would type (Ctrl+P for the
// player, S to start it), so nothing in the program knows it is tested.
#include "../JackSink.h"

#include "services/FastIni.h"

#include "TestPaths.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>
#include <gtest/gtest.h>
#include <jack/jack.h>
#include <jack/midiport.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// A JACK client with one MIDI input that keeps every message it gets.
class TJackRecorder {
public:
    TJackRecorder()
    {
        jack_set_error_function(Quiet);
        jack_set_info_function(Quiet);
        client_ = jack_client_open("brevanto-signal-receiver", JackNoStartServer, nullptr);
        if (!client_)
            return;
        port_ = jack_port_register(client_, "in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
        if (port_ && jack_set_process_callback(client_, &TJackRecorder::Process, this) == 0)
            active_ = jack_activate(client_) == 0;
    }
    ~TJackRecorder()
    {
        if (client_)
            jack_client_close(client_);
    }
    bool Ok() const { return active_; }
    std::string PortName() const { return jack_port_name(port_); }
    std::vector<Bytes> Messages()
    {
        std::lock_guard<std::mutex> guard(lock_);
        return messages_;
    }
    // How many clients of that name are on the server: JACK numbers a
    // second one "NAME-01", and so on.
    int ClientsNamed(const std::string& name) const
    {
        int count = 0;
        for (int n = 0; n < 10; ++n) {
            const std::string numbered = n == 0 ? name : name + "-0" + std::to_string(n);
            if (char* uuid = jack_get_uuid_for_client_name(client_, numbered.c_str())) {
                jack_free(uuid);
                ++count;
            }
        }
        return count;
    }

private:
    static int Process(jack_nframes_t frames, void* self)
    {
        auto* recorder = static_cast<TJackRecorder*>(self);
        void* buffer = jack_port_get_buffer(recorder->port_, frames);
        const uint32_t count = jack_midi_get_event_count(buffer);
        std::lock_guard<std::mutex> guard(recorder->lock_);
        for (uint32_t i = 0; i < count; ++i) {
            jack_midi_event_t event;
            if (jack_midi_event_get(&event, buffer, i) == 0)
                recorder->messages_.emplace_back(event.buffer, event.buffer + event.size);
        }
        return 0;
    }

    jack_client_t* client_ = nullptr;
    jack_port_t* port_ = nullptr;
    bool active_ = false;
    std::mutex lock_;
    std::vector<Bytes> messages_;
};

// The viewer's side of the VNC protocol (RFB 3.3, no password), as far as
// typing goes.
class TVncKeyboard {
public:
    ~TVncKeyboard()
    {
        if (socket_ >= 0)
            close(socket_);
    }
    // Connects and does the handshake; the server may still be starting.
    bool Connect(uint16_t port, const std::function<bool()>& serverMayCome)
    {
        while (!TryConnect(port)) {
            if (!serverMayCome())
                return false;
            QTest::qWait(50);
        }
        char version[12];
        uint32_t security = 0;
        uint8_t init[24];
        if (!ReadAll(version, sizeof version) || std::memcmp(version, "RFB 003.", 8) != 0)
            return false;
        if (!WriteAll("RFB 003.003\n", 12) || !ReadAll(&security, sizeof security) || ntohl(security) != 1)
            return false;
        const uint8_t shared = 1;
        if (!WriteAll(&shared, 1) || !ReadAll(init, sizeof init))
            return false;
        std::string name(ntohl(*reinterpret_cast<uint32_t*>(init + 20)), '\0');
        return ReadAll(name.data(), name.size());
    }
    // A key pressed and let go, with Control held when asked.
    bool Type(uint32_t keysym, bool control = false)
    {
        const uint32_t controlKey = 0xFFE3;
        return (!control || Key(controlKey, true)) && Key(keysym, true) && Key(keysym, false) &&
               (!control || Key(controlKey, false));
    }

private:
    bool TryConnect(uint16_t port)
    {
        if (socket_ >= 0)
            close(socket_);
        socket_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return socket_ >= 0 && connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    bool Key(uint32_t keysym, bool down)
    {
        uint8_t event[8] = {4, uint8_t(down ? 1 : 0), 0, 0};
        const uint32_t sym = htonl(keysym);
        std::memcpy(event + 4, &sym, 4);
        return WriteAll(event, sizeof event);
    }
    bool ReadAll(void* to, size_t length)
    {
        auto* at = static_cast<char*>(to);
        while (length > 0) {
            const ssize_t got = recv(socket_, at, length, 0);
            if (got <= 0)
                return false;
            at += got;
            length -= static_cast<size_t>(got);
        }
        return true;
    }
    bool WriteAll(const void* from, size_t length)
    {
        return send(socket_, from, length, MSG_NOSIGNAL) == static_cast<ssize_t>(length);
    }

    int socket_ = -1;
};

// A port no one listens on now.
uint16_t FreePort()
{
    const int probe = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    uint16_t port = 0;
    if (bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    close(probe);
    return port;
}

bool IsNoteOn(const Bytes& message)
{
    return message.size() == 3 && (message[0] & 0xF0) == 0x90 && message[2] != 0;
}

size_t NoteOns(const std::vector<Bytes>& messages)
{
    return static_cast<size_t>(std::count_if(messages.begin(), messages.end(), IsNoteOn));
}

// The last 16 messages: controller 123 on every channel, 1 first.
bool EndsWithAllNotesOff(const std::vector<Bytes>& messages)
{
    if (messages.size() < 16)
        return false;
    for (uint8_t channel = 0; channel < 16; ++channel)
        if (messages[messages.size() - 16 + channel] != Bytes{uint8_t(0xB0 | channel), 123, 0})
            return false;
    return true;
}

TEST(ProgramSignalPorts, SigtermWhilePlayingStopsTheNotesAndKeepsTheSettings)
{
    TJackRecorder receiver;
    ASSERT_TRUE(receiver.Ok()) << "no JACK server '" << (std::getenv("JACK_DEFAULT_SERVER") ?: "default")
                               << "' to play on";
    // The program's output plays into the test's receiver, chosen by name.
    const testpaths::TempDir home;
    const std::filesystem::path data = home / "Brevanto";
    std::filesystem::create_directories(data);
    {
        TFastIniFile ini((data / "Brevanto.ini").string());
        ini.WriteInteger("Main", "MidiOut", 0);
        ini.WriteString("Main", "MidiOutName", receiver.PortName());
    }

    // The program looks at the MIDI devices through a JACK client of its
    // own once its window was painted: then it is ready for keys.
    const int lookersBefore = receiver.ClientsNamed("Brevanto");
    const uint16_t port = FreePort();
    ASSERT_NE(port, 0);
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", QString("vnc:size=1024x768:port=%1").arg(port));
    env.insert("XDG_DATA_HOME", QString::fromStdString(home.path().string()));
    env.insert("BREVANTO_MIDI_API", "jack");
    program.setProcessEnvironment(env);
    program.start(BREVANTO_PROGRAM, {"--demo"});
    ASSERT_TRUE(program.waitForStarted(60000));
    const auto running = [&] { return program.state() == QProcess::Running; };

    TVncKeyboard keyboard;
    ASSERT_TRUE(keyboard.Connect(port, running)) << program.readAllStandardError().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return receiver.ClientsNamed("Brevanto") > lookersBefore || !running(); },
                                60000));
    ASSERT_TRUE(running()) << program.readAllStandardError().toStdString();
    // View > Player, then S to start it. A key that comes before the player
    // has the focus goes nowhere: both are typed again until notes come (in
    // the open player Ctrl+P does nothing).
    const auto playing = [&] { return NoteOns(receiver.Messages()) > 0; };
    bool started = false;
    for (int attempt = 0; attempt < 15 && !started && running(); ++attempt) {
        ASSERT_TRUE(keyboard.Type('p', true));
        ASSERT_TRUE(keyboard.Type('s'));
        started = QTest::qWaitFor(playing, 2000);
    }
    ASSERT_TRUE(started) << "the player did not start";
    // Still playing when the signal comes.
    const size_t notesSoFar = NoteOns(receiver.Messages());
    ASSERT_TRUE(QTest::qWaitFor([&] { return NoteOns(receiver.Messages()) > notesSoFar; }, 5000));

    const std::filesystem::path work = data / "#work" / std::to_string(program.processId());
    ASSERT_TRUE(std::filesystem::exists(work));
    ASSERT_EQ(::kill(static_cast<pid_t>(program.processId()), SIGTERM), 0);
    if (!program.waitForFinished(60000)) {
        program.kill();
        program.waitForFinished();
        FAIL() << "the program did not end";
    }
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();

    // The player's All Notes Off is the last the receiver heard.
    EXPECT_TRUE(QTest::qWaitFor([&] { return EndsWithAllNotesOff(receiver.Messages()); }, 2000));
    // The settings were written: the player's options among them, and the
    // device chosen before.
    TFastIniFile ini((data / "Brevanto.ini").string());
    EXPECT_TRUE(ini.SectionExists("FormMMPlayer"));
    EXPECT_TRUE(ini.SectionExists("SETUP"));
    EXPECT_EQ(ini.ReadString("Main", "MidiOutName", ""), receiver.PortName());
    EXPECT_FALSE(std::filesystem::exists(work));
}

}  // namespace
