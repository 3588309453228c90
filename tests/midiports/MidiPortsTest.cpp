// Our MIDI output and input on real JACK ports: what goes out of MidiOut
// must come back into the registered receive queue whole and in order.
#include "services/EventBuffer.h"
#include "services/FastIni.h"
#include "services/MidiBackend.h"
#include "services/MidiDevices.h"
#include "services/MidiIn.h"
#include "services/MidiOut.h"

#include "JackSink.h"
#include "TestPaths.h"

#include <gtest/gtest.h>
#include <jack/jack.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// Counts what the driver's thread delivers, so the test can wait for it.
struct Arrivals {
    std::mutex lock;
    std::condition_variable changed;
    int count = 0;

    void Add()
    {
        std::lock_guard<std::mutex> guard(lock);
        ++count;
        changed.notify_all();
    }
    // The limit only ends a test whose messages never come.
    bool WaitFor(int wanted)
    {
        std::unique_lock<std::mutex> guard(lock);
        return changed.wait_for(guard, std::chrono::seconds(20), [&] { return count >= wanted; });
    }
};

class MidiPorts : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetMidiBackend(MakeSystemMidiBackend(MidiSystem::Jack));
        if (!sink_.Ok()) {
            if (JackRequired())
                FAIL() << "no JACK server '" << (std::getenv("JACK_DEFAULT_SERVER") ?: "default") << "' to test on";
            GTEST_SKIP() << "no JACK server running";
        }
    }
    void TearDown() override
    {
        MidiIn.SetActive(false);
        // A failed open leaves what the fixture installed; nothing of this
        // test's may be called by the next one's input.
        MidiIn.SetQueue(nullptr);
        MidiIn.SetShortHandler(nullptr);
        MidiIn.SetLongHandler(nullptr);
        MidiOut.SetActive(false);
        SetMidiBackend(nullptr);
    }

    // Our output on the sink, then our input on our output: a loop.
    void OpenLoop()
    {
        int out = IndexOnceListed([] { return GetMidiBackend().OutputNames(); }, sink_.PortName());
        ASSERT_GE(out, 0);
        MidiOut.SetDevice(out);
        ASSERT_EQ(MidiOut.SetActive(true), MIDI_OK) << MidiOut.LastError();

        std::string ours = sink_.WaitForSourceName();
        ASSERT_EQ(ours.rfind("Brevanto Out", 0), 0u) << ours;
        int in = IndexOnceListed([] { return GetMidiBackend().InputNames(); }, ours);
        ASSERT_GE(in, 0) << "our output is not among the inputs";
        MidiIn.SetDevice(in);
        EXPECT_EQ(MidiIn.DeviceName(), ours);
        MidiIn.SetQueue(&queue_);
        MidiIn.SetShortHandler([this](uint32_t, uint8_t, uint8_t, uint8_t) { arrivals_.Add(); });
        MidiIn.SetLongHandler([this](uint32_t, const uint8_t*, uint16_t) { arrivals_.Add(); });
        ASSERT_TRUE(MidiIn.SetActive(true)) << MidiIn.LastError();
    }

    // The handlers count before the item is queued; asking MidiIn for its
    // queue waits for the callback that counted to finish.
    bool WaitForQueued(int wanted)
    {
        bool arrived = arrivals_.WaitFor(wanted);
        (void)MidiIn.Queue();
        return arrived;
    }

    JackSink sink_;
    MIDI_BUF queue_;
    Arrivals arrivals_;
};

std::vector<uint8_t> SysEx(size_t length)
{
    std::vector<uint8_t> bytes(length);
    bytes.front() = 0xF0;
    for (size_t i = 1; i + 1 < length; ++i)
        bytes[i] = static_cast<uint8_t>(i * 7 % 128);
    bytes.back() = 0xF7;
    return bytes;
}

TEST_F(MidiPorts, EveryKindOfMessageArrivesWholeAndInOrder)
{
    OpenLoop();
    if (HasFatalFailure())
        return;
    auto shortSysEx = SysEx(20);
    auto longSysEx = SysEx(3000);
    ASSERT_TRUE(MidiOut.SendShort(0x90, 60, 100));
    ASSERT_TRUE(MidiOut.SendLong(shortSysEx.data(), shortSysEx.size()));
    ASSERT_TRUE(MidiOut.SendLong(longSysEx.data(), longSysEx.size()));
    ASSERT_TRUE(MidiOut.SendShort(0xF8, 0, 0));
    ASSERT_TRUE(SendXgParam(0, 0x02, 0x01, 0x40, 0x7F));

    ASSERT_TRUE(WaitForQueued(5)) << "only " << arrivals_.count << " of 5 messages arrived";

    auto note = queue_.Pop();
    ASSERT_TRUE(note);
    EXPECT_FALSE(note->IsLong());
    EXPECT_EQ(note->status, 0x90);
    EXPECT_EQ(note->data1, 60);
    EXPECT_EQ(note->data2, 100);

    for (const auto* expected : {&shortSysEx, &longSysEx}) {
        auto item = queue_.Pop();
        ASSERT_TRUE(item);
        ASSERT_TRUE(item->IsLong());
        EXPECT_EQ(std::vector<uint8_t>(item->data.get(), item->data.get() + item->length), *expected);
    }

    auto clock = queue_.Pop();
    ASSERT_TRUE(clock);
    EXPECT_FALSE(clock->IsLong());
    EXPECT_EQ(clock->status, 0xF8);

    auto xg = queue_.Pop();
    ASSERT_TRUE(xg);
    ASSERT_TRUE(xg->IsLong());
    EXPECT_EQ(std::vector<uint8_t>(xg->data.get(), xg->data.get() + xg->length),
              (std::vector<uint8_t>{0xF0, 0x43, 0x10, 0x4C, 0x02, 0x01, 0x40, 0x7F, 0xF7}));
    EXPECT_LE(note->time, xg->time);

    EXPECT_FALSE(queue_.Pop());
}

TEST_F(MidiPorts, ClosedInputQueuesNothingMore)
{
    OpenLoop();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(MidiOut.SendShort(0xC0, 5, 0));
    ASSERT_TRUE(WaitForQueued(1));
    MidiIn.SetActive(false);
    EXPECT_FALSE(MidiIn.IsOpen());
    EXPECT_EQ(MidiIn.Queue(), nullptr);

    // Still sent on the port, but nobody listens any more.
    ASSERT_TRUE(MidiOut.SendShort(0xC0, 6, 0));
    MidiOut.SetActive(false);  // waits until what was sent has left
    auto item = queue_.Pop();
    ASSERT_TRUE(item);
    EXPECT_EQ(item->data1, 5);
    EXPECT_FALSE(queue_.Pop());
}

TEST_F(MidiPorts, ClosedOutputSendsNothing)
{
    OpenLoop();
    if (HasFatalFailure())
        return;
    MidiOut.SetActive(false);
    EXPECT_FALSE(MidiOut.SendShort(0x90, 60, 100));
    uint8_t bytes[] = {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7};
    EXPECT_FALSE(MidiOut.SendLong(bytes, sizeof bytes));
}

TEST_F(MidiPorts, SysExTooLongForThePortIsRefusedAndThePortGoesOn)
{
    OpenLoop();
    if (HasFatalFailure())
        return;
    auto longest = SysEx(16379);
    auto tooLong = SysEx(20000);
    EXPECT_TRUE(SendSysEx(longest.data(), longest.size()));
    EXPECT_FALSE(SendSysEx(tooLong.data(), tooLong.size()));
    ASSERT_TRUE(MidiOut.SendShort(0x80, 60, 0));
    ASSERT_TRUE(WaitForQueued(2));

    auto item = queue_.Pop();
    ASSERT_TRUE(item);
    ASSERT_TRUE(item->IsLong());
    EXPECT_EQ(std::vector<uint8_t>(item->data.get(), item->data.get() + item->length), longest);
    auto noteOff = queue_.Pop();
    ASSERT_TRUE(noteOff);
    EXPECT_EQ(noteOff->status, 0x80);
    EXPECT_FALSE(queue_.Pop());
}

TEST_F(MidiPorts, BackToBackSysExAllArrivesWholeAndInOrder)
{
    OpenLoop();
    if (HasFatalFailure())
        return;
    // Far more than one JACK period's buffer takes: the output must hold
    // back what does not fit and send it in later periods.
    constexpr int Count = 100;
    std::vector<std::vector<uint8_t>> sent;
    for (int i = 0; i < Count; ++i) {
        auto message = SysEx(3000);
        message[1] = static_cast<uint8_t>(i);  // each one told apart
        sent.push_back(message);
        ASSERT_TRUE(MidiOut.SendLong(message.data(), message.size())) << "message " << i;
    }
    ASSERT_TRUE(WaitForQueued(Count)) << "only " << arrivals_.count << " of " << Count << " arrived";
    for (int i = 0; i < Count; ++i) {
        auto item = queue_.Pop();
        ASSERT_TRUE(item && item->IsLong()) << "message " << i;
        ASSERT_EQ(std::vector<uint8_t>(item->data.get(), item->data.get() + item->length), sent[i]) << "message " << i;
    }
    EXPECT_FALSE(queue_.Pop());
}

// Device numbers move between runs; the stored name finds the device. The
// stored number here is another device's, and the named one is opened.
TEST_F(MidiPorts, TheStoredOutputDeviceIsTheOneOpened)
{
    JackSink other("brevanto-other");
    ASSERT_TRUE(other.Ok());
    auto outputs = GetMidiBackend().OutputNames();
    int wanted = IndexOf(outputs, sink_.PortName());
    int elsewhere = IndexOf(outputs, other.PortName());
    ASSERT_GE(wanted, 0);
    ASSERT_GE(elsewhere, 0);
    ASSERT_NE(wanted, elsewhere);

    testpaths::TempDir temp;
    TFastIniFile ini((temp / "Brevanto.ini").string(), true);
    ini.WriteInteger("Main", "MidiOut", elsewhere);
    ini.WriteString("Main", "MidiOutName", sink_.PortName());
    LoadMidiDevices(ini, "Main");
    EXPECT_EQ(MidiOut.Device(), wanted);
    ASSERT_EQ(MidiOut.SetActive(true), MIDI_OK) << MidiOut.LastError();
    EXPECT_EQ(sink_.SourceName().rfind("Brevanto Out", 0), 0u) << sink_.SourceName();
    EXPECT_EQ(other.SourceName(), "");

    SaveMidiDevices(ini, "Main");
    EXPECT_EQ(ini.ReadInteger("Main", "MidiOut", -1), wanted);
    EXPECT_EQ(ini.ReadString("Main", "MidiOutName", ""), sink_.PortName());
    ResetMidiDevices();
}

// Counts the clients whose names begin with "Brevanto" that the server
// takes in. A client of a marker name, opened last, tells when the server
// has reported everything before it.
class BrevantoClients {
public:
    BrevantoClients()
    {
        client_ = jack_client_open("brevanto-watch", JackNoStartServer, nullptr);
        if (client_) {
            jack_set_client_registration_callback(client_, &BrevantoClients::Registered, this);
            jack_activate(client_);
        }
    }
    ~BrevantoClients()
    {
        if (client_)
            jack_client_close(client_);
    }
    bool Ok() const { return client_ != nullptr; }
    // The count once the server has reported all that came before.
    int Settled()
    {
        jack_client_t* marker = jack_client_open("brevanto-marker", JackNoStartServer, nullptr);
        std::unique_lock<std::mutex> guard(lock_);
        changed_.wait_for(guard, std::chrono::seconds(5), [&] { return markerSeen_; });
        markerSeen_ = false;
        const int count = count_;
        guard.unlock();
        if (marker)
            jack_client_close(marker);
        return count;
    }

private:
    static void Registered(const char* name, int registered, void* self)
    {
        auto* watch = static_cast<BrevantoClients*>(self);
        std::lock_guard<std::mutex> guard(watch->lock_);
        const std::string client = name;
        if (registered && client.rfind("Brevanto", 0) == 0)
            ++watch->count_;
        if (registered && client.rfind("brevanto-marker", 0) == 0)
            watch->markerSeen_ = true;
        watch->changed_.notify_all();
    }

    jack_client_t* client_ = nullptr;
    std::mutex lock_;
    std::condition_variable changed_;
    int count_ = 0;
    bool markerSeen_ = false;
};

// Listing the devices and checking that an input's device is still there
// go through one client of ours: the server does not see a client come and
// go for each look. The lists still follow ports that come and go.
TEST_F(MidiPorts, ListingsAndPresenceChecksReuseOneClient)
{
    BrevantoClients clients;
    ASSERT_TRUE(clients.Ok());
    OpenLoop();
    const int afterOpening = clients.Settled();
    for (int i = 0; i < 5; ++i) {
        EXPECT_GE(IndexOf(GetMidiBackend().OutputNames(), sink_.PortName()), 0);
        EXPECT_FALSE(GetMidiBackend().InputNames().empty());
        EXPECT_TRUE(MidiIn.SetActive(true));  // asks whether the device is still linked
    }
    EXPECT_EQ(clients.Settled(), afterOpening);

    std::string added;
    {
        JackSink other("brevanto-other");
        ASSERT_TRUE(other.Ok());
        added = other.PortName();
        EXPECT_GE(IndexOnceListed([] { return GetMidiBackend().OutputNames(); }, added), 0);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (IndexOf(GetMidiBackend().OutputNames(), added) >= 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    EXPECT_LT(IndexOf(GetMidiBackend().OutputNames(), added), 0) << "a port gone stays listed";
    EXPECT_EQ(clients.Settled(), afterOpening);
}

}  // namespace
