// The definition check and the four CSV layouts of an effect block.
#include "TestPaths.h"
#include "EffectEditorTestSupport.h"
#include "WindowTestSupport.h"
#include "XgTestSupport.h"
#include "services/Xg.h"
#include "xg/EffectCheck.h"
#include "ui/UFCheckCasm.h"

#include <QFile>
#include <QListWidget>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

using Lines = std::vector<std::string>;

// One type with one sound parameter at 02 01 00.
struct SoundEffect {
    XGEFFECT effect;
    XGEFFECT_TYPE* hall;
    TYPE_PARAM* time;
    SoundEffect()
    {
        effect.Name = "Reverb";
        effect.H = 0x02;
        effect.M = 0x01;
        hall = effect.Types.Add();
        hall->Name = "Hall";
        hall->Hint = "concert hall";
        hall->Value = 0x0100;
        time = AddTestParam(hall->Params, 0x02, "Time", 0, 127, 64, "LSB", 1);
    }
};

TEST(EffectCheck, ASoundDefinitionGivesNoLine)
{
    SoundEffect sound;
    EXPECT_TRUE(CheckEffectLines(sound.effect).empty());
}

TEST(EffectCheck, EdgeCasesGiveExactlyTheirLines)
{
    struct Case {
        const char* what;
        std::function<void(SoundEffect&)> change;
        Lines lines;
    };
    const std::vector<Case> cases = {
        {"address 00 00 00",
         [](SoundEffect& s) {
             s.effect.H = s.effect.M = 0;
             s.time->H = s.time->M = 0;
         },
         {"ERROR: Missing effect XG addres: 00 00 00"}},
        {"mul 0 and div 5",
         [](SoundEffect& s) {
             s.time->Mul = 0;
             s.time->Div = 5;
         },
         {"ERROR: Parameter Mul is zero: Hall.Time", "ERROR: Parameter Mul or Div is invalid: Hall.Time: Mul=0 Div=5"}},
        {"same name, address and number",
         [](SoundEffect& s) { AddTestParam(s.hall->Params, 0x02, "Time", 0, 127, 64, "LSB", 1); },
         {"ERROR:  Duplicate parameters: Hall.Time and Hall.Time",
          "ERROR: Duplicate parameters addresses: Hall.Time and Hall.Time: 02 01 02",
          "ERROR: Duplicate parameters numbers: Hall.Time and Hall.Time: 1"}},
        {"M and L differ",
         [](SoundEffect& s) {
             s.time->M = 0x05;
             s.time->L = 0x09;
         },
         {"ERROR: Wrong XG addres in Hall.Time: 02 05 09"}},
        {"only L differs", [](SoundEffect& s) { s.time->L = 0x33; }, {}},
        {"blank names, equal values, no hint",
         [](SoundEffect& s) {
             s.time->Name = " \t";
             XGEFFECT_TYPE* twin = s.effect.Types.Add();
             twin->Name = " ";
             twin->Value = 0x0100;
             twin->Hint = "x";
             s.hall->Hint = "  ";
         },
         {"ERROR: Missing parameter name in Hall number 1: 02 01 02",
          "ERROR: Duplicate type address in Hall and  : 0100", "WARNING: Missing type hint in Hall",
          "ERROR: Missing type name on value: 0100"}},
        {"limits",
         [](SoundEffect& s) {
             s.time->Min = 10;
             s.time->Max = 5;
             s.time->Def = 7;
             s.time->Div = 0;
             s.time->Add = -128;
         },
         {"ERROR: Parameter default value < minimum: Hall.Time: 7 < 10",
          "ERROR: Parameter default value > maximum: Hall.Time: 7 > 5", "ERROR: Parameter Div is zero: Hall.Time",
          "ERROR: Parameter Add is invalid: Hall.Time: Add=-128"}},
    };
    for (const Case& c : cases) {
        SoundEffect sound;
        c.change(sound);
        EXPECT_EQ(CheckEffectLines(sound.effect), c.lines) << c.what;
    }
}

// The check window, read while it is shown.
std::pair<std::string, Lines> ShownCheck(const XGEFFECT& effect)
{
    TScriptedDialogs dialogs;
    std::pair<std::string, Lines> shown;
    dialogs.Then([&shown](QDialog& dialog) {
        auto& check = static_cast<TFormCheckCasm&>(dialog);
        shown.first = check.windowTitle().toStdString();
        for (int i = 0; i < check.ListBox1->count(); ++i)
            shown.second.push_back(check.ListBox1->item(i)->text().toStdString());
        return 1;
    });
    RunEffectCheck(nullptr, effect);
    return shown;
}

TEST(EffectCheck, TheResultWindowIsCaptionedWithTheEffectAndSaysWhenAllIsWell)
{
    SoundEffect sound;
    EXPECT_EQ(ShownCheck(sound.effect), std::make_pair(std::string("Check Reverb"), Lines{"No warnings..."}));
    sound.effect.H = sound.effect.M = 0;
    sound.time->H = sound.time->M = 0;
    EXPECT_EQ(ShownCheck(sound.effect).second, Lines{"ERROR: Missing effect XG addres: 00 00 00"});
    EXPECT_EQ(FormCheckCasm, nullptr);
}

// Two types: "Delay LCR" with one parameter in tenths of a millisecond, and
// "Echo" without a hint whose second parameter numbered 2 is hidden in the
// default layouts.
struct CsvEffect {
    XGEFFECT effect;
    CsvEffect()
    {
        effect.Name = "Variation";
        effect.H = 0x02;
        effect.M = 0x01;
        effect.L = 0x40;
        XGEFFECT_TYPE* delay = effect.Types.Add();
        delay->Name = "Delay LCR";
        delay->Value = 0x0500;
        delay->Hint = "echo";
        TYPE_PARAM* time = AddTestParam(delay->Params, 0x42, "Lch Delay", 1, 7430, 3333, "MSBLSB", 1);
        time->Div = 10;
        time->Unit = "ms";
        XGEFFECT_TYPE* echo = effect.Types.Add();
        echo->Name = "Echo";
        echo->Value = 0x0600;
        AddTestParam(echo->Params, 0x44, "Feedback", 1, 127, 64, "LSB", 2)->Add = -64;
        AddTestParam(echo->Params, 0x45, "Level", 0, 127, 100, "LSB", -1);
        AddTestParam(echo->Params, 0x46, "Dup", 0, 10, 5, "LSB", 2);
    }
};

std::filesystem::path Fixture(const char* name)
{
    return testpaths::fixturesDir().parent_path() / "xg" / "fixtures" / name;
}

TEST(EffectCsv, EachLayoutIsByteIdenticalToItsFixture)
{
    CsvEffect csv;
    testpaths::TempDir folder;
    const std::pair<int, const char*> layouts[] = {{csvTypes, "effect-types.csv"},
                                                   {csvParams, "effect-params.csv"},
                                                   {csvDefaults, "effect-defaults.csv"},
                                                   {csvDefaultsByNumber, "effect-defaults-rev.csv"}};
    for (const auto& [layout, name] : layouts) {
        const std::filesystem::path target = folder / name;
        testpaths::writeText(target, "an older and longer file that the export replaces whole\r\n");
        ASSERT_TRUE(WriteEffectCsv(csv.effect, layout, target.string())) << name;
        EXPECT_EQ(testpaths::readFile(target), testpaths::readFile(Fixture(name))) << name;
    }
}

TEST(EffectCsv, AnEffectWithoutTypesGivesHeadersAndTheNumberLines)
{
    XGEFFECT empty;
    EXPECT_EQ(EffectCsvText(empty, csvTypes), "No.;Name;Value;Hint;ParametersCount;\r\n");
    EXPECT_EQ(EffectCsvText(empty, csvParams), "No.;Type;No.;Parameter;Adr;Display;Default;Value;Def;Type;Add;Mul;Div;\r\n");
    EXPECT_EQ(EffectCsvText(empty, csvDefaults).find("\r\n") + 2, EffectCsvText(empty, csvDefaults).size());
    std::string expected = "No.;\r\n";
    for (int n = 1; n <= 16; ++n)
        expected += std::to_string(n) + ";\r\n";
    for (int n = 1; n <= 16; ++n)
        expected += "-" + std::to_string(n) + ";\r\n";
    EXPECT_EQ(EffectCsvText(empty, csvDefaultsByNumber), expected);
}

TEST(EffectCsv, AHintWithALineBreakBreaksTheTypeLine)
{
    CsvEffect csv;
    csv.effect.Types.Get(0)->Hint = "one\r\ntwo";
    EXPECT_NE(EffectCsvText(csv.effect, csvTypes).find("0;Delay LCR;0500;one\r\ntwo;1;\r\n"), std::string::npos);
}

struct AnsweringSettings : TRecordingSettings {
    bool YesNoDialog(QWidget*, const std::string& text, const std::string& title) override
    {
        questions.push_back(title + ": " + text);
        return true;
    }
    Lines questions;
};

TEST(EffectCsv, TheExportAsksToOpenTheFileOrReportsThatItCouldNotWriteIt)
{
    CsvEffect csv;
    testpaths::TempDir folder;
    SaveAsDialogs saveAs;
    AnsweringSettings settings;
    TRecordingOpener opener;

    saveAs.path = (folder / "types.csv").string();
    ExportEffectCsv(nullptr, csv.effect, csvTypes);
    EXPECT_EQ(testpaths::readFile(saveAs.path), testpaths::readFile(Fixture("effect-types.csv")));
    EXPECT_EQ(settings.questions, Lines{saveAs.path + ": Do you want to open the saved file ?"});
    ASSERT_EQ(opener.urls.size(), 1u);
    EXPECT_EQ(opener.urls[0].toLocalFile().toStdString(), saveAs.path);
    EXPECT_TRUE(settings.errors.empty());

    saveAs.path = (folder / "missing" / "out.csv").string();
    ExportEffectCsv(nullptr, csv.effect, csvTypes);
    EXPECT_EQ(settings.errors, Lines{"Error: Unable to save...\n" + saveAs.path});
    EXPECT_EQ(settings.questions.size(), 1u);
    EXPECT_EQ(opener.urls.size(), 1u);
}

}  // namespace
