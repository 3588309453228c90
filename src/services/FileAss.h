#pragma once
// Associates the style file types with the program for the current user, the
// desktop's way: a shared-mime-info package naming the types and a .desktop
// entry that opens them with the program, both under $XDG_DATA_HOME
// (~/.local/share when unset).
#include <string>

// The mime type the style files get, and the files written.
extern const char* const StyleMimeType;        // "application/x-yamaha-sff"
extern const char* const StyleMimePackage;     // "mime/packages/brevanto-sff.xml"
extern const char* const StyleDesktopEntry;    // "applications/brevanto.desktop"

// The per-user data folder of the desktop, ending with "/".
std::string XdgDataHome();

// Adds the extension (".sty", ...) to the style mime type and writes the
// .desktop entry whose Exec line runs programPath (quoted) on the file; icon
// is an icon file or name, left out when empty. Types registered before stay.
// False when the extension is not a plain ".name" or a file cannot be written
// (what was written before the failure stays); failedFile, when given, then
// receives the file that could not be written (empty for a refused extension).
bool RegisterFileAssociation(const std::string& programPath, const std::string& icon,
                             const std::string& extension, std::string* failedFile = nullptr);

// The program path as one quoted argument of a desktop Exec line.
std::string DesktopExecQuote(const std::string& path);
