#pragma once
// A small style made by the program itself, so a first start has something
// to show and play: two bars of drums, bass and chords in Main A and Main B
// of an SFF2 style with its CASM.
#include <cstdint>
#include <string>
#include <vector>

// The whole style file as bytes.
std::vector<uint8_t> BuildDemoStyle();
// Writes it (through a temporary file); false when that failed.
bool WriteDemoStyle(const std::string& path);
