// The NTT conversion table in the settings file.
#include <gtest/gtest.h>

#include <algorithm>

#include "TestPaths.h"
#include "model/Conv.h"
#include "services/FastIni.h"
#include "services/Func.h"
#include "services/NttSettings.h"

namespace {

struct SettingsScope {
    testpaths::TempDir dir;
    std::string oldFolder = DataFolder;
    SettingsScope() { DataFolder = dir.folderText(); }
    ~SettingsScope()
    {
        CloseSettings();
        DataFolder = oldFolder;
        std::copy(DefaultNttTable, DefaultNttTable + kNttTableSize, NttTable);
    }
};

}  // namespace

TEST(NttSettings, MissingKeysTakeTheBuiltInEntries)
{
    SettingsScope scope;
    testpaths::writeText(scope.dir / "Brevanto.ini", "[NttConversion]\r\n3=5\r\n");
    OpenSettings("Brevanto.ini");
    LoadNttConversion();
    EXPECT_EQ(NttToSFF1(3), kSff1HarMin);  // Mel min now becomes Har min
    for (int i = 0; i < kNttTableSize; ++i) {
        if (i != 3) {
            EXPECT_EQ(NttTable[i], DefaultNttTable[i]) << i;
        }
    }
}

TEST(NttSettings, SavedTableIsLoadedAgain)
{
    SettingsScope scope;
    OpenSettings("Brevanto.ini");
    NttTable[9] = kSff1Chord;
    NttTable[10] = kSff1Melody;
    SaveNttConversion();
    EXPECT_EQ(SettingsIni->ReadString("NttConversion", "10", ""), "1");
    CloseSettings();

    std::copy(DefaultNttTable, DefaultNttTable + kNttTableSize, NttTable);
    OpenSettings("Brevanto.ini");
    LoadNttConversion();
    EXPECT_EQ(NttTable[9], kSff1Chord);
    EXPECT_EQ(NttTable[10], kSff1Melody);
    EXPECT_EQ(NttTable[4], DefaultNttTable[4]);
}
