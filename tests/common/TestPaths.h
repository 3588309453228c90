#pragma once
// Where tests find their inputs, and a scratch folder that cleans up after itself.
#include <filesystem>
#include <string>
#include <vector>

namespace testpaths {

// The folder of real style files beside the project; empty when absent.
std::filesystem::path stylesDir();
// Every style file in stylesDir(), sorted by name (none when the folder is absent).
std::vector<std::filesystem::path> styleFiles();
// Folder of small fixtures that live beside the tests.
std::filesystem::path fixturesDir();
// The data/ folder the program ships.
std::filesystem::path dataDir();

std::vector<unsigned char> readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, const std::vector<unsigned char>& bytes);
void writeText(const std::filesystem::path& path, const std::string& text);
std::string readText(const std::filesystem::path& path);

// A fresh folder under the system's temp folder, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
    // The folder as a text ending in "/", as the program's folder texts do.
    std::string folderText() const { return path_.string() + "/"; }

private:
    std::filesystem::path path_;
};

}  // namespace testpaths

// Skips the current test when the real style files are not there.
#define REQUIRE_STYLES()                                                         \
    do {                                                                         \
        if (testpaths::styleFiles().empty())                                     \
            GTEST_SKIP() << "real style files not found beside the project";     \
    } while (0)
