#pragma once
// The release notes of the maker's web server: which versions are newer than
// the installed one, what changed in them, the plans and the author's note.
// Plain text work on decoded lines; fetching them is the window's business.
#include "services/Func.h"

#include <string>
#include <vector>

// The notes' text (UTF-8) with every tab as four blanks, split into lines at
// CR LF, LF or CR.
std::vector<std::string> SplitReleaseNotes(const std::string& text);

// True when candidate is newer than installed: (major, minor) greater, or
// equal while (release, build) is greater.
bool IsNewerVersion(const ProgramVersion& candidate, const ProgramVersion& installed);
// The four numbers joined by ".".
std::string VersionText(const ProgramVersion& version);

// One line of the trees: its icon (0 information, 1 check mark, 2 vote,
// 3 beetle, 4 warning, 5 information of the second style, 6 tag) and text.
struct RELEASE_ENTRY {
    int Icon = 0;
    std::string Text;
};

struct RELEASE_VERSION {
    ProgramVersion Version{};
    std::string Date;  // from the "(" after the version on, trimmed; empty without one
    std::vector<RELEASE_ENTRY> Changes;
};

// The versions newer than installed, newest first as the notes list them;
// the list ends at the first version that is not newer, at a version line
// with fewer than three dots and at the first "#" or "$" line.
std::vector<RELEASE_VERSION> ParseReleaseVersions(const std::vector<std::string>& lines,
                                                  const ProgramVersion& installed);
// The entries of the plans part: after the first "#" line, up to a "$" line.
std::vector<RELEASE_ENTRY> ParsePlans(const std::vector<std::string>& lines);
// The author's note: the lines of two characters or more after a "$" line.
// found tells whether there was a "$" line at all.
std::vector<std::string> ParseAuthorNote(const std::vector<std::string>& lines, bool& found);
