#include "services/FakeMidiBackend.h"
#include "services/MidiBackend.h"
#include "services/MidiIn.h"
#include "services/MidiOut.h"
#include "services/XgReadBack.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

TEST(XgReply, AnswerCheckTable)
{
    struct Case {
        const char* what;
        Bytes reply;
        bool type;
        XgReplyKind kind;
        uint16_t value;
    };
    const Case cases[] = {
        {"two data bytes", {0xF0, 0x43, 0x10, 0x4C, 0x02, 0x01, 0x00, 0x01, 0x7F, 0xF7}, false, xrValue, 255},
        {"one data byte", {0xF0, 0x43, 0x10, 0x4C, 0x02, 0x01, 0x00, 0x40, 0xF7}, false, xrValue, 64},
        {"device 5 counts", {0xF0, 0x43, 0x15, 0x4C, 0x02, 0x01, 0x00, 0x40, 0xF7}, false, xrValue, 64},
        {"11 bytes end the read", {0xF0, 0x43, 0x10, 0x4C, 0x02, 0x01, 0x00, 1, 2, 3, 0xF7}, false, xrBadLength, 0},
        {"other address", {0xF0, 0x43, 0x10, 0x4C, 0x02, 0x01, 0x01, 0x40, 0xF7}, false, xrIgnored, 0},
        {"a request is no answer", {0xF0, 0x43, 0x30, 0x4C, 0x02, 0x01, 0x00, 0xF7}, false, xrIgnored, 0},
        {"not Yamaha", {0xF0, 0x41, 0x10, 0x4C, 0x02, 0x01, 0x00, 0x40, 0xF7}, false, xrIgnored, 0},
        {"too short to hold an address", {0xF0, 0x43, 0x10, 0x4C, 0x02}, false, xrIgnored, 0},
        {"type: high and low byte", {0xF0, 0x43, 0x10, 0x4C, 0x02, 0x01, 0x00, 0x01, 0x10, 0xF7}, true, xrValue, 0x0110},
        {"type: 9 bytes ignored", {0xF0, 0x43, 0x10, 0x4C, 0x02, 0x01, 0x00, 0x01, 0xF7}, true, xrIgnored, 0},
        {"type: no F7 last", {0xF0, 0x43, 0x10, 0x4C, 0x02, 0x01, 0x00, 0x01, 0x10, 0x00}, true, xrIgnored, 0},
    };
    for (const Case& c : cases) {
        const XgReply reply = CheckXgReply(c.reply.data(), c.reply.size(), 0x02, 0x01, 0x00, c.type);
        EXPECT_EQ(reply.Kind, c.kind) << c.what;
        EXPECT_EQ(reply.Value, c.value) << c.what;
    }
}

class XgReaderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char name[] = "tests_services";
            static char* argv[] = {name, nullptr};
            static QCoreApplication app(argc, argv);
        }
    }
    void SetUp() override
    {
        auto fake = std::make_unique<FakeMidiBackend>();
        fake_ = fake.get();
        SetMidiBackend(std::move(fake));
        MidiIn.SetDevice(0);
        MidiOut.SetDevice(0);
        SetTickCountSource([this] { return now_; });
        reader_.OnValue = [this](uint16_t value) {
            values_.push_back(value);
            if (reader_.ReadState.AddressL < 2)
                reader_.Request(0x02, 0x01, uint8_t(reader_.ReadState.AddressL + 1));
            else
                reader_.Stop();
        };
        reader_.OnTimeout = [this] {
            values_.push_back(0xFFFF);
            reader_.Stop();
        };
    }
    void TearDown() override
    {
        reader_.Stop();
        SetTickCountSource(nullptr);
        SetMidiBackend(nullptr);
    }
    void Deliver(const Bytes& bytes) { ASSERT_TRUE(fake_->Deliver(bytes)); }

    FakeMidiBackend* fake_ = nullptr;
    uint32_t now_ = 1000;
    TXgReader reader_{50};
    std::vector<uint16_t> values_;
};

TEST_F(XgReaderTest, RequestsEachAddressAndStopsClosingBothPorts)
{
    ASSERT_EQ(reader_.Start(0x02, 0x01, 0x00, 2, 0), xsStarted);
    EXPECT_TRUE(fake_->InputOpen());
    EXPECT_EQ(MidiIn.Queue(), &reader_.Queue());
    EXPECT_EQ(fake_->Sent(), (std::vector<Bytes>{{0xF0, 0x43, 0x30, 0x4C, 0x02, 0x01, 0x00, 0xF7}}));
    Deliver({0xF8});
    Deliver({0xF0, 0x43, 0x10, 0x4C, 0x02, 0x01, 0x00, 0x40, 0xF7});
    Deliver({0xFE});
    Deliver({0xF0, 0x43, 0x10, 0x4C, 0x02, 0x01, 0x01, 0x01, 0x7F, 0xF7});
    reader_.TimerStep();
    EXPECT_EQ(values_, (std::vector<uint16_t>{64, 255}));
    EXPECT_EQ(fake_->Sent().back(), (Bytes{0xF0, 0x43, 0x30, 0x4C, 0x02, 0x01, 0x02, 0xF7}));
    Deliver({0xF0, 0x43, 0x10, 0x4C, 0x02, 0x01, 0x02, 0x05, 0xF7});
    reader_.TimerStep();
    EXPECT_EQ(values_.back(), 5);
    EXPECT_FALSE(reader_.Reading());
    EXPECT_FALSE(fake_->InputOpen());
    EXPECT_FALSE(fake_->OutputOpen());
    EXPECT_EQ(MidiIn.Queue(), nullptr);
}

TEST_F(XgReaderTest, AnElevenByteAnswerEndsTheReadKeepingTheValues)
{
    reader_.Start(0x02, 0x01, 0x00, 2, 0);
    Deliver({0xF0, 0x43, 0x10, 0x4C, 0x02, 0x01, 0x00, 0x40, 0xF7});
    Deliver({0xF0, 0x43, 0x10, 0x4C, 0x02, 0x01, 0x01, 1, 2, 3, 0xF7});
    Deliver({0xF0, 0x43, 0x10, 0x4C, 0x02, 0x01, 0x02, 0x05, 0xF7});
    reader_.TimerStep();
    EXPECT_EQ(values_, (std::vector<uint16_t>{64}));
    EXPECT_FALSE(reader_.Reading());
    EXPECT_EQ(reader_.Queue().Count(), 0u);
}

TEST_F(XgReaderTest, AnAnswerAfterTheLimitIsCheckedAgainstTheAddressRequestedThen)
{
    reader_.OnTimeout = [this] {
        values_.push_back(0xFFFF);
        reader_.Request(0x02, 0x01, 0x01);
    };
    reader_.Start(0x02, 0x01, 0x00, 2, 0);
    now_ += 1999;
    reader_.TimerStep();
    EXPECT_TRUE(values_.empty());
    // Late answers: one for the given-up address, one for the next.
    Deliver({0xF0, 0x43, 0x10, 0x4C, 0x02, 0x01, 0x00, 0x40, 0xF7});
    Deliver({0xF0, 0x43, 0x10, 0x4C, 0x02, 0x01, 0x01, 0x22, 0xF7});
    now_ += 1;
    reader_.TimerStep();  // the time-out: next address asked, queue untouched
    EXPECT_EQ(values_, (std::vector<uint16_t>{0xFFFF}));
    EXPECT_EQ(reader_.Queue().Count(), 2u);
    reader_.TimerStep();
    EXPECT_EQ(values_, (std::vector<uint16_t>{0xFFFF, 0x22}));
}

TEST_F(XgReaderTest, FailedOpensAreTold)
{
    fake_->SetOpenResult(1);
    EXPECT_EQ(reader_.Start(0x02, 0x01, 0x00, 2, 0), xsOutputFailed);
    EXPECT_FALSE(reader_.Reading());
    EXPECT_EQ(TXgReader::StartErrorText(xsOutputFailed), "Unable open MIDI OUT device:\nFake MIDI Out");
    EXPECT_EQ(TXgReader::StartErrorText(xsInputFailed), "Unable open MIDI IN device:\nFake MIDI In");
}

} // namespace
