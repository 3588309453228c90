#include "services/Func.h"

#include "services/FastIni.h"
#include "services/File.h"

#include "TestPaths.h"

#include <cstdlib>
#include <gtest/gtest.h>

using testpaths::TempDir;

namespace {

// Points the desktop's data location at a scratch folder for one test.
class DataHome {
public:
    explicit DataHome(const std::string& folder)
    {
        const char* old = std::getenv("XDG_DATA_HOME");
        saved_ = old ? old : "";
        had_ = old != nullptr;
        setenv("XDG_DATA_HOME", folder.c_str(), 1);
    }
    ~DataHome()
    {
        if (had_)
            setenv("XDG_DATA_HOME", saved_.c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
    }

private:
    std::string saved_;
    bool had_ = false;
};

}  // namespace

TEST(Func, DataFolderFromPathOption)
{
    TempDir dir;
    DataHome home((dir / "xdg").string());

    SettleDataFolder({"-PATHX", dir.path().string()});
    EXPECT_EQ(DataFolder, dir.folderText());

    SettleDataFolder({"-path", "App"});
    EXPECT_EQ(DataFolder, GetExeFolder());

    // A folder that does not exist is never created; the default is used.
    SettleDataFolder({"-path", (dir / "missing").string()});
    EXPECT_FALSE(FolderExists((dir / "missing").string()));
    EXPECT_EQ(DataFolder, (dir / "xdg" / "Brevanto").string() + "/");
    EXPECT_TRUE(FolderExists(DataFolder));

    SettleDataFolder({"style.sty"});
    EXPECT_EQ(DataFolder, (dir / "xdg" / "Brevanto").string() + "/");
    DataFolder.clear();
}

TEST(Func, SettingsOpenAndClose)
{
    TempDir dir;
    DataFolder = dir.folderText();
    OpenSettings("Brevanto.ini");
    ASSERT_NE(SettingsIni, nullptr);
    EXPECT_TRUE(FileExists(DataFilePath("Brevanto.ini")));
    SettingsIni->WriteInteger("Main", "Width", 640);
    CloseSettings();
    EXPECT_EQ(SettingsIni, nullptr);
    EXPECT_EQ(testpaths::readText(dir / "Brevanto.ini"), "[Main]\r\nWidth=640\r\n");
    DataFolder.clear();
}

TEST(Func, NumberHelpers)
{
    EXPECT_EQ(TextToInt(" 42abc"), 42);
    EXPECT_EQ(TextToInt("-7"), -7);
    EXPECT_EQ(TextToInt("x1"), 0);
    EXPECT_EQ(TextToInt(""), 0);
    EXPECT_EQ(IntToText(-15), "-15");
    EXPECT_EQ(SwapLong(0x06000000u), 0x00000006u);
    uint8_t bytes[4];
    WriteLongBE(bytes, 0x01020304u);
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[3], 4);
    EXPECT_EQ(ReadLongBE(bytes), 0x01020304u);
}
