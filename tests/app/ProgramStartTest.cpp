// The program itself, started headless on an empty data folder and closed
// right after its window was first painted.
#include "AppTestSupport.h"
#include "TestScreen.h"

#include "app/Application.h"
#include "services/FastIni.h"

#include <QProcess>
#include <QProcessEnvironment>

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
