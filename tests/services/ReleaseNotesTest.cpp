#include "services/ReleaseNotes.h"

#include <gtest/gtest.h>

namespace {

const ProgramVersion kInstalled{4, 2, 0, 15};

std::vector<RELEASE_VERSION> Versions(const std::string& text, ProgramVersion installed = kInstalled)
{
    return ParseReleaseVersions(SplitReleaseNotes(text), installed);
}

std::vector<std::string> VersionTexts(const std::vector<RELEASE_VERSION>& versions)
{
    std::vector<std::string> texts;
    for (const RELEASE_VERSION& v : versions)
        texts.push_back(VersionText(v.Version));
    return texts;
}

}  // namespace

TEST(ReleaseNotes, ComparesMajorMinorFirstThenReleaseBuild)
{
    struct Case {
        ProgramVersion candidate;
        bool newer;
    } cases[] = {
        {{4, 3, 0, 1}, true},   {{4, 2, 1, 0}, true},   {{4, 2, 0, 16}, true}, {{5, 0, 0, 0}, true},
        {{4, 2, 0, 15}, false}, {{4, 2, 0, 14}, false}, {{4, 1, 9, 9}, false}, {{3, 9, 99, 99}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsNewerVersion(c.candidate, kInstalled), c.newer) << VersionText(c.candidate);
    // An unreadable version resource (all 0) makes every listed version newer.
    EXPECT_TRUE(IsNewerVersion({0, 0, 0, 1}, {0, 0, 0, 0}));
}

TEST(ReleaseNotes, ListsNewerVersionsWithTheirChangesNewestFirst)
{
    const std::string notes =
        "4.3.0.1 (12.05.2024)\r\n"
        "+ New player\r\n"
        "- Fixed\tcrash\r\n"
        "4.2.1.0\n"
        "* Faster grid\r"
        "4.2.0.15 (01.01.2023)\n"
        "+ Old change\n"
        "4.1.9.9\n"
        "#\n"
        "@Plan one\n";
    const auto versions = Versions(notes);
    ASSERT_EQ(VersionTexts(versions), (std::vector<std::string>{"4.3.0.1", "4.2.1.0"}));
    EXPECT_EQ(versions[0].Date, "(12.05.2024)");
    EXPECT_EQ(versions[1].Date, "");
    ASSERT_EQ(versions[0].Changes.size(), 2u);
    EXPECT_EQ(versions[0].Changes[0].Icon, 1);
    EXPECT_EQ(versions[0].Changes[0].Text, "New player");
    EXPECT_EQ(versions[0].Changes[1].Icon, 3);
    EXPECT_EQ(versions[0].Changes[1].Text, "Fixed    crash");  // a tab is four blanks
    ASSERT_EQ(versions[1].Changes.size(), 1u);
    EXPECT_EQ(versions[1].Changes[0].Text, "Faster grid");
}

TEST(ReleaseNotes, WhereTheReleaseListEnds)
{
    struct Case {
        const char* name;
        std::string notes;
        std::vector<std::string> versions;
    } cases[] = {
        {"three dots needed", "4.3.0.1\n+ a\n4.2.1\n4.2.0.99\n", {"4.3.0.1"}},
        {"plans before any version", "#\n4.3.0.1\n+ a\n", {}},
        {"author note ends it", "4.3.0.1\n$\n4.2.9.9\n", {"4.3.0.1"}},
        {"first version is the installed one", "4.2.0.15\n+ a\n4.1.0.0\n", {}},
        {"empty and one-character lines skipped", "\n\nx\n4.3.0.1\n\n+\n4.2.5.0\n", {"4.3.0.1", "4.2.5.0"}},
        {"numbers taken modulo 65536", "65541.0.0.0\n", {"5.0.0.0"}},
        {"nothing", "", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VersionTexts(Versions(c.notes)), c.versions) << c.name;
}

TEST(ReleaseNotes, ChangeLinesBeforeTheFirstVersionAndMarkerIcons)
{
    const auto versions = Versions("+ ignored\n9.0.0.0\n+ a\n* b\n- c\n% d\n& e\n! f\n+x\n");
    ASSERT_EQ(versions.size(), 1u);
    std::vector<std::pair<int, std::string>> changes;
    for (const RELEASE_ENTRY& e : versions[0].Changes)
        changes.emplace_back(e.Icon, e.Text);
    const std::vector<std::pair<int, std::string>> expected{{1, "a"}, {2, "b"}, {3, "c"}, {5, "d"},
                                                            {6, "e"}, {4, "f"}, {1, ""}};
    EXPECT_EQ(changes, expected);
}

TEST(ReleaseNotes, PlansFollowTheHashLineUpToTheDollarLine)
{
    const auto lines = SplitReleaseNotes("9.0.0.0\n+ change\n#\n@text\n+ new\n-x\n?other\nq\n$\nNote line\n@no");
    std::vector<std::pair<int, std::string>> plans;
    for (const RELEASE_ENTRY& e : ParsePlans(lines))
        plans.emplace_back(e.Icon, e.Text);
    const std::vector<std::pair<int, std::string>> expected{{4, "text"}, {1, " new"}, {3, "x"}, {0, "other"}};
    EXPECT_EQ(plans, expected);
    EXPECT_TRUE(ParsePlans(SplitReleaseNotes("9.0.0.0\n+ change\n")).empty());
}

TEST(ReleaseNotes, AuthorNoteIsEveryLongLineAfterTheDollarLine)
{
    bool found = false;
    EXPECT_EQ(ParseAuthorNote(SplitReleaseNotes("1.0.0.0\n$\nHello,\n\nx\n  friends\n"), found),
              (std::vector<std::string>{"Hello,", "  friends"}));
    EXPECT_TRUE(found);
    EXPECT_TRUE(ParseAuthorNote(SplitReleaseNotes("1.0.0.0\n#\n+ plan\n"), found).empty());
    EXPECT_FALSE(found);
}

TEST(ReleaseNotes, CharactersNotBytesInUtf8Lines)
{
    // "ü" is two bytes; the marker's following character is skipped whole.
    const auto versions = Versions("9.0.0.0\n+\xC3\xBC" "ber\n\xC3\xA4\n");
    ASSERT_EQ(versions.size(), 1u);
    ASSERT_EQ(versions[0].Changes.size(), 1u);  // the lone "ä" is one character
    EXPECT_EQ(versions[0].Changes[0].Text, "ber");
}

TEST(ReleaseNotes, ProgramFileVersionIsTheBuiltInOne)
{
    ProgramVersion version{};
    EXPECT_TRUE(GetFileVersion("", version));
    EXPECT_EQ(VersionText(version), VersionText(GetProgramVersion()));
    EXPECT_FALSE(GetFileVersion("/bin/sh", version));
    EXPECT_EQ(VersionText(version), "0.0.0.0");
}
