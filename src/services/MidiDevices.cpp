#include "services/MidiDevices.h"

#include "services/FastIni.h"
#include "services/MidiBackend.h"
#include "services/MidiIn.h"
#include "services/MidiOut.h"

MidiDeviceChoice MidiOutChoice, MidiInChoice;

namespace {

// Choices read from the settings and not yet looked up in the system's
// device lists.
bool ChoicesUnsettled = false;

MidiDeviceChoice Resolve(const std::vector<std::string>& names, int index, const std::string& name)
{
    MidiDeviceChoice choice{index, name};
    choice.index = FindMidiDevice(names, choice);
    if (choice.name.empty() && choice.index >= 0 && static_cast<size_t>(choice.index) < names.size())
        choice.name = names[choice.index];
    return choice;
}

MidiDeviceChoice ReadChoice(const TFastIniFile& ini, const std::string& section, const std::string& key)
{
    return {ini.ReadInteger(section, key, -1), ini.ReadString(section, key + "Name", "")};
}

void WriteChoice(TFastIniFile& ini, const std::string& section, const std::string& key,
                 const MidiDeviceChoice& choice)
{
    ini.WriteInteger(section, key, choice.index);
    ini.WriteString(section, key + "Name", choice.name);
}

}  // namespace

int FindMidiDevice(const std::vector<std::string>& names, const MidiDeviceChoice& choice)
{
    if (!choice.name.empty()) {
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == choice.name)
                return static_cast<int>(i);
    }
    return choice.index;
}

void MidiPortDevice::Choose(int number)
{
    number_ = number;
    name_.clear();
}

int MidiPortDevice::Resolve(const std::vector<std::string>& names)
{
    if (name_.empty())
        return number_;
    const int found = FindMidiDevice(names, {-1, name_});
    if (found >= 0)
        number_ = found;
    return found;
}

void MidiPortDevice::Opened(const std::vector<std::string>& names)
{
    if (number_ >= 0 && static_cast<size_t>(number_) < names.size())
        name_ = names[number_];
}

std::string MidiPortDevice::Name(const std::vector<std::string>& names) const
{
    if (!name_.empty())
        return name_;
    if (number_ < 0 || static_cast<size_t>(number_) >= names.size())
        return {};
    return names[number_];
}

void ChooseMidiDevices(int outIndex, const std::string& outName, int inIndex, const std::string& inName)
{
    ChoicesUnsettled = false;
    MidiBackend& backend = GetMidiBackend();
    MidiOutChoice = Resolve(backend.OutputNames(), outIndex, outName);
    MidiInChoice = Resolve(backend.InputNames(), inIndex, inName);
    MidiOut.SetDevice(MidiOutChoice.index);
    MidiIn.SetDevice(MidiInChoice.index);
}

void ReadMidiDevices(const TFastIniFile& ini, const std::string& section)
{
    MidiOutChoice = ReadChoice(ini, section, "MidiOut");
    MidiInChoice = ReadChoice(ini, section, "MidiIn");
    ChoicesUnsettled = true;
}

void SettleMidiDevices()
{
    if (!ChoicesUnsettled)
        return;
    const MidiDeviceChoice out = MidiOutChoice, in = MidiInChoice;
    ChooseMidiDevices(out.index, out.name, in.index, in.name);
}

bool MidiDevicesSettled()
{
    return !ChoicesUnsettled;
}

void LoadMidiDevices(const TFastIniFile& ini, const std::string& section)
{
    ReadMidiDevices(ini, section);
    SettleMidiDevices();
}

void SaveMidiDevices(TFastIniFile& ini, const std::string& section)
{
    WriteChoice(ini, section, "MidiOut", MidiOutChoice);
    WriteChoice(ini, section, "MidiIn", MidiInChoice);
}

void ResetMidiDevices()
{
    ChoicesUnsettled = false;
    MidiOutChoice = {};
    MidiInChoice = {};
}
