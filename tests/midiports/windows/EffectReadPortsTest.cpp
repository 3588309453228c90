// The effect definition editor reading its effect from a fake XG instrument
// on real JACK ports: the type change, the requests in order, the answers
// that select another type or none, and the "XG Device" cells.
#include "../../xg/EffectEditorTestSupport.h"
#include "../../xg/FakeXgInstrument.h"
#include "../../xg/XgTestSupport.h"
#include "../JackSink.h"
#include "InstrumentPorts.h"
#include "WindowTestSupport.h"

#include "services/MidiBackend.h"
#include "services/MidiIn.h"
#include "services/MidiOut.h"
#include "services/XgReadBack.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QListWidget>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using Addresses = std::vector<uint32_t>;

uint32_t At(uint8_t l)
{
    return FakeXgInstrument::Address(0x02, 0x01, l);
}

class EffectReadPorts : public InstrumentPortsTest {
protected:
    void SetUp() override
    {
        SetUpPorts(*instrument_);
        if (!PortsReady())
            return;
        SetTickCountSource([this] { return now_; });
        BuildEffect();
        editor_ = std::make_unique<TTestEffectEditor>(reverb_);
        area_ = editor_->Params;
        // Every answered request, in order, by the address it answered.
        TXgReader& reader = editor_->Reader->Reader;
        auto handle = reader.OnValue;
        reader.OnValue = [this, handle, &reader](uint16_t value) {
            const TICK_TIMER& state = reader.ReadState;
            answered_.push_back(FakeXgInstrument::Address(state.AddressH, state.AddressM, state.AddressL));
            handle(value);
        };
    }
    void TearDown() override
    {
        editor_.reset();
        XgData.Close();
        SetTickCountSource(nullptr);
        MidiIn.SetActive(false);
        MidiOut.SetActive(false);
        RemoveInstrument();
        SetMidiBackend(nullptr);
    }
    // The instrument leaves the graph before the next test looks its ports
    // up by number, so no port of it is left to shift the numbers.
    void RemoveInstrument()
    {
        if (!instrument_->Ok())
            return;
        const std::string output = instrument_->OutputName();
        const std::string input = instrument_->InputName();
        instrument_.reset();
        QDeadlineTimer deadline(5000);
        while ((IndexOf(GetMidiBackend().InputNames(), output) >= 0 ||
                IndexOf(GetMidiBackend().OutputNames(), input) >= 0) &&
               !deadline.hasExpired())
            std::this_thread::yield();
    }
    // Reverb at 02 01 00: "Hall 1" (0100) with one parameter and "Plate"
    // (0300, which the instrument does not reset) with Time (min 1, def
    // 64), Diffusion and Depth (max 127, two bytes on the instrument); two
    // common parameters.
    void BuildEffect()
    {
        XgData.Close();
        reverb_ = XgData.Effects.Add();
        reverb_->Name = "Reverb";
        reverb_->H = 0x02;
        reverb_->M = 0x01;
        XGEFFECT_TYPE* hall = reverb_->Types.Add();
        hall->Name = "Hall 1";
        hall->Value = 0x0100;
        AddTestParam(hall->Params, 0x02, "Reverb Time", 0, 127, 18, "LSB", 1);
        XGEFFECT_TYPE* plate = reverb_->Types.Add();
        plate->Name = "Plate";
        plate->Value = 0x0300;
        AddTestParam(plate->Params, 0x02, "Time", 1, 127, 64, "LSB", 1);
        AddTestParam(plate->Params, 0x03, "Diffusion", 0, 10, 10, "LSB", 2);
        AddTestParam(plate->Params, 0x04, "Depth", 0, 127, 10, "MSBLSB", 3);
        AddTestParam(reverb_->CommonParams, 0x0C, "Return", 0, 127, 64);
        AddTestParam(reverb_->CommonParams, 0x0D, "Pan", 1, 127, 64);
        instrument_->SetMemory(At(0x02), {0x00});
        instrument_->SetMemory(At(0x04), {0x02, 0x2C});  // 300
    }
    // Hands the answers in until the read ends.
    bool RunRead()
    {
        TEffectReader& reader = *editor_->Reader;
        QDeadlineTimer deadline(20000);
        while (reader.Reading() && !deadline.hasExpired()) {
            if (reader.Reader.Queue().Count() > 0)
                reader.Reader.TimerStep();
            std::this_thread::yield();
        }
        return !reader.Reading();
    }
    bool WaitForQueue(size_t count)
    {
        QDeadlineTimer deadline(20000);
        MIDI_BUF& queue = editor_->Reader->Reader.Queue();
        while (queue.Count() < count && !deadline.hasExpired())
            std::this_thread::yield();
        return queue.Count() >= count;
    }
    QString DeviceCell(int row, bool common = false) const
    {
        return (common ? area_->ListViewCommon : area_->ListView1)->topLevelItem(row)->text(TEffectParamPanel::colDevice);
    }

    std::unique_ptr<FakeXgInstrument> instrument_ = std::make_unique<FakeXgInstrument>();
    uint32_t now_ = 10000;
    TRecordingSettings settings_;
    XGEFFECT* reverb_ = nullptr;
    std::unique_ptr<TTestEffectEditor> editor_;
    TEffectParamPanel* area_ = nullptr;
    Addresses answered_;
};

TEST_F(EffectReadPorts, TheTypeThenItsParametersThenTheCommonOnesAreRead)
{
    editor_->show();
    QApplication::setActiveWindow(editor_.get());
    editor_->ChooseType(1);
    editor_->ListBoxTypeNames->setFocus();
    QTest::keyClick(editor_->ListBoxTypeNames, Qt::Key_F4);
    ASSERT_TRUE(RunRead());
    EXPECT_EQ(instrument_->Memory(At(0x00)), (Bytes{0x03, 0x00}));
    EXPECT_EQ(answered_, (Addresses{At(0x00), At(0x02), At(0x03), At(0x04), At(0x0C), At(0x0D)}));
    EXPECT_EQ(instrument_->Requests(), 6);
    EXPECT_EQ(DeviceCell(0), "0 (<Min) (!=Def)");
    EXPECT_EQ(DeviceCell(2), "300 (>Max) (!=Def)");
    EXPECT_EQ(DeviceCell(0, true), "64");
    EXPECT_EQ(DeviceCell(1, true), "64");
    EXPECT_TRUE(settings_.errors.empty());
    EXPECT_FALSE(MidiIn.IsOpen());
    EXPECT_FALSE(MidiOut.IsOpen());

    // A read 300 copied to a default of max 127 stores 127.
    editor_->ChooseRow(2);
    area_->PopupMenuParamsPopup();
    EXPECT_TRUE(area_->pmCopyPSRtoDefault->isEnabled());
    area_->pmCopyPSRtoDefaultClick();
    EXPECT_EQ(reverb_->GetTypeParam(1, 2)->Def, 127);
    EXPECT_EQ(DeviceCell(2), "300 (>Max) (!=Def)");
    editor_->ChooseRow(1, true);
    area_->PopupMenuCommonPopup();
    EXPECT_FALSE(area_->pmCopyPSRtoDefaultCommon->isEnabled());  // 64 is the default already
}

TEST_F(EffectReadPorts, ATypeTheEffectDoesNotDefineEndsTheRead)
{
    editor_->ChooseType(1);
    editor_->Reader->pmReadPSRClick();
    ASSERT_TRUE(WaitForQueue(1));
    reverb_->GetType(1)->Value = 0x0305;  // the instrument's 0300 is no longer one of ours
    ASSERT_TRUE(RunRead());
    EXPECT_EQ(settings_.errors, (std::vector<std::string>{"Error: Effect type 0300 is not found !"}));
    EXPECT_EQ(instrument_->Requests(), 1);
    EXPECT_FALSE(MidiIn.IsOpen());
}

TEST_F(EffectReadPorts, AnAnswerOfAnotherTypeSelectsAndReadsThatType)
{
    editor_->ChooseType(1);
    editor_->Reader->pmReadPSRClick();
    ASSERT_TRUE(WaitForQueue(1));
    // The instrument's answer 0300 now names the first type.
    reverb_->GetType(0)->Value = 0x0300;
    reverb_->GetType(1)->Value = 0x0301;
    ASSERT_TRUE(RunRead());
    EXPECT_EQ(editor_->SelectedType(), 0);
    EXPECT_EQ(editor_->RowNames(), (std::vector<std::string>{"Reverb Time"}));
    EXPECT_EQ(answered_, (Addresses{At(0x00), At(0x02), At(0x0C), At(0x0D)}));
    EXPECT_EQ(DeviceCell(0), "0 (!=Def)");
}

TEST_F(EffectReadPorts, AnUnansweredParameterShowsADashAndTheReadGoesOn)
{
    instrument_->Silence(At(0x03));
    editor_->ChooseType(1);
    editor_->Reader->pmReadPSRClick();
    QDeadlineTimer deadline(20000);
    TEffectReader& reader = *editor_->Reader;
    // The third request (type, parameter 1, parameter 2) is the silenced
    // one: the reader sends one request at a time, so once the instrument
    // has it no answer is on its way, and time runs past its limit once.
    bool timedOut = false;
    while (reader.Reading() && !deadline.hasExpired()) {
        if (reader.Reader.Queue().Count() > 0) {
            reader.Reader.TimerStep();
        } else if (!timedOut && instrument_->Requests() >= 3 && reader.ReadIndex() == 1) {
            timedOut = true;
            now_ += kXgReplyTimeoutMs;
            reader.Reader.TimerStep();
        }
        std::this_thread::yield();
    }
    ASSERT_FALSE(reader.Reading());
    EXPECT_EQ(DeviceCell(1), "-");
    EXPECT_EQ(DeviceCell(2), "300 (>Max) (!=Def)");
    EXPECT_EQ(DeviceCell(1, true), "64");
}

TEST_F(EffectReadPorts, WithoutASelectedTypeNothingIsSent)
{
    editor_->show();
    QApplication::setActiveWindow(editor_.get());
    // The list takes a current row when it gains the focus: none after that.
    editor_->ListBoxTypeNames->setFocus();
    editor_->ChooseType(-1);
    ASSERT_EQ(editor_->SelectedType(), -1);
    QTest::keyClick(editor_->ListBoxTypeNames, Qt::Key_F4);
    EXPECT_FALSE(editor_->Reader->Reading());
    EXPECT_FALSE(MidiOut.IsOpen());
    EXPECT_EQ(instrument_->Requests(), 0);
}

TEST_F(EffectReadPorts, ClosingTheEditorStopsARunningRead)
{
    editor_->ChooseType(1);
    editor_->Reader->pmReadPSRClick();
    ASSERT_TRUE(editor_->Reader->Reading());
    MIDI_BUF* queue = &editor_->Reader->Reader.Queue();
    EXPECT_EQ(MidiIn.Queue(), queue);
    editor_.reset();
    EXPECT_EQ(MidiIn.Queue(), nullptr);
    EXPECT_FALSE(MidiIn.IsOpen());
    EXPECT_FALSE(MidiOut.IsOpen());
}

}  // namespace
