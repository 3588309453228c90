#include "services/FastIni.h"

#include "TestPaths.h"

#include <climits>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using testpaths::readText;
using testpaths::TempDir;
using testpaths::writeText;

namespace {

std::string IniPath(const TempDir& dir) { return (dir / "test.ini").string(); }

}  // namespace

TEST(FastIni, ParsesBlanksCommentsAndBrokenLines)
{
    TempDir dir;
    writeText(dir / "test.ini",
              "ignored=before any section\r\n"
              "[Main]\r\n"
              "  Width = 300  \r\n"
              "; a comment\r\n"
              "\r\n"
              "=5\r\n"
              "no equals sign\r\n"
              "[]\r\n"
              "Height=200\r\n"
              "Blank=   \r\n"
              "Lead=  x\r\n"
              "[Other] trailing text\r\n"
              "Key=Value\n");  // LF alone also ends a line
    TFastIniFile ini(IniPath(dir));
    EXPECT_FALSE(ini.Error);
    ASSERT_EQ(ini.Sections.size(), 2u);
    // The value is everything after "=": the number reader skips the blanks.
    EXPECT_EQ(ini.ReadString("Main", "Width", "?"), " 300  ");
    EXPECT_EQ(ini.ReadInteger("Main", "Width", 0), 300);
    // "[]" is no section: the key after it stays in [Main].
    EXPECT_EQ(ini.ReadInteger("main", "HEIGHT", 0), 200);
    EXPECT_EQ(ini.ReadString("Main", "Blank", "?"), "   ");
    EXPECT_EQ(ini.ReadString("Main", "Lead", "?"), "  x");
    EXPECT_EQ(ini.Sections[0]->Params.size(), 4u);
    EXPECT_EQ(ini.ReadString("Other", "Key", "?"), "Value");
    EXPECT_FALSE(ini.ValueExists("Main", "ignored"));
    // The lines it could not take are known by number.
    EXPECT_EQ(ini.UnreadLines, (std::vector<size_t>{1, 6, 7, 8}));
}

TEST(FastIni, FirstMatchWinsAndDuplicatesAreKept)
{
    TempDir dir;
    writeText(dir / "test.ini", "[Main]\r\nA=1\r\nA=2\r\n[main]\r\nB=3\r\n");
    {
        TFastIniFile ini(IniPath(dir));
        EXPECT_EQ(ini.ReadInteger("MAIN", "a", 0), 1);
        EXPECT_FALSE(ini.ValueExists("Main", "B"));  // only the first [Main] is searched
        ini.WriteString("Main", "A", "9");
    }
    EXPECT_EQ(readText(dir / "test.ini"), "[Main]\r\nA=9\r\nA=2\r\n[main]\r\nB=3\r\n");
}

TEST(FastIni, NumbersReadLikeTheCLibrary)
{
    TempDir dir;
    writeText(dir / "test.ini", "[S]\r\nTop=\r\nMixed=12abc\r\nWord=abc\r\nNeg= -7\r\nOn=1\r\nOff=0\r\n");
    TFastIniFile ini(IniPath(dir));
    EXPECT_EQ(ini.ReadInteger("S", "Top", 55), 0);
    EXPECT_EQ(ini.ReadInteger("S", "Missing", 55), 55);
    EXPECT_EQ(ini.ReadInteger("S", "Mixed", 55), 12);
    EXPECT_EQ(ini.ReadInteger("S", "Word", 55), 0);
    EXPECT_EQ(ini.ReadInteger("S", "Neg", 55), -7);
    EXPECT_TRUE(ini.ReadBool("S", "On", false));
    EXPECT_FALSE(ini.ReadBool("S", "Off", true));
    EXPECT_FALSE(ini.ReadBool("S", "Top", true));
    EXPECT_TRUE(ini.ReadBool("Nope", "On", true));
}

// A setting with a range takes its default when the stored number lies
// outside it, does not fit 32 bits, or is missing.
TEST(FastIni, NumbersWithARangeFallBackToTheirDefault)
{
    TempDir dir;
    writeText(dir / "test.ini",
              "[S]\r\nIn=12\r\nLow=1\r\nHigh=512\r\nBelow=0\r\nAbove=100000\r\nHuge=99999999999\r\n"
              "Tiny=-99999999999\r\nWord=abc\r\n");
    TFastIniFile ini(IniPath(dir));
    const struct {
        const char* key;
        int read;
    } cases[] = {{"In", 12},   {"Low", 1},   {"High", 512}, {"Below", 9}, {"Above", 9},
                 {"Huge", 9},  {"Tiny", 9},  {"Word", 9},   {"Missing", 9}};
    for (const auto& c : cases)
        EXPECT_EQ(ini.ReadIntegerIn("S", c.key, 1, 512, 9), c.read) << c.key;
    EXPECT_EQ(ini.ReadIntegerIn("Nope", "In", 1, 512, 9), 9);
    EXPECT_EQ(ini.ReadIntegerIn("S", "Huge", INT_MIN, INT_MAX, 9), 9) << "beyond 32 bits, not saturated";
    EXPECT_EQ(ini.ReadIntegerIn("S", "Word", -1, 1, 9), 0) << "no digits read as 0, as ReadInteger has it";
    EXPECT_TRUE(IniTextFitsInt("-2147483648"));
    EXPECT_FALSE(IniTextFitsInt("-2147483649"));
    EXPECT_TRUE(IniTextFitsInt("2147483647"));
    EXPECT_FALSE(IniTextFitsInt("2147483648"));
}

TEST(FastIni, OneChangedValueChangesOnlyItsLine)
{
    TempDir dir;
    const std::string original =
        "[Main]\r\nLeft=10\r\nTop=20\r\nWidth=800\r\nCaption=Brevanto =x\r\n[SETUP]\r\nLanguage=\r\nScale=1\r\n";
    writeText(dir / "test.ini", original);
    {
        TFastIniFile ini(IniPath(dir));
        ini.WriteInteger("main", "WIDTH", 1024);
    }
    std::string expected = original;
    expected.replace(expected.find("Width=800"), 9, "Width=1024");
    EXPECT_EQ(readText(dir / "test.ini"), expected);
}

TEST(FastIni, RewriteDropsCommentsAndAppendsNewKeysAndSections)
{
    TempDir dir;
    writeText(dir / "test.ini", "; head\r\n[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n");
    {
        TFastIniFile ini(IniPath(dir));
        ini.WriteString("A", "z", "3");
        ini.WriteBool("C", "flag", true);
        ini.WriteString("C", "empty", "");
    }
    EXPECT_EQ(readText(dir / "test.ini"), "[A]\r\nx=1\r\nz=3\r\n[B]\r\ny=2\r\n[C]\r\nflag=1\r\nempty=\r\n");
}

TEST(FastIni, ValuesReadBackExactlyAsWritten)
{
    TempDir dir;
    const struct {
        const char* key;
        const char* value;
        int number;  // what ReadInteger gives
    } cases[] = {
        {"Plain", "300", 300},
        {"Lead", " 300", 300},
        {"Both", "  300  ", 300},
        {"Signed", "  -7 ", -7},
        {"Trail", "text  ", 0},
        {"Blanks", "   ", 0},
        {"Empty", "", 0},
        {"Equals", " a = b ", 0},
        {"Tab", "\tx\t", 0},
    };
    {
        TFastIniFile ini(IniPath(dir));
        for (const auto& c : cases)
            ini.WriteString("S", c.key, c.value);
    }
    EXPECT_NE(readText(dir / "test.ini").find("\r\nBoth=  300  \r\n"), std::string::npos)
        << "written as key, \"=\" and the value, no blank added";
    TFastIniFile ini(IniPath(dir));
    for (const auto& c : cases) {
        EXPECT_EQ(ini.ReadString("S", c.key, "?"), c.value) << c.key;
        EXPECT_EQ(ini.ReadInteger("S", c.key, 99), c.number) << c.key;
    }
}

TEST(FastIni, ShippedDataFilesHaveNoValueWithOuterBlanks)
{
    // Values keep their blanks; the shipped files must not rely on a reader
    // that trims them.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(testpaths::dataDir())) {
        if (entry.path().extension() != ".ini")
            continue;
        ++files;
        TFastIniFile ini(entry.path().string(), false);
        ini.Modified = false;
        for (const auto& section : ini.Sections)
            for (const TIniParam& param : section->Params)
                EXPECT_TRUE(param.Value.empty() || (param.Value.front() != ' ' && param.Value.back() != ' '))
                    << entry.path().filename() << " [" << section->Name << "] " << param.Key;
    }
    EXPECT_GT(files, 0);
}

TEST(FastIni, MissingFileIsCreatedEmptyAndStaysEmptyWhenUnchanged)
{
    TempDir dir;
    {
        TFastIniFile ini(IniPath(dir));
        EXPECT_FALSE(ini.Error);
        EXPECT_TRUE(std::filesystem::exists(dir / "test.ini"));
        EXPECT_EQ(ini.ReadString("Any", "Key", "default"), "default");
    }
    EXPECT_EQ(std::filesystem::file_size(dir / "test.ini"), 0u);
}

TEST(FastIni, LineBreaksInsideValuesStayOnOneLine)
{
    TempDir dir;
    {
        TFastIniFile ini(IniPath(dir));
        ini.WriteString("S", "Key", "one\r\ntwo\nthree");
        ini.WriteString("S", "Evil\r\n[Injected]", "x");
        ini.WriteString("Sec\r\ntion", "k", "v");
    }
    EXPECT_EQ(readText(dir / "test.ini"), "[S]\r\nKey=one  two three\r\nEvil  [Injected]=x\r\n[Sec  tion]\r\nk=v\r\n");
    TFastIniFile reread(IniPath(dir));
    EXPECT_FALSE(reread.SectionExists("Injected"));
}

TEST(FastIni, LongLinesAreKeptWhole)
{
    TempDir dir;
    std::string longValue(5000, 'v');
    writeText(dir / "test.ini", "[S]\r\nLong=" + longValue + "\r\nAfter=1\r\n[T]\r\nk=2\r\n");
    {
        TFastIniFile ini(IniPath(dir));
        EXPECT_EQ(ini.ReadString("S", "Long", ""), longValue);
        EXPECT_EQ(ini.ReadInteger("T", "k", 0), 2);
        ini.WriteInteger("S", "After", 5);
    }
    EXPECT_EQ(readText(dir / "test.ini"), "[S]\r\nLong=" + longValue + "\r\nAfter=5\r\n[T]\r\nk=2\r\n");
}

TEST(FastIni, FailedWriteLeavesOldFileWholeAndReportsFalse)
{
    TempDir dir;
    const std::string original = "[S]\r\nk=1\r\n";
    writeText(dir / "test.ini", original);
    // Root writes into read-only folders, so the write is tried by a child
    // that has given up root; for other users the folder mode alone holds.
    const uid_t nobody = 65534;
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(dir.path().c_str(), nobody, nobody), 0);
    }
    ::chmod(dir.path().c_str(), 0555);
    pid_t child = ::fork();
    if (child == 0) {
        if (::geteuid() == 0 && (::setgid(nobody) != 0 || ::setuid(nobody) != 0))
            _exit(3);
        TFastIniFile ini(IniPath(dir));
        ini.WriteInteger("S", "k", 2);
        bool wrote = ini.UpdateFile();
        bool ok = !wrote && ini.Error && ini.Modified;
        ini.Modified = false;
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::chmod(dir.path().c_str(), 0755);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the write into a read-only folder was not refused";
    EXPECT_EQ(readText(dir / "test.ini"), original);
}

TEST(FastIni, DeleteEraseClear)
{
    TempDir dir;
    writeText(dir / "test.ini", "[A]\r\nonly=1\r\n[B]\r\nx=1\r\ny=2\r\n[C]\r\nz=1\r\n");
    TFastIniFile ini(IniPath(dir));
    ini.DeleteKey("A", "only");
    EXPECT_FALSE(ini.SectionExists("A"));  // its last key went
    ini.DeleteKey("Missing", "k");
    ini.ClearSection("B");
    EXPECT_TRUE(ini.SectionExists("B"));
    EXPECT_FALSE(ini.ValueExists("B", "x"));
    ini.EraseSection("c");
    std::vector<std::string> names;
    ini.ReadSections(names);
    EXPECT_EQ(names, std::vector<std::string>{"B"});
    EXPECT_TRUE(ini.Modified);
    ini.Modified = false;
}

TEST(FastIni, EmptySectionNameStandsForNonamed)
{
    TempDir dir;
    TFastIniFile ini(IniPath(dir), true);
    ini.WriteString("", "k", "v");
    EXPECT_EQ(ini.ReadString("NONAMED", "k", ""), "v");
    ini.Modified = false;
}
