// The main window's life: start-up with "-path", the settings it reads when
// shown and writes when closed, its column layout, its queued messages and
// dropped files.
#include "AppTestSupport.h"
#include "../model/SmfTestUtil.h"
#include "../services/XgOrderDefinitions.h"

#include "app/DemoStyle.h"
#include "app/UMain.h"
#include "services/FastIni.h"
#include "services/Func.h"
#include "services/Lang.h"
#include "services/MidiColors.h"
#include "services/Xg.h"
#include "ui/AlphaColors.h"
#include "ui/EventGridDelegate.h"
#include "ui/EventGridModel.h"
#include "ui/GridCellPainter.h"
#include "ui/Keyboard.h"
#include "ui/CasmHost.h"
#include "ui/WindowSettings.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include "ui/EventGridView.h"
#include <QTest>

#include <filesystem>
#include <memory>

using testpaths::writeText;

namespace {

// Starts a window as the program does and hands ownership to the caller; the global Main is only a
// plain copy of the pointer, so it must not outlive the returned unique_ptr. By the time this
// returns, processEvents has run the messages the show handler queued, which include applying the
// stored column widths.
std::unique_ptr<TMain> StartMain(const std::vector<std::string>& args)
{
    auto window = std::make_unique<TMain>(args);
    Main = window.get();
    window->show();
    QCoreApplication::processEvents();  // the queued messages of the show handler
    return window;
}

// One expected entry of the settings file: its section, its key and the exact text that closing
// after a first start writes for it.
struct KeyDefault {
    const char* Section;
    const char* Key;
    const char* Value;
};

}  // namespace

// A first start with no settings file: the file already exists after construction, the show
// handler reads its defaults, and close writes every key back and frees SettingsIni.
TEST_F(AppTest, FirstStartCreatesSettingsAndCloseWritesEveryKeyWithItsDefault)
{
    // Constructed but not shown yet, so only what the constructor does is checked before Main is
    // set and show() runs.
    auto window = std::make_unique<TMain>(PathArgs());
    EXPECT_EQ(DataFolder, temp.folderText());
    EXPECT_TRUE(std::filesystem::exists(IniPath())) << "the create handler opens the settings file";
    Main = window.get();
    window->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(MidiOutDevice, -1);
    EXPECT_EQ(MidiInDevice, -1);
    EXPECT_TRUE(window->pmAutosize->isChecked());
    EXPECT_EQ(window->GridFont.family(), "Arial");
    EXPECT_EQ(window->GridFont.pointSize(), 9);
    window->close();
    // close() both writes the keys and frees the settings, so the file can be read below without
    // the window holding it.
    EXPECT_EQ(SettingsIni, nullptr);

    // Keys whose defaults do not depend on the window's size or on the screen; an empty string
    // stands for a key that is written with no value.
    const KeyDefault defaults[] = {
        {"Main", "Language", ""}, {"Main", "FindIndex", "0"}, {"Main", "FindChan", "0"},
        {"Main", "SaveDialog", ""}, {"Main", "OpenDialog", ""}, {"Main", "ExportImportDir", ""},
        {"Main", "File1", ""}, {"Main", "File2", ""}, {"Main", "File3", ""}, {"Main", "File4", ""},
        {"Main", "InsFile", ""}, {"Main", "UseColor", "1"}, {"Main", "Gradient", "0"},
        {"Main", "MidiOut", "-1"}, {"Main", "MidiIn", "-1"}, {"Main", "ClearCasm", "1"},
        {"Main", "DelConfirm", "1"}, {"Main", "DelNote", "0"}, {"Main", "BrevantoAdvanced", "0"},
        {"Main", "CurColor", "255"}, {"Main", "OverWrite", "1"}, {"Main", "OpenDialogFilterIndex", "1"},
        {"Main", "SaveDialogFilterIndex", "1"}, {"Main", "ImortExporMid", "Midi part"},
        {"Main", "ImortExporCsm", "Casm part"}, {"Main", "ImortExporAdd", "Add part"},
        {"Main", "FontName", "Arial"}, {"Main", "FontSize", "9"}, {"Main", "FontBold", "0"},
        {"Main", "FontItalic", "0"}, {"Main", "FontColor", "0"}, {"Main", "AlignLeft", "1"},
        {"Main", "AutoSize", "1"}, {"Main", "FontScale", "1"}, {"Main", "StyleStruct", "0"},
        {"SETUP", "AutoUpdate", "0"}, {"SETUP", "ShowHints", "1"}, {"SETUP", "CmContrast", "0"},
        {"Skin", "SkinName", "MacOS2 (internal)"}, {"Skin", "UseSkin", "1"}, {"Skin", "SkinEffects", "0"},
        {"ChanNames", "Name0", ""}, {"ChanNames", "Name8", "RHYTM SUB"}, {"ChanNames", "Name15", "PHRASE2"},
        {"Colors", "Brush1", "15263976"}, {"Colors", "Pen1", "16711680"}, {"CasmColors", "Brush0", "16515050"},
        {"ChanColors", "Brush8", "12646398"},
    };
    TFastIniFile ini(IniPath());
    for (const KeyDefault& d : defaults) {
        // ASSERT rather than EXPECT: with the key missing, the comparison below would only fail
        // again on the "?" fallback.
        ASSERT_TRUE(ini.ValueExists(d.Section, d.Key)) << d.Section << "/" << d.Key;
        EXPECT_EQ(ini.ReadString(d.Section, d.Key, "?"), d.Value) << d.Section << "/" << d.Key;
    }
    // Keys whose defaults are the window's own: they are there, with sensible values.
    for (const char* key : {"Top", "Left", "Height", "Width", "Panel2", "Panel3", "Panel4", "Panel5", "Panel6",
                            "Panel7", "Col1", "Col2", "Col3", "Col4", "Col5", "Col6", "Col7", "Col8"})
        EXPECT_TRUE(ini.ValueExists("Main", key)) << key;
    // Panel2, Panel5 and Panel6 are read into PanelWidth(0), (3) and (4) in the tests below, so a
    // key's number is the panel index plus 2.
    EXPECT_EQ(ini.ReadInteger("Main", "Panel5", 0), window->PanelWidth(3));
    EXPECT_TRUE(ini.ValueExists("Skin", "SkinDir"));
}

// Settings changed in one session are read back by the next. The first window is closed and
// destroyed inside the block, so its close has written the file before the second window's
// constructor reads it.
TEST_F(AppTest, ChangedSettingsSurviveTheNextStart)
{
    {
        auto window = StartMain(PathArgs());
        window->resize(777, 555);
        window->FindKindCombo->setCurrentIndex(3);
        window->FindChanCombo->setCurrentIndex(16);
        window->SetPanelWidth(3, 222);
        window->pmGradient->setChecked(true);
        // MidiOutDevice is a global, not a widget, yet closing writes it like the widgets' state.
        MidiOutDevice = 2;
        window->close();
    }
    // Clears the globals the first window left behind, so whatever the second window shows can
    // only have come from the file.
    ResetMainGlobals();
    auto window = StartMain(PathArgs());
    EXPECT_EQ(window->size(), QSize(777, 555));
    EXPECT_EQ(window->FindKindCombo->currentIndex(), 3);
    EXPECT_EQ(window->FindChanCombo->currentIndex(), 16);
    EXPECT_EQ(window->PanelWidth(3), 222);
    EXPECT_TRUE(window->pmGradient->isChecked());
    // IsGradientOn() and the menu item must agree after the read.
    EXPECT_TRUE(IsGradientOn());
    EXPECT_EQ(MidiOutDevice, 2);
    window->close();
}

TEST_F(AppTest, SettingsReadRules)
{
    // Each key probes one rule of the read. Panel5=39 is just under the smallest width taken and
    // Panel6=40 exactly at it. InsFile names a file that does not exist, FindIndex=40 lies past
    // the combo's items and Name9 holds 40 characters. CasmColors and Colors each set a single
    // entry.
    writeText(temp / "Brevanto.ini",
              "[Main]\r\nPanel5=39\r\nPanel6=40\r\nInsFile=/no/such/file.ins\r\nMidiOut=99\r\nAutoSize=0\r\n"
              "Col1=50\r\nCol3=0\r\nFindIndex=40\r\n"
              "[ChanNames]\r\nName9=0123456789012345678901234567890123456789\r\n"
              "[CasmColors]\r\nBrush2=123\r\n"
              "[Colors]\r\nPen18=7\r\n");
    auto window = StartMain(PathArgs());
    // 39 is below 40, so the panel keeps its designed 190, while Panel6=40 is taken as stored.
    EXPECT_EQ(window->PanelWidth(3), 190) << "a width below 40 keeps the designed one";
    EXPECT_EQ(window->PanelWidth(4), 40);
    // A missing instrument file is dropped on reading, and the close below writes the emptied
    // value back.
    EXPECT_EQ(InsFile, "");
    EXPECT_EQ(MidiOutDevice, 99);
    EXPECT_EQ(window->FindKindCombo->currentIndex(), 0) << "an index beyond the items is not taken";
    // The 40-character name is cut to its first 31 characters: three runs of "0123456789" plus one
    // "0".
    EXPECT_EQ(ChanNames[9], "0123456789012345678901234567890");
    EXPECT_EQ(CasmColors[2], 123);
    // Entries the file lacks keep their defaults, so storing one Brush leaves its neighbours at
    // theirs.
    EXPECT_EQ(CasmColors[1], DefaultCasmColors[1]);
    // Pen18 sets only the pen of event colour 18; its brush stays the default.
    EXPECT_EQ(EventColors[18].Pen, 7u);
    EXPECT_EQ(EventColors[18].Brush, DefaultEventColors[18].Brush);
    EXPECT_FALSE(window->pmAutosize->isChecked());
    // Col1=50 is already in section 1 here because StartMain has run the queued messages.
    EXPECT_EQ(window->Header->sectionSize(1), 50) << "stored widths are applied after the show handler";
    // Col3=0 is not taken as a stored width, so section 3 gets a width of the layout's own; the
    // close writes that width back.
    int section3 = window->Header->sectionSize(3);
    EXPECT_GT(section3, 0);
    window->close();

    TFastIniFile ini(IniPath());
    EXPECT_EQ(ini.ReadString("Main", "InsFile", "?"), "");
    EXPECT_EQ(ini.ReadInteger("Main", "MidiOut", 0), 99);
    // The 0 read for Col3 is replaced by the width the section actually had when the window
    // closed.
    EXPECT_EQ(ini.ReadInteger("Main", "Col3", 0), section3);
    EXPECT_EQ(ini.ReadInteger("Main", "AutoSize", 1), 0) << "a value set before is never overwritten";
}

// Every number of the settings read outside what its setting takes (a
// damaged or hand-edited file) gives what a start without it gives.
TEST_F(AppTest, SettingsOutsideTheirRangesFallBackToTheirDefaults)
{
    // A snapshot of every value the out-of-range fixture touches. It is taken once after a plain
    // start and once after a start with the damaged file, so each field is compared with what a
    // start without that key gives.
    struct Seen {
        QRect bounds;
        int panel2, panel5, font, curColor, openType, saveType, midiOut, midiIn, rowHeight;
        QColor fontColor;
        std::array<int, 2> storedColumns;
        uint32_t brush1, pen1;
        int casmColor0, chanColor8;
    };
    const auto seen = [](const TMain& window) {
        return Seen{window.geometry(),
                    window.PanelWidth(0),
                    window.PanelWidth(3),
                    window.GridFont.pointSize(),
                    CurColor,
                    window.OpenDialogFilterIndex,
                    window.SaveDialogFilterIndex,
                    MidiOutDevice,
                    MidiInDevice,
                    window.EventGrid->rowHeight(),
                    window.GridFontColor,
                    {window.StoredColumnWidths[1], window.StoredColumnWidths[2]},
                    EventColors[1].Brush,
                    EventColors[1].Pen,
                    CasmColors[0],
                    ChanColors[8]};
    };
    // Value-initialised, then filled by the first start: bounds and row height depend on the
    // screen and the font, so they cannot be written as literals.
    Seen defaults{};
    {
        auto window = StartMain(PathArgs());
        defaults = seen(*window);
        window->close();
    }
    ResetMainGlobals();
    // overwrite_existing replaces the whole file that the first close wrote, so the second start
    // reads only the fixture's keys.
    std::filesystem::copy_file(testpaths::fixturesDir() / "damaged" / "Brevanto-out-of-range.ini", IniPath(),
                               std::filesystem::copy_options::overwrite_existing);
    auto window = StartMain(PathArgs());
    const Seen read = seen(*window);
    // Compared with the literal 9, the first-start default checked in the first test, besides the
    // row height that follows from the font.
    EXPECT_EQ(read.font, 9) << "FontSize=100000";
    EXPECT_EQ(read.rowHeight, defaults.rowHeight);
    EXPECT_EQ(read.fontColor, defaults.fontColor) << "FontColor=16777216";
    EXPECT_EQ(read.bounds, defaults.bounds) << "Top=40000, Left=-99999999999, Width=0, Height=100000";
    EXPECT_EQ(read.panel2, defaults.panel2) << "Panel2=100000";
    EXPECT_EQ(read.panel5, defaults.panel5) << "Panel5=-7";
    EXPECT_EQ(read.storedColumns, defaults.storedColumns) << "Col1=100000, Col2=-3";
    EXPECT_EQ(read.midiOut, defaults.midiOut) << "MidiOut=256";
    EXPECT_EQ(read.midiIn, defaults.midiIn) << "MidiIn=-2";
    EXPECT_EQ(read.curColor, defaults.curColor) << "CurColor=-1";
    EXPECT_EQ(read.openType, defaults.openType) << "OpenDialogFilterIndex=9";
    EXPECT_EQ(read.saveType, defaults.saveType) << "SaveDialogFilterIndex=0";
    EXPECT_EQ(read.brush1, defaults.brush1) << "Brush1=16777216";
    EXPECT_EQ(read.pen1, defaults.pen1) << "Pen1=-5";
    EXPECT_EQ(read.casmColor0, defaults.casmColor0) << "CasmColors Brush0=99999999999";
    EXPECT_EQ(read.chanColor8, defaults.chanColor8) << "ChanColors Brush8=16777216";
    window->close();
}

// A stored column or panel width wider than the screen (a damaged or
// hand-edited file) falls back to its default: a Ch. column 32,767 pixels
// wide would push the other columns off the screen. A width as wide as the
// screen is still taken.
TEST_F(AppTest, StoredWidthsWiderThanTheScreenFallBackToTheirDefaults)
{
    // The limit is the primary screen's available width, so the test adapts to the machine. With a
    // 1920-pixel screen, Col6=1921 is refused and Col7=1920 is kept.
    const int screen = QGuiApplication::primaryScreen()->availableGeometry().width();
    // AutoSize=0 keeps autosizing from replacing the widths being checked.
    writeText(temp / "Brevanto.ini", "[Main]\r\nAutoSize=0\r\n");
    int channelWidth = 0;
    int panelWidth = 0;
    {
        auto window = StartMain(PathArgs());
        // A second pass of the event loop after StartMain's, so any work queued during the first
        // pass is done before the widths are measured.
        QCoreApplication::processEvents();
        // The Ch. column's width on a start without stored widths: the value a refused Col5 must
        // fall back to.
        channelWidth = window->Header->sectionSize(5);
        panelWidth = window->PanelWidth(0);
        window->close();
    }
    ResetMainGlobals();
    writeText(temp / "Brevanto.ini", "[Main]\r\nAutoSize=0\r\nCol5=32767\r\nCol6=" + std::to_string(screen + 1) +
                                         "\r\nCol7=" + std::to_string(screen) + "\r\nPanel2=32767\r\n");
    auto window = StartMain(PathArgs());
    QCoreApplication::processEvents();
    // Guards the premise that section 5 is the Ch. column the checks below are about.
    ASSERT_EQ(window->GridModel->headerData(5, Qt::Horizontal).toString(), "Ch.");
    // A refused width is held as 0, the same as for a start with no such key.
    EXPECT_EQ(window->StoredColumnWidths[5], 0) << "Col5=32767";
    EXPECT_EQ(window->StoredColumnWidths[6], 0) << "Col6 one pixel wider than the screen";
    EXPECT_EQ(window->StoredColumnWidths[7], screen);
    EXPECT_EQ(window->Header->sectionSize(5), channelWidth);
    EXPECT_EQ(window->PanelWidth(0), panelWidth) << "Panel2=32767";
    window->close();
}

// PostApplyStoredColumns only queues the work; the widths change when the event loop runs it, and
// then the header section and the grid's column agree.
TEST_F(AppTest, StoredColumnWidthsAreAppliedAfterTheHandlerThatPostedThem)
{
    writeText(temp / "Brevanto.ini", "[Main]\r\nAutoSize=0\r\n");
    auto window = StartMain(PathArgs());
    // Set after the start, so only the posted message can bring 77 to the section.
    window->StoredColumnWidths[2] = 77;
    window->PostApplyStoredColumns();
    EXPECT_NE(window->Header->sectionSize(2), 77) << "a posted message runs later";
    QCoreApplication::processEvents();
    EXPECT_EQ(window->Header->sectionSize(2), 77);
    EXPECT_EQ(window->EventGrid->columnWidth(2), 77);
    // Applying the widths leaves the current row where the start put it.
    EXPECT_EQ(window->CurrentRow(), 0);
    window->close();
}

// With autosize on, each of sections 1 to 8 gets its percentage of the header width less 55
// pixels; the shares sum to 100 and integer division rounds down. For a header 1100 pixels wide,
// section 8 gets (1100 - 55) * 31 / 100 = 323.
TEST_F(AppTest, AutosizeGivesTheColumnsTheirSharesOfTheWidth)
{
    auto window = StartMain(PathArgs());
    ASSERT_TRUE(window->pmAutosize->isChecked());
    window->resize(1155, 600);
    QCoreApplication::processEvents();
    int w = window->Header->width();
    // Index 0 is padding, so percent[i] lines up with section i.
    const int percent[] = {0, 4, 4, 7, 10, 4, 20, 20, 31};
    for (int i = 1; i <= 8; ++i)
        EXPECT_EQ(window->Header->sectionSize(i), (w - 55) * percent[i] / 100) << "section " << i;
    // The grid's own column follows the header section it is sized from.
    EXPECT_EQ(window->EventGrid->columnWidth(6), window->Header->sectionSize(6));

    // trigger() emits triggered as a user's click does, toggling the checkable item.
    window->pmAutosize->trigger();  // unticked: resizing leaves the widths alone
    EXPECT_FALSE(window->pmAutosize->isChecked());
    int before = window->Header->sectionSize(8);
    window->resize(800, 600);
    QCoreApplication::processEvents();
    EXPECT_EQ(window->Header->sectionSize(8), before);
    window->close();
    TFastIniFile ini(IniPath());
    // The untick is stored on close, so the next start keeps it.
    EXPECT_EQ(ini.ReadInteger("Main", "AutoSize", 1), 0);
}

// A drop opens a file only when exactly one path is dropped and that file exists; each refused
// drop leaves OpenDialogFileName empty.
TEST_F(AppTest, OnlyOneExistingDroppedFileIsTaken)
{
    auto window = StartMain(PathArgs());
    writeText(temp / "a.sty", "x");
    writeText(temp / "b.sty", "x");
    QString a = QString::fromStdString((temp / "a.sty").string());
    QString b = QString::fromStdString((temp / "b.sty").string());
    // Two existing files are refused, although either one alone would be taken.
    EXPECT_FALSE(window->OnDropFiles({a, b}));
    EXPECT_FALSE(window->OnDropFiles({QString::fromStdString((temp / "none.sty").string())}));
    EXPECT_FALSE(window->OnDropFiles({}));
    EXPECT_EQ(window->OpenDialogFileName, "");
    // The single existing file is taken and becomes the open dialog's file name.
    EXPECT_TRUE(window->OnDropFiles({a}));
    EXPECT_EQ(window->OpenDialogFileName, a.toStdString());
    EXPECT_EQ(File1, "") << "a dropped file does not enter the recent files";
    window->close();
}

// mExitClick does nothing while Reading is set; once it is cleared, the same call closes the
// window.
TEST_F(AppTest, ExitDoesNothingWhileAFileIsRead)
{
    auto window = StartMain(PathArgs());
    window->Reading = true;
    window->mExitClick();
    EXPECT_TRUE(window->isVisible());
    window->Reading = false;
    window->mExitClick();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(SettingsIni, nullptr) << "closing writes and frees the settings";
}

// Checks the title, which menu items are enabled before any style is loaded, and SetMenusEnabled,
// which switches the menus in the bar and the top panel together.
TEST_F(AppTest, MenusHoldEveryCommandAndLaterOnesAreDisabled)
{
    auto window = StartMain(PathArgs());
    EXPECT_EQ(window->windowTitle(), "DEV Azozu Rarere and Brevanto ... ");
    EXPECT_TRUE(window->mExit->isEnabled());
    EXPECT_TRUE(window->mAbout->isEnabled());
    // Counts the File menu's disabled items; the two expected are the ones that need a style.
    int disabled = 0;
    for (QAction* action : window->mFile->actions())
        disabled += action->isEnabled() ? 0 : 1;
    EXPECT_TRUE(window->mSetup->isEnabled());
    EXPECT_EQ(disabled, 2) << "Save as and Export wait for a style";
    // Checked through each menu's own action in the menu bar and through the top panel.
    window->SetMenusEnabled(false);
    EXPECT_FALSE(window->mFile->menuAction()->isEnabled());
    EXPECT_FALSE(window->TopPanel->isEnabled());
    window->SetMenusEnabled(true);
    EXPECT_TRUE(window->mHelp->menuAction()->isEnabled());
    // Seventeen items. Item 16 reads "Chan16", and with a language file item 3 reads "Kanal3", so
    // an item's text is a caption followed by its index.
    EXPECT_EQ(window->FindChanCombo->count(), 17);
    EXPECT_EQ(window->FindChanCombo->itemText(16), "Chan16");
    window->close();
}

// AutoUpdate=1 starts a countdown of 10. Twelve ticks one second apart bring it to 0; ten would
// do, and the two extra ticks show it stops at 0 and goes no lower.
TEST_F(AppTest, AutoUpdateStartsTheCountdownOfTenTicks)
{
    writeText(temp / "Brevanto.ini", "[SETUP]\r\nAutoUpdate=1\r\n");
    // Time moves only through AddSeconds, one second before each tick.
    TManualTicks ticks;
    auto window = StartMain(PathArgs());
    EXPECT_EQ(window->UpdateCountdown, 10);
    for (int tick = 0; tick < 12; ++tick) {
        ticks.AddSeconds(1);
        window->Timer1Tick();
    }
    EXPECT_EQ(window->UpdateCountdown, 0);
    window->close();
}

// A data folder that does not exist is not created. The window falls back to the default data
// folder, which XDG_DATA_HOME places inside the temp folder.
TEST_F(AppTest, PathOptionFallsBackWithoutCreatingTheFolder)
{
    std::string missing = (temp / "missing").string();
    std::string xdg = (temp / "xdg").string();
    setenv("XDG_DATA_HOME", xdg.c_str(), 1);  // the default data folder lands here, not in the user's
    // Never shown: the data folder is chosen during construction.
    auto window = std::make_unique<TMain>(std::vector<std::string>{"-PATHX", missing});
    EXPECT_FALSE(std::filesystem::exists(missing));
    EXPECT_EQ(DataFolder, xdg + "/Brevanto/");
    window->close();
    // Unset so the variable does not carry over into later tests in the same process.
    unsetenv("XDG_DATA_HOME");
}

// Stored bounds at 9000, 9000 lie off every screen; the window is moved back onto the screen while
// keeping its stored 900 by 480 size.
TEST_F(AppTest, BoundsOffEveryScreenMoveOntoTheScreenKeepingTheSize)
{
    writeText(temp / "Brevanto.ini", "[Main]\r\nLeft=9000\r\nTop=9000\r\nWidth=900\r\nHeight=480\r\n");
    auto window = StartMain(PathArgs());
    EXPECT_EQ(window->size(), QSize(900, 480));
    EXPECT_LT(window->x(), 9000);
    EXPECT_LT(window->y(), 9000);
    window->close();
}

// SetExeFolderOverride makes a temp folder the program folder, so the language file can sit beside
// the program; the override is cleared at the end so later tests look in the real folder.
TEST_F(AppTest, LanguageFileBesideTheProgramGivesTheCaptions)
{
    testpaths::TempDir program;
    SetExeFolderOverride(program.folderText());
    // Keys are caption numbers: 0 gives the title, 1 the File menu, 7 Exit, 50 the channel prefix,
    // 75 the text column, 38 the markers heading and 52 a find kind. Every other caption keeps its
    // English text.
    writeText(program / "German.lng", "[Brevanto]\r\n0=Brevanto deutsch\r\n1=&Datei\r\n7=&Beenden\r\n50=Kanal\r\n"
                                      "75=Textspalte\r\n38=Marker\r\n52=Controller\r\n");
    writeText(temp / "Brevanto.ini", "[Main]\r\nLanguage=German.lng\r\n");
    auto window = StartMain(PathArgs());
    EXPECT_TRUE(UseLanguage);
    EXPECT_EQ(window->windowTitle(), "Brevanto deutsch");
    EXPECT_EQ(window->mFile->title(), "&Datei");
    EXPECT_EQ(window->mExit->text(), "&Beenden");
    EXPECT_EQ(window->mAbout->text(), "&About ...") << "a number the file lacks keeps its English text";
    // The caption from key 50 followed by the item index, as in "Chan16" in English.
    EXPECT_EQ(window->FindChanCombo->itemText(3), "Kanal3");
    EXPECT_EQ(window->MarkersHeading->text(), "Marker");
    EXPECT_EQ(window->FindKindCombo->itemText(1), "Controller");
    // The file gives no caption for this item, so it stays in English.
    EXPECT_EQ(window->FindKindCombo->itemText(16), "Selected");
    EXPECT_EQ(window->Header->model()->headerData(8, Qt::Horizontal).toString(), "Textspalte");
    window->close();
    EXPECT_EQ(LanguageIni, nullptr) << "closing unloads the language";
    SetExeFolderOverride("");
}

// With ShowHints=0, no tool tip reaches a widget, whether it is inside the main window or in a
// separate top-level window; after SetHintsShown(true), both get through.
TEST_F(AppTest, HintsSwitchedOffSwallowTheWindowsToolTips)
{
    writeText(temp / "Brevanto.ini", "[SETUP]\r\nShowHints=0\r\n");
    auto window = StartMain(PathArgs());
    EXPECT_FALSE(window->HintsShown());
    // A filter on the list itself sees what the window's filter lets through.
    struct TipWatch : QObject {
        // Counts the ToolTip events that arrive; returning false never blocks them.
        int tips = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            tips += event->type() == QEvent::ToolTip;
            return false;
        }
    } watch;
    window->MarkersList->installEventFilter(&watch);
    // A tool window of its own (as the SysEx messages window is) too.
    QWidget toolWindow;
    QPushButton toolButton(&toolWindow);
    toolButton.installEventFilter(&watch);
    // One event, sent twice in each round; sendEvent delivers synchronously, so the count is final
    // right after.
    QHelpEvent tip(QEvent::ToolTip, QPoint(1, 1), QPoint(1, 1));
    QCoreApplication::sendEvent(window->MarkersList, &tip);
    QCoreApplication::sendEvent(&toolButton, &tip);
    EXPECT_EQ(watch.tips, 0);
    window->SetHintsShown(true);
    QCoreApplication::sendEvent(window->MarkersList, &tip);
    QCoreApplication::sendEvent(&toolButton, &tip);
    // One tip each for the list and for the button.
    EXPECT_EQ(watch.tips, 2);
    window->close();
}

// Only markers that name style parts are taken, in list order; "SFF1" and "My marker" are left
// out.
TEST_F(AppTest, StylePartsComeFromTheMarkersList)
{
    auto window = StartMain(PathArgs());
    window->MarkersList->addItems({"SFF1", "Main A", "Fill In AB", "My marker", "Ending C"});
    std::vector<std::string> names;
    GetStyleParts().ToStrings(names);
    EXPECT_EQ(names, (std::vector<std::string>{"Main A", "Fill In AB", "Ending C"}));
    window->close();
}

namespace {

// The colour a cell of the grid shows at its top-left corner, as painted on
// the screen: grab() would paint the whole grid afresh and so could not show
// a row the grid failed to repaint.
QColor ScreenColor(const TMain& window, int row, int column)
{
    const QRect cell = window.EventGrid->visualRect(window.GridModel->index(row, column));
    // One pixel in from the cell's corner, mapped from viewport to window coordinates, since
    // grabWindow returns the window's own pixels.
    const QPoint at = window.EventGrid->viewport()->mapTo(&window, cell.topLeft() + QPoint(1, 1));
    return window.screen()->grabWindow(window.winId()).toImage().pixelColor(at);
}

// What the painter fills a cell of the row with, as the current row or not.
QColor CellColor(const TMain& window, int row, int column, bool current)
{
    uint32_t pen = 0, brush = 0;
    // RowColors fills in the pen and brush for the row; a row that is not current shows its brush.
    window.GridModel->RowColors(row, pen, brush);
    if (!current)
        return WinToColor(int(brush));
    // On the current row, the selection column shows the delegate's panel colour; other columns
    // show the row's pen, except that a brush of 0x0000FF gives black.
    if (column == TEventGridModel::ColSel)
        return window.GridDelegate->PanelColor;
    return brush == 0x0000FF ? QColor(Qt::black) : WinToColor(int(pen));
}

}  // namespace

// After Down and after a click, both the row that stops being current and the row that becomes
// current must show on the screen the colours of their new state, in every column.
TEST_F(AppTest, MovingTheCurrentRowRepaintsTheOldAndTheNewRowWhole)
{
    auto window = StartMain(PathArgs());
    // Colours on and gradient off, so each cell is one plain colour that a single pixel can stand
    // for.
    window->pmUseColor->setChecked(true);
    window->pmGradient->setChecked(false);
    // Twelve events alternating Note On and Note Off; i / 2 pairs them on notes 60 to 65.
    for (int i = 0; i < 12; ++i)
        smftest::AddShort(*window->StyleEvents, uint8_t(i % 2 ? 0x80 : 0x90), uint8_t(60 + i / 2), 100, 10);
    window->RefreshEventGrid();
    window->SetEventGridRow(2);
    QCoreApplication::processEvents();

    auto expectRow = [&](int row, bool current, const char* step) {
        for (int column = TEventGridModel::ColSel; column < TEventGridModel::ColumnCount; ++column) {
            // The screen check means something only if the two states differ in that cell, so this
            // premise is guarded first.
            ASSERT_NE(CellColor(*window, row, column, true), CellColor(*window, row, column, false));
            EXPECT_EQ(ScreenColor(*window, row, column), CellColor(*window, row, column, current))
                << step << ": row " << row << ", column " << column;
        }
    };
    QTest::keyClick(window->EventGrid, Qt::Key_Down);
    QCoreApplication::processEvents();
    ASSERT_EQ(window->CurrentRow(), 3);
    expectRow(2, false, "Down");
    expectRow(3, true, "Down");

    QTest::mouseClick(window->EventGrid->viewport(), Qt::LeftButton, Qt::NoModifier,
                      window->EventGrid->visualRect(window->GridModel->index(6, TEventGridModel::ColEvent)).center());
    QCoreApplication::processEvents();
    ASSERT_EQ(window->CurrentRow(), 6);
    expectRow(3, false, "click");
    expectRow(6, true, "click");
    window->close();
}

// The rows are 0 marker Main A, 1 Note On, 2 Note Off, 3 marker Main B, 4 Note On. Panel 5 names
// the current row's section and panel 6 reports its note's partner; row 4 has none.
TEST_F(AppTest, ARebuildThatMovesTheCurrentRowShowsItsSectionAndNotePair)
{
    auto window = StartMain(PathArgs());
    MIDI_EVENT_LIST& list = *window->StyleEvents;
    smftest::AddMarker(list, "Main A");
    smftest::AddShort(list, 0x90, 60, 100);
    smftest::AddShort(list, 0x80, 60, 0, 480);
    smftest::AddMarker(list, "Main B");
    smftest::AddShort(list, 0x90, 62, 100);
    window->RefreshEventGrid();
    window->SetEventGridRow(4);
    EXPECT_EQ(window->StatusPanels[5]->text(), "Main B");
    EXPECT_EQ(window->StatusPanels[6]->text(), "ERROR: Note Off event is not found ...");

    // The last two events go: the current row moves up to the Note Off.
    // Ctrl held meanwhile marks nothing, as no one clicked.
    SetModifierQuery([] { return Qt::ControlModifier; });
    // The higher index goes first, so index 3 still names the Main B marker when it is deleted.
    list.Delete(4);
    list.Delete(3);
    window->RefreshEventGrid();
    SetModifierQuery({});
    // Row 4 no longer exists, so the current row becomes the last row, the Note Off, whose section
    // is Main A and whose partner is the Note On before it.
    EXPECT_EQ(window->CurrentRow(), 2);
    EXPECT_EQ(window->StatusPanels[5]->text(), "Main A");
    EXPECT_EQ(window->StatusPanels[6]->text(), "Note On event is found at row 2");
    EXPECT_EQ(window->CountMarkedRows(), 0);

    // A rebuild that keeps the row leaves the panels alone.
    window->StatusPanels[6]->setText("kept");
    window->RefreshEventGrid();
    EXPECT_EQ(window->StatusPanels[6]->text(), "kept");
    window->close();
}

// The text of a parameter SysEx depends on the type change before it in the list; every row must
// keep the text that list order gives, whatever order the rows are painted in.
TEST_F(AppTest, PaintingTheGridInAnyOrderLeavesTheSysExTextsAsTheListOrderGivesThem)
{
    // Writes the test's XG definitions into the data folder before the start, so the start loads
    // exactly one effect.
    xgorder::WriteDefinitions(temp.path());
    auto window = StartMain(PathArgs());
    ASSERT_EQ(XgData.Effects.Count(), 1);
    XGEFFECT* variation = XgData.Effects.Get(0);
    // Parameters before any type change, then a type change and its
    // parameters, three times over: far more rows than the grid shows.
    MIDI_EVENT_LIST& list = *window->StyleEvents;
    // Type 0 means no type change. The list gets 40 parameters, then a type change and 40
    // parameters for each of 3, 1 and 2: 40 + 3 * 41 = 163 rows.
    for (uint8_t type : {0, 3, 1, 2}) {
        if (type)
            smftest::AddSysEx(list, xgorder::TypeChange(type));
        for (uint8_t value = 0; value < 40; ++value)
            smftest::AddSysEx(list, xgorder::Param(value));
    }
    window->RefreshEventGrid();
    // A model built afresh names the rows in list order.
    TEventGridModel inOrder(&list);
    // A second model over the same list, refreshed once and never painted, serves as the reference
    // for list-order texts.
    inOrder.Refresh();
    // Pinning CurrentType to the first type lets the end of the test show that working out the
    // texts leaves an effect's current type unchanged.
    XGEFFECT_TYPE* held = variation->Types.Get(0);  // as an effects window would hold it
    variation->CurrentType = held;

    auto texts = [&] {
        std::vector<std::string> all;
        for (int row = 0; row < window->GridModel->RowCount(); ++row)
            all.push_back(window->GridModel->data(window->GridModel->index(row, TEventGridModel::ColComment))
                              .toString()
                              .toStdString());
        return all;
    };
    const std::vector<std::string> before = texts();
    ASSERT_EQ(int(before.size()), list.Count());
    EXPECT_EQ(before[0], "VARIATION.ECHO.Lch Delay1=0");
    // Row 41 is the first parameter after the type change at row 40.
    EXPECT_EQ(before[41], "VARIATION.DELAY L,C,R.Lch Delay=0");
    EXPECT_EQ(before.back(), "VARIATION.ECHO.Lch Delay1=39");
    for (int row = 0; row < int(before.size()); ++row)
        EXPECT_EQ(before[size_t(row)], inOrder.CellText(row, TEventGridModel::ColComment)) << row;

    // The rows are visited out of order, the last one first, and grab() paints the current view
    // each time.
    for (int row : {int(before.size()) - 1, 100, 60, 0, 130}) {
        window->EventGrid->scrollTo(window->GridModel->index(row, 0));
        EXPECT_FALSE(window->EventGrid->grab().isNull());
        EXPECT_EQ(texts(), before) << "after painting around row " << row;
    }
    EXPECT_EQ(variation->CurrentType, held);
    window->close();
}

// WindowSettings() and CasmHost() show other layers the window's options. While the window lives
// they reflect the globals and menu items; once it is destroyed they give defaults.
TEST_F(AppTest, OtherLayersSeeTheMainWindowsOptionsThroughItsAccessObject)
{
    auto window = StartMain(PathArgs());
    CasmColors[3] = 0x123456;
    ChanNames[15] = "PHRASE2X";
    CurColor = 0x00FF00;
    MidiOutDevice = 4;
    FontScale = false;
    window->pmGradient->setChecked(true);
    const TWindowSettings& seen = WindowSettings();
    EXPECT_EQ(seen.CasmColors()[3], 0x123456);
    EXPECT_EQ(seen.ChanNames()[15], "PHRASE2X");
    EXPECT_EQ(seen.CurColor(), 0x00FF00);
    EXPECT_EQ(seen.MidiOutDevice(), 4);
    EXPECT_FALSE(seen.FontScale());
    EXPECT_TRUE(seen.Gradient());

    smftest::AddMarker(*window->StyleEvents, "SFF1");
    smftest::AddMarker(*window->StyleEvents, "Main B");
    window->RefreshEventGrid();
    STYLE_PARTS mainB;
    mainB.FromStrings({"Main B"});
    // SFF1 is a marker but not a style part, so the bits hold Main B alone.
    EXPECT_EQ(CasmHost().StyleMarkerParts().Bits, mainB.Bits);
    window->close();
    // The defaults checked below are expected once the window has been destroyed.
    window.reset();
    EXPECT_FALSE(WindowSettings().Gradient()) << "a closed main window leaves the defaults";
    EXPECT_EQ(CasmHost().StyleMarkerParts().Bits, 0u);
}

// Commands enable by the number of events: none with no events, Delete with one, and Insert and
// Edit event from two on.
TEST_F(AppTest, EditingCommandsWaitForEvents)
{
    auto window = StartMain(PathArgs());
    for (QPushButton* button : {window->EditButton, window->InsertButton, window->DeleteButton, window->UpButton,
                                window->DownButton, window->NextButton})
        EXPECT_FALSE(button->isEnabled()) << button->text().toStdString() << ": no style, nothing to edit";
    EXPECT_FALSE(window->mDelete->isEnabled());

    // One Note On.
    smftest::AddShort(*window->StyleEvents, 0x90, 60, 100, 0);
    window->RefreshEventGrid();
    EXPECT_TRUE(window->DeleteButton->isEnabled());
    EXPECT_FALSE(window->InsertButton->isEnabled()) << "the value dialogs and Insert act from the second row on";

    smftest::AddShort(*window->StyleEvents, 0x80, 60, 0, 10);
    window->RefreshEventGrid();
    EXPECT_TRUE(window->InsertButton->isEnabled());
    EXPECT_TRUE(window->mEditEvent->isEnabled());
    window->close();
}

// Every command of the menus and the grid's pop-up, and whether it works
// (so is enabled) before any style is loaded and after the demo style.
TEST_F(AppTest, WithNoStyleLoadedOnlyTheCommandsThatWorkAreEnabled)
{
    EventClipboard.Clear();  // Paste waits for a copy
    auto window = StartMain(PathArgs());
    TMain& w = *window;
    // One row per command: the action, and whether it should be enabled before and after a style
    // is loaded.
    struct Command {
        QAction* Action;
        bool NoStyle;    // enabled before any style is loaded
        bool WithStyle;  // enabled with the demo style loaded
    };
    // Paste is false in both columns because the clipboard was cleared above; mSFF1toSFF2 stays
    // disabled even with the demo style.
    const Command commands[] = {
        {w.mOpen, true, true}, {w.mSaveas, false, true}, {w.mExport, false, true}, {w.mImport, true, true},
        {w.mSetup, true, true}, {w.mExit, true, true}, {w.mEditMIDI, false, true},
        {w.mSelEvents, false, true}, {w.mSelSection, false, true}, {w.mSelAll, false, true},
        {w.mControlChange, false, true}, {w.mUnselSection, false, true}, {w.mUnselAll, false, true},
        {w.mTextSearch, false, true}, {w.mInsertEvent, false, true}, {w.mEditEvent, false, true},
        {w.mEditTick, false, true}, {w.mEditChannel, false, true}, {w.mTranspose, false, true},
        {w.mRemoveBank, false, true}, {w.mRemoveDisabledSysex, false, true}, {w.mCut, false, true},
        {w.mCopy, false, true}, {w.mPaste, false, false}, {w.mDelete, false, true}, {w.mMoveUp, false, true},
        {w.mMoveDown, false, true}, {w.mCheckNoteEvents, false, true}, {w.mReplaceNoteOn, false, true},
        {w.pmSaveSelectedFile, false, true}, {w.pmInsertfromfile, false, true},
        {w.mBrevanto, false, true},
        {w.mCASMHex, false, true}, {w.mStyleStruct, true, true}, {w.mXGEffects, true, true},
        {w.mSysEx, true, true}, {w.mInstruments, false, true}, {w.mPlayer, false, true},
        {w.mCreateCASM, false, true}, {w.mSFF2toSFF1, false, true}, {w.mSFF1toSFF2, false, false},
        {w.mContents, true, true}, {w.mVideo, true, true}, {w.mCheckUpdate, true, true}, {w.mAbout, true, true},
        {w.pmSelectUnselect, false, true}, {w.pmSelEvents, false, true}, {w.pmSelSect, false, true},
        {w.pmSelectAll, false, true}, {w.pmUnSelSect, false, true}, {w.pmUnselectAll, false, true},
        {w.pmEdit, false, true}, {w.pmInsert, false, true}, {w.pmEditTick, false, true}, {w.pmCut, false, true},
        {w.pmCopy, false, true}, {w.pmPaste, false, false}, {w.pmDelete, false, true}, {w.pmMoveUp, false, true},
        {w.pmMoveDown, false, true}, {w.pmUseColor, true, true}, {w.pmGradient, true, true},
        {w.pmFont, true, true}, {w.pmAutosize, true, true}, {w.pmAlignLeft, true, true},
        {w.pmDeleteNonStyleMarkers, false, true},
    };
    // The table holds every command a menu offers.
    std::vector<QMenu*> menus = {w.GridPopup, w.MarkersPopup};
    // A breadth-first walk. menus grows while it is read, so the index loop also visits submenus
    // appended along the way, covering the bar's menus and both pop-ups.
    for (QAction* top : w.menuBar()->actions())
        menus.push_back(top->menu());
    for (size_t m = 0; m < menus.size(); ++m)
        for (QAction* action : menus[m]->actions()) {
            if (action->menu()) {
                menus.push_back(action->menu());
                continue;
            }
            // Separators and hidden items are not commands a user can pick, so only visible items
            // must be listed.
            if (action->isSeparator() || !action->isVisible())
                continue;
            const bool listed = std::any_of(std::begin(commands), std::end(commands),
                                            [action](const Command& c) { return c.Action == action; });
            EXPECT_TRUE(listed) << action->text().toStdString();
        }

    for (const Command& c : commands)
        EXPECT_EQ(c.Action->isEnabled(), c.NoStyle) << c.Action->text().toStdString() << ", no style";
    // Their keys do nothing either: "Events ..." would ask with its dialog,
    // which the test's dialog service refuses.
    QTest::keyClick(&w, Qt::Key_E, Qt::ControlModifier);

    const auto path = temp / "demo.sty";
    testpaths::writeFile(path, BuildDemoStyle());
    // The demo style on disk is loaded through a drop; processEvents lets the menus update before
    // the second check.
    ASSERT_TRUE(w.OnDropFiles({QString::fromStdString(path.string())}));
    QCoreApplication::processEvents();
    for (const Command& c : commands)
        EXPECT_EQ(c.Action->isEnabled(), c.WithStyle) << c.Action->text().toStdString() << ", demo style";
    w.close();
}
