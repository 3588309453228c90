// "System Exclusive Event": the entry read by OK, catalogue templates,
// ".syx" files and the catalogue file opened for editing.
#include "EventDialogTestSupport.h"

#include "events/UFSysex.h"
#include "model/EventText.h"
#include "model/HexFunc.h"
#include "model/MidiEvent.h"
#include "services/Xg.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <filesystem>

namespace fs = std::filesystem;
using testpaths::readFile;
using testpaths::writeFile;
using Bytes = std::vector<unsigned char>;

namespace {

class SysexDialogTest : public EventDialogTest {
protected:
    void TearDown() override
    {
        XgData.SysExMessages.Clear();
        EventDialogTest::TearDown();
    }

    // The bytes OK stores for the entry typed into the dialog.
    Bytes Confirmed(const QString& entry)
    {
        TFormSysex form(nullptr);
        form.show();
        TypeInto(form.Edit1, entry);
        Click(form.ButtonOK);
        EXPECT_EQ(form.result(), 1);
        return Bytes(HexBuffer, HexBuffer + form.ByteCount);
    }

    static Bytes Syx(size_t bodyBytes)
    {
        Bytes bytes(1 + bodyBytes);
        bytes[0] = 0xF0;
        for (size_t i = 1; i < bytes.size(); ++i)
            bytes[i] = static_cast<unsigned char>(i & 0x7F);
        return bytes;
    }

    std::string Path(const std::string& name) const { return (data / name).string(); }
};

}  // namespace

TEST_F(SysexDialogTest, OkStoresTheLastTwoDigitsBeforeEachComma)
{
    const std::pair<const char*, Bytes> cases[] = {
        {"1", {0x01}}, {"1 2", {0x12}}, {"", {}}, {"43,10,", {0x43, 0x10}},
        {"43,10, ", {0x43, 0x10}}, {"7e,f7", {0x7E, 0xF7}}, {"4,10", {0x04, 0x10}},
    };
    for (const auto& [entry, bytes] : cases)
        EXPECT_EQ(Confirmed(entry), bytes) << '"' << entry << '"';
}

TEST_F(SysexDialogTest, MoreThanAnEventHoldsKeepsTheDialogOpen)
{
    // The event's data block holds 4,096 bytes with its length prefix:
    // 4,094 bytes and a 2-byte length.
    TFormSysex form(nullptr);
    form.show();
    QString entry = "00";
    for (size_t i = 1; i < 4094; ++i)
        entry += ",7F";
    form.Edit1->setText(entry + ",01");
    dialogs.ThenMessage();
    Click(form.ButtonOK);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(dialogs.messages, (std::vector<std::string>{"Too many bytes are entered..."}));
    EXPECT_EQ(dialogs.titles, (std::vector<std::string>{"Error"}));

    form.Edit1->setText(entry);
    Click(form.ButtonOK);
    EXPECT_EQ(form.result(), 1);
    EXPECT_EQ(form.ByteCount, 4094u);
}

// OK and Save refuse an entry whose bytes would not be what was typed (a
// character that is no hex digit reads as 0, a comma with no digit before it
// as 00) or that a MIDI reader refuses
// (a byte above 7F before the closing F7): the message names the byte, the
// dialog stays open with the entry, and no file is written.
TEST_F(SysexDialogTest, AnEntryThatIsNotHexOrHasAByteAbove7FIsRefusedByOkAndSave)
{
    const std::pair<const char*, std::string> refused[] = {
        {"43,1v,GZ,08,F7", "Byte 2 is not a hex byte: \"1v\"."},
        {"43,10,4C x", "Byte 3 is not a hex byte: \"4C x\"."},
        {"43 10 4C", "Byte 1 is not a hex byte: \"43 10 4C\"."},  // blanks are no commas
        {"43,123", "Byte 2 is not a hex byte: \"123\"."},
        {"43,,76,F7", "Byte 2 is not a hex byte: \"\"."},
        {",43,10,F7", "Byte 1 is not a hex byte: \"\"."},
        {"43, ,76,F7", "Byte 2 is not a hex byte: \"\"."},
        {",", "Byte 1 is not a hex byte: \"\"."},
        {"43,10,4C,08,03,0B,FF,F7",
         "Byte 7 after F0 is FF: the bytes of a System Exclusive message between F0 and F7 go from 00 to 7F."},
        {"43,F7,10,F7",
         "Byte 2 after F0 is F7: the bytes of a System Exclusive message between F0 and F7 go from 00 to 7F."},
    };
    for (const auto& [entry, message] : refused) {
        dialogs.messages.clear();
        TFormSysex form(nullptr);
        form.show();
        form.Edit1->setText(entry);
        dialogs.ThenMessage();
        Click(form.ButtonOK);
        EXPECT_TRUE(form.isVisible()) << entry;
        EXPECT_EQ(form.Edit1->text(), entry);
        dialogs.ThenMessage();
        dialogs.ThenSave(Path("refused.syx"));
        Click(form.ButtonSaveSyx);
        dialogs.saves.clear();
        EXPECT_EQ(dialogs.messages, (std::vector<std::string>{message, message})) << entry;
        EXPECT_FALSE(fs::exists(data / "refused.syx")) << entry;
    }
}

TEST_F(SysexDialogTest, TheEventPresetsEntryAndLabelAndTypingClearsTheLabel)
{
    const uint8_t block[] = {0x08, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7};
    MIDI_EVENT event;
    event.Status = 0xF0;
    event.SetData(block, sizeof block);
    TFormSysex form(nullptr);
    form.show();
    form.PresetEvent(event);
    EXPECT_EQ(form.Edit1->text(), "43,10,4C,00,00,7E,00,F7");
    EXPECT_EQ(form.Label1->text().toStdString(), event.GetValueText());
    form.Label1->setText("XG System On");
    QTest::keyClick(form.Edit1, Qt::Key_End);
    EXPECT_TRUE(form.Label1->text().isEmpty());
    EXPECT_EQ(form.windowTitle(), "System Exclusive Event");
}

TEST_F(SysexDialogTest, CatalogueMessagesAreTemplatesForTheEntry)
{
    SYSEX_MSG* on = XgData.SysExMessages.Add();
    on->Name = "XG System On";
    on->Parse("43,1v,4C,00,00,7E,00,F7");
    XgData.SysExMessages.Add()->Name = "Empty";
    TFormSysex form(nullptr);
    form.show();
    ASSERT_EQ(form.ListBox1->count(), 2);
    EXPECT_EQ(form.ListBox1->item(0)->text(), "XG System On");
    EXPECT_FALSE(form.ButtonLoad->isEnabled());
    form.Label1->setText("kept");
    QTest::mouseClick(form.ListBox1->viewport(), Qt::LeftButton, {},
                      form.ListBox1->visualItemRect(form.ListBox1->item(0)).center());
    ASSERT_TRUE(form.ButtonLoad->isEnabled());
    Click(form.ButtonLoad);
    EXPECT_EQ(form.Edit1->text(), "43,1v,4C,00,00,7E,00,F7");
    EXPECT_EQ(form.Label1->text(), "kept");
    // A placeholder is no hex digit: OK names it until it is replaced.
    dialogs.ThenMessage();
    Click(form.ButtonOK);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(dialogs.messages, (std::vector<std::string>{"Byte 2 is not a hex byte: \"1v\"."}));
    form.Edit1->setText(form.Edit1->text().replace("1v", "10"));
    Click(form.ButtonOK);
    EXPECT_EQ(Bytes(HexBuffer, HexBuffer + form.ByteCount),
              (Bytes{0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7}));

    XgData.SysExMessages.Delete(1);
    form.mReloadSysEx->trigger();
    EXPECT_EQ(form.ListBox1->count(), 1);
    EXPECT_FALSE(form.ButtonLoad->isEnabled());
}

TEST_F(SysexDialogTest, SyxFilesOfUpToTwoHundredFiftyFiveBytesLoadAndSaveAgainAlike)
{
    writeFile(data / "full.syx", Syx(254));
    writeFile(data / "long.syx", Syx(255));
    TFormSysex form(nullptr);
    form.show();
    dialogs.ThenOpen(Path("full.syx"));
    Click(form.ButtonLoadSyx);
    const Bytes full = Syx(254);
    EXPECT_EQ(form.Edit1->text().count(',') + 1, 254);
    EXPECT_TRUE(form.Edit1->text().startsWith("01,02,03,"));
    EXPECT_EQ(form.Label1->text().toStdString(), SysExComment(full.data() + 1, 254));
    dialogs.ThenSave(Path("again.syx"));
    Click(form.ButtonSaveSyx);
    EXPECT_EQ(readFile(data / "again.syx"), full);

    dialogs.ThenOpen(Path("long.syx"));
    dialogs.ThenMessage();
    Click(form.ButtonLoadSyx);
    EXPECT_TRUE(form.Edit1->text().isEmpty());
    EXPECT_EQ(dialogs.messages, (std::vector<std::string>{"The event is longer than 255 bytes..."}));

    writeFile(data / "text.syx", {'M', 'T', 'h', 'd'});
    dialogs.ThenOpen(Path("text.syx"));
    dialogs.ThenMessage();
    Click(form.ButtonLoadSyx);
    EXPECT_EQ(dialogs.messages.back(), "Unknown file format...");

    writeFile(data / "empty.syx", {});
    form.Edit1->setText("01");
    dialogs.ThenOpen(Path("empty.syx"));
    Click(form.ButtonLoadSyx);
    EXPECT_TRUE(form.Edit1->text().isEmpty()) << "silently nothing";
    EXPECT_EQ(dialogs.messages.size(), 2u);
}

TEST_F(SysexDialogTest, SaveWritesTheBytesOkStoresUnderTheLabelsName)
{
    TFormSysex form(nullptr);
    form.show();
    form.Edit1->setText("4,10");
    form.Label1->setText("XG: Reverb/Type\\A");
    dialogs.ThenSave(Path("m.syx"));
    Click(form.ButtonSaveSyx);
    EXPECT_EQ(readFile(data / "m.syx"), (Bytes{0xF0, 0x04, 0x10}));
    ASSERT_EQ(dialogs.saveRequests.size(), 1u);
    EXPECT_EQ(dialogs.saveRequests[0].FileName, "XG- Reverb-Type-A");
    EXPECT_EQ(dialogs.saveRequests[0].Filters, QStringList{"System Exclusive Message (*.syx *.SYX)"});
    EXPECT_TRUE(dialogs.saveRequests[0].AskOverwrite);

    dialogs.ThenSave("");  // cancelled
    form.Edit1->setText("01");
    Click(form.ButtonSaveSyx);
    EXPECT_EQ(readFile(data / "m.syx"), (Bytes{0xF0, 0x04, 0x10}));
}

TEST_F(SysexDialogTest, ASaveIntoAReadOnlyFolderReportsItAndKeepsTheOldFile)
{
    TReadOnlyFile locked(data / "locked", "m.syx", {0xF0, 0x01, 0xF7});
    TFormSysex form(nullptr);
    form.show();
    form.Edit1->setText("02,F7");
    dialogs.ThenSave(locked.path.string());
    dialogs.ThenMessage();
    Click(form.ButtonSaveSyx);
    EXPECT_EQ(readFile(locked.path), (Bytes{0xF0, 0x01, 0xF7}));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].rfind("Unable to save...\n" + locked.path.string(), 0), 0u) << dialogs.messages[0];
    EXPECT_EQ(locked.FileCount(), 1) << "no temporary file left behind";
}

TEST_F(SysexDialogTest, OpenSysExFileCopiesTheCatalogueToTheDataFolderAndOpensIt)
{
    TRecordingOpener opener;
    TFormSysex form(nullptr);
    form.show();
    dialogs.ThenMessage();
    form.mOpenSysEx->trigger();
    EXPECT_EQ(dialogs.messages,
              (std::vector<std::string>{"Missing file \"xgsys.ini\"...\nPlease reinstall Brevanto..."}));
    EXPECT_TRUE(opener.urls.empty());

    testpaths::writeText(program / "xgsys.ini", "[0]\r\nDATA=43,1v,4C,00,00,7E,00,F7\r\n");
    form.mOpenSysEx->trigger();
    ASSERT_EQ(opener.urls.size(), 1u);
    EXPECT_EQ(fs::path(opener.urls[0].toLocalFile().toStdString()), data / "xgsys.ini");
    EXPECT_EQ(readFile(data / "xgsys.ini"), readFile(program / "xgsys.ini"));
}

TEST_F(SysexDialogTest, ExitClosesWithNoResult)
{
    TFormSysex form(nullptr);
    form.show();
    form.mExit->trigger();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), 0);
}
