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

TEST_F(EdBinTest, TypedValuesKeepTheirLowEightBits)
{
    struct Case {
        int format;
        const char* typed;
        int stored;
    } cases[] = {{0, "300", 44}, {0, "-1", 255}, {0, "abc", 0}, {1, "1G", 16}, {1, "", 0}, {1, "ff", 255}};
    for (const Case& c : cases) {
        auto e = Editor(Record(27));
        e->RadioGroupFormat->Button(c.format)->click();
        Type(*e, 15, c.typed);  // NTT
        e->ReadGrid();
        EXPECT_EQ(e->Row.Bytes[ctNtt], c.stored) << c.typed;
        EXPECT_EQ(e->ParseValue(c.typed) & 0xFF, c.stored) << c.typed;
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
    WriteText(path, "[Ctab]\r\nLen=40\r\nTrack=3\r\nName=Strings\r\nunkn27=7\r\nunkn34=300\r\n");
    auto e = Editor(Record(27));
    Load(*e, path);
    EXPECT_EQ(e->Row.Length(), 35);
    EXPECT_EQ(e->StringGrid1->rowCount(), 29);
    EXPECT_EQ(e->Row.Bytes[ctSrc], 3);
    EXPECT_EQ(e->Row.Name(), "Strings ");
    EXPECT_EQ(e->Row.Bytes[27], 7);
    EXPECT_EQ(e->Row.Bytes[34], 44);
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
