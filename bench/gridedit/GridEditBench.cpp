// Edits generated styles in the main grid and in the event list editor
// (offscreen) and reports, for each style size, the time of each command to
// the grid repainted synchronously: minimum, median and maximum over the
// runs. The styles (100,000, 1,000,000 and 4,000,000 events unless given)
// are written to files and opened as the user opens a style; the event list
// editor gets a copy of the opened style's events.
//
// Commands: the edit of one value (the tempo dialog), the insert of one
// event (the insert dialog answered with "Track end", which has no value
// dialog after it), the delete of one event, a move up and a move down, the
// cut and the paste of one event, the paste of 10,000 events and the delete
// of 10,000 marked events; the single-event commands in the middle of the
// style.
//
// Usage: bench_gridedit [--runs N] [events ...]   (default 20 runs). Exit
// code 1 when, on the style nearest 1,000,000 events, a single-event command
// takes 16 ms or more at its maximum or the 10,000-event paste 30 ms or more
// at its median, or when a single-event median on the largest style is more
// than 1.5 times that on the smallest (plus half a millisecond of timer
// noise), or when the window does not close. The edited style is let go
// unsaved when the window closes ("Save changes?" answered No).
#include "../BenchClose.h"
#include "../BenchMemory.h"
#include "../BenchFigures.h"
#include "../BenchMainWindow.h"
#include "../BenchStyle.h"
#include "app/UMain.h"
#include "events/EventEditCommands.h"
#include "events/UFInsert.h"
#include "events/UFMidiEdit.h"
#include "events/UFTempo.h"
#include "model/MidiEvent.h"
#include "ui/DialogService.h"
#include "ui/EventGridModel.h"
#include "ui/RadioGroup.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSpinBox>
#include "ui/EventGridView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace benchstyle;

namespace {

const double kSingleEditLimitMs = 16.0;
const double kPasteLimitMs = 30.0;
const double kGrowthLimit = 1.5;
const double kNoiseMs = 0.5;
const int kBulk = 10000;
const int kTrackEndChoice = 9;  // the insert dialog's "Track end"

// Answers the dialogs of the commands: the tempo dialog alternates between
// two tempos, so every edit changes the event; the insert dialog chooses
// "Track end".
class TAnswers : public TDialogService {
public:
    int ExecModal(QDialog& dialog) override
    {
        if (auto* tempo = dynamic_cast<TFormTempo*>(&dialog))
            tempo->UpDown->setValue((tempos_++ % 2) ? 100 : 101);
        if (auto* insert = dynamic_cast<TFormSelInsert*>(&dialog))
            insert->RGType->SetItemIndex(kTrackEndChoice);
        return mrOk;
    }

private:
    int tempos_ = 0;
};

// One grid under test, driven through its window's commands.
struct Grid {
    const char* Name;
    TEventGridView* View;
    TEventGridModel* Model;
    std::function<void(int row)> SetRow;
    std::function<void()> Edit, Insert, Delete, Up, Down, Copy, Cut, Paste;
};

// The commands of one grid, timed on one style.
class GridTimer {
public:
    GridTimer(Grid grid, int runs) : grid_(std::move(grid)), runs_(runs) {}

    // Times one command to the repainted grid.
    double Time(const std::function<void()>& command)
    {
        QElapsedTimer clock;
        clock.start();
        command();
        grid_.View->viewport()->repaint();
        return clock.nsecsElapsed() / 1e6;
    }

    // Makes row current and paints the grid there, untimed: on screen the
    // grid shows the row it scrolled to before the user gives a command.
    void MoveTo(int row)
    {
        grid_.SetRow(row);
        grid_.View->viewport()->repaint();
    }

    std::map<std::string, Figures> Run()
    {
        std::map<std::string, std::vector<double>> ms;
        const int events = grid_.Model->List()->Count();
        const int middle = events / 2;
        MoveTo(1);  // the tempo event
        for (int i = 0; i < runs_; ++i)
            ms["edit one value"].push_back(Time(grid_.Edit));
        MoveTo(middle);
        for (int i = 0; i < runs_; ++i)
            ms["insert one event"].push_back(Time(grid_.Insert));
        MoveTo(middle);
        for (int i = 0; i < runs_; ++i)
            ms["delete one event"].push_back(Time(grid_.Delete));
        MoveTo(middle);
        for (int i = 0; i < runs_; ++i) {
            ms["move one up"].push_back(Time(grid_.Up));
            ms["move one down"].push_back(Time(grid_.Down));
        }
        for (int i = 0; i < runs_; ++i) {
            MoveTo(middle);
            ms["cut one event"].push_back(Time(grid_.Cut));
            ms["paste one event"].push_back(Time(grid_.Paste));
        }
        // The block copied: 10,000 rows from the start.
        std::vector<uint8_t> marks(size_t(grid_.Model->RowCount()), 0);
        std::fill(marks.begin() + 10, marks.begin() + 10 + kBulk, 1);
        grid_.Model->SetMarks(marks);
        MoveTo(10);
        grid_.Copy();
        for (int i = 0; i < runs_; ++i) {
            MoveTo(middle);
            ms["paste 10,000 events"].push_back(Time(grid_.Paste));
            std::vector<uint8_t> pasted(size_t(grid_.Model->RowCount()), 0);
            std::fill(pasted.begin() + middle, pasted.begin() + middle + kBulk, 1);
            grid_.Model->SetMarks(pasted);
            ms["delete 10,000 marked events"].push_back(Time(grid_.Delete));
        }
        if (grid_.Model->List()->Count() != events)
            std::printf("  %s: the style has %d events after the runs, not %d\n", grid_.Name,
                        grid_.Model->List()->Count(), events);
        std::map<std::string, Figures> figures;
        for (auto& [name, values] : ms)
            figures[name] = Summarise(values);
        return figures;
    }

private:
    Grid grid_;
    int runs_;
};

bool IsSingleEvent(const std::string& command)
{
    return command.find("10,000") == std::string::npos;
}

}  // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const TBenchFolder folder;
    QApplication app(argc, argv);
    benchclose::RefuseUnexpectedDialogs();
    const TEditBenchOptions options = ReadEditBenchOptions(argc, argv, 3 * kBulk, {100000, 1000000, 4000000});
    const int runs = options.Runs;
    const std::vector<int>& sizes = options.Sizes;

    TAnswers answers;
    SetDialogService(&answers);
    TMain window({"-path", folder.Path()});
    ShowForEditing(window);

    // figures[size][grid][command]
    std::map<int, std::map<std::string, std::map<std::string, Figures>>> figures;
    for (const int size : sizes) {
        const std::string path = folder.Path() + "/style" + std::to_string(size) + ".sty";
        WriteStyle(path, size);
        QElapsedTimer clock;
        clock.start();
        window.OpenDialogFileName = path;
        window.OpenStyleFile();
        window.EventGrid->viewport()->repaint();
        const double openMs = clock.nsecsElapsed() / 1e6;
        const int events = window.StyleEvents->Count();
        std::printf("style of %d events: opened to the painted grid in %.0f ms\n", events, openMs);

        Grid main{"main grid",
                  window.EventGrid,
                  window.GridModel,
                  [&](int row) { window.SetEventGridRow(row); },
                  [&] { window.EditCurrentEvent(); },
                  [&] { window.pmInsertClick(); },
                  [&] { window.pmDeleteClick(); },
                  [&] { window.pmMoveUpClick(); },
                  [&] { window.pmMoveDownClick(); },
                  [&] { window.pmCopyClick(); },
                  [&] { window.pmCutClick(); },
                  [&] { window.pmPasteClick(); }};
        figures[events]["main grid"] = GridTimer(main, runs).Run();

        {
            TFormMidiEditor editor(&window);
            editor.resize(1000, 680);
            editor.show();
            editor.SetEvents(*window.StyleEvents);
            QCoreApplication::processEvents();
            Grid list{"event list editor",
                      editor.StringGrid1,
                      editor.GridModel,
                      [&](int row) { editor.SetGridRow(row); },
                      [&] { editor.EditCurrentEvent(); },
                      [&] { editor.pmInsertClick(); },
                      [&] { editor.pmDeleteClick(); },
                      [&] { editor.pmMoveUpClick(); },
                      [&] { editor.pmMoveDownClick(); },
                      [&] { editor.pmCopyClick(); },
                      [&] { editor.pmCutClick(); },
                      [&] { editor.pmPasteClick(); }};
            figures[events]["event list editor"] = GridTimer(list, runs).Run();
            editor.close();
        }
        for (const auto& [grid, commands] : figures[events]) {
            std::printf("  %s (%d runs each; ms: min / median / max)\n", grid.c_str(), runs);
            for (const auto& [command, f] : commands)
                std::printf("    %-28s %8.2f %8.2f %8.2f\n", command.c_str(), f.Min, f.Median, f.Max);
        }
        std::printf("  resident memory %.0f MB, peak %.0f MB\n", ProcStatusMb("VmRSS:"), ProcStatusMb("VmHWM:"));
        std::fflush(stdout);
    }

    // The limits: on the style nearest a million events, and the growth
    // from the smallest style to the largest.
    bool ok = true;
    const auto nearest = std::min_element(figures.begin(), figures.end(), [](const auto& a, const auto& b) {
        return std::abs(a.first - 1000000) < std::abs(b.first - 1000000);
    });
    for (const auto& [grid, commands] : nearest->second)
        for (const auto& [command, f] : commands) {
            const bool single = IsSingleEvent(command);
            const bool paste = command == "paste 10,000 events";
            if ((single && f.Max >= kSingleEditLimitMs) || (paste && f.Median >= kPasteLimitMs)) {
                std::printf("LIMIT MISSED on %d events: %s, %s\n", nearest->first, grid.c_str(), command.c_str());
                ok = false;
            }
        }
    if (figures.size() > 1) {
        const auto& smallest = figures.begin()->second;
        const auto& largest = figures.rbegin()->second;
        std::printf("growth of the single-event medians from %d to %d events:\n", figures.begin()->first,
                    figures.rbegin()->first);
        for (const auto& [grid, commands] : largest)
            for (const auto& [command, f] : commands) {
                if (!IsSingleEvent(command))
                    continue;
                const double small = smallest.at(grid).at(command).Median;
                const double ratio = f.Median / std::max(small, 1e-3);
                const bool within = f.Median <= kGrowthLimit * small + kNoiseMs;
                std::printf("  %-18s %-20s %6.2f x%s\n", grid.c_str(), command.c_str(), ratio, within ? "" : "  MISSED");
                ok = ok && within;
            }
    }
    std::printf("%s\n", ok ? "limits met" : "LIMITS MISSED");
    SetDialogService(nullptr);
    // The edited style goes unsaved.
    const bool closed = benchclose::CloseWithoutSaving(window);
    return ok && closed ? 0 : 1;
}
