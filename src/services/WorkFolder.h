#pragma once
// The working folder of one running copy of the program. The files a style
// is opened into and saved from ("#casm.csm", "#casmadd.dat", the hex dump,
// the parts handed to other programs) belong to the copy that made them, so
// two copies sharing a data folder never read each other's style. Each copy
// has a folder of its own under "#work/" in the data folder, named for its
// process and held by a lock on a file in it; the lock goes with the
// process, so the folders of copies that ended without removing theirs
// (a crash, a kill) are told apart from live ones and cleared at the next
// start. Settings and the row clipboard stay in the data folder itself.
#include <functional>
#include <string>

// The folder of this copy's working files, ending with "/"; empty until
// settled, and then the data folder stands in for it.
extern std::string WorkFolder;

// The folder under the data folder that holds the copies' working folders.
extern const char* const WorkFoldersName;  // "#work"

// Clears the working folders of copies that no longer run, then makes and
// locks one for this copy under DataFolder + "#work/", named for the
// process id (with "-1", "-2"... after it when a live copy holds that name,
// as one in another process namespace may). A folder of this copy settled
// before is released first. False when the folder cannot be made or locked:
// WorkFolder then names it all the same, so the working files fail to write
// and say why rather than falling back to files another copy may share;
// reason, when given, receives the system's text.
bool SettleWorkFolder(std::string* reason = nullptr);

// Removes this copy's working folder with its files and lets the lock go;
// WorkFolder is empty again. Nothing happens when none was settled.
void ReleaseWorkFolder();

// WorkFolder + fileName (the data folder's file while none is settled).
std::string WorkFilePath(const std::string& fileName);

// Removes the working folders under dataFolder + "#work/" whose lock no
// process holds; the number removed. Live copies' folders stay.
int ClearDeadWorkFolders(const std::string& dataFolder);

// A working file counts as the open style's only while it is held: the
// program holds it once it has written the style's data into it, and lets
// it go when that data is dropped or could not be written. A file that is
// merely there may be another style's: in a folder that cannot be written
// neither a new copy nor the removal of the old one succeeds, and the old
// style's file stays. Every reader that would put a working file into the
// open style (a save, an export, a conversion) asks WorkFileHeld. Settling
// or releasing the working folder lets every file go.
void HoldWorkFile(const std::string& fileName);
bool WorkFileHeld(const std::string& fileName);

// The working file let go, then removed; true when no file of that name is
// left (the caller may then rely on it being gone).
bool RemoveWorkFile(const std::string& fileName);

// Lets tests make the removal of working files fail, as it does in a folder
// that cannot be written (where root still could); the function gets the
// file's path and answers whether it was removed. Null: the system's.
void SetWorkFileRemoval(std::function<bool(const std::string& path)> removal);
