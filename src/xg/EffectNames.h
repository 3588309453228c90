#pragma once
// Naming rules of the effect definitions: the name a cloned effect type
// gets, and the names a new effect may have, whose definition file is
// "<name>.ini" in the data folder.
#include <string>

// The clone's name from the source type's last character: a name not ending
// in a digit gets "1" appended (Hall -> Hall1), a final 9 becomes "10"
// (Hall9 -> Hall10, Hall19 -> Hall110), another final digit counts up
// (Hall1 -> Hall2). An empty name gives "1".
std::string CloneTypeName(const std::string& name);

// A new effect's name (already trimmed) can be a file name in the data
// folder: not empty, no "/", "\", ".." and no control character, so its
// definition file never lands outside that folder.
bool IsSafeEffectName(const std::string& name);
