// The cell painter of the small grids: colours, gradient and where the
// text starts.
#include "ui/AlphaColors.h"
#include "ui/GridCellPainter.h"
#include "ui/WindowSettings.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// The gradient option as the main window would give it.
void SetGradient(bool on)
{
    static TWindowSettings settings;
    settings.SetGradient(on);
    SetWindowSettings(&settings);
}

class GridCellPainterTest : public ::testing::Test {
protected:
    void TearDown() override { SetWindowSettings(nullptr); }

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
    SetGradient(true);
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

namespace {

// Cells painted under an active skin whose colours the test chooses.
class SkinnedGridCellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        skin.SetPaletteColor(pcEditBG, QColor(200, 200, 200));
        skin.SetPaletteColor(pcSelectionBG_Focused, QColor(0, 0, 160));
        skin.SetPaletteColor(pcEditText, QColor(0, 0, 0));
        SetSkinManager(&skin);
        skin.SetActive(true);
    }
    void TearDown() override
    {
        skin.SetActive(false);
        SetSkinManager(nullptr);
        SetWindowSettings(nullptr);
    }

    QImage Paint(const QString& text, int column, int row, bool selected, const QRect& cell,
                 GridCentreFlags centre = {})
    {
        QImage image(cell.right() + 10, cell.bottom() + 10, QImage::Format_RGB32);
        image.fill(Qt::magenta);
        QPainter painter(&image);
        DrawGridCell(painter, QApplication::font(), text, column, row, cell, selected, centre);
        return image;
    }

    TSkinManager skin;
};

TEST_F(SkinnedGridCellTest, TwentyRowGradientFromTwoHundredEndsAt143)
{
    SetGradient(true);
    const QImage image = Paint("", 2, 3, false, QRect(0, 0, 30, 20));
    EXPECT_EQ(image.pixelColor(10, 0), QColor(200, 200, 200));
    EXPECT_EQ(image.pixelColor(10, 1), QColor(197, 197, 197));
    EXPECT_EQ(image.pixelColor(10, 19), QColor(143, 143, 143));
    EXPECT_EQ(image.pixelColor(10, 20), QColor(Qt::magenta)) << "nothing below the cell";

    SetGradient(false);
    EXPECT_EQ(Paint("", 2, 3, false, QRect(0, 0, 30, 20)).pixelColor(10, 19), QColor(200, 200, 200));
}

TEST_F(SkinnedGridCellTest, SelectedHeaderKeepsThePanelColourUnderTheSkin)
{
    // Under the skin the panel colour is the edit background.
    const QRect cell(0, 0, 30, 20);
    EXPECT_EQ(Paint("", 0, 4, true, cell).pixelColor(3, 3), QColor(200, 200, 200));
    EXPECT_EQ(Paint("", 3, 0, true, cell).pixelColor(3, 3), QColor(200, 200, 200));
    EXPECT_EQ(Paint("", 3, 4, true, cell).pixelColor(3, 3), QColor(0, 0, 160));
}

// The first column holding ink (any pixel other than the background).
int FirstInkColumn(const QImage& image, const QRect& cell, const QColor& background)
{
    for (int x = cell.left(); x <= cell.right(); ++x)
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            if (image.pixelColor(x, y) != background)
                return x;
    return -1;
}

TEST_F(SkinnedGridCellTest, TooWideTextInACentredColumnStartsOneInFromTheLeft)
{
    const QRect cell(20, 5, 24, 20);
    const QString wide = "WWWWWWWWWW";
    GridCentreFlags centre{};
    centre[2] = true;
    const QImage centred = Paint(wide, 2, 3, false, cell, centre);

    // The same text drawn by hand one pixel in from the left edge.
    QImage expected(centred.size(), QImage::Format_RGB32);
    expected.fill(Qt::magenta);
    QPainter painter(&expected);
    painter.fillRect(cell, QColor(200, 200, 200));
    painter.setClipRect(cell);
    painter.setFont(QApplication::font());
    painter.setPen(QColor(0, 0, 0));
    const QFontMetrics metrics(QApplication::font());
    painter.drawText(cell.left() + 1, cell.top() + (cell.height() - metrics.height()) / 2 + metrics.ascent(), wide);
    painter.end();
    EXPECT_EQ(centred, expected);
    EXPECT_GT(FirstInkColumn(centred, cell, QColor(200, 200, 200)), cell.left());

    // Not centred, the same text starts 5 pixels in.
    const QImage indented = Paint(wide, 3, 3, false, cell, centre);
    EXPECT_GE(FirstInkColumn(indented, cell, QColor(200, 200, 200)), cell.left() + 5);
}

}  // namespace
