// Start to first shown window. Starts the program headless (offscreen) on a
// fresh data folder, lets it close itself right after its window was first
// painted, and reports per run: the time from the launch (process creation,
// loading the libraries included) to that first paint, the program's own
// part of it (from its entry), and the whole run to the process's exit
// (writing the settings and shutting down included). Each run also starts a
// bare Qt window of the program's window size the same way, and the medians
// of the two launches to first paint are compared. For reference it also
// starts the same window with a menu bar and a line of text, the least any
// window showing text costs, and prints the program against that too.
//
// Usage: bench_startup [runs]   (default 20). Exit code 1 when the median
// from launch to first paint is 300 ms or more, or more than 1.3 times the
// bare window's.
#include <chrono>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const double kLimitMs = 300.0;
const double kBareRatioLimit = 1.3;

struct Run {
    double LaunchToPaintMs = -1;
    double FirstPaintMs = -1;
    double WholeMs = -1;
    QStringList WindowSize;  // width, height
};

// Starts a program with the launch time in the probe variable and waits for
// its end; its standard error, or an empty text when it failed.
QString Launch(const QString& program, const QStringList& arguments, double& wholeMs)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    long long launched = std::chrono::duration_cast<std::chrono::nanoseconds>(
                             std::chrono::steady_clock::now().time_since_epoch()).count();
    env.insert("BREVANTO_EXIT_AFTER_SHOW", QString::number(launched));
    process.setProcessEnvironment(env);
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    wholeMs = clock.nsecsElapsed() / 1e6;
    return QString::fromLocal8Bit(process.readAllStandardError());
}

bool Capture(const QString& text, const char* pattern, double& value)
{
    const QRegularExpressionMatch match = QRegularExpression(pattern).match(text);
    if (match.hasMatch())
        value = match.captured(1).toDouble();
    return match.hasMatch();
}

bool RunOnce(const QString& dataFolder, Run& run)
{
    const QString errors = Launch(BREVANTO_PROGRAM, {"-path", dataFolder}, run.WholeMs);
    const QRegularExpressionMatch size = QRegularExpression("window-size (\\d+)x(\\d+)").match(errors);
    if (size.hasMatch())
        run.WindowSize = {size.captured(1), size.captured(2)};
    return Capture(errors, "first-paint-ms (\\d+)", run.FirstPaintMs) &&
           Capture(errors, "start-to-paint-ms ([0-9.]+)", run.LaunchToPaintMs) && size.hasMatch();
}

bool RunBareWindow(const QStringList& arguments, double& launchToPaintMs)
{
    double wholeMs = 0;
    return Capture(Launch(BARE_WINDOW_PROGRAM, arguments, wholeMs), "start-to-paint-ms ([0-9.]+)", launchToPaintMs);
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 20;
    std::vector<double> launch, paint, whole, bare, withText;
    QStringList windowSize;
    for (int i = 0; i < runs + 1; ++i) {
        QTemporaryDir folder;  // an empty data folder: the first start of a new user
        Run run;
        double bareMs = 0, textMs = 0;
        if (!RunOnce(folder.path(), run) || !RunBareWindow(run.WindowSize, bareMs) ||
            !RunBareWindow(run.WindowSize + QStringList{"--text"}, textMs)) {
            std::fprintf(stderr, "run %d failed\n", i);
            return 2;
        }
        windowSize = run.WindowSize;
        if (i == 0)
            continue;  // the first run warms the file cache
        launch.push_back(run.LaunchToPaintMs);
        paint.push_back(run.FirstPaintMs);
        whole.push_back(run.WholeMs);
        bare.push_back(bareMs);
        withText.push_back(textMs);
    }
    double medianLaunch = Median(launch);
    std::printf("runs: %d\n", runs);
    std::printf("launch to first paint median %.1f ms  max %.1f ms\n", medianLaunch,
                *std::max_element(launch.begin(), launch.end()));
    std::printf("entry to first paint  median %.1f ms  max %.1f ms\n", Median(paint),
                *std::max_element(paint.begin(), paint.end()));
    std::printf("launch to process exit median %.1f ms  max %.1f ms\n", Median(whole),
                *std::max_element(whole.begin(), whole.end()));
    const double medianBare = Median(bare);
    const double ratio = medianLaunch / medianBare;
    std::printf("bare Qt window of %sx%s: launch to first paint median %.1f ms  min %.1f ms  max %.1f ms\n",
                windowSize.value(0).toUtf8().constData(), windowSize.value(1).toUtf8().constData(), medianBare,
                *std::min_element(bare.begin(), bare.end()), *std::max_element(bare.begin(), bare.end()));
    std::printf("program against the bare window: %.2f times (limit %.1f): %s\n", ratio, kBareRatioLimit,
                ratio <= kBareRatioLimit ? "met" : "MISSED");
    const double medianText = Median(withText);
    std::printf("the same window with a menu bar and a line of text: median %.1f ms; the program %.2f times that\n",
                medianText, medianLaunch / medianText);
    std::printf("limit %.0f ms from launch to first paint: %s\n", kLimitMs,
                medianLaunch < kLimitMs ? "met" : "MISSED");
    return medianLaunch < kLimitMs && ratio <= kBareRatioLimit ? 0 : 1;
}
