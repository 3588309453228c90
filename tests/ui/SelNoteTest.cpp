// The note picker: its keyboard picture, hit test, marker and caption.
#include "WindowTestSupport.h"
#include "ui/UFSelNote.h"

#include <QLabel>
#include <QTest>

namespace {

const QColor kRed(255, 0, 0);

// Every red pixel of the picture as its bounding rectangle, and their count.
std::pair<QRect, int> RedPixels(const QImage& picture)
{
    QRect bounds;
    int count = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixelColor(x, y) == kRed) {
                bounds |= QRect(x, y, 1, 1);
                ++count;
            }
    return {bounds, count};
}

TEST(SelNote, HitTestFindsTheKeyUnderThePoint)
{
    const struct {
        int x, y, note;
        const char* what;
    } cases[] = {
        {100, 10, -1, "octave band"},
        {30, 18, -1, "octave band's bottom line"},
        {56 * 3, 80, -1, "column between two octaves"},
        {0, 80, -1, "column 0"},
        {1, 80, 0, "first white key"},
        {56 * 5 + 6, 30, 61, "black key"},
        {56 * 5 + 6, 80, 60, "white key below a black key"},
        {56 * 5 + 6, 60, 60, "black key's lower end, left half"},
        {56 * 5 + 10, 63, 62, "black key's lower end, right half"},
        {56 * 5 + 8, 99, 60, "bottom line"},
        {56 * 5 + 55, 40, 71, "last column of an octave"},
        {598, 30, 127, "beyond the last black key"},
        {597, 59, 127, "beyond the last black key"},
        {600, 20, 127, "last column"},
        {593, 80, 127, "last white key"},
        {601, 80, -1, "right of the picture"},
        {300, 100, -1, "below the picture"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TFormSelNote::HitTest(c.x, c.y), c.note) << c.what << " at " << c.x << "," << c.y;
}

TEST(SelNote, KeyboardPictureLayout)
{
    const QImage picture = DrawKeyboardPicture();
    ASSERT_EQ(picture.size(), QSize(601, 100));
    const QColor black(0, 0, 0), white(255, 255, 255), teal(0, 128, 128);
    EXPECT_EQ(picture.pixelColor(20, 0), black);
    EXPECT_EQ(picture.pixelColor(20, 18), black);
    EXPECT_EQ(picture.pixelColor(56, 10), black);
    EXPECT_EQ(picture.pixelColor(3, 3), teal);
    EXPECT_EQ(picture.pixelColor(8, 80), black) << "separating line";
    EXPECT_EQ(picture.pixelColor(4, 80), white);
    EXPECT_EQ(picture.pixelColor(5, 63), black) << "black key";
    EXPECT_EQ(picture.pixelColor(11, 19), black);
    EXPECT_EQ(picture.pixelColor(12, 40), white);
    EXPECT_EQ(picture.pixelColor(5, 64), white) << "below the black key";
    EXPECT_EQ(picture.pixelColor(300, 99), black) << "bottom line";
    EXPECT_EQ(picture.pixelColor(598, 30), white) << "no key above note 127";
}

TEST(SelNote, SetNoteMovesTheRedMarkerAndNamesTheNote)
{
    TFormSelNote picker(nullptr);
    picker.SetNote(60);
    EXPECT_EQ(picker.windowTitle(), "Select Note (C3)");
    EXPECT_EQ(picker.GetNote(), 60);
    EXPECT_EQ(RedPixels(picker.Picture()), std::make_pair(QRect(QPoint(281, 64), QPoint(287, 98)), 7 * 35));

    picker.SetNote(61);
    EXPECT_EQ(RedPixels(picker.Picture()), std::make_pair(QRect(QPoint(285, 20), QPoint(291, 54)), 7 * 35));
    EXPECT_EQ(picker.Picture().pixelColor(283, 80), QColor(255, 255, 255)) << "old marker erased";

    picker.SetNote(0);
    EXPECT_EQ(picker.windowTitle(), "Select Note (C-2)");
    EXPECT_EQ(RedPixels(picker.Picture()).first, QRect(QPoint(1, 64), QPoint(7, 98)));
    EXPECT_EQ(picker.Picture().pixelColor(288, 30), QColor(0, 0, 0)) << "black key erased in black";

    picker.SetNote(128 + 5);
    EXPECT_EQ(picker.GetNote(), 5);
}

TEST(SelNote, ClicksChooseKeysAndTheLabelNamesTheKeyUnderTheMouse)
{
    TFormSelNote picker(nullptr);
    picker.show();
    QTest::mouseClick(picker.Image1, Qt::LeftButton, {}, QPoint(56 * 5 + 6, 30));
    EXPECT_EQ(picker.GetNote(), 61);
    QTest::mouseClick(picker.Image1, Qt::RightButton, {}, QPoint(100, 10));
    EXPECT_EQ(picker.GetNote(), 61) << "the octave band selects nothing";
    QTest::mouseClick(picker.Image1, Qt::LeftButton, {}, QPoint(56 * 3, 80));
    EXPECT_EQ(picker.GetNote(), 61) << "the line between octaves selects nothing";
    QTest::mouseClick(picker.Image1, Qt::LeftButton, {}, QPoint(598, 30));
    EXPECT_EQ(picker.GetNote(), 127);

    QTest::mouseMove(picker.Image1, QPoint(56 * 5 + 14, 30));
    EXPECT_EQ(picker.LabelNote->text(), "D#3");
    QTest::mouseMove(picker.Image1, QPoint(10, 5));
    EXPECT_EQ(picker.LabelNote->text(), "");
}

TEST(SelNote, OnlyOkHandsTheNoteBack)
{
    TScriptedDialogs dialogs;
    auto clickAndAnswer = [](int result) {
        return [result](QDialog& dialog) {
            auto& picker = dynamic_cast<TFormSelNote&>(dialog);
            EXPECT_EQ(picker.windowTitle(), "Select Note (C3)");
            QTest::mouseClick(picker.Image1, Qt::LeftButton, {}, QPoint(1, 80));
            return result;
        };
    };
    int note = 60;
    dialogs.Then(clickAndAnswer(mrCancel));
    EXPECT_FALSE(PickNote(nullptr, note));
    EXPECT_EQ(note, 60);
    dialogs.Then(clickAndAnswer(0));
    EXPECT_FALSE(PickNote(nullptr, note)) << "closed by its system button";
    EXPECT_EQ(note, 60);
    dialogs.Then(clickAndAnswer(mrOk));
    EXPECT_TRUE(PickNote(nullptr, note));
    EXPECT_EQ(note, 0);
    EXPECT_EQ(FormSelNote, nullptr);
    EXPECT_EQ(dialogs.shown, (std::vector<std::string>{"FormSelNote", "FormSelNote", "FormSelNote"}));
}

}  // namespace
