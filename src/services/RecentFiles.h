#pragma once
// The list of the four most recently opened files, most recent first, empty
// entries last.
#include <array>
#include <string>

using RECENT_FILES = std::array<std::string*, 4>;

// Puts the name first. A new name pushes the others one place down (the
// fourth is dropped); a name already in the list changes places with the
// first entry, so the entries between them keep their places (A, B, C, D
// then B gives B, C, A, D). Names compare exactly, letter case included.
void PushRecentFile(const RECENT_FILES& files, const std::string& name);
