// Test entry of the window tests: headless unless a display is asked for.
#include "ui/DialogService.h"
#include "ui/ScreenFit.h"
#include "TestScreen.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <gtest/gtest.h>

namespace {

// A test that shows a dialog nobody scripted fails at once, where a real
// dialog would wait forever for a click.
class TUnexpectedDialogs : public TDialogService {
public:
    int ExecModal(QDialog& dialog) override
    {
        ADD_FAILURE() << "unexpected modal dialog \"" << dialog.objectName().toStdString() << "\" ("
                      << dialog.windowTitle().toStdString() << ")";
        return QDialog::Rejected;
    }
    bool OpenFile(QWidget*, TFileDialogRequest&) override { return Unexpected("open file"); }
    bool SaveFile(QWidget*, TFileDialogRequest&) override { return Unexpected("save file"); }
    bool ChooseFont(QWidget*, QFont&) override { return Unexpected("font"); }

private:
    static bool Unexpected(const char* what)
    {
        ADD_FAILURE() << "unexpected " << what << " dialog";
        return false;
    }
};

// Qt takes the modifiers a key event of QTest carries as the keys held
// now, and QTest's release of Ctrl carries Ctrl: after any
// QTest::keyClick(widget, key, Qt::ControlModifier) Ctrl stays held until
// the next key or mouse event of a test. Every test starts with none held,
// whatever the tests before it in the same program pressed.
class TReleaseHeldKeys : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override
    {
        if (QGuiApplication::keyboardModifiers() == Qt::NoModifier)
            return;
        QWidget target;
        QTest::keyRelease(&target, Qt::Key_Control, Qt::NoModifier);
    }
};

// The offscreen screen of the tests: BREVANTO_TEST_SCREEN ("1280x900"),
// else the smallest screen the program is made for, 1024 x 768. Windows
// are checked against it: none may lie partly outside it. The offscreen
// platform reads its screens from a configuration file; none is written
// when a test run asks for another platform.
std::filesystem::path ConfigureTestScreen()
{
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && std::string(platform) != "offscreen")
        return {};
    const char* asked = std::getenv("BREVANTO_TEST_SCREEN");
    int width = 1024;
    int height = 768;
    if (asked && std::sscanf(asked, "%dx%d", &width, &height) != 2) {
        std::fprintf(stderr, "BREVANTO_TEST_SCREEN \"%s\" is not WIDTHxHEIGHT\n", asked);
        std::exit(2);
    }
    const auto file =
        std::filesystem::temp_directory_path() / ("brevanto-test-screen-" + std::to_string(getpid()) + ".json");
    if (!WriteOffscreenScreenConfig(file, QSize(width, height))) {
        std::fprintf(stderr, "cannot write the test screen's configuration %s\n", file.string().c_str());
        std::exit(2);
    }
    setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + file.string()).c_str(), 1);
    return file;
}

}  // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Window tests never reach a MIDI system a developer happens to run;
    // the real ports have tests of their own.
    setenv("BREVANTO_MIDI_API", "none", 0);
    const std::filesystem::path screenFile = ConfigureTestScreen();
    QApplication app(argc, argv);
    if (!screenFile.empty())
        std::filesystem::remove(screenFile);
    // As the program does: every window fits its screen when shown.
    InstallScreenFit(app);
    TUnexpectedDialogs unexpectedDialogs;
    SetFallbackDialogService(&unexpectedDialogs);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new TReleaseHeldKeys);  // owned by gtest
    int result = RUN_ALL_TESTS();
    SetFallbackDialogService(nullptr);
    return result;
}
