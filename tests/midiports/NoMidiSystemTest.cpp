// A machine without a usable MIDI system: no JACK server, no ALSA
// sequencer. The ports must report empty device lists and failed opens,
// start no server and leave stderr alone.
#include "services/MidiBackend.h"
#include "services/MidiIn.h"
#include "services/MidiOut.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class NoMidiSystem : public ::testing::TestWithParam<MidiSystem> {
protected:
    void SetUp() override
    {
        // A server name nobody uses, so that a JACK server running on the
        // machine for other tests is not found.
        setenv("JACK_DEFAULT_SERVER", ("brevanto-absent-" + std::to_string(getpid())).c_str(), 1);
        SetMidiBackend(MakeSystemMidiBackend(GetParam()));
    }
    void TearDown() override
    {
        MidiIn.SetActive(false);
        MidiOut.SetActive(false);
        SetMidiBackend(nullptr);
        unsetenv("JACK_DEFAULT_SERVER");
    }
};

TEST_P(NoMidiSystem, EmptyListsFailedOpensAndSilence)
{
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(MidiIn.NumDevs(), 0);
    EXPECT_EQ(MidiOut.NumDevs(), 0);
    MidiOut.SetDevice(-1);
    MidiIn.SetDevice(-1);
    EXPECT_EQ(MidiOut.DeviceName(), "");
    EXPECT_EQ(MidiIn.DeviceName(), "");

    EXPECT_EQ(MidiOut.SetActive(true), MIDI_NO_SYSTEM);
    EXPECT_FALSE(MidiOut.IsOpen());
    EXPECT_FALSE(MidiOut.LastError().empty());
    EXPECT_FALSE(MidiIn.SetActive(true));
    EXPECT_FALSE(MidiIn.IsOpen());
    const uint8_t gmOn[] = {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7};
    EXPECT_FALSE(SendSysEx(gmOn, sizeof gmOn));
    EXPECT_FALSE(SendXgParam(0, 0, 0, 0x7E, 0));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

bool AlsaSequencerMissing()
{
    struct stat info {};
    return stat("/dev/snd/seq", &info) != 0;
}

INSTANTIATE_TEST_SUITE_P(Systems, NoMidiSystem,
                         ::testing::Values(MidiSystem::Jack, MidiSystem::None),
                         [](const auto& info) { return info.param == MidiSystem::Jack ? "Jack" : "None"; });

TEST(NoMidiSystemChoice, WithoutTheAlsaSequencerJackIsChosen)
{
    unsetenv("BREVANTO_MIDI_API");
    if (AlsaSequencerMissing())
        EXPECT_EQ(ChooseMidiSystem(), MidiSystem::Jack);
    else
        EXPECT_EQ(ChooseMidiSystem(), MidiSystem::Alsa);
    setenv("BREVANTO_MIDI_API", "none", 1);
    EXPECT_EQ(ChooseMidiSystem(), MidiSystem::None);
    setenv("BREVANTO_MIDI_API", "jack", 1);
    EXPECT_EQ(ChooseMidiSystem(), MidiSystem::Jack);
    unsetenv("BREVANTO_MIDI_API");
}

}  // namespace
