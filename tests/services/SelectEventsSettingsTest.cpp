// The Select Events filter in section "Select" of the settings.
#include "TestPaths.h"
#include "services/FastIni.h"
#include "services/Func.h"
#include "services/SelectEventsSettings.h"

#include <gtest/gtest.h>

namespace {

struct SelectSettingsScope {
    testpaths::TempDir dir;
    std::string oldFolder = DataFolder;
    SelectSettingsScope() { DataFolder = dir.folderText(); }
    ~SelectSettingsScope()
    {
        CloseSettings();
        DataFolder = oldFolder;
        SelectEventsFilter = SELECT_EVENTS_FILTER{};
    }
};

}  // namespace

TEST(SelectEventsSettings, TheNineKeysReadBackAsWritten)
{
    SelectSettingsScope scope;
    OpenSettings("Brevanto.ini");
    SELECT_EVENTS_FILTER chosen;
    chosen.Unselect = true;
    chosen.SelectChan = 16;
    chosen.AnyChan = false;
    chosen.EventType = 23;
    chosen.Data1L = 7;
    chosen.Data1H = 8;
    chosen.Data2L = 9;
    chosen.Data2H = 200;
    chosen.DataInHex = true;
    SelectEventsFilter = chosen;
    SaveSelectEventsFilter();
    CloseSettings();

    const std::string text = testpaths::readText(scope.dir / "Brevanto.ini");
    EXPECT_EQ(text, "[Select]\r\nUnselect=1\r\nSelectChan=16\r\nAnyChan=0\r\nEventType=23\r\nData1L=7\r\n"
                    "Data1H=8\r\nData2L=9\r\nData2H=200\r\nDataInHex=1\r\n");
    SelectEventsFilter = SELECT_EVENTS_FILTER{};
    OpenSettings("Brevanto.ini");
    LoadSelectEventsFilter();
    EXPECT_EQ(SelectEventsFilter, chosen);
}

TEST(SelectEventsSettings, MissingOrUnusableValuesGiveTheDefaults)
{
    SelectSettingsScope scope;
    testpaths::writeText(scope.dir / "Brevanto.ini",
                         "[Select]\r\nEventType=24\r\nSelectChan=0\r\nData1H=300\r\nData2L=-1\r\n");
    OpenSettings("Brevanto.ini");
    LoadSelectEventsFilter();
    // A bound beyond 0..255 is not cut to a byte: the default stands.
    EXPECT_EQ(SelectEventsFilter, SELECT_EVENTS_FILTER{});
}
