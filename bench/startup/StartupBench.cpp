// Start to first shown window. Starts the program headless (offscreen) on a
// fresh data folder, lets it close itself right after its window was first
// painted, and reports two figures per run: the program's own time from its
// entry to that paint, and the whole run from process start to exit
// (loading the libraries, writing the settings and shutting down included).
//
// Usage: bench_startup [runs]   (default 20). Exit code 1 when the median of
// the whole run is 300 ms or more.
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
    double FirstPaintMs = -1;
    double WholeMs = -1;
};

bool RunOnce(const QString& dataFolder, Run& run)
{
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("BREVANTO_EXIT_AFTER_SHOW", "1");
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
    std::vector<double> paint, whole;
    for (int i = 0; i < runs + 1; ++i) {
        QTemporaryDir folder;  // an empty data folder: the first start of a new user
        Run run;
        if (!RunOnce(folder.path(), run)) {
            std::fprintf(stderr, "run %d failed\n", i);
            return 2;
        }
        if (i == 0)
            continue;  // the first run warms the file cache
        paint.push_back(run.FirstPaintMs);
        whole.push_back(run.WholeMs);
    }
    double medianWhole = Median(whole);
    std::printf("runs: %d\n", runs);
    std::printf("entry to first paint  median %.1f ms  max %.1f ms\n", Median(paint),
                *std::max_element(paint.begin(), paint.end()));
    std::printf("process start to exit median %.1f ms  max %.1f ms\n", medianWhole,
                *std::max_element(whole.begin(), whole.end()));
    std::printf("limit %.0f ms: %s\n", kLimitMs, medianWhole < kLimitMs ? "met" : "MISSED");
    return medianWhole < kLimitMs ? 0 : 1;
}
