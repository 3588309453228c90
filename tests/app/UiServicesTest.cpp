// The shared window services: bounds, columns and fonts in the settings,
// the gradient, the clipboard, the skin colours, the keyboard and the opener.
#include "AppTestSupport.h"

#include "app/StyleAssociation.h"
#include "services/FastIni.h"
#include "services/Func.h"
#include "ui/AlphaColors.h"
#include "ui/FormPersist.h"
#include "ui/Keyboard.h"
#include "ui/UiFunc.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QTableWidget>
#include <QWidget>

namespace {

class SettingsTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        DataFolder = temp.folderText();
        OpenSettings("Brevanto.ini");
    }
};

}  // namespace

TEST_F(SettingsTest, FormBoundsAreRestoredOnlyFromASectionWithLeft)
{
    QWidget window;
    window.setObjectName("FormTest");
    window.setGeometry(10, 20, 300, 200);
    LoadFormPos(window);
    EXPECT_EQ(window.geometry(), QRect(10, 20, 300, 200));

    SettingsIni->WriteInteger("FormTest", "Top", 99);
    LoadFormPos(window);
    EXPECT_EQ(window.geometry(), QRect(10, 20, 300, 200)) << "no Left: nothing moves";

    SettingsIni->DeleteKey("FormTest", "Top");
    SettingsIni->WriteInteger("FormTest", "Left", 55);
    LoadFormPos(window);
    EXPECT_EQ(window.geometry(), QRect(55, 20, 300, 200)) << "only the left edge moves";

    window.setGeometry(1, 2, 330, 220);
    SaveFormPos(window);
    QWidget other;
    other.setObjectName("FormTest");
    LoadFormPos(other);
    EXPECT_EQ(other.geometry(), QRect(1, 2, 330, 220));
}

TEST_F(SettingsTest, GridColumnsUseTheGridsNameAndOneBasedNumbers)
{
    QTableWidget grid(1, 3);
    grid.setObjectName("StringGrid1");
    grid.setColumnWidth(0, 30);
    grid.setColumnWidth(1, 40);
    grid.setColumnWidth(2, 50);
    SaveGridColumns(*SettingsIni, "FormX", grid);
    EXPECT_EQ(SettingsIni->ReadInteger("FormX", "StringGrid1_col1", 0), 30);
    EXPECT_EQ(SettingsIni->ReadInteger("FormX", "StringGrid1_col3", 0), 50);

    QTableWidget copy(1, 3);
    copy.setObjectName("StringGrid1");
    copy.setColumnWidth(2, 41);
    LoadGridColumns(*SettingsIni, "Missing", copy);
    EXPECT_EQ(copy.columnWidth(2), 41);
    SettingsIni->DeleteKey("FormX", "StringGrid1_col2");
    copy.setColumnWidth(1, 66);
    LoadGridColumns(*SettingsIni, "FormX", copy);
    EXPECT_EQ(copy.columnWidth(0), 30);
    EXPECT_EQ(copy.columnWidth(1), 66) << "a missing key keeps the current width";
    EXPECT_EQ(copy.columnWidth(2), 50);
}

// Every window's stored column widths go through one reader: a width wider
// than the screen keeps the column's own width, as a missing one does.
TEST_F(SettingsTest, ColumnWidthsWiderThanTheScreenKeepTheColumnsOwnWidth)
{
    const int screen = QGuiApplication::primaryScreen()->availableGeometry().width();
    SettingsIni->WriteInteger("FormX", "StringGrid1_col1", 32767);
    SettingsIni->WriteInteger("FormX", "StringGrid1_col2", screen + 1);
    SettingsIni->WriteInteger("FormX", "StringGrid1_col3", screen);
    QTableWidget grid(1, 3);
    grid.setObjectName("StringGrid1");
    for (int column = 0; column < 3; ++column)
        grid.setColumnWidth(column, 40 + column);
    LoadGridColumns(*SettingsIni, "FormX", grid);
    EXPECT_EQ(grid.columnWidth(0), 40);
    EXPECT_EQ(grid.columnWidth(1), 41);
    EXPECT_EQ(grid.columnWidth(2), screen);
    EXPECT_EQ(ReadStoredWidth(*SettingsIni, "FormX", "StringGrid1_col1", 7), 7);
    EXPECT_EQ(ReadStoredWidth(*SettingsIni, "FormX", "StringGrid1_col3", 7), screen);
}

TEST_F(SettingsTest, FontDefaultsAndRoundTrip)
{
    QFont font("Courier", 14);
    font.setBold(true);
    QColor color(10, 20, 30);
    LoadFont(font, color, "Empty", 11);
    EXPECT_EQ(font.family(), "Arial");
    EXPECT_EQ(font.pointSize(), 11);
    EXPECT_FALSE(font.bold());
    EXPECT_FALSE(font.italic());
    EXPECT_EQ(color, QColor(10, 20, 30));

    font.setItalic(true);
    SaveFont(font, QColor(0xFF, 0, 0), "Fonts");
    EXPECT_EQ(SettingsIni->ReadInteger("Fonts", "FontColor", 0), 0x0000FF) << "Windows colour numbers";
    QFont back;
    QColor backColor;
    LoadFont(back, backColor, "Fonts", 9);
    EXPECT_EQ(back.family(), "Arial");
    EXPECT_EQ(back.pointSize(), 11);
    EXPECT_TRUE(back.italic());
    EXPECT_EQ(backColor, QColor(0xFF, 0, 0));
}

TEST(UiServices, GradientDropsThreePerLineDownToBlack)
{
    QImage image(4, 100, QImage::Format_RGB32);
    image.fill(Qt::red);
    {
        QPainter painter(&image);
        DrawGradient(painter, QRect(0, 0, 4, 100), QColor(255, 255, 255));
    }
    EXPECT_EQ(QColor(image.pixel(2, 0)), QColor(255, 255, 255));
    EXPECT_EQ(QColor(image.pixel(2, 1)), QColor(252, 252, 252));
    EXPECT_EQ(QColor(image.pixel(0, 84)), QColor(3, 3, 3));
    for (int line = 85; line < 100; ++line)
        EXPECT_EQ(QColor(image.pixel(3, line)), QColor(0, 0, 0)) << line;
}

TEST(UiServices, ClipboardTakesEvenAnEmptyText)
{
    EXPECT_TRUE(CopyTextToClipboard("Main A"));
    EXPECT_EQ(QApplication::clipboard()->text(), "Main A");
    EXPECT_TRUE(CopyTextToClipboard(""));
}

TEST(UiServices, ColoursFollowTheSkin)
{
    SystemPalette();
    TSkinManager skin;
    SetSkinManager(&skin);
    skin.SetActive(false);
    EXPECT_FALSE(IsSkinActive());
    EXPECT_EQ(GetCellColor(true), SystemPalette().color(QPalette::Highlight));
    EXPECT_EQ(GetCellFontColor(false), SystemPalette().color(QPalette::WindowText));
    EXPECT_EQ(GetFormColor(), SystemPalette().color(QPalette::Button));

    skin.SetActive(true);
    EXPECT_TRUE(IsSkinActive());
    EXPECT_EQ(GetCellColor(true), skin.PaletteColor(pcSelectionBG_Focused));
    EXPECT_EQ(GetCellColor(false), skin.PaletteColor(pcEditBG));
    EXPECT_EQ(GetPanelColor(), skin.PaletteColor(pcEditBG));
    EXPECT_EQ(GetShadowColor(), skin.PaletteColor(pcBorder));
    EXPECT_EQ(QApplication::palette().color(QPalette::Highlight), skin.PaletteColor(pcSelectionBG_Focused));
    skin.SetActive(false);
    EXPECT_EQ(QApplication::palette().color(QPalette::Highlight), SystemPalette().color(QPalette::Highlight));
    SetSkinManager(nullptr);

    EXPECT_EQ(ColorToWin(QColor(0x12, 0x34, 0x56)), 0x563412);
    EXPECT_EQ(WinToColor(0x563412), QColor(0x12, 0x34, 0x56));
}

TEST(UiServices, ModifierKeysComeFromTheQuery)
{
    SetModifierQuery([] { return Qt::KeyboardModifiers(Qt::ControlModifier); });
    EXPECT_TRUE(IsCtrlDown());
    EXPECT_FALSE(IsAltDown());
    SetModifierQuery([] { return Qt::KeyboardModifiers(Qt::AltModifier | Qt::ShiftModifier); });
    EXPECT_FALSE(IsCtrlDown());
    EXPECT_TRUE(IsAltDown());
    SetModifierQuery({});
}

TEST(UiServices, OpeningAFileWithoutAProgramForItsTypeAnswersFalse)
{
    TRecordingOpener opener;
    opener.answer = false;
    EXPECT_FALSE(OpenWithAssociatedProgram(nullptr, "/tmp/a.sty"));
    ASSERT_EQ(opener.urls.size(), 1u);
    EXPECT_EQ(opener.urls[0], QUrl::fromLocalFile("/tmp/a.sty"));
}

TEST(UiServices, OwnerFormIsTheFirstWindowUpTheChain)
{
    QWidget window;
    auto* panel = new QWidget(&window);
    auto* button = new QWidget(panel);
    EXPECT_EQ(FindOwnerForm(button), &window);
    EXPECT_EQ(FindOwnerForm(&window), &window);
    EXPECT_EQ(FindOwnerForm(nullptr), nullptr);
}

TEST_F(AppTest, StyleAssociationSavesTheIconAndRefreshesTheMimeCache)
{
    class Recorder : public TOpener {
    public:
        Recorder() { SetOpener(this); }
        ~Recorder() override { SetOpener(nullptr); }
        bool StartProgram(const QString& program, const QStringList& arguments, bool, int*,
                          const QString&) override
        {
            started.push_back(program + " " + arguments.join(' '));
            return true;
        }
        std::vector<QString> started;
    } recorder;
    std::string xdg = (temp / "share").string();
    setenv("XDG_DATA_HOME", xdg.c_str(), 1);
    DataFolder = temp.folderText();

    EXPECT_TRUE(AssociateStyleExtension(".sty"));
    unsetenv("XDG_DATA_HOME");
    QImage icon(QString::fromStdString(AssociationIconPath()));
    EXPECT_EQ(icon.size(), QSize(128, 128));
    std::string entry = testpaths::readText(temp / "share" / "applications" / "brevanto.desktop");
    EXPECT_NE(entry.find("Icon=" + AssociationIconPath() + "\n"), std::string::npos);
    EXPECT_NE(entry.find("Exec=\"" + AssociationProgramPath() + "\" %f"),
              std::string::npos);
    ASSERT_EQ(recorder.started.size(), 1u);
    EXPECT_EQ(recorder.started[0], QString::fromStdString("update-mime-database " + xdg + "/mime"));
}
