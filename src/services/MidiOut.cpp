#include "services/MidiOut.h"

#include "model/SysExData.h"
#include "services/MidiBackend.h"

#include <algorithm>

CMIDIOUT MidiOut;

CMIDIOUT::~CMIDIOUT()
{
    SetActive(false);
}

int CMIDIOUT::NumDevs()
{
    return static_cast<int>(GetMidiBackend().OutputNames().size());
}

void CMIDIOUT::SetDevice(int number)
{
    SetDevice(MidiDeviceChoice{number, ""});
}

void CMIDIOUT::SetDevice(const MidiDeviceChoice& choice)
{
    SettleMidiDevices();  // a settling choice afterwards would undo this one
    const auto names = GetMidiBackend().OutputNames();
    if (choice.index >= static_cast<int>(names.size()))
        return;
    SetActive(false);
    // No device chosen (a negative number) plays on the first device.
    device_.Choose(choice.index < 0 ? MidiDeviceChoice{0, ""} : choice, names);
}

int CMIDIOUT::Device()
{
    SettleMidiDevices();
    return device_.Number();
}

std::string CMIDIOUT::DeviceName()
{
    SettleMidiDevices();
    return device_.Name(GetMidiBackend().OutputNames());
}

bool CMIDIOUT::IsOpen() const
{
    std::lock_guard<std::mutex> guard(lock_);
    return connection_ != nullptr;
}

int CMIDIOUT::SetActive(bool on)
{
    if (on)
        SettleMidiDevices();  // before the lock: settling sets the device
    std::lock_guard<std::mutex> guard(lock_);
    if (!on) {
        connection_.reset();
        return MIDI_OK;
    }
    if (connection_ && connection_->Linked())
        return MIDI_OK;
    connection_.reset();  // its device went away: opened again below
    auto& backend = GetMidiBackend();
    const auto names = backend.OutputNames();
    const int device = device_.Resolve(names);
    if (device < 0 && device_.Named()) {
        lastError_ = "The MIDI device is gone: " + device_.Name(names);
        return MIDI_BAD_DEVICE;
    }
    int result = MIDI_OK;
    connection_ = backend.OpenOutput(device, result);
    if (!connection_) {
        lastError_ = backend.LastError();
        return result == MIDI_OK ? MIDI_ERROR : result;
    }
    lastError_.clear();
    device_.Opened(names);
    return MIDI_OK;
}

bool CMIDIOUT::Send(const uint8_t* bytes, size_t length)
{
    std::lock_guard<std::mutex> guard(lock_);
    return connection_ && connection_->Send(bytes, length);
}

bool CMIDIOUT::SendShortMsg(uint32_t message)
{
    uint8_t bytes[3] = {static_cast<uint8_t>(message & 0xFF), static_cast<uint8_t>(message >> 8 & 0x7F),
                        static_cast<uint8_t>(message >> 16 & 0x7F)};
    size_t length = ShortMessageLength(bytes[0]);
    if (length == 0)
        return false;
    return Send(bytes, length);
}

bool CMIDIOUT::SendShort(uint8_t status, uint8_t data1, uint8_t data2)
{
    return SendShortMsg(status | static_cast<uint32_t>(data1) << 8 | static_cast<uint32_t>(data2) << 16);
}

bool CMIDIOUT::SendLong(const uint8_t* bytes, size_t length)
{
    // Only a whole System Exclusive message: anything else would reach the
    // device as a stray status or as a message that never ends, and a byte
    // above 7F inside it would end it early.
    if (!bytes || length < 2 || bytes[0] != 0xF0 || bytes[length - 1] != 0xF7 ||
        !IsSysExBodySendable(bytes + 1, length - 1))
        return false;
    return Send(bytes, length);
}

bool CMIDIOUT::SendHeader(const MIDI_HEADER& header)
{
    return SendLong(header.data, header.length);
}

bool CMIDIOUT::SendBank(uint8_t channel, uint16_t bank)
{
    uint8_t status = 0xB0 | (channel & 0x0F);
    SendShort(status, 32, bank & 0x7F);
    return SendShort(status, 0, bank >> 7 & 0x7F);
}

bool SendSysEx(const uint8_t* bytes, size_t length)
{
    // Opens it, or opens it again when its device went away meanwhile.
    if (MidiOut.SetActive(true) != MIDI_OK)
        return false;
    // A refused message is a failure the caller must hear of.
    return MidiOut.SendLong(bytes, length);
}

bool SendXgParam(uint8_t device, uint8_t h, uint8_t m, uint8_t l, uint8_t value)
{
    const uint8_t message[9] = {0xF0, 0x43, static_cast<uint8_t>(0x10 | (device & 0x0F)), 0x4C, h, m, l, value, 0xF7};
    return SendSysEx(message, sizeof message);
}
