#include "services/NameLookups.h"

#include "model/MidiNameLookup.h"
#include "services/CakeIns.h"
#include "services/MidiControls.h"

namespace {

class SERVICE_NAME_LOOKUP : public MIDI_NAME_LOOKUP {
public:
    std::string ControllerName(int number) const override { return GetControllerName(number); }
    std::string PatchName(int bank, int program) const override { return CakeIns.GetPatchName(bank, program); }
};

const SERVICE_NAME_LOOKUP serviceLookup;

}  // namespace

void InstallMidiNameLookup()
{
    SetMidiNameLookup(&serviceLookup);
}
