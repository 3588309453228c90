#pragma once
// The 16 General MIDI instrument families, by program / 8.
extern const char* const GmGroupNames[16];
