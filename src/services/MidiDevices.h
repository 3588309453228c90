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

// Gives MidiOut and MidiIn their devices (the numbers FindMidiDevice gives)
// and keeps both choices with those numbers. A choice keeps its name; one
// without a name takes the name of the device at its number.
void ChooseMidiDevices(int outIndex, const std::string& outName, int inIndex, const std::string& inName);

// Keys "MidiOut", "MidiOutName", "MidiIn" and "MidiInName" of `section`:
// loading reads them and chooses those devices (default: none), saving
// writes the choices kept.
void LoadMidiDevices(const TFastIniFile& ini, const std::string& section);
void SaveMidiDevices(TFastIniFile& ini, const std::string& section);

// Back to the start: no choices kept.
void ResetMidiDevices();
