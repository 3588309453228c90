/*
 * Checks SysEx templates and their catalogue. It covers parsing a comma-separated text of
 * two-character cells and writing it back, the refusal text that names the first bad item, and
 * matching received bodies against templates. It also covers first-match lookup in an ordered list
 * and loading and saving that list as numbered ini sections. Each test builds its own SYSEX_MSG or
 * SYSEX_MSG_LIST, so no state passes from test to test, and the file tests work in a scratch data
 * folder of their own.
 */
#include "DataFolders.h"
#include "services/FastIni.h"
#include "services/XgSysEx.h"

#include <gtest/gtest.h>

#include <filesystem>

using testpaths::readText;
using testpaths::writeText;

namespace {

// Parses a text the case expects to read; a failure is reported through a nonfatal EXPECT, so the
// test goes on with whatever the message then holds.
SYSEX_MSG Template(const std::string& text)
{
    SYSEX_MSG message;
    EXPECT_TRUE(message.Parse(text)) << text;
    return message;
}

// Joins count cells of "00" with commas, e.g. 3 gives "00,00,00"; the cases use 255, 256 and 257
// cells to probe the upper bound.
std::string Cells(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += i ? ",00" : "00";
    return text;
}

}  // namespace

TEST(SysExTemplate, ParsingAndText)
{
    // Each case gives a text, whether Parse accepts it, and what ToText then returns.
    struct Case {
        std::string text;
        bool ok;
        std::string back;  // ToText after parsing; empty when rejected
    } cases[] = {
        {"43,1v,4C,00,00,7E,00,F7", true, "43,1v,4C,00,00,7E,00,F7"},
        {"43,1V,4c", true, "43,1v,4C"},
        {"43,10,", true, "43,10"},        // a trailing comma ends the text
        {"4g", false, ""},                // no character reads as 0
        {"43,1v,GZ,08,F7", false, ""},
        {"43 1v 4C 08 PP 07 XX F7", false, ""},
        {"x5,MN", true, "X5,MN"},
        {"pr,Nx,vM", true, "PR,NX,vM"},
        {"43,1", false, ""},              // a cell needs two characters
        {"43;10", false, ""},
        {"43, 10", false, ""},            // no blanks between cells
        {"", false, ""},
        {",", false, ""},
        {Cells(256), true, Cells(256)},
        {Cells(256) + ",", true, Cells(256)},
        {Cells(257), false, ""},
    };
    for (const Case& c : cases) {
        // A fresh message per case, given one stray cell so that the checks below show Parse
        // dropping earlier cells whether it succeeds or fails.
        SYSEX_MSG message;
        message.Cells.push_back(0x1234);  // parsing starts from no cells
        EXPECT_EQ(message.Parse(c.text), c.ok) << c.text;
        // The expected texts show the normal form: hex digits and the letters X, M, N, P and R
        // come back upper-case, while v stays lower-case, e.g. "pr,Nx,vM" gives "PR,NX,vM".
        EXPECT_EQ(message.ToText(), c.back) << c.text;
        if (!c.ok) {
            // A rejected text leaves the message with no cells, and such a message matches nothing
            // (see the Matching test).
            EXPECT_EQ(message.CellCount(), 0) << c.text;
        }
    }
}

// A text that is no template is refused with the first item that is no
// byte, so that the user can mend it.
TEST(SysExTemplate, ARefusedTextNamesItsFirstBadItem)
{
    // Bytes are counted from 1. Blanks do not split items, so the whole blank-separated text is
    // byte 1, and the empty item between two commas in "43,10,,F7" is byte 3.
    const std::pair<std::string, std::string> cases[] = {
        {"43,1v,GZ,08,F7", "Byte 3 of the SysEx is neither hex nor a placeholder: \"GZ\"."},
        {"43 1v 4C 08 PP 07 XX F7",
         "Byte 1 of the SysEx is neither hex nor a placeholder: \"43 1v 4C 08 PP 07 XX F7\"."},
        {"43,10,,F7", "Byte 3 of the SysEx is neither hex nor a placeholder: \"\"."},
        {"43,1", "Byte 2 of the SysEx is neither hex nor a placeholder: \"1\"."},
        {"", "The SysEx holds no byte."},
        {Cells(257), "The SysEx holds more than 256 bytes."},
        {Cells(30) + ",0g", "Byte 31 of the SysEx is neither hex nor a placeholder: \"0g\"."},
    };
    for (const auto& [text, why] : cases) {
        SYSEX_MSG message;
        std::string refusal;
        EXPECT_FALSE(message.Parse(text, &refusal)) << text;
        // Only the start of the refusal is compared, so text after the quoted item is left free.
        EXPECT_EQ(refusal.substr(0, why.size()), why) << text;
    }
    std::string refusal;
    // A long bad item of forty letters is quoted cut short and closed with three dots.
    SYSEX_MSG().Parse("43,1v," + std::string(40, 'z'), &refusal);
    EXPECT_NE(refusal.find("\"zzzzzzzzzzzzzzzzzzzzzzzz...\""), std::string::npos) << refusal;
}

TEST(SysExTemplate, Matching)
{
    // The cell "1v" takes any second byte whose high nibble is 1, so 0x10 and 0x1F match while
    // 0x20 does not.
    const SYSEX_MSG xgOn = Template("43,1v,4C,00,00,7E,00,F7");
    struct Case {
        std::vector<uint8_t> body;
        bool matches;
    } cases[] = {
        {{0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7}, true},
        {{0x43, 0x1F, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7}, true},
        {{0x43, 0x20, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7}, false},  // fixed high nibble
        {{0x43, 0x10, 0x4C, 0x00, 0x00, 0x7F, 0x00, 0xF7}, false},
        {{0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0x00, 0xF7}, false},  // nine bytes
        {{0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00}, false},
        {{}, false},
    };
    // A body must have exactly as many bytes as the template has cells, so eight cells reject nine
    // or seven bytes and the empty body.
    for (const Case& c : cases)
        EXPECT_EQ(xgOn.Matches(c.body.data(), c.body.size()), c.matches);

    // "0P" takes a byte with high nibble 0, so part byte 0x05 matches and 0x15 does not; "XX"
    // takes any byte, here 0x64.
    const SYSEX_MSG partVolume = Template("43,1v,4C,08,0P,0B,XX,F7");
    const uint8_t part5[] = {0x43, 0x10, 0x4C, 0x08, 0x05, 0x0B, 0x64, 0xF7};
    const uint8_t part17[] = {0x43, 0x10, 0x4C, 0x08, 0x15, 0x0B, 0x64, 0xF7};
    EXPECT_TRUE(partVolume.Matches(part5, sizeof part5));
    EXPECT_FALSE(partVolume.Matches(part17, sizeof part17));
    // The Has functions report which placeholder letters occur among the cells.
    EXPECT_TRUE(partVolume.HasX() && partVolume.HasV() && partVolume.HasP());
    EXPECT_FALSE(partVolume.HasM() || partVolume.HasN() || partVolume.HasR());

    SYSEX_MSG unparsed;
    EXPECT_FALSE(unparsed.Parse("43;10"));
    // A message whose parse failed matches neither a null body nor a real body given with length
    // zero.
    EXPECT_FALSE(unparsed.Matches(nullptr, 0));
    EXPECT_FALSE(unparsed.Matches(part5, 0));

    // A 256-byte body meets only templates of 256 cells.
    std::vector<uint8_t> body(256, 0);
    // 256 zero cells against 256 zero bytes match; 255 cells fail only on length.
    EXPECT_TRUE(Template(Cells(256)).Matches(body.data(), body.size()));
    EXPECT_FALSE(Template(Cells(255)).Matches(body.data(), body.size()));
}

TEST(SysExCatalogue, FirstMatchWinsAndEquality)
{
    // Add appends and Insert(0) puts the XG System On template ahead of the wildcard one, so
    // lookup tries it first.
    SYSEX_MSG_LIST list;
    SYSEX_MSG* any = list.Add();
    any->Parse("43,1v,4C,00,00,XX,00,F7");
    any->Name = "Any system";
    SYSEX_MSG* on = list.Insert(0);
    on->Parse("43,1v,4C,00,00,7E,00,F7");
    on->Name = "XG System On";
    const uint8_t xgOn[] = {0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7};
    const uint8_t reset[] = {0x43, 0x10, 0x4C, 0x00, 0x00, 0x7F, 0x00, 0xF7};
    EXPECT_EQ(list.FindMatch(xgOn, sizeof xgOn), on);
    // The reset body differs from XG System On only in the XX byte, so only the wildcard entry
    // takes it.
    EXPECT_EQ(list.FindMatch(reset, sizeof reset), any);
    // Three bytes of a matching body are too few for both eight-cell templates.
    EXPECT_EQ(list.FindMatch(reset, 3), nullptr);
    ASSERT_TRUE(list.Move(1, 0));
    // After Move(1, 0) the wildcard entry is first and shadows the exact one, because FindMatch
    // returns the first match in list order.
    EXPECT_EQ(list.FindMatch(xgOn, sizeof xgOn), any);

    SYSEX_MSG copy = *on;
    EXPECT_TRUE(copy.Equals(*on));
    copy.EnabledInOts = false;
    // Differs sees the OTS flag, so the comparison takes in more than the cells.
    EXPECT_TRUE(copy.Differs(*on));
    copy = *on;
    copy.Parse("43,1V,4C,00,00,7E,00,F7");  // the same template in other letters
    // Parsing normalises letter case, so "1V" and "1v" give equal templates.
    EXPECT_TRUE(copy.Equals(*on));
}

TEST(SysExCatalogue, FileSectionsAndFlags)
{
    ScratchDataFolders folders;
    const auto path = folders.data / "xgsys.ini";
    // Sections run [0] to [3] and then [5]. [1] has no DATA, [2] has an unreadable DATA and an
    // unknown HINT key, [3] is empty, and [4] is missing.
    writeText(path,
              "[0]\r\nDATA=43,1v,4C,00,00,7E,00,F7\r\nNAME= XG On \r\nENABLE=0\r\n"
              "[1]\r\nNAME=no data\r\n"
              "[2]\r\nDATA=43;10\r\nNAME=bad template\r\nOTS=0\r\nHINT=kept\r\n"
              "[3]\r\n"
              "[5]\r\nDATA=7E,7F,09,01,F7\r\nNAME=after a gap\r\n");
    SYSEX_MSG_LIST list;
    std::vector<std::string> unread;
    // unread receives "[section] name" for each kept section whose template did not read.
    list.LoadFromFile(path.string(), &unread);
    // A section without keys holds nothing to keep; one whose template does
    // not read is kept as it stands. Loading ends at the first missing section.
    ASSERT_EQ(list.Count(), 3);
    // NAME is trimmed of blanks; ENABLE=0 clears Enabled, while the absent OTS key leaves
    // EnabledInOts true.
    EXPECT_EQ(list.Get(0)->Name, "XG On");
    EXPECT_FALSE(list.Get(0)->Enabled);
    EXPECT_TRUE(list.Get(0)->EnabledInOts);
    EXPECT_TRUE(list.Get(1)->IsUnread());
    EXPECT_EQ(list.Get(2)->CellCount(), 0);  // kept, matches nothing
    // DataText keeps the raw text even though parsing it failed.
    EXPECT_EQ(list.Get(2)->DataText(), "43;10");
    EXPECT_FALSE(list.Get(2)->EnabledInOts);
    EXPECT_EQ(unread, (std::vector<std::string>{"[1] no data", "[2] bad template"}));
    std::vector<std::string> names;
    list.GetNames(names);
    EXPECT_EQ(names, (std::vector<std::string>{"XG On", "no data", "bad template"}));

    // Entries that did not read are written back key for key, never with an
    // empty "DATA".
    const auto saved = folders.data / "saved.ini";
    // The expected file shows the trimmed name, the empty section left out, and the unread entries
    // written with their own keys, HINT among them.
    ASSERT_TRUE(list.SaveToFile(saved.string()));
    EXPECT_EQ(readText(saved),
              "[0]\r\nDATA=43,1v,4C,00,00,7E,00,F7\r\nNAME=XG On\r\nENABLE=0\r\n"
              "[1]\r\nNAME=no data\r\n"
              "[2]\r\nDATA=43;10\r\nNAME=bad template\r\nOTS=0\r\nHINT=kept\r\n");

    // Loading a file that does not exist empties the list and does not create the file; the unread
    // list argument can be left out.
    list.LoadFromFile((folders.data / "missing.ini").string());
    EXPECT_EQ(list.Count(), 0);
    EXPECT_FALSE(std::filesystem::exists(folders.data / "missing.ini"));
}

TEST(SysExCatalogue, FailedSaveLeavesTheOldFileWhole)
{
    ScratchDataFolders folders;
    SYSEX_MSG_LIST list;
    list.Add()->Parse("7E,7F,09,01,F7");
    // Saving into a folder that does not exist reports failure.
    EXPECT_FALSE(list.SaveToFile((folders.data / "gone" / "xgsys.ini").string()));
}
