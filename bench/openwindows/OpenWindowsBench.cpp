// Opens each window a command of the main window opens, on the largest style
// of the shared style folder (offscreen), and reports the time from the
// command to the window's first paint (the last paint event of its first
// paint pass): minimum, median and maximum over the runs, and the processor
// time of the program's thread over the same span (which a loaded machine
// does not inflate). Modal windows are shown by the bench's dialog service
// and closed after their first paint;
// the others are closed and destroyed after it, so every run opens anew.
//
// Windows: the CASM table editor and the CASM frames editor (" CASM" and
// " CASM 2"), the XG effects window, the SysEx message window, the style
// structure window, the event list editor (the structure window's edit of
// the first OTS track) and the options dialog.
//
// Usage: bench_openwindows [--runs N] [style]   (default 10 runs, the largest
// style of STYLES_FOLDER whose CASM both CASM editors open). Exit code 1 when
// a window's median reaches 100 ms.
#include "../BenchClose.h"
#include "../BenchFigures.h"
#include "app/UFStyleStruct.h"
#include "app/UMain.h"
#include "model/Ots.h"
#include "ui/DialogService.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTemporaryDir>
#include <QPushButton>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

const double kLimitMs = 100.0;

// Watches every paint event of the program: the first paint pass of a
// window other than the main window, timed from the start of a command.
class TPaintWatch : public QObject {
public:
    explicit TPaintWatch(QWidget* main) : main_(main) {}

    void Start()
    {
        window_ = nullptr;
        target_ = nullptr;
        lastPaintMs_ = -1;
        cpuStartMs_ = ThreadCpuMs();
        clock_.start();
    }
    // Only this window's paints count from now on (a modal window known to
    // the runner); notices painted before it are passed over.
    void Target(QWidget* window)
    {
        if (window_ != window) {
            window_ = nullptr;
            lastPaintMs_ = -1;
            inPass_ = false;
        }
        target_ = window;
    }
    bool Painted() const { return lastPaintMs_ >= 0; }
    double LastPaintMs() const { return lastPaintMs_; }
    // The processor time the program's thread took until then.
    double LastPaintCpuMs() const { return lastPaintCpuMs_; }
    // The window painted; only valid until it is destroyed.
    QWidget* Window() const { return window_; }
    const std::string& ClassName() const { return className_; }

    // Runs the event loop until the window has painted (at most two seconds).
    void WaitForPaint()
    {
        QElapsedTimer limit;
        limit.start();
        while (!Painted() && limit.elapsed() < 2000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || !watched->isWidgetType())
            return false;
        QWidget* window = static_cast<QWidget*>(watched)->window();
        if (window == main_ || (target_ && window != target_) || (window_ && window != window_) ||
            (Painted() && !inPass_) || std::strcmp(window->metaObject()->className(), "TFormMess") == 0)
            return false;
        if (window_ != window)
            className_ = window->metaObject()->className();
        window_ = window;
        inPass_ = true;
        lastPaintMs_ = clock_.nsecsElapsed() / 1e6;
        lastPaintCpuMs_ = ThreadCpuMs() - cpuStartMs_;
        return false;
    }

public:
    // A paint pass ends when the event loop is idle again.
    void EndPass() { inPass_ = false; }

private:
    QWidget* main_;
    QWidget* window_ = nullptr;
    QWidget* target_ = nullptr;
    QElapsedTimer clock_;
    double lastPaintMs_ = -1;
    double cpuStartMs_ = 0, lastPaintCpuMs_ = 0;
    bool inPass_ = false;
    std::string className_;
};

// Shows the modal dialogs, waits for their first paint and cancels them.
class TShowAndCancel : public TDialogService {
public:
    explicit TShowAndCancel(TPaintWatch& watch) : watch_(watch) {}
    int ExecModal(QDialog& dialog) override
    {
        watch_.Target(&dialog);
        dialog.show();
        watch_.WaitForPaint();
        QCoreApplication::processEvents();
        watch_.EndPass();
        dialog.hide();
        return mrCancel;
    }

private:
    TPaintWatch& watch_;
};

// The styles of the folder, the largest first.
std::vector<std::string> StylesBySize()
{
    std::vector<std::pair<std::uintmax_t, std::string>> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(STYLES_FOLDER, error))
        if (entry.is_regular_file() && entry.path().extension() != ".md")
            found.emplace_back(entry.file_size(), entry.path().string());
    std::sort(found.rbegin(), found.rend());
    std::vector<std::string> paths;
    for (auto& [size, path] : found)
        paths.push_back(path);
    return paths;
}

// Closes and destroys a window a command left open.
void Dispose(QWidget* window)
{
    QPointer<QWidget> alive = window;
    if (!alive)
        return;
    alive->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete alive.data();
    QCoreApplication::processEvents();
}

}  // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchclose::RefuseUnexpectedDialogs();
    int runs = 10;
    std::string style;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else
            style = argv[i];
    }
    // Without a style named: the largest whose CASM both editors open.
    std::vector<std::string> candidates = style.empty() ? StylesBySize() : std::vector<std::string>{style};
    if (candidates.empty()) {
        std::fprintf(stderr, "no style in %s\n", STYLES_FOLDER);
        return 2;
    }

    QTemporaryDir folder;
    TMain window({"-path", folder.path().toStdString()});
    Main = &window;
    TPaintWatch watch(&window);
    TShowAndCancel dialogs(watch);
    SetDialogService(&dialogs);
    window.resize(1000, 680);
    window.show();
    QApplication::setActiveWindow(&window);
    QCoreApplication::processEvents();
    window.MainActiveQuery = [] { return true; };
    BrevantoAdvanced = false;  // the CASM editors open modally
    window.ModalWindowRunner = [&](QWidget& modal) {
        watch.Target(&modal);
        modal.show();
        watch.WaitForPaint();
        QCoreApplication::processEvents();
        watch.EndPass();
        modal.close();
    };
    for (const std::string& candidate : candidates) {
        style = candidate;
        window.OpenDialogFileName = style;
        window.OpenStyleFile();
        QCoreApplication::processEvents();
        if (window.CasmButton->isEnabled() && window.Casm2Button->isEnabled())
            break;
        std::printf("passed over %s: its CASM does not open both editors\n", style.c_str());
    }
    std::printf("style: %s (%d events, %d OTS tracks; CASM table editor %s, frames editor %s)\n", style.c_str(),
                window.StyleEvents->Count(), OtsTrackList.Count(), window.CasmButton->isEnabled() ? "on" : "off",
                window.Casm2Button->isEnabled() ? "on" : "off");
    qApp->installEventFilter(&watch);

    std::vector<std::string> shownClasses;
    struct Command {
        const char* Window;
        std::function<void()> Open;
        bool Modal;
    };
    const std::vector<Command> commands = {
        {"CASM table editor", [&] { window.BitBtnCasmClick(); }, true},
        {"CASM frames editor", [&] { window.BitBtnCasm2Click(); }, true},
        {"XG effects window", [&] { window.mXGEffectsClick(); }, false},
        {"SysEx message window", [&] { window.mSysExClick(); }, false},
        {"style structure window", [&] { window.mStyleStructClick(); }, false},
        {"event list editor",
         [&] {
             if (!FormStyleStruct || !FormStyleStruct->ListOts->topLevelItem(0))
                 return;
             FormStyleStruct->ListOts->setCurrentItem(FormStyleStruct->ListOts->topLevelItem(0));
             FormStyleStruct->ButtonEditOTSClick();
         },
         true},
        {"options dialog", [&] { window.mSetupClick(); }, true},
    };
    bool ok = true;
    std::printf("%d runs each; ms from the command to the first paint: min / median / max, then the processor "
                "time of the program's thread in that span\n",
                runs);
    for (const Command& command : commands) {
        std::vector<double> ms, cpuMs;
        const bool needsStructure = std::strcmp(command.Window, "event list editor") == 0;
        for (int run = 0; run < runs; ++run) {
            if (needsStructure && !FormStyleStruct) {
                watch.Start();
                window.mStyleStructClick();
                watch.WaitForPaint();
                QCoreApplication::processEvents();
                watch.EndPass();
            }
            QApplication::setActiveWindow(&window);
            watch.Start();
            command.Open();
            if (!command.Modal) {
                watch.WaitForPaint();
                QCoreApplication::processEvents();
                watch.EndPass();
            }
            if (!watch.Painted())
                break;
            ms.push_back(watch.LastPaintMs());
            cpuMs.push_back(watch.LastPaintCpuMs());
            if (run == 0)
                shownClasses.push_back(watch.ClassName());
            if (!command.Modal)
                Dispose(watch.Window());
        }
        if (needsStructure && FormStyleStruct)
            Dispose(FormStyleStruct);
        if (ms.empty()) {
            std::printf("  %-24s not opened\n", command.Window);
            continue;
        }
        const Figures f = Summarise(ms), cpu = Summarise(cpuMs);
        const bool within = f.Median < kLimitMs;
        ok = ok && within;
        std::printf("  %-24s %8.1f %8.1f %8.1f   cpu %6.1f %6.1f %6.1f%s  (%s)\n", command.Window, f.Min, f.Median,
                    f.Max, cpu.Min, cpu.Median, cpu.Max, within ? "" : "  LIMIT MISSED",
                    shownClasses.empty() ? "" : shownClasses.back().c_str());
        std::fflush(stdout);
    }
    std::printf("%s (limit %.0f ms each)\n", ok ? "limits met" : "LIMITS MISSED", kLimitMs);
    qApp->removeEventFilter(&watch);
    SetDialogService(nullptr);
    // What the windows left behind goes unsaved.
    const bool closed = benchclose::CloseWithoutSaving(window);
    return ok && closed ? 0 : 1;
}
