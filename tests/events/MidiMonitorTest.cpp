// The MIDI input monitor on the fake MIDI system: the lines and counters of
// what arrives, the line limit, restarting, error reports, the XG requests
// and the XG address dialog that asks for them.
#include "InstrumentTestSupport.h"

#include "events/MonitorLines.h"
#include "events/UFTestMidiIn.h"
#include "events/UFXgAdr.h"
#include "services/MidiControls.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <thread>

namespace {

class MidiMonitorTest : public InstrumentWindowTest {
protected:
    // The monitor as the options dialog opens it, shown.
    std::unique_ptr<TFormTestMidiIn> Open()
    {
        auto form = std::make_unique<TFormTestMidiIn>(nullptr);
        form->show();
        return form;
    }
    static QString Label(const TFormTestMidiIn& form, TFormTestMidiIn::Counter counter)
    {
        return form.CounterLabels[counter]->text();
    }
    // Answers the next XG address dialog with these values and OK.
    void AnswerAddress(int device, const QString& high, const QString& mid, const QString& low)
    {
        dialogs.Then([=](QDialog& d) {
            auto& address = dynamic_cast<TFormXgAdr&>(d);
            address.ComboBoxDevice->setCurrentIndex(device);
            address.EditH->setText(high);
            address.EditM->setText(mid);
            address.EditL->setText(low);
            QTest::mouseClick(address.ButtonOK, Qt::LeftButton);
            return d.result();
        });
    }
};

TEST(MonitorLines, ShortMessagesReadAsTheirKind)
{
    struct Case {
        uint8_t status, data1, data2;
        std::string line;
    };
    const Case cases[] = {
        {0x90, 60, 0, "7> Ch 1 Note On: C3  v=0 OFF"},
        {0x91, 61, 100, "7> Ch 2 Note On: C#3 v=100"},
        {0x80, 48, 64, "7> Ch 1 Note Off: C2  v=64"},
        {0xE0, 0, 64, "7> Ch 1 Pitch Wheel:  v=8192"},
        {0xE0, 127, 127, "7> Ch 1 Pitch Wheel:  v=16383"},
        {0xC9, 5, 0, "7> Ch 10 Program Change:  Patch 5"},
        {0xA2, 64, 33, "7> Ch 3 Key Pressure: E3  p=33"},
        {0xDF, 90, 0, "7> Ch 16 Channel Pressure:  p=90"},
        {0xB0, 7, 100, "7> Ch 1 Control Change: " + GetControllerName(7) + " v=100"},
        {0xF2, 0x1A, 0x0B, "7> Ch 3 EVENT: F2-1A-0B"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShortMessageLine(7, c.status, c.data1, c.data2), c.line);
    const uint8_t sysex[] = {0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7};
    EXPECT_EQ(SysExLine(1234, sysex, sizeof sysex), "1234> SYSEX: F0 43 10 4C 00 00 7E 00 F7");
}

TEST_F(MidiMonitorTest, QueuedMessagesBecomeLinesAndCounts)
{
    auto form = Open();
    EXPECT_EQ(form->windowTitle(), "Test MIDI In");
    EXPECT_EQ(form->LabelName->text(), "Fake MIDI In");
    for (int counter = 0; counter < TFormTestMidiIn::cCount; ++counter)
        EXPECT_EQ(Label(*form, TFormTestMidiIn::Counter(counter)), "---");
    form->Queue.AddShort(10, 0x90, 60, 0);
    form->Queue.AddShort(11, 0xF8, 0, 0);
    form->Queue.AddShort(12, 0xC9, 5, 0);
    form->Queue.AddShort(13, 0xFE, 0, 0);
    form->Queue.AddShort(14, 0xF8, 0, 0);
    const uint8_t sysex[] = {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7};
    form->Queue.AddLong(15, sysex, sizeof sysex);
    form->Timer1Timer();
    EXPECT_EQ(Lines(*form->ListBox1), QStringList({"10> Ch 1 Note On: C3  v=0 OFF", "12> Ch 10 Program Change:  Patch 5",
                                                   "15> SYSEX: F0 7E 7F 09 01 F7"}));
    EXPECT_EQ(form->ListBox1->currentRow(), 2);
    EXPECT_EQ(Label(*form, TFormTestMidiIn::cEvents), "3");
    EXPECT_EQ(Label(*form, TFormTestMidiIn::cF8), "2");
    EXPECT_EQ(Label(*form, TFormTestMidiIn::cFE), "1");
    EXPECT_EQ(Label(*form, TFormTestMidiIn::cNoteOn), "1");
    EXPECT_EQ(Label(*form, TFormTestMidiIn::cProgramChange), "1");
    EXPECT_EQ(Label(*form, TFormTestMidiIn::cSysEx), "1");
    EXPECT_EQ(Label(*form, TFormTestMidiIn::cNoteOff), "---");

    form->pmClear->trigger();
    EXPECT_EQ(form->ListBox1->count(), 0);
    EXPECT_EQ(Label(*form, TFormTestMidiIn::cEvents), "3") << "Clear keeps the counters";
}

TEST_F(MidiMonitorTest, ClockAndActiveSensingMoveOnlyTheirCounters)
{
    auto form = Open();
    form->Queue.AddShort(1, 0xF8, 0, 0);
    form->Queue.AddShort(2, 0xFE, 0, 0);
    form->Timer1Timer();
    EXPECT_EQ(form->ListBox1->count(), 0);
    EXPECT_EQ(form->Counters[TFormTestMidiIn::cEvents], 0u);
    EXPECT_EQ(Label(*form, TFormTestMidiIn::cEvents), "---");
    EXPECT_EQ(Label(*form, TFormTestMidiIn::cF8), "1");
    EXPECT_EQ(Label(*form, TFormTestMidiIn::cFE), "1");
}

TEST_F(MidiMonitorTest, TheListKeepsTheLastThousandLines)
{
    auto form = Open();
    for (int i = 0; i < 1200; ++i)
        form->Queue.AddShort(uint32_t(i), 0x90, 60, 1);
    form->Timer1Timer();
    ASSERT_EQ(form->ListBox1->count(), TFormTestMidiIn::kMaxLines);
    EXPECT_EQ(form->ListBox1->item(0)->text(), "200> Ch 1 Note On: C3  v=1");
    EXPECT_EQ(form->ListBox1->item(999)->text(), "1199> Ch 1 Note On: C3  v=1");
    EXPECT_EQ(form->Counters[TFormTestMidiIn::cEvents], 1200u);
}

TEST_F(MidiMonitorTest, RestartCountsFromZeroAndKeepsListening)
{
    auto form = Open();
    ASSERT_TRUE(midi->InputOpen());
    ASSERT_TRUE(midi->Deliver({0x90, 64, 100}));
    ASSERT_TRUE(midi->Deliver({0x90, 65, 100}));
    form->Timer1Timer();
    EXPECT_EQ(form->Counters[TFormTestMidiIn::cNoteOn], 2u);

    form->pmRestart->trigger();
    EXPECT_TRUE(midi->InputOpen());
    EXPECT_EQ(form->Counters[TFormTestMidiIn::cNoteOn], 0u);
    EXPECT_EQ(Label(*form, TFormTestMidiIn::cNoteOn), "2") << "labels wait for the next count";
    ASSERT_TRUE(midi->Deliver({0x80, 64, 0}));
    ASSERT_TRUE(midi->Deliver({0x90, 66, 100}));
    form->Timer1Timer();
    EXPECT_EQ(form->ListBox1->count(), 4);
    EXPECT_TRUE(form->ListBox1->item(3)->text().endsWith("Note On: F#3 v=100"));
    EXPECT_EQ(Label(*form, TFormTestMidiIn::cNoteOn), "1");
    EXPECT_EQ(Label(*form, TFormTestMidiIn::cNoteOff), "1");
    EXPECT_EQ(Label(*form, TFormTestMidiIn::cEvents), "2");
}

TEST_F(MidiMonitorTest, ErrorsFromTheDriversThreadAreListedByTheTimer)
{
    auto form = Open();
    std::thread driver([] { EXPECT_TRUE(dynamic_cast<FakeMidiBackend&>(GetMidiBackend()).DeliverError(1000)); });
    driver.join();
    EXPECT_EQ(form->ListBox1->count(), 0) << "no line from the driver's thread";
    form->Timer1Timer();
    EXPECT_EQ(Lines(*form->ListBox1), QStringList({"ERROR: 1000"}));
    EXPECT_EQ(form->Counters[TFormTestMidiIn::cEvents], 0u);
}

TEST_F(MidiMonitorTest, ClosingUnregistersAndClosesBothPorts)
{
    auto form = std::make_unique<TFormTestMidiIn>(nullptr);
    FormTestMidiIn = form.get();
    dialogs.Then([](QDialog& d) {
        d.show();
        auto& monitor = dynamic_cast<TFormTestMidiIn&>(d);
        EXPECT_EQ(MidiIn.Queue(), &monitor.Queue);
        MidiOut.SetActive(true);
        QTest::mouseClick(monitor.ButtonOK, Qt::LeftButton);
        return d.result();
    });
    EXPECT_EQ(Dialogs().ExecModal(*form), mrOk);
    form.reset();
    FormTestMidiIn = nullptr;
    EXPECT_FALSE(MidiIn.IsOpen());
    EXPECT_EQ(MidiIn.Queue(), nullptr);
    EXPECT_FALSE(midi->OutputOpen());
    EXPECT_FALSE(midi->Deliver({0x90, 60, 1}));
}

TEST_F(MidiMonitorTest, XgRequestsGoOutWithTheLowBytesOfTheAddress)
{
    auto form = Open();
    AnswerAddress(3, "300", "1", "0");
    form->pmReadXGmem->trigger();
    AnswerAddress(3, "2", "1", "0");
    form->pmXgBulkDump->trigger();
    EXPECT_EQ(midi->Sent(), (std::vector<Bytes>{{0xF0, 0x43, 0x33, 0x4C, 0x2C, 0x01, 0x00, 0xF7},
                                                {0xF0, 0x43, 0x23, 0x4C, 0x02, 0x01, 0x00, 0xF7}}));
    EXPECT_EQ(Lines(*form->ListBox1),
              QStringList({"SENT: F0 43 33 4C 2C 01 00 F7", "SENT: F0 43 23 4C 02 01 00 F7"}));
    EXPECT_EQ(FormXgAdr, nullptr);

    dialogs.ThenResult(mrCancel);
    form->pmReadXGmem->trigger();
    EXPECT_EQ(midi->Sent().size(), 2u);

    MidiOut.SetActive(false);
    midi->SetOpenResult(MIDI_ERROR);
    AnswerAddress(0, "2", "1", "0");
    form->pmReadXGmem->trigger();
    EXPECT_EQ(form->ListBox1->item(2)->text(), "MIDI OUT is not open ...");
}

TEST_F(MidiMonitorTest, AddressDialogKeepsTheValuesOfTheLastOk)
{
    {
        TFormXgAdr first(nullptr);
        EXPECT_EQ(first.ComboBoxDevice->count(), 16);
        EXPECT_EQ(first.ComboBoxDevice->currentIndex(), 0);
        EXPECT_EQ(first.EditH->text(), "2");
        EXPECT_EQ(first.EditM->text(), "1");
        EXPECT_EQ(first.EditL->text(), "0");
        first.EditH->setText("7");
        QTest::mouseClick(first.ButtonCancel, Qt::LeftButton);
        EXPECT_EQ(first.result(), mrCancel);
    }
    EXPECT_FALSE(ini->SectionExists("FormXgAdr")) << "Cancel writes nothing";
    {
        TFormXgAdr second(nullptr);
        second.ComboBoxDevice->setCurrentIndex(5);
        second.EditH->setText("300");
        second.EditM->setText("x");
        QTest::mouseClick(second.ButtonOK, Qt::LeftButton);
        EXPECT_EQ(second.result(), mrOk);
    }
    EXPECT_EQ(ini->ReadInteger("FormXgAdr", "Device", -1), 5);
    EXPECT_EQ(ini->ReadInteger("FormXgAdr", "H", -1), 300);
    EXPECT_EQ(ini->ReadInteger("FormXgAdr", "M", -1), 0);
    TFormXgAdr third(nullptr);
    EXPECT_EQ(third.ComboBoxDevice->currentIndex(), 5);
    EXPECT_EQ(third.EditH->text(), "300");
    EXPECT_EQ(third.EditM->text(), "0");
}

}  // namespace
