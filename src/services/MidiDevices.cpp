/*
 * Keeps the output and input device choices, each as a number with a name, writes them to the
 * settings and reads them back, and matches them against the backend's current device lists.
 * ReadMidiDevices only stores the values read and marks them unsettled. SettleMidiDevices later
 * runs ChooseMidiDevices once. That call looks each name up, fills in a missing name from the
 * list, and gives the results to MidiOut and MidiIn. MidiPortDevice is a port's own copy of a
 * choice, and it looks its name up again at each open.
 */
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

// The list's entry at `index`; null when there is none.
const std::string* Listed(const std::vector<std::string>& names, int index)
{
    // Bounds-checked, so a -1 or out-of-range number gives null rather than an entry.
    return index >= 0 && static_cast<size_t>(index) < names.size() ? &names[index] : nullptr;
}

MidiDeviceChoice Resolve(const std::vector<std::string>& names, int index, const std::string& name)
{
    // With the list [a, b, c], {2, ""} becomes {2, "c"}, and {2, "b"} becomes {1, "b"}. A name
    // that is not listed keeps both its number and its name.
    MidiDeviceChoice choice{index, name};
    choice.index = FindMidiDevice(names, choice);
    const std::string* listed = Listed(names, choice.index);
    if (choice.name.empty() && listed)
        choice.name = *listed;
    return choice;
}

MidiDeviceChoice ReadChoice(const TFastIniFile& ini, const std::string& section, const std::string& key)
{
    // -1 is none; no system lists more ports than a byte counts.
    return {ini.ReadIntegerIn(section, key, -1, 255, -1), ini.ReadString(section, key + "Name", "")};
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

void MidiPortDevice::Choose(const MidiDeviceChoice& choice, const std::vector<std::string>& names)
{
    const std::string* listed = Listed(names, choice.index);
    choice_.index = choice.index;
    // With the list [a, b], the choice {1, "b"} keeps "b", while {1, "x"} keeps only the number.
    // Opened learns the name later.
    choice_.name = listed && *listed == choice.name ? choice.name : std::string();
}

int MidiPortDevice::Resolve(const std::vector<std::string>& names)
{
    if (choice_.name.empty())
        return choice_.index;
    const int found = FindMidiDevice(names, {-1, choice_.name});
    // A name that is not listed returns -1 and leaves the stored number untouched.
    if (found >= 0)
        choice_.index = found;
    return found;
}

void MidiPortDevice::Opened(const std::vector<std::string>& names)
{
    if (const std::string* listed = Listed(names, choice_.index))
        choice_.name = *listed;
}

std::string MidiPortDevice::Name(const std::vector<std::string>& names) const
{
    if (!choice_.name.empty())
        return choice_.name;
    const std::string* listed = Listed(names, choice_.index);
    return listed ? *listed : std::string();
}

void ChooseMidiDevices(int outIndex, const std::string& outName, int inIndex, const std::string& inName)
{
    // The flag is cleared before the SetDevice calls, because MidiIn.SetDevice settles first; with
    // the flag still set, that call would run this function again.
    ChoicesUnsettled = false;
    MidiBackend& backend = GetMidiBackend();
    MidiOutChoice = Resolve(backend.OutputNames(), outIndex, outName);
    MidiInChoice = Resolve(backend.InputNames(), inIndex, inName);
    MidiOut.SetDevice(MidiOutChoice);
    MidiIn.SetDevice(MidiInChoice);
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
    // Copied so the arguments do not refer to the globals that ChooseMidiDevices assigns.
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
    // Unsettled choices are written exactly as they were read.
    WriteChoice(ini, section, "MidiOut", MidiOutChoice);
    WriteChoice(ini, section, "MidiIn", MidiInChoice);
}

void ResetMidiDevices()
{
    ChoicesUnsettled = false;
    // A default MidiDeviceChoice is {-1, ""}, meaning no device chosen.
    MidiOutChoice = {};
    MidiInChoice = {};
}
