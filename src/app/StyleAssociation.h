#pragma once
// Associating a style file type with this program for the current user: the
// program's icon is saved in the data folder, the mime package and desktop
// entry are written, and the desktop's mime cache is refreshed.
#include <string>

// The icon file the association names: "brevanto.png" in the data folder.
std::string AssociationIconPath();
// True when the association of the extension (".sty", ...) was written.
bool AssociateStyleExtension(const std::string& extension);
