#pragma once
// Turning a catalogue template into the text of a message to insert: each
// placeholder gets the value the user chose, at its first place only.
#include <string>

struct TSysExChoices {
    int Device = 0;      // 0..15
    int Channel = 0;     // 0..15 ("Chan 1" is 0)
    int Note = 0;        // 0..127
    int PanelPart = 0;   // 0..3
    int Controller = 0;  // the controller number; only its low 7 bits count
};

// The template text ("43,1v,4C,...") with "v", "m", "nn", "pp" and "rr"
// (letter case ignored) each replaced once, where first found.
std::string FillSysExPlaceholders(const std::string& templateText, const TSysExChoices& choices);
