// The section player on real JACK ports, in real time: our output plays
// into our own input, so what the player sends comes back to the test.
#include "../../events/PlayerTestSupport.h"
#include "../JackSink.h"

#include "events/UFMPlayer.h"
#include "services/EventBuffer.h"
#include "services/MidiBackend.h"
#include "services/MidiIn.h"
#include "services/MidiOut.h"
#include "services/MidiOutputTap.h"
#include "services/PlayClock.h"

#include <QCheckBox>
#include <QTest>
#include <gtest/gtest.h>
#include <jack/jack.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace playertest;

namespace {

using Bytes = std::vector<uint8_t>;

int IndexWhere(const std::vector<std::string>& names, const std::function<bool(const std::string&)>& wanted)
{
    for (size_t i = 0; i < names.size(); ++i)
        if (wanted(names[i]))
            return static_cast<int>(i);
    return -1;
}

// What came in, whole, as the driver's thread hands it over.
class TArrivals {
public:
    void Add(Bytes message)
    {
        std::lock_guard<std::mutex> guard(lock_);
        messages_.push_back(std::move(message));
        changed_.notify_all();
    }
    std::vector<Bytes> All()
    {
        std::lock_guard<std::mutex> guard(lock_);
        return messages_;
    }
    // The limit only ends a test whose messages never come.
    std::vector<Bytes> WaitFor(size_t count)
    {
        std::unique_lock<std::mutex> guard(lock_);
        changed_.wait_for(guard, std::chrono::seconds(20), [&] { return messages_.size() >= count; });
        return messages_;
    }

private:
    std::mutex lock_;
    std::condition_variable changed_;
    std::vector<Bytes> messages_;
};

// Every message our output accepted, recorded in the order it was handed over.
class TRecordingOutput : public MidiOutputConnection {
public:
    TRecordingOutput(std::unique_ptr<MidiOutputConnection> inner, TArrivals& sent)
        : inner_(std::move(inner)), sent_(sent)
    {
    }
    bool Send(const uint8_t* bytes, size_t length) override
    {
        const bool accepted = inner_->Send(bytes, length);
        if (accepted)
            sent_.Add(Bytes(bytes, bytes + length));
        return accepted;
    }
    bool Linked() override { return inner_->Linked(); }

private:
    std::unique_ptr<MidiOutputConnection> inner_;
    TArrivals& sent_;
};

class PlayerPorts : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetMidiBackend(std::make_unique<MidiOutputTap>(MakeSystemMidiBackend(MidiSystem::Jack), [this](auto output) {
            return std::make_unique<TRecordingOutput>(std::move(output), sent_);
        }));
        SetPlayClock(nullptr);
        ASSERT_TRUE(sink_.Ok()) << "no JACK server '" << (std::getenv("JACK_DEFAULT_SERVER") ?: "default")
                                  << "' to play on";
    }
    void TearDown() override
    {
        player_.reset();
        MidiIn.SetActive(false);
        // A failed open leaves what the fixture installed; nothing of this
        // test's may be called by the next one's input.
        MidiIn.SetQueue(nullptr);
        MidiIn.SetShortHandler(nullptr);
        MidiIn.SetLongHandler(nullptr);
        MidiOut.SetActive(false);
        SetMidiBackend(nullptr);
    }

    // Our output plays into the sink, and our input listens to our output.
    void OpenLoop()
    {
        auto& backend = GetMidiBackend();
        const int sink = IndexWhere(backend.OutputNames(), [&](const std::string& n) { return n == sink_.PortName(); });
        ASSERT_GE(sink, 0);
        MidiOut.SetDevice(sink);
        ASSERT_EQ(MidiOut.SetActive(true), MIDI_OK) << MidiOut.LastError();
        output_ = sink_.WaitForSourceName();
        const int ours = IndexWhere(backend.InputNames(), [&](const std::string& n) { return n == output_; });
        ASSERT_GE(ours, 0) << "our output is not among the inputs";
        MidiIn.SetDevice(ours);
        MidiIn.SetQueue(&queue_);
        MidiIn.SetShortHandler([this](uint32_t, uint8_t status, uint8_t data1, uint8_t data2) {
            Bytes message{status, data1, data2};
            message.resize(ShortMessageLength(status));
            arrivals_.Add(std::move(message));
        });
        MidiIn.SetLongHandler(
            [this](uint32_t, const uint8_t* bytes, uint16_t length) { arrivals_.Add(Bytes(bytes, bytes + length)); });
        ASSERT_TRUE(MidiIn.SetActive(true)) << MidiIn.LastError();
        // Our input's port is the other one our output plays into.
        for (const std::string& link : sink_.LinksOf(output_))
            if (link != sink_.PortName())
                input_ = link;
        ASSERT_FALSE(input_.empty()) << "our input does not listen to our output";
    }

    JackSink sink_{"brevanto-player-sink"};
    std::string output_;  // our output's port
    std::string input_;   // our input's port
    MIDI_BUF queue_;
    TArrivals sent_;      // what our output accepted
    TArrivals arrivals_;  // what our input received
    TTestPlayerHost host_;
    std::unique_ptr<TFormMMPlayer> player_;
};

TEST_F(PlayerPorts, SectionArrivesWholeAndInOrderThenAllNotesOff)
{
    OpenLoop();
    if (HasFatalFailure())
        return;
    const Bytes sysEx{0xF0, 0x43, 0x10, 0x4C, 0x02, 0x01, 0x40, 0x7F, 0xF7};
    host_.tempo = 200000;  // 300 BPM: the bar plays in 400 ms
    host_.initEvents = Events(Short(0, 0xC0, 5, 0), Short(0, 0xB3, 7, 100));
    host_.sections["Main A"] =
        Events(Short(0, 0x90, 60, 100), Short(0, 0x93, 40, 90), Short(0, 0x99, 36, 127), Short(120, 0x89, 36, 0),
               SysExEvent(240, sysEx), Short(240, 0x99, 38, 100), Short(360, 0x89, 38, 0), Short(480, 0x80, 60, 0),
               Short(960, 0x83, 40, 0), Short(1500, 0x90, 67, 80), Short(1800, 0x80, 67, 0));
    player_ = std::make_unique<TFormMMPlayer>(nullptr, host_, host_.channels.data());
    player_->AddSection("Main A");
    host_.CollectSectionEvents(player_->InitEvents, std::nullopt, 255);
    player_->CheckBoxLoop->setChecked(false);
    player_->CheckBoxSysEx->setChecked(true);
    player_->show();

    player_->ButtonStartClick();
    ASSERT_TRUE(player_->IsPlaying()) << "the output did not open";
    // Played once, the player stops by itself on the window's thread.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !player_->IsPlaying(); }, 10000));

    std::vector<Bytes> expected{{0xC0, 5}, {0xB3, 7, 100}};
    for (const TMidiEvent& event : host_.sections["Main A"])
        expected.push_back(event.Block ? Bytes(event.Block.get(), event.Block.get() + event.BlockLength)
                                       : Bytes{uint8_t(event.Message), uint8_t(event.Message >> 8),
                                               uint8_t(event.Message >> 16)});
    for (uint8_t channel = 0; channel < 16; ++channel)
        expected.push_back({uint8_t(0xB0 | channel), 123, 0});

    // The output is gone; opened again and linked to our input once more,
    // it sends a sentinel after all that.
    const Bytes sentinel{0x9F, 1, 1};
    ASSERT_EQ(MidiOut.SetActive(true), MIDI_OK) << MidiOut.LastError();
    ASSERT_TRUE(sink_.Link(sink_.SourceName(), input_));
    ASSERT_TRUE(MidiOut.SendShort(0x9F, 1, 1));
    expected.push_back(sentinel);

    EXPECT_EQ(arrivals_.WaitFor(expected.size()), expected);
}

// A dense section played in a loop, with the events before it every time
// and one channel muted: every message our output accepted arrives at our
// input, in the order it was sent, whatever the server's period (CTest runs
// this on servers of 64, 128 and 1,024 frames).
TEST_F(PlayerPorts, EverythingALoopSendsArrivesInOrder)
{
    OpenLoop();
    if (HasFatalFailure())
        return;
    host_.tempo = 200000;  // 300 BPM: a sixteenth every 50 ms, the bar in 800 ms
    host_.initEvents = Events(SysExEvent(0, {0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7}));
    for (uint8_t channel = 0; channel < 16; ++channel)
        host_.initEvents.push_back(Short(0, 0xC0 | channel, channel, 0));
    TMidiEventList section;
    for (int sixteenth = 0; sixteenth < 16; ++sixteenth)
        for (int on = 1; on >= 0; --on)
            for (uint8_t channel = 0; channel < 16; ++channel)
                section.push_back(Short(sixteenth * 120 + (on ? 0 : 60), (on ? 0x90 : 0x80) | channel,
                                        uint8_t(36 + sixteenth + channel), on ? 100 : 0));
    host_.sections["Main A"] = std::move(section);
    player_ = std::make_unique<TFormMMPlayer>(nullptr, host_, host_.channels.data());
    player_->AddSection("Main A");
    host_.CollectSectionEvents(player_->InitEvents, std::nullopt, 255);
    player_->CheckBoxLoop->setChecked(true);
    player_->CheckBoxEvery->setChecked(true);
    player_->CheckBoxSysEx->setChecked(true);
    player_->show();
    player_->LabelClick(0);  // channel 1 muted

    player_->ButtonStartClick();
    ASSERT_TRUE(player_->IsPlaying()) << "the output did not open";
    // Three passes of the section and the events before each.
    const size_t perPass = 1 + 15 + 16 * 2 * 15;  // channel 1 sends nothing
    ASSERT_TRUE(QTest::qWaitFor([&] { return sent_.All().size() >= 3 * perPass; }, 20000));
    player_->ButtonStopClick();

    const std::vector<Bytes> sent = sent_.All();
    for (const Bytes& message : sent)
        ASSERT_NE(message[0] & 0xEF, 0x80) << "a note of the muted channel was sent";
    const std::vector<Bytes> arrived = arrivals_.WaitFor(sent.size());
    EXPECT_EQ(arrived.size(), sent.size()) << "messages lost on the way";
    EXPECT_EQ(arrived, sent);
}

}  // namespace
