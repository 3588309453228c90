/*
 * Holds the General MIDI instrument names, a built-in table of controller names, and the global
 * MidiControllers that reads controller names from a settings file. GetControllerName asks the
 * loaded file first, then the table, then falls back to the number in decimal, so a name in the
 * file overrides the table. Load finds the file before dropping the one already read. Unload,
 * which the destructor also runs, clears the modified flag before releasing the file, since the
 * file is only ever read.
 */
#include "services/MidiControls.h"

#include "services/DataFiles.h"
#include "services/FastIni.h"

MIDI_CONTROLLERS MidiControllers;

// Indexed by program number, 0 to 127.
const char* const GmPatchNames[128] = {
    "Acoustic Grand Piano", "Bright Acoustic Piano", "Electric Grand Piano", "Honky-tonk Piano",
    "Rhodes Piano", "Chorused Piano", "Harpsichord", "Clavinet",
    "Celesta", "Glockenspiel", "Music Box", "Vibraphone",
    "Marimba", "Xylophone", "Tubular Bells", "Dulcimer",
    "Hammond Organ", "Percussive Organ", "Rock Organ", "Church Organ",
    "Reed Organ", "Accordion", "Harmonica", "Tango Accordion",
    "Acoustic Guitar (nylon)", "Acoustic Guitar (steel)", "Electric Guitar (jazz)", "Electric Guitar (clean)",
    "Electric Guitar (muted)", "Overdriven Guitar", "Distortion Guitar", "Guitar Harmonics",
    "Acoustic Bass", "Electric Bass (finger)", "Electric Bass (pick)", "Fretless Bass",
    "Slap Bass 1", "Slap Bass 2", "Synth Bass 1", "Synth Bass 2",
    "Violin", "Viola", "Cello", "Contrabass",
    "Tremolo Strings", "Pizzicato Strings", "Orchestral Harp", "Timpani",
    "String Ensemble 1", "String Ensemble 2", "SynthStrings 1", "SynthStrings 2",
    "Choir Aahs", "Voice Oohs", "Synth Voice", "Orchestra Hit",
    "Trumpet", "Trombone", "Tuba", "Muted Trumpet",
    "French Horn", "Brass Section", "Synth Brass 1", "Synth Brass 2",
    "Soprano Sax", "Alto Sax", "Tenor Sax", "Baritone Sax",
    "Oboe", "English Horn", "Bassoon", "Clarinet",
    "Piccolo", "Flute", "Recorder", "Pan Flute",
    "Bottle Blow", "Shakuhachi", "Whistle", "Ocarina",
    "Lead 1 (square)", "Lead 2 (sawtooth)", "Lead 3 (calliope)", "Lead 4 (chiff)",
    "Lead 5 (charang)", "Lead 6 (voice)", "Lead 7 (fifths)", "Lead 8 (bass+lead)",
    "Pad 1 (new age)", "Pad 2 (warm)", "Pad 3 (polysynth)", "Pad 4 (choir)",
    "Pad 5 (bowed)", "Pad 6 (metallic)", "Pad 7 (halo)", "Pad 8 (sweep)",
    "FX 1 (rain)", "FX 2 (soundtrack)", "FX 3 (crystal)", "FX 4 (atmosphere)",
    "FX 5 (brightness)", "FX 6 (goblins)", "FX 7 (echoes)", "FX 8 (sci-fi)",
    "Sitar", "Banjo", "Shamisen", "Koto",
    "Kalimba", "Bagpipe", "Fiddle", "Shanai",
    "Tinkle Bell", "Agogo", "Steel Drums", "Woodblock",
    "Taiko Drum", "Melodic Tom", "Synth Drum", "Reverse Cymbal",
    "Guitar Fret Noise", "Breath Noise", "Seashore", "Bird Tweet",
    "Telephone Ring", "Helicopter", "Applause", "Gunshot",
};

// GetControllerName searches this table from the top. The entries are not in numeric order. The
// {255, nullptr} entry ends the search, so it must stay last, and 255 can never be looked up as a
// controller here.
const CONTROLLER_NAME ControllerNames[] = {
    {0, "BANK SELECT MSB"},
    {32, "BANK SELECT LSB"},
    {1, "MODULATION"},
    {5, "PORTAMENTO TIME"},
    {6, "DATA ENTRY MSB"},
    {38, "DATA ENTRY LSB"},
    {7, "MAIN VOLUME"},
    {10, "PAN POT"},
    {11, "EXPRESSION"},
    {64, "SUSTAIN"},
    {65, "PORTAMENTO"},
    {66, "SOSTENUTO"},
    {67, "SOFT PEDAL"},
    {71, "HARMONIC CONTENT"},
    {72, "RELEASE TIME"},
    {73, "ATTACK TIME"},
    {74, "BRIGHTNESS"},
    {84, "PORTAMENTO CONTROL"},
    {91, "REVERB SEND LEVEL"},
    {93, "CHORUS SEND LEVEL"},
    {94, "VARIATION SEND LEVEL"},
    {96, "DATA INCREMENT"},
    {97, "DATA DECREMENT"},
    {98, "NRPN LSB"},
    {99, "NRPN MSB"},
    {100, "RPN LSB"},
    {101, "RPN MSB"},
    {120, "ALL SOUNDS OFF"},
    {121, "RESET ALL CONTROLLERS"},
    {123, "ALL NOTES OFF"},
    {124, "OMNI OFF"},
    {125, "OMNI ON"},
    {126, "MONO"},
    {127, "POLY"},
    {255, nullptr},
};

MIDI_CONTROLLERS::MIDI_CONTROLLERS() = default;

MIDI_CONTROLLERS::~MIDI_CONTROLLERS()
{
    Unload();
}

bool MIDI_CONTROLLERS::Load()
{
    // The file is searched for before Unload, so a Load that finds nothing leaves the names
    // already loaded in place.
    std::string path = FindDataFile(kFileName);
    if (path.empty())
        return false;
    Unload();
    ini_ = std::make_unique<TFastIniFile>(path);
    return true;
}

void MIDI_CONTROLLERS::Unload()
{
    // Marked unmodified before the reset, so dropping the file does not treat it as changed.
    if (ini_)
        ini_->Modified = false;  // only ever read
    ini_.reset();
}

std::string MIDI_CONTROLLERS::GetName(int number) const
{
    if (!ini_)
        return {};
    // The key is the number in decimal; for example, controller 7 reads key "7". A missing key
    // gives the empty default.
    return ini_->ReadString(kSection, std::to_string(number), "");
}

std::string GetControllerName(int number)
{
    // An empty result covers both cases: no file loaded, and the number not in the file. An empty
    // value in the file falls through the same way.
    std::string name = MidiControllers.GetName(number);
    if (!name.empty())
        return name;
    for (const CONTROLLER_NAME* entry = ControllerNames; entry->Number != 255; ++entry)
        if (entry->Number == number)
            return entry->Name;
    // A number found in neither place comes back as digits; for example, 3 gives "3".
    return std::to_string(number);
}
