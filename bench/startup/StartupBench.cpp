// Start to first shown window. Starts the program headless (offscreen) on a
// fresh data folder, lets it close itself right after its window was first
// painted, and reports per run: the time from the launch (process creation,
// loading the libraries included) to that first paint, the program's own
// part of it (from its entry), and the whole run to the process's exit
// (writing the settings and shutting down included).
//
// Usage: bench_startup [runs]   (default 20). Exit code 1 when the median
// from launch to first paint is 300 ms or more.
#include <chrono>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const double kLimitMs = 300.0;

struct Run {
    double LaunchToPaintMs = -1;
    double FirstPaintMs = -1;
    double WholeMs = -1;
};

bool RunOnce(const QString& dataFolder, Run& run)
{
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    long long launched = std::chrono::duration_cast<std::chrono::nanoseconds>(
                             std::chrono::steady_clock::now().time_since_epoch()).count();
    env.insert("BREVANTO_EXIT_AFTER_SHOW", QString::number(launched));
    program.setProcessEnvironment(env);
    QElapsedTimer clock;
    clock.start();
    program.start(BREVANTO_PROGRAM, {"-path", dataFolder});
    if (!program.waitForFinished(30000))
        return false;
    run.WholeMs = clock.nsecsElapsed() / 1e6;
    QString errors = QString::fromLocal8Bit(program.readAllStandardError());
    QRegularExpressionMatch match = QRegularExpression("first-paint-ms (\\d+)").match(errors);
    if (!match.hasMatch())
        return false;
    run.FirstPaintMs = match.captured(1).toDouble();
    match = QRegularExpression("start-to-paint-ms ([0-9.]+)").match(errors);
    if (!match.hasMatch())
        return false;
    run.LaunchToPaintMs = match.captured(1).toDouble();
    return program.exitCode() == 0;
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
    std::vector<double> launch, paint, whole;
    for (int i = 0; i < runs + 1; ++i) {
        QTemporaryDir folder;  // an empty data folder: the first start of a new user
        Run run;
        if (!RunOnce(folder.path(), run)) {
            std::fprintf(stderr, "run %d failed\n", i);
            return 2;
        }
        if (i == 0)
            continue;  // the first run warms the file cache
        launch.push_back(run.LaunchToPaintMs);
        paint.push_back(run.FirstPaintMs);
        whole.push_back(run.WholeMs);
    }
    double medianLaunch = Median(launch);
    std::printf("runs: %d\n", runs);
    std::printf("launch to first paint median %.1f ms  max %.1f ms\n", medianLaunch,
                *std::max_element(launch.begin(), launch.end()));
    std::printf("entry to first paint  median %.1f ms  max %.1f ms\n", Median(paint),
                *std::max_element(paint.begin(), paint.end()));
    std::printf("launch to process exit median %.1f ms  max %.1f ms\n", Median(whole),
                *std::max_element(whole.begin(), whole.end()));
    std::printf("limit %.0f ms from launch to first paint: %s\n", kLimitMs,
                medianLaunch < kLimitMs ? "met" : "MISSED");
    return medianLaunch < kLimitMs ? 0 : 1;
}
