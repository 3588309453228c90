// The cell painter of the small grids: colours, gradient and where the
// text starts.
#include "ui/AlphaColors.h"
#include "ui/GridCellPainter.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

class GridCellPainterTest : public ::testing::Test {
protected:
    void TearDown() override { SetGradientQuery(nullptr); }

    // A 40 x 20 cell painted at the image's origin.
    QImage Paint(const QString& text, int column, int row, bool selected, GridCentreFlags centre = {})
    {
        QImage image(40, 20, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        DrawGridCell(painter, QApplication::font(), text, column, row, QRect(0, 0, 40, 20), selected, centre);
        return image;
    }
};

TEST_F(GridCellPainterTest, GradientDropsThreePerLineFromTheCellColour)
{
    SetGradientQuery([] { return true; });
    QImage image(10, 20, QImage::Format_RGB32);
    QPainter painter(&image);
    // An empty text shows the background alone; a header cell has the panel colour.
    DrawGridCell(painter, QApplication::font(), "", 1, 1, QRect(0, 0, 10, 20), false, {});
    painter.end();
    const QColor top = GetCellColor(false);
    EXPECT_EQ(image.pixelColor(5, 0), top);
    auto dropped = [](int value) { return std::max(0, value - 3 * 19); };
    EXPECT_EQ(image.pixelColor(5, 19), QColor(dropped(top.red()), dropped(top.green()), dropped(top.blue())));
}

TEST_F(GridCellPainterTest, TextStartsCentredIndentedOrOneInWhenTooWide)
{
    const QRect cell(10, 20, 40, 18);
    EXPECT_EQ(GridCellTextOrigin(cell, 20, 10, true), QPoint(20, 24));
    EXPECT_EQ(GridCellTextOrigin(cell, 20, 10, false), QPoint(15, 24));
    EXPECT_EQ(GridCellTextOrigin(cell, 60, 10, true), QPoint(11, 24)) << "a text wider than its cell";
    EXPECT_EQ(GridCellTextOrigin(cell, 21, 11, true), QPoint(19, 23)) << "halves round toward zero";
}

TEST_F(GridCellPainterTest, HeaderCellsKeepThePanelColourWhenSelected)
{
    const QColor panel = GetPanelColor();
    EXPECT_EQ(Paint("", 0, 3, true).pixelColor(2, 2), panel);
    EXPECT_EQ(Paint("", 2, 0, true).pixelColor(2, 2), panel);
    EXPECT_EQ(Paint("", 2, 3, true).pixelColor(2, 2), GetCellColor(true));
    EXPECT_EQ(Paint("", 2, 3, false).pixelColor(2, 2), GetCellColor(false));
}

TEST_F(GridCellPainterTest, TheTextIsDrawnInTheCellsTextColour)
{
    const QImage image = Paint("MMMM", 2, 3, true);
    const QColor ink = GetCellFontColor(true);
    bool found = false;
    for (int y = 0; y < image.height() && !found; ++y)
        for (int x = 0; x < image.width() && !found; ++x)
            found = image.pixelColor(x, y) == ink;
    EXPECT_TRUE(found);
}

}  // namespace
