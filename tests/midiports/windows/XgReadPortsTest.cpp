// Reading XG values back on real JACK ports: our output and input wired to
// a fake XG instrument of the test's own on the private server.
#include "../../xg/FakeXgInstrument.h"
#include "../../xg/XgTestSupport.h"
#include "../JackSink.h"
#include "InstrumentPorts.h"
#include "WindowTestSupport.h"

#include "TestPaths.h"
#include "services/Func.h"
#include "services/MidiBackend.h"
#include "services/MidiIn.h"
#include "services/MidiOut.h"
#include "services/XgReadBack.h"
#include "xg/UFXg.h"
#include "xg/UFrEffect.h"

#include <QDeadlineTimer>
#include <QListWidget>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

class XgReadPorts : public InstrumentPortsTest {
protected:
    void SetUp() override
    {
        SetUpPorts(instrument_);
        if (!PortsReady())
            return;
        SetTickCountSource([this] { return now_; });
    }
    void TearDown() override
    {
        SetTickCountSource(nullptr);
        ClosePorts();
    }
    // Waits until the queue holds that many messages; the limit only ends
    // a test whose answer never comes.
    static bool WaitForQueue(MIDI_BUF& queue, size_t count)
    {
        QDeadlineTimer deadline(20000);
        while (queue.Count() < count && !deadline.hasExpired())
            std::this_thread::yield();
        return queue.Count() >= count;
    }
    bool WaitForRequests(int count)
    {
        QDeadlineTimer deadline(20000);
        while (instrument_.Requests() < count && !deadline.hasExpired())
            std::this_thread::yield();
        return instrument_.Requests() >= count;
    }

    FakeXgInstrument instrument_;
    uint32_t now_ = 10000;
};

// A reader that asks for a list of addresses one after the other.
class ListReader {
public:
    explicit ListReader(std::vector<uint32_t> addresses) : addresses_(std::move(addresses))
    {
        reader.OnValue = [this](uint16_t value) { Next(value); };
        reader.OnTimeout = [this] { Next(TYPE_PARAM::kNoValue); };
    }
    XgReadStart Start()
    {
        const uint32_t a = addresses_[0];
        return reader.Start(uint8_t(a >> 16), uint8_t(a >> 8), uint8_t(a), 2, 0);
    }
    // Hands every queued answer in until the read ends.
    bool RunToEnd()
    {
        QDeadlineTimer deadline(20000);
        while (reader.Reading() && !deadline.hasExpired()) {
            if (reader.Queue().Count() > 0)
                reader.TimerStep();
            std::this_thread::yield();
        }
        return !reader.Reading();
    }
    void Next(uint16_t value)
    {
        values.push_back(value);
        const size_t next = size_t(++reader.ReadState.ItemIndex);
        if (next >= addresses_.size()) {
            reader.Stop();
            return;
        }
        const uint32_t a = addresses_[next];
        reader.Request(uint8_t(a >> 16), uint8_t(a >> 8), uint8_t(a));
    }

    TXgReader reader{50};
    std::vector<uint16_t> values;

private:
    std::vector<uint32_t> addresses_;
};

TEST_F(XgReadPorts, NothingToReadOpensNoPort)
{
    TFormXg form(nullptr);
    form.ReadEffect(nullptr);
    EXPECT_FALSE(MidiOut.IsOpen());
    EXPECT_FALSE(MidiIn.IsOpen());
    EXPECT_FALSE(form.Reader.Reading());
    EXPECT_EQ(instrument_.Requests(), 0);
}

TEST_F(XgReadPorts, AnswersOfAnyDeviceGiveOneAndTwoByteValues)
{
    const uint32_t address = FakeXgInstrument::Address(0x02, 0x01, 0x00);
    instrument_.AnswerAsDevice(5);
    instrument_.SetMemory(address, {0x01, 0x7F});
    ListReader twoBytes({address});
    ASSERT_EQ(twoBytes.Start(), xsStarted);
    ASSERT_TRUE(twoBytes.RunToEnd());
    EXPECT_EQ(twoBytes.values, (std::vector<uint16_t>{255}));

    instrument_.AnswerAsDevice(0);
    instrument_.SetMemory(address, {0x40});
    ListReader oneByte({address});
    ASSERT_EQ(oneByte.Start(), xsStarted);
    ASSERT_TRUE(oneByte.RunToEnd());
    EXPECT_EQ(oneByte.values, (std::vector<uint16_t>{64}));
    EXPECT_FALSE(MidiIn.IsOpen());
    EXPECT_FALSE(MidiOut.IsOpen());
}

TEST_F(XgReadPorts, AnElevenByteReplyEndsTheReadKeepingTheValues)
{
    instrument_.Lengthen(FakeXgInstrument::Address(0x00, 0x00, 0x06), 2);
    ListReader list({FakeXgInstrument::Address(0x00, 0x00, 0x04), FakeXgInstrument::Address(0x00, 0x00, 0x06),
                     FakeXgInstrument::Address(0x02, 0x01, 0x0C)});
    ASSERT_EQ(list.Start(), xsStarted);
    ASSERT_TRUE(list.RunToEnd());
    EXPECT_EQ(list.values, (std::vector<uint16_t>{0x7F}));
    EXPECT_EQ(instrument_.Requests(), 2);
}

TEST_F(XgReadPorts, ClockAndActiveSensingChangeNothing)
{
    instrument_.SendRealTimeBeforeReplies(true);
    ListReader list({FakeXgInstrument::Address(0x00, 0x00, 0x04), FakeXgInstrument::Address(0x00, 0x00, 0x05),
                     FakeXgInstrument::Address(0x08, 0x09, 0x01)});
    ASSERT_EQ(list.Start(), xsStarted);
    ASSERT_TRUE(list.RunToEnd());
    EXPECT_EQ(list.values, (std::vector<uint16_t>{0x7F, 0x00, 0x7F}));
}

TEST_F(XgReadPorts, AReplyAfterTheLimitIsCheckedAgainstTheAddressRequestedThen)
{
    ListReader list({FakeXgInstrument::Address(0x00, 0x00, 0x04), FakeXgInstrument::Address(0x00, 0x00, 0x06)});
    ASSERT_EQ(list.Start(), xsStarted);
    ASSERT_TRUE(WaitForQueue(list.reader.Queue(), 1));
    now_ += kXgReplyTimeoutMs;
    list.reader.TimerStep();  // 00 00 04 given up, 00 00 06 asked
    EXPECT_EQ(list.values, (std::vector<uint16_t>{TYPE_PARAM::kNoValue}));
    ASSERT_TRUE(WaitForQueue(list.reader.Queue(), 2));
    list.reader.TimerStep();
    EXPECT_EQ(list.values, (std::vector<uint16_t>{TYPE_PARAM::kNoValue, 0x40}));
    EXPECT_FALSE(list.reader.Reading());
}

// The instrument's client leaves, its ports vanish, and it comes back under
// the same name: a read meanwhile fails naming the device, and the next one
// opens the output and input again by name and succeeds, even though the
// output was left open by a parameter change before the instrument left.
TEST_F(XgReadPorts, AnInstrumentThatLeavesAndComesBackIsReadAgain)
{
    const std::string name = "fake-xg-returning";
    auto instrument = std::make_unique<FakeXgInstrument>(name);
    ASSERT_TRUE(instrument->Ok());
    ASSERT_TRUE(UseInstrumentPorts(*instrument));
    const uint32_t address = FakeXgInstrument::Address(0x00, 0x00, 0x04);
    ListReader before({address});
    ASSERT_EQ(before.Start(), xsStarted);
    ASSERT_TRUE(before.RunToEnd());
    EXPECT_EQ(before.values, (std::vector<uint16_t>{0x7F}));
    ASSERT_TRUE(SendXgParam(0, 0x00, 0x00, 0x06, 0x40));
    ASSERT_TRUE(MidiOut.IsOpen()) << "a parameter change leaves the output open";

    const std::string input = instrument->InputName();
    instrument.reset();
    QDeadlineTimer deadline(20000);
    while (IndexOf(GetMidiBackend().OutputNames(), input) >= 0 && !deadline.hasExpired())
        std::this_thread::yield();
    ListReader gone({address});
    EXPECT_EQ(gone.Start(), xsOutputFailed);
    EXPECT_EQ(TXgReader::StartErrorText(xsOutputFailed), "Unable open MIDI OUT device:\n" + input);

    instrument = std::make_unique<FakeXgInstrument>(name);
    ASSERT_TRUE(instrument->Ok());
    ASSERT_GE(IndexOnceListed([] { return GetMidiBackend().OutputNames(); }, input), 0);
    ASSERT_GE(IndexOnceListed([] { return GetMidiBackend().InputNames(); }, instrument->OutputName()), 0);
    ListReader after({address});
    ASSERT_EQ(after.Start(), xsStarted);
    ASSERT_TRUE(after.RunToEnd());
    EXPECT_EQ(after.values, (std::vector<uint16_t>{0x7F}));
}

// The XG effects window reading its reverb from the instrument.
class XgWindowPorts : public XgReadPorts {
protected:
    void SetUp() override
    {
        XgReadPorts::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        reverb_ = BuildTestReverb();
        form_ = std::make_unique<TFormXg>(nullptr);
        form_->CreateEffectPages();
        frame_ = form_->ActiveFrame();
    }
    void TearDown() override
    {
        form_.reset();
        XgData.Close();
        XgReadPorts::TearDown();
    }
    void SetInstrumentType(uint8_t msb, uint8_t lsb)
    {
        const uint8_t change[] = {0xF0, 0x43, 0x10, 0x4C, 0x02, 0x01, 0x00, msb, lsb, 0xF7};
        form_->SendToDevice(change, sizeof change);
        QDeadlineTimer deadline(20000);
        while (instrument_.Memory(FakeXgInstrument::Address(0x02, 0x01, 0x00)) != Bytes{msb, lsb} &&
               !deadline.hasExpired())
            std::this_thread::yield();
        MidiOut.SetActive(false);
    }
    // Hands the answers in; the read of the request numbered silentRequest
    // runs into the time limit.
    bool RunRead(int silentRequest = 0)
    {
        QDeadlineTimer deadline(20000);
        while (form_->Reader.Reading() && !deadline.hasExpired()) {
            if (form_->Reader.Queue().Count() > 0)
                form_->Reader.TimerStep();
            else if (silentRequest > 0 && instrument_.Requests() >= silentRequest) {
                now_ += kXgReplyTimeoutMs;
                form_->Reader.TimerStep();
                silentRequest = 0;
            }
            std::this_thread::yield();
        }
        return !form_->Reader.Reading();
    }
    QString DeviceCell(int row) const { return frame_->ListView1->topLevelItem(row)->text(TFrameEffect::colDevice); }

    TRecordingSettings settings_;
    XGEFFECT* reverb_ = nullptr;
    std::unique_ptr<TFormXg> form_;
    TFrameEffect* frame_ = nullptr;
};

TEST_F(XgWindowPorts, ReadingSelectsTheInstrumentsTypeAndFillsTheDeviceCells)
{
    SetInstrumentType(0x02, 0x00);  // ROOM1
    instrument_.Silence(FakeXgInstrument::Address(0x02, 0x01, 0x0C));
    frame_->ListBoxTypeNames->setCurrentRow(1);
    frame_->ListBoxTypeNamesClick();
    frame_->pmReadEffectFromPsrClick();
    ASSERT_TRUE(RunRead(3));
    EXPECT_EQ(frame_->TypeName(), "Room 1");
    ASSERT_EQ(frame_->RowCount(), 2);
    const TYPE_PARAM* roomSize = frame_->RowParam(0);
    EXPECT_EQ(DeviceCell(0), QString::fromStdString(roomSize->ValueText(5) + " (5)"));
    EXPECT_EQ(DeviceCell(1), "-");
    EXPECT_TRUE(settings_.errors.empty());
    EXPECT_FALSE(MidiIn.IsOpen());
}

TEST_F(XgWindowPorts, ANineByteTypeReplyEndsWithTheReadError)
{
    instrument_.SetMemory(FakeXgInstrument::Address(0x02, 0x01, 0x00), {0x01});
    frame_->pmReadEffectFromPsrClick();
    ASSERT_TRUE(WaitForQueue(form_->Reader.Queue(), 1));
    form_->Reader.TimerStep();
    EXPECT_TRUE(form_->Reader.Reading());
    ASSERT_TRUE(RunRead(1));
    EXPECT_EQ(settings_.errors, (std::vector<std::string>{"Error: Unable read XG Device ..."}));
}

TEST_F(XgWindowPorts, ATypeTheEffectLacksLeavesNoneSelected)
{
    SetInstrumentType(0x13, 0x00);  // BASEMENT: not in this definition
    frame_->ListBoxTypeNames->setCurrentRow(1);
    frame_->ListBoxTypeNamesClick();
    frame_->pmReadEffectFromPsrClick();
    ASSERT_TRUE(RunRead());
    EXPECT_EQ(frame_->TypeIndex(), -1);
    EXPECT_EQ(frame_->RowCount(), 0);
    EXPECT_TRUE(settings_.errors.empty());
}

// The shipped definitions against the instrument's reference defaults: a
// wrong address shows as an unanswered row, a wrong default as a value
// read back that differs from it.
TEST_F(XgReadPorts, ShippedReverbAndChorusDefinitionsMatchTheInstrument)
{
    TRecordingSettings settings;
    testpaths::TempDir data;
    const std::string savedDataFolder = DataFolder;
    DataFolder = data.folderText();
    SetExeFolderOverride(testpaths::dataDir().string() + "/");
    XgData.Load();
    {
        TFormXg form(nullptr);
        form.CreateEffectPages();
        for (int page : {0, 1}) {
            TFrameEffect* frame = form.FrameAt(page);
            ASSERT_NE(frame, nullptr);
            frame->pmReadEffectFromPsrClick();
            // An address the instrument does not know stays unanswered:
            // after half a second of quiet its time limit is passed.
            QDeadlineTimer deadline(60000);
            QDeadlineTimer quiet(500);
            while (form.Reader.Reading() && !deadline.hasExpired()) {
                if (form.Reader.Queue().Count() > 0) {
                    form.Reader.TimerStep();
                    quiet.setRemainingTime(500);
                } else if (quiet.hasExpired()) {
                    now_ += kXgReplyTimeoutMs;
                    form.Reader.TimerStep();
                    quiet.setRemainingTime(500);
                }
                std::this_thread::yield();
            }
            ASSERT_FALSE(form.Reader.Reading());
            ASSERT_GE(frame->TypeIndex(), 0) << frame->Effect->Name;
            ASSERT_GT(frame->RowCount(), 0);
            for (int row = 0; row < frame->RowCount(); ++row) {
                const TYPE_PARAM* param = frame->RowParam(row);
                EXPECT_EQ(frame->ListView1->topLevelItem(row)->text(TFrameEffect::colDevice).toStdString(),
                          param->ValueText(param->Value))
                    << frame->Effect->Name << " " << frame->TypeName() << " " << param->Name << " "
                    << param->AddressText();
            }
        }
    }
    XgData.Close();
    SetExeFolderOverride("");
    DataFolder = savedDataFolder;
    EXPECT_TRUE(settings.errors.empty());
}

}  // namespace
