#include "services/ReleaseNotes.h"

#include <tuple>

namespace {

// Version lines are read from this many characters.
constexpr size_t kVersionLineChars = 63;

bool IsContinuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Characters, not bytes: the notes may be UTF-8.
size_t CharCount(const std::string& line)
{
    size_t count = 0;
    for (char c : line)
        if (!IsContinuationByte(c))
            ++count;
    return count;
}

// The byte offset where character number `chars` (0-based) begins; the
// line's size when it has fewer characters.
size_t CharOffset(const std::string& line, size_t chars)
{
    size_t offset = 0;
    for (; chars > 0 && offset < line.size(); --chars) {
        ++offset;
        while (offset < line.size() && IsContinuationByte(line[offset]))
            ++offset;
    }
    return offset;
}

std::string DropChars(const std::string& line, size_t chars)
{
    return line.substr(CharOffset(line, chars));
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The decimal digits at pos, modulo 65536 like the 16-bit numbers they fill.
int NumberAt(const std::string& text, size_t pos)
{
    unsigned value = 0;
    for (; pos < text.size() && IsDigit(text[pos]); ++pos)
        value = (value * 10 + unsigned(text[pos] - '0')) % 65536;
    return int(value);
}

std::string TrimBlanks(const std::string& text)
{
    const size_t begin = text.find_first_not_of(' ');
    if (begin == std::string::npos)
        return {};
    return text.substr(begin, text.find_last_not_of(' ') - begin + 1);
}

// Reads "major.minor.release.build ... (date)"; false when a dot is missing.
bool ParseVersionLine(const std::string& line, RELEASE_VERSION& out)
{
    const std::string text = line.substr(0, CharOffset(line, kVersionLineChars));
    size_t dots[3];
    size_t from = 0;
    for (size_t& dot : dots) {
        dot = text.find('.', from);
        if (dot == std::string::npos)
            return false;
        from = dot + 1;
    }
    out.Version = {NumberAt(text, 0), NumberAt(text, dots[0] + 1), NumberAt(text, dots[1] + 1),
                   NumberAt(text, dots[2] + 1)};
    const size_t open = text.find('(', dots[2]);
    out.Date = open == std::string::npos ? std::string() : TrimBlanks(text.substr(open));
    return true;
}

// The icons of the markers both trees share; the others differ per tree.
int MarkerIcon(char marker, int otherIcon)
{
    switch (marker) {
    case '+': return 1;
    case '*': return 2;
    case '-': return 3;
    case '%': return 5;
    case '&': return 6;
    default: return otherIcon;
    }
}

bool StartsPart(const std::string& line, char mark)
{
    return !line.empty() && line[0] == mark;
}

}  // namespace

std::vector<std::string> SplitReleaseNotes(const std::string& text)
{
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(std::move(line));
            line.clear();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else if (c == '\t') {
            line += "    ";
        } else {
            line += c;
        }
    }
    if (!line.empty())
        lines.push_back(std::move(line));
    return lines;
}

bool IsNewerVersion(const ProgramVersion& candidate, const ProgramVersion& installed)
{
    const auto major = [](const ProgramVersion& v) { return std::tie(v.Major, v.Minor); };
    const auto minor = [](const ProgramVersion& v) { return std::tie(v.Release, v.Build); };
    if (major(candidate) != major(installed))
        return major(candidate) > major(installed);
    return minor(candidate) > minor(installed);
}

std::string VersionText(const ProgramVersion& version)
{
    return std::to_string(version.Major) + "." + std::to_string(version.Minor) + "." +
           std::to_string(version.Release) + "." + std::to_string(version.Build);
}

std::vector<RELEASE_VERSION> ParseReleaseVersions(const std::vector<std::string>& lines,
                                                  const ProgramVersion& installed)
{
    std::vector<RELEASE_VERSION> versions;
    for (const std::string& line : lines) {
        if (line.empty())
            continue;
        if (StartsPart(line, '#') || StartsPart(line, '$'))
            break;
        if (CharCount(line) == 1)
            continue;
        if (IsDigit(line[0])) {
            RELEASE_VERSION version;
            if (!ParseVersionLine(line, version) || !IsNewerVersion(version.Version, installed))
                break;
            versions.push_back(std::move(version));
        } else if (!versions.empty()) {
            versions.back().Changes.push_back({MarkerIcon(line[0], 4), DropChars(line, 2)});
        }
    }
    return versions;
}

std::vector<RELEASE_ENTRY> ParsePlans(const std::vector<std::string>& lines)
{
    std::vector<RELEASE_ENTRY> plans;
    bool inPlans = false;
    for (const std::string& line : lines) {
        if (line.empty())
            continue;
        if (StartsPart(line, '$'))
            break;
        if (StartsPart(line, '#')) {
            inPlans = true;
            continue;
        }
        if (!inPlans || CharCount(line) == 1)
            continue;
        plans.push_back({line[0] == '@' ? 4 : MarkerIcon(line[0], 0), DropChars(line, 1)});
    }
    return plans;
}

std::vector<std::string> ParseAuthorNote(const std::vector<std::string>& lines, bool& found)
{
    std::vector<std::string> note;
    found = false;
    for (const std::string& line : lines) {
        if (line.empty())
            continue;
        if (StartsPart(line, '$')) {
            found = true;
            note.clear();
        } else if (found && CharCount(line) >= 2) {
            note.push_back(line);
        }
    }
    return note;
}
