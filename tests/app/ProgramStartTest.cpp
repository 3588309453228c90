// The program itself, started headless on an empty data folder and closed
// right after its window was first painted.
#include "AppTestSupport.h"

#include "app/Application.h"
#include "services/FastIni.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <filesystem>

namespace {

// Runs the program with the parameters; true when it ended normally with 0.
bool RunProgramOnce(const QStringList& arguments, QString* errors = nullptr)
{
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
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
    ASSERT_TRUE(RunProgramOnce(args, &errors)) << errors.toStdString();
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
    ASSERT_TRUE(RunProgramOnce(args));
    TFastIniFile ini(IniPath());
    EXPECT_EQ(ini.ReadInteger("Main", "Width", 0), 812);
    EXPECT_EQ(ini.ReadInteger("Main", "Height", 0), 533);
    EXPECT_EQ(ini.ReadString("Main", "OpenDialog", ""), "/styles/");
}
