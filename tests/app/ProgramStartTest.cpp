// The program itself, started headless on an empty data folder and closed
// right after its window was first painted.
#include "AppTestSupport.h"
#include "TestScreen.h"

#include "app/Application.h"
#include "services/FastIni.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

#include <csignal>
#include <cstring>
#include <filesystem>

namespace {

// Runs the program with the parameters; true when it ended normally with 0.
// It runs on a screen as large as this test's own: on the offscreen
// platform's smaller default one it would fit its windows to that.
bool RunProgramOnce(const QStringList& arguments, const std::filesystem::path& folder, QString* errors = nullptr)
{
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", OffscreenPlatformLikeThisOne(folder));
    env.insert(StartupProbeVariable, "1");
    program.setProcessEnvironment(env);
    program.start(BREVANTO_PROGRAM, arguments);
    if (!program.waitForFinished(60000)) {
        program.kill();
        program.waitForFinished();
        return false;
    }
    if (errors)
        *errors = QString::fromLocal8Bit(program.readAllStandardError());
    return program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0;
}

// The folder of a running copy's working files, named for its process.
std::filesystem::path WorkFolderOf(const std::filesystem::path& dataFolder, const QProcess& program)
{
    return dataFolder / "#work" / std::to_string(program.processId());
}

}  // namespace

TEST_F(AppTest, ProgramCreatesItsSettingsAndReadsThemBack)
{
    QStringList args = {"-path", QString::fromStdString(temp.path().string()), "--demo"};
    QString errors;
    const testpaths::TempDir screenFolder;  // apart from the data folder
    ASSERT_TRUE(RunProgramOnce(args, screenFolder.path(), &errors)) << errors.toStdString();
    EXPECT_TRUE(errors.contains("first-paint-ms")) << errors.toStdString();
    ASSERT_TRUE(std::filesystem::exists(IniPath()));
    {
        TFastIniFile ini(IniPath());
        for (const char* section : {"Main", "SETUP", "Skin", "Colors", "CasmColors", "ChanColors", "ChanNames"})
            EXPECT_TRUE(ini.SectionExists(section)) << section;
        EXPECT_EQ(ini.ReadString("Main", "ImortExporMid", ""), "Midi part");
        ini.WriteInteger("Main", "Width", 812);
        ini.WriteInteger("Main", "Height", 533);
        ini.WriteString("Main", "OpenDialog", "/styles/");
    }
    ASSERT_TRUE(RunProgramOnce(args, screenFolder.path()));
    TFastIniFile ini(IniPath());
    EXPECT_EQ(ini.ReadInteger("Main", "Width", 0), 812);
    EXPECT_EQ(ini.ReadInteger("Main", "Height", 0), 533);
    EXPECT_EQ(ini.ReadString("Main", "OpenDialog", ""), "/styles/");
}

// A logout's SIGTERM, Ctrl+C's SIGINT and a closed terminal's SIGHUP end a
// running program with a style open as File > Exit does: a normal end, the
// settings held in memory written (on a new data folder they exist only
// there until the end), and the copy's working folder removed.
TEST_F(AppTest, SignalsEndTheProgramAsFileExitDoes)
{
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        // The demo style opened from the default data folder, under a
        // home of the test's own.
        const testpaths::TempDir home;
        const std::filesystem::path data = home / "Brevanto";
        const testpaths::TempDir screenFolder;
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", OffscreenPlatformLikeThisOne(screenFolder.path()));
        env.insert("XDG_DATA_HOME", QString::fromStdString(home.path().string()));
        program.setProcessEnvironment(env);
        program.start(BREVANTO_PROGRAM, {"--demo"});
        ASSERT_TRUE(program.waitForStarted(60000));
        // The working folder is made once the program has taken the signals over.
        const std::filesystem::path work = WorkFolderOf(data, program);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return std::filesystem::exists(work) || program.state() == QProcess::NotRunning; }, 60000));
        ASSERT_EQ(program.state(), QProcess::Running) << program.readAllStandardError().toStdString();
        ASSERT_FALSE(std::filesystem::exists(data / "Brevanto.ini"));

        ASSERT_EQ(::kill(static_cast<pid_t>(program.processId()), signal), 0);
        if (!program.waitForFinished(60000)) {
            program.kill();
            program.waitForFinished();
            FAIL() << "the program did not end";
        }
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
        EXPECT_FALSE(std::filesystem::exists(work));
        ASSERT_TRUE(std::filesystem::exists(data / "Brevanto.ini"));
        TFastIniFile ini((data / "Brevanto.ini").string());
        for (const char* section : {"Main", "SETUP", "Skin", "Colors"})
            EXPECT_TRUE(ini.SectionExists(section)) << section;
        EXPECT_EQ(ini.ReadString("Main", "ImortExporMid", ""), "Midi part");
    }
}
