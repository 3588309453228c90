// The CASM hex view: the dump lines, the comparison lines, and the window's
// Open, Save as and Compare.
#include "CasmTestSupport.h"

#include "casm/CasmHexDump.h"
#include "casm/UFBinCasm.h"
#include "casm/UFCompare.h"

#include <QListWidget>
#include <filesystem>
#include <fstream>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Counting(size_t count)
{
    Bytes bytes(count);
    for (size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<uint8_t>(0x41 + i % 26);
    return bytes;
}

void WriteBytes(const std::filesystem::path& path, const Bytes& bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

Bytes ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

const std::string kBlankCells(48, ' ');
const std::string kBlankChars(16, ' ');

TEST(CasmHexDump, LinesOfShortFullAndEmptyFiles)
{
    EXPECT_EQ(CasmHexDump(Counting(20)),
              "0000 41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50   |  ABCDEFGHIJKLMNOP\r\n"
              "0010 51 52 53 54 " + std::string(36, ' ') + "  |  QRST" + std::string(12, ' ') + "\r\n");
    EXPECT_EQ(CasmHexDump(Counting(16)),
              "0000 41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50   |  ABCDEFGHIJKLMNOP\r\n"
              "0010 " + kBlankCells + "  |  " + kBlankChars + "\r\n");
    EXPECT_EQ(CasmHexDump({}), "0000 " + kBlankCells + "  |  " + kBlankChars + "\r\n");
}

TEST(CasmHexDump, CharacterColumn)
{
    struct Case { uint8_t byte; char shown; } cases[] = {
        {0x80, '\x80'}, {0x81, '^'}, {0xFF, '^'}, {0x7F, '\x7F'}, {0x1F, '.'}, {0x00, '.'}, {0x20, ' '}, {0x41, 'A'},
    };
    for (const Case& c : cases) {
        const std::string dump = CasmHexDump({c.byte});
        EXPECT_EQ(dump[5 + 48 + 5], c.shown) << int(c.byte);
    }
}

TEST(CompareBytes, SameLongerAndShorter)
{
    const Bytes shown = Counting(20);
    EXPECT_EQ(CompareBytesLines("a.csm", "/b.csm", shown, shown),
              (std::vector<std::string>{"HEXPosition  a.csm   /b.csm", std::string(35, '_'), "Compared: 20   No match:0"}));

    Bytes longer = shown;
    longer[3] = 0x00;
    longer.push_back(1);
    EXPECT_EQ(CompareBytesLines("a.csm", "/b.csm", longer, shown),
              (std::vector<std::string>{"HEXPosition  a.csm   /b.csm", "0003         00      44", "Different length...",
                                        std::string(35, '_'), "Compared: 20   No match:1"}));

    Bytes shorter(shown.begin(), shown.begin() + 10);
    shorter[9] = 0xAB;
    EXPECT_EQ(CompareBytesLines("a.csm", "/b.csm", shorter, shown),
              (std::vector<std::string>{"HEXPosition  a.csm   /b.csm", "0009         AB      4A", "Different length...",
                                        std::string(35, '_'), "Compared: 10   No match:1"}));
}

// File dialogs that also pick the file type.
class TTypedFileDialogs : public TFileScriptedDialogs {
public:
    bool SaveFile(QWidget* owner, TFileDialogRequest& request) override
    {
        request.FilterIndex = filterIndex;
        return TFileScriptedDialogs::SaveFile(owner, request);
    }
    int filterIndex = 1;
};

class TErrorRecorder : public TWindowSettings {
public:
    void ShowErrorMessage(QWidget*, const std::string& text, const std::string&) override { errors.push_back(text); }
    std::vector<std::string> errors;
};

class BinCasmWindowTest : public CasmWindowTest {
protected:
    void SetUp() override
    {
        CasmWindowTest::SetUp();
        oldDataFolder = DataFolder;
        DataFolder = temp.folderText();
        SetWindowSettings(&messages);
        casmPath = temp.path() / "#casm.csm";
        WriteBytes(casmPath, Counting(20));
        window = new TFormBinCasm(nullptr, casmPath.string());
        window->show();
    }
    void TearDown() override
    {
        delete window.data();
        while (FormCompare)
            delete FormCompare.data();
        DataFolder = oldDataFolder;
        CasmWindowTest::TearDown();
    }
    QStringList Lines() const
    {
        QStringList lines;
        for (int i = 0; i < window->ListBox1->count(); ++i)
            lines << window->ListBox1->item(i)->text();
        return lines;
    }

    std::string oldDataFolder;
    TErrorRecorder messages;
    TTypedFileDialogs dialogs;
    std::filesystem::path casmPath;
    QPointer<TFormBinCasm> window;
};

TEST_F(BinCasmWindowTest, ShowsTheDumpAndWritesItToTheDataFolder)
{
    EXPECT_EQ(window->windowTitle().toStdString(), casmPath.string());
    ASSERT_EQ(Lines().size(), 2);
    EXPECT_TRUE(Lines()[0].startsWith("0000 41 42"));
    const std::string dump = CasmHexDump(Counting(20));
    EXPECT_EQ(ReadBytes(temp.path() / "#casm.txt"), Bytes(dump.begin(), dump.end()));
}

TEST_F(BinCasmWindowTest, AFileThatCannotBeShownKeepsTheViewAndSaysSo)
{
    const QStringList before = Lines();
    dialogs.fileNames = {(temp.path() / "gone.csm").string()};
    window->mOpenClick();
    EXPECT_EQ(Lines(), before);
    EXPECT_EQ(window->windowTitle().toStdString(), casmPath.string());
    ASSERT_EQ(messages.errors.size(), 1u);
    EXPECT_NE(messages.errors[0].find("gone.csm"), std::string::npos);

    WriteBytes(temp.path() / "other.csm", Counting(3));
    dialogs.fileNames = {(temp.path() / "other.csm").string()};
    window->mOpenClick();
    EXPECT_EQ(Lines().size(), 1);
    EXPECT_EQ(window->ShownFile, (temp.path() / "other.csm").string());
}

TEST_F(BinCasmWindowTest, SaveAsWritesACopyOrTheDumpAndKeepsTheTargetOnFailure)
{
    dialogs.fileNames = {(temp.path() / "copy.csm").string()};
    window->mSaveasClick();
    EXPECT_EQ(ReadBytes(temp.path() / "copy.csm"), Counting(20));

    dialogs.filterIndex = 2;
    dialogs.fileNames = {(temp.path() / "dump.txt").string()};
    window->mSaveasClick();
    const std::string dump = CasmHexDump(Counting(20));
    EXPECT_EQ(ReadBytes(temp.path() / "dump.txt"), Bytes(dump.begin(), dump.end()));
    EXPECT_TRUE(messages.errors.empty());

    // A target that cannot be replaced (a folder, so this holds for root
    // too): reported, and what was there stays whole.
    const auto target = temp.path() / "old.csm";
    std::filesystem::create_directory(target);
    WriteBytes(target / "inside", Counting(5));
    dialogs.filterIndex = 1;
    dialogs.fileNames = {target.string()};
    window->mSaveasClick();
    EXPECT_EQ(ReadBytes(target / "inside"), Counting(5));
    EXPECT_EQ(messages.errors.size(), 1u);
}

TEST_F(BinCasmWindowTest, CompareOpensANewResultsWindowEachTime)
{
    WriteBytes(temp.path() / "longer.csm", Counting(21));
    dialogs.fileNames = {(temp.path() / "longer.csm").string(), casmPath.string()};
    window->mCompareClick();
    QPointer<TFormCompare> first = FormCompare;
    ASSERT_TRUE(first);
    ASSERT_EQ(first->ListBox1->count(), 4);
    EXPECT_EQ(first->ListBox1->item(1)->text(), "Different length...");
    EXPECT_EQ(first->ListBox1->item(3)->text(), "Compared: 20   No match:0");
    window->mCompareClick();
    ASSERT_TRUE(FormCompare);
    EXPECT_NE(FormCompare.data(), first.data());
    EXPECT_TRUE(first);
    EXPECT_EQ(FormCompare->ListBox1->item(2)->text(), "Compared: 20   No match:0");

    dialogs.fileNames = {(temp.path() / "gone.csm").string()};
    window->mCompareClick();
    EXPECT_EQ(messages.errors.size(), 1u);
}

}  // namespace
