/*
 * Tests the window that shows the parameter defaults of each effect type as a grid. It has one row
 * per type, then columns for the number, the name and a four-digit code, followed by Par 1 to Par
 * 16. The fixture adds three parameters to type 1, with the numbers 8, 17 and 0 as their last
 * argument, so that one falls inside the columns and two fall outside them. The tests click or
 * move over cells and read the detail labels and status panels. The last test loads the shipped
 * reverb and checks that three readers count parameter numbers from 1.
 */
#include "XgTestSupport.h"
#include "TestPaths.h"
#include "xg/EffectCheck.h"
#include "xg/UFViewDefault.h"

#include <QHeaderView>
#include <QLabel>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

class ViewDefault : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Type 1 of the test reverb is "Hall 1", the row the tests below click.
        reverb_ = BuildTestReverb();
        XGEFFECT_TYPE* hall = reverb_->Types.Get(1);
        AddTestParam(hall->Params, 0x08, "Eighth", 0, 127, 33, "LSB", 8);
        AddTestParam(hall->Params, 0x09, "Beyond", 0, 127, 44, "LSB", 17);
        AddTestParam(hall->Params, 0x0A, "Nothing", 0, 127, 55, "LSB", 0);
        // The status panel 2 shows this path as it stands.
        reverb_->FilePath = "/data/xgreverb.ini";
        form_ = new TFormViewDefault(nullptr, reverb_);
        // With deletion on close turned off, closing the form never frees the object that TearDown
        // deletes.
        form_->setAttribute(Qt::WA_DeleteOnClose, false);
        // The window is wide enough that all 19 columns, and so the centres of their cells, lie
        // inside the viewport.
        form_->resize(2400, 500);
        form_->show();
    }
    void TearDown() override
    {
        delete form_;
        XgData.Close();
    }
    // x is the column's left edge in the viewport plus half its width, and y is the centre of the
    // row's rectangle.
    QPoint CellCentre(int row, int column) const
    {
        const QRect rect = form_->ListView1->visualItemRect(form_->ListView1->topLevelItem(row));
        const int x = form_->ListView1->columnViewportPosition(column) + form_->ListView1->columnWidth(column) / 2;
        return {x, rect.center().y()};
    }
    void Click(int row, int column)
    {
        QTest::mouseClick(form_->ListView1->viewport(), Qt::LeftButton, Qt::NoModifier, CellCentre(row, column));
    }
    QString Cell(int row, int column) const { return form_->ListView1->topLevelItem(row)->text(column); }

    XGEFFECT* reverb_ = nullptr;
    TFormViewDefault* form_ = nullptr;
};

TEST_F(ViewDefault, TheTableShowsEachTypeWithTheDefaultsOfParametersOneToSixteen)
{
    ASSERT_EQ(form_->ListView1->topLevelItemCount(), 3);
    EXPECT_EQ(Cell(1, 0), "1");
    EXPECT_EQ(Cell(1, 1), "Hall 1");
    EXPECT_EQ(Cell(1, 2), "0100");
    EXPECT_EQ(Cell(1, 3), "64");   // Par 1
    EXPECT_EQ(Cell(1, 4), "100");  // Par 2
    EXPECT_EQ(Cell(1, 9), "");     // Par 7: the type has none
    EXPECT_EQ(Cell(1, 10), "33");  // Par 8
    // Columns 3 to 18 are Par 1 to Par 16, so the parameter numbered 17 appears in none of them.
    for (int column = 3; column < 19; ++column)
        EXPECT_NE(Cell(1, column), "44") << column;
    EXPECT_EQ(form_->StatusText(1), "Effect types: 3");
    EXPECT_EQ(form_->StatusText(2), "/data/xgreverb.ini");
}

TEST_F(ViewDefault, AClickOnAParameterShowsItsDetails)
{
    // Column 4 is Par 2, Diffusion of Hall 1.
    Click(1, 4);
    EXPECT_EQ(form_->LabelType->text(), "Type: Hall 1");
    EXPECT_EQ(form_->LabelParamNumber->text(), "Parameter 2");
    EXPECT_EQ(form_->LabelParamName->text(), "Name: Diffusion");
    EXPECT_EQ(form_->LabelParamAdr->text(), "Adr: 02 01 03");
    EXPECT_EQ(form_->LabelParamData->text(), "Data: MSBLSB");
    EXPECT_EQ(form_->LabelParamValue->text(), "Def: 100");
    EXPECT_EQ(form_->LabelMax->text(), "Max: 16383");
    EXPECT_EQ(form_->StatusText(0), "Diffusion");
}

TEST_F(ViewDefault, ClicksWhereNoParameterStandsShowNothing)
{
    Click(1, 3);
    ASSERT_NE(form_->ShownParam, nullptr);
    // "Par 7" of a type without parameter 7.
    Click(1, 9);
    EXPECT_EQ(form_->ShownParam, nullptr);
    EXPECT_EQ(form_->LabelType->text(), "Type:");
    EXPECT_EQ(form_->LabelParamValueText->text(), "");
    // The name column clears the status panel too.
    Click(1, 3);
    Click(1, 1);
    EXPECT_EQ(form_->ShownParam, nullptr);
    EXPECT_EQ(form_->StatusText(0), "");
    // Right of the last column.
    Click(1, 3);
    // The sum of all column widths is the x where the last column ends, so right + 5 lies past
    // every column.
    int right = 0;
    for (int column = 0; column < form_->ListView1->columnCount(); ++column)
        right += form_->ListView1->columnWidth(column);
    // The handler is called directly with viewport coordinates; HitColumn -1 marks that no column
    // was hit.
    form_->ListView1MouseDown(right + 5, CellCentre(1, 3).y());
    EXPECT_EQ(form_->HitColumn, -1);
    EXPECT_EQ(form_->ShownParam, nullptr);
    EXPECT_EQ(form_->LabelParamName->text(), "Name:");
}

TEST_F(ViewDefault, MovingOverAParameterNamesIt)
{
    // Column 3 of row 2 is Par 1 of that type; its column 4 holds no parameter, which clears the
    // panel again.
    const QPoint at = CellCentre(2, 3);
    form_->ListView1MouseMove(at.x(), at.y());
    EXPECT_EQ(form_->StatusText(0), "Room Size");
    const QPoint empty = CellCentre(2, 4);
    form_->ListView1MouseMove(empty.x(), empty.y());
    EXPECT_EQ(form_->StatusText(0), "");
}

TEST_F(ViewDefault, OpeningTheViewerAgainReplacesTheOpenOne)
{
    // OpenDefaultsViewer keeps a single open viewer in FormViewDefault, and a second call replaces
    // it.
    TFormViewDefault* first = OpenDefaultsViewer(nullptr, reverb_);
    ASSERT_EQ(FormViewDefault, first);
    TFormViewDefault* second = OpenDefaultsViewer(nullptr, reverb_);
    EXPECT_EQ(FormViewDefault, second);
    QTest::keyClick(second, Qt::Key_Escape);
    // Closing with Escape resets the global pointer to null.
    EXPECT_EQ(FormViewDefault, nullptr);
    CloseDefaultsViewer();
}

// The shipped reverb as the three readers of parameter numbers see it: the
// viewer's "Par k" column, the CSV of defaults and the shared addresses of
// "Auto XG address" all take number k as XG parameter k (HALL 1: Reverb
// Time is parameter 1, Dry/Wet parameter 10).
TEST(ShippedEffectNumbers, ViewerCsvAndAutoAddressCountFromOne)
{
    XGEFFECT reverb;
    ASSERT_TRUE(reverb.LoadFromFile((testpaths::dataDir() / "xgreverb.ini").string()));
    // This is the row index of HALL 1; ASSERT_GE stops the test on -1 before the row is used.
    const int hall1 = reverb.FindTypeIndex(0x01, 0x00);
    ASSERT_GE(hall1, 0);

    TFormViewDefault viewer(nullptr, &reverb);
    viewer.show();
    const QTreeWidgetItem* row = viewer.ListView1->topLevelItem(hall1);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(viewer.ListView1->headerItem()->text(3), "Par 1");
    EXPECT_EQ(row->text(3), "18");   // Par 1: Reverb Time
    EXPECT_EQ(row->text(4), "10");   // Par 2: Diffusion
    EXPECT_EQ(row->text(12), "40");  // Par 10: Dry/Wet

    const std::string csv = EffectCsvText(reverb, csvDefaults);
    // A CSV line starts with the type index, then the name, then "name: default" pairs, all
    // separated by ';'. The leading CRLF makes the match start at the beginning of a line.
    const std::string line = std::to_string(hall1) + ";HALL 1;Reverb Time: 18;Diffusion: 10;";
    EXPECT_NE(csv.find("\r\n" + line), std::string::npos) << csv.substr(0, 300);
    EXPECT_NE(csv.find("Dry/Wet: 40;Rev Delay: 0;"), std::string::npos);

    XGEFFECT::ADDRESS_TABLE shared;
    XGEFFECT::ADDRESS_TABLE negative;
    reverb.BuildSharedAddressTables(shared, negative);
    const struct {
        int number;
        uint8_t l;
    } addresses[] = {{0, 0x00}, {1, 0x02}, {2, 0x03}, {10, 0x0B}, {11, 0x10}, {16, 0x15}};
    for (const auto& a : addresses)
        EXPECT_EQ(shared[a.number][2], a.l) << "number " << a.number;
}

}  // namespace
