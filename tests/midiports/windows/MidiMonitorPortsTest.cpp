// The MIDI input monitor on real JACK ports, our output wired to our input:
// the XG requests it sends come back to it as System Exclusive lines.
#include "../JackSink.h"
#include "WindowTestSupport.h"

#include "events/UFTestMidiIn.h"
#include "events/UFXgAdr.h"
#include "services/MidiBackend.h"
#include "services/MidiIn.h"
#include "services/MidiOut.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class MidiMonitorPorts : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetMidiBackend(MakeSystemMidiBackend(MidiSystem::Jack));
        if (!sink_.Ok()) {
            if (JackRequired())
                FAIL() << "no JACK server to test on";
            GTEST_SKIP() << "no JACK server running";
        }
    }
    void TearDown() override
    {
        MidiIn.SetActive(false);
        MidiOut.SetActive(false);
        SetMidiBackend(nullptr);
    }

    // Chooses the devices as the options dialog does: our output on the
    // sink, our input on our output.
    void ChooseLoopDevices()
    {
        const int out = IndexOnceListed([] { return GetMidiBackend().OutputNames(); }, sink_.PortName());
        ASSERT_GE(out, 0);
        MidiOut.SetDevice(out);
        ASSERT_EQ(MidiOut.SetActive(true), MIDI_OK) << MidiOut.LastError();
        const int in = IndexOnceListed([] { return GetMidiBackend().InputNames(); }, sink_.WaitForSourceName());
        ASSERT_GE(in, 0) << "our output is not among the inputs";
        MidiIn.SetDevice(in);
    }

    void AnswerAddress(int device, const QString& high)
    {
        dialogs_.Then([=](QDialog& d) {
            auto& address = dynamic_cast<TFormXgAdr&>(d);
            address.ComboBoxDevice->setCurrentIndex(device);
            address.EditH->setText(high);
            address.EditM->setText("1");
            address.EditL->setText("0");
            QTest::mouseClick(address.ButtonOK, Qt::LeftButton);
            return d.result();
        });
    }

    // Runs the monitor's timer until the list has that many lines; the
    // limit only ends a test whose answer never comes.
    static bool WaitForLines(const QListWidget& list, int lines)
    {
        QDeadlineTimer deadline(20000);
        while (list.count() < lines && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
        return list.count() >= lines;
    }

    JackSink sink_;
    TScriptedDialogs dialogs_;
};

TEST_F(MidiMonitorPorts, XgRequestsComeBackAsSysExLines)
{
    ChooseLoopDevices();
    if (HasFatalFailure())
        return;
    TFormTestMidiIn form(nullptr);
    dialogs_.Then([&](QDialog& d) {
        d.show();
        EXPECT_TRUE(MidiIn.IsOpen()) << MidiIn.LastError();
        EXPECT_EQ(form.LabelName->text().toStdString(), sink_.SourceName());

        AnswerAddress(3, "300");
        form.pmReadXGmem->trigger();
        EXPECT_EQ(form.ListBox1->item(0)->text(), "SENT: F0 43 33 4C 2C 01 00 F7");
        EXPECT_TRUE(WaitForLines(*form.ListBox1, 2));

        AnswerAddress(3, "2");
        form.pmXgBulkDump->trigger();
        EXPECT_TRUE(WaitForLines(*form.ListBox1, 4));

        QTest::mouseClick(form.ButtonOK, Qt::LeftButton);
        return d.result();
    });
    EXPECT_EQ(Dialogs().ExecModal(form), mrOk);

    ASSERT_EQ(form.ListBox1->count(), 4);
    const QRegularExpression readBack(R"(^\d+> SYSEX: F0 43 33 4C 2C 01 00 F7$)");
    EXPECT_TRUE(readBack.match(form.ListBox1->item(1)->text()).hasMatch()) << form.ListBox1->item(1)->text().toStdString();
    EXPECT_EQ(form.ListBox1->item(2)->text(), "SENT: F0 43 23 4C 02 01 00 F7");
    const QRegularExpression dump(R"(^\d+> SYSEX: F0 43 23 4C 02 01 00 F7$)");
    EXPECT_TRUE(dump.match(form.ListBox1->item(3)->text()).hasMatch()) << form.ListBox1->item(3)->text().toStdString();
    EXPECT_EQ(form.Counters[TFormTestMidiIn::cSysEx], 2u);
    EXPECT_FALSE(MidiIn.IsOpen());
    EXPECT_FALSE(MidiOut.IsOpen());
}

}  // namespace
