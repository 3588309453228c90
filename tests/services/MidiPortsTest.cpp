// MidiIn, MidiOut and the SysEx services on the in-process fake MIDI system.
#include "services/EventBuffer.h"
#include "services/FakeMidiBackend.h"
#include "services/FastIni.h"
#include "services/MidiDevices.h"
#include "services/MidiIn.h"
#include "services/MidiOut.h"

#include "TestPaths.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

class FakePorts : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto fake = std::make_unique<FakeMidiBackend>(std::vector<std::string>{"In A", "In B"},
                                                      std::vector<std::string>{"Out A", "Out B"});
        fake_ = fake.get();
        SetMidiBackend(std::move(fake));
        MidiIn.SetDevice(0);
        MidiOut.SetDevice(0);
    }
    void TearDown() override
    {
        MidiIn.SetActive(false);
        MidiIn.SetQueue(nullptr);
        MidiOut.SetActive(false);
        SetMidiBackend(nullptr);
    }

    static Bytes ItemBytes(const MIDI_BUF_ITEM& item)
    {
        return Bytes(item.data.get(), item.data.get() + item.length);
    }

    FakeMidiBackend* fake_ = nullptr;
    MIDI_BUF queue_;
};

TEST_F(FakePorts, InputDeviceNumbers)
{
    EXPECT_EQ(MidiIn.NumDevs(), 2);
    MidiIn.SetDevice(1);
    EXPECT_EQ(MidiIn.DeviceName(), "In B");
    MidiIn.SetDevice(2);  // not below the count: ignored
    EXPECT_EQ(MidiIn.Device(), 1);

    // -1 is taken (the comparison is signed) and then no open succeeds.
    int errors = 0;
    MidiIn.SetErrorHandler([&](int) { ++errors; });
    MidiIn.SetDevice(-1);
    EXPECT_EQ(MidiIn.Device(), -1);
    EXPECT_EQ(MidiIn.DeviceName(), "");
    EXPECT_FALSE(MidiIn.SetActive(true));
    EXPECT_FALSE(MidiIn.IsOpen());
    EXPECT_EQ(errors, 0);
}

TEST_F(FakePorts, SetDeviceClosesAnOpenInput)
{
    ASSERT_TRUE(MidiIn.SetActive(true));
    EXPECT_EQ(fake_->InputDevice(), 0);
    MidiIn.SetDevice(5);  // ignored, the input stays open
    EXPECT_TRUE(MidiIn.IsOpen());
    MidiIn.SetDevice(1);
    EXPECT_FALSE(MidiIn.IsOpen());
    EXPECT_FALSE(fake_->InputOpen());
}

TEST_F(FakePorts, ReceivedMessagesGoToHandlersAndQueue)
{
    std::vector<Bytes> shorts, longs;
    std::vector<int> errors;
    MidiIn.SetQueue(&queue_);
    MidiIn.SetShortHandler([&](uint32_t, uint8_t s, uint8_t d1, uint8_t d2) { shorts.push_back({s, d1, d2}); });
    MidiIn.SetLongHandler([&](uint32_t, const uint8_t* d, uint16_t n) { longs.emplace_back(d, d + n); });
    MidiIn.SetErrorHandler([&](int code) { errors.push_back(code); });
    ASSERT_TRUE(MidiIn.SetActive(true));

    ASSERT_TRUE(fake_->Deliver({0x91, 0x3C, 0x40}));
    ASSERT_TRUE(fake_->Deliver({0xC9, 0x05}));  // two bytes: data2 reads 0
    ASSERT_TRUE(fake_->Deliver({0xF8}));
    ASSERT_TRUE(fake_->Deliver({0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7}));
    ASSERT_TRUE(fake_->Deliver({}));             // an empty buffer: nothing
    ASSERT_TRUE(fake_->Deliver({0x12, 0x34}));   // no status: invalid, reported whole
    ASSERT_TRUE(fake_->DeliverError(TMIDIIN::LongMessageError));

    EXPECT_EQ(shorts, (std::vector<Bytes>{{0x91, 0x3C, 0x40}, {0xC9, 0x05, 0x00}, {0xF8, 0, 0}}));
    EXPECT_EQ(longs, (std::vector<Bytes>{{0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7}}));
    EXPECT_EQ(errors, (std::vector<int>{0x3412, 1000}));

    std::vector<Bytes> queued;
    uint32_t lastTime = 0;
    while (auto item = queue_.Pop()) {
        EXPECT_GE(item->time, lastTime);
        lastTime = item->time;
        queued.push_back(item->IsLong() ? ItemBytes(*item) : Bytes{item->status, item->data1, item->data2});
    }
    EXPECT_EQ(queued, (std::vector<Bytes>{{0x91, 0x3C, 0x40},
                                          {0xC9, 0x05, 0x00},
                                          {0xF8, 0, 0},
                                          {0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7}}));
}

TEST_F(FakePorts, MessagesBeyondAnItemsLengthAreQueuedInPiecesInOrder)
{
    Bytes huge(70000, 0x11);
    huge.front() = 0xF0;
    huge.back() = 0xF7;
    MidiIn.SetQueue(&queue_);
    ASSERT_TRUE(MidiIn.SetActive(true));
    ASSERT_TRUE(fake_->Deliver(huge));
    Bytes joined;
    int pieces = 0;
    while (auto item = queue_.Pop()) {
        ASSERT_TRUE(item->IsLong());
        auto bytes = ItemBytes(*item);
        joined.insert(joined.end(), bytes.begin(), bytes.end());
        ++pieces;
    }
    EXPECT_EQ(pieces, 2);
    EXPECT_EQ(joined, huge);
}

TEST_F(FakePorts, ClosingClearsTheRegistrationButClosingAClosedInputDoesNot)
{
    MidiIn.SetQueue(&queue_);
    MidiIn.SetShortHandler([](uint32_t, uint8_t, uint8_t, uint8_t) {});
    MidiIn.SetActive(false);  // closed already: the slot keeps its value
    EXPECT_EQ(MidiIn.Queue(), &queue_);

    ASSERT_TRUE(MidiIn.SetActive(true));
    MidiIn.SetActive(false);
    EXPECT_EQ(MidiIn.Queue(), nullptr);
    EXPECT_FALSE(fake_->Deliver({0x90, 1, 1}));

    // Open again without registering: messages go nowhere, nothing breaks.
    ASSERT_TRUE(MidiIn.SetActive(true));
    EXPECT_TRUE(fake_->Deliver({0x90, 1, 1}));
    EXPECT_EQ(queue_.Count(), 0u);
}

TEST_F(FakePorts, HandlerThatClosesTheInputDoesNotHang)
{
    bool openInside = false;
    MidiIn.SetShortHandler([&](uint32_t, uint8_t, uint8_t, uint8_t) { openInside = MidiIn.SetActive(false); });
    ASSERT_TRUE(MidiIn.SetActive(true));
    ASSERT_TRUE(fake_->Deliver({0x90, 60, 1}));
    EXPECT_TRUE(openInside);
    EXPECT_TRUE(MidiIn.IsOpen());
}

TEST_F(FakePorts, ProducerThreadLosesNothingAndKeepsOrder)
{
    constexpr uint32_t Count = 100000;
    MidiIn.SetQueue(&queue_);
    ASSERT_TRUE(MidiIn.SetActive(true));

    // Every tenth message a SysEx carrying its number, the others notes.
    std::thread producer([&] {
        for (uint32_t i = 0; i < Count; ++i) {
            if (i % 10 == 0) {
                fake_->Deliver({0xF0, static_cast<uint8_t>(i & 0x7F), static_cast<uint8_t>(i >> 7 & 0x7F),
                                static_cast<uint8_t>(i >> 14 & 0x7F), 0xF7});
            } else {
                fake_->Deliver({static_cast<uint8_t>(0x90 | (i >> 14 & 0x0F)), static_cast<uint8_t>(i & 0x7F),
                                static_cast<uint8_t>(i >> 7 & 0x7F)});
            }
        }
    });
    uint32_t expected = 0;
    bool inOrder = true;
    // The user-interface side drains while the producer runs.
    while (expected < Count && inOrder) {
        auto item = queue_.Pop();
        if (!item) {
            std::this_thread::yield();
            continue;
        }
        uint32_t number = item->IsLong()
                              ? (item->data[1] | item->data[2] << 7 | item->data[3] << 14)
                              : ((item->status & 0x0F) << 14 | item->data2 << 7 | item->data1);
        inOrder = number == expected && item->IsLong() == (expected % 10 == 0);
        ++expected;
    }
    producer.join();
    EXPECT_TRUE(inOrder) << "message " << expected - 1 << " out of order";
    EXPECT_EQ(expected, Count);
    EXPECT_EQ(queue_.Pop(), nullptr);
}

TEST_F(FakePorts, NoCallbackRunsAfterCloseReturns)
{
    std::atomic<bool> closed{false};
    std::atomic<bool> lateCallback{false};
    std::atomic<bool> stop{false};
    std::atomic<int> delivered{0};
    MidiIn.SetQueue(&queue_);
    MidiIn.SetShortHandler([&](uint32_t, uint8_t, uint8_t, uint8_t) {
        if (closed)
            lateCallback = true;
        ++delivered;
    });
    ASSERT_TRUE(MidiIn.SetActive(true));
    std::thread producer([&] {
        while (!stop)
            fake_->Deliver({0x90, 60, 100});
    });
    while (delivered < 1000)
        std::this_thread::yield();
    MidiIn.SetActive(false);
    closed = true;
    size_t queuedAtClose = queue_.Count();
    // The producer keeps going for a while against the closed input.
    for (int i = 0; i < 1000; ++i)
        std::this_thread::yield();
    stop = true;
    producer.join();
    EXPECT_FALSE(lateCallback);
    EXPECT_EQ(queue_.Count(), queuedAtClose);
    EXPECT_GE(queuedAtClose, 1000u);
}

TEST_F(FakePorts, OutputDeviceNumbers)
{
    EXPECT_EQ(MidiOut.NumDevs(), 2);
    MidiOut.SetDevice(1);
    EXPECT_EQ(MidiOut.DeviceName(), "Out B");
    MidiOut.SetDevice(-1);  // becomes 0
    EXPECT_EQ(MidiOut.Device(), 0);

    ASSERT_EQ(MidiOut.SetActive(true), MIDI_OK);
    MidiOut.SetDevice(2);  // not below the count: nothing changes, not even the open port
    EXPECT_TRUE(MidiOut.IsOpen());
    EXPECT_EQ(MidiOut.Device(), 0);
    MidiOut.SetDevice(1);
    EXPECT_FALSE(MidiOut.IsOpen());
    EXPECT_EQ(MidiOut.Device(), 1);
}

TEST_F(FakePorts, FailedOpenLeavesTheOutputClosedWithTheCode)
{
    fake_->SetOpenResult(MIDI_ERROR);
    EXPECT_EQ(MidiOut.SetActive(true), MIDI_ERROR);
    EXPECT_FALSE(MidiOut.IsOpen());
    EXPECT_FALSE(MidiIn.SetActive(true));
    EXPECT_FALSE(MidiIn.LastError().empty());
}

TEST_F(FakePorts, ShortMessagesSendTheirOwnLength)
{
    EXPECT_FALSE(MidiOut.SendShort(0x90, 60, 100));  // closed
    ASSERT_EQ(MidiOut.SetActive(true), MIDI_OK);
    EXPECT_TRUE(MidiOut.SendShort(0x90, 60, 100));
    EXPECT_TRUE(MidiOut.SendShort(0xC3, 5, 99));
    EXPECT_TRUE(MidiOut.SendShortMsg(0xF8));
    EXPECT_TRUE(MidiOut.SendShortMsg(0x7F40E0));
    EXPECT_TRUE(MidiOut.SendShort(0xB0, 0x87, 0xFF));  // data bytes kept to 7 bits
    EXPECT_FALSE(MidiOut.SendShort(0x40, 1, 2));       // no status
    EXPECT_FALSE(MidiOut.SendShort(0xF0, 1, 2));       // SysEx is a long message
    EXPECT_TRUE(MidiOut.SendBank(2, 130));
    EXPECT_EQ(fake_->Sent(), (std::vector<Bytes>{{0x90, 60, 100},
                                                 {0xC3, 5},
                                                 {0xF8},
                                                 {0xE0, 0x40, 0x7F},
                                                 {0xB0, 0x07, 0x7F},
                                                 {0xB2, 0x20, 0x02},
                                                 {0xB2, 0x00, 0x01}}));
}

TEST_F(FakePorts, LongMessagesAndHeaders)
{
    Bytes gmOn = {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7};
    EXPECT_FALSE(MidiOut.SendLong(gmOn.data(), gmOn.size()));  // closed
    ASSERT_EQ(MidiOut.SetActive(true), MIDI_OK);
    EXPECT_TRUE(MidiOut.SendLong(gmOn.data(), gmOn.size()));
    Bytes xgOn = {0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7};
    MIDI_HEADER header{xgOn.data(), static_cast<uint32_t>(xgOn.size())};
    EXPECT_TRUE(MidiOut.SendHeader(header));
    EXPECT_FALSE(MidiOut.SendLong(gmOn.data(), 0));
    fake_->SetRefuseSends(true);
    EXPECT_FALSE(MidiOut.SendLong(gmOn.data(), gmOn.size()));
    EXPECT_EQ(fake_->Sent(), (std::vector<Bytes>{gmOn, xgOn}));
}

// Only whole System Exclusive messages go out as long messages: a stray
// status, a SysEx that never ends, or a byte above 7F that ends it early
// would confuse the device.
TEST_F(FakePorts, LongMessagesOtherThanF0ToF7AreRefused)
{
    ASSERT_EQ(MidiOut.SetActive(true), MIDI_OK);
    const std::vector<Bytes> refused = {
        {0xF0},                          // no end
        {0xF0, 0x43, 0x10, 0x4C},        // cut before F7
        {0xF7},                          // an end alone
        {0x43, 0x10, 0x4C, 0xF7},        // no start
        {0x90, 0x3C, 0x40},              // a short message
        {0xF7, 0x01, 0xF0},              // the wrong way round
        {0xF0, 0x43, 0x15, 0x4C, 0x08, 0x03, 0x0B, 0xFF, 0xF7},  // a data byte above 7F
        {0xF0, 0x43, 0xF7, 0x10, 0xF7},  // an end before the end
    };
    for (const auto& bytes : refused) {
        EXPECT_FALSE(MidiOut.SendLong(bytes.data(), bytes.size())) << ::testing::PrintToString(bytes);
        EXPECT_FALSE(SendSysEx(bytes.data(), bytes.size())) << ::testing::PrintToString(bytes);
        MIDI_HEADER header{bytes.data(), static_cast<uint32_t>(bytes.size())};
        EXPECT_FALSE(MidiOut.SendHeader(header)) << ::testing::PrintToString(bytes);
    }
    EXPECT_TRUE(fake_->Sent().empty());
    Bytes empty = {0xF0, 0xF7};
    EXPECT_TRUE(MidiOut.SendLong(empty.data(), empty.size()));
}

TEST_F(FakePorts, UndefinedStatusBytesAreRefused)
{
    ASSERT_EQ(MidiOut.SetActive(true), MIDI_OK);
    for (uint8_t status : {0xF4, 0xF5, 0xF9, 0xFD}) {
        EXPECT_FALSE(MidiOut.SendShort(status, 0, 0)) << int(status);
        EXPECT_FALSE(MidiOut.SendShortMsg(status)) << int(status);
    }
    EXPECT_TRUE(fake_->Sent().empty());
    EXPECT_TRUE(MidiOut.SendShort(0xFE, 0, 0));  // their neighbours are real
    EXPECT_TRUE(MidiOut.SendShort(0xF6, 0, 0));
}

// A message the MIDI system does not take is a failed send, whatever kind.
TEST_F(FakePorts, DroppedSendsAreReportedAsFailures)
{
    ASSERT_EQ(MidiOut.SetActive(true), MIDI_OK);
    fake_->SetRefuseSends(true);
    Bytes gmOn = {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7};
    EXPECT_FALSE(MidiOut.SendShort(0x90, 60, 100));
    EXPECT_FALSE(MidiOut.SendShortMsg(0xF8));
    EXPECT_FALSE(MidiOut.SendBank(0, 1));
    EXPECT_FALSE(MidiOut.SendLong(gmOn.data(), gmOn.size()));
    EXPECT_FALSE(SendXgParam(0, 0, 0, 0x7E, 0));
    EXPECT_TRUE(fake_->Sent().empty());
}

// A short message cut short is reported to the error handler with the bytes
// that came, and never queued with zeros in place of the missing ones.
TEST_F(FakePorts, IncompleteOrUndefinedIncomingMessagesAreReportedNotQueued)
{
    std::vector<int> errors;
    int shorts = 0;
    MidiIn.SetQueue(&queue_);
    MidiIn.SetShortHandler([&](uint32_t, uint8_t, uint8_t, uint8_t) { ++shorts; });
    MidiIn.SetErrorHandler([&](int code) { errors.push_back(code); });
    ASSERT_TRUE(MidiIn.SetActive(true));
    const std::vector<std::pair<Bytes, int>> cases = {
        {{0x90, 0x3C}, 0x3C90},              // velocity missing
        {{0xB1}, 0xB1},                      // controller and value missing
        {{0xC2}, 0xC2},                      // program missing
        {{0xE0, 0x10, 0x90}, 0x9010E0},      // a new status where data belongs
        {{0xF2, 0x01}, 0x01F2},              // song position cut short
        {{0xF4}, 0xF4},                      // undefined
        {{0xFD}, 0xFD},                      // undefined real-time
    };
    for (const auto& [bytes, code] : cases)
        ASSERT_TRUE(fake_->Deliver(bytes));
    std::vector<int> expected;
    for (const auto& [bytes, code] : cases)
        expected.push_back(code);
    EXPECT_EQ(errors, expected);
    EXPECT_EQ(shorts, 0);
    EXPECT_EQ(queue_.Count(), 0u);

    ASSERT_TRUE(fake_->Deliver({0xC2, 0x05}));  // whole again
    auto item = queue_.Pop();
    ASSERT_TRUE(item);
    EXPECT_EQ(item->data1, 0x05);
}

TEST_F(FakePorts, SendXgParamOpensTheOutputAndLeavesItOpen)
{
    ASSERT_FALSE(MidiOut.IsOpen());
    EXPECT_TRUE(SendXgParam(0x21, 0x02, 0x01, 0x40, 0x7F));  // device keeps its low four bits
    EXPECT_TRUE(MidiOut.IsOpen());
    EXPECT_EQ(fake_->Sent(), (std::vector<Bytes>{{0xF0, 0x43, 0x11, 0x4C, 0x02, 0x01, 0x40, 0x7F, 0xF7}}));
}

TEST_F(FakePorts, SendSysExReportsAnOutputThatCannotOpenOrRefuses)
{
    Bytes xgOn = {0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7};
    fake_->SetOpenResult(MIDI_BAD_DEVICE);
    EXPECT_FALSE(SendSysEx(xgOn.data(), xgOn.size()));
    fake_->SetOpenResult(MIDI_OK);
    fake_->SetRefuseSends(true);
    EXPECT_FALSE(SendSysEx(xgOn.data(), xgOn.size()));
    EXPECT_TRUE(MidiOut.IsOpen());
    fake_->SetRefuseSends(false);
    EXPECT_TRUE(SendSysEx(xgOn.data(), xgOn.size()));
    EXPECT_EQ(fake_->Sent(), std::vector<Bytes>{xgOn});
}

TEST_F(FakePorts, ClosedOutputSendsNothingMore)
{
    ASSERT_EQ(MidiOut.SetActive(true), MIDI_OK);
    EXPECT_TRUE(MidiOut.SendShort(0xFE, 0, 0));
    EXPECT_EQ(MidiOut.SetActive(false), MIDI_OK);
    EXPECT_FALSE(fake_->OutputOpen());
    EXPECT_FALSE(MidiOut.SendShort(0xFE, 0, 0));
    EXPECT_EQ(fake_->Sent().size(), 1u);
}

TEST(MidiDeviceChoices, TheNameFindsTheDeviceWhereverItIsNow)
{
    const std::vector<std::string> names = {"Out A", "Out B", "Out C"};
    struct Case {
        MidiDeviceChoice choice;
        int found;
    } cases[] = {
        {{0, "Out C"}, 2},    // the name wins over a number that moved
        {{1, "Out B"}, 1},
        {{1, "Gone"}, 1},     // a device not found: the number
        {{7, "Gone"}, 7},     // kept even when it names no device
        {{2, ""}, 2},
        {{-1, ""}, -1},
        {{-1, "Out A"}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindMidiDevice(names, c.choice), c.found) << c.choice.index << " " << c.choice.name;
    EXPECT_EQ(FindMidiDevice({}, {3, "Out A"}), 3);
}

// A device chosen with its name is found by that name when the port opens,
// also when devices came or went between the choice and the open; one that
// went is not swapped for whatever device took its number.
TEST_F(FakePorts, AChosenDeviceKeepsItsNameUntilThePortOpens)
{
    ChooseMidiDevices(1, "Out B", 1, "In B");
    fake_->SetDevices({"In B"}, {"Out B"});  // the first devices unplugged
    EXPECT_EQ(MidiOut.DeviceName(), "Out B");
    EXPECT_EQ(MidiIn.DeviceName(), "In B");
    ASSERT_EQ(MidiOut.SetActive(true), MIDI_OK);
    EXPECT_EQ(fake_->OutputDevice(), 0);
    ASSERT_TRUE(MidiIn.SetActive(true));
    EXPECT_EQ(fake_->InputDevice(), 0);
    MidiOut.SetActive(false);
    MidiIn.SetActive(false);

    fake_->SetDevices({"In A", "In B"}, {"Out A", "Out B"});
    ChooseMidiDevices(1, "Out B", 1, "In B");
    fake_->SetDevices({"In A", "In C"}, {"Out A", "Out C"});  // the chosen ones unplugged
    EXPECT_EQ(MidiOut.SetActive(true), MIDI_BAD_DEVICE);
    EXPECT_FALSE(MidiIn.SetActive(true));
    EXPECT_FALSE(fake_->OutputOpen());
    EXPECT_FALSE(fake_->InputOpen());
    ResetMidiDevices();
}

TEST_F(FakePorts, StoredDevicesGoToThePortsAndComeBackWithTheirNames)
{
    testpaths::TempDir temp;
    {
        TFastIniFile ini((temp / "Brevanto.ini").string(), true);
        ini.WriteInteger("Main", "MidiOut", 0);
        ini.WriteString("Main", "MidiOutName", "Out B");  // now the second device
        ini.WriteInteger("Main", "MidiIn", 1);
        ini.WriteString("Main", "MidiInName", "In Z");    // unplugged: the number serves
        LoadMidiDevices(ini, "Main");
        EXPECT_EQ(MidiOut.Device(), 1);
        EXPECT_EQ(MidiIn.Device(), 1);
        EXPECT_EQ(MidiOutChoice.index, 1);
        EXPECT_EQ(MidiOutChoice.name, "Out B");
        EXPECT_EQ(MidiInChoice.index, 1);
        EXPECT_EQ(MidiInChoice.name, "In Z");
        ASSERT_EQ(MidiOut.SetActive(true), MIDI_OK);
        EXPECT_EQ(fake_->OutputDevice(), 1);

        // A choice made in the program: a number without a name takes the
        // name of its device.
        ChooseMidiDevices(0, "", -1, "");
        EXPECT_FALSE(MidiOut.IsOpen()) << "a new device closes the open port";
        EXPECT_EQ(MidiOut.Device(), 0);
        EXPECT_EQ(MidiIn.Device(), -1);
        SaveMidiDevices(ini, "Main");
        EXPECT_EQ(ini.ReadInteger("Main", "MidiOut", 9), 0);
        EXPECT_EQ(ini.ReadString("Main", "MidiOutName", "?"), "Out A");
        EXPECT_EQ(ini.ReadInteger("Main", "MidiIn", 9), -1);
        EXPECT_EQ(ini.ReadString("Main", "MidiInName", "?"), "");
    }
    ResetMidiDevices();
}

// The program's start reads the stored devices without listing the
// system's devices; the first use of a port looks them up, once.
TEST_F(FakePorts, StoredDevicesReadAtTheStartAreLookedUpOnceWhenAPortFirstNeedsThem)
{
    testpaths::TempDir temp;
    TFastIniFile ini((temp / "Brevanto.ini").string(), true);
    ini.WriteInteger("Main", "MidiOut", 0);
    ini.WriteString("Main", "MidiOutName", "Out B");  // now the second device
    ini.WriteInteger("Main", "MidiIn", 1);
    ini.WriteString("Main", "MidiInName", "In A");    // now the first

    using Use = std::function<void()>;
    const std::vector<std::pair<const char*, Use>> firstUses = {
        {"opening the output", [] { ASSERT_EQ(MidiOut.SetActive(true), MIDI_OK); }},
        {"opening the input", [] { ASSERT_TRUE(MidiIn.SetActive(true)); }},
        {"naming the output's device", [] { EXPECT_EQ(MidiOut.DeviceName(), "Out B"); }},
        {"the input's device number", [] { EXPECT_EQ(MidiIn.Device(), 0); }},
        {"settling", [] { SettleMidiDevices(); }},
    };
    for (const auto& [what, use] : firstUses) {
        SCOPED_TRACE(what);
        MidiOut.SetActive(false);
        MidiIn.SetActive(false);
        const int listedBefore = fake_->Listings();
        ReadMidiDevices(ini, "Main");
        EXPECT_EQ(fake_->Listings(), listedBefore) << "reading lists no device";
        EXPECT_FALSE(MidiDevicesSettled());
        EXPECT_EQ(MidiOutChoice.index, 0);

        use();
        EXPECT_TRUE(MidiDevicesSettled());
        EXPECT_EQ(MidiOut.Device(), 1);
        EXPECT_EQ(MidiIn.Device(), 0);
        EXPECT_EQ(MidiOutChoice.index, 1);
        EXPECT_EQ(MidiInChoice.index, 0);
        const int listedOnce = fake_->Listings();
        SettleMidiDevices();
        MidiOut.DeviceName();
        EXPECT_EQ(fake_->Listings(), listedOnce + 1) << "only the name's own list; no second lookup";
    }
    ASSERT_EQ(MidiOut.SetActive(true), MIDI_OK);
    EXPECT_EQ(fake_->OutputDevice(), 1);

    // A device chosen before the stored ones were looked up stays chosen.
    MidiOut.SetActive(false);
    ReadMidiDevices(ini, "Main");
    ChooseMidiDevices(0, "", -1, "");
    ASSERT_EQ(MidiOut.SetActive(true), MIDI_OK);
    EXPECT_EQ(fake_->OutputDevice(), 0);
    EXPECT_EQ(MidiOutChoice.name, "Out A");
    ResetMidiDevices();
}

TEST_F(FakePorts, WithoutStoredDevicesTheOutputTakesDeviceZeroAndTheInputNone)
{
    testpaths::TempDir temp;
    TFastIniFile ini((temp / "Brevanto.ini").string(), true);
    MidiOut.SetDevice(1);
    LoadMidiDevices(ini, "Main");
    EXPECT_EQ(MidiOutChoice.index, -1);
    EXPECT_EQ(MidiOut.Device(), 0);
    EXPECT_EQ(MidiIn.Device(), -1);
    EXPECT_FALSE(MidiIn.SetActive(true));
    ResetMidiDevices();
}

}  // namespace
