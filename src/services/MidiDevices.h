#pragma once
// The MIDI devices the user chose, as the settings keep them. Device
// numbers move between runs (a device unplugged, a JACK client started
// later), so each number is kept with the device's name, which finds the
// device again; the number serves when the name is not found.
#include <string>
#include <vector>

class TFastIniFile;

struct MidiDeviceChoice {
    int index = -1;    // -1: none chosen
    std::string name;  // empty when not known
};

// The choices MidiOut and MidiIn were last given.
extern MidiDeviceChoice MidiOutChoice, MidiInChoice;

// The number to use now: the present number of the device with the chosen
// name when there is one, else the chosen number.
int FindMidiDevice(const std::vector<std::string>& names, const MidiDeviceChoice& choice);

// The device a port uses, a choice kept by its name as well as its number:
// device numbers follow the system's list, which changes when devices come
// and go, so a device once named is looked up by its name at every open.
class MidiPortDevice {
public:
    int Number() const { return choice_.index; }
    bool Named() const { return !choice_.name.empty(); }
    // A new choice. Its name is kept when it is the name of the device at
    // its number in `names` (the list the number was taken from); else the
    // name is learned at the next open.
    void Choose(const MidiDeviceChoice& choice, const std::vector<std::string>& names);
    // The number to open in this list: the remembered name's place, -1 when
    // that name is not listed; the number itself while no name is known.
    int Resolve(const std::vector<std::string>& names);
    // The device opened: its name is kept from now on.
    void Opened(const std::vector<std::string>& names);
    // The remembered name, else the number's entry of the list (empty when
    // there is none).
    std::string Name(const std::vector<std::string>& names) const;

private:
    MidiDeviceChoice choice_{0, ""};  // the ports begin on device 0
};

// Gives MidiOut and MidiIn their devices (the numbers FindMidiDevice gives,
// with the names that found them) and keeps both choices with those numbers. A choice keeps its name; one
// without a name takes the name of the device at its number.
void ChooseMidiDevices(int outIndex, const std::string& outName, int inIndex, const std::string& inName);

// Keys "MidiOut", "MidiOutName", "MidiIn" and "MidiInName" of `section`:
// loading reads them and chooses those devices (default: none), saving
// writes the choices kept.
void LoadMidiDevices(const TFastIniFile& ini, const std::string& section);
void SaveMidiDevices(TFastIniFile& ini, const std::string& section);

// Loading in two steps, for the program's start: listing the devices asks
// the MIDI system (a JACK client or the ALSA sequencer opened per list),
// which costs more than the rest of the start. Reading keeps the stored
// choices as they are, unsettled; settling chooses them as
// LoadMidiDevices does, once. The ports settle before they use or name a
// device, so a port is never opened on a choice not yet settled; a new
// choice (ChooseMidiDevices) replaces an unsettled one. Saving unsettled
// choices writes them back as they were read.
void ReadMidiDevices(const TFastIniFile& ini, const std::string& section);
void SettleMidiDevices();
bool MidiDevicesSettled();

// Back to the start: no choices kept.
void ResetMidiDevices();
