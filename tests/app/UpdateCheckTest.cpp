// The update check against a local HTTPS server: the notes, the update
// window, the download into the data folder and every failure's message.
#include "AppTestSupport.h"
#include "UpdateTestServer.h"

#include "app/UFMessage.h"
#include "app/UFUpgrade.h"
#include "app/UFUpgradeLoad.h"
#include "app/UMain.h"
#include "app/UpdateHttp.h"
#include "services/Func.h"
#include "services/ReleaseNotes.h"

#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest/QTest>

#include <filesystem>

namespace {

constexpr int kWaitMs = 20000;

// The opener of the tests also records programs it was asked to start.
class TStartRecordingOpener : public TRecordingOpener {
public:
    bool StartProgram(const QString& program, const QStringList&, bool, int*, const QString&) override
    {
        programs.push_back(program);
        return false;
    }
    std::vector<QString> programs;
};

ProgramVersion Installed()
{
    return GetProgramVersion();
}

ProgramVersion Bumped(int minor, int build)
{
    ProgramVersion v = Installed();
    v.Minor += minor;
    v.Build += build;
    return v;
}

// Two newer versions, the installed one and an older one, the plans and a
// note; one change line in Windows-1252.
QByteArray NewerNotes()
{
    const std::string text = VersionText(Bumped(1, 1)) + " (12.05.2024)\r\n" +
                             "+ New player\r\n"
                             "- Caf\xE9 crash\r\n" +
                             VersionText(Bumped(0, 1)) + "\r\n" + "* Faster grid\r\n" + VersionText(Installed()) +
                             "\r\n+ Old change\r\n#\r\n@Own skins\r\n$\r\nHello from the author\r\n";
    return QByteArray::fromStdString(text);
}

QByteArray InstallerBytes()
{
    QByteArray bytes(300000, '\0');
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char((unsigned(i) * 7919u) >> 3);
    return bytes;
}

std::vector<std::string> InstallerFiles(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().rfind(kInstallerFileName, 0) == 0)
            names.push_back(entry.path().filename().string());
    return names;
}

class UpdateCheckTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        SetUpdateCaCertificates({TTestHttpsServer::Certificate()});
    }
    void TearDown() override
    {
        SetUpdateCaCertificates({});
        AppTest::TearDown();
    }

    std::unique_ptr<TMain> Start(const std::string& setup)
    {
        testpaths::writeText(IniPath(), "[SETUP]\r\n" + setup);
        auto window = StartMainWindow();
        window->Timer1->stop();  // the tests tick it themselves
        return window;
    }
    std::unique_ptr<TMain> StartWithServer(const std::string& more = "")
    {
        return Start("UpdateHost=" + server.Host() + "\r\n" + more);
    }
    // The text of the next message box, which it closes.
    void ThenMessage(QString& text)
    {
        dialogs.Then([&text](QDialog& d) {
            text = static_cast<TMessageForm&>(d).Panel->text();
            return 1;
        });
    }
    void CheckAndWait(TMain& main)
    {
        main.mCheckUpdate->trigger();
        EXPECT_TRUE(QTest::qWaitFor([] { return !IsUpdateCheckRunning(); }, kWaitMs));
    }
    void WaitForDownloadEnd()
    {
        EXPECT_TRUE(QTest::qWaitFor([] { return FormUpgradeLoad == nullptr; }, kWaitMs));
    }

    // Before the window, whose countdown starts on it.
    TManualTicks ticks;
    TTestHttpsServer server;
    TScriptedDialogs dialogs;
    TStartRecordingOpener opener;
};

}  // namespace

TEST_F(UpdateCheckTest, ShowsTheNewerVersionsThePlansAndTheAuthorsNote)
{
    server.Serve(kReleaseNotesPath, {200, "OK", NewerNotes()});
    auto main = StartWithServer();
    ASSERT_TRUE(main->mCheckUpdate->isEnabled());
    dialogs.Then([](QDialog& d) {
        auto& form = static_cast<TFormUpgrade&>(d);
        EXPECT_EQ(form.VersionLabel->text().toStdString(), VersionText(Installed()));
        QTreeWidget& release = *form.ReleaseTree;
        if (release.topLevelItemCount() != 2) {
            ADD_FAILURE() << "versions listed: " << release.topLevelItemCount();
            return 2;
        }
        QTreeWidgetItem* newest = release.topLevelItem(0);
        EXPECT_EQ(newest->text(0).toStdString(), "Version: " + VersionText(Bumped(1, 1)) + "  Date: (12.05.2024)");
        EXPECT_TRUE(newest->isExpanded());
        EXPECT_EQ(release.currentItem(), newest);
        EXPECT_EQ(newest->childCount(), 2);
        EXPECT_EQ(newest->child(0)->text(0), "New player");
        EXPECT_EQ(newest->child(0)->data(0, Qt::UserRole).toInt(), 1);
        EXPECT_EQ(newest->child(1)->text(0), QString::fromUtf8("Caf\xC3\xA9 crash"));  // read as Windows-1252
        EXPECT_EQ(newest->child(1)->data(0, Qt::UserRole).toInt(), 3);
        EXPECT_EQ(release.topLevelItem(1)->child(0)->text(0), "Faster grid");
        EXPECT_EQ(form.PlansTree->topLevelItemCount(), 1);
        if (QTreeWidgetItem* plan = form.PlansTree->topLevelItem(0)) {
            EXPECT_EQ(plan->text(0), "Own skins");
            EXPECT_EQ(plan->data(0, Qt::UserRole).toInt(), 4);
        }
        EXPECT_EQ(form.AuthorNote->toPlainText(), "Hello from the author");
        return 2;
    });
    CheckAndWait(*main);
    EXPECT_EQ(dialogs.shown, std::vector<std::string>{"FormUpgrade"});
    EXPECT_EQ(FormUpgrade, nullptr);
    EXPECT_EQ(FormUpgradeLoad, nullptr);  // no "Update": nothing downloaded
    EXPECT_EQ(server.Requests(kInstallerPath), 0);
}

TEST_F(UpdateCheckTest, NotesWithoutANewerVersionSayItOnlyWhenAsked)
{
    server.Serve(kReleaseNotesPath, {200, "OK", QByteArray::fromStdString(VersionText(Installed()) + "\n+ a\n")});
    auto main = StartWithServer();
    QString text;
    ThenMessage(text);
    CheckAndWait(*main);
    EXPECT_EQ(text, "You are using the latest version...");
    EXPECT_EQ(dialogs.shown, std::vector<std::string>{"MessageForm"});
}

TEST_F(UpdateCheckTest, AnErrorAnswerOrAnEmptyBodyCannotGetTheHistory)
{
    struct Case {
        TServedFile notes;
        QString message;
    } cases[] = {
        {{404, "Not Found", "gone"}, "Couldn't get version history...\nNot Found"},
        {{500, "Server Trouble", ""}, "Couldn't get version history...\nServer Trouble"},
        {{200, "OK", ""}, "Couldn't get version history"},
    };
    auto main = StartWithServer();
    for (const Case& c : cases) {
        server.Serve(kReleaseNotesPath, c.notes);
        QString text;
        ThenMessage(text);
        CheckAndWait(*main);
        EXPECT_EQ(text, c.message) << c.notes.Status;
    }
}

TEST_F(UpdateCheckTest, AServerTheClientDoesNotTrustIsNeverRead)
{
    SetUpdateCaCertificates({});  // verification stays on: the test certificate is unknown
    server.Serve(kReleaseNotesPath, {200, "OK", NewerNotes()});
    auto main = StartWithServer();
    QString text;
    ThenMessage(text);
    CheckAndWait(*main);
    EXPECT_TRUE(text.startsWith("http get error: ")) << text.toStdString();
    EXPECT_TRUE(text.endsWith(" responcecode=0")) << text.toStdString();
    EXPECT_EQ(server.Requests(kReleaseNotesPath), 0);
    EXPECT_EQ(dialogs.shown, std::vector<std::string>{"MessageForm"});
}

TEST_F(UpdateCheckTest, WithoutAServerSettingTheCheckNamesTheSettingAndTheQuietOneDoesNothing)
{
    struct Case {
        std::string host;
        const char* named;
    } cases[] = {{"", "no update server is set"}, {"localhost/zentrova", "is not a host name"},
                 {"user@localhost", "is not a host name"}};
    for (const Case& c : cases) {
        auto main = Start("UpdateHost=" + c.host + "\r\nAutoUpdate=1\r\n");
        for (int tick = 0; tick < 10; ++tick) {
            ticks.AddSeconds(1);
            main->Timer1Tick();
        }
        EXPECT_EQ(main->UpdateCountdown, 0);
        EXPECT_FALSE(IsUpdateCheckRunning());
        EXPECT_TRUE(dialogs.shown.empty()) << c.host;
        QString text;
        ThenMessage(text);
        main->mCheckUpdate->trigger();
        EXPECT_TRUE(text.startsWith("http get error: ")) << text.toStdString();
        EXPECT_TRUE(text.contains(c.named)) << text.toStdString();
        EXPECT_TRUE(text.contains("UpdateHost")) << text.toStdString();
        dialogs.shown.clear();
        main.reset();
        CloseSettings();
    }
}

TEST_F(UpdateCheckTest, TheCountdownOfAStartWithAutoUpdateRunsTheCheckSilently)
{
    server.Serve(kReleaseNotesPath, {200, "OK", QByteArray::fromStdString(VersionText(Installed()) + "\n")});
    auto main = StartWithServer("AutoUpdate=1\r\n");
    EXPECT_EQ(main->UpdateCountdown, 10);
    for (int tick = 0; tick < 9; ++tick) {
        ticks.AddSeconds(1);
        main->Timer1Tick();
    }
    EXPECT_FALSE(IsUpdateCheckRunning());
    ticks.AddSeconds(1);
    main->Timer1Tick();
    EXPECT_TRUE(IsUpdateCheckRunning());
    EXPECT_TRUE(QTest::qWaitFor([] { return !IsUpdateCheckRunning(); }, kWaitMs));
    EXPECT_EQ(server.Requests(kReleaseNotesPath), 1);
    EXPECT_TRUE(dialogs.shown.empty());  // silent: the newest version says nothing

    // With newer versions the quiet check shows the update window.
    server.Serve(kReleaseNotesPath, {200, "OK", NewerNotes()});
    main->UpdateCountdown = 1;
    dialogs.ThenResult(2);
    ticks.AddSeconds(1);
    main->Timer1Tick();
    EXPECT_TRUE(QTest::qWaitFor([] { return !IsUpdateCheckRunning(); }, kWaitMs));
    EXPECT_EQ(dialogs.shown, std::vector<std::string>{"FormUpgrade"});
}

TEST_F(UpdateCheckTest, TheCountdownCountsSecondsOfTheClockNotTimerTicks)
{
    server.Serve(kReleaseNotesPath, {200, "OK", QByteArray::fromStdString(VersionText(Installed()) + "\n")});
    auto main = StartWithServer("AutoUpdate=1\r\n");
    // Ticks that come while no second passes, as on a busy start, count nothing.
    for (int tick = 0; tick < 20; ++tick)
        main->Timer1Tick();
    EXPECT_EQ(main->UpdateCountdown, 10);
    // A tick that comes late counts every whole second that passed.
    ticks.now += 3999;
    main->Timer1Tick();
    EXPECT_EQ(main->UpdateCountdown, 7);
    ticks.now += 1;
    main->Timer1Tick();
    EXPECT_EQ(main->UpdateCountdown, 6);
    EXPECT_FALSE(IsUpdateCheckRunning());
    ticks.AddSeconds(6);
    main->Timer1Tick();
    EXPECT_EQ(main->UpdateCountdown, 0);
    EXPECT_TRUE(IsUpdateCheckRunning());
    EXPECT_TRUE(QTest::qWaitFor([] { return !IsUpdateCheckRunning(); }, kWaitMs));
    EXPECT_EQ(server.Requests(kReleaseNotesPath), 1);
}

TEST_F(UpdateCheckTest, CheckUpdateDropsThePendingQuietCheck)
{
    server.Serve(kReleaseNotesPath, {200, "OK", QByteArray::fromStdString(VersionText(Installed()) + "\n")});
    auto main = StartWithServer("AutoUpdate=1\r\n");
    main->Timer1Tick();
    QString text;
    ThenMessage(text);
    CheckAndWait(*main);
    EXPECT_EQ(main->UpdateCountdown, 0);
    for (int tick = 0; tick < 12; ++tick)
        main->Timer1Tick();
    EXPECT_FALSE(IsUpdateCheckRunning());
    EXPECT_EQ(server.Requests(kReleaseNotesPath), 1);
}

TEST_F(UpdateCheckTest, UpdateSavesTheInstallerInTheDataFolderAndStartsNothing)
{
    server.Serve(kReleaseNotesPath, {200, "OK", NewerNotes()});
    server.Serve(kInstallerPath, {200, "OK", InstallerBytes()});
    testpaths::writeText(temp / kInstallerFileName, "an old installer");
    auto main = StartWithServer();
    QString versionShown;
    dialogs.Then([&versionShown](QDialog& d) {
        QTest::mouseClick(static_cast<TFormUpgrade&>(d).UpdateButton, Qt::LeftButton);
        return d.result();
    });
    QString text;
    dialogs.Then([&text, &versionShown](QDialog& d) {
        versionShown = FormUpgradeLoad ? FormUpgradeLoad->InfoLabel->text() : QString();
        text = static_cast<TMessageForm&>(d).Panel->text();
        return 1;
    });
    CheckAndWait(*main);
    WaitForDownloadEnd();
    EXPECT_EQ(versionShown.toStdString(), "The Brevanto update is being downloaded  " + VersionText(Bumped(1, 1)));
    const std::string target = DataFolder + kInstallerFileName;
    EXPECT_EQ(text.toStdString(), "Download:\n" + target);
    const auto saved = testpaths::readFile(target);
    EXPECT_TRUE(QByteArray(reinterpret_cast<const char*>(saved.data()), qsizetype(saved.size())) == InstallerBytes());
    EXPECT_EQ(InstallerFiles(temp.path()), std::vector<std::string>{kInstallerFileName});
    EXPECT_TRUE(opener.urls.empty());
    EXPECT_TRUE(opener.programs.empty());
    EXPECT_TRUE(main->isVisible());
}

TEST_F(UpdateCheckTest, BreakDuringTheDownloadLeavesNoFile)
{
    server.Serve(kReleaseNotesPath, {200, "OK", NewerNotes()});
    server.Serve(kInstallerPath, {200, "OK", InstallerBytes(), 40000});
    auto main = StartWithServer();
    dialogs.Then([](QDialog& d) {
        QTest::mouseClick(static_cast<TFormUpgrade&>(d).UpdateButton, Qt::LeftButton);
        return d.result();
    });
    CheckAndWait(*main);
    ASSERT_NE(FormUpgradeLoad, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([] { return FormUpgradeLoad->ProgressLabel->text() != "---"; }, kWaitMs));
    EXPECT_TRUE(FormUpgradeLoad->ProgressLabel->text().endsWith(" %"));
    QString text;
    ThenMessage(text);
    QTest::mouseClick(FormUpgradeLoad->BreakButton, Qt::LeftButton);
    WaitForDownloadEnd();
    EXPECT_TRUE(text.startsWith("http get error: ")) << text.toStdString();
    EXPECT_TRUE(InstallerFiles(temp.path()).empty());
    EXPECT_TRUE(main->isVisible());
}

TEST_F(UpdateCheckTest, AFailedDownloadSaysSoAndLeavesNoFile)
{
    server.Serve(kReleaseNotesPath, {200, "OK", NewerNotes()});
    auto main = StartWithServer();  // no installer: the server answers 404
    dialogs.Then([](QDialog& d) {
        QTest::mouseClick(static_cast<TFormUpgrade&>(d).UpdateButton, Qt::LeftButton);
        return d.result();
    });
    QString text;
    ThenMessage(text);
    CheckAndWait(*main);
    WaitForDownloadEnd();
    EXPECT_EQ(text, "Failed to download update file\nbrevantosetup.exe...\nNot Found");
    EXPECT_TRUE(InstallerFiles(temp.path()).empty());
}
