// The XG memory page writing to and reading from a fake XG instrument on
// the real JACK loop of the private server.
#include "../../xg/FakeXgInstrument.h"
#include "../../xg/XgMemoryTestSupport.h"
#include "../JackSink.h"
#include "InstrumentPorts.h"
#include "WindowTestSupport.h"

#include "services/MidiBackend.h"
#include "services/MidiIn.h"
#include "services/MidiOut.h"
#include "services/XgReadBack.h"

#include <QComboBox>
#include <QDeadlineTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace {

using Bytes = std::vector<uint8_t>;

class XgMemoryPorts : public InstrumentPortsTest {
protected:
    void SetUp() override
    {
        SetUpPorts(instrument_);
        if (!PortsReady())
            return;
        SetTickCountSource([this] { return now_; });
        XgData.Close();
        // Rows 0..6: master volume, transpose, then part 0's parameters 01..05.
        AddMemoryItem(0x00, 0x00, 0x04, "Master Volume", 0, 127, 127);
        AddMemoryItem(0x00, 0x00, 0x06, "Transpose", 0x28, 0x58, 0x40);
        for (uint8_t l = 1; l <= 5; ++l)
            AddMemoryItem(0x08, 0x00, l, "Part", 0, 127, 0);
        page_ = std::make_unique<TXgMemoryPage>(host_);
        page_->FillDataKinds();
        page_->FillList();
    }
    void TearDown() override
    {
        page_.reset();
        XgData.Close();
        SetTickCountSource(nullptr);
        ClosePorts();
    }
    void Select(std::initializer_list<int> rows)
    {
        page_->ListView1->clearSelection();
        for (int row : rows)
            page_->ListView1->topLevelItem(row)->setSelected(true);
    }
    // Hands the answers in until the read ends; a request the instrument
    // leaves unanswered runs into the time limit once half a second stays
    // quiet.
    bool RunRead()
    {
        QDeadlineTimer deadline(20000);
        QDeadlineTimer quiet(500);
        while (page_->Reader.Reading() && !deadline.hasExpired()) {
            if (page_->Reader.Queue().Count() > 0) {
                page_->Reader.TimerStep();
                quiet.setRemainingTime(500);
            } else if (quiet.hasExpired()) {
                now_ += kXgReplyTimeoutMs;
                page_->Reader.TimerStep();
                quiet.setRemainingTime(500);
            }
            std::this_thread::yield();
        }
        return !page_->Reader.Reading();
    }
    bool WaitForMemory(uint32_t address, const Bytes& value)
    {
        QDeadlineTimer deadline(20000);
        while (instrument_.Memory(address) != value && !deadline.hasExpired())
            std::this_thread::yield();
        return instrument_.Memory(address) == value;
    }
    XGMEMORY_ITEM* Item(int row) const { return XgData.MemoryItems.Get(row); }
    QString PsrCell(int row) const { return page_->CellText(row, TXgMemoryPage::colPsr); }

    FakeXgInstrument instrument_;
    uint32_t now_ = 10000;
    TTestMemoryHost host_;
    TRecordingSettings settings_;
    std::unique_ptr<TXgMemoryPage> page_;
};

TEST_F(XgMemoryPorts, TheRowsBetweenTheFirstAndLastSelectedAreRead)
{
    instrument_.SetMemory(FakeXgInstrument::Address(0x08, 0x00, 0x02), {0x11});  // row 3
    Select({2, 5});
    page_->pmReadPsrClick();
    ASSERT_TRUE(RunRead());
    EXPECT_EQ(instrument_.Requests(), 4);
    for (int row : {0, 1, 6})
        EXPECT_EQ(PsrCell(row), "") << row;
    for (int row : {2, 3, 4, 5}) {
        EXPECT_NE(Item(row)->DeviceValue, TYPE_PARAM::kNoValue) << row;
        EXPECT_EQ(PsrCell(row), QString::fromStdString(Item(row)->ReadBackText())) << row;
    }
    EXPECT_EQ(Item(3)->DeviceValue, 0x11);
    EXPECT_FALSE(MidiIn.IsOpen());
    EXPECT_FALSE(MidiOut.IsOpen());
}

TEST_F(XgMemoryPorts, ASilencedAddressShowsADashAndTheReadGoesOn)
{
    instrument_.Silence(FakeXgInstrument::Address(0x00, 0x00, 0x06));
    Select({0, 1, 2});
    page_->pmReadPsrClick();
    ASSERT_TRUE(RunRead());
    EXPECT_EQ(Item(0)->DeviceValue, 0x7F);
    EXPECT_EQ(PsrCell(1), "-");
    EXPECT_EQ(Item(1)->DeviceValue, TYPE_PARAM::kNoValue);
    EXPECT_EQ(Item(2)->DeviceValue, 0x00);  // part 0's bank MSB
    EXPECT_TRUE(settings_.errors.empty());
}

TEST_F(XgMemoryPorts, APartItemIsRequestedWithThePartChosenAtEachRequest)
{
    // Bank MSB of a part: 0, of the drum part 9 it is 7F.
    XgData.MemoryItems.Clear();
    AddMemoryItem(0x08, TYPE_PARAM::kPartPlaceholder, 0x01, "Bank MSB", 0, 127, 0);
    AddMemoryItem(0x08, TYPE_PARAM::kPartPlaceholder, 0x01, "Bank MSB", 0, 127, 0);
    page_->FillList();
    page_->ComboBoxPart->setCurrentIndex(9);
    Select({0, 1});
    page_->pmReadPsrClick();
    ASSERT_TRUE(page_->Reader.Reading());
    page_->ComboBoxPart->setCurrentIndex(2);  // the second request asks for part 2
    ASSERT_TRUE(RunRead());
    EXPECT_EQ(Item(0)->DeviceValue, 0x7F);
    EXPECT_EQ(Item(1)->DeviceValue, 0x00);
    EXPECT_EQ(instrument_.Requests(), 2);
}

TEST_F(XgMemoryPorts, WrittenValuesAreReadBack)
{
    host_.device = 0;
    Item(0)->Value = 0x55;
    Item(1)->Value = 0x30;
    XGMEMORY_ITEM* part = Item(2);
    part->M = TYPE_PARAM::kPartPlaceholder;
    part->Value = 0x12;
    page_->ComboBoxPart->setCurrentIndex(4);
    Select({0, 1, 2});
    page_->pmWriteTpPsrClick();
    EXPECT_TRUE(MidiOut.IsOpen());  // the output stays open
    ASSERT_TRUE(WaitForMemory(FakeXgInstrument::Address(0x08, 0x04, 0x01), {0x12}));
    ASSERT_TRUE(WaitForMemory(FakeXgInstrument::Address(0x00, 0x00, 0x04), {0x55}));
    ASSERT_TRUE(WaitForMemory(FakeXgInstrument::Address(0x00, 0x00, 0x06), {0x30}));
    page_->pmReadPsrClick();
    ASSERT_TRUE(RunRead());
    EXPECT_EQ(Item(0)->DeviceValue, 0x55);
    EXPECT_EQ(Item(1)->DeviceValue, 0x30);
    EXPECT_EQ(Item(2)->DeviceValue, 0x12);
}

TEST_F(XgMemoryPorts, CopyPsrToDefaultTakesTheReadValueClamped)
{
    Item(1)->Def = 0x40;  // transpose: range 28..58
    instrument_.SetMemory(FakeXgInstrument::Address(0x00, 0x00, 0x06), {0x70});
    Select({0, 1});
    page_->pmReadPsrClick();
    ASSERT_TRUE(RunRead());
    ASSERT_EQ(Item(1)->DeviceValue, 0x70);
    Select({1});
    page_->pmCopyPSRtoDefaultClick();
    EXPECT_EQ(Item(1)->Def, 0x58);
    Select({0});
    page_->pmCopyPSRtoDefaultClick();
    EXPECT_EQ(Item(0)->Def, 0x7F);
    EXPECT_GT(host_.changes, 0);
}

TEST_F(XgMemoryPorts, ClosingThePageEndsItsRead)
{
    instrument_.Silence(FakeXgInstrument::Address(0x00, 0x00, 0x04));
    Select({0, 1});
    page_->pmReadPsrClick();
    ASSERT_TRUE(page_->Reader.Reading());
    page_.reset();
    EXPECT_EQ(MidiIn.Queue(), nullptr);
    EXPECT_FALSE(MidiIn.IsOpen());
    EXPECT_FALSE(MidiOut.IsOpen());
}

}  // namespace
