// The chord-mute and note-mute widgets: hit test, clicks, read-only mode,
// hints and colours.
#include "CasmTestSupport.h"

#include "casm/MuteCells.h"
#include "casm/UFrChordMute.h"
#include "casm/UFrNoteMute.h"
#include "ui/AlphaColors.h"
#include "ui/WindowSettings.h"

#include <QImage>
#include <QTest>
#include <array>

namespace {

CHORDMUTE NoChordPlays()
{
    CHORDMUTE value;
    std::fill(std::begin(value.Bytes), std::end(value.Bytes), uint8_t(0));
    return value;
}

}  // namespace

TEST(MuteCells, SharedEdgesBelongToTheLowerIndex)
{
    struct Case {
        int x, y, cell;
    };
    const Case chordCases[] = {
        {17, 5, 0},     // edge shared by cells 0 and 1
        {17, 12, 0},    // the rows share y = 12 too: cell 0 before cell 12
        {7, 2, 0},      // top-left corner of cell 0
        {6, 5, -1},     // left of the top row
        {2, 12, 11},    // the middle row starts further left
        {107, 32, 32},  // cells 32 and 33 share x = 107
        {108, 32, 33},
        {118, 5, -1},   // right of the top row
        {200, 200, -1},
    };
    for (const Case& c : chordCases)
        EXPECT_EQ(ChordMuteCellAt(c.x, c.y), c.cell) << "chord " << c.x << "," << c.y;
    const Case noteCases[] = {
        {28, 5, -1},   // between the sharps D# and F#
        {12, 12, 0},   // C, D and C# meet: C first
        {12, 5, 1},    // C#
        {32, 15, 4},   // E and F share x = 32
        {72, 22, 11},  // bottom-right corner of B
        {73, 15, -1},
    };
    for (const Case& c : noteCases)
        EXPECT_EQ(NoteMuteKeyAt(c.x, c.y), c.cell) << "note " << c.x << "," << c.y;
    const TMuteCell last = ChordMuteCellRect(33);
    EXPECT_EQ((std::array<int, 4>{last.Left, last.Top, last.Right, last.Bottom}), (std::array<int, 4>{107, 22, 117, 32}));
}

TEST(ChordMuteWidget, LeftClicksToggleTheFirstCellThatHoldsThePoint)
{
    TFrameChordMute frame;
    frame.ChordMute = NoChordPlays();
    std::vector<std::string> changes;
    frame.OnChange = [&](CHORDMUTE value) { changes.push_back(value.ToHex()); };
    QTest::mouseClick(&frame, Qt::LeftButton, {}, QPoint(17, 5));
    EXPECT_EQ(frame.ChordMute.ToHex(), "0000000001");
    QTest::mouseClick(&frame, Qt::LeftButton, {}, QPoint(17, 12));
    EXPECT_EQ(frame.ChordMute.ToHex(), "0000000000");
    QTest::mouseClick(&frame, Qt::RightButton, {}, QPoint(17, 5));
    QTest::mouseClick(&frame, Qt::LeftButton, {}, QPoint(6, 5));  // outside every cell
    EXPECT_EQ(changes, (std::vector<std::string>{"0000000001", "0000000000"}));

    frame.Editable = false;
    QTest::mouseClick(&frame, Qt::LeftButton, {}, QPoint(12, 7));
    EXPECT_EQ(frame.ChordMute.ToHex(), "0000000000");
    EXPECT_EQ(changes.size(), 2u) << "a display calls no handler";
    MoveMouse(frame, QPoint(12, 7));
    EXPECT_EQ(frame.toolTip(), "Chord Mute: Maj") << "the hint follows a display too";
}

TEST(ChordMuteWidget, HintNamesTheChordUnderTheMouse)
{
    TFrameChordMute frame;
    MoveMouse(frame, QPoint(108, 30));
    EXPECT_EQ(frame.toolTip(), "Chord Mute: 1+2+5");
    MoveMouse(frame, QPoint(1, 1));
    EXPECT_EQ(frame.toolTip(), "Chord Mute\nClick to change");
}

TEST(NoteMuteWidget, ClicksToggleKeysAndKeepTheHighBits)
{
    TFrameNoteMute frame;
    frame.NoteMute = 0xF000;
    std::vector<uint16_t> changes;
    frame.OnChange = [&](uint16_t mask) { changes.push_back(mask); };
    QTest::mouseClick(&frame, Qt::LeftButton, {}, QPoint(28, 5));  // between keys
    QTest::mouseClick(&frame, Qt::RightButton, {}, QPoint(12, 12));
    EXPECT_TRUE(changes.empty());
    QTest::mouseClick(&frame, Qt::LeftButton, {}, QPoint(12, 12));
    QTest::mouseClick(&frame, Qt::LeftButton, {}, QPoint(65, 20));
    EXPECT_EQ(frame.NoteMute, 0xF801);
    EXPECT_EQ(changes, (std::vector<uint16_t>{0xF001, 0xF801}));
    MoveMouse(frame, QPoint(60, 5));
    EXPECT_EQ(frame.toolTip(), "Note Mute: A#");
    MoveMouse(frame, QPoint(28, 5));
    EXPECT_EQ(frame.toolTip(), "Note Mute\nClick to change");
}

TEST(MuteWidgetPaint, PlayingMutedAndContrastColours)
{
    TFrameChordMute chords;
    chords.ChordMute = NoChordPlays();
    chords.ChordMute.Set(1, true);
    const QColor window = GetCellColor(false);
    auto pixel = [&](QPoint p) { return chords.grab().toImage().pixel(p); };
    EXPECT_EQ(pixel(QPoint(22, 7)), window.rgb()) << "cell 1 plays";
    EXPECT_EQ(pixel(QPoint(12, 7)), GetCellColor(true).rgb()) << "cell 0 is muted";
    EXPECT_EQ(pixel(QPoint(7, 7)), GetShadowColor().rgb()) << "cell outline";
    EXPECT_EQ(pixel(QPoint(0, 0)), GetShadowColor().rgb()) << "widget frame";
    EXPECT_EQ(pixel(QPoint(2, 2)), GetSkinColor(0).rgb()) << "between cells";
    TWindowSettings contrast;
    contrast.SetCmContrast(true);
    SetWindowSettings(&contrast);
    EXPECT_EQ(pixel(QPoint(12, 7)), window.rgb() ^ 0x808080);
    SetWindowSettings(nullptr);

    TFrameNoteMute notes;
    notes.NoteMute = 0x0001;
    const QImage image = notes.grab().toImage();
    EXPECT_EQ(image.pixel(5, 18), window.rgb()) << "C plays";
    EXPECT_EQ(image.pixel(17, 18), GetCellColor(true).rgb()) << "D is muted";
}
