#pragma once
// Finding the program's data files: a copy in the data folder (the user's own,
// possibly edited) wins over the one shipped in the program's folder.
#include <string>

// Full path of the file in DataFolder, else in the program's folder, else
// empty. A name differing only in letter case is accepted, so files copied
// from systems that ignore case are still found. Creates and opens nothing.
std::string FindDataFile(const std::string& fileName);

// Full path of the file in the folder (ending with "/"), the exact name first,
// then a name equal to it with ASCII letter case ignored; empty when absent.
std::string FindFileInFolder(const std::string& folder, const std::string& fileName);
