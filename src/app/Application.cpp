#include "app/Application.h"

#include "app/DemoStyle.h"
#include "app/SignalEnding.h"
#include "app/UMain.h"
#include "app/WindowShots.h"
#include "services/Func.h"
#include "services/WorkFolder.h"
#include "ui/ProgramIcon.h"
#include "ui/ScreenFit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QIcon>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <cstdio>
#include <cstdlib>

const char* const StartupProbeVariable = "BREVANTO_EXIT_AFTER_SHOW";

namespace {

// Closes the main window after its first paint and reports the time taken.
class TStartupProbe : public QObject {
public:
    TStartupProbe(QWidget* window, const QElapsedTimer& clock) : window_(window), clock_(clock)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_ && event->type() == QEvent::Paint && !done_) {
            done_ = true;
            std::fprintf(stderr, "first-paint-ms %lld\n", static_cast<long long>(clock_.elapsed()));
            ReportSinceLauncherStart();
            // The start-up benchmark opens a bare window of this size to compare.
            std::fprintf(stderr, "window-size %dx%d\n", window_->width(), window_->height());
            QTimer::singleShot(0, window_, [w = window_] { w->close(); });
        }
        return false;
    }

private:
    // A launcher may put its own steady-clock time (nanoseconds) in the
    // variable; the time from there covers loading the program as well.
    void ReportSinceLauncherStart() const
    {
        const char* value = std::getenv(StartupProbeVariable);
        long long launched = value ? std::atoll(value) : 0;
        if (launched <= 0)
            return;
        long long now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                            std::chrono::steady_clock::now().time_since_epoch()).count();
        std::fprintf(stderr, "start-to-paint-ms %.1f\n", (now - launched) / 1e6);
    }

    QWidget* window_;
    const QElapsedTimer& clock_;
    bool done_ = false;
};

// The demo style written into the default data folder, as the only parameter;
// no parameter when it cannot be written.
std::vector<std::string> DemoArguments()
{
    std::string path = GetDataFolder("Brevanto") + "Brevanto Demo.sty";
    if (!WriteDemoStyle(path)) {
        std::fprintf(stderr, "Brevanto: cannot write the demo style %s\n", path.c_str());
        return {};
    }
    return {path};
}

}  // namespace

int runBrevanto(int argc, char** argv)
{
    QElapsedTimer clock;
    clock.start();
    // A batch conversion ("br") needs no screen: on a machine without one
    // the program runs it without a display rather than failing to start.
    const bool batch = std::any_of(argv + 1, argv + argc, [](const char* a) { return std::strcmp(a, "br") == 0; });
    if (batch && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    QApplication::setApplicationName("Brevanto");
    QApplication::setWindowIcon(QIcon(ProgramPicture(64)));
    InstallScreenFit(app);
    // Before the window settles its working folder: from then on a signal
    // must not end the program without removing it.
    TSignalEnding signalEnding;

    // Every parameter after the program's name. "--demo" (the run script's)
    // stands for a small style the program writes into its data folder and
    // opens like a file named on the command line.
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
    if (!args.empty() && args.front() == "--demo")
        args = DemoArguments();
    // "--screenshots FOLDER" (tools/screenshots.sh): pictures of every window.
    QString shotFolder;
    if (args.size() >= 2 && args.front() == "--screenshots") {
        shotFolder = QString::fromStdString(args[1]);
        args.erase(args.begin(), args.begin() + 2);
    }

    auto* window = new TMain(args);
    Main = window;
    signalEnding.SetWindow(window);
    TStartupProbe* probe = nullptr;
    if (std::getenv(StartupProbeVariable))
        probe = new TStartupProbe(window, clock);
    window->show();
    if (!shotFolder.isEmpty())
        QTimer::singleShot(0, window, [window, shotFolder] {
            const QStringList written = ShootWindows(*window, shotFolder);
            std::fprintf(stderr, "Brevanto: %lld pictures in %s\n", static_cast<long long>(written.size()),
                         qPrintable(shotFolder));
            window->close();
        });
    int result = QApplication::exec();
    if (result == 0)
        result = window->ExitCode;
    delete probe;
    signalEnding.SetWindow(nullptr);
    delete window;
    // The working files go with the copy that made them.
    ReleaseWorkFolder();
    return result;
}
