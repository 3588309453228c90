// The shell around the main window: recent-file menu, skin settings, the
// shared font dialog and the help commands.
#include "AppTestSupport.h"

#include "app/DemoStyle.h"
#include "app/UFAbout.h"
#include "app/UFExtEditWait.h"
#include "app/UFSetup.h"
#include "app/UFStyleStruct.h"
#include "app/UMain.h"
#include "app/UFUpgrade.h"
#include "app/WindowShots.h"
#include "events/UFInsert.h"
#include "events/UFKeyAfter.h"
#include "events/UFSelCont.h"
#include "events/UFSelPatch.h"
#include "events/UFSelect.h"
#include "events/UFSysex.h"
#include "events/UFTempo.h"
#include "events/UFTickPlus.h"
#include "xg/UFViewDefault.h"
#include "xg/UFXg.h"
#include "services/FastIni.h"
#include "services/Func.h"
#include "services/Lang.h"
#include "ui/AlphaColors.h"
#include "ui/FontDialog.h"
#include "ui/UserGuide.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>

namespace fs = std::filesystem;
using testpaths::writeText;

namespace {

// Scripted dialogs whose font chooser gives a fixed answer: while answer is false it reports a
// cancel and leaves the font as passed; once answer is true it sets the size to 17 points and
// reports success.
class TFontAnswer : public TScriptedDialogs {
public:
    bool ChooseFont(QWidget*, QFont& font) override
    {
        if (!answer)
            return false;
        font.setPointSize(17);
        return true;
    }
    // Starts false, so the first call in a test is a cancel.
    bool answer = false;
};

// Fixture for the shell tests: Start opens the main window and keeps it here, and TearDown undoes
// what each test may have changed.
class ShellTest : public AppTest {
protected:
    // The guide file and the program-folder override are reset here, and the window is closed
    // before it is destroyed, so that one test's setup does not carry into the next.
    void TearDown() override
    {
        SetGuideFile({});
        if (window)
            window->close();
        window.reset();
        SetExeFolderOverride("");
        AppTest::TearDown();
    }
    // The window is kept in the fixture so that TearDown can close it even when an assertion ends
    // the test early.
    void Start() { window = StartMainWindow(); }
    std::unique_ptr<TMain> window;
};

}  // namespace

// Recent files go to the top of the list and a repeated name moves up instead of being added
// again. Four distinct files A, B, C, D followed by B again give B, C, D, A, with one separator
// above them.
TEST_F(ShellTest, RecentFilesFillTheFileMenuBelowOneSeparator)
{
    Start();
    // Counted before any recent file exists, so the later checks measure only what AddRecentFile
    // added.
    const int before = window->mFile->actions().size();
    std::vector<std::string> names;
    for (const char* n : {"A.sty", "B.sty", "C.sty", "D.sty"}) {
        names.push_back((temp / n).string());
        writeText(temp / n, "x");
    }
    window->AddRecentFile(names[0]);
    // The first entry adds two actions, the separator and the item; later entries add one action
    // each.
    EXPECT_EQ(window->mFile->actions().size(), before + 2) << "the first item comes with its separator";
    for (size_t i = 1; i < 4; ++i)
        window->AddRecentFile(names[i]);
    // names[1] is already in the list, so the action count stays at before + 5 and only the order
    // changes.
    window->AddRecentFile(names[1]);
    EXPECT_EQ(window->mFile->actions().size(), before + 5) << "one separator, four items";
    const std::vector<std::string> order = {names[1], names[2], names[3], names[0]};
    // File1 to File4 hold the same order as the menu items checked below.
    EXPECT_EQ((std::vector<std::string>{File1, File2, File3, File4}), order);
    for (size_t k = 0; k < 4; ++k)
        EXPECT_EQ(window->RecentItems[k]->text().toStdString(), order[k]);

    // An entry whose file is gone is told by name, opens nothing and stays.
    fs::remove(names[0]);
    // The message box is answered with OK after the test checks that its labels name the missing
    // file.
    TScriptedDialogs dialogs;
    dialogs.Then([&](QDialog& dialog) {
        std::string text;
        for (const QLabel* label : dialog.findChildren<QLabel*>())
            text += label->text().toStdString();
        EXPECT_NE(text.find(names[0]), std::string::npos) << text;
        return int(mrOk);
    });
    // Index 4 is the fourth entry, names[0], whose file has just been deleted.
    window->RecentFileClick(4);
    // The queued answer was used up, so the message box was shown exactly once.
    EXPECT_TRUE(dialogs.answers.empty());
    // The missing file keeps both its name and its place in the list; it is neither dropped nor
    // moved up.
    EXPECT_EQ(File4, names[0]);
    EXPECT_EQ(File1, names[1]);
}

// The ini file is written before the window starts, so the skin folder, skin name, on/off flag and
// effects flag all come from it. With UseSkin=0 the application keeps the system palette.
TEST_F(ShellTest, SkinSettingsChooseFolderNameAndPalette)
{
    const fs::path program = temp / "program";
    fs::create_directories(program);
    SetExeFolderOverride(program.string() + "/");
    writeText(temp / "Brevanto.ini",
              "[Skin]\r\nSkinDir=/elsewhere/skins/\r\nSkinName=Other\r\nUseSkin=0\r\nSkinEffects=1\r\n");
    Start();
    EXPECT_EQ(window->SkinManager.SkinDir(), "/elsewhere/skins/");
    EXPECT_EQ(window->SkinManager.SkinName(), "Other");
    EXPECT_FALSE(IsSkinActive());
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), SystemPalette().color(QPalette::Window));
    EXPECT_TRUE(window->SkinManager.Effects());

    // A "Skins" folder beside the program wins over the setting.
    fs::create_directories(program / "Skins");
    // The skin is switched on through the settings and LoadSkinSettings is called again, so the
    // Skins folder now present beside the program is found.
    SettingsIni->WriteBool("Skin", "UseSkin", true);
    window->LoadSkinSettings();
    EXPECT_EQ(window->SkinManager.SkinDir(), (program / "Skins").string() + "/");
    EXPECT_TRUE(IsSkinActive());
    // An active skin replaces the application palette with the skin's own palette.
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), window->SkinManager.SkinPalette().color(QPalette::Window));
    // After the window closes, the ini file holds the folder that was chosen, and the skin name
    // from the file is kept unchanged.
    window->close();
    TFastIniFile ini(IniPath());
    EXPECT_EQ(ini.ReadString("Skin", "SkinDir", ""), (program / "Skins").string() + "/");
    EXPECT_EQ(ini.ReadString("Skin", "SkinName", ""), "Other");
}

// ExecuteFontDialog goes through the installed TFontAnswer, so it changes the font only when the
// scripted answer confirms it.
TEST_F(ShellTest, FontDialogChangesTheFontOnlyWhenConfirmed)
{
    TFontAnswer dialogs;
    QFont font("Arial", 9);
    // A cancel returns false and the font stays at 9 points.
    EXPECT_FALSE(ExecuteFontDialog(font, nullptr));
    EXPECT_EQ(font.pointSize(), 9);
    dialogs.answer = true;
    EXPECT_TRUE(ExecuteFontDialog(font, nullptr));
    EXPECT_EQ(font.pointSize(), 17);
}

// The guide path points to a file that does not exist yet. The first Contents click should show a
// message naming it and open nothing; after the file is written, the second click passes it to the
// opener as a local file URL.
TEST_F(ShellTest, HelpAndVideoOpenWithTheDesktop)
{
    Start();
    TRecordingOpener opener;
    TScriptedDialogs dialogs;
    std::string shown;
    dialogs.Then([&shown](QDialog& d) {
        for (const QLabel* label : d.findChildren<QLabel*>())
            shown += label->text().toStdString();
        return int(mrOk);
    });
    SetGuideFile((temp / "Brevanto.chm").string());
    window->mContentsClick();
    EXPECT_NE(shown.find("Brevanto.chm"), std::string::npos) << "a missing help file is named";
    EXPECT_TRUE(opener.urls.empty());
    writeText(temp / "Brevanto.chm", "help");
    window->mContentsClick();
    ASSERT_EQ(opener.urls.size(), 1u);
    EXPECT_EQ(opener.urls[0], QUrl::fromLocalFile(QString::fromStdString(GuideFile())));

    // Each language file name should lead to its own video address; opener.urls[1] and
    // opener.urls[2] are compared below.
    Language = "English.lng";
    window->mVideoClick();
    Language = "lang/Russian.LNG";
    window->mVideoClick();
    ASSERT_EQ(opener.urls.size(), 3u);
    EXPECT_NE(opener.urls[1], opener.urls[2]) << "the Russian language file has its own playlist";
}

// The shipped guide is copied beside the program and the program folder is redirected there, so
// Contents opens that copy.
TEST_F(ShellTest, ContentsOpensTheShippedGuideBesideTheProgram)
{
    const auto program = temp / "program";
    fs::create_directories(program);
    fs::copy_file(testpaths::dataDir() / "Brevanto.html", program / "Brevanto.html");
    SetExeFolderOverride(program.string() + "/");
    Start();
    TRecordingOpener opener;
    TScriptedDialogs dialogs;
    std::vector<std::string> errors;
    // Only non-empty label texts are collected, so each message yields exactly one string.
    auto named = [&errors](QDialog& d) {
        for (const QLabel* label : d.findChildren<QLabel*>())
            if (!label->text().isEmpty())  // the box's picture has none
                errors.push_back(label->text().toStdString());
        return int(mrOk);
    };
    const std::string guide = (program / "Brevanto.html").string();
    // Three cases: the opener accepts the guide; the opener refuses it; the file is absent.
    const struct {
        const char* what;
        bool present;
        bool openerTakesIt;
        bool opened;  // handed to the opener
    } cases[] = {
        {"shipped", true, true, true},
        {"no program for it", true, false, true},
        {"missing", false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Once deleted, the guide stays absent for every later case, so the "missing" case has to
        // come last.
        if (!c.present)
            fs::remove(guide);
        opener.urls.clear();
        opener.answer = c.openerTakesIt;
        errors.clear();
        // An answer is queued only when a message is expected, because an answer left unused would
        // carry over into the next case.
        if (!(c.present && c.openerTakesIt))
            dialogs.Then(named);
        window->mContentsClick();
        // The opener gets the guide's URL only when the file exists. A missing file is reported
        // without calling the opener.
        EXPECT_EQ(opener.urls, c.opened ? std::vector<QUrl>{QUrl::fromLocalFile(QString::fromStdString(guide))}
                                        : std::vector<QUrl>{});
        if (c.present && c.openerTakesIt)
            EXPECT_TRUE(errors.empty());
        else if (c.present)
            EXPECT_EQ(errors, std::vector<std::string>{"No program could open the file...\n" + guide});
        else
            EXPECT_EQ(errors, std::vector<std::string>{"Unable to open the file...\n" + guide});
    }
}

// Every command that hands a file or an address to the desktop says so when
// no program takes it, naming what could not be opened.
TEST_F(ShellTest, NoProgramForAFileOrAnAddressIsToldNamingIt)
{
    // The guide is set to the shipped file so that Contents reaches the opener and does not stop
    // at a missing-file message.
    SetGuideFile((testpaths::dataDir() / "Brevanto.html").string());
    Start();
    const auto demo = temp / "demo.sty";
    testpaths::writeFile(demo, BuildDemoStyle());
    // The demo style is opened first so that the style-dependent command, Edit MIDI, has something
    // to work on.
    ASSERT_TRUE(window->OnDropFiles({QString::fromStdString(demo.string())}));
    TRecordingOpener opener;
    // The opener refuses every URL, so each command has to report that no program took it.
    opener.answer = false;
    TScriptedDialogs dialogs;
    std::vector<std::string> told;
    const auto keepText = [&told](QDialog& d) {
        std::string text;
        for (const QLabel* label : d.findChildren<QLabel*>())
            text += label->text().toStdString();
        told.push_back(text);
        return int(mrOk);
    };
    // The options dialog's buttons, clicked while it is shown.
    const auto inOptions = [&](QPushButton* TFormSetup::*button) {
        // The button member pointer is captured by value because the outer call returns before the
        // command runs.
        return [&, button] {
            dialogs.Then([&, button](QDialog& d) {
                auto& setup = dynamic_cast<TFormSetup&>(d);
                d.show();
                dialogs.Then(keepText);
                QTest::mouseClick(setup.*button, Qt::LeftButton);
                return int(mrCancel);
            });
            window->mSetup->trigger();
        };
    };
    const struct {
        const char* what;
        std::function<void()> command;
        std::string named;
    } cases[] = {
        {"Help > Contents", [&] { window->mContents->trigger(); }, GuideFile()},
        {"Help > Video", [&] { window->mVideo->trigger(); }, ""},
        {"Edit MIDI in external DAW", [&] { window->mEditMIDI->trigger(); }, TMain::ExternalMidiPath()},
        {"Open the data directory", inOptions(&TFormSetup::ButtonDataDir), DataFolder},
        {"Open application directory", inOptions(&TFormSetup::ButtonAppDir), GetExeFolder()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        told.clear();
        opener.urls.clear();
        QApplication::setActiveWindow(window.get());
        // The rfind(..., 0) == 0 test matches names that begin with "Open". Those commands queue
        // keepText inside the options answer, so queuing it here as well would leave one answer
        // unused.
        if (std::string(c.what).rfind("Open", 0) != 0)
            dialogs.Then(keepText);
        c.command();
        ASSERT_EQ(opener.urls.size(), 1u);
        ASSERT_EQ(told.size(), 1u);
        const QUrl& url = opener.urls[0];
        // A local file is named by its path and an address by its full text, matching the two
        // message forms checked next.
        const std::string name = url.isLocalFile() ? url.toLocalFile().toStdString() : url.toString().toStdString();
        EXPECT_EQ(told[0], std::string(url.isLocalFile() ? "No program could open the file...\n"
                                                         : "No program could open the address...\n") + name);
        // The paths are normalized before comparing, so a doubled or trailing separator does not
        // cause a mismatch.
        if (!c.named.empty())
            EXPECT_EQ(fs::path(name).lexically_normal(), fs::path(c.named).lexically_normal());
        // The "Unable to open" message is for a missing file, and every target here exists.
        EXPECT_EQ(told[0].find("Unable to open"), std::string::npos);
    }
    // A refused external editor leaves no wait window behind.
    EXPECT_EQ(FormExtEditWaitMain, nullptr) << "no wait for a program that never started";
}

// The guide has a section for every window that has one, and F1 in a
// window (Help > Contents in the main window) opens the guide there.
TEST_F(ShellTest, EveryWindowsHelpReachesItsOwnSectionOfTheGuide)
{
    // Every anchor returned by GuideSections must appear in the shipped guide as an id attribute.
    const fs::path guidePath = testpaths::dataDir() / "Brevanto.html";
    std::ifstream in(guidePath);
    const std::string guide((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const QString& anchor : GuideSections())
        EXPECT_NE(guide.find("id=\"" + anchor.toStdString() + "\""), std::string::npos) << anchor.toStdString();
    // Every picture the guide shows is shipped beside it.
    const QRegularExpression picture("<img src=\"([^\"]+)\"");
    int pictures = 0;
    // The loop counts one picture per <img src> match and checks that the captured file exists
    // next to the guide.
    for (auto it = picture.globalMatch(QString::fromStdString(guide)); it.hasNext(); ++pictures) {
        const std::string file = it.next().captured(1).toStdString();
        EXPECT_TRUE(fs::exists(guidePath.parent_path() / file)) << file;
    }
    // More than ten matches shows that the pattern actually found the guide's pictures.
    EXPECT_GT(pictures, 10);

    SetGuideFile(guidePath.string());
    Start();
    const auto demo = temp / "demo.sty";
    testpaths::writeFile(demo, BuildDemoStyle());
    ASSERT_TRUE(window->OnDropFiles({QString::fromStdString(demo.string())}));
    TRecordingOpener opener;
    // Builds the URL that F1 is expected to open: the guide file with the anchor as its fragment;
    // an empty anchor gives no fragment.
    const auto section = [](const char* anchor) {
        QUrl url = QUrl::fromLocalFile(QString::fromStdString(GuideFile()));
        if (*anchor)
            url.setFragment(anchor);
        return url;
    };
    const struct {
        const char* what;
        QAction* opens;
        std::function<QWidget*()> window;
        const char* anchor;
    } cases[] = {
        {"main window", nullptr, [this] { return window.get(); }, "main"},
        {"style structure", window->mStyleStruct, [] { return static_cast<QWidget*>(FormStyleStruct); },
         "structure"},
        {"XG effects", window->mXGEffects, [] { return static_cast<QWidget*>(FormXg); }, "xg-effects"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        opener.urls.clear();
        if (c.opens)
            c.opens->trigger();
        // Processing pending events lets the window opened by the action appear and take focus
        // before F1 is sent.
        QCoreApplication::processEvents();
        QWidget* shown = c.window();
        ASSERT_NE(shown, nullptr);
        QApplication::setActiveWindow(shown);
        // F1 goes to the focused child when there is one, otherwise to the window itself.
        QWidget* focus = shown->focusWidget() ? shown->focusWidget() : shown;
        QTest::keyClick(focus, Qt::Key_F1);
        ASSERT_EQ(opener.urls.size(), 1u);
        EXPECT_EQ(opener.urls[0].toString().toStdString(), section(c.anchor).toString().toStdString());
        // Only windows opened by the case are closed; the main window stays open for the next
        // case.
        if (c.opens)
            shown->close();
        QCoreApplication::processEvents();
    }
}

// F1 in a window opens the guide at the section about that window, the
// main window's and its dialogs' included; Help > Contents opens its start.
TEST_F(ShellTest, F1InEachWindowOpensItsOwnSectionAndContentsTheStart)
{
    const fs::path guidePath = testpaths::dataDir() / "Brevanto.html";
    std::ifstream in(guidePath);
    const std::string guide((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    SetGuideFile(guidePath.string());
    Start();
    TRecordingOpener opener;
    // Shows and activates the widget, then presses F1 where focus lies. It returns the fragment of
    // the one URL opened, or a readable text when none was opened, so a failure shows what
    // happened.
    const auto fragmentOfF1 = [&](QWidget& shown) {
        opener.urls.clear();
        shown.show();
        QApplication::setActiveWindow(&shown);
        QTest::keyClick(shown.focusWidget() ? shown.focusWidget() : &shown, Qt::Key_F1);
        return opener.urls.size() == 1 ? opener.urls[0].fragment().toStdString() : std::string("(no guide opened)");
    };
    const struct {
        const char* anchor;
        std::function<QWidget*()> make;
    } cases[] = {
        {"select-events", [] { return new TFormSelectEvents(Main); }},
        {"insert-event", [] { return new TFormSelInsert(Main); }},
        {"view-default", [] { return new TFormViewDefault(Main, nullptr); }},
        {"event-dialogs", [] { return new TFormTempo(Main); }},
        {"event-dialogs", [] { return new TFormKeyAfter(Main, 64, 60); }},
        {"event-dialogs", [] { return new TFormSelCont(Main, 7, 100); }},
        {"event-dialogs", [] { return new TFormTickPlus(Main); }},
        {"event-dialogs", [] { return new TFormSysex(Main); }},
        {"event-dialogs", [] { return new TFormSelPatch(Main); }},
        {"about", [] { return new TFormAbout(Main); }},
        {"check-update", [] { return new TFormUpgrade(Main); }},
    };
    for (const auto& c : cases) {
        // The forms are created with Main as parent, and the QPointer lets the form be deleted
        // explicitly at the end of each case.
        QPointer<QWidget> shown = c.make();
        SCOPED_TRACE(WindowKindName(shown).toStdString());
        EXPECT_EQ(fragmentOfF1(*shown), c.anchor);
        // The anchor checked here must also exist in the guide, so F1 never points to a section
        // the guide does not have.
        EXPECT_NE(guide.find("id=\"" + std::string(c.anchor) + "\""), std::string::npos) << c.anchor;
        delete shown.data();
    }

    // In the main window F1, the shortcut shown beside Help > Contents, is
    // its own section; the command itself opens the start.
    EXPECT_EQ(fragmentOfF1(*window), "main");
    opener.urls.clear();
    window->mContents->trigger();
    ASSERT_EQ(opener.urls.size(), 1u);
    EXPECT_EQ(opener.urls[0], QUrl::fromLocalFile(QString::fromStdString(GuideFile())));
}

// The pictures of tools/screenshots.sh: every window the main window's
// commands open on a style, one PNG each, and nothing left open.
TEST_F(ShellTest, ScreenshotsPictureEveryWindowAndLeaveNoneOpen)
{
    // The demo style is opened first so that the windows that show a style have content to
    // picture.
    Start();
    const auto demo = temp / "demo.sty";
    testpaths::writeFile(demo, BuildDemoStyle());
    ASSERT_TRUE(window->OnDropFiles({QString::fromStdString(demo.string())}));
    const QString folder = QString::fromStdString((temp / "shots").string());
    const QStringList written = ShootWindows(*window, folder);
    // Each name must be among those ShootWindows returns, and must have a PNG in the folder that
    // loads as a valid image.
    for (const char* name : {"Main", "FormStyleStruct", "FormXg", "FormSysExMsg", "FormBrevanto2", "FormSetup",
                             "FormTranspose", "FormMMPlayer", "FormSelectEvents", "FormSelInsert", "FormViewDefault"}) {
        EXPECT_TRUE(written.contains(name)) << name;
        EXPECT_FALSE(QImage(folder + "/" + name + ".png").isNull()) << name;
    }
    // After shooting, the only visible top-level widgets left are the main window and menus.
    for (QWidget* shown : QApplication::topLevelWidgets())
        EXPECT_TRUE(shown == window.get() || !shown->isVisible() || shown->inherits("QMenu"))
            << shown->metaObject()->className();
    EXPECT_EQ(window->ModalWindowRunner, nullptr);
}

TEST_F(ShellTest, CommandLineOpensAPathSplitAtABlank)
{
    REQUIRE_STYLES();
    const std::string xdg = (temp / "xdg").string();
    setenv("XDG_DATA_HOME", xdg.c_str(), 1);  // no "-path": the default data folder lands here
    fs::create_directories(temp / "my styles");
    fs::copy_file(testpaths::stylesDir() / "Samba_3.S506.STY", temp / "my styles" / "Samba.sty");
    const std::string name = (temp / "my styles" / "Samba.sty").string();
    // Splitting at the first blank passes the path as two arguments, followed by "BR"; the window
    // has to rejoin them into one name.
    const size_t blank = name.find(' ');
    // The window is built directly from these arguments, not through Start, and Main is set by
    // hand to point at it.
    window = std::make_unique<TMain>(std::vector<std::string>{name.substr(0, blank), name.substr(blank + 1), "BR"});
    Main = window.get();
    window->show();
    QCoreApplication::processEvents();
    // The variable is removed once the window is running, so later tests see their usual data
    // folder.
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(window->OpenDialogFileName, name);
    EXPECT_EQ(File1, name);
    EXPECT_GT(window->StyleEvents->Count(), 0);
    EXPECT_TRUE(window->isVisible()) << "\"BR\" is not the batch conversion";
    EXPECT_EQ(window->ExitCode, 0);
    // No copy with a leading underscore appears in the current folder, so "BR" did not start any
    // conversion.
    EXPECT_FALSE(fs::exists(fs::current_path() / "_Samba.sty"));
}

// The caption is the language file's entry 0 followed by the file name: "Brevanto deutsch:" plus
// "/s/Pop.sty". Switching language has to keep the file name in the caption.
TEST_F(ShellTest, ALanguageChangeKeepsTheFileInTheCaption)
{
    const fs::path program = temp / "program";
    fs::create_directories(program);
    SetExeFolderOverride(program.string() + "/");
    // The language file is placed in the redirected program folder, and LanguageFileName below
    // points to it.
    writeText(program / "German.lng", "[Brevanto]\r\n0=Brevanto deutsch:\r\n");
    Start();
    window->SetCaptionFile("/s/Pop.sty");
    Language = "German.lng";
    LanguageFileName = program.string() + "/German.lng";
    UseLanguage = true;
    window->ApplyLanguage();
    EXPECT_EQ(window->windowTitle(), "Brevanto deutsch:/s/Pop.sty");
}
