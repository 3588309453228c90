#include "model/MidiNameLookup.h"

namespace {

const MIDI_NAME_LOOKUP defaultLookup;
const MIDI_NAME_LOOKUP* currentLookup = &defaultLookup;

}  // namespace

std::string MIDI_NAME_LOOKUP::ControllerName(int number) const
{
    return std::to_string(number);
}

std::string MIDI_NAME_LOOKUP::PatchName(int, int) const
{
    return {};
}

const MIDI_NAME_LOOKUP& MidiNameLookup()
{
    return *currentLookup;
}

void SetMidiNameLookup(const MIDI_NAME_LOOKUP* lookup)
{
    currentLookup = lookup ? lookup : &defaultLookup;
}
