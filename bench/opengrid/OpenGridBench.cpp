// Opens a generated style of 1,000,000 events in the main window (offscreen)
// and reports: the time from the open to the first painted grid, the
// resident memory then (and its peak), and a scroll from the top to the
// bottom of the grid in page steps, counting the rows each repaint paints.
//
// Usage: bench_opengrid [events]   (default 1000000). Exit code 1 when the
// open to first paint takes 1.5 s or more, the resident memory reaches
// 200 MB, or a repaint paints more rows than the grid shows.
#include "../BenchClose.h"
#include "../BenchMemory.h"
#include "../BenchStyle.h"
#include "app/UMain.h"
#include "services/Func.h"
#include "ui/EventGridDelegate.h"
#include "ui/EventGridModel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include "ui/EventGridView.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

using namespace benchstyle;

namespace {

const double kOpenLimitMs = 1500.0;
const double kMemoryLimitMb = 200.0;

// The window's painter, counting the rows each repaint paints.
class CountingDelegate : public TEventGridDelegate {
public:
    using TEventGridDelegate::TEventGridDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        rows.insert(index.row());
        TEventGridDelegate::paint(painter, option, index);
    }
    mutable std::set<int> rows;
};

}  // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const TBenchFolder folder;
    QApplication app(argc, argv);
    benchclose::RefuseUnexpectedDialogs();
    const int count = argc > 1 ? std::max(10, std::atoi(argv[1])) : 1000000;

    const std::string path = folder.Path() + "/big.sty";
    WriteStyle(path, count);
    const double rssBefore = ProcStatusMb("VmRSS:");

    TMain window({"-path", folder.Path()});
    Main = &window;
    window.resize(1000, 680);
    window.show();
    QCoreApplication::processEvents();
    auto* counting = new CountingDelegate(window.EventGrid);
    counting->ColorMapping = window.GridDelegate->ColorMapping;
    window.GridDelegate = counting;
    window.EventGrid->setItemDelegate(counting);

    QElapsedTimer clock;
    clock.start();
    window.OpenDialogFileName = path;
    window.OpenStyleFile();
    window.EventGrid->viewport()->repaint();
    const double openMs = clock.nsecsElapsed() / 1e6;
    const double rss = ProcStatusMb("VmRSS:");
    const double peak = ProcStatusMb("VmHWM:");
    const int rows = window.GridModel->rowCount();
    const size_t firstPaintRows = counting->rows.size();
    const int visibleRows = window.EventGrid->viewport()->height() / window.EventGrid->rowHeight() + 2;

    // Scroll from the top to the bottom a page at a time.
    QScrollBar* bar = window.EventGrid->verticalScrollBar();
    const int page = std::max(1, bar->pageStep());
    size_t maxRowsPerPaint = 0;
    int steps = 0;
    double slowestStepMs = 0;
    QElapsedTimer scrollClock;
    scrollClock.start();
    for (int value = 0;; value = std::min(bar->maximum(), value + page)) {
        counting->rows.clear();
        QElapsedTimer step;
        step.start();
        bar->setValue(value);
        window.EventGrid->viewport()->repaint();
        slowestStepMs = std::max(slowestStepMs, step.nsecsElapsed() / 1e6);
        maxRowsPerPaint = std::max(maxRowsPerPaint, counting->rows.size());
        ++steps;
        if (value == bar->maximum())
            break;
    }
    const double scrollMs = scrollClock.nsecsElapsed() / 1e6;
    const bool reachedEnd = window.EventGrid->rowAt(window.EventGrid->viewport()->height() - 1) == rows - 1 ||
                            window.EventGrid->rowAt(window.EventGrid->viewport()->height() - 1) == -1;

    std::printf("events in the grid: %d (style file %s)\n", rows, window.StatusPanels[3]->text().toUtf8().constData());
    std::printf("open to first painted grid: %.1f ms (limit %.0f ms)\n", openMs, kOpenLimitMs);
    std::printf("resident memory after the first paint: %.1f MB, peak %.1f MB (limit %.0f MB; %.1f MB before the window)\n",
                rss, peak, kMemoryLimitMb, rssBefore);
    std::printf("rows painted by the first paint: %zu of %d visible\n", firstPaintRows, visibleRows);
    std::printf("scroll top to bottom: %d page steps in %.1f ms (slowest %.2f ms), at most %zu rows per repaint, end %s\n",
                steps, scrollMs, slowestStepMs, maxRowsPerPaint, reachedEnd ? "reached" : "NOT reached");

    const bool ok = openMs < kOpenLimitMs && peak < kMemoryLimitMb && rows >= count - 1 &&
                    maxRowsPerPaint <= size_t(visibleRows) && firstPaintRows <= size_t(visibleRows) && reachedEnd;
    std::printf("%s\n", ok ? "limits met" : "LIMITS MISSED");
    const bool closed = benchclose::CloseWithoutSaving(window);
    return ok && closed ? 0 : 1;
}
