// "Sequencer specific information": the memo read into bytes, its limit,
// and ".ssi" files.
#include "EventDialogTestSupport.h"

#include "events/UFSsi.h"
#include "model/HexFunc.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <filesystem>

namespace fs = std::filesystem;
using testpaths::readFile;
using testpaths::writeFile;
using Bytes = std::vector<unsigned char>;

namespace {

class SsiDialogTest : public EventDialogTest {
protected:
    static Bytes Counting(size_t n)
    {
        Bytes bytes(n);
        for (size_t i = 0; i < n; ++i)
            bytes[i] = static_cast<unsigned char>(i * 13);
        return bytes;
    }
    // A memo of n bytes "00," each, 16 a line.
    static QString MemoOf(size_t n)
    {
        QString text;
        for (size_t i = 0; i < n; ++i)
            text += (i % 16 == 15) ? "00,\n" : "00,";
        return text;
    }
    QStringList Lines(const TFormSsi& form) const
    {
        return form.Memo1->toPlainText().split('\n', Qt::SkipEmptyParts);
    }
    std::string Path(const std::string& name) const { return (data / name).string(); }
};

}  // namespace

TEST_F(SsiDialogTest, OkReadsTheMemoAcrossLines)
{
    const std::pair<const char*, Bytes> cases[] = {
        {"00,01,\n02,", {0x00, 0x01, 0x02}}, {"0a,\n\nb,\n", {0x0A, 0x0B}}, {" 23 ,\t4", {0x23, 0x04}}, {"", {}},
    };
    for (const auto& [memo, bytes] : cases) {
        TFormSsi form(nullptr);
        form.show();
        form.Memo1->setPlainText(memo);
        Click(form.ButtonOK);
        EXPECT_EQ(form.result(), 1) << memo;
        EXPECT_EQ(Bytes(HexBuffer, HexBuffer + form.ByteCount), bytes) << memo;
    }
}

// A character that is neither hex nor a blank or line end would read as 0,
// a comma with no digit before it as 00: OK names its byte and the dialog
// stays open with the memo as it was.
TEST_F(SsiDialogTest, OkRefusesAMemoWithACharacterThatIsNoHexDigit)
{
    TFormSsi form(nullptr);
    form.show();
    const std::pair<const char*, const char*> refused[] = {
        {"00,01,\n0G,FF", "Byte 3 is not a hex byte: \"0G\"."},
        {"0a,,b", "Byte 2 is not a hex byte: \"\"."},
        {",00,01,", "Byte 1 is not a hex byte: \"\"."},
        {"00,01,\n\t,02,", "Byte 3 is not a hex byte: \"\"."},
    };
    for (const auto& [memo, message] : refused) {
        dialogs.messages.clear();
        dialogs.titles.clear();
        form.Memo1->setPlainText(memo);
        dialogs.ThenMessage();
        Click(form.ButtonOK);
        EXPECT_TRUE(form.isVisible()) << memo;
        EXPECT_EQ(form.Memo1->toPlainText().toStdString(), memo);
        EXPECT_EQ(dialogs.messages, (std::vector<std::string>{message})) << memo;
        EXPECT_EQ(dialogs.titles, (std::vector<std::string>{"Error"}));
    }
    form.Memo1->setPlainText("00,01,\n0F,FF");  // any byte, 80 to FF too
    Click(form.ButtonOK);
    EXPECT_EQ(form.result(), 1);
    EXPECT_EQ(Bytes(HexBuffer, HexBuffer + form.ByteCount), (Bytes{0x00, 0x01, 0x0F, 0xFF}));
}

TEST_F(SsiDialogTest, OkTakesAsManyBytesAsAnEventHoldsAndRefusesMoreWhileStayingOpen)
{
    // An event's data block holds 4,096 bytes with its length prefix: 4,094
    // data bytes and a 2-byte length.
    for (size_t refused : {kHexBufferSize + 1, kHexBufferSize, size_t(4095)}) {
        SCOPED_TRACE(refused);
        TFormSsi form(nullptr);
        form.show();
        form.Memo1->setPlainText(MemoOf(refused));
        dialogs.messages.clear();
        dialogs.titles.clear();
        dialogs.ThenMessage();
        Click(form.ButtonOK);
        EXPECT_TRUE(form.isVisible()) << "a refused memo keeps the dialog open";
        EXPECT_EQ(form.Memo1->toPlainText(), MemoOf(refused)) << "and what was entered";
        EXPECT_EQ(form.ByteCount, 0u);
        EXPECT_EQ(dialogs.messages, (std::vector<std::string>{"Too many bytes are entered..."}));
        EXPECT_EQ(dialogs.titles, (std::vector<std::string>{"Error"}));
    }
    TFormSsi form(nullptr);
    form.show();
    form.Memo1->setPlainText(MemoOf(4094));
    Click(form.ButtonOK);
    EXPECT_EQ(form.result(), 1);
    EXPECT_EQ(form.ByteCount, 4094u);
}

TEST_F(SsiDialogTest, FilesLoadSixteenBytesALineAndSaveAgainAlike)
{
    struct Case {
        size_t bytes;
        int lines;
        const char* lastLine;
    };
    const Case cases[] = {{17, 2, "D0,"}, {4094, 256, nullptr}, {0, 0, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        const Bytes file = Counting(c.bytes);
        writeFile(data / "in.ssi", file);
        TFormSsi form(nullptr);
        form.show();
        form.Memo1->setPlainText("FF,");
        dialogs.ThenOpen(Path("in.ssi"));
        Click(form.ButtonLoad);
        const QStringList lines = Lines(form);
        EXPECT_EQ(lines.size(), c.lines);
        if (c.lastLine)
            EXPECT_EQ(lines.back(), c.lastLine);
        if (c.bytes == 0)
            continue;  // nothing to save
        EXPECT_EQ(lines.front().size(), 48);
        fs::remove(data / "out.ssi");
        dialogs.ThenSave(Path("out.ssi"));
        Click(form.ButtonSave);
        EXPECT_EQ(readFile(data / "out.ssi"), file);
    }
    ASSERT_EQ(dialogs.saveRequests.size(), 2u);
    EXPECT_EQ(dialogs.saveRequests[0].Filters, QStringList{"Sequencer specific information (*.ssi *.SSI)"});
}

TEST_F(SsiDialogTest, AFileAnEventCannotHoldIsRefusedAsItLoads)
{
    // 4,095 and 4,096 bytes fit the reader's buffer but not an event's data
    // block: refused at once, nothing of them in the memo.
    for (size_t bytes : {size_t(4095), size_t(4096)}) {
        SCOPED_TRACE(bytes);
        writeFile(data / "big.ssi", Counting(bytes));
        TFormSsi form(nullptr);
        form.show();
        form.Memo1->setPlainText("01,");
        dialogs.messages.clear();
        dialogs.ThenOpen(Path("big.ssi"));
        dialogs.ThenMessage();
        Click(form.ButtonLoad);
        EXPECT_TRUE(form.Memo1->toPlainText().isEmpty());
        EXPECT_EQ(dialogs.messages, (std::vector<std::string>{"Too many bytes are entered..."}));
    }
}

TEST_F(SsiDialogTest, TooLongAFileIsReportedAndLeavesTheMemoEmpty)
{
    writeFile(data / "long.ssi", Counting(4097));
    TFormSsi form(nullptr);
    form.show();
    form.Memo1->setPlainText("01,");
    dialogs.ThenOpen(Path("long.ssi"));
    dialogs.ThenMessage();
    Click(form.ButtonLoad);
    EXPECT_TRUE(form.Memo1->toPlainText().isEmpty());
    EXPECT_EQ(dialogs.messages, (std::vector<std::string>{"Unable to read from file...\n" + Path("long.ssi")}));

    form.Memo1->setPlainText("01,");
    dialogs.ThenOpen("");  // cancelled: the memo stays
    Click(form.ButtonLoad);
    EXPECT_EQ(form.Memo1->toPlainText(), "01,");
}

TEST_F(SsiDialogTest, AnEmptyMemoWritesNoFile)
{
    TFormSsi form(nullptr);
    form.show();
    form.Memo1->setPlainText(" \n ");
    Click(form.ButtonSave);  // no save dialog is asked for
    EXPECT_TRUE(dialogs.saveRequests.empty());
}

TEST_F(SsiDialogTest, ASaveIntoAReadOnlyFolderReportsItAndKeepsTheOldFile)
{
    TReadOnlyFile locked(data / "locked", "d.ssi", {0x01, 0x02});
    TFormSsi form(nullptr);
    form.show();
    form.Memo1->setPlainText("03,04,05,");
    dialogs.ThenSave(locked.path.string());
    dialogs.ThenMessage();
    Click(form.ButtonSave);
    EXPECT_EQ(readFile(locked.path), (Bytes{0x01, 0x02}));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].rfind("Unable to save...\n" + locked.path.string(), 0), 0u) << dialogs.messages[0];
    EXPECT_EQ(locked.FileCount(), 1) << "no temporary file left behind";
}

TEST_F(SsiDialogTest, TheEventsDataPresetsTheMemoAndTheCaption)
{
    const Bytes bytes = Counting(20);
    TFormSsi form(nullptr);
    form.PresetData(bytes.data(), bytes.size());
    EXPECT_EQ(form.windowTitle(), "Sequencer specific information (20 Bytes)");
    const QStringList lines = Lines(form);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[1], "D0,DD,EA,F7,");
    form.AddHexLine(bytes.data(), 1);
    EXPECT_EQ(Lines(form).back(), "00,");
}
