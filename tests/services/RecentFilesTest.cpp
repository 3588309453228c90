// The four most recently opened files and the file of the command line.
#include "services/CommandLine.h"
#include "services/RecentFiles.h"

#include <gtest/gtest.h>

#include <set>

namespace {

std::vector<std::string> Push(std::vector<std::string> start, const std::vector<std::string>& names)
{
    start.resize(4);
    RECENT_FILES files = {&start[0], &start[1], &start[2], &start[3]};
    for (const std::string& name : names)
        PushRecentFile(files, name);
    return start;
}

}  // namespace

TEST(RecentFiles, OrderAfterEachOpen)
{
    using List = std::vector<std::string>;
    const struct {
        const char* what;
        List opened;
        List expected;
    } cases[] = {
        {"new names push the others down", {"A", "B", "C"}, {"C", "B", "A", ""}},
        // D, C, B, A before: B and D change places, C between them stays.
        {"a reopened entry changes places with the first", {"A", "B", "C", "D", "B"}, {"B", "C", "D", "A"}},
        {"the fifth name drops the oldest", {"A", "B", "C", "D", "E"}, {"E", "D", "C", "B"}},
        {"the first again changes nothing", {"A", "B", "B"}, {"B", "A", "", ""}},
        {"letter case makes another entry", {"A", "a"}, {"a", "A", "", ""}},
        {"the last entry reopened", {"A", "B", "C", "D", "A"}, {"A", "C", "B", "D"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Push({}, c.opened), c.expected) << c.what;
}

TEST(CommandLine, APathSplitAtBlanksIsJoinedAgain)
{
    const std::set<std::string> files = {"/s/My Style.sty", "/s/plain.sty"};
    auto exists = [&files](const std::string& name) { return files.count(name) > 0; };
    using Args = std::vector<std::string>;
    const struct {
        const char* what;
        Args args;
        const char* file;
        int last;
        bool batch;
        bool batchWithoutFile;
        const char* unopened;  // what a message names as not opened
    } cases[] = {
        {"one parameter", {"/s/plain.sty"}, "/s/plain.sty", 0, false, false, ""},
        {"split at one blank", {"/s/My", "Style.sty"}, "/s/My Style.sty", 1, false, false, ""},
        {"two blanks in a row are not put back", {"/s/My", "", "Style.sty"}, "", -1, false, false, "/s/My  Style.sty"},
        {"batch after a joined name", {"/s/My", "Style.sty", "br"}, "/s/My Style.sty", 1, true, false, ""},
        {"\"BR\" is not the batch", {"/s/plain.sty", "BR"}, "/s/plain.sty", 0, false, false, ""},
        {"\"br\" only right after the name", {"/s/plain.sty", "x", "br"}, "/s/plain.sty", 0, false, false, ""},
        {"an option first opens nothing", {"-path", "/d", "/s/plain.sty"}, "", -1, false, false, ""},
        {"the option alone", {"-PATHX", "/d"}, "", -1, false, false, ""},
        {"a file that is not there", {"/s/none.sty"}, "", -1, false, false, "/s/none.sty"},
        {"split at one blank, not there", {"/s/No", "Style.sty"}, "", -1, false, false, "/s/No Style.sty"},
        {"a folder", {"/s"}, "", -1, false, false, "/s"},
        {"no file but a batch asked for", {"/s/none.sty", "br"}, "", -1, false, true, "/s/none.sty br"},
        {"nothing", {}, "", -1, false, false, ""},
    };
    for (const auto& c : cases) {
        COMMAND_LINE_FILE r = FindCommandLineFile(c.args, exists);
        EXPECT_EQ(r.FileName, c.file) << c.what;
        EXPECT_EQ(r.LastIndex, c.last) << c.what;
        EXPECT_EQ(r.Batch, c.batch) << c.what;
        EXPECT_EQ(r.BatchWithoutFile, c.batchWithoutFile) << c.what;
        EXPECT_EQ(r.Unopened, c.unopened) << c.what;
    }
}
