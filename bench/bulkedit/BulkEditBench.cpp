// Times the commands that work on many events at once on generated styles
// (offscreen), each from the command to the grid repainted synchronously:
// minimum, median and maximum over the runs. The styles (100,000 and
// 1,000,000 events unless given) are written to files and opened as the
// user opens a style; the event list editor gets a copy of the opened
// style's events.
//
// Main grid: "Transpose ..." of one channel in all sections (up and down by
// turns, so every second run is back where the first began), "Select
// Events..." of every Note On (select and unselect by turns), "Remove Bank
// Events (GM only)" from the menu and from its key F8, and the delete of
// the marked events: the SysEx events (one a section), one channel's notes
// (one event in eight), and 1, 2, 3 or 16 single events spread evenly. The event list editor has the select
// and the deletes. A command that changes the style is undone outside the
// timed part: the saved events are put back and the grid rebuilt.
//
// Each figure comes with the processor time of the program's thread, which
// a loaded machine does not inflate.
//
// Usage: bench_bulkedit [--runs N] [--only TEXT] [events ...]   (default 20
// runs; --only times the commands whose name holds TEXT). The edited style
// is let go unsaved when the window closes ("Save changes?" answered No);
// exit code 1 when the window does not close.
#include "../BenchClose.h"
#include "../BenchFigures.h"
#include "../BenchMainWindow.h"
#include "../BenchMemory.h"
#include "../BenchStyle.h"
#include "app/UFTranspose.h"
#include "app/UMain.h"
#include "events/UFMidiEdit.h"
#include "events/UFSelect.h"
#include "model/MidiEvent.h"
#include "ui/DialogService.h"
#include "ui/EventGridModel.h"
#include "ui/EventGridView.h"
#include "ui/RadioGroup.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace benchstyle;

namespace {

const int kNoteOnChoice = 1;  // the select dialog's "Note On"

// --only TEXT: only the commands whose name holds it (for profiling one).
std::string onlyCommands;

bool Chosen(const std::string& name)
{
    return name.find(onlyCommands) != std::string::npos;
}

// Answers the two dialogs: the transpose dialog moves channel 1 of all
// sections a semitone up, then down, by turns; the select dialog selects
// every Note On, then unselects them, by turns. Both are confirmed with OK.
class TAnswers : public TDialogService {
public:
    int ExecModal(QDialog& dialog) override
    {
        if (auto* transpose = dynamic_cast<TFormTranspose*>(&dialog)) {
            transpose->RadioGroupChan->SetItemIndex(0);
            transpose->RGObject->SetItemIndex(1);
            transpose->UpDown->setValue((transposes_++ % 2) ? -1 : 1);
        } else if (auto* select = dynamic_cast<TFormSelectEvents*>(&dialog)) {
            select->CheckBoxHex->setChecked(false);
            select->RGType->SetItemIndex(kNoteOnChoice);
            select->RGSelUnsel->SetItemIndex(selects_++ % 2);
            select->CheckBoxAnyChan->setChecked(true);
            select->Edit1L->setText("0");
            select->Edit1H->setText("255");
            select->Edit2L->setText("0");
            select->Edit2H->setText("255");
        }
        dialog.done(mrOk);
        return dialog.result();
    }

private:
    int transposes_ = 0, selects_ = 0;
};

// Which events a delete of marked events takes.
bool IsSysEx(const MIDI_EVENT& e)
{
    return e.Status == 0xF0;
}
bool IsChannel1Note(const MIDI_EVENT& e)
{
    return e.Status == 0x80 || e.Status == 0x90;
}

std::vector<uint8_t> MarksOf(const MIDI_EVENT_LIST& list, bool (*take)(const MIDI_EVENT&))
{
    std::vector<uint8_t> marks(size_t(list.Count()), 0);
    for (int i = 0; i < list.Count(); ++i)
        marks[size_t(i)] = take(*list.Get(i)) ? 1 : 0;
    return marks;
}

// One grid under test, driven through its window's commands.
struct Grid {
    QAbstractItemView* View;  // either grid view the windows have had
    TEventGridModel* Model;
    MIDI_EVENT_LIST* Events;
    std::function<void(int row)> SetRow;
    std::function<void()> Restore;  // the saved events back, the grid rebuilt
};

using Timings = std::map<std::string, std::vector<double>>;

class GridTimer {
public:
    GridTimer(Grid grid, int runs) : grid_(std::move(grid)), runs_(runs) {}

    // Wall time; the processor time of the thread goes to cpuMs_.
    double Time(const std::function<void()>& command)
    {
        QElapsedTimer clock;
        const double cpuStart = ThreadCpuMs();
        clock.start();
        command();
        grid_.View->viewport()->repaint();
        lastCpuMs_ = ThreadCpuMs() - cpuStart;
        return clock.nsecsElapsed() / 1e6;
    }

    // A command that leaves the style as it was (or back after two runs).
    void TimeRepeated(Timings& ms, const std::string& name, const std::function<void()>& command)
    {
        if (!Chosen(name))
            return;
        for (int i = 0; i < runs_; ++i) {
            ms[name].push_back(Time(command));
            cpu_[name].push_back(lastCpuMs_);
        }
    }

    // A command that changes the style: prepare, time, put the style back.
    // Warns when the command did not change the number of events.
    void TimeChanging(Timings& ms, const std::string& name, const std::function<void()>& prepare,
                      const std::function<void()>& command)
    {
        if (!Chosen(name))
            return;
        const int before = grid_.Events->Count();
        for (int i = 0; i < runs_; ++i) {
            prepare();
            ms[name].push_back(Time(command));
            cpu_[name].push_back(lastCpuMs_);
            if (grid_.Events->Count() == before)
                std::printf("  warning: %s changed no event\n", name.c_str());
            grid_.Restore();
        }
    }

    // The marked events deleted: the SysEx (one a section), one channel's
    // notes (one event in eight) and 1, 2, 3 and 16 single events spread
    // evenly.
    void TimeDeletes(Timings& ms, const std::function<void()>& deleteCommand)
    {
        const int count = grid_.Events->Count();
        const auto timeMarked = [&](const std::string& name, const std::function<std::vector<uint8_t>()>& marks) {
            const auto prepare = [&] {
                grid_.Model->SetMarks(marks());
                grid_.SetRow(count / 2);
            };
            TimeChanging(ms, name, prepare, deleteCommand);
        };
        timeMarked("delete marked: SysEx (1 a section)", [&] { return MarksOf(*grid_.Events, &IsSysEx); });
        timeMarked("delete marked: ch 1 notes (1 in 8)", [&] { return MarksOf(*grid_.Events, &IsChannel1Note); });
        for (const int spread : {1, 2, 3, 16})
            timeMarked("delete marked: " + std::to_string(spread) + " spread", [&, spread] {
                std::vector<uint8_t> marks(size_t(count), 0);
                for (int i = 1; i <= spread; ++i)
                    marks[size_t(count / (spread + 1) * i)] = 1;
                return marks;
            });
    }

    int Middle() const { return grid_.Events->Count() / 2; }
    const Timings& CpuTimings() const { return cpu_; }

private:
    Grid grid_;
    int runs_;
    double lastCpuMs_ = 0;
    Timings cpu_;
};

// A Note On of channel 1 near the middle: the transpose dialog starts on
// the current row's channel.
int NoteOnRowNear(const MIDI_EVENT_LIST& list, int row)
{
    for (; row < list.Count(); ++row)
        if (list.Get(row)->Status == 0x90)
            return row;
    return 1;
}

void Print(const char* grid, const Timings& ms, const Timings& cpuMs, int runs)
{
    std::printf("  %s (%d runs each; ms: min / median / max, then the same of the processor time)\n", grid, runs);
    for (const auto& [command, values] : ms) {
        const Figures f = Summarise(values), cpu = Summarise(cpuMs.at(command));
        std::printf("    %-36s %9.2f %9.2f %9.2f   cpu %9.2f %9.2f %9.2f\n", command.c_str(), f.Min, f.Median, f.Max,
                    cpu.Min, cpu.Median, cpu.Max);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const TBenchFolder folder;
    QApplication app(argc, argv);
    benchclose::RefuseUnexpectedDialogs();
    const TEditBenchOptions options = ReadEditBenchOptions(argc, argv, 30000, {100000, 1000000});
    const int runs = options.Runs;
    const std::vector<int>& sizes = options.Sizes;
    onlyCommands = options.Only;

    TAnswers answers;
    SetDialogService(&answers);
    TMain window({"-path", folder.Path()});
    ShowForEditing(window);

    for (const int size : sizes) {
        const std::string path = folder.Path() + "/style" + std::to_string(size) + ".sty";
        WriteStyle(path, size);
        window.OpenDialogFileName = path;
        window.OpenStyleFile();
        window.EventGrid->viewport()->repaint();
        MIDI_EVENT_LIST saved;
        saved.Assign(*window.StyleEvents);
        std::printf("style of %d events\n", saved.Count());
        std::fflush(stdout);

        {
            Timings ms;
            GridTimer main({window.EventGrid, window.GridModel, window.StyleEvents.get(),
                            [&](int row) { window.SetEventGridRow(row); },
                            [&] {
                                window.StyleEvents->Assign(saved);
                                window.RefreshEventGrid();
                            }},
                           runs);
            window.SetEventGridRow(NoteOnRowNear(*window.StyleEvents, main.Middle()));
            main.TimeRepeated(ms, "transpose ch 1, all sections", [&] { window.mTranspose->trigger(); });
            window.SetEventGridRow(main.Middle());
            main.TimeRepeated(ms, "select by filter: Note On", [&] { window.mSelEvents->trigger(); });
            window.GridModel->SetAllMarks(false);
            // F8 is a short-cut of the main window: it reaches the command
            // only while the window is active.
            const auto atMiddle = [&] {
                QApplication::setActiveWindow(&window);
                window.SetEventGridRow(main.Middle());
            };
            main.TimeChanging(ms, "remove bank events (menu)", atMiddle, [&] { window.mRemoveBank->trigger(); });
            main.TimeChanging(ms, "remove bank events (F8)", atMiddle,
                              [&] { QTest::keyClick(window.EventGrid, Qt::Key_F8); });
            main.TimeDeletes(ms, [&] { window.pmDeleteClick(); });
            Print("main grid", ms, main.CpuTimings(), runs);
        }
        {
            TFormMidiEditor editor(&window);
            editor.resize(1000, 680);
            editor.show();
            editor.SetEvents(saved);
            QCoreApplication::processEvents();
            Timings ms;
            GridTimer list({editor.StringGrid1, editor.GridModel, &editor.Events,
                            [&](int row) { editor.SetGridRow(row); }, [&] { editor.SetEvents(saved); }},
                           runs);
            editor.SetGridRow(list.Middle());
            list.TimeRepeated(ms, "select by filter: Note On", [&] { editor.pmSelEventsClick(); });
            editor.GridModel->SetAllMarks(false);
            list.TimeDeletes(ms, [&] { editor.pmDeleteClick(); });
            Print("event list editor", ms, list.CpuTimings(), runs);
            editor.close();
        }
        std::printf("  resident memory %.0f MB, peak %.0f MB\n", ProcStatusMb("VmRSS:"), ProcStatusMb("VmHWM:"));
        std::fflush(stdout);
    }
    SetDialogService(nullptr);
    // The edited style goes unsaved.
    const bool closed = benchclose::CloseWithoutSaving(window);
    std::printf("done\n");
    return closed ? 0 : 1;
}
