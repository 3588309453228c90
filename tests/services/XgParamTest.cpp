#include "DataFolders.h"
#include "services/FastIni.h"
#include "services/XgParam.h"
#include "services/XgTables.h"

#include <gtest/gtest.h>

using testpaths::writeText;

namespace {

TYPE_PARAM Decibels(int div)
{
    TYPE_PARAM p;
    p.Min = 0;
    p.Max = 127;
    p.Add = -64;
    p.Div = div;
    p.Unit = "dB";
    return p;
}

std::vector<uint8_t> ParamChange(const TYPE_PARAM& p, int device)
{
    uint8_t buffer[TYPE_PARAM::kMaxParamChange];
    int n = p.BuildParamChange(device, buffer);
    return {buffer, buffer + n};
}

}  // namespace

TEST(TypeParam, ParsesTheDefinitionLineAndWritesItBack)
{
    TYPE_PARAM p;
    const std::string line = "02 01 00;Reverb Time;LSB;s;0;69;10;0;1;1;0;";
    ASSERT_TRUE(p.Parse(line));
    EXPECT_EQ(p.AddressText(), "02 01 00");
    EXPECT_TRUE(p.IsAddress(PackXgAddress(0x02, 0x01, 0x00)));
    EXPECT_EQ(p.PackedAddress(), 0x000102u);
    EXPECT_EQ(p.Name, "Reverb Time");
    EXPECT_EQ(p.Max, 69);
    EXPECT_EQ(p.Def, 10);
    EXPECT_EQ(p.Number, 0);
    EXPECT_EQ(p.Value, TYPE_PARAM::kNoValue);
    EXPECT_EQ(p.ToLine(), line);

    ASSERT_TRUE(p.Parse("  08 FF 0B ; Volume ;MSBLSB;; -5 ;x;0;0;1;1;-1; trailing"));
    EXPECT_EQ(p.MPlaceholderText(), "nn");
    EXPECT_EQ(p.AddressText(), "08 FF 0B");
    EXPECT_EQ(p.Name, "Volume");
    EXPECT_EQ(p.Min, -5);
    EXPECT_EQ(p.Max, 0);  // not a number reads as 0
    EXPECT_EQ(p.DataBytes(), 2);
}

TEST(TypeParam, RejectsLinesShortOfElevenFields)
{
    TYPE_PARAM p;
    EXPECT_FALSE(p.Parse(""));
    EXPECT_FALSE(p.Parse("02 01 00;Reverb Time;LSB;s;0;69;10;0;1;1;0"));  // ten ";"
    EXPECT_FALSE(p.Parse("02 01 00;Reverb\r\nTime;LSB;s;0;69;10;0;1;1;0;"));
    // The eleventh ";" lies beyond the characters read.
    std::string longName(600, 'n');
    EXPECT_FALSE(p.Parse("02 01 00;" + longName + ";LSB;s;0;69;10;0;1;1;0;"));
    // Fields read before the failure stay set.
    EXPECT_FALSE(p.Parse("02 01 00;Reverb Time;LSB"));
    EXPECT_EQ(p.Name, "Reverb Time");
    EXPECT_EQ(p.Div, 1);
}

TEST(TypeParam, AddressTexts)
{
    TYPE_PARAM p;
    ASSERT_TRUE(p.Parse("020100;Packed;LSB;;0;127;0;0;1;1;3;"));
    EXPECT_EQ(p.AddressText(), "00 00 00");
    p.ParseAddress("3a-7F/zz");
    EXPECT_EQ(p.AddressText(), "3A 7F 00");
    p.ParseAddress("nn 01");
    EXPECT_EQ(p.AddressText(), "00 00 00");
    p.SetMPlaceholderText("PN");
    EXPECT_EQ(p.M, TYPE_PARAM::kPartPlaceholder);
    p.SetMPlaceholderText("1fx");
    EXPECT_EQ(p.MText(), "1F");
    p.SetHText("1234");
    EXPECT_EQ(p.HText(), "34");
}

TEST(TypeParam, ValueTexts)
{
    struct Case {
        TYPE_PARAM param;
        uint16_t value;
        const char* text;
    } cases[] = {
        {Decibels(1), 70, "6 dB"},
        {Decibels(10), 70, "0.6 dB"},
        {Decibels(10), 65, "0.1 dB"},    // 0.1 exactly
        {Decibels(100), 69, "0.1 dB"},   // 0.05 rounds away from zero
        {Decibels(100), 59, "-0.1 dB"},  // -0.05 likewise
        {Decibels(10), 0, "-6.4 dB"},
        {Decibels(1), 200, "200"},
        {Decibels(0), 70, "-0-"},
        {Decibels(0), 128, "128"},
        {Decibels(1), 0xFFFF, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.param.ValueText(c.value), c.text) << c.value << " div " << c.param.Div;

    TYPE_PARAM scaled;
    scaled.Max = 127;
    scaled.Add = -64;
    scaled.Mul = 3;
    EXPECT_EQ(scaled.ValueText(4), "-180");
}

TEST(TypeParam, ReadBackTextMarksLimits)
{
    TYPE_PARAM p = Decibels(1);
    p.Max = 100;
    p.Def = 64;
    EXPECT_EQ(p.ReadBackText(), "");
    p.DeviceValue = 64;
    EXPECT_EQ(p.ReadBackText(), "0 dB");
    p.DeviceValue = 120;
    EXPECT_EQ(p.ReadBackText(), "120 (>Max) (!=Def)");
    p.Min = 10;
    p.DeviceValue = 5;
    EXPECT_EQ(p.ReadBackText(), "5 (<Min) (!=Def)");
}

TEST(TypeParam, ParamChangeBytes)
{
    TYPE_PARAM p;
    p.H = 0x02;
    p.M = 0x01;
    p.L = 0x42;
    p.Max = TYPE_PARAM::kMaxRawValue;
    p.DataKind = "MSBLSB";
    p.Value = 300;
    EXPECT_EQ(ParamChange(p, 0), (std::vector<uint8_t>{0xF0, 0x43, 0x10, 0x4C, 0x02, 0x01, 0x42, 0x02, 0x2C, 0xF7}));
    p.DataKind = "LSB";
    p.Value = 100;
    EXPECT_EQ(ParamChange(p, 0x13), (std::vector<uint8_t>{0xF0, 0x43, 0x13, 0x4C, 0x02, 0x01, 0x42, 0x64, 0xF7}));
}

TEST(TypeParam, ParamChangeNeverCarriesADataByteWithBitSeven)
{
    // A value beyond what the data bytes carry goes out as the largest one,
    // not as a byte that would end the message early or name another value.
    TYPE_PARAM p;
    p.Max = TYPE_PARAM::kMaxRawValue;
    p.DataKind = "TABLE_ONOFF";
    for (uint16_t value : {uint16_t(128), uint16_t(200), uint16_t(0xFFFF)}) {
        p.Value = value;
        auto bytes = ParamChange(p, 0);
        ASSERT_EQ(bytes.size(), 9u);
        EXPECT_EQ(bytes[7], 0x7F) << value;
    }
    p.DataKind = "MSBLSB";
    for (uint16_t value : {uint16_t(16384), uint16_t(40000), uint16_t(0xFFFF)}) {
        p.Value = value;
        auto bytes = ParamChange(p, 0);
        ASSERT_EQ(bytes.size(), 10u);
        EXPECT_EQ(bytes[7], 0x7F) << value;
        EXPECT_EQ(bytes[8], 0x7F) << value;
    }
}

TEST(TypeParam, TableValuesAndUnits)
{
    ScratchDataFolders folders;
    writeText(folders.program / "xgtables.ini",
              "[TABLE_ONOFF]\r\nUNIT=sw\r\n0=Off\r\n1=On\r\nNOTFOUND=-\r\n[TABLE_BARE]\r\n0=Zero\r\n");
    ASSERT_TRUE(XgTables.Open());
    TYPE_PARAM p;
    ASSERT_TRUE(p.Parse("00 00 01;Switch;TABLE_ONOFF;;0;1;0;0;1;1;1;"));
    EXPECT_EQ(p.Unit, "sw");  // taken from the table
    EXPECT_EQ(p.ValueText(1), "On sw");
    EXPECT_EQ(p.ValueText(9), "- sw");  // no range check for table data
    ASSERT_TRUE(p.Parse("00 00 01;Switch;TABLE_ONOFF;own;0;1;0;0;1;1;1;"));
    EXPECT_EQ(p.ValueText(0), "Off own");
    ASSERT_TRUE(p.Parse("00 00 01;Bare;TABLE_BARE;;0;1;0;0;1;1;1;"));
    EXPECT_EQ(p.ValueText(3), "");
    XgTables.Close();
}

TEST(TypeParamList, LoadsUpToTheFirstMissingOrBadKey)
{
    testpaths::TempDir dir;
    TFastIniFile store((dir / "effect.ini").string(), true);
    store.WriteString("T", "0", "02 01 00;A;LSB;;0;127;0;0;1;1;0;");
    store.WriteString("T", "1", "02 01 01;B;LSB;;0;127;0;0;1;1;-1;");
    store.WriteString("T", "3", "02 01 03;D;LSB;;0;127;0;0;1;1;3;");
    TYPE_PARAM_LIST list;
    list.LoadFromIni(&store, "T");
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Get(1)->Name, "B");

    store.WriteString("T", "1", "broken");
    list.LoadFromIni(&store, "T");
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Get(0)->Name, "A");

    list.LoadFromIni(nullptr, "T");  // no store: the list stays as it was
    EXPECT_EQ(list.Count(), 1);
    store.Modified = false;
}

TEST(TypeParamList, SaveLoadRoundTripAndLookups)
{
    testpaths::TempDir dir;
    TFastIniFile store((dir / "effect.ini").string(), true);
    TYPE_PARAM_LIST list;
    for (int i = 0; i < 4; ++i) {
        TYPE_PARAM* p = list.Add();
        p->InitNew();
        p->H = 2;
        p->L = static_cast<uint8_t>(i);
        p->Number = i == 2 ? -1 : i;
        p->Name += std::to_string(i);
    }
    list.SaveToIni(&store, "S");
    TYPE_PARAM_LIST copy;
    copy.LoadFromIni(&store, "S");
    ASSERT_EQ(copy.Count(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(copy.Get(i)->ToLine(), list.Get(i)->ToLine());

    EXPECT_EQ(copy.FindByAddress(PackXgAddress(2, 0, 3))->Name, "Parameter3");
    EXPECT_FALSE(copy.ContainsAddress(PackXgAddress(2, 0, 9)));
    EXPECT_EQ(copy.FindByNumber(1)->Name, "Parameter1");
    EXPECT_EQ(copy.CountByAddressAndNumber(PackXgAddress(2, 0, 1), 1), 1);
    copy.RemoveUnnumbered();
    ASSERT_EQ(copy.Count(), 3);
    EXPECT_EQ(copy.Get(2)->Name, "Parameter3");
    store.Modified = false;
}

TEST(TypeParamList, InsertMoveAndRemove)
{
    TYPE_PARAM_LIST list;
    for (const char* name : {"a", "b", "c"})
        list.Add()->Name = name;
    list.Insert(1)->Name = "x";
    list.Insert(99)->Name = "z";
    auto names = [&] {
        std::string s;
        for (int i = 0; i < list.Count(); ++i)
            s += list.Get(i)->Name;
        return s;
    };
    EXPECT_EQ(names(), "axbcz");
    EXPECT_TRUE(list.Move(0, -1));
    EXPECT_EQ(names(), "xbcza");
    EXPECT_FALSE(list.Move(4, -1));
    EXPECT_FALSE(list.Move(-1, 2));
    EXPECT_FALSE(list.Move(0, 5));
    EXPECT_TRUE(list.Move(3, 0));
    EXPECT_EQ(names(), "zxbca");
    list.Remove(list.Get(1));
    list.Delete(10);
    EXPECT_EQ(names(), "zbca");
    EXPECT_EQ(list.Get(4), nullptr);
    EXPECT_EQ(list.Get(-1), nullptr);
    TYPE_PARAM_LIST other;
    other.Assign(list);
    EXPECT_EQ(other.Count(), 4);
    EXPECT_NE(other.Get(0), list.Get(0));
}

namespace {

// Why a definition line is left out: a number too large for its field,
// then its address, then its range; empty when it is used.
std::string WhyLeftOut(const std::string& line)
{
    TYPE_PARAM p;
    std::string why;
    EXPECT_TRUE(p.Parse(line, &why)) << line;
    return why.empty() ? p.Refusal() : why;
}

}  // namespace

TEST(TypeParam, NumbersTheirFieldsCannotHoldAreNamed)
{
    const struct {
        const char* numbers;  // fields 5 to 11
        const char* why;
    } cases[] = {
        {"-5;52;300;0;0;1;4;", "Min -5 is outside 0..16383"},
        {"0;99999999999;28;0;1;1;3;", "Max 99999999999 does not fit in 32 bits"},
        {"0;16384;0;0;1;1;3;", "Max 16384 is outside 0..16383"},
        {"0;52;-1;0;1;1;4;", "Def -1 is outside 0..16383"},
        {"0;52;16384;0;1;1;4;", "Def 16384 is outside 0..16383"},
        {"0;52;6;0;0;1;4;", "Div 0 is not a divisor"},
        {"0;52;6;-99999999999;1;1;4;", "Add -99999999999 does not fit in 32 bits"},
        {"0;52;6;0;1;3000000000;4;", "Mul 3000000000 does not fit in 32 bits"},
        {"0;52;6;0;1;1;4294967296;", "Number 4294967296 does not fit in 32 bits"},
        // What the shipped files hold, and the edges of each field.
        {"0;52;6;0;1;1;4;", ""},
        {"1;7150;5000;0;10;1;1;", ""},
        {"0;16383;16383;-2147483648;-10;2147483647;-1;", ""},
        {"7;7;7;0;1;1;0;", ""},
        // What the editors may write: a default or a minimum beyond the range.
        {"0;52;300;0;1;1;4;", ""},
        {"60;52;55;0;1;1;4;", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WhyLeftOut(std::string("02 01 05;HPF Cutoff;TABLE_EQ_FREQ;;") + c.numbers), c.why) << c.numbers;
    // The address is named before the numbers.
    EXPECT_EQ(WhyLeftOut("02 81 05;P;LSB;;-5;52;6;0;1;1;4;"), "XG address 02 81 05 has a byte above 7F");
}

// A number field that holds no number is no longer read as its leading
// digits or as 0 without a word: the line names the field and its text.
TEST(TypeParam, NumberFieldsThatHoldNoNumberAreNamed)
{
    const struct {
        const char* numbers;  // fields 5 to 11
        const char* why;
    } cases[] = {
        {"0;1O;6;0;1;1;4;", "Max \"1O\" is not a number"},
        {"abc;52;6;0;1;1;4;", "Min \"abc\" is not a number"},
        {"0;52;;0;1;1;4;", "Def \"\" is not a number"},
        {"0;52;6;+;1;1;4;", "Add \"+\" is not a number"},
        {"0;52;6;0;1 0;1;4;", "Div \"1 0\" is not a number"},
        {"0;52;6;0;1;0x10;4;", "Mul \"0x10\" is not a number"},
        {"0;52;6;0;1;1;4a;", "Number \"4a\" is not a number"},
        {"0;52;6;0;1;1;-;", "Number \"-\" is not a number"},
        // The first field that is no number is named, before any range.
        {"-5;x;6;0;1;1;4;", "Max \"x\" is not a number"},
        // A sign, and blanks around the number, are still read.
        {"+0; 52 ;6;-0;+1;1;4;", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WhyLeftOut(std::string("02 01 05;HPF Cutoff;TABLE_EQ_FREQ;;") + c.numbers), c.why) << c.numbers;
    // Without a refusal asked for, a line reads as before: like atoi.
    TYPE_PARAM p;
    ASSERT_TRUE(p.Parse("02 01 05;P;LSB;;0;1O;abc;0;1;1;4;"));
    EXPECT_EQ(p.Max, 1);
    EXPECT_EQ(p.Def, 0);
}

// Whatever value a parameter holds (a knob, an event of the style, a value
// typed in), what goes out is one of its range that the data bytes carry.
TEST(TypeParam, AParamChangeCarriesAValueOfTheParametersRange)
{
    const struct {
        const char* kind;
        int min, max;
        uint16_t value;
        std::vector<uint8_t> data;
    } cases[] = {
        {"TABLE_EQ_FREQ", 0, 52, 127, {0x34}},
        {"LSB", 10, 127, 3, {0x0A}},
        {"LSB", 0, 52, TYPE_PARAM::kNoValue, {0x34}},
        {"LSB", 1, 7150, 3333, {0x7F}},  // beyond one data byte
        {"LSB", 0, 52, 40, {0x28}},
        {"MSBLSB", 0, 1000, 5000, {0x07, 0x68}},
        {"MSBLSB", 200, 16383, 100, {0x01, 0x48}},
        {"MSBLSB", 0, 16383, 16383, {0x7F, 0x7F}},
    };
    for (const auto& c : cases) {
        TYPE_PARAM p;
        p.H = 0x02;
        p.M = 0x01;
        p.L = 0x05;
        p.DataKind = c.kind;
        p.Min = c.min;
        p.Max = c.max;
        p.Value = c.value;
        std::vector<uint8_t> expected = {0xF0, 0x43, 0x10, 0x4C, 0x02, 0x01, 0x05};
        expected.insert(expected.end(), c.data.begin(), c.data.end());
        expected.push_back(0xF7);
        EXPECT_EQ(ParamChange(p, 0), expected) << c.kind << " " << c.min << ".." << c.max << " " << c.value;
    }
}
