#include "services/FileAss.h"

#include "services/File.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <vector>

const char* const StyleMimeType = "application/x-yamaha-sff";
const char* const StyleMimePackage = "mime/packages/brevanto-sff.xml";
const char* const StyleDesktopEntry = "applications/brevanto.desktop";

namespace {

bool IsPlainExtension(const std::string& extension)
{
    if (extension.size() < 2 || extension[0] != '.')
        return false;
    return std::all_of(extension.begin() + 1, extension.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
    });
}

std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string XmlEscape(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// The extensions our package names already: every glob pattern="*.ext".
std::set<std::string> RegisteredExtensions(const std::string& packagePath)
{
    std::set<std::string> extensions;
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(packagePath, bytes))
        return extensions;
    std::string text(bytes.begin(), bytes.end());
    const std::string marker = "<glob pattern=\"*";
    for (size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + 1)) {
        size_t start = at + marker.size();
        size_t end = text.find('"', start);
        if (end == std::string::npos)
            break;
        std::string extension = text.substr(start, end - start);
        if (IsPlainExtension(extension))
            extensions.insert(extension);
    }
    return extensions;
}

std::string MimePackageText(const std::set<std::string>& extensions)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                       "  <mime-type type=\"" + std::string(StyleMimeType) + "\">\n"
                       "    <comment>Yamaha SFF file</comment>\n";
    for (const std::string& extension : extensions)
        text += "    <glob pattern=\"*" + XmlEscape(extension) + "\"/>\n";
    text += "  </mime-type>\n</mime-info>\n";
    return text;
}

// A value of a desktop entry may not hold line breaks; backslashes are
// escaped once more because the value is itself an escaped string.
std::string DesktopValue(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n' || c == '\r')
            out += ' ';
        else
            out += c;
    }
    return out;
}

std::string DesktopEntryText(const std::string& programPath, const std::string& icon)
{
    std::string text = "[Desktop Entry]\n"
                       "Type=Application\n"
                       "Name=Brevanto\n"
                       "Comment=Yamaha SFF file\n"
                       "Exec=" + DesktopValue(DesktopExecQuote(programPath)) + " %f\n";
    if (!icon.empty())
        text += "Icon=" + DesktopValue(icon) + "\n";
    text += "MimeType=" + std::string(StyleMimeType) + ";\n"
            "Terminal=false\n"
            "NoDisplay=true\n";
    return text;
}

bool WriteTextFile(const std::string& path, const std::string& text)
{
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    return WriteFileReplacing(path, text.data(), text.size());
}

}  // namespace

std::string XdgDataHome()
{
    const char* xdg = std::getenv("XDG_DATA_HOME");
    std::string folder;
    if (xdg && *xdg == '/') {
        folder = xdg;
    } else {
        const char* home = std::getenv("HOME");
        folder = std::string(home ? home : "") + "/.local/share";
    }
    if (folder.back() != '/')
        folder += '/';
    return folder;
}

std::string DesktopExecQuote(const std::string& path)
{
    std::string out = "\"";
    for (char c : path) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            out += '\\';
        if (c == '%')
            out += '%';  // a literal percent sign is written twice
        out += c;
    }
    out += '"';
    return out;
}

bool RegisterFileAssociation(const std::string& programPath, const std::string& icon,
                             const std::string& extension, std::string* failedFile)
{
    auto fail = [failedFile](const std::string& path) {
        if (failedFile)
            *failedFile = path;
        return false;
    };
    if (!IsPlainExtension(extension) || programPath.empty())
        return fail("");
    std::string base = XdgDataHome();
    std::string packagePath = base + StyleMimePackage;
    std::set<std::string> extensions = RegisteredExtensions(packagePath);
    extensions.insert(Lower(extension));
    if (!WriteTextFile(packagePath, MimePackageText(extensions)))
        return fail(packagePath);
    std::string entryPath = base + StyleDesktopEntry;
    if (!WriteTextFile(entryPath, DesktopEntryText(programPath, icon)))
        return fail(entryPath);
    return true;
}
