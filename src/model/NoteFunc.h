#pragma once
// Names of MIDI notes as every window shows them: note 60 is "C3".
#include <string>

// The 12 note letters of an octave, C first.
extern const char* const NoteNames[12];

// Letter, optional "#" and octave note / 12 - 2, padded with a blank to 3
// characters ("C3 "); notes above 127 as the plain number.
std::string NoteName(unsigned note);
// The note a name stands for: letter (any case), optional "#", octave -2..8;
// at most 127; 0 for a text that names no note.
int NoteFromName(const std::string& text);
