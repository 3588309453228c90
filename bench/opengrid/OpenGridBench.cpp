// Opens a generated style of 1,000,000 events in the main window (offscreen)
// and reports: the time from the open to the first painted grid, the
// resident memory then (and its peak), and a scroll from the top to the
// bottom of the grid in page steps, counting the rows each repaint paints.
//
// Usage: bench_opengrid [events]   (default 1000000). Exit code 1 when the
// open to first paint takes 1.5 s or more, the resident memory reaches
// 200 MB, or a repaint paints more rows than the grid shows.
#include "../BenchMemory.h"
#include "app/UMain.h"
#include "services/Func.h"
#include "ui/EventGridDelegate.h"
#include "ui/EventGridModel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTableView>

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

namespace {

const double kOpenLimitMs = 1500.0;
const double kMemoryLimitMb = 200.0;

using Bytes = std::vector<uint8_t>;

void PutLong(Bytes& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(uint8_t(v >> shift));
}

void PutVarLen(Bytes& out, uint32_t v)
{
    uint8_t bytes[4];
    int n = 0;
    do {
        bytes[n++] = uint8_t(v & 0x7F);
        v >>= 7;
    } while (v);
    while (n-- > 0)
        out.push_back(uint8_t(bytes[n] | (n ? 0x80 : 0)));
}

void PutMeta(Bytes& out, uint32_t delta, uint8_t type, const std::string& text)
{
    PutVarLen(out, delta);
    out.insert(out.end(), {0xFF, type});
    PutVarLen(out, uint32_t(text.size()));
    out.insert(out.end(), text.begin(), text.end());
}

// A format-0 style of about `count` events: sections opened by markers, bank
// selects and program changes, note pairs on eight channels, text and SysEx
// events between them; then a CASM chunk.
Bytes MakeStyle(int count)
{
    static const char* const parts[] = {"Main A", "Main B", "Main C", "Main D", "Fill In AA", "Fill In BB"};
    Bytes track;
    int events = 0;
    PutMeta(track, 0, 0x06, "SFF2");
    PutMeta(track, 0, 0x51, std::string("\x07\xA1\x20", 3));
    PutMeta(track, 0, 0x58, std::string("\x04\x02\x18\x08", 4));
    events += 3;
    int section = 0;
    while (events < count - 1) {
        if (events % 20000 < 4) {
            PutMeta(track, 0, 0x06, parts[section++ % 6]);
            ++events;
            for (uint8_t ch = 0; ch < 8 && events < count - 4; ++ch) {
                track.insert(track.end(), {0x00, uint8_t(0xB0 | ch), 0x00, 0x00});
                track.insert(track.end(), {0x00, uint8_t(0xB0 | ch), 0x20, 0x00});
                track.insert(track.end(), {0x00, uint8_t(0xC0 | ch), uint8_t(ch * 5)});
                events += 3;
            }
            continue;
        }
        if (events % 5000 == 7) {
            PutMeta(track, 0, 0x01, "text");
            ++events;
            continue;
        }
        if (events % 1000 == 11) {
            const uint8_t sysex[] = {0x00, 0xF0, 0x08, 0x43, 0x10, 0x4C, 0x02, 0x01, 0x00, 0x01, 0xF7};
            track.insert(track.end(), std::begin(sysex), std::end(sysex));
            ++events;
            continue;
        }
        const uint8_t ch = uint8_t(events % 8);
        const uint8_t note = uint8_t(36 + events % 48);
        track.insert(track.end(), {0x00, uint8_t(0x90 | ch), note, 0x64});
        PutVarLen(track, 120);
        track.insert(track.end(), {uint8_t(0x80 | ch), note, 0x00});
        events += 2;
    }
    track.insert(track.end(), {0x00, 0xFF, 0x2F, 0x00});

    Bytes file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xE0, 'M', 'T', 'r', 'k'};
    PutLong(file, uint32_t(track.size()));
    file.insert(file.end(), track.begin(), track.end());

    Bytes record(47, 0);
    Bytes group = {'S', 'd', 'e', 'c'};
    const std::string sdec = "Main A,Main B";
    PutLong(group, uint32_t(sdec.size()));
    group.insert(group.end(), sdec.begin(), sdec.end());
    group.insert(group.end(), {'C', 't', 'b', '2'});
    PutLong(group, uint32_t(record.size()));
    group.insert(group.end(), record.begin(), record.end());
    Bytes casm = {'C', 'S', 'E', 'G'};
    PutLong(casm, uint32_t(group.size()));
    casm.insert(casm.end(), group.begin(), group.end());
    file.insert(file.end(), {'C', 'A', 'S', 'M'});
    PutLong(file, uint32_t(casm.size()));
    file.insert(file.end(), casm.begin(), casm.end());
    return file;
}

// The bench's data folder in the system's temporary folder, removed however
// the bench ends. A scroll through a million rows takes a minute, so runs are
// often stopped by Ctrl+C or a timeout: a watcher process of its own, outside
// the bench's process group, waits until the bench is gone and removes the
// folder then. Made before any thread exists, so the fork is plain.
class TBenchFolder {
public:
    TBenchFolder()
    {
        std::string name = (std::filesystem::temp_directory_path() / "bench_opengrid-XXXXXX").string();
        if (!::mkdtemp(name.data())) {
            std::perror("bench_opengrid: temporary folder");
            std::exit(2);
        }
        path_ = name;
        WatchUntilTheBenchIsGone();
    }
    ~TBenchFolder() { Remove(path_); }
    TBenchFolder(const TBenchFolder&) = delete;
    TBenchFolder& operator=(const TBenchFolder&) = delete;

    const std::string& Path() const { return path_; }

private:
    static void Remove(const std::string& path)
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }

    // The watcher reads a pipe whose writing end only the bench holds: the
    // read ends when the bench has ended, whatever way.
    void WatchUntilTheBenchIsGone()
    {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0)
            return;  // no watcher: the folder goes at a normal end only
        const pid_t watcher = ::fork();
        if (watcher == 0) {
            ::setsid();  // signals to the bench's group do not reach it
            std::signal(SIGHUP, SIG_IGN);
            ::close(ends[1]);
            char byte;
            while (::read(ends[0], &byte, 1) < 0 && errno == EINTR) {
            }
            Remove(path_);
            ::_exit(0);
        }
        ::close(ends[0]);
        if (watcher < 0)
            ::close(ends[1]);
        // ends[1] stays open until the bench ends.
    }

    std::string path_;
};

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
    const int count = argc > 1 ? std::max(10, std::atoi(argv[1])) : 1000000;

    const std::string path = folder.Path() + "/big.sty";
    {
        const Bytes style = MakeStyle(count);
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(style.data()), long(style.size()));
    }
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
    const int visibleRows = window.EventGrid->viewport()->height() / window.EventGrid->verticalHeader()->defaultSectionSize() + 2;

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
    window.close();
    return ok ? 0 : 1;
}
