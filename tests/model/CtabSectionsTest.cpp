// Whole sections of the table editor's rows: the standard-name test,
// deleting, copying and replacing a section's rows, and the channel check.
#include <gtest/gtest.h>

#include <cstring>

#include "model/CtabSections.h"

namespace {

// Gives each style part its own colour, 0x100000 plus its index, so a test can tell which part's
// colour a copied row took; index 0 is the colour "Main A" gets.
std::array<int, kStylePartCount> Colors()
{
    std::array<int, kStylePartCount> colors;
    for (int i = 0; i < kStylePartCount; ++i)
        colors[size_t(i)] = 0x100000 + i;
    return colors;
}

// Builds rows of record length 27 whose source and destination channel are both the given number,
// so a row is known by its section and channel alone.
CTAB_LIST Rows(std::initializer_list<std::pair<const char*, int>> sectionAndSrc)
{
    CTAB_LIST rows;
    for (const auto& [section, src] : sectionAndSrc) {
        auto row = std::make_unique<CTAB>();
        InitCtabRecord(*row);
        row->Bytes[ctLength] = 27;
        row->Bytes[ctSrc] = uint8_t(src);
        row->Bytes[ctDst] = uint8_t(src);
        row->SetSection(section);
        rows.push_back(std::move(row));
    }
    return rows;
}

// Labels each row "section/channel", e.g. "Main B/8", so a test can check the order and content of
// the list in one comparison.
std::vector<std::string> SectionsOf(const CTAB_LIST& rows)
{
    std::vector<std::string> names;
    for (const auto& row : rows)
        names.push_back(row->Section() + "/" + std::to_string(row->Bytes[ctSrc]));
    return names;
}

}  // namespace

TEST(CtabSectionsTest, StandardSectionNamesMatchExactly)
{
    // The match is exact: case, spacing and unknown letters all fail.
    EXPECT_TRUE(IsStandardSectionName("Fill In BA"));
    EXPECT_TRUE(IsStandardSectionName("Main A"));
    for (const char* other : {"fill in ba", "Intro D", "Break CC", "", "Main A "})
        EXPECT_FALSE(IsStandardSectionName(other)) << other;
}

TEST(CtabSectionsTest, DeleteAndCopySection)
{
    CTAB_LIST rows = Rows({{"Main A", 8}, {"Main B", 8}, {"Main A", 9}, {"Main B", 10}, {"Intro A", 8}});
    rows[1]->Bytes[ctSelected] = 1;
    rows[1]->Bytes[ctNtt] = 4;
    // The target comes first and the source second: the two "Main A" rows (8, 9) are removed and
    // copies of the "Main B" rows (8, 10) are appended as "Main A", returning 2.
    EXPECT_EQ(CopySection(rows, "Main A", "Main B", Colors()), 2);
    EXPECT_EQ(SectionsOf(rows), (std::vector<std::string>{"Main B/8", "Main B/10", "Intro A/8", "Main A/8", "Main A/10"}));
    EXPECT_EQ(rows[3]->Bytes[ctNtt], 4);
    EXPECT_EQ(rows[3]->Color(), 0x100000u);  // the colour of "Main A"
    EXPECT_FALSE(rows[3]->Selected());
    EXPECT_TRUE(rows[3]->Modified());
    EXPECT_TRUE(rows[0]->Selected());  // the source is left alone
    EXPECT_FALSE(rows[0]->Modified());
    // A section without rows copied over another empties it.
    EXPECT_EQ(CopySection(rows, "Main B", "Ending A", Colors()), 0);
    EXPECT_EQ(SectionsOf(rows), (std::vector<std::string>{"Intro A/8", "Main A/8", "Main A/10"}));
    // Onto itself nothing changes.
    EXPECT_EQ(CopySection(rows, "Main A", "Main A", Colors()), 0);
    EXPECT_EQ(rows.size(), 3u);
    EXPECT_EQ(DeleteSectionRows(rows, "Main A"), 2);
    EXPECT_EQ(DistinctSectionNames(rows), (std::vector<std::string>{"Intro A"}));
    // A target name is cut to 31 characters.
    CopySection(rows, std::string(40, 'x'), "Intro A", Colors());
    EXPECT_EQ(rows.back()->Section(), std::string(31, 'x'));
    EXPECT_EQ(rows.back()->Color(), 0xFFFFFFu);
    // A second copy onto the long name replaces the first instead of adding.
    CopySection(rows, std::string(40, 'x'), "Intro A", Colors());
    EXPECT_EQ(rows.size(), 2u);
    // ... and the long name as source is the cut one the rows hold.
    EXPECT_EQ(CopySection(rows, "Intro B", std::string(35, 'x'), Colors()), 1);
}

TEST(CtabSectionsTest, ReplaceChangesTheChannelsBothSectionsHold)
{
    CTAB_LIST rows = Rows({{"Main A", 9}, {"Main A", 10}, {"Main A", 11}, {"Main B", 9}, {"Main B", 11}});
    rows[0]->Bytes[ctSelected] = 1;
    rows[2]->Bytes[ctEndOfBlock] = 1;
    rows[3]->Bytes[ctNtt] = 3;
    rows[4]->Bytes[ctNtt] = 5;
    rows[4]->Bytes[ctEndOfBlock] = 0;
    const CTAB before = *rows[1];
    // Only channels 9 and 11 are in both sections; those "Main A" rows take the source's bytes,
    // such as NTT 3 and 5, but keep their own section, selection and end-of-block flag, and
    // channel 10 is left byte for byte.
    EXPECT_EQ(ReplaceSectionChannels(rows, "Main A", "Main B", Colors()), 2);
    EXPECT_EQ(rows[0]->Bytes[ctNtt], 3);
    EXPECT_EQ(rows[2]->Bytes[ctNtt], 5);
    EXPECT_EQ(rows[0]->Section(), "Main A");
    EXPECT_TRUE(rows[0]->Selected());
    EXPECT_TRUE(rows[2]->EndOfBlock());
    EXPECT_TRUE(rows[0]->Modified());
    EXPECT_EQ(0, std::memcmp(rows[1]->Bytes, before.Bytes, kCtabRowSize));
    // Replacing a section with itself, or from a section without rows, changes nothing.
    EXPECT_EQ(ReplaceSectionChannels(rows, "Main A", "Main A", Colors()), 0);
    EXPECT_EQ(ReplaceSectionChannels(rows, "Main A", "Ending B", Colors()), 0);
}

TEST(CtabSectionsTest, CheckListsRowsOnTheFirstEightChannels)
{
    CTAB_LIST rows = Rows({{"Main A", 8}, {"Main B", 15}});
    // Destinations 8 and 15 lie outside the first eight channels, so nothing is listed.
    EXPECT_TRUE(CheckCasmLines(rows, "W", "in").empty());
    rows[1]->Bytes[ctDst] = 0;
    rows.push_back(std::move(Rows({{"Intro A", 7}})[0]));
    // Each line is the prefix, the destination plus one, the middle word and the section:
    // destination 0 is printed as channel 1, destination 7 as channel 8.
    EXPECT_EQ(CheckCasmLines(rows, "WARNING: PSR do not use channel", "in section"),
              (std::vector<std::string>{"WARNING: PSR do not use channel 1 in section Main B",
                                        "WARNING: PSR do not use channel 8 in section Intro A"}));
}
