// Edits a generated style of 1,000,000 events in the main window (offscreen)
// and reports the time of each command to the next painted grid: a paste of
// 10,000 events in the middle, a move up and a move down of one event, the
// delete of the pasted events and the edit of one value through its dialog;
// then the resident memory.
//
// Usage: bench_gridedit [events]   (default 1000000). Exit code 1 when a
// single-event edit takes 16 ms or more, or the paste or the delete 100 ms
// or more.
#include "../BenchMemory.h"
#include "app/UMain.h"
#include "events/EventEditCommands.h"
#include "events/UFTempo.h"
#include "model/MidiEvent.h"
#include "model/VarLen.h"
#include "ui/DialogService.h"
#include "ui/EventGridModel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

namespace {

const double kSingleEditLimitMs = 16.0;
const double kBulkLimitMs = 100.0;
const int kPasted = 10000;

void AddShort(MIDI_EVENT_LIST& list, int delta, uint8_t status, uint8_t d1, uint8_t d2 = 0)
{
    MIDI_EVENT* e = list.Add();
    e->Delta = delta;
    e->Status = status;
    e->Data1 = d1;
    e->Data2 = d2;
}

void AddBlock(MIDI_EVENT_LIST& list, uint8_t status, uint8_t type, const std::string& body)
{
    MIDI_EVENT* e = list.Add();
    e->Status = status;
    e->Data1 = type;
    uint8_t block[64];
    const int prefix = EncodeVarLen(uint32_t(body.size()), block);
    std::copy(body.begin(), body.end(), block + prefix);
    e->SetData(block, uint32_t(prefix + body.size()));
}

// A style's MIDI part of `count` events: sections opened by markers, bank
// selects and program changes, note pairs on eight channels, a text event
// every 5,000 events and an XG parameter change every 1,000.
void MakeStyle(MIDI_EVENT_LIST& list, int count)
{
    static const char* const parts[] = {"Main A", "Main B", "Main C", "Main D", "Fill In AA", "Fill In BB"};
    list.Division = 480;
    AddBlock(list, 0xFF, 0x06, "SFF2");
    AddBlock(list, 0xFF, 0x51, std::string("\x07\xA1\x20", 3));
    AddBlock(list, 0xFF, 0x58, std::string("\x04\x02\x18\x08", 4));
    int section = 0;
    while (list.Count() < count - 1) {
        const int n = list.Count();
        if (n % 20000 < 4) {
            AddBlock(list, 0xFF, 0x06, parts[section++ % 6]);
            for (uint8_t ch = 0; ch < 8; ++ch) {
                AddShort(list, 0, uint8_t(0xB0 | ch), 0x00);
                AddShort(list, 0, uint8_t(0xB0 | ch), 0x20);
                AddShort(list, 0, uint8_t(0xC0 | ch), uint8_t(ch * 5));
            }
        } else if (n % 5000 == 7) {
            AddBlock(list, 0xFF, 0x01, "text");
        } else if (n % 1000 == 11) {
            AddBlock(list, 0xF0, 0, std::string("\x43\x10\x4C\x02\x01\x00\x01\xF7", 8));
        } else {
            const uint8_t ch = uint8_t(n % 8), note = uint8_t(36 + n % 48);
            AddShort(list, 0, uint8_t(0x90 | ch), note, 0x64);
            AddShort(list, 120, uint8_t(0x80 | ch), note, 0);
        }
    }
    AddBlock(list, 0xFF, 0x2F, "");
}

// Answers the value dialog of the edit: the tempo dialog is set to 100 beats per minute.
class TTempoAnswer : public TDialogService {
public:
    int ExecModal(QDialog& dialog) override
    {
        if (auto* tempo = dynamic_cast<TFormTempo*>(&dialog))
            tempo->UpDown->setValue(100);
        return mrOk;
    }
};

}  // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    const int count = argc > 1 ? std::max(100000, std::atoi(argv[1])) : 1000000;
    QTemporaryDir folder;
    TTempoAnswer dialogs;
    SetDialogService(&dialogs);

    TMain window({"-path", folder.path().toStdString()});
    Main = &window;
    window.resize(1000, 680);
    window.show();
    QCoreApplication::processEvents();
    window.MainActiveQuery = [] { return true; };
    DelConfirm = false;
    DelNote = true;
    MakeStyle(*window.StyleEvents, count);
    window.RefreshEventGrid();
    window.EventGrid->viewport()->repaint();
    const int events = window.StyleEvents->Count();

    // Times one command to the next painted grid.
    auto timed = [&](const std::function<void()>& command) {
        QElapsedTimer clock;
        clock.start();
        command();
        window.EventGrid->viewport()->repaint();
        return clock.nsecsElapsed() / 1e6;
    };
    const int middle = events / 2;
    for (int row = 100000; row < 100000 + kPasted; ++row)
        window.SetMark(row, true);
    window.SetEventGridRow(100000);
    const double copyMs = timed([&] { window.pmCopyClick(); });
    window.SetEventGridRow(middle);
    const double pasteMs = timed([&] { window.pmPasteClick(); });
    const bool pasted = window.StyleEvents->Count() == events + kPasted;
    window.SetEventGridRow(middle + kPasted + 5);
    const double upMs = timed([&] { window.pmMoveUpClick(); });
    const double downMs = timed([&] { window.pmMoveDownClick(); });
    for (int row = middle; row < middle + kPasted; ++row)
        window.SetMark(row, true);
    const double deleteMs = timed([&] { window.pmDeleteClick(); });
    const bool deleted = window.StyleEvents->Count() == events;
    window.SetEventGridRow(1);  // the tempo event
    const double editMs = timed([&] { window.EditCurrentEvent(); });
    const bool edited = window.StyleEvents->Tempo == 600000;
    const double rss = ProcStatusMb("VmRSS:"), peak = ProcStatusMb("VmHWM:");

    std::printf("events in the grid: %d\n", window.GridModel->RowCount());
    std::printf("copy of %d marked events: %.1f ms\n", kPasted, copyMs);
    std::printf("paste of %d events in the middle: %.1f ms (limit %.0f ms)%s\n", kPasted, pasteMs, kBulkLimitMs,
                pasted ? "" : " NOT PASTED");
    std::printf("move up: %.1f ms, move down: %.1f ms (limit %.0f ms)\n", upMs, downMs, kSingleEditLimitMs);
    std::printf("delete of the %d pasted events: %.1f ms (limit %.0f ms)%s\n", kPasted, deleteMs, kBulkLimitMs,
                deleted ? "" : " NOT DELETED");
    std::printf("edit of one value (tempo dialog): %.1f ms (limit %.0f ms)%s\n", editMs, kSingleEditLimitMs,
                edited ? "" : " NOT EDITED");
    std::printf("resident memory after: %.1f MB, peak %.1f MB\n", rss, peak);
    const bool ok = pasted && deleted && edited && pasteMs < kBulkLimitMs && deleteMs < kBulkLimitMs &&
                    upMs < kSingleEditLimitMs && downMs < kSingleEditLimitMs && editMs < kSingleEditLimitMs;
    std::printf("%s\n", ok ? "limits met" : "LIMITS MISSED");
    SetDialogService(nullptr);
    window.close();
    return ok ? 0 : 1;
}
