// The per-user association of the style file types: a mime package and a
// desktop entry under $XDG_DATA_HOME.
#include "services/FileAss.h"

#include "TestPaths.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

using testpaths::readText;
using testpaths::TempDir;

namespace {

class FileAssTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* old = std::getenv("XDG_DATA_HOME");
        hadOld_ = old != nullptr;
        if (old)
            old_ = old;
        setenv("XDG_DATA_HOME", (temp / "share").c_str(), 1);
    }
    void TearDown() override
    {
        if (hadOld_)
            setenv("XDG_DATA_HOME", old_.c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
    }
    TempDir temp;

private:
    bool hadOld_ = false;
    std::string old_;
};

}  // namespace

TEST_F(FileAssTest, WritesMimePackageAndDesktopEntryWithTheProgramQuoted)
{
    ASSERT_TRUE(RegisterFileAssociation("/opt/My Apps/brevanto", "", ".sty"));
    ASSERT_TRUE(RegisterFileAssociation("/opt/My Apps/brevanto", "/opt/My Apps/brevanto.png", ".PRS"));

    std::string package = readText(temp / "share" / "mime" / "packages" / "brevanto-sff.xml");
    EXPECT_NE(package.find("<mime-type type=\"application/x-yamaha-sff\">"), std::string::npos);
    EXPECT_NE(package.find("<comment>Yamaha SFF file</comment>"), std::string::npos);
    EXPECT_NE(package.find("<glob pattern=\"*.sty\"/>"), std::string::npos) << "earlier types stay";
    EXPECT_NE(package.find("<glob pattern=\"*.prs\"/>"), std::string::npos);

    std::string entry = readText(temp / "share" / "applications" / "brevanto.desktop");
    EXPECT_NE(entry.find("[Desktop Entry]\n"), std::string::npos);
    EXPECT_NE(entry.find("\nExec=\"/opt/My Apps/brevanto\" %f\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nIcon=/opt/My Apps/brevanto.png\n"), std::string::npos);
    EXPECT_NE(entry.find("\nMimeType=application/x-yamaha-sff;\n"), std::string::npos);
}

TEST_F(FileAssTest, ExecQuotingEscapesWhatTheDesktopWouldReadOtherwise)
{
    EXPECT_EQ(DesktopExecQuote("/a b/c"), "\"/a b/c\"");
    EXPECT_EQ(DesktopExecQuote("/a\"$`\\/100%"), "\"/a\\\"\\$\\`\\\\/100%%\"");
    ASSERT_TRUE(RegisterFileAssociation("/x\\y/brevanto", "", ".sty"));
    std::string entry = readText(temp / "share" / "applications" / "brevanto.desktop");
    // Quoting escapes the backslash once, the string value once more.
    EXPECT_NE(entry.find("Exec=\"/x\\\\\\\\y/brevanto\" %f"), std::string::npos) << entry;
}

TEST_F(FileAssTest, RefusesOddExtensionsAndReportsFailedWrites)
{
    EXPECT_FALSE(RegisterFileAssociation("/bin/brevanto", "", "sty"));
    EXPECT_FALSE(RegisterFileAssociation("/bin/brevanto", "", ".s\"ty"));
    EXPECT_FALSE(RegisterFileAssociation("/bin/brevanto", "", "."));
    EXPECT_FALSE(std::filesystem::exists(temp / "share"));

    testpaths::writeText(temp / "file", "not a folder");
    setenv("XDG_DATA_HOME", (temp / "file").c_str(), 1);
    EXPECT_FALSE(RegisterFileAssociation("/bin/brevanto", "", ".sty"));
}

TEST_F(FileAssTest, AFailedWriteNamesTheFileThatCouldNotBeWritten)
{
    std::string failed = "unchanged";
    EXPECT_FALSE(RegisterFileAssociation("/bin/brevanto", "", "sty", &failed));
    EXPECT_EQ(failed, "");

    // The package is written, the entry's folder is a file.
    std::filesystem::create_directories(temp / "share");
    testpaths::writeText(temp / "share" / "applications", "not a folder");
    EXPECT_FALSE(RegisterFileAssociation("/bin/brevanto", "", ".sty", &failed));
    EXPECT_EQ(failed, (temp / "share").string() + "/applications/brevanto.desktop");

    testpaths::writeText(temp / "file", "not a folder");
    setenv("XDG_DATA_HOME", (temp / "file").c_str(), 1);
    EXPECT_FALSE(RegisterFileAssociation("/bin/brevanto", "", ".sty", &failed));
    EXPECT_EQ(failed, (temp / "file").string() + "/mime/packages/brevanto-sff.xml");
}
