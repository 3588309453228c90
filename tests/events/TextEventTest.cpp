// The text-event dialog: marker names, genre names and the bytes written.
#include "EventBuilders.h"
#include "TestPaths.h"
#include "WindowTestSupport.h"
#include "events/EventValueEdit.h"
#include "events/UFText.h"
#include "model/MidiEvent.h"
#include "services/Func.h"
#include "ui/RadioGroup.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// "Genre.ini" goes into a scratch program folder.
class TextEventTest : public ::testing::Test {
protected:
    TextEventTest() { SetExeFolderOverride(program.folderText()); }
    ~TextEventTest() override { SetExeFolderOverride(""); }

    MIDI_EVENT* Text(uint8_t type, const std::string& body) { return AddMetaEvent(list, type, body); }
    static std::string BodyOf(const MIDI_EVENT& e)
    {
        return std::string(reinterpret_cast<const char*>(e.Body()), e.BodyLength());
    }
    void ThenOk(std::function<void(TFormTexts&)> drive)
    {
        dialogs.Then([drive](QDialog& dialog) {
            auto& form = dynamic_cast<TFormTexts&>(dialog);
            form.show();
            drive(form);
            QTest::mouseClick(form.ButtonOK, Qt::LeftButton);
            return form.result();
        });
    }

    testpaths::TempDir program;
    TScriptedDialogs dialogs;
    MIDI_EVENT_LIST list;
};

TEST_F(TextEventTest, MarkerNameIsChosenUntilTheTextDiffers)
{
    MIDI_EVENT* e = Text(0x06, "Main A");
    ThenOk([](TFormTexts& form) {
        EXPECT_EQ(form.windowTitle(), "Text Event");
        EXPECT_EQ(form.Kind->ItemIndex(), 5);
        EXPECT_TRUE(form.RgSFF->isEnabled());
        EXPECT_EQ(form.RgSFF->ItemIndex(), 3);
        EXPECT_EQ(form.RgSFF->Item(3), "Main A");

        form.Edit1->setFocus();
        form.Edit1->end(false);
        QTest::keyClick(form.Edit1, 'x');
        EXPECT_EQ(form.Edit1->text(), "Main Ax");
        EXPECT_EQ(form.RgSFF->ItemIndex(), -1);

        QTest::mouseClick(form.RgSFF->Button(5), Qt::LeftButton);
        EXPECT_EQ(form.Edit1->text(), "Fill In AB");
        EXPECT_EQ(form.RgSFF->ItemIndex(), 5);
    });
    EXPECT_EQ(EditEventValue(nullptr, *e), eeChanged);
    EXPECT_EQ(e->Data1, 0x06);
    EXPECT_EQ(BodyOf(*e), "Fill In AB");
    EXPECT_EQ(FormTexts, nullptr);
}

TEST_F(TextEventTest, OtherKindsDisableTheMarkerNames)
{
    MIDI_EVENT* e = Text(0x05, "Main A");
    ThenOk([](TFormTexts& form) {
        EXPECT_EQ(form.Kind->ItemIndex(), 4);
        EXPECT_FALSE(form.RgSFF->isEnabled());
        EXPECT_EQ(form.RgSFF->ItemIndex(), -1);
        QTest::mouseClick(form.Kind->Button(5), Qt::LeftButton);
        EXPECT_TRUE(form.RgSFF->isEnabled());
        EXPECT_EQ(form.RgSFF->ItemIndex(), 3) << "a Marker follows the text";
    });
    EXPECT_EQ(EditEventValue(nullptr, *e), eeChanged);
    EXPECT_EQ(e->Data1, 0x06);
    EXPECT_EQ(BodyOf(*e), "Main A");
}

TEST_F(TextEventTest, GenresAreReadUpToTheFirstEmptyKey)
{
    testpaths::writeText(program / "Genre.ini",
                         "[Genre]\r\n0=Pop\r\n1=Rock\r\n2=Jazz\r\n3=Latin\r\n4=\r\n5=Swing\r\n");
    EXPECT_EQ(ReadGenreNames(), (QStringList{"Pop", "Rock", "Jazz", "Latin"}));

    MIDI_EVENT* e = Text(0x06, "SFF1");
    ThenOk([](TFormTexts& form) {
        ASSERT_EQ(form.ListBox1->count(), 4);
        QTest::mouseClick(form.ListBox1->viewport(), Qt::LeftButton, {},
                          form.ListBox1->visualItemRect(form.ListBox1->item(0)).center());
        EXPECT_EQ(form.Edit1->text(), "Genre:Pop");
        EXPECT_EQ(form.Kind->ItemIndex(), 0);
        EXPECT_FALSE(form.RgSFF->isEnabled());
    });
    EXPECT_EQ(EditEventValue(nullptr, *e), eeChanged);
    EXPECT_EQ(e->Data1, 0x01);
    EXPECT_EQ(BodyOf(*e), "Genre:Pop");
}

TEST_F(TextEventTest, NoGenreFileGivesNoGenres)
{
    EXPECT_TRUE(ReadGenreNames().isEmpty());
    EXPECT_FALSE(std::filesystem::exists(program / "Genre.ini")) << "looking creates nothing";
}

TEST_F(TextEventTest, TheShippedGenreListIsReadWhole)
{
    std::filesystem::copy_file(testpaths::dataDir() / "Genre.ini", program / "Genre.ini");
    const QStringList genres = ReadGenreNames();
    EXPECT_GE(genres.size(), 20);
    EXPECT_TRUE(genres.contains("Pop"));
}

TEST_F(TextEventTest, AnUnchangedTextKeepsItsBytes)
{
    const struct {
        std::string body;
        const char* what;
    } cases[] = {
        {std::string("Intro\0xyz", 9), "bytes after a zero byte"},
        {"Caf\xE9", "Windows-1252"},
        {"Caf\xC3\xA9", "UTF-8"},
    };
    for (const auto& c : cases) {
        MIDI_EVENT* e = Text(0x03, c.body);
        e->Modified = 0;
        ThenOk([](TFormTexts&) {});
        EXPECT_EQ(EditEventValue(nullptr, *e), eeUnchanged) << c.what;
        EXPECT_EQ(BodyOf(*e), c.body) << c.what;
        EXPECT_EQ(e->Modified, 0) << c.what;
    }
}

TEST_F(TextEventTest, AnEditedTextKeepsTheEncodingOfTheTextItReplaces)
{
    const struct {
        std::string body;
        QString typed;
        std::string stored;
    } cases[] = {
        {"Caf\xE9", QString::fromUtf8("Café!"), "Caf\xE9!"},
        {"Caf\xC3\xA9", QString::fromUtf8("Café!"), "Caf\xC3\xA9!"},
        {"Song", QString::fromUtf8("Señor €"), "Se\xF1or \x80"},
        {"Song", QString::fromUtf8("歌"), "\xE6\xAD\x8C"},
    };
    for (const auto& c : cases) {
        MIDI_EVENT* e = Text(0x03, c.body);
        ThenOk([&c](TFormTexts& form) { form.Edit1->setText(c.typed); });
        EXPECT_EQ(EditEventValue(nullptr, *e), eeChanged);
        EXPECT_EQ(BodyOf(*e), c.stored) << c.typed.toStdString();
    }
}

}  // namespace
