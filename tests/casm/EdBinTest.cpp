// The byte editor of one table row: its grid in decimal and hexadecimal,
// the record length, ".ctab" text files with their load options, and the
// table editor's command that opens it.
#include "BrevantoWindowFixture.h"

#include "casm/UFEdBin.h"
#include "casm/UFLoadOptions.h"
#include "model/ChunkIO.h"
#include "ui/RadioGroup.h"

#include <QCheckBox>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTableWidget>

#include <cstring>
#include <filesystem>
#include <optional>

using namespace casmtest;

namespace {

CTAB Record(int length)
{
    CTAB row;
    InitCtabRecord(row);
    row.Bytes[ctLength] = uint8_t(length);
    row.Bytes[ctSrc] = 9;
    row.SetName("Bass");
    row.Bytes[ctDst] = 10;
    for (int byte = 27; byte < length; ++byte)
        row.Bytes[byte] = uint8_t(byte);
    row.SetSection("Main A");
    return row;
}

class EdBinTest : public BrevantoWindowTest {
protected:
    std::unique_ptr<TFormEdBin> Editor(const CTAB& row)
    {
        auto editor = std::make_unique<TFormEdBin>(nullptr);
        editor->Row = row;
        editor->FillGrid();
        return editor;
    }

    static QString Label(TFormEdBin& e, int row) { return e.StringGrid1->item(row, 0)->text(); }
    static QString Value(TFormEdBin& e, int row) { return e.StringGrid1->item(row, 1)->text(); }
    static void Type(TFormEdBin& e, int row, const QString& text) { e.StringGrid1->item(row, 1)->setText(text); }

    std::string ReadText(const std::string& path)
    {
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(ReadFileBytes(path, bytes));
        return std::string(bytes.begin(), bytes.end());
    }
    void WriteText(const std::string& path, const std::string& text)
    {
        ASSERT_TRUE(WriteFileBytesReplacing(path, reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    }

    // Opens the ".ctab" file with the load options as the settings hold them.
    void Load(TFormEdBin& e, const std::string& path, const std::function<void(TFormLoadOptions&)>& untick = {})
    {
        dialogs.fileNames = {path};
        dialogs.Then([untick](QDialog& d) {
            auto& options = static_cast<TFormLoadOptions&>(d);
            EXPECT_EQ(FormLoadOptions, &options);
            if (untick)
                untick(options);
            QTest::mouseClick(options.ButtonLoadOk, Qt::LeftButton);
            return options.result();
        });
        e.mOpen->trigger();
    }
};

const char* const kGolden27 =
    "[Ctab]\r\nLen=27\r\nTrack=9\r\nName=Bass    \r\nMidiChan=10\r\nReadOnly=0\r\nNoteMute1=15\r\nNoteMute0=255\r\n"
    "ChordMute4=3\r\nChordMute3=255\r\nChordMute2=255\r\nChordMute1=255\r\nChordMute0=255\r\nChordRoot=0\r\n"
    "ChordType=2\r\nNTR=0\r\nNTT=2\r\nHighestKey=7\r\nLowLimit=0\r\nHighLimit=127\r\nRTR=1\r\nSpecialFeatures=0\r\n";

}  // namespace

TEST_F(EdBinTest, GridShowsTheFieldsInDecimalOrHex)
{
    CTAB row = Record(31);
    row.Bytes[26] = 1;
    auto e = Editor(row);
    ASSERT_EQ(e->StringGrid1->rowCount(), 25);
    EXPECT_EQ(Label(*e, 0), "Field");
    EXPECT_EQ(Label(*e, 5), "NMute1");
    EXPECT_EQ(Label(*e, 11), "CMute0");
    EXPECT_EQ(Label(*e, 20), "Special features");
    EXPECT_EQ((QStringList{Label(*e, 21), Label(*e, 22), Label(*e, 23), Label(*e, 24)}),
              (QStringList{"unkn27", "unkn28", "Instrument", "Volume"}));
    EXPECT_EQ(Value(*e, 1), "009");
    EXPECT_EQ(Value(*e, 2), "Bass    ");
    EXPECT_EQ(Value(*e, 18), "127");
    EXPECT_EQ(e->StatusBar1->currentMessage(), "Ctab length: 31");
    e->RadioGroupFormat->Button(1)->click();
    EXPECT_EQ(Value(*e, 18), "7F");
    EXPECT_EQ(Value(*e, 24), "1E");
    e->Row.Bytes[26] = 2;
    e->FillGrid();
    EXPECT_EQ(Label(*e, 23), "unkn29");
}

TEST_F(EdBinTest, TypedValuesAreBytesOfTheFormatShown)
{
    struct Case {
        int format;
        const char* typed;
        int stored;
    } cases[] = {{0, "127", 127}, {0, " 005", 5}, {1, "", 0}, {1, "ff", 255}, {1, "7F", 127}, {0, "", 0}};
    for (const Case& c : cases) {
        auto e = Editor(Record(27));
        e->RadioGroupFormat->Button(c.format)->click();
        Type(*e, 15, c.typed);  // NTT
        EXPECT_TRUE(e->ReadGrid());
        EXPECT_EQ(e->Row.Bytes[ctNtt], c.stored) << c.typed;
        EXPECT_EQ(e->ParseValue(c.typed), std::optional<uint8_t>(c.stored)) << c.typed;
    }
    // Names: padded, cut, one Windows-1252 byte a character ("?" for one
    // without); an untouched name keeps its bytes.
    CTAB odd = Record(27);
    odd.Bytes[ctName + 2] = 0x85;
    auto e = Editor(odd);
    e->ReadGrid();
    EXPECT_EQ(e->Row.Bytes[ctName + 2], 0x85);
    for (auto [typed, stored] : std::vector<std::pair<QString, std::string>>{
             {"ab", "ab      "}, {"abcdefghij", "abcdefgh"}, {QString("x") + QChar(0xE9) + "y", "x\xE9y     "},
             {QString("x") + QChar(0x20AC) + QChar(0x0142), "x\x80?     "}}) {
        Type(*e, 2, typed);
        e->ReadGrid();
        EXPECT_EQ(e->Row.Name(), stored) << typed.toStdString();
    }
}

// A cell that is no byte of the format shown would store another byte ("300"
// as 44, "-1" as 255, "1G" as 16, a letter as 0): OK, the format switch, the
// size command and Save as name the field and the text, store nothing, and
// OK keeps the dialog open.
TEST_F(EdBinTest, ACellThatIsNoByteIsNamedAndNothingIsStored)
{
    struct Case {
        int format;
        int row;
        const char* typed;
        const char* message;
    } cases[] = {
        {0, 15, "300", "NTT: \"300\" is not a number from 0 to 255."},
        {0, 18, "-1", "H.L.: \"-1\" is not a number from 0 to 255."},
        {0, 1, "abc", "Src: \"abc\" is not a number."},
        {0, 4, "12x", "ReadOnly: \"12x\" is not a number."},
        {1, 15, "1G", "NTT: \"1G\" is not a hex number."},
        {1, 21, "1FF", "unkn27: \"1FF\" is not a hex number from 00 to FF."},
    };
    const std::string path = (temp / "refused.ctab").string();
    for (const Case& c : cases) {
        const CTAB before = Record(31);
        TFormEdBin e(nullptr);
        e.Row = before;
        e.show();
        e.RadioGroupFormat->Button(c.format)->click();
        Type(e, 3, c.format == 1 ? "05" : "005");  // Dst, a good cell before the bad one
        Type(e, c.row, c.typed);
        std::vector<std::string> messages;
        auto message = [&messages](QDialog& d) {
            const auto* box = qobject_cast<QMessageBox*>(&d);
            messages.push_back(box ? box->text().toStdString() : "(" + d.objectName().toStdString() + ")");
            return 1;
        };
        // OK
        dialogs.Then(message);
        QTest::mouseClick(e.ButtonOK, Qt::LeftButton);
        EXPECT_TRUE(e.isVisible()) << c.typed;
        // the other format
        dialogs.Then(message);
        e.RadioGroupFormat->Button(1 - c.format)->click();
        EXPECT_EQ(e.RadioGroupFormat->ItemIndex(), c.format) << c.typed;
        EXPECT_EQ(Value(e, c.row), c.typed);
        // the size, which would ask next
        dialogs.Then(message);
        e.mCtabSize->trigger();
        // Save as
        dialogs.fileNames = {path};
        dialogs.Then(message);
        e.mSaveas->trigger();
        EXPECT_FALSE(std::filesystem::exists(path)) << c.typed;
        EXPECT_EQ(messages, std::vector<std::string>(4, c.message)) << c.typed;
        EXPECT_TRUE(dialogs.answers.empty()) << c.typed;
        dialogs.answers.clear();
        EXPECT_EQ(0, std::memcmp(e.Row.Bytes, before.Bytes, kCtabRowSize)) << c.typed;

        // Mended, OK takes the grid.
        Type(e, c.row, c.format == 1 ? "7F" : "127");
        QTest::mouseClick(e.ButtonOK, Qt::LeftButton);
        EXPECT_EQ(e.result(), int(mrOk)) << c.typed;
        EXPECT_EQ(e.Row.Bytes[c.row == 1 ? 0 : c.row + 6], 127) << c.typed;
        EXPECT_EQ(e.Row.Bytes[ctDst], 5) << c.typed;
    }
}

TEST_F(EdBinTest, SizeChangeHidesAndShowsTheBytesAgain)
{
    auto e = Editor(Record(31));
    auto answer = [](const char* size) {
        return [size](QDialog& d) {
            auto& input = static_cast<QInputDialog&>(d);
            EXPECT_EQ(input.windowTitle(), "Ctab");
            EXPECT_EQ(input.labelText(), "Enter Ctab size (27...35)");
            input.setTextValue(size);
            return 1;
        };
    };
    dialogs.Then(answer("27"));
    e->mCtabSize->trigger();
    EXPECT_EQ(e->StringGrid1->rowCount(), 21);
    EXPECT_EQ(e->Row.Length(), 27);
    dialogs.Then(answer("40"));
    e->mCtabSize->trigger();
    EXPECT_EQ(e->Row.Length(), 27);
    dialogs.Then(answer("31"));
    e->mCtabSize->trigger();
    EXPECT_EQ(Value(*e, 24), "030");

    // A size that is no number would read as its leading digits ("29x" as
    // 29): named, the length stays.
    for (const char* typed : {"29x", "1G", "3 0"}) {
        std::string text;
        dialogs.Then(answer(typed));
        dialogs.Then([&text](QDialog& d) {
            const auto* box = qobject_cast<QMessageBox*>(&d);
            text = box ? box->text().toStdString() : "(" + d.objectName().toStdString() + ")";
            return 1;
        });
        e->mCtabSize->trigger();
        EXPECT_TRUE(dialogs.answers.empty()) << typed;
        dialogs.answers.clear();
        EXPECT_EQ(text, std::string("Ctab size: \"") + typed + "\" is not a number.");
        EXPECT_EQ(e->Row.Length(), 31) << typed;
        EXPECT_EQ(e->StringGrid1->rowCount(), 25) << typed;
    }
}

TEST_F(EdBinTest, CtabTextFilesAreGoldenAndReplacedWhole)
{
    auto e = Editor(Record(27));
    const std::string path = (temp / "one.ctab").string();
    WriteText(path, "[Ctab]\r\nOld=1\r\n[Other]\r\nKey=2\r\n");
    dialogs.fileNames = {(temp / "one").string()};
    e->mSaveas->trigger();
    EXPECT_EQ(ReadText(path), kGolden27);
    EXPECT_FALSE(dialogs.requests.back().AskOverwrite);

    auto longer = Editor(Record(35));
    dialogs.fileNames = {path};
    longer->mSaveas->trigger();
    std::string expected = kGolden27;
    expected.replace(expected.find("Len=27"), 6, "Len=35");
    for (int byte = 27; byte <= 34; ++byte)
        expected += "unkn" + std::to_string(byte) + "=" + std::to_string(byte) + "\r\n";
    EXPECT_EQ(ReadText(path), expected);
}

TEST_F(EdBinTest, LoadTakesTheChosenFieldsAndClampsTheLength)
{
    const std::string path = (temp / "in.ctab").string();
    WriteText(path, "[Ctab]\r\nLen=40\r\nTrack=3\r\nName=Strings\r\nunkn27=7\r\nunkn34=200\r\n");
    auto e = Editor(Record(27));
    Load(*e, path);
    EXPECT_EQ(e->Row.Length(), 35);
    EXPECT_EQ(e->StringGrid1->rowCount(), 29);
    EXPECT_EQ(e->Row.Bytes[ctSrc], 3);
    EXPECT_EQ(e->Row.Name(), "Strings ");
    EXPECT_EQ(e->Row.Bytes[27], 7);
    EXPECT_EQ(e->Row.Bytes[34], 200);
    EXPECT_EQ(e->Row.Bytes[ctDst], 10);  // no key: kept

    WriteText(path, "[Ctab]\r\nLen=10\r\nTrack=4\r\n");
    Load(*e, path);
    EXPECT_EQ(e->Row.Length(), 27);

    // With "SF" off the length and the special bytes stay; the choice is kept.
    WriteText(path, "[Ctab]\r\nLen=31\r\nSpecialFeatures=5\r\nTrack=6\r\n");
    Load(*e, path, [](TFormLoadOptions& o) { o.CheckBoxSF->setChecked(false); });
    EXPECT_EQ(e->Row.Length(), 27);
    EXPECT_EQ(e->Row.Bytes[26], 0);
    EXPECT_EQ(e->Row.Bytes[ctSrc], 6);
    EXPECT_FALSE(settings->ReadBool("CtabLoad", "SF", true));
    EXPECT_TRUE(settings->ReadBool("CtabLoad", "Track", false));
    TFormLoadOptions again(nullptr);
    EXPECT_FALSE(again.CheckBoxSF->isChecked());
    EXPECT_TRUE(again.CheckBoxRTR->isChecked());
}

// A ".ctab" value that is no byte would be loaded as another ("Track=264" as
// 8, "HighLimit=-1" as 255, a word as 0): the open loads nothing and names
// the key, its value and the file.
TEST_F(EdBinTest, AValueThatIsNoByteLoadsNothing)
{
    const std::string path = (temp / "bad.ctab").string();
    struct Case {
        const char* line;
        const char* named;
    } cases[] = {{"Len=31\r\nTrack=264", "Track: \"264\" is not a number from 0 to 255."},
                 {"Len=31\r\nHighLimit=-1", "HighLimit: \"-1\" is not a number from 0 to 255."},
                 {"Len=31\r\nNTT=two", "NTT: \"two\" is not a number."},
                 {"Len=283", "Len: \"283\" is not a number from 0 to 255."}};
    for (const Case& c : cases) {
        WriteText(path, std::string("[Ctab]\r\nMidiChan=3\r\n") + c.line + "\r\n");
        auto e = Editor(Record(27));
        const CTAB before = e->Row;
        std::string text;
        dialogs.fileNames = {path};
        dialogs.Then([](QDialog& d) {
            QTest::mouseClick(static_cast<TFormLoadOptions&>(d).ButtonLoadOk, Qt::LeftButton);
            return d.result();
        });
        dialogs.Then([&text](QDialog& d) {
            const auto* box = qobject_cast<QMessageBox*>(&d);
            text = box ? box->text().toStdString() : "(" + d.objectName().toStdString() + ")";
            return 1;
        });
        e->mOpen->trigger();
        EXPECT_TRUE(dialogs.answers.empty()) << c.line;
        dialogs.answers.clear();
        EXPECT_EQ(text, std::string("Nothing was loaded. ") + c.named + "\n" + path);
        EXPECT_EQ(0, std::memcmp(e->Row.Bytes, before.Bytes, kCtabRowSize)) << c.line;
        EXPECT_EQ(e->StringGrid1->rowCount(), 21) << c.line;
        EXPECT_EQ(Value(*e, 3), e->FormatValue(10)) << c.line;
    }
}

TEST_F(EdBinTest, ARowFileIsNoCtabTextFile)
{
    const std::string path = (temp / "row.Ctab").string();
    CTAB row = Record(27);
    ASSERT_TRUE(WriteFileBytesReplacing(path, row.Bytes, kCtabRowSize));
    auto e = Editor(Record(31));
    dialogs.fileNames = {path};
    std::string title;
    dialogs.Then([&](QDialog& d) {
        title = d.windowTitle().toStdString();
        return 1;
    });
    e->mOpen->trigger();
    EXPECT_EQ(title, "Error");
    EXPECT_EQ(e->Row.Length(), 31);
}

TEST_F(EdBinTest, TableEditorTakesTheEditedRowOnlyWhenItChanged)
{
    TFormBrevanto& w = Open(EightRowCasm());
    w.SetCurrentGridRow(2);
    auto ok = [](const std::function<void(TFormEdBin&)>& edit) {
        return [edit](QDialog& d) {
            auto& e = static_cast<TFormEdBin&>(d);
            EXPECT_EQ(FormEdBin, &e);
            e.FillGrid();
            edit(e);
            QTest::mouseClick(e.ButtonOK, Qt::LeftButton);
            return e.result();
        };
    };
    dialogs.Then(ok([](TFormEdBin&) {}));
    QTest::keyClick(w.StringGrid1, Qt::Key_Return);
    EXPECT_FALSE(w.CtabRows[1]->Modified());
    EXPECT_FALSE(w.mUndo->isEnabled());

    dialogs.Then(ok([](TFormEdBin& e) { Type(e, 15, "003"); }));
    w.findChild<QAction*>("mBinary")->trigger();
    EXPECT_EQ(w.CtabRows[1]->Bytes[ctNtt], 3);
    EXPECT_TRUE(w.CtabRows[1]->Modified());
    EXPECT_TRUE(w.mUndo->isEnabled());
    EXPECT_EQ(w.ComboNtt->currentIndex(), 3);

    // A longer record alone is a change too.
    dialogs.Then(ok([](TFormEdBin& e) {
        e.Row.Bytes[ctLength] = 31;
        e.FillGrid();
    }));
    w.findChild<QAction*>("mBinaryEdit")->trigger();
    EXPECT_EQ(w.CtabRows[1]->Length(), 31);
    EXPECT_EQ(w.CellText(TFormBrevanto::ColN, 2), "2*");

    // Cancel leaves the row.
    dialogs.Then([](QDialog& d) {
        auto& e = static_cast<TFormEdBin&>(d);
        Type(e, 15, "005");
        QTest::mouseClick(e.ButtonCancel, Qt::LeftButton);
        return e.result();
    });
    w.findChild<QAction*>("mBinary")->trigger();
    EXPECT_EQ(w.CtabRows[1]->Bytes[ctNtt], 3);
}

TEST_F(EdBinTest, AFailedSaveIsReported)
{
    auto e = Editor(Record(27));
    dialogs.fileNames = {(temp / "missing" / "x.ctab").string()};
    std::string text, title;
    dialogs.Then([&](QDialog& d) {
        text = static_cast<QMessageBox&>(d).text().toStdString();
        title = d.windowTitle().toStdString();
        return 1;
    });
    e->mSaveas->trigger();
    EXPECT_EQ(title, "Error");
    EXPECT_NE(text.find("x.ctab"), std::string::npos);
}
