#include "DataFolders.h"
#include "services/FastIni.h"
#include "services/XgEffect.h"
#include "services/XgTables.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using testpaths::readFile;
using testpaths::readText;
using testpaths::writeText;

namespace {

// A block with two common parameters and types whose sections are given.
std::string EffectFile(const std::string& typeSections, const std::string& def = "DEF=0\r\n")
{
    return "[TYPE]\r\nADR=02 01 00\r\nNAME=REVERB\r\n" + def +
           "[COMMON]\r\n0=02 01 0C;Return;LSB;;0;127;64;0;1;1;16;\r\n"
           "1=02 01 0D;Pan;LSB;;1;127;64;-64;1;1;-1;\r\n" +
           typeSections;
}

std::string TypeSection(int n, const std::string& value, const std::string& name, const std::string& params = "")
{
    return "[" + std::to_string(n) + "]\r\nVALUE=" + value + "\r\nNAME=" + name + "\r\nHINT=\r\n" + params;
}

struct XgEffectTest : ::testing::Test {
    ScratchDataFolders folders;
    std::string Write(const std::string& name, const std::string& text)
    {
        writeText(folders.data / name, text);
        return (folders.data / name).string();
    }
};

}  // namespace

TEST(XgEffectType, ValueTextAndParsing)
{
    XGEFFECT_TYPE type;
    type.Value = 0x0100;
    EXPECT_EQ(type.ValueText(), "0100");
    type.Value = 0x4A08;
    EXPECT_EQ(type.ValueText(), "4A08");

    struct Case {
        const char* text;
        uint16_t before, after;
    } cases[] = {
        {"01", 0x1234, 0x1234},      // shorter than four: unchanged
        {"0100xyz", 0, 0x0100},      // further characters ignored
        {"4a0b", 0, 0x4A0B},         // either case
        {"01G0", 0x1234, 0x0000},    // a non-hex character gives 0
        {" 100", 0x1234, 0x0000},
    };
    for (const Case& c : cases) {
        type.Value = c.before;
        type.ParseValue(c.text);
        EXPECT_EQ(type.Value, c.after) << c.text;
    }
}

TEST_F(XgEffectTest, TypesEndAtTheFirstMissingOrIncompleteSection)
{
    const std::string param = "0=02 01 02;Time;LSB;;0;69;18;0;1;1;0;\r\n1=02 01 03;Hidden;LSB;;0;1;0;0;1;1;-1;\r\n";
    XGEFFECT effect;
    ASSERT_TRUE(effect.LoadFromFile(Write("a.ini", EffectFile(TypeSection(0, "0100", "HALL 1", param) +
                                                             TypeSection(1, "0101", "HALL 2") +
                                                             TypeSection(3, "0200", "ROOM 1")))));
    EXPECT_EQ(effect.Name, "REVERB");
    EXPECT_EQ(effect.AddressText(), "02 01 00");
    EXPECT_EQ(effect.FilePath, (folders.data / "a.ini").string());
    ASSERT_EQ(effect.Types.Count(), 2);
    // Unnumbered parameters are dropped from types, kept among the common ones.
    EXPECT_EQ(effect.GetTypeParams(0)->Count(), 1);
    EXPECT_EQ(effect.CommonParams.Count(), 2);

    ASSERT_TRUE(effect.LoadFromFile(Write("b.ini", EffectFile(TypeSection(0, "0100", "HALL 1") +
                                                             "[1]\r\nVALUE=0101\r\n" +
                                                             TypeSection(2, "0200", "ROOM 1")))));
    EXPECT_EQ(effect.Types.Count(), 1);

    XGEFFECT missing;
    EXPECT_FALSE(missing.LoadFromFile((folders.data / "none.ini").string()));
    EXPECT_FALSE(std::filesystem::exists(folders.data / "none.ini"));  // looking creates nothing
    EXPECT_FALSE(missing.LoadFromFile(Write("noname.ini", "[TYPE]\r\nADR=02 01 20\r\n")));
    EXPECT_EQ(missing.AddressText(), "02 01 20");  // the address read before the failure stays
    EXPECT_TRUE(missing.Name.empty());
    EXPECT_FALSE(missing.LoadFromFile(Write("noadr.ini", "[TYPE]\r\nNAME=X\r\n")));
}

TEST_F(XgEffectTest, DefaultTypeSelection)
{
    const std::string types = TypeSection(0, "0100", "A") + TypeSection(1, "0200", "B") + TypeSection(2, "0300", "C");
    XGEFFECT effect;
    ASSERT_TRUE(effect.LoadFromFile(Write("nodef.ini", EffectFile(types, ""))));
    effect.SelectDefaultType();
    ASSERT_NE(effect.CurrentType, nullptr);
    EXPECT_EQ(effect.CurrentType->Name, "A");

    ASSERT_TRUE(effect.LoadFromFile(Write("def5.ini", EffectFile(types, "DEF=5\r\n"))));
    effect.SelectDefaultType();
    EXPECT_EQ(effect.CurrentType, nullptr);
    EXPECT_EQ(effect.FindTypeIndex(0x02, 0x00), 1);
    EXPECT_EQ(effect.FindTypeByValue(0x0300)->Name, "C");
    EXPECT_EQ(effect.FindTypeByValue(0x0301), nullptr);
}

TEST_F(XgEffectTest, SavedAndReadAgainIsByteIdentical)
{
    XGEFFECT effect;
    const std::string source = EffectFile(
        TypeSection(0, "0100", "HALL 1", "0=02 01 02;Reverb Time;TABLE_REVERB_TIME;s;0;69;18;0;1;1;0;\r\n") +
        TypeSection(1, "0101", "HALL 2"));
    ASSERT_TRUE(effect.LoadFromFile(Write("src.ini", source)));
    const std::string first = (folders.data / "first.ini").string();
    const std::string second = (folders.data / "second.ini").string();
    ASSERT_TRUE(effect.SaveToFile(first));
    XGEFFECT again;
    ASSERT_TRUE(again.LoadFromFile(first));
    ASSERT_TRUE(again.SaveToFile(second));
    EXPECT_EQ(readFile(first), readFile(second));
    // The writer's form is the form of the file read.
    EXPECT_EQ(readText(first), source);
}

TEST_F(XgEffectTest, FailedSaveLeavesTheOldFileWhole)
{
    XGEFFECT effect;
    const std::string path = Write("keep.ini", EffectFile(TypeSection(0, "0100", "HALL 1")));
    ASSERT_TRUE(effect.LoadFromFile(path));
    EXPECT_FALSE(effect.SaveToFile((folders.data / "no-such-folder" / "x.ini").string()));
    EXPECT_FALSE(std::filesystem::exists(folders.data / "no-such-folder"));
    EXPECT_EQ(readText(path), EffectFile(TypeSection(0, "0100", "HALL 1")));
}

TEST_F(XgEffectTest, UnnamedTypeIsWrittenButEndsTheListWhenRead)
{
    XGEFFECT effect;
    effect.Name = "E";
    effect.Types.Add()->Name = "FIRST";
    XGEFFECT_TYPE* added = effect.Types.Insert(7);
    EXPECT_TRUE(added->Name.empty());
    effect.Types.Add()->Name = "LAST";
    EXPECT_EQ(effect.Types.Insert(0)->Name, "NEW TYPE");
    const std::string path = (folders.data / "e.ini").string();
    ASSERT_TRUE(effect.SaveToFile(path));
    EXPECT_NE(readText(path).find("[2]\r\nVALUE=0000\r\nNAME=\r\nHINT=\r\n"), std::string::npos);
    XGEFFECT again;
    ASSERT_TRUE(again.LoadFromFile(path));
    EXPECT_EQ(again.Types.Count(), 2);  // NEW TYPE, FIRST
}

TEST(XgEffectBlock, TypeChangeMessage)
{
    XGEFFECT effect;
    effect.H = 0x02, effect.M = 0x01, effect.L = 0x40;
    effect.Types.Add()->Value = 0x057F;
    uint8_t buffer[10] = {};
    ASSERT_EQ(effect.BuildTypeChange(0, 0x13, buffer), 10);
    const uint8_t expected[10] = {0xF0, 0x43, 0x13, 0x4C, 0x02, 0x01, 0x40, 0x05, 0x7F, 0xF7};
    EXPECT_TRUE(std::equal(buffer, buffer + 10, expected));
    EXPECT_EQ(effect.BuildTypeChange(1, 0, buffer), 0);
}

// A byte above 7F inside a SysEx message is a status byte: a type value or
// an address that holds one builds no message at all.
TEST(XgEffectBlock, NoMessageCarriesAByteAbove7F)
{
    const struct {
        uint8_t h, m, l;
        uint16_t value;
        bool built;
    } types[] = {
        {0x02, 0x01, 0x40, 0x7F7F, true}, {0x02, 0x01, 0x40, 0x0580, false}, {0x02, 0x01, 0x40, 0x8000, false},
        {0x7F, 0x7F, 0x7F, 0x0100, true}, {0x80, 0x01, 0x40, 0x0100, false}, {0x02, 0x01, 0xC0, 0x0100, false},
    };
    for (const auto& c : types) {
        XGEFFECT effect;
        effect.H = c.h, effect.M = c.m, effect.L = c.l;
        effect.Types.Add()->Value = c.value;
        uint8_t buffer[10] = {};
        EXPECT_EQ(effect.BuildTypeChange(0, 0, buffer), c.built ? 10 : 0) << std::hex << c.value << " at " << int(c.l);
    }
    const struct {
        uint8_t h, m, l;
        bool built;
    } params[] = {
        {0x02, 0x01, 0x7F, true},  {0x02, 0x01, 0x80, false}, {0x80, 0x01, 0x02, false},
        {0x02, 0x99, 0x02, false}, {0x08, TYPE_PARAM::kPartPlaceholder, 0x0B, true},  // replaced by the sender
    };
    for (const auto& c : params) {
        TYPE_PARAM param;
        param.H = c.h, param.M = c.m, param.L = c.l;
        param.DataKind = "LSB";
        param.Value = 5;
        uint8_t buffer[TYPE_PARAM::kMaxParamChange] = {};
        EXPECT_EQ(param.BuildParamChange(0, buffer), c.built ? 9 : 0) << param.AddressText();
    }
}

// Each definition line whose address or type value holds a byte above 7F is
// left out when the file is read, and named by file, section and key; the
// lines and sections after it are still read.
TEST_F(XgEffectTest, LinesWithBytesAbove7FAreRefusedAndNamed)
{
    const struct Case {
        const char* label;
        std::string file;
        std::vector<std::string> types;   // type names read, and their parameters' names
        std::vector<std::string> common;  // common parameter names read
        std::vector<std::string> refused;
    } cases[] = {
        {"edges 7F",
         EffectFile(TypeSection(0, "7F7F", "A", "0=02 01 7F;P;LSB;;0;127;0;0;1;1;1;\r\n")),
         {"A: P"}, {"Return", "Pan"}, {}},
        {"address L 80",
         EffectFile(TypeSection(0, "0100", "A",
                                "0=02 01 02;P1;LSB;;0;127;0;0;1;1;1;\r\n1=02 01 80;P2;LSB;;0;127;0;0;1;1;2;\r\n"
                                "2=02 01 04;P3;LSB;;0;127;0;0;1;1;3;\r\n")),
         {"A: P1 P3"}, {"Return", "Pan"},
         {"\"fx.ini\" [0] 1: XG address 02 01 80 has a byte above 7F"}},
        {"address as the issue saw it",
         EffectFile(TypeSection(0, "0100", "A", "0=zz 1 999;P;LSB;;0;127;0;0;1;1;1;\r\n")),
         {"A:"}, {"Return", "Pan"}, {"\"fx.ini\" [0] 0: XG address 00 10 99 has a byte above 7F"}},
        {"address H and M",
         EffectFile(TypeSection(0, "0100", "A",
                                "0=80 01 02;P1;LSB;;0;127;0;0;1;1;1;\r\n1=02 FF 02;P2;LSB;;0;127;0;0;1;1;2;\r\n")),
         {"A:"}, {"Return", "Pan"},
         {"\"fx.ini\" [0] 0: XG address 80 01 02 has a byte above 7F",
          "\"fx.ini\" [0] 1: XG address 02 FF 02 has a byte above 7F"}},
        {"type value",
         EffectFile(TypeSection(0, "0080", "A", "0=02 01 02;P;LSB;;0;127;0;0;1;1;1;\r\n") +
                    TypeSection(1, "8000", "B") + TypeSection(2, "0100", "C")),
         {"C:"}, {"Return", "Pan"},
         {"\"fx.ini\" [0] VALUE: type value 0080 has a byte above 7F",
          "\"fx.ini\" [1] VALUE: type value 8000 has a byte above 7F"}},
        {"common parameter",
         "[TYPE]\r\nADR=02 01 00\r\nNAME=REVERB\r\n[COMMON]\r\n0=02 01 8C;Return;LSB;;0;127;64;0;1;1;16;\r\n"
         "1=02 01 0D;Pan;LSB;;1;127;64;-64;1;1;-1;\r\n" + TypeSection(0, "0100", "A"),
         {"A:"}, {"Pan"}, {"\"fx.ini\" [COMMON] 0: XG address 02 01 8C has a byte above 7F"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        XGEFFECT effect;
        std::vector<std::string> refused;
        ASSERT_TRUE(effect.LoadFromFile(Write("fx.ini", c.file), &refused));
        std::vector<std::string> types;
        for (int t = 0; t < effect.Types.Count(); ++t) {
            std::string text = effect.Types.Get(t)->Name + ":";
            for (int p = 0; p < effect.Types.Get(t)->Params.Count(); ++p)
                text += " " + effect.Types.Get(t)->Params.Get(p)->Name;
            types.push_back(text);
        }
        std::vector<std::string> common;
        for (int p = 0; p < effect.CommonParams.Count(); ++p)
            common.push_back(effect.CommonParams.Get(p)->Name);
        EXPECT_EQ(types, c.types);
        EXPECT_EQ(common, c.common);
        EXPECT_EQ(refused, c.refused);
    }

    // The default type keeps pointing at the same type when types before it
    // are left out, and at none when it was left out itself.
    const std::string types = TypeSection(0, "0100", "A") + TypeSection(1, "8000", "B") +
                              TypeSection(2, "0200", "C") + TypeSection(3, "0080", "D") + TypeSection(4, "0300", "E");
    for (const auto& [def, expected] : std::vector<std::pair<int, std::string>>{{0, "A"}, {1, ""}, {2, "C"}, {4, "E"}}) {
        XGEFFECT effect;
        ASSERT_TRUE(effect.LoadFromFile(Write("fx.ini", EffectFile(types, "DEF=" + std::to_string(def) + "\r\n"))));
        const XGEFFECT_TYPE* chosen = effect.Types.Get(effect.DefaultType);
        EXPECT_EQ(chosen ? chosen->Name : "", expected) << "DEF=" << def;
    }

    // A base address above 7F leaves the whole effect out: no name, no types.
    XGEFFECT effect;
    std::vector<std::string> refused;
    const std::string file = EffectFile(TypeSection(0, "0100", "A"));
    const std::string path = Write("fx.ini", "[TYPE]\r\nADR=02 01 80" + file.substr(file.find("\r\nNAME")));
    EXPECT_FALSE(effect.LoadFromFile(path, &refused));
    EXPECT_EQ(effect.Name, "");
    EXPECT_EQ(effect.Types.Count(), 0);
    EXPECT_EQ(effect.BaseAddress(), 0u);
    EXPECT_EQ(refused, (std::vector<std::string>{"\"fx.ini\" [TYPE] ADR: XG address 02 01 80 has a byte above 7F"}));
}

TEST(XgEffectBlock, SharedAddressTables)
{
    XGEFFECT effect;
    auto addType = [&](uint8_t low, int number) {
        TYPE_PARAM* p = effect.Types.Add()->Params.Add();
        p->H = 0x02, p->M = 0x01, p->L = low;
        p->Number = number;
    };
    XGEFFECT::ADDRESS_TABLE a, b;
    for (int i = 0; i < 3; ++i)
        addType(0x04, 2);
    effect.BuildSharedAddressTables(a, b);
    EXPECT_EQ(a[2][2], 0);  // fewer than four types: nothing shared

    addType(0x04, 2);
    effect.BuildSharedAddressTables(a, b);
    EXPECT_EQ(a[2][0], 0x02);
    EXPECT_EQ(a[2][1], 0x01);
    EXPECT_EQ(a[2][2], 0x04);
    EXPECT_EQ(b[2][2], 0);
    // Table B counts only the types after the first: B[2] needs number -2 in
    // four later types.
    for (int i = 0; i < 4; ++i)
        addType(0x06, -2);
    effect.BuildSharedAddressTables(a, b);
    EXPECT_EQ(b[2][2], 0);
    addType(0x06, -2);
    effect.BuildSharedAddressTables(a, b);
    EXPECT_EQ(b[2][2], 0x06);
}

TEST(XgEffectBlock, AddressesAndCurrentParameters)
{
    XGEFFECT effect;
    effect.H = 0x02, effect.M = 0x01, effect.L = 0x00;
    TYPE_PARAM* common = effect.CommonParams.Add();
    common->L = 0x0C;
    XGEFFECT_TYPE* a = effect.Types.Add();
    a->Params.Add()->L = 0x02;
    XGEFFECT_TYPE* b = effect.Types.Add();
    b->Params.Add()->L = 0x03;
    EXPECT_TRUE(effect.HasAddress(PackXgAddress(0, 0, 0x0C)));
    EXPECT_TRUE(effect.HasAddress(PackXgAddress(0, 0, 0x03)));
    EXPECT_FALSE(effect.HasAddress(PackXgAddress(0, 0, 0x04)));

    std::vector<TYPE_PARAM*> params{nullptr};
    effect.GetCurrentParams(params);
    EXPECT_EQ(params, std::vector<TYPE_PARAM*>{common});
    effect.CurrentType = b;
    effect.GetCurrentParams(params);
    EXPECT_EQ(params, (std::vector<TYPE_PARAM*>{b->Params.Get(0), common}));
}

TEST(XgEffectList, ParameterLookUpFollowsTheCurrentType)
{
    XGEFFECT_LIST list;
    XGEFFECT* effect = list.Add();
    effect->L = 0x40;
    effect->DefaultType = 9;  // no such type: the current type stays null
    XGEFFECT_TYPE* a = effect->Types.Add();
    TYPE_PARAM* pa = a->Params.Add();
    pa->L = 0x42;
    XGEFFECT_TYPE* b = effect->Types.Add();
    TYPE_PARAM* pb = b->Params.Add();
    pb->L = 0x44;

    XGPARAM_REF ref;
    ASSERT_TRUE(list.FindParamByAddress(PackXgAddress(0, 0, 0x44), ref));
    EXPECT_EQ(ref.Param, pb);
    EXPECT_EQ(ref.Type, nullptr);  // the type is not known
    EXPECT_EQ(ref.Effect, effect);

    effect->CurrentType = a;
    ref.Clear();
    EXPECT_FALSE(list.FindParamByAddress(PackXgAddress(0, 0, 0x44), ref));
    EXPECT_EQ(ref.Param, nullptr);
    ASSERT_TRUE(list.FindParamByAddress(PackXgAddress(0, 0, 0x42), ref));
    EXPECT_EQ(ref.Type, a);

    effect->CurrentType = nullptr;
    effect->DefaultType = 1;  // the look-up selects the default type
    EXPECT_FALSE(list.FindParamByAddress(PackXgAddress(0, 0, 0x42), ref));
    EXPECT_EQ(effect->CurrentType, b);
    EXPECT_EQ(list.FindByAddress(PackXgAddress(0, 0, 0x40)), effect);
    EXPECT_EQ(list.FindByAddress(PackXgAddress(0, 0, 0x42)), nullptr);
}

TEST(XgEffectList, ShippedEffectFilesRoundTripByteForByte)
{
    ScratchDataFolders folders;
    std::filesystem::copy_file(testpaths::dataDir() / "xgtables.ini", folders.program / "xgtables.ini");
    ASSERT_TRUE(XgTables.Open());  // units come from the tables when a line has none
    for (const char* name : {"xgreverb.ini", "xgchorus.ini", "xgvariation.ini", "xginsertion1.ini", "xginsertion2.ini",
                             "xginsertion3.ini", "xginsertion4.ini"}) {
        XGEFFECT effect;
        ASSERT_TRUE(effect.LoadFromFile((testpaths::dataDir() / name).string())) << name;
        const std::string once = (folders.data / "once.ini").string();
        const std::string twice = (folders.data / "twice.ini").string();
        ASSERT_TRUE(effect.SaveToFile(once));
        XGEFFECT again;
        ASSERT_TRUE(again.LoadFromFile(once));
        ASSERT_TRUE(again.SaveToFile(twice));
        EXPECT_EQ(readFile(once), readFile(twice)) << name;
        EXPECT_EQ(readFile(once), readFile(testpaths::dataDir() / name)) << name;
    }
    XgTables.Close();
}

// The shipped files number parameters from 1; a user's own file written
// before that keeps its numbers as they are, and is written back unchanged.
TEST_F(XgEffectTest, AUsersFileNumberedFromZeroKeepsItsNumbers)
{
    const std::string text = EffectFile(TypeSection(0, "0100", "HALL 1",
                                                    "0=02 01 02;Reverb Time;LSB;;0;69;18;0;1;1;0;\r\n"
                                                    "1=02 01 03;Diffusion;LSB;;0;10;10;0;1;1;1;\r\n"));
    XGEFFECT effect;
    ASSERT_TRUE(effect.LoadFromFile(Write("xgreverb.ini", text)));
    const TYPE_PARAM_LIST& params = effect.Types.Get(0)->Params;
    ASSERT_EQ(params.Count(), 2);
    EXPECT_EQ(params.Get(0)->Number, 0);
    EXPECT_EQ(params.Get(1)->Number, 1);
    const std::string again = (folders.data / "again.ini").string();
    ASSERT_TRUE(effect.SaveToFile(again));
    EXPECT_EQ(readText(again), text);
}
