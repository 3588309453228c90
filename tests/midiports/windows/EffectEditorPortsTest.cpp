// The effect definition editor's "XG Device" messages on real JACK ports:
// our output wired to a fake XG instrument of the test's own.
#include "../../xg/FakeXgInstrument.h"
#include "../../xg/XgTestSupport.h"
#include "../JackSink.h"
#include "InstrumentPorts.h"
#include "WindowTestSupport.h"

#include "services/MidiBackend.h"
#include "services/MidiOut.h"
#include "xg/UFEffectEdit.h"

#include <QAction>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

class EffectEditorPorts : public InstrumentPortsTest {
protected:
    void SetUp() override
    {
        SetUpPorts(instrument_, InstrumentWiring::OutputOnly);
        if (!PortsReady())
            return;
    }
    void TearDown() override
    {
        delete editor_;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        MidiOut.SetActive(false);
        SetMidiBackend(nullptr);
        XgData.Close();
    }
    bool WaitForMessages(size_t count)
    {
        QDeadlineTimer deadline(20000);
        while (instrument_.Received().size() < count && !deadline.hasExpired())
            std::this_thread::yield();
        return instrument_.Received().size() >= count;
    }

    FakeXgInstrument instrument_;
    TFormEffectEditor* editor_ = nullptr;
};

TEST_F(EffectEditorPorts, TheFourXgDeviceMessagesArriveByteForByte)
{
    editor_ = ShowEffectEditor(nullptr, BuildTestReverb());
    ASSERT_NE(editor_, nullptr);
    editor_->mXGSystemOn->trigger();
    editor_->mAllParameterReset->trigger();
    editor_->mDrumSetupReset->trigger();
    editor_->mSendGM->trigger();
    ASSERT_TRUE(WaitForMessages(4));
    const std::vector<Bytes> expected = {
        {0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7},
        {0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7F, 0x00, 0xF7},
        {0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7D, 0x00, 0xF7},
        {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7},
    };
    EXPECT_EQ(instrument_.Received(), expected);
    // The sends leave the output open.
    EXPECT_TRUE(MidiOut.IsOpen());
}

} // namespace
