// The data files the program ships beside its binary.
#include "DataFolders.h"
#include "services/FastIni.h"
#include "services/XgEffect.h"
#include "services/XgParam.h"
#include "services/XgTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <vector>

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

namespace {

// The effect definition files the program ships: every "xg*.ini" that reads
// as an effect.
std::vector<std::filesystem::path> ShippedEffectFiles()
{
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(testpaths::dataDir())) {
        XGEFFECT effect;
        if (entry.path().filename().string().rfind("xg", 0) == 0 && effect.LoadFromFile(entry.path().string()))
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Where XG parameter k of a type sits in the block at the effect's base
// address: parameters 1 to 10 and 11 to 16 lie in two runs (the variation
// block carries 1 to 10 in two bytes each); the insertion blocks repeat 1 to
// 10 in two bytes from L 30 on, numbered 20 + k. 0 when k names none.
uint32_t XgParamAddress(const XGEFFECT& effect, int k)
{
    const uint8_t h = effect.H, m = effect.M, l = effect.L;
    const bool variation = h == 0x02 && m == 0x01 && l == 0x40;
    const bool insertion = h == 0x03;
    int at = -1;
    if (k >= 1 && k <= 10)
        at = variation ? 0x42 + 2 * (k - 1) : l + 2 + (k - 1);
    else if (k >= 11 && k <= 16)
        at = variation ? 0x70 + (k - 11) : insertion ? 0x20 + (k - 11) : l + 0x10 + (k - 11);
    else if (insertion && k >= 21 && k <= 30)
        at = 0x30 + 2 * (k - 21);
    return at < 0 ? 0 : PackXgAddress(h, m, uint8_t(at));
}

}  // namespace

// The defaults viewer, the CSV layouts of defaults and "Auto XG address" count
// a type's parameters "Par 1" to "Par 16" as the XG parameter numbers: each
// parameter of a shipped type carries the number of the XG parameter at its
// address, and no two parameters of a type share one.
TEST(ShippedData, EffectParametersCarryTheirXgParameterNumbers)
{
    const auto files = ShippedEffectFiles();
    ASSERT_EQ(files.size(), 7u);
    int checked = 0;
    for (const auto& path : files) {
        XGEFFECT effect;
        ASSERT_TRUE(effect.LoadFromFile(path.string()));
        for (int t = 0; t < effect.Types.Count(); ++t) {
            const XGEFFECT_TYPE& type = *effect.Types.Get(t);
            std::set<int> numbers;
            for (int p = 0; p < type.Params.Count(); ++p) {
                const TYPE_PARAM& param = *type.Params.Get(p);
                const std::string where = path.filename().string() + " " + type.Name + "." + param.Name;
                EXPECT_TRUE(numbers.insert(param.Number).second) << where << " shares number " << param.Number;
                const uint32_t address = XgParamAddress(effect, param.Number);
                EXPECT_NE(address, 0u) << where << " has number " << param.Number;
                EXPECT_EQ(param.PackedAddress(), address) << where << " number " << param.Number;
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 1000);

    // Spot checks from the XG parameter lists.
    XGEFFECT reverb;
    ASSERT_TRUE(reverb.LoadFromFile((testpaths::dataDir() / "xgreverb.ini").string()));
    const XGEFFECT_TYPE* hall1 = reverb.Types.Get(reverb.FindTypeIndex(0x01, 0x00));
    ASSERT_NE(hall1, nullptr);
    EXPECT_EQ(hall1->Name, "HALL 1");
    const struct {
        int number;
        const char* name;
    } hall[] = {{1, "Reverb Time"}, {2, "Diffusion"}, {3, "Initial Delay"}, {10, "Dry/Wet"}, {11, "Rev Delay"}};
    for (const auto& h : hall) {
        const TYPE_PARAM* param = hall1->Params.FindByNumber(h.number);
        ASSERT_NE(param, nullptr) << h.number;
        EXPECT_EQ(param->Name, h.name);
    }
    EXPECT_EQ(hall1->Params.FindByNumber(0), nullptr);
    XGEFFECT chorus;
    ASSERT_TRUE(chorus.LoadFromFile((testpaths::dataDir() / "xgchorus.ini").string()));
    const XGEFFECT_TYPE* chorus1 = chorus.Types.Get(chorus.FindTypeIndex(0x41, 0x00));
    ASSERT_NE(chorus1, nullptr);
    ASSERT_NE(chorus1->Params.FindByNumber(1), nullptr);
    EXPECT_EQ(chorus1->Params.FindByNumber(1)->Name, "LFO Frequency");
}
