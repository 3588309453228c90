// The chord-mute dialog, the note-mute dialog and the chord pictures,
// shown as their callers show them and driven by the script.
#include "CasmTestSupport.h"

#include "casm/UFChordMute.h"
#include "casm/UFChords.h"
#include "casm/UFNoteMute.h"
#include "casm/UFrChordMute.h"

#include <QAction>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <array>
#include <cstring>

namespace {

using Five = std::array<uint8_t, 5>;

Five Bytes(const uint8_t* value)
{
    Five bytes;
    std::memcpy(bytes.data(), value, 5);
    return bytes;
}

class ChordMuteDialogTest : public CasmWindowTest {
protected:
    // Shows the dialog preset with the value as a caller does; the script
    // drives it. Returns the value the caller holds afterwards.
    Five Edit(Five value, std::function<void(TFormChordMute&)> drive)
    {
        TFormChordMute form(nullptr);
        std::memcpy(form.Value, value.data(), 5);
        dialogs.Then([&](QDialog& d) {
            d.show();
            drive(static_cast<TFormChordMute&>(d));
            return d.result();
        });
        if (Dialogs().ExecModal(form) == mrOk)
            std::memcpy(value.data(), form.Value, 5);
        return value;
    }
    static void Ok(TFormChordMute& form) { QTest::mouseClick(form.ButtonOK, Qt::LeftButton); }
    static void Cancel(TFormChordMute& form) { QTest::mouseClick(form.ButtonCancel, Qt::LeftButton); }
    static void Click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    TFileScriptedDialogs dialogs;
};

const Five kAllOn{0x03, 0xFF, 0xFF, 0xFF, 0xFF};

}  // namespace

TEST_F(ChordMuteDialogTest, PresetButtonsAndTheKeyboardToggle)
{
    // "7" alone, ticked with the keyboard: type 19 is item 2 of the second list.
    Five seven = Edit(kAllOn, [](TFormChordMute& form) {
        EXPECT_EQ(form.CheckListBox2->item(16)->checkState(), Qt::Checked);
        Click(form.ButtonUncheckAll);
        EXPECT_EQ(form.CheckListBox1->item(0)->checkState(), Qt::Unchecked);
        form.CheckListBox2->setFocus();
        form.CheckListBox2->setCurrentRow(2);
        QTest::keyClick(form.CheckListBox2, Qt::Key_Space);
        EXPECT_EQ(Bytes(form.Value), (Five{0x00, 0x00, 0x08, 0x00, 0x00})) << "taken at once";
        Ok(form);
    });
    EXPECT_EQ(seven, (Five{0x00, 0x00, 0x08, 0x00, 0x00}));

    std::vector<Five> seen;
    Edit(kAllOn, [&](TFormChordMute& form) {
        for (QAbstractButton* button : {form.ButtonInvert, form.ButtonInvert, form.ButtonMinOnly, form.ButtonMajOnly,
                                        form.ButtonsLoad[0], form.ButtonCheckAll}) {
            Click(button);
            seen.push_back(Bytes(form.Value));
        }
        EXPECT_EQ(form.CheckListBox1->item(8)->text(), "min ");
        EXPECT_EQ(form.CheckListBox2->item(0)->text(), "dim ");
        Cancel(form);
    });
    EXPECT_EQ(seen, (std::vector<Five>{Five{}, kAllOn, Five{0x00, 0x00, 0x07, 0xFF, 0x00},
                                       Five{0x03, 0xFF, 0xF8, 0x00, 0xFF}, Five{}, kAllOn}))
        << "a first run: presets at their defaults, user groups empty";
}

TEST_F(ChordMuteDialogTest, UserGroupsAreKeptOnCancelToo)
{
    const Five caller{0x01, 0x02, 0x03, 0x04, 0x05};
    Five after = Edit(caller, [](TFormChordMute& form) {
        Click(form.ButtonsStore[1]);
        EXPECT_EQ(form.FrameChordMutes[1]->ChordMute.ToHex(), "0102030405");
        Cancel(form);
    });
    EXPECT_EQ(after, caller);
    EXPECT_EQ(SettingsIni->ReadInteger("ChordMute", "User2Byte4", -1), 5);
    EXPECT_EQ(SettingsIni->ReadInteger("ChordMute", "MajByte1", -1), 255);

    Five loaded = Edit(kAllOn, [](TFormChordMute& form) {
        EXPECT_EQ(form.FrameChordMutes[1]->ChordMute.ToHex(), "0102030405") << "the next showing has group 2";
        Click(form.ButtonsLoad[1]);
        Ok(form);
    });
    EXPECT_EQ(loaded, caller);
}

TEST_F(ChordMuteDialogTest, UserGroupFilesLoadAndReportAFailedSave)
{
    const std::string file = (temp / "mine.chordmute").string();
    testpaths::writeText(file, "[CHORDMUTE]\r\nValue=03FFFFF800\r\n");
    dialogs.fileNames = {file, (temp / "no folder" / "x").string()};
    std::string errorText;
    Five value = Edit(kAllOn, [&](TFormChordMute& form) {
        TFrameChordMute* display = form.FrameChordMutes[2];
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(5, 5), display->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(display, &menuEvent);
        EXPECT_EQ(form.PopupGroup, 2);
        form.FrameMenu->hide();
        form.mLoadFromFile->trigger();
        EXPECT_EQ(display->ChordMute.ToHex(), "03FFFFF800");
        Click(form.ButtonsLoad[2]);
        EXPECT_EQ(form.CheckListBox1->item(10)->checkState(), Qt::Unchecked) << "min7 is muted";
        EXPECT_EQ(form.CheckListBox1->item(11)->checkState(), Qt::Checked) << "min7b5 plays";

        dialogs.Then([&](QDialog& box) {
            errorText = box.property("text").toString().toStdString();
            return 1;
        });
        form.mSaveToFile->trigger();
        Ok(form);
    });
    EXPECT_EQ(value, (Five{0x03, 0xFF, 0xFF, 0xF8, 0x00}));
    EXPECT_EQ(dialogs.requests.at(0).Filters, QStringList{"Chord Mute files (*.chordmute)"});
    EXPECT_NE(errorText.find("Unable to save..."), std::string::npos) << errorText;
    EXPECT_NE(errorText.find("x.chordmute"), std::string::npos) << "the default extension is added";
}

TEST_F(ChordMuteDialogTest, TheListMenuSavesThePresets)
{
    Edit(Five{0x00, 0x00, 0x00, 0x00, 0x81}, [](TFormChordMute& form) {
        form.mSaveAsMinOnly->trigger();
        Click(form.ButtonCheckAll);
        form.mSaveAsMajOnly->trigger();
        Click(form.ButtonMinOnly);
        EXPECT_EQ(Bytes(form.Value), (Five{0x00, 0x00, 0x00, 0x00, 0x81}));
        form.mSetDefaultPresets->trigger();
        Click(form.ButtonMajOnly);
        EXPECT_EQ(Bytes(form.Value), (Five{0x03, 0xFF, 0xF8, 0x00, 0xFF}));
        Cancel(form);
    });
}

TEST_F(ChordMuteDialogTest, TheChordPicturesEditTheValue)
{
    Five value = Edit(Five{0x00, 0x00, 0x00, 0x00, 0x01}, [&](TFormChordMute& form) {
        dialogs.Then([](QDialog& d) {
            auto& chords = static_cast<TFormChords&>(d);
            EXPECT_FALSE(chords.SingleChoice);
            EXPECT_TRUE(chords.CheckBoxes[0]->isChecked());
            Click(chords.CheckBoxes[33]);
            Click(chords.CheckBoxes[32]);
            EXPECT_TRUE(chords.CheckBoxes[0]->isChecked()) << "many boxes may be ticked";
            QTest::mouseClick(chords.ButtonOK, Qt::LeftButton);
            return chords.result();
        });
        Click(form.SpeedButtonKeyboard);
        EXPECT_EQ(form.CheckListBox2->item(16)->checkState(), Qt::Checked);
        Ok(form);
    });
    EXPECT_EQ(value, (Five{0x03, 0x00, 0x00, 0x00, 0x01}));
}

TEST_F(CasmWindowTest, NoteMuteDialogButtonsAndBoxes)
{
    TScriptedDialogs dialogs;
    struct Case {
        std::array<uint8_t, 2> preset;
        const char* press;  // "all", "none" or a note box to click
        std::array<uint8_t, 2> expected;
    };
    const Case cases[] = {
        {{0x00, 0x00}, "all", {0x0F, 0xFF}},
        {{0xFF, 0xFF}, "none", {0x00, 0x00}},
        {{0xF0, 0x00}, "B", {0xF8, 0x00}},   // a box click keeps the high half of byte 0
        {{0xF0, 0x00}, "all", {0x0F, 0xFF}},  // a button loses it
    };
    for (const Case& c : cases) {
        TFormNoteMute form(nullptr);
        std::memcpy(form.NoteMute, c.preset.data(), 2);
        dialogs.Then([&](QDialog& d) {
            d.show();
            if (std::string(c.press) == "all")
                QTest::mouseClick(form.ButtonAll, Qt::LeftButton);
            else if (std::string(c.press) == "none")
                QTest::mouseClick(form.ButtonUnselectAll, Qt::LeftButton);
            else
                form.CheckListBox1->item(11)->setCheckState(Qt::Checked);
            QTest::mouseClick(form.ButtonOK, Qt::LeftButton);
            return d.result();
        });
        ASSERT_EQ(Dialogs().ExecModal(form), mrOk);
        EXPECT_EQ((std::array<uint8_t, 2>{form.NoteMute[0], form.NoteMute[1]}), c.expected) << c.press;
    }

    TFormNoteMute form(nullptr);
    form.NoteMute[0] = 0x01;
    form.NoteMute[1] = 0x81;
    form.show();
    std::string ticks;
    for (int i = 0; i < 12; ++i)
        ticks += form.CheckListBox1->item(i)->checkState() == Qt::Checked ? 'x' : '.';
    EXPECT_EQ(ticks, "x......xx...");
    EXPECT_EQ(form.windowTitle(), "Note Mute");
}

TEST_F(CasmWindowTest, ChordPicturesSingleChoiceAndDots)
{
    TFormChords chords(nullptr);
    chords.SingleChoice = true;
    chords.TickOnly(40);
    EXPECT_EQ(chords.FirstTicked(), 0) << "a type out of range ticks box 0";
    QTest::mouseClick(chords.CheckBoxes[5], Qt::LeftButton);
    EXPECT_EQ(chords.FirstTicked(), 5);
    EXPECT_FALSE(chords.CheckBoxes[0]->isChecked());
    QTest::mouseClick(chords.CheckBoxes[5], Qt::LeftButton);
    EXPECT_EQ(chords.FirstTicked(), -1) << "unticking the only box leaves none";
    EXPECT_EQ(chords.CheckBoxes[19]->property("Tag").toInt(), 19);
    EXPECT_EQ(chords.CheckBoxes[19]->text(), "7");

    struct Case {
        int type;
        uint16_t red, blue;
    };
    const Case cases[] = {
        {0, 0x091, 0x204},   // Maj: C E G, D A
        {18, 0x249, 0x924},  // dim7: C D# F# A, D F G# B
        {19, 0x491, 0x000},  // 7: no blue dots
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChordPictureKeys(c.type).Red, c.red) << c.type;
        EXPECT_EQ(ChordPictureKeys(c.type).Blue, c.blue) << c.type;
    }
    TChordPicture picture(0, nullptr);
    const QImage image = picture.grab().toImage();
    EXPECT_EQ(image.pixelColor(TChordPicture::DotCentre(4)), QColor(Qt::red)) << "E";
    EXPECT_EQ(image.pixelColor(TChordPicture::DotCentre(9)), QColor(Qt::blue)) << "A";
    EXPECT_EQ(image.pixelColor(TChordPicture::DotCentre(5)), QColor(Qt::white)) << "F";
}
