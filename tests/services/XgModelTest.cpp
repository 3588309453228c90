/*
 * Tests the XG model held in the global XgData: loading the definition files from a program folder
 * and a data folder, gathering every unread line into one start-up message, and saving the memory
 * and catalogue files with a ".bak" copy of what they replace. Each fixture test gets scratch
 * folders and records each call of the show callback, so a test can check how many messages Load
 * gave and their exact text. Files are copied from the shipped data or written by hand with CRLF
 * lines, then Load runs and the lists, counts and read faults are checked. A save over a file that
 * did not read whole goes through the AskSaveOverUnreadFile prompt, which a test sets and TearDown
 * clears.
 */
#include "DataFolders.h"
#include "services/FastIni.h"
#include "services/Xg.h"
#include "services/XgTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using testpaths::readText;
using testpaths::writeText;
namespace fs = std::filesystem;

namespace {

// One call of the show callback, kept as its message text and title.
struct Shown {
    std::string text, title;
};

// Fixture whose folders, message record and callback are made fresh for each test, while XgData is
// global and only reset in TearDown.
struct XgModelTest : ::testing::Test {
    // Tests put files in folders.program and folders.data; Load finds the definition files in
    // either, and memory saves go to the data folder.
    ScratchDataFolders folders;
    // Each call of show is appended in order, so its size is the number of messages a Load gave;
    // the tests expect one message per Load at most.
    std::vector<Shown> shown;
    // The callback captures this, so it is only valid while the fixture lives; it is passed to
    // Load, which calls it instead of showing a window.
    XgShowMessage show = [this](const std::string& text, const std::string& title) {
        shown.push_back({text, title});
    };
    // XgData outlives each test, so Close drops the loaded model and any unsaved edits, and the
    // prompt is cleared because a test's lambda captures that test's locals by reference and must
    // not be called by a later save.
    void TearDown() override
    {
        XgData.Close();
        XgData.AskSaveOverUnreadFile = nullptr;
    }

    // Copies shipped files under the same names; std::filesystem::copy_file with default options
    // fails if the target exists, so a folder reused in one test is emptied first.
    void CopyShipped(const testpaths::TempDir& folder, std::initializer_list<const char*> names)
    {
        for (const char* name : names)
            fs::copy_file(testpaths::dataDir() / name, folder / name);
    }
    // Path of a damaged fixture file, copied over a shipped name to make a file read only in part.
    static fs::path Damaged(const char* name) { return testpaths::fixturesDir() / "damaged" / name; }
    // The lines of the start-up message.
    std::vector<std::string> ShownLines() const
    {
        // Splits only the first shown message into lines; tests use it to compare the text line by
        // line.
        std::vector<std::string> lines;
        // No message gives no lines, not one empty line.
        if (shown.empty())
            return lines;
        std::string text = shown[0].text;
        // The loop runs while start <= size so text ending in '\n' gives a last empty line: "a\nb"
        // gives "a" and "b", then start becomes 4 and passes size 3; "a\n" gives "a" and "".
        for (size_t start = 0, end = 0; start <= text.size(); start = end + 1) {
            end = text.find('\n', start);
            if (end == std::string::npos)
                end = text.size();
            lines.push_back(text.substr(start, end - start));
        }
        return lines;
    }
};

// The ten shipped definition files; with all of them in the program folder, Load reads every line.
const char* const kShipped[] = {"xgtables.ini",     "xgmemory.ini",     "xgreverb.ini",     "xgchorus.ini",
                                "xgvariation.ini",  "xginsertion1.ini", "xginsertion2.ini", "xginsertion3.ini",
                                "xginsertion4.ini", "xgsys.ini"};

}  // namespace

// Loads every shipped file and checks the effects, their types and parameters, the memory list and
// the SysEx catalogue against each other and against the tables.
TEST_F(XgModelTest, ShippedDefinitionsLoadWhole)
{
    for (const char* name : kShipped)
        fs::copy_file(testpaths::dataDir() / name, folders.program / name);
    XgData.Load(show);
    // A load that reads every line gives no message at all.
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(XgTables.IsOpen());

    std::vector<std::string> files;
    // GetEffectFiles fills files and returns the count; the loaded list holds one effect per
    // listed file.
    ASSERT_EQ(XgData.GetEffectFiles(files), 7);
    ASSERT_EQ(XgData.Effects.Count(), 7);
    // Expected name and address bytes of each effect, by index; the seven arrays are read in the
    // same order.
    const char* names[] = {"REVERB", "CHORUS", "VARIATION", "INSERTION 1", "INSERTION 2", "INSERTION 3", "INSERTION 4"};
    const uint8_t highs[] = {0x02, 0x02, 0x02, 0x03, 0x03, 0x03, 0x03};
    const uint8_t mids[] = {0x01, 0x01, 0x01, 0x00, 0x01, 0x02, 0x03};
    const uint8_t bases[] = {0x00, 0x20, 0x40, 0x00, 0x00, 0x00, 0x00};
    for (int i = 0; i < 7; ++i) {
        const XGEFFECT* effect = XgData.Effects.Get(i);
        EXPECT_EQ(effect->Name, names[i]);
        // The effect's base address is compared packed, so all three bytes must match.
        EXPECT_EQ(effect->BaseAddress(), PackXgAddress(highs[i], mids[i], bases[i]));
        EXPECT_GT(effect->Types.Count(), 10) << names[i];
        // DefaultType must index a type that exists, or GetType gives null.
        ASSERT_NE(effect->GetType(effect->DefaultType), nullptr) << names[i];
        // Every type parameter lies in its block and has its knob number.
        for (int t = 0; t < effect->Types.Count(); ++t) {
            const XGEFFECT_TYPE* type = effect->GetType(t);
            EXPECT_FALSE(type->Name.empty());
            for (int p = 0; p < type->Params.Count(); ++p) {
                const TYPE_PARAM* param = type->Params.Get(p);
                // Each parameter's H and M must equal its effect's values in highs and mids, so no
                // type reaches into another effect's block.
                EXPECT_TRUE(param->H == highs[i] && param->M == mids[i]) << type->Name << " " << param->Name;
                EXPECT_GE(param->Number, 0);
                // The default of each parameter must lie within its own Min..Max.
                EXPECT_TRUE(param->Def >= param->Min && param->Def <= param->Max) << type->Name << " " << param->Name;
                // A parameter that takes its values from a table must name a table that XgTables
                // holds.
                EXPECT_TRUE(!param->IsTable() || XgTables.TableExists(param->DataKind)) << param->DataKind;
            }
        }
    }
    // ValueText of the default type of the first three effects, compared as text.
    EXPECT_EQ(XgData.Effects.Get(0)->GetType(XgData.Effects.Get(0)->DefaultType)->ValueText(), "0100");
    EXPECT_EQ(XgData.Effects.Get(1)->GetType(XgData.Effects.Get(1)->DefaultType)->ValueText(), "4100");
    EXPECT_EQ(XgData.Effects.Get(2)->GetType(XgData.Effects.Get(2)->DefaultType)->ValueText(), "0500");

    EXPECT_GT(XgData.MemoryItems.Count(), 20);
    EXPECT_EQ(XgData.MemoryItems.Get(0)->Group, "SYSTEM");
    ASSERT_GE(XgData.SysExMessages.Count(), 5);
    // The catalogue is read from the shipped "xgsys.ini"; its first entry is checked by name.
    EXPECT_EQ(XgData.SysExMessages.Get(0)->Name, "XG System On");
    // The model was read from the program's folder and wrote nothing.
    for (const char* name : kShipped)
        EXPECT_FALSE(fs::exists(folders.data / name)) << name;
}

// A missing definition file is named in one Error message, and Load stops reading at the memory
// file when that is missing.
TEST_F(XgModelTest, MissingDefinitionFilesAreReported)
{
    // Only three files: "xgtables.ini" is missing, and of the effect files only the reverb file is
    // there.
    CopyShipped(folders.program, {"xgmemory.ini", "xgreverb.ini", "xgsys.ini"});
    XgData.Load(show);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Missing file \"xgtables.ini\"...\nPlease reinstall Brevanto...");
    EXPECT_EQ(shown[0].title, "Error");
    EXPECT_EQ(XgData.Effects.Count(), 1);  // the chorus and variation files are not there
    // The catalogue is still read when the tables file is missing.
    EXPECT_FALSE(XgData.SysExMessages.Count() == 0);

    // Second Load: the tables file now comes from the data folder and the memory file is gone;
    // Load replaces the previous lists, so the reverb read before is gone as well.
    fs::remove(folders.program / "xgmemory.ini");
    CopyShipped(folders.data, {"xgtables.ini"});
    shown.clear();
    XgData.Load(show);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Missing file \"xgmemory.ini\"...\nPlease reinstall Brevanto...");
    EXPECT_EQ(XgData.Effects.Count(), 0);
    EXPECT_EQ(XgData.MemoryItems.Count(), 0);
    EXPECT_EQ(XgData.SysExMessages.Count(), 0);  // nothing after the missing list is read
    // With no memory file there is no store to edit or save.
    EXPECT_EQ(XgData.MemoryStore(), nullptr);
}

TEST_F(XgModelTest, EffectAndMemoryListsStopAtTheirGaps)
{
    // Hand-written memory file: EFFECTS has an empty key 1, a key 2 naming a file not there, and
    // no key 4; XGMEMORY has an empty key 1, a line of one field at key 3, and a key 4 after it; a
    // section after both lists ends the file.
    writeText(folders.program / "xgmemory.ini",
              "[EFFECTS]\r\n0=a.ini\r\n1=\r\n2=missing.ini\r\n3=b.ini\r\n5=c.ini\r\n"
              "[XGMEMORY]\r\n0=00 00 04;Master Volume;LSB;;0;127;127;0;1;1;SYSTEM;\r\n1=\r\n"
              "2=08 FE 0B;Volume;LSB;;0;127;100;0;1;1; MULTI PART ;\r\n3=bad line\r\n"
              "4=08 FE 0C;never read;LSB;;0;127;0;0;1;1;X;\r\n"
              "[OTHER]\r\nkept=yes\r\n");
    for (const char* name : {"a.ini", "b.ini", "c.ini"})
        writeText(folders.program / name, std::string("[TYPE]\r\nADR=02 01 00\r\nNAME=") + name + "\r\n");
    // Loaded without a show callback.
    XgData.Load();
    // Of keys 0..3 only a.ini and b.ini give effects: key 1 is empty and missing.ini does not
    // exist; c.ini at key 5 is after the gap.
    ASSERT_EQ(XgData.Effects.Count(), 2);  // a and b; the list ends at the missing key 4
    EXPECT_EQ(XgData.Effects.Get(1)->Name, "b.ini");
    // Key 1 is empty and skipped, key 3 does not parse, and the list stops there, so key 4 is not
    // read: two items.
    ASSERT_EQ(XgData.MemoryItems.Count(), 2);
    // The group field " MULTI PART " is kept without its outer spaces.
    EXPECT_EQ(XgData.MemoryItems.Get(1)->Group, "MULTI PART");
    EXPECT_EQ(XgData.MemoryItems.Get(1)->Number, -1);
    // A mid byte of FE is shown as "pn" in the address text.
    EXPECT_EQ(XgData.MemoryItems.Get(1)->AddressText(), "08 pn 0B");

    std::vector<std::string> files;
    // The file list keeps missing.ini, which gave no effect, but leaves out the empty key 1 and
    // stops at the gap before key 5: three names.
    EXPECT_EQ(XgData.GetEffectFiles(files), 3);  // empty entries are left out
    // Only the file name part is compared, without regard to case: "A.INI" matches a.ini, and a
    // path that ends in a slash has no name to match.
    EXPECT_TRUE(XgData.HasEffectFile("/some/where/A.INI"));
    EXPECT_FALSE(XgData.HasEffectFile("/some/where/"));
    // A name already listed is refused whatever folder comes before it; a new one is added as its
    // file name part, "New.ini", at the end of the list.
    EXPECT_FALSE(XgData.AddEffectFile("x/b.ini"));
    EXPECT_TRUE(XgData.AddEffectFile("x/New.ini"));
    XgData.GetEffectFiles(files);
    EXPECT_EQ(files, (std::vector<std::string>{"a.ini", "missing.ini", "b.ini", "New.ini"}));
}

// The model leaves out the lines of the definition files whose address or
// type value holds a byte above 7F, and tells the user once which they are.
TEST_F(XgModelTest, LinesWithBytesAbove7FAreLeftOutAndReportedOnce)
{
    // A minimal tables file, so the refused lines below come only from the memory and effect
    // files.
    writeText(folders.program / "xgtables.ini", "[TABLEONOFF]\r\n0=Off\r\n");
    // Item 0 ends in 80 and item 3 has 81 as its mid byte, so both are refused; item 2 holds FF
    // and 7F and is kept.
    writeText(folders.program / "xgmemory.ini",
              "[EFFECTS]\r\n0=fx.ini\r\n"
              "[XGMEMORY]\r\n0=00 00 80;Too high;LSB;;0;127;0;0;1;1;SYSTEM;\r\n"
              "1=08 FE 0B;Volume;LSB;;0;127;100;0;1;1;MULTI PART;\r\n"
              "2=30 FF 7F;Note;LSB;;0;127;0;0;1;1;DRUM;\r\n"
              "3=08 81 0B;Not a placeholder;LSB;;0;127;0;0;1;1;X;\r\n");
    // The effect file has one type with two parameters; the second has an address field that does
    // not read as three bytes and is refused.
    writeText(folders.program / "fx.ini", "[TYPE]\r\nADR=02 01 00\r\nNAME=FX\r\n[0]\r\nVALUE=0100\r\nNAME=A\r\n"
                                         "0=02 01 02;P1;LSB;;0;127;0;0;1;1;1;\r\n1=zz 1 999;P2;LSB;;0;127;0;0;1;1;2;\r\n");
    XgData.Load(show);
    ASSERT_EQ(XgData.Effects.Count(), 1);
    ASSERT_EQ(XgData.Effects.Get(0)->Types.Count(), 1);
    EXPECT_EQ(XgData.Effects.Get(0)->Types.Get(0)->Params.Count(), 1);
    // Only "Volume" and "Note" are left of the four memory lines, in file order.
    ASSERT_EQ(XgData.MemoryItems.Count(), 2);
    EXPECT_EQ(XgData.MemoryItems.Get(0)->Name, "Volume");
    EXPECT_EQ(XgData.MemoryItems.Get(1)->Name, "Note");
    // All refused lines of all files go into one Error message: the heading, one line per refused
    // line, with fx.ini before xgmemory.ini, and a closing line about saving.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "Error");
    EXPECT_EQ(shown[0].text,
              "These lines of the XG definition files are not used:\n"
              "\"fx.ini\" [0] 1: XG address 00 10 99 has a byte above 7F\n"
              "\"xgmemory.ini\" [XGMEMORY] 0: XG address 00 00 80 has a byte above 7F\n"
              "\"xgmemory.ini\" [XGMEMORY] 3: XG address 08 81 0B has a byte above 7F\n"
              "A save over such a file asks first and keeps the old file as \".bak\".");
    // 25 refused lines give the heading, 20 listed lines, "... and 5 more" and the closing line:
    // 23 lines, so 22 line breaks.
    std::vector<std::string> many(25, "line");
    const std::string text = RefusedLinesText(many);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 22);
    EXPECT_NE(text.find("\n... and 5 more"), std::string::npos);
}

// A number that its field cannot hold, or a range without its default,
// leaves its line out; the message at start names the line and why.
TEST_F(XgModelTest, LinesWithNumbersOutOfRangeAreLeftOutAndNamed)
{
    // Only the reverb effect file is there, and its third type has two lines with numbers out of
    // range.
    CopyShipped(folders.program, {"xgtables.ini", "xgmemory.ini"});
    fs::copy_file(Damaged("xgreverb-hall2-out-of-range.ini"), folders.program / "xgreverb.ini");
    XgData.Load(show);
    ASSERT_EQ(shown.size(), 1u);
    // Each refused line is named with its file, section and key, the field, its text and the range
    // it broke.
    EXPECT_EQ(ShownLines(), (std::vector<std::string>{
                                "These lines of the XG definition files are not used:",
                                "\"xgreverb.ini\" [2] 2: Max 99999999999 does not fit in 32 bits",
                                "\"xgreverb.ini\" [2] 3: Min -5 is outside 0..16383",
                                "A save over such a file asks first and keeps the old file as \".bak\".",
                            }));
    ASSERT_EQ(XgData.Effects.Count(), 1);
    const XGEFFECT* reverb = XgData.Effects.Get(0);
    // ReadFault holds the first line named for that file, not the whole list.
    EXPECT_EQ(reverb->ReadFault, "\"xgreverb.ini\" [2] 2: Max 99999999999 does not fit in 32 bits");
    ASSERT_EQ(reverb->Types.Count(), 3);
    const XGEFFECT_TYPE* hall2 = reverb->GetType(2);
    EXPECT_EQ(hall2->Name, "HALL 2");
    // Two of HALL 2's eleven lines are refused, leaving nine, and their addresses are not found in
    // its list.
    EXPECT_EQ(hall2->Params.Count(), 9);
    EXPECT_EQ(hall2->Params.FindByAddress(PackXgAddress(0x02, 0x01, 0x04)), nullptr);
    EXPECT_EQ(hall2->Params.FindByAddress(PackXgAddress(0x02, 0x01, 0x05)), nullptr);
    // HALL 1 keeps both lines.
    EXPECT_EQ(reverb->GetType(1)->Params.Count(), 11);
    // Faults in an effect file do not mark the memory file as not read whole.
    EXPECT_TRUE(XgData.MemoryFileFault().empty());
}

// Definition files that do not read whole are named at start with where the
// reading stopped; the model keeps what was read, and knows the file is not
// whole.
TEST_F(XgModelTest, DefinitionFilesThatDoNotReadWholeAreNamedAtStart)
{
    // Each case is a damaged fixture, the shipped name it is copied as, and the lines expected
    // between the heading and the closing line of the message.
    const struct Case {
        const char* fixture;
        const char* as;
        std::vector<std::string> named;  // between the heading and the last line
    } cases[] = {
        {"xgreverb-cut-at-7000.ini", "xgreverb.ini",
         {"\"xgreverb.ini\": line 171 is neither a section, a key nor a comment",
          "\"xgreverb.ini\" [11]: no VALUE or NAME; it and the types after it are not read"}},
        {"xgmemory-cut-at-4000.ini", "xgmemory.ini",
         {"\"xgmemory.ini\" [XGMEMORY] 59: not a definition line of eleven fields; it and the lines after it "
          "are not read"}},
        {"effect-2000-random-bytes.ini", "xgreverb.ini",
         {"\"xgreverb.ini\": line 1 is neither a section, a key nor a comment, nor are 9 more",
          "\"xgreverb.ini\" [TYPE] ADR: missing; nothing of the file is used"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        // The program folder is emptied first, as the copies below do not overwrite.
        for (const auto& entry : fs::directory_iterator(folders.program.path()))
            fs::remove(entry.path());
        CopyShipped(folders.program, {"xgtables.ini", "xgmemory.ini", "xgreverb.ini"});
        // Overwrites the shipped copy just placed under the same name.
        fs::copy_file(Damaged(c.fixture), folders.program / c.as, fs::copy_options::overwrite_existing);
        shown.clear();
        XgData.Load(show);
        ASSERT_EQ(shown.size(), 1u);
        std::vector<std::string> lines = ShownLines();
        ASSERT_GE(lines.size(), 2u);
        // Only the named lines are compared; the heading and closing line are checked elsewhere.
        EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.end() - 1), c.named);
        ASSERT_EQ(XgData.Effects.Count(), 1);
        const XGEFFECT* reverb = XgData.Effects.Get(0);
        // A fault in the memory file is held by the model, a fault in an effect file by that
        // effect; in both it equals the first named line.
        const std::string& fault = std::string(c.as) == "xgmemory.ini" ? XgData.MemoryFileFault() : reverb->ReadFault;
        EXPECT_EQ(fault, c.named.front());
    }
    // What each kept: 11 of 21 types, 59 of 149 items, an effect without name.
    for (const auto& entry : fs::directory_iterator(folders.program.path()))
        fs::remove(entry.path());
    // Both cut files at once, loaded without a callback: reading stops at [11], so types 0 to 10
    // give 11, and at XGMEMORY key 59, so keys 0 to 58 give 59 items.
    CopyShipped(folders.program, {"xgtables.ini"});
    fs::copy_file(Damaged("xgreverb-cut-at-7000.ini"), folders.program / "xgreverb.ini");
    fs::copy_file(Damaged("xgmemory-cut-at-4000.ini"), folders.program / "xgmemory.ini");
    XgData.Load();
    ASSERT_EQ(XgData.Effects.Count(), 1);
    EXPECT_EQ(XgData.Effects.Get(0)->Types.Count(), 11);
    EXPECT_EQ(XgData.MemoryItems.Count(), 59);
}

// A list that stops at a gap leaves the numbered entries after it unread:
// that is named too.
TEST_F(XgModelTest, EntriesAfterAGapAreNamed)
{
    CopyShipped(folders.program, {"xgtables.ini"});
    // Each list has key 0 and key 2 but no key 1, and fx.ini has an empty common key 1 and no type
    // [1].
    writeText(folders.program / "xgmemory.ini",
              "[EFFECTS]\r\n0=fx.ini\r\n2=other.ini\r\n"
              "[XGMEMORY]\r\n0=00 00 04;Master Volume;LSB;;0;127;127;0;1;1;SYSTEM;\r\n"
              "2=08 FE 0B;Volume;LSB;;0;127;100;0;1;1;MULTI PART;\r\n");
    writeText(folders.program / "fx.ini",
              "[TYPE]\r\nADR=02 01 00\r\nNAME=FX\r\n[COMMON]\r\n0=02 01 0C;R;LSB;;0;127;64;0;1;1;16;\r\n"
              "1=\r\n2=02 01 0D;P;LSB;;0;127;64;0;1;1;17;\r\n"
              "[0]\r\nVALUE=0000\r\nNAME=NO EFFECT\r\n[2]\r\nVALUE=0100\r\nNAME=HALL\r\n");
    XgData.Load(show);
    ASSERT_EQ(shown.size(), 1u);
    const std::vector<std::string> lines = ShownLines();
    // Each gap is named once with what it left unread, fx.ini before xgmemory.ini.
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.end() - 1),
              (std::vector<std::string>{
                  "\"fx.ini\" [COMMON] 1: missing or empty; the lines after it are not read",
                  "\"fx.ini\" [1]: missing; the types after it are not read",
                  "\"xgmemory.ini\" [EFFECTS] 1: missing; the entries after it are not read",
                  "\"xgmemory.ini\" [XGMEMORY] 1: missing; the lines after it are not read",
              }));
    ASSERT_EQ(XgData.Effects.Count(), 1);
    // Reading COMMON stops at the empty key 1, so only key 0 is kept; in XGMEMORY only key 0 is
    // before the gap.
    EXPECT_EQ(XgData.Effects.Get(0)->CommonParams.Count(), 1);
    // Type [0] is read; [2] comes after the missing [1].
    EXPECT_EQ(XgData.Effects.Get(0)->Types.Count(), 1);
    EXPECT_EQ(XgData.MemoryItems.Count(), 1);
}

// A number field that holds no number ("1O", "abc"), and a type's parameter
// without its knob number, leave their lines out; a "DEF" that is no number
// gives the first type. The message at start names each, and the files
// count as not read whole, so a save over them asks first.
TEST_F(XgModelTest, NumbersThatAreNoNumbersAreNamedAtStart)
{
    // The bad fields are a DEF, a Def, a Max and a Number that hold no number, and type parameters
    // numbered -1.
    CopyShipped(folders.program, {"xgtables.ini"});
    writeText(folders.program / "xgmemory.ini",
              "[EFFECTS]\r\n0=fx.ini\r\n"
              "[XGMEMORY]\r\n0=00 00 04;Master Volume;LSB;;0;127;1O;0;1;1;SYSTEM;\r\n"
              "1=08 FE 0B;Volume;LSB;;0;127;100;0;1;1;MULTI PART;\r\n");
    // The common parameter and the first type parameter both carry Number -1; only the type
    // parameter is refused for it.
    writeText(folders.program / "fx.ini",
              "[TYPE]\r\nADR=02 01 00\r\nNAME=FX\r\nDEF=1O\r\n"
              "[COMMON]\r\n0=02 01 0C;Return;LSB;;0;127;64;0;1;1;-1;\r\n"
              "[0]\r\nVALUE=0000\r\nNAME=NO EFFECT\r\n"
              "0=02 01 02;Time;LSB;;0;127;0;0;1;1;-1;\r\n"
              "1=02 01 03;Diffusion;LSB;;0;abc;0;0;1;1;1;\r\n"
              "2=02 01 04;Delay;LSB;;0;127;0;0;1;1;2;\r\n"
              "[1]\r\nVALUE=0100\r\nNAME=HALL 1\r\n"
              "0=02 01 02;Time;LSB;;0;127;0;0;1;1;1O;\r\n");
    XgData.Load(show);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(ShownLines(), (std::vector<std::string>{
                                "These lines of the XG definition files are not used:",
                                "\"fx.ini\" [TYPE] DEF: \"1O\" is not a number; the first type is the default",
                                "\"fx.ini\" [0] 0: Number -1 is below 0: a type's parameter needs its knob number",
                                "\"fx.ini\" [0] 1: Max \"abc\" is not a number",
                                "\"fx.ini\" [1] 0: Number \"1O\" is not a number",
                                "\"xgmemory.ini\" [XGMEMORY] 0: Def \"1O\" is not a number",
                                "A save over such a file asks first and keeps the old file as \".bak\".",
                            }));
    ASSERT_EQ(XgData.Effects.Count(), 1);
    const XGEFFECT* fx = XgData.Effects.Get(0);
    // DEF did not read, so the default is type 0.
    EXPECT_EQ(fx->DefaultType, 0);
    EXPECT_EQ(fx->CommonParams.Count(), 1);  // a common parameter needs no number
    ASSERT_EQ(fx->Types.Count(), 2);
    ASSERT_EQ(fx->GetType(0)->Params.Count(), 1);
    EXPECT_EQ(fx->GetType(0)->Params.Get(0)->Name, "Delay");
    // The single parameter of type 1 is refused, but the type itself stays in the list with no
    // parameters.
    EXPECT_EQ(fx->GetType(1)->Params.Count(), 0);
    EXPECT_EQ(fx->ReadFault, "\"fx.ini\" [TYPE] DEF: \"1O\" is not a number; the first type is the default");
    ASSERT_EQ(XgData.MemoryItems.Count(), 1);
    EXPECT_EQ(XgData.MemoryItems.Get(0)->Name, "Volume");
    EXPECT_EQ(XgData.MemoryFileFault(), "\"xgmemory.ini\" [XGMEMORY] 0: Def \"1O\" is not a number");
    // UnreadFileFault looks a fault up by path: the effect by its FilePath, the memory file under
    // its data-folder path, where a save writes, though it was read from the program folder.
    EXPECT_EQ(XgData.UnreadFileFault(fx->FilePath), fx->ReadFault);
    EXPECT_EQ(XgData.UnreadFileFault((folders.data / "xgmemory.ini").string()), XgData.MemoryFileFault());
}

// "xgsys.ini" is read up to its first missing section: the sections after
// the gap are named at start, and a save over the file asks first; Yes
// keeps the file as it stood as ".bak" for the rest of the run.
TEST_F(XgModelTest, ACatalogueGapIsNamedAtStartAndTheSaveOverItAsksFirst)
{
    // A catalogue with sections 0, 1, 3 and 4, written to the data folder; with [2] missing, only
    // sections 0 and 1 are read.
    CopyShipped(folders.program, {"xgtables.ini", "xgmemory.ini"});
    const std::string gap = "[0]\r\nDATA=43,1v,4C,00,00,7E,00,F7\r\nNAME=XG System On\r\n"
                            "[1]\r\nDATA=7E,7F,09,01,F7\r\nNAME=GM System On\r\n"
                            "[3]\r\nDATA=43,1v,4C,00,00,7F,00,F7\r\nNAME=All Parameter Reset\r\n"
                            "[4]\r\nDATA=43,1v,4C,00,00,7D,00,F7\r\nNAME=Drum Setup Reset\r\n";
    const std::string path = (folders.data / "xgsys.ini").string();
    writeText(path, gap);
    XgData.Load(show);
    ASSERT_EQ(XgData.SysExMessages.Count(), 2);  // as ever, the sections after the gap are not read
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(ShownLines(), (std::vector<std::string>{
                                "These lines of the XG definition files are not used:",
                                "\"xgsys.ini\" [2]: missing; the entries after it are not read",
                                "A save over such a file asks first and keeps the old file as \".bak\".",
                            }));
    EXPECT_EQ(XgData.SysExMessages.ReadFault, "\"xgsys.ini\" [2]: missing; the entries after it are not read");
    EXPECT_EQ(XgData.UnreadFileFault(path), XgData.SysExMessages.ReadFault);
    // A path that did not read in part has no fault.
    EXPECT_EQ(XgData.UnreadFileFault((folders.data / "other.ini").string()), "");

    // What the windows do on Yes: the first write keeps the file as it
    // stood, and so does every later one of the run.
    ASSERT_TRUE(SaveSysExCatalogue(XgData.SysExMessages, path, true));
    XgData.FileWrittenOver(path);
    EXPECT_EQ(XgData.UnreadFileFault(path), "");
    EXPECT_EQ(readText(folders.data / "xgsys.bak"), gap);
    XgData.SysExMessages.Get(0)->Name = "On";
    // This later save, without that argument, leaves the ".bak" as the first save kept it.
    ASSERT_TRUE(SaveSysExCatalogue(XgData.SysExMessages, path));
    EXPECT_EQ(readText(folders.data / "xgsys.bak"), gap);
    EXPECT_NE(readText(path).find("NAME=On\r\n"), std::string::npos);

    // A whole catalogue, and a file that ends at its last section, say nothing.
    shown.clear();
    // The saved file holds only the entries that were read, with no gap, so this Load shows
    // nothing.
    XgData.Load(show);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(XgData.SysExMessages.ReadFault, "");
}

// Over an "xgmemory.ini" that did not read whole a save asks first: No, or
// no one to ask, leaves the file byte for byte; Yes keeps it as the ".bak".
TEST_F(XgModelTest, AMemoryFileThatDidNotReadWholeIsWrittenOverOnlyAfterAYes)
{
    // The cut memory file sits in the data folder, so the save goes over it.
    CopyShipped(folders.program, {"xgtables.ini"});
    fs::copy_file(Damaged("xgmemory-cut-at-4000.ini"), folders.data / "xgmemory.ini");
    const std::string damaged = readText(folders.data / "xgmemory.ini");
    XgData.Load();
    // An edit, so the save has something to write.
    ASSERT_TRUE(XgData.AddEffectFile("new.ini"));
    // With no prompt set, the save is refused and marked declined, and nothing is written.
    EXPECT_FALSE(XgData.SaveMemoryFile());
    EXPECT_TRUE(XgData.MemorySaveDeclined());

    std::vector<std::string> asked;
    bool answer = false;
    // The prompt records each question and answers with answer, which the test sets before each
    // save.
    XgData.AskSaveOverUnreadFile = [&](const std::string& text, const std::string& title) {
        asked.push_back(title + ": " + text);
        return answer;
    };
    // No: the file stays byte for byte, no ".bak" is made, and the store keeps its edits marked.
    EXPECT_FALSE(XgData.SaveMemoryFile());
    EXPECT_TRUE(XgData.MemorySaveDeclined());
    EXPECT_EQ(readText(folders.data / "xgmemory.ini"), damaged);
    EXPECT_FALSE(fs::exists(folders.data / "xgmemory.bak"));
    EXPECT_TRUE(XgData.MemoryStore()->Modified);
    ASSERT_EQ(asked.size(), 1u);
    // The prompt names the file, its first fault and the ".bak" it will keep.
    EXPECT_EQ(asked[0], "Attention...: \"xgmemory.ini\" did not read whole:\n"
                        "\"xgmemory.ini\" [XGMEMORY] 59: not a definition line of eleven fields; it and the "
                        "lines after it are not read\n"
                        "A save writes only what was read and keeps the old file as \"xgmemory.bak\".\nSave it?");

    answer = true;
    // Yes: the old file goes to ".bak", the new one holds what was read plus the edit, and the
    // fault is cleared.
    EXPECT_TRUE(XgData.SaveMemoryFile());
    EXPECT_FALSE(XgData.MemorySaveDeclined());
    EXPECT_EQ(readText(folders.data / "xgmemory.bak"), damaged);
    EXPECT_NE(readText(folders.data / "xgmemory.ini").find("new.ini"), std::string::npos);
    EXPECT_TRUE(XgData.MemoryFileFault().empty());
    // The file now holds what was read: the next save asks nothing, and
    // the ".bak" keeps the file as it stood before the first write.
    XgData.AddEffectFile("newer.ini");
    // This save asks nothing, so the count stays at two, and the ".bak" is still the damaged file
    // from before the first write.
    EXPECT_TRUE(XgData.SaveMemoryFile());
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_EQ(readText(folders.data / "xgmemory.bak"), damaged);
}

TEST_F(XgModelTest, MemorySavesGoToTheDataFolderWithABackup)
{
    // The shipped memory file is in the program folder only.
    CopyShipped(folders.program, {"xgtables.ini", "xgmemory.ini"});
    const std::string shipped = readText(folders.program / "xgmemory.ini");
    XgData.Load();
    ASSERT_NE(XgData.MemoryStore(), nullptr);
    // No edits: the save succeeds and writes no file.
    EXPECT_TRUE(XgData.SaveMemoryFile());  // nothing changed: nothing written
    EXPECT_FALSE(fs::exists(folders.data / "xgmemory.ini"));

    XgData.MemoryItems.Delete(0);
    // List edits reach the file only once SaveToIni has put them in the store; SaveMemoryFile then
    // writes the store.
    XgData.MemoryItems.SaveToIni(XgData.MemoryStore());
    ASSERT_TRUE(XgData.SaveMemoryFile());
    EXPECT_EQ(readText(folders.program / "xgmemory.ini"), shipped);  // the shipped copy is never written
    const std::string first = readText(folders.data / "xgmemory.ini");
    EXPECT_NE(first, shipped);
    // No data-folder file stood there before, so there is nothing to back up.
    EXPECT_FALSE(fs::exists(folders.data / "xgmemory.bak"));

    // The data folder copy is now there, and it is read instead of the shipped one.
    XgData.Load();  // now from the data folder
    const int count = XgData.MemoryItems.Count();
    XgData.MemoryItems.Delete(0);
    XgData.MemoryItems.SaveToIni(XgData.MemoryStore());
    ASSERT_TRUE(XgData.SaveMemoryFile());
    // The second save keeps the first saved file as ".bak".
    EXPECT_EQ(readText(folders.data / "xgmemory.bak"), first);
    XgData.Load();
    EXPECT_EQ(XgData.MemoryItems.Count(), count - 1);
}

TEST_F(XgModelTest, FailedMemorySaveKeepsTheEditsMarked)
{
    // A save that fails must leave the store marked as modified, so the edits can be saved later.
    CopyShipped(folders.program, {"xgtables.ini", "xgmemory.ini"});
    XgData.Load();
    XgData.MemoryItems.Delete(0);
    XgData.MemoryItems.SaveToIni(XgData.MemoryStore());
    const std::string dataFolder = DataFolder;
    // DataFolder is a global; pointing it at a folder that does not exist makes the write fail.
    DataFolder = (folders.data / "not-there").string() + "/";
    EXPECT_FALSE(XgData.SaveMemoryFile());
    EXPECT_TRUE(XgData.MemoryStore()->Modified);
    DataFolder = dataFolder;
    // With the folder restored, the same store saves and is no longer marked modified.
    EXPECT_TRUE(XgData.SaveMemoryFile());
    EXPECT_FALSE(XgData.MemoryStore()->Modified);
}

TEST_F(XgModelTest, CloseDropsUnsavedEdits)
{
    // The files are in the data folder, where a save would go.
    CopyShipped(folders.data, {"xgtables.ini", "xgmemory.ini"});
    const std::string before = readText(folders.data / "xgmemory.ini");
    XgData.Load();
    XgData.MemoryItems.Clear();
    XgData.MemoryItems.SaveToIni(XgData.MemoryStore());
    // These edits change only the loaded store; Close does not write them.
    XgData.SetEffectFiles({"x.ini"});
    XgData.Close();
    EXPECT_EQ(readText(folders.data / "xgmemory.ini"), before);
    // Close also drops the store and closes the tables.
    EXPECT_EQ(XgData.MemoryStore(), nullptr);
    EXPECT_FALSE(XgTables.IsOpen());
}

TEST_F(XgModelTest, DefinitionSavesKeepTheOldFileAsBackup)
{
    // Any file at the path is kept as ".bak" before a catalogue is written over it.
    const fs::path path = folders.data / "xgsys.ini";
    writeText(path, "old");
    SYSEX_MSG_LIST catalogue;
    catalogue.Add()->Parse("7E,7F,09,01,F7");
    ASSERT_TRUE(SaveSysExCatalogue(catalogue, path.string()));
    EXPECT_EQ(readText(folders.data / "xgsys.bak"), "old");
    // One entry without a name is written as section [0] with its DATA and an empty NAME.
    EXPECT_EQ(readText(path), "[0]\r\nDATA=7E,7F,09,01,F7\r\nNAME=\r\n");
    // Only an extension in the file name is replaced: "/a.b/file" has none, so ".bak" is added,
    // while "xgreverb.ini" becomes "xgreverb.bak".
    EXPECT_EQ(BackupPathOf("/a.b/file"), "/a.b/file.bak");
    EXPECT_EQ(BackupPathOf("/a/xgreverb.ini"), "/a/xgreverb.bak");

    XGEFFECT effect;
    effect.Name = "E";
    // Saving into a folder that does not exist returns false.
    EXPECT_FALSE(SaveEffectFile(effect, (folders.data / "none" / "e.ini").string()));
}

// Needs no folders, so it uses no fixture.
TEST(XgMemoryItem, AddressPlaceholdersMatchAnyByte)
{
    XGMEMORY_ITEM_LIST list;
    XGMEMORY_ITEM* anyNote = list.Add();
    // FF in the mid byte is shown as "nn" and written back as FF, so a line reads and writes back
    // the same.
    ASSERT_TRUE(anyNote->Parse("30 FF 0B;Level;LSB;;0;127;100;0;1;1;DRUM;"));
    EXPECT_EQ(anyNote->AddressText(), "30 nn 0B");
    EXPECT_EQ(anyNote->ToLine(), "30 FF 0B;Level;LSB;;0;127;100;0;1;1;DRUM;");
    // Insert(0) puts the fixed item ahead of anyNote in the list.
    XGMEMORY_ITEM* fixed = list.Insert(0);
    ASSERT_TRUE(fixed->Parse("30 01 0B;Level 1;LSB;;0;127;100;0;1;1;DRUM;"));

    // The three messages differ only in their fifth byte.
    const uint8_t note24[] = {0x43, 0x10, 0x4C, 0x30, 0x24, 0x0B, 0x64, 0xF7};
    const uint8_t note3C[] = {0x43, 0x10, 0x4C, 0x30, 0x3C, 0x0B, 0x64, 0xF7};
    const uint8_t note01[] = {0x43, 0x10, 0x4C, 0x30, 0x01, 0x0B, 0x64, 0xF7};
    EXPECT_EQ(list.FindByAddress(note24, sizeof note24), anyNote);
    EXPECT_EQ(list.FindByAddress(note3C, sizeof note3C), anyNote);
    // note01 would also fit anyNote; the item returned is the fixed one, which stands first in the
    // list.
    EXPECT_EQ(list.FindByAddress(note01, sizeof note01), fixed);
    EXPECT_EQ(list.FindByAddress(note01, 5), nullptr);  // too short to hold an address
    // anyNote moved to index 1 when the fixed item was inserted before it.
    EXPECT_EQ(list.IndexOf(anyNote), 1);

    XGMEMORY_ITEM item;
    // A line whose group field lacks its closing ';' does not parse.
    EXPECT_FALSE(item.Parse("30 FF 0B;Level;LSB;;0;127;100;0;1;1;DRUM"));
    // An empty group with its closing ';' parses, and FE shows as "pn".
    EXPECT_TRUE(item.Parse("30 FE 0B;Level;LSB;;0;127;100;0;1;1;;"));
    EXPECT_EQ(item.Group, "");
    EXPECT_EQ(item.AddressText(), "30 pn 0B");
}

// Reading and writing back the shipped catalogue and memory file changes no byte.
TEST_F(XgModelTest, ShippedCatalogueAndMemoryListAreWrittenBackUnchanged)
{
    SYSEX_MSG_LIST catalogue;
    catalogue.LoadFromFile((testpaths::dataDir() / "xgsys.ini").string());
    ASSERT_GT(catalogue.Count(), 0);
    for (int i = 0; i < catalogue.Count(); ++i)
        EXPECT_GT(catalogue.Get(i)->CellCount(), 0) << catalogue.Get(i)->Name;
    const fs::path saved = folders.data / "xgsys.ini";
    ASSERT_TRUE(catalogue.SaveToFile(saved.string()));
    EXPECT_EQ(readText(saved), readText(testpaths::dataDir() / "xgsys.ini"));

    CopyShipped(folders.program, {"xgtables.ini", "xgmemory.ini"});
    XgData.Load();
    // The unedited list is put back into the store and saved to the data folder, where it must
    // equal the shipped file.
    XgData.MemoryItems.SaveToIni(XgData.MemoryStore());
    ASSERT_TRUE(XgData.SaveMemoryFile());
    EXPECT_EQ(readText(folders.data / "xgmemory.ini"), readText(testpaths::dataDir() / "xgmemory.ini"));
}

// A catalogue entry whose template does not read (here 5,000 bytes too
// long) is named at start with its file, and every later save writes it
// back as it stood: it is never emptied, and the next start still has it.
TEST_F(XgModelTest, ACatalogueEntryThatDoesNotReadIsNamedAndWrittenBackAsItStood)
{
    // The catalogue has three entries, the second with a DATA line too long to read.
    CopyShipped(folders.program, {"xgtables.ini", "xgmemory.ini"});
    const std::string damaged = readText(testpaths::fixturesDir() / "xgsys-long-entry.ini");
    const std::string path = (folders.data / "xgsys.ini").string();
    writeText(path, damaged);
    // The 5 skips "DATA=", so the offset is where the entry's data starts.
    const size_t dataStart = damaged.find("DATA=43,1v,4C,08,PP,07") + 5;
    // The rest of that line up to its CRLF is the raw text the entry must keep.
    const std::string partModeData = damaged.substr(dataStart, damaged.find("\r\n", dataStart) - dataStart);
    XgData.Load(show);
    ASSERT_EQ(XgData.SysExMessages.Count(), 3);
    const SYSEX_MSG* partMode = XgData.SysExMessages.Get(1);
    // The entry that does not read keeps its name and its data text as they stood.
    EXPECT_TRUE(partMode->IsUnread());
    EXPECT_EQ(partMode->Name, "Part Mode");
    EXPECT_EQ(partMode->DataText(), partModeData);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "Error");
    // This message names the file by its full path and lists each unread entry by section and
    // name.
    EXPECT_EQ(shown[0].text, "These entries of \"" + path +
                                 "\" do not read: they are kept as they stand, and they name no event until "
                                 "they are mended.\n[1] Part Mode");

    // Another entry is edited and the catalogue saved twice, as the SysEx
    // window saves it: only the edited line changes, the ".bak" keeps the
    // entry too.
    XgData.SysExMessages.Get(2)->Name = "Part Volume!";
    // The expected file is the damaged one with only that name changed.
    std::string expected = damaged;
    // "NAME=Part Volume" is 5 + 11 = 16 characters, replaced by the same text with "!".
    expected.replace(expected.find("NAME=Part Volume"), 16, "NAME=Part Volume!");
    // Both saves must give the same file, so the unread entry is written back unchanged each time.
    for (int save = 0; save < 2; ++save) {
        ASSERT_TRUE(SaveSysExCatalogue(XgData.SysExMessages, path));
        EXPECT_EQ(readText(path), expected) << "save " << save;
    }
    // The second save kept the first save's output as ".bak", which already had the entry and the
    // edit.
    EXPECT_EQ(readText(folders.data / "xgsys.bak"), expected);

    shown.clear();
    XgData.Load(show);
    ASSERT_EQ(XgData.SysExMessages.Count(), 3);
    EXPECT_EQ(XgData.SysExMessages.Get(1)->DataText(), partModeData);
    EXPECT_EQ(XgData.SysExMessages.Get(2)->Name, "Part Volume!");
    // The entry still does not read, so the next Load names it again.
    EXPECT_EQ(shown.size(), 1u);
}
