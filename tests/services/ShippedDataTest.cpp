// The data files the program ships beside its binary.
#include "DataFolders.h"
#include "services/FastIni.h"
#include "services/XgEffect.h"
#include "services/XgParam.h"
#include "services/XgTables.h"

#include <gtest/gtest.h>

#include <filesystem>

TEST(ShippedData, ValueTablesAreWholeAndNamedForParameters)
{
    ScratchDataFolders folders;
    std::filesystem::copy_file(testpaths::dataDir() / "xgtables.ini", folders.program / "xgtables.ini");
    ASSERT_TRUE(XgTables.Open());
    std::vector<std::string> names;
    XgTables.GetTableNames(names);
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        EXPECT_EQ(name.compare(0, 5, "TABLE"), 0) << name;
        EXPECT_GT(name.size(), 5u);
        EXPECT_FALSE(XgTables.GetHint(name).empty()) << name;
        EXPECT_GE(XgTables.FirstIndex(name), 0) << name;
    }
    struct Range {
        const char* table;
        int first, last;
        const char* lastText;
    } ranges[] = {
        {"TABLE_LFO_FREQ", 0, 127, "39.7"},   {"TABLE_MOD_DELAY", 0, 127, "50.0"},
        {"TABLE_EQ_FREQ", 0, 60, "Thru"},     {"TABLE_REVERB_TIME", 0, 69, "30.0"},
        {"TABLE_DELAY_200", 0, 127, "200.0"}, {"TABLE_ROOM_SIZE", 0, 44, "7.0"},
        {"TABLE_DELAY_400", 0, 127, "400.0"}, {"TABLE_COMP_ATTACK", 0, 19, "40"},
        {"TABLE_COMP_RELEASE", 0, 15, "680"}, {"TABLE_COMP_RATIO", 0, 7, "20.0:1"},
        {"TABLE_REVERB_DIM", 0, 104, "30.2"}, {"TABLE_DRY_WET", 1, 127, "D<W63"},
        {"TABLE_NOTE", 0, 127, "G8"},
    };
    for (const Range& r : ranges) {
        EXPECT_EQ(XgTables.FirstIndex(r.table), r.first) << r.table;
        EXPECT_EQ(XgTables.LastIndex(r.table), r.last) << r.table;
        EXPECT_EQ(XgTables.GetValueText(r.table, std::to_string(r.last)), r.lastText) << r.table;
    }
    EXPECT_EQ(XgTables.GetValueText("TABLE_EQ_FREQ", "13"), "90 Hz");
    EXPECT_EQ(XgTables.GetValueText("TABLE_EQ_FREQ", "34"), "1.0 kHz");
    TYPE_PARAM reverbTime;
    ASSERT_TRUE(reverbTime.Parse("02 01 02;Reverb Time;TABLE_REVERB_TIME;;0;69;18;0;1;1;0;"));
    EXPECT_EQ(reverbTime.ValueText(18), "2.1 s");
    TYPE_PARAM dryWet;
    ASSERT_TRUE(dryWet.Parse("02 01 0B;Dry/Wet;TABLE_DRY_WET;;1;127;40;0;1;1;9;"));
    EXPECT_EQ(dryWet.ValueText(40), "D24>W");
    EXPECT_EQ(dryWet.ValueText(64), "D=W");
    XgTables.Close();
}

TEST(ShippedData, ControllerNamesBeginWithTheirNumber)
{
    TFastIniFile ini((testpaths::dataDir() / "Control.ini").string());
    for (int n = 0; n < 128; ++n) {
        std::string name = ini.ReadString("Controllers", std::to_string(n), "");
        ASSERT_FALSE(name.empty()) << n;
        EXPECT_EQ(IniTextToInt(name), n) << name;
        EXPECT_EQ(name.compare(0, std::to_string(n).size() + 1, std::to_string(n) + " "), 0) << name;
    }
    EXPECT_EQ(ini.ReadString("Controllers", "7", ""), "7 Main Volume");
    EXPECT_FALSE(ini.Modified);
}

// The frequency table carries "Hz" or "kHz" in each entry, and "Thru" at both
// ends; a parameter on it that added a unit of its own would read "90 Hz Hz".
TEST(ShippedData, FrequencyParametersShowTheTableTextAlone)
{
    ScratchDataFolders folders;
    std::filesystem::copy_file(testpaths::dataDir() / "xgtables.ini", folders.program / "xgtables.ini");
    ASSERT_TRUE(XgTables.Open());
    int checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(testpaths::dataDir())) {
        XGEFFECT effect;
        if (entry.path().filename().string().rfind("xg", 0) != 0 || !effect.LoadFromFile(entry.path().string()))
            continue;
        for (int t = 0; t < effect.Types.Count(); ++t) {
            const TYPE_PARAM_LIST& params = effect.Types.Get(t)->Params;
            for (int p = 0; p < params.Count(); ++p) {
                const TYPE_PARAM* param = params.Get(p);
                if (param->DataKind != "TABLE_EQ_FREQ")
                    continue;
                ++checked;
                EXPECT_EQ(param->Unit, "") << entry.path().filename() << " " << param->Name;
            }
        }
    }
    EXPECT_GT(checked, 0);
    TYPE_PARAM hpf;
    ASSERT_TRUE(hpf.Parse("02 01 05;HPF Cutoff;TABLE_EQ_FREQ;;0;52;13;0;1;1;3;"));
    EXPECT_EQ(hpf.ValueText(13), "90 Hz");
    EXPECT_EQ(hpf.ValueText(0), "Thru");
    EXPECT_EQ(hpf.ValueText(60), "Thru");
    EXPECT_EQ(hpf.ValueText(34), "1.0 kHz");
    XgTables.Close();

    TFastIniFile controls((testpaths::dataDir() / "Control.ini").string());
    EXPECT_EQ(controls.ReadString("Controllers", "88", ""), "88 High Resolution Velocity Prefix");
}
