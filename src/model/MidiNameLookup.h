#pragma once
// How the event texts reach names that live outside the model: controller
// names ("Control.ini") and instrument names (the instrument definition
// file). The services install their look-up at start-up; until then the
// defaults name nothing.
#include <string>

class MIDI_NAME_LOOKUP {
public:
    virtual ~MIDI_NAME_LOOKUP() = default;
    // Default: the number in decimal.
    virtual std::string ControllerName(int number) const;
    // The instrument of a program in a bank (MSB * 128 + LSB); empty when
    // unknown. Default: empty.
    virtual std::string PatchName(int bank, int program) const;
};

// The look-up in force; never null.
const MIDI_NAME_LOOKUP& MidiNameLookup();
// Installs a look-up that outlives its use; null brings back the defaults.
void SetMidiNameLookup(const MIDI_NAME_LOOKUP* lookup);
