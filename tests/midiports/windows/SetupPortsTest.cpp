// The options dialog's output test on a real JACK port: the bytes that
// leave our output are recorded by a client of the test's own.
#include "../JackSink.h"
#include "WindowTestSupport.h"

#include "app/UFSetup.h"
#include "app/UMain.h"
#include "services/MidiBackend.h"
#include "services/MidiDevices.h"
#include "services/MidiOut.h"

#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <jack/jack.h>
#include <jack/midiport.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// A JACK client with one MIDI input that keeps every message it receives,
// byte for byte.
class JackRecorder {
public:
    JackRecorder()
    {
        jack_set_error_function(Quiet);
        jack_set_info_function(Quiet);
        client_ = jack_client_open("brevanto-recorder", JackNoStartServer, nullptr);
        if (!client_)
            return;
        port_ = jack_port_register(client_, "in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
        jack_set_process_callback(client_, &JackRecorder::Process, this);
        if (port_)
            jack_activate(client_);
    }
    ~JackRecorder()
    {
        if (client_)
            jack_client_close(client_);
    }
    bool Ok() const { return client_ && port_; }
    std::string PortName() const { return jack_port_name(port_); }

    // The limit only ends a test whose messages never come.
    bool WaitFor(size_t count)
    {
        std::unique_lock<std::mutex> guard(lock_);
        return changed_.wait_for(guard, std::chrono::seconds(20), [&] { return messages_.size() >= count; });
    }
    std::vector<Bytes> Messages()
    {
        std::lock_guard<std::mutex> guard(lock_);
        return messages_;
    }

private:
    static int Process(jack_nframes_t frames, void* self)
    {
        auto* recorder = static_cast<JackRecorder*>(self);
        void* buffer = jack_port_get_buffer(recorder->port_, frames);
        const uint32_t count = jack_midi_get_event_count(buffer);
        for (uint32_t i = 0; i < count; ++i) {
            jack_midi_event_t event;
            if (jack_midi_event_get(&event, buffer, i) != 0)
                continue;
            std::lock_guard<std::mutex> guard(recorder->lock_);
            recorder->messages_.emplace_back(event.buffer, event.buffer + event.size);
            recorder->changed_.notify_all();
        }
        return 0;
    }

    jack_client_t* client_ = nullptr;
    jack_port_t* port_ = nullptr;
    std::mutex lock_;
    std::condition_variable changed_;
    std::vector<Bytes> messages_;
};

class SetupPorts : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetMidiDevices();
        SetMidiBackend(MakeSystemMidiBackend(MidiSystem::Jack));
        if (!recorder_.Ok()) {
            if (JackRequired())
                FAIL() << "no JACK server to test on";
            GTEST_SKIP() << "no JACK server running";
        }
        MidiOutDevice = IndexOnceListed([] { return GetMidiBackend().OutputNames(); }, recorder_.PortName());
        ASSERT_GE(MidiOutDevice, 0);
    }
    void TearDown() override
    {
        MidiOut.SetActive(false);
        SetMidiBackend(nullptr);
        ResetMidiDevices();
        MidiOutDevice = -1;
    }

    static void ClickTest(TFormSetup& setup)
    {
        setup.show();
        setup.PageControl1->setCurrentIndex(6);
        ASSERT_TRUE(setup.ButtonTestOut->isEnabled());
        QTest::mouseClick(setup.ButtonTestOut, Qt::LeftButton);
    }

    JackRecorder recorder_;
};

TEST_F(SetupPorts, OutputTestDeliversTheNoteAndItsNoteOffAfterTwentyTicks)
{
    TFormSetup setup(nullptr);
    ClickTest(setup);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(recorder_.WaitFor(2));
    EXPECT_EQ(recorder_.Messages(), (std::vector<Bytes>{{0xC0, 0x00}, {0x90, 0x30, 0x7F}}));

    for (int tick = 0; tick < TFormSetup::kTestTicks; ++tick)
        setup.Timer1Tick();
    ASSERT_TRUE(recorder_.WaitFor(3));
    EXPECT_EQ(recorder_.Messages().back(), (Bytes{0x80, 0x30, 0x7F}));
    setup.done(1);
    EXPECT_TRUE(MidiOut.IsOpen()) << "the output stays open";
    MidiOut.SetActive(false);  // waits until what was sent has left
    EXPECT_EQ(recorder_.Messages().size(), 3u);
}

TEST_F(SetupPorts, ClosingBeforeTheNoteOffSendsItAtOnce)
{
    {
        TFormSetup setup(nullptr);
        ClickTest(setup);
        if (HasFatalFailure())
            return;
        setup.Timer1Tick();
        QTest::mouseClick(setup.ButtonCancel, Qt::LeftButton);
    }
    ASSERT_TRUE(recorder_.WaitFor(3));
    EXPECT_EQ(recorder_.Messages(),
              (std::vector<Bytes>{{0xC0, 0x00}, {0x90, 0x30, 0x7F}, {0x80, 0x30, 0x7F}}));
}

}  // namespace
