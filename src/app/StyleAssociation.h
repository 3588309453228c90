#pragma once
// Associating a style file type with this program for the current user: the
// program's icon is saved in the data folder, the mime package and desktop
// entry are written, and the desktop's mime cache is refreshed.
#include <string>

// The icon file the association names: "brevanto.png" in the data folder.
std::string AssociationIconPath();
// The program file the association runs: the running program's path with
// links and "." or ".." steps resolved.
std::string AssociationProgramPath();
// True when the association of the extension (".sty", ...) was written;
// failedFile, when given, receives the file that could not be written.
bool AssociateStyleExtension(const std::string& extension, std::string* failedFile = nullptr);
