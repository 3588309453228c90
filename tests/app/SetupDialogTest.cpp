// The options dialog: device lists, colours and names, skin and contrast,
// language, file association, and what the main window does after OK.
#include "AppTestSupport.h"

#include "app/StyleAssociation.h"
#include "app/UFMessage.h"
#include "app/UFSetup.h"
#include "app/UMain.h"
#include "events/UFTestMidiIn.h"
#include "services/FakeMidiBackend.h"
#include "services/FastIni.h"
#include "services/Func.h"
#include "services/Lang.h"
#include "services/MidiColors.h"
#include "services/MidiDevices.h"
#include "services/MidiIn.h"
#include "services/MidiOut.h"
#include "ui/AlphaColors.h"
#include "ui/EventGridModel.h"
#include "ui/WindowSettings.h"

#include <cmath>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include "ui/EventGridView.h"
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <cstdlib>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

// Scripted modal dialogs plus scripted file dialogs.
class SetupDialogs : public TScriptedDialogs {
public:
    using FileAnswer = std::function<bool(TFileDialogRequest&)>;
    // Open and save requests share one queue, so file answers are consumed in the order the
    // dialogs appear, whatever their kind.
    bool OpenFile(QWidget*, TFileDialogRequest& request) override { return Next(request); }
    bool SaveFile(QWidget*, TFileDialogRequest& request) override { return Next(request); }
    void ThenFile(FileAnswer answer) { files.push_back(std::move(answer)); }
    // The text of the next message box, then closes it.
    void ThenMessage(std::string& text)
    {
        // The string is captured by reference and filled when the box appears, so it must outlive
        // the dialog; returning 1 closes the box.
        Then([&text](QDialog& d) {
            text = dynamic_cast<TMessageForm&>(d).Panel->text().toStdString();
            return 1;
        });
    }
    // Sets the dialog's colour and returns 1, which the callers below treat as the colour being
    // taken.
    void ThenColor(const QColor& color)
    {
        Then([color](QDialog& d) {
            dynamic_cast<QColorDialog&>(d).setCurrentColor(color);
            return 1;
        });
    }
    std::deque<FileAnswer> files;

private:
    // A file dialog with no queued answer fails the test and answers false, as a cancelled dialog
    // would, so the code under test carries on.
    bool Next(TFileDialogRequest& request)
    {
        if (files.empty()) {
            ADD_FAILURE() << "unexpected file dialog";
            return false;
        }
        FileAnswer answer = std::move(files.front());
        files.pop_front();
        return answer(request);
    }
};

// Records what the desktop would open or start, starting nothing.
class SetupOpener : public TRecordingOpener {
public:
    // Only the program is recorded; returning true reports a successful start without starting
    // anything.
    bool StartProgram(const QString& program, const QStringList&, bool, int*, const QString&) override
    {
        started.push_back(program);
        return true;
    }
    std::vector<QString> started;
};

class SetupTest : public AppTest {
protected:
    // Device state is reset before the fake backend with two inputs and two outputs is installed,
    // so no choice carries over from an earlier test.
    void SetUp() override
    {
        AppTest::SetUp();
        ResetMidiDevices();
        SetMidiBackend(std::make_unique<FakeMidiBackend>(std::vector<std::string>{"In A", "In B"},
                                                         std::vector<std::string>{"Out A", "Out B"}));
    }
    // Both ports are closed while the fake backend is still installed, then the backend is removed
    // and device state reset again.
    void TearDown() override
    {
        MidiIn.SetActive(false);
        MidiOut.SetActive(false);
        SetMidiBackend(nullptr);
        ResetMidiDevices();
        AppTest::TearDown();
    }

    // The main window, active, with the Setup command's dialog answered by `script`.
    void RunSetup(TMain& window, std::function<int(TFormSetup&)> script)
    {
        // The queued answer shows the dialog and hands it to the script; afterwards an empty queue
        // proves the dialog ran, and FormSetup back at nullptr shows the pointer was cleared once
        // it closed.
        QApplication::setActiveWindow(&window);
        dialogs.Then([script](QDialog& d) {
            d.show();
            return script(dynamic_cast<TFormSetup&>(d));
        });
        window.mSetup->trigger();
        EXPECT_TRUE(dialogs.answers.empty()) << "the options dialog was shown";
        EXPECT_EQ(FormSetup, nullptr);
    }

    // Page 6 holds the MIDI device lists and their Test buttons.
    static void ShowMidiPage(TFormSetup& setup)
    {
        setup.show();
        setup.PageControl1->setCurrentIndex(6);
    }
    static void ClickRow(QListWidget& list, int row)
    {
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(row)).center());
    }
    static void Click(QWidget* widget, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(widget, button);
    }
    // On the box's indicator: a box is wider than what takes its clicks.
    static void Toggle(QCheckBox* box)
    {
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    }

    SetupDialogs dialogs;
    SetupOpener opener;
};

TEST_F(SetupTest, DeviceListsShowTheStoredDevicesAndEnableTestOnlyWithARow)
{
    struct Case {
        const char* name;
        std::vector<std::string> outputs;
        int stored;
        int selected;  // -1: none
    };
    // A stored number of 2 in a two-row list and a number of 0 with no devices both select
    // nothing; the backend gets the same names for inputs and outputs, so one case drives both
    // lists.
    const Case cases[] = {
        {"none stored", {"Out A", "Out B"}, -1, -1},
        {"second stored", {"Out A", "Out B"}, 1, 1},
        {"number beyond the list", {"Out A", "Out B"}, 2, -1},
        {"no devices", {}, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetMidiBackend(std::make_unique<FakeMidiBackend>(c.outputs, c.outputs));
        MidiOutDevice = MidiInDevice = c.stored;
        TFormSetup setup(nullptr);
        for (auto [list, test] : {std::pair{setup.ListMidiOut, setup.ButtonTestOut},
                                  std::pair{setup.ListMidiIn, setup.ButtonTestIn}}) {
            ASSERT_EQ(list->count(), static_cast<int>(c.outputs.size()));
            EXPECT_EQ(list->selectedItems().size(), c.selected < 0 ? 0 : 1);
            if (c.selected >= 0) {
                EXPECT_TRUE(list->item(c.selected)->isSelected());
            }
            // Each Test button is enabled exactly when its list has a selected row.
            EXPECT_EQ(test->isEnabled(), c.selected >= 0);
        }
    }
}

TEST_F(SetupTest, ClickingARowEnablesTestAndCancelSelectionDisablesIt)
{
    TFormSetup setup(nullptr);
    ShowMidiPage(setup);
    EXPECT_FALSE(setup.ButtonTestOut->isEnabled());
    EXPECT_FALSE(setup.ButtonTestIn->isEnabled());
    ClickRow(*setup.ListMidiOut, 1);
    EXPECT_TRUE(setup.ButtonTestOut->isEnabled());
    EXPECT_FALSE(setup.ButtonTestIn->isEnabled());
    ClickRow(*setup.ListMidiIn, 0);
    EXPECT_TRUE(setup.ButtonTestIn->isEnabled());

    // Cancelling the output selection leaves the input list and its button as they were.
    setup.pmCancelOut->trigger();
    EXPECT_TRUE(setup.ListMidiOut->selectedItems().isEmpty());
    EXPECT_FALSE(setup.ButtonTestOut->isEnabled());
    EXPECT_TRUE(setup.ButtonTestIn->isEnabled());
}

TEST_F(SetupTest, OkTakesTheChosenDevicesWithTheirNames)
{
    auto window = StartMainWindow();
    RunSetup(*window, [](TFormSetup& setup) {
        ShowMidiPage(setup);
        ClickRow(*setup.ListMidiOut, 1);
        Click(setup.ButtonOK);
        return setup.result();
    });
    // Only the output row was clicked, so the input number stays -1; the output's name is stored
    // in the settings beside its number.
    EXPECT_EQ(MidiOutDevice, 1);
    EXPECT_EQ(MidiOutChoice.name, "Out B");
    EXPECT_EQ(MidiOut.Device(), 1);
    EXPECT_EQ(MidiInDevice, -1);
    EXPECT_EQ(SettingsIni->ReadString("Main", "MidiOutName", ""), "Out B");
}

// Listing the MIDI devices is left out of the start: the window reads the
// stored devices and looks them up after its first paint, or as soon as
// something asks for them before that; once.
TEST_F(SetupTest, StoredDevicesAreLookedUpOnceAfterTheFirstPaintOrWhenAskedForEarlier)
{
    for (const bool painted : {false, true}) {
        SCOPED_TRACE(painted ? "after the first paint" : "asked for before it");
        {
            // The stored numbers point at the wrong rows: Out B is the second output and In A the
            // first input in the fake's lists, so a lookup by name must move them to 1 and 0.
            TFastIniFile ini(IniPath(), true);
            ini.WriteInteger("Main", "MidiOut", 0);
            ini.WriteString("Main", "MidiOutName", "Out B");  // now the second device
            ini.WriteInteger("Main", "MidiIn", 1);
            ini.WriteString("Main", "MidiInName", "In A");    // now the first
            ASSERT_TRUE(ini.UpdateFile());
        }
        // The raw pointer stays usable for counting listings while this backend remains installed,
        // until TearDown or the next SetMidiBackend.
        auto* fake = new FakeMidiBackend({"In A", "In B"}, {"Out A", "Out B"});
        SetMidiBackend(std::unique_ptr<MidiBackend>(fake));
        ResetMidiDevices();
        auto window = std::make_unique<TMain>(PathArgs());
        Main = window.get();
        window->show();  // the settings are read here
        EXPECT_EQ(fake->Listings(), 0) << "no device listed before the first paint";
        EXPECT_TRUE(MainMidiDevicesUnsettled);
        // Until the lookup the globals hold the numbers as read from the settings.
        EXPECT_EQ(MidiOutDevice, 0) << "the stored number until the lookup";
        if (painted) {
            // Up to 100 event passes give the deferred lookup its chance after the first paint.
            for (int i = 0; i < 100 && MainMidiDevicesUnsettled; ++i)
                QCoreApplication::processEvents();
            EXPECT_FALSE(MainMidiDevicesUnsettled);
            EXPECT_EQ(MidiOutDevice, 1);
        } else {
            // Reading the output device through WindowSettings before any paint forces the lookup
            // at once.
            EXPECT_EQ(WindowSettings().MidiOutDevice(), 1);
        }
        EXPECT_EQ(MidiInDevice, 0);
        const int listed = fake->Listings();
        EXPECT_GT(listed, 0);
        // Settling again, and a further event pass, must not list the devices a second time.
        SettleMainMidiDevices();
        EXPECT_EQ(WindowSettings().MidiOutDevice(), 1);
        QCoreApplication::processEvents();
        EXPECT_EQ(fake->Listings(), listed) << "looked up once";
        // Opening the output uses the corrected number 1.
        ASSERT_EQ(MidiOut.SetActive(true), MIDI_OK);
        EXPECT_EQ(fake->OutputDevice(), 1);
        MidiOut.SetActive(false);

        window->close();
        window.reset();
        Main = nullptr;
        TFastIniFile ini(IniPath());
        // Closing the window writes back the corrected numbers with their names.
        EXPECT_EQ(ini.ReadInteger("Main", "MidiOut", -1), 1);
        EXPECT_EQ(ini.ReadString("Main", "MidiOutName", ""), "Out B");
        EXPECT_EQ(ini.ReadInteger("Main", "MidiIn", -1), 0);
    }
}

TEST_F(SetupTest, OutputTestSendsTheNoteAndItsNoteOffAfterTwentyTicks)
{
    auto* fake = new FakeMidiBackend({"In A"}, {"Out A", "Out B"});
    SetMidiBackend(std::unique_ptr<MidiBackend>(fake));
    MidiOutDevice = 1;
    using Bytes = std::vector<std::vector<uint8_t>>;
    {
        TFormSetup setup(nullptr);
        ShowMidiPage(setup);
        Click(setup.ButtonTestOut);
        EXPECT_EQ(fake->OutputDevice(), 1);
        // Program change 0 on channel 1, then note 0x30 on at velocity 127.
        EXPECT_EQ(fake->Sent(), (Bytes{{0xC0, 0x00}, {0x90, 0x30, 0x7F}}));
        // Nineteen ticks leave the two messages; the twentieth sends the Note Off, and a
        // twenty-first adds nothing.
        for (int tick = 0; tick < 19; ++tick)
            setup.Timer1Tick();
        EXPECT_EQ(fake->Sent().size(), 2u);
        setup.Timer1Tick();
        EXPECT_EQ(fake->Sent().back(), (std::vector<uint8_t>{0x80, 0x30, 0x7F}));
        setup.Timer1Tick();
        EXPECT_EQ(fake->Sent().size(), 3u) << "one Note Off only";
        // Ending the dialog after the Note Off went out sends nothing more.
        setup.done(2);
        EXPECT_EQ(fake->Sent().size(), 3u);
    }
    EXPECT_TRUE(fake->OutputOpen()) << "the output stays open";

    // Closed before the Note Off was due: it goes out at once.
    fake->ClearSent();
    {
        TFormSetup setup(nullptr);
        ShowMidiPage(setup);
        Click(setup.ButtonTestOut);
        // Only one tick has passed, so the Note Off is still pending when done(1) ends the dialog.
        setup.Timer1Tick();
        setup.done(1);
        EXPECT_EQ(fake->Sent(), (Bytes{{0xC0, 0x00}, {0x90, 0x30, 0x7F}, {0x80, 0x30, 0x7F}}));
    }
    // Destroying the dialog afterwards sends nothing further.
    EXPECT_EQ(fake->Sent().size(), 3u);
}

TEST_F(SetupTest, InputTestOpensTheMonitorOnTheChosenDevices)
{
    MidiOutDevice = 1;
    MidiInDevice = 1;
    TFormSetup setup(nullptr);
    // Runs while the monitor is shown: it must be the dialog FormTestMidiIn points to, with input
    // 1 and output 1 chosen; after it closes the global is back at nullptr.
    dialogs.Then([](QDialog& d) {
        EXPECT_EQ(FormTestMidiIn, &d);
        EXPECT_EQ(MidiIn.Device(), 1);
        EXPECT_EQ(MidiOut.Device(), 1);
        return 1;
    });
    setup.show();
    setup.PageControl1->setCurrentIndex(6);
    Click(setup.ButtonTestIn);
    EXPECT_TRUE(dialogs.answers.empty());
    EXPECT_EQ(FormTestMidiIn, nullptr);
}

TEST_F(SetupTest, ChosenMagentaIsStoredAsItsNeighbourAndOkRepaintsTheGrid)
{
    if (testpaths::styleFiles().empty())
        GTEST_SKIP() << "no style files";
    auto window = StartMainWindow();
    window->OpenDialogFileName = testpaths::styleFiles().front().string();
    window->OpenStyleFile();
    // A control change row that is not the current one.
    int row = -1;
    // Stops at the first match; if the file has no such row, row stays -1 and the assertion below
    // ends the test.
    for (int i = 0; i < window->StyleEvents->Count() && row < 0; ++i) {
        const MIDI_EVENT* e = window->StyleEvents->Get(i);
        if (EventKind(e->Status, e->Data1) == 3 && i != window->CurrentRow())
            row = i;
    }
    ASSERT_GE(row, 0);
    window->EventGrid->scrollTo(window->GridModel->index(row, TEventGridModel::ColSel));
    // Samples the pixel 3 pixels into the selection column at the row's middle, converted to the
    // integer colour form the settings use.
    auto pixel = [&] {
        QImage image = window->EventGrid->viewport()->grab().toImage();
        const int x = window->EventGrid->columnViewportPosition(TEventGridModel::ColSel) + 3;
        const int y = window->EventGrid->rowViewportPosition(row) + window->EventGrid->rowHeight(row) / 2;
        return ColorToWin(image.pixelColor(x, y));
    };
    ASSERT_EQ(pixel(), static_cast<int>(DefaultEventColors[3].Brush));

    bool changed = false;
    RunSetup(*window, [&](TFormSetup& setup) {
        setup.PageControl1->setCurrentIndex(1);
        // Label index 2 serves kind 3; a left click sets its brush, a right click its pen.
        TColorLabel& control = *setup.EventColorLabels[2];  // kind 3
        dialogs.ThenColor(QColor(255, 0, 255));
        Click(&control, Qt::LeftButton);
        // Magenta 0xFF00FF comes back as 0xFF0100, one more than it; the pen shows the byte order:
        // QColor(0x11, 0x22, 0x33) becomes 0x332211, blue in the high byte.
        EXPECT_EQ(control.Brush(), 0xFF0100);
        dialogs.ThenColor(QColor(0x11, 0x22, 0x33));
        Click(&control, Qt::RightButton);
        EXPECT_EQ(control.Pen(), 0x332211);
        // A colour dialog left with Cancel changes nothing.
        dialogs.ThenResult(0);
        Click(&control, Qt::LeftButton);
        EXPECT_EQ(control.Brush(), 0xFF0100);
        Click(setup.ButtonOK);
        changed = setup.EventColorsChanged;
        return setup.result();
    });
    EXPECT_TRUE(changed);
    EXPECT_EQ(EventColors[3].Brush, 0xFF0100u);
    EXPECT_EQ(EventColors[3].Pen, 0x332211u);
    // After OK the grid is painted with the new brush without reopening the style.
    EXPECT_EQ(pixel(), 0xFF0100);
}

// "Current position" stands out from its swatch whatever colour it has, and
// the row of page tabs fits the dialog as it opens.
TEST_F(SetupTest, CurrentPositionIsReadableAndThePageTabsFit)
{
    auto window = StartMainWindow();
    // Relative luminance of an sRGB colour: each channel is linearised, then weighted 0.2126,
    // 0.7152 and 0.0722.
    auto luminance = [](const QColor& c) {
        auto f = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * f(c.redF()) + 0.7152 * f(c.greenF()) + 0.0722 * f(c.blueF());
    };
    for (int color : {0x0000FF, 0x000080, 0x00FFFF, 0xFFFFFF, 0x000000, 0x808080}) {
        CurColor = color;
        RunSetup(*window, [&](TFormSetup& setup) {
            setup.PageControl1->setCurrentIndex(2);
            QCoreApplication::processEvents();
            const QPalette colors = setup.CurColorLabel->palette();
            const double text = luminance(colors.color(QPalette::WindowText));
            const double back = luminance(colors.color(QPalette::Window));
            // The lighter luminance plus 0.05 over the darker plus 0.05: black on white gives 1.05
            // / 0.05 = 21, and at least 4.5 is required.
            const double contrast = (std::max(text, back) + 0.05) / (std::min(text, back) + 0.05);
            EXPECT_GE(contrast, 4.5) << std::hex << color;
            EXPECT_TRUE(setup.CurColorLabel->font().bold());  // thin letters blur into a strong swatch
            QTabBar* tabs = setup.PageControl1->tabBar();
            // The tab bar's preferred width must fit its actual width, and none of its scroll
            // arrow buttons may be visible.
            EXPECT_LE(tabs->sizeHint().width(), tabs->width());
            for (QToolButton* arrow : tabs->findChildren<QToolButton*>())
                EXPECT_FALSE(arrow->isVisible());
            return int(mrCancel);
        });
    }
    // A desktop font wider than the test's own must not push the last tabs
    // behind scroll arrows either.
    const QFont oldFont = QApplication::font();
    QFont wide = oldFont;
    // Half as large again as the test's font; restored afterwards so later tests see the usual
    // font.
    wide.setPointSizeF(oldFont.pointSizeF() * 1.5);
    QApplication::setFont(wide);
    RunSetup(*window, [&](TFormSetup& setup) {
        QTabBar* tabs = setup.PageControl1->tabBar();
        EXPECT_LE(tabs->sizeHint().width(), tabs->width());
        return int(mrCancel);
    });
    QApplication::setFont(oldFont);
}

TEST_F(SetupTest, DefaultButtonsRestorePartAndChannelColoursAndNamesButNotTheCurrentPosition)
{
    auto window = StartMainWindow();
    CasmColors.fill(0x123456);
    ChanColors.fill(0x654321);
    ChanNames.fill("mine");
    CurColor = 0x00FF00;
    // Every part and channel colour and every name starts at a non-default value, so each default
    // button has something to restore.
    RunSetup(*window, [](TFormSetup& setup) {
        setup.PageControl1->setCurrentIndex(2);
        EXPECT_EQ(setup.PartColorLabels[0]->Brush(), 0x123456);
        EXPECT_EQ(setup.ChanNameEdits[15]->text(), "mine");
        // Channel labels count from 1: label 8 is channel 9.
        EXPECT_EQ(setup.ChanColorLabels[8]->text(), " Channel 9");
        Click(setup.ButtonCasmDefault);
        Click(setup.ButtonChanDefault);
        Click(setup.ButtonNamesDefault);
        EXPECT_EQ(setup.CurColorLabel->Brush(), 0x00FF00);
        // Forty characters come out as 31 in ChanNames[0] after OK, while the current position
        // colour stays green.
        setup.ChanNameEdits[0]->setText(QString(40, 'x'));
        Click(setup.ButtonOK);
        return setup.result();
    });
    EXPECT_EQ(CasmColors, DefaultCasmColors);
    EXPECT_EQ(ChanColors, DefaultChanColors);
    EXPECT_EQ(ChanNames[0], std::string(31, 'x'));
    for (int i = 1; i < ChannelCount; ++i)
        EXPECT_EQ(ChanNames[i], DefaultChanNames[i]);
    EXPECT_EQ(CurColor, 0x00FF00);
}

TEST_F(SetupTest, ChannelNamesKeepWholeCharactersInTheDialogAndTheSettings)
{
    auto window = StartMainWindow();
    // Thirty-one times the two UTF-8 bytes of U+00E9, the character inserted below: 62 bytes, 31
    // characters.
    std::string e31;
    for (int i = 0; i < 31; ++i)
        e31 += "\xC3\xA9";
    RunSetup(*window, [](TFormSetup& setup) {
        setup.PageControl1->setCurrentIndex(2);
        QLineEdit& edit = *setup.ChanNameEdits[0];
        edit.selectAll();
        edit.del();
        for (int i = 0; i < 35; ++i)
            edit.insert(QString(QChar(0xE9)));
        // More characters than the entry takes thus reach OK, which keeps 31 whole ones.
        edit.setText(edit.text() + QString(4, QChar(0xE9)));  // past the entry's own limit
        Click(setup.ButtonOK);
        return setup.result();
    });
    EXPECT_EQ(ChanNames[0], e31) << "31 characters, none cut into its bytes";
    // Saving and loading the settings keeps all 62 bytes.
    window->SaveSettings();
    ChanNames[0].clear();
    window->LoadSettings();
    EXPECT_EQ(ChanNames[0], e31);

    // A longer name in the settings (written by hand) is cut between characters.
    SettingsIni->WriteString("ChanNames", "Name1", e31 + "\xC3\xA9\xC3\xA9");
    // Name1 is read into ChanNames[1]; its 33 characters are cut to 31 with no byte of a character
    // left behind.
    window->LoadSettings();
    EXPECT_EQ(ChanNames[1], e31);
}

TEST_F(SetupTest, SkinAndContrastComeBackOnCancelAndStayOnOk)
{
    auto window = StartMainWindow();
    ASSERT_TRUE(window->SkinManager.Active());
    window->SkinManager.SetSkinName("Another skin");
    ASSERT_FALSE(CmContrast);

    RunSetup(*window, [&](TFormSetup& setup) {
        setup.PageControl1->setCurrentIndex(5);
        setup.SkinSelector->setCurrentIndex(0);
        // activated is emitted by hand because setCurrentIndex alone does not emit it; the skin
        // changes at once, before OK.
        emit setup.SkinSelector->activated(0);
        EXPECT_EQ(window->SkinManager.SkinName(), InternalSkinName);
        Toggle(setup.CheckBoxUseSkin);
        EXPECT_FALSE(window->SkinManager.Active());
        Toggle(setup.CheckBoxContrast);
        EXPECT_TRUE(CmContrast);
        Click(setup.ButtonCancel);
        return setup.result();
    });
    // Cancel puts back the skin name, the skin switch and the contrast, and writes no CmContrast
    // value.
    EXPECT_EQ(window->SkinManager.SkinName(), "Another skin");
    EXPECT_TRUE(window->SkinManager.Active());
    EXPECT_FALSE(CmContrast);
    EXPECT_FALSE(SettingsIni->ValueExists("SETUP", "CmContrast"));

    RunSetup(*window, [&](TFormSetup& setup) {
        setup.PageControl1->setCurrentIndex(5);
        emit setup.SkinSelector->activated(0);
        Toggle(setup.CheckBoxContrast);
        Click(setup.ButtonOK);
        return setup.result();
    });
    EXPECT_EQ(window->SkinManager.SkinName(), InternalSkinName);
    EXPECT_TRUE(CmContrast);
    EXPECT_TRUE(SettingsIni->ReadBool("SETUP", "CmContrast", false));
}

TEST_F(SetupTest, EnglishThenOkGivesTheEnglishTextsAndEmptiesTheStoredLanguage)
{
    const fs::path program = temp / "program";
    fs::create_directories(program);
    // A language file with texts for keys 1 and 6 in the folder taken as the program's own, and
    // settings naming it, so the window starts with its texts.
    testpaths::writeText(program / "Deutsch.lng", "[Brevanto]\r\n1=&Datei\r\n6=Einstellungen\r\n");
    SetExeFolderOverride(program.string() + "/");
    testpaths::writeText(IniPath(), "[Main]\r\nLanguage=Deutsch.lng\r\n");
    auto window = StartMainWindow();
    ASSERT_EQ(window->mFile->title(), "&Datei");

    RunSetup(*window, [](TFormSetup& setup) {
        setup.PageControl1->setCurrentIndex(4);
        const auto selected = setup.ListLanguages->selectedItems();
        EXPECT_EQ(selected.size(), 1);
        // The only listed file is selected because it is the stored language.
        EXPECT_EQ(setup.ListLanguages->topLevelItemCount(), 1);
        Click(setup.ButtonEnglish);
        EXPECT_TRUE(setup.ListLanguages->selectedItems().isEmpty());
        Click(setup.ButtonOK);
        EXPECT_TRUE(setup.LanguageChanged);
        return setup.result();
    });
    // After OK the menus show the built-in English texts again.
    EXPECT_EQ(window->mFile->title(), "&File");
    EXPECT_EQ(window->mSetup->text(), "Set&up");
    EXPECT_FALSE(UseLanguage);
    window->close();
    window.reset();
    TFastIniFile ini(IniPath());
    EXPECT_TRUE(ini.ValueExists("Main", "Language"));
    // The Language key is kept but written empty.
    EXPECT_EQ(ini.ReadString("Main", "Language", "x"), "");
}

TEST_F(SetupTest, LanguageImportListsTheFileUnselectedAndExportOpensTheProgramsFile)
{
    const fs::path program = temp / "program";
    const fs::path other = temp / "other";
    fs::create_directories(program);
    fs::create_directories(other);
    testpaths::writeText(program / "A.lng", "[Brevanto]\r\n1=A\r\n");
    testpaths::writeText(other / "B.lng", "[Brevanto]\r\n1=B\r\n");
    SetExeFolderOverride(program.string() + "/");
    Language = "A.lng";
    TFormSetup setup(nullptr);
    ASSERT_EQ(setup.ListLanguages->topLevelItemCount(), 1);

    // Import asks for an existing file; the chosen B.lng is copied into the program folder.
    dialogs.ThenFile([&](TFileDialogRequest& r) {
        EXPECT_TRUE(r.MustExist);
        r.FileName = QString::fromStdString((other / "B.lng").string());
        return true;
    });
    setup.pmImportLanguage->trigger();
    EXPECT_EQ(testpaths::readText(program / "B.lng"), "[Brevanto]\r\n1=B\r\n");
    ASSERT_EQ(setup.ListLanguages->topLevelItemCount(), 2);
    EXPECT_EQ(setup.ListLanguages->topLevelItem(1)->text(0), "B.lng");
    EXPECT_FALSE(setup.ListLanguages->topLevelItem(1)->isSelected());
    // The imported file is added unselected, and the current language A.lng stays selected.
    EXPECT_TRUE(setup.ListLanguages->topLevelItem(0)->isSelected());

    setup.ListLanguages->clearSelection();
    setup.ListLanguages->topLevelItem(1)->setSelected(true);
    // Export starts in the program folder and does not ask about overwriting; a name given without
    // extension is saved as copy.lng.
    dialogs.ThenFile([&](TFileDialogRequest& r) {
        EXPECT_EQ(r.Folder.toStdString(), program.string() + "/");
        EXPECT_FALSE(r.AskOverwrite);
        r.FileName = QString::fromStdString((other / "copy").string());
        return true;
    });
    setup.pmExportLanguage->trigger();
    EXPECT_EQ(testpaths::readText(other / "copy.lng"), "[Brevanto]\r\n1=B\r\n");
    ASSERT_EQ(opener.urls.size(), 1u);
    // Afterwards the program folder's B.lng is opened through the desktop opener.
    EXPECT_EQ(opener.urls[0], QUrl::fromLocalFile(QString::fromStdString((program / "B.lng").string())));
}

TEST_F(SetupTest, LanguageImportThatCannotBeWrittenShowsTheErrorAndChangesNothing)
{
    const fs::path program = temp / "program";
    fs::create_directories(program / "B.lng");  // a folder stands where the copy would go
    testpaths::writeText(temp / "B.lng", "[Brevanto]\r\n");
    SetExeFolderOverride(program.string() + "/");
    TFormSetup setup(nullptr);
    dialogs.ThenFile([&](TFileDialogRequest& r) {
        r.FileName = QString::fromStdString((temp / "B.lng").string());
        return true;
    });
    std::string message;
    dialogs.ThenMessage(message);
    setup.pmImportLanguage->trigger();
    // The copy fails on the folder, so the message is shown, nothing is listed and the folder
    // stays.
    EXPECT_EQ(message, "Failed to copy the file to application directory\nPlease run the program as an administrator !");
    EXPECT_EQ(setup.ListLanguages->topLevelItemCount(), 0);
    EXPECT_TRUE(fs::is_directory(program / "B.lng"));
}

TEST_F(SetupTest, EachAssociationButtonRegistersItsExtension)
{
    const fs::path share = temp / "share";
    // XDG_DATA_HOME sends the MIME package and desktop entry into the temporary share folder; it
    // is unset at the end.
    setenv("XDG_DATA_HOME", share.c_str(), 1);
    DataFolder = temp.folderText();
    TFormSetup setup(nullptr);
    setup.show();
    setup.PageControl1->setCurrentIndex(3);
    const char* names[] = {"STY", "BCS", "PRS", "SST", "PST", "PCS"};
    // Tags 0 to 5 map to the six extensions in names order; each click confirms with a message and
    // adds a lower-case glob such as *.sty to the MIME package.
    for (int tag = 0; tag < TFormSetup::kAssociations; ++tag) {
        SCOPED_TRACE(names[tag]);
        EXPECT_EQ(setup.AssocButtons[tag]->text().toStdString(),
                  std::string("Associate ") + names[tag] + " files with Brevanto");
        std::string message;
        dialogs.ThenMessage(message);
        Click(setup.AssocButtons[tag]);
        EXPECT_EQ(message, std::string(names[tag]) + "  files now are associated with Brevanto...");
        std::string lower = QString(names[tag]).toLower().toStdString();
        EXPECT_NE(testpaths::readText(share / "mime/packages/brevanto-sff.xml").find("*." + lower + "\""),
                  std::string::npos);
    }
    const std::string entry = testpaths::readText(share / "applications/brevanto.desktop");
    // The desktop entry starts the program by its quoted path with the file passed as %f.
    EXPECT_NE(entry.find("Exec=\"" + AssociationProgramPath() + "\" %f"), std::string::npos) << entry;

    // The entry cannot be written: the message names it.
    fs::remove_all(share / "applications");
    // A file where the applications folder should be makes the entry unwritable.
    testpaths::writeText(share / "applications", "not a folder");
    std::string message;
    dialogs.ThenMessage(message);
    Click(setup.AssocButtons[0]);
    EXPECT_EQ(message, "Failed to associate file with extension\n" + share.string() + "/applications/brevanto.desktop !");
    unsetenv("XDG_DATA_HOME");
}

TEST_F(SetupTest, OkAppliesOptionsInstrumentFileAndSettings)
{
    const fs::path ins = temp / "my.ins";
    testpaths::writeText(ins, ".Patch Names\r\n");
    auto window = StartMainWindow();
    RunSetup(*window, [&](TFormSetup& setup) {
        // The dialog opens on page 0, where the instrument file and general options are.
        EXPECT_EQ(setup.PageControl1->currentIndex(), 0);
        dialogs.ThenFile([&](TFileDialogRequest& r) {
            EXPECT_EQ(r.Title, "Select Cakewalk instruments file ...");
            EXPECT_EQ(r.Filters, QStringList{"Cakewalk instruments (*.ins)"});
            r.FileName = QString::fromStdString(ins.string());
            return true;
        });
        Click(setup.ButtonInsFile);
        EXPECT_EQ(setup.EditInsFile->text().toStdString(), ins.string());
        Toggle(setup.CheckBoxDelNote);
        Toggle(setup.CheckBoxClearCasm);
        Toggle(setup.CheckBoxAutoUpdate);
        // These two buttons open through the desktop opener: a web address and the data folder, in
        // that order.
        Click(setup.ButtonDownloadIns);
        Click(setup.ButtonDataDir);
        setup.PageControl1->setCurrentIndex(5);
        Toggle(setup.CheckBoxShowHints);
        Toggle(setup.CheckBoxFontScale);
        Click(setup.ButtonOK);
        return setup.result();
    });
    // After OK, DelNote is on, ClearCasm and FontScale are off, AutoUpdate is stored on and
    // ShowHints stored off.
    EXPECT_TRUE(DelNote);
    EXPECT_FALSE(ClearCasm);
    EXPECT_FALSE(FontScale);
    EXPECT_EQ(InsFile, ins.string());
    EXPECT_TRUE(SettingsIni->ReadBool("SETUP", "AutoUpdate", false));
    EXPECT_FALSE(SettingsIni->ReadBool("SETUP", "ShowHints", true));
    // Turning hints off reaches the main window at once.
    EXPECT_FALSE(window->HintsShown());
    ASSERT_EQ(opener.urls.size(), 2u);
    EXPECT_EQ(opener.urls[0].scheme(), "http");
    EXPECT_EQ(opener.urls[1], QUrl::fromLocalFile(QString::fromStdString(DataFolder)));
}

}  // namespace
