#include "events/UFTestMidiIn.h"

#include "events/ListRowDelegate.h"
#include "events/MonitorLines.h"
#include "events/UFXgAdr.h"
#include "services/Lang.h"
#include "services/MidiIn.h"
#include "services/MidiOut.h"
#include "ui/DialogService.h"
#include "ui/FormPersist.h"
#include "ui/WindowSettings.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

TFormTestMidiIn* FormTestMidiIn = nullptr;

namespace {

struct CounterText {
    const char* Name;  // the label's object name
    const char* Heading;
};
// In the order of TFormTestMidiIn::Counter.
constexpr CounterText kCounters[TFormTestMidiIn::cCount] = {
    {"LabelEvents", "Events:"},
    {"LabelF8", "Timing Clock F8:"},
    {"LabelFE", "Active Sensing FE:"},
    {"LabelSysEx", "System Exclusive:"},
    {"LabelControlChange", "Control Change:"},
    {"LabelProgramChange", "Program Change:"},
    {"LabelNoteOn", "Note On:"},
    {"LabelNoteOff", "Note Off:"}};

constexpr uint8_t kParameterRequest = 0x30;
constexpr uint8_t kBulkDumpRequest = 0x20;

}  // namespace

TFormTestMidiIn::TFormTestMidiIn(QWidget* owner) : QDialog(owner)
{
    setObjectName("FormTestMidiIn");
    LabelName = new QLabel(this);
    LabelName->setObjectName("LabelName");
    LabelName->setTextFormat(Qt::PlainText);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName("ListBox1");
    ListBox1->setMinimumSize(360, 300);
    rowDelegate_ = new TListRowDelegate(ListBox1);
    ListBox1->setItemDelegate(rowDelegate_);
    ListBox1->setUniformItemSizes(true);

    PanelStat = new QWidget(this);
    PanelStat->setObjectName("PanelStat");
    auto* stats = new QGridLayout(PanelStat);
    for (int i = 0; i < cCount; ++i) {
        auto* heading = new QLabel(kCounters[i].Heading, PanelStat);
        heading->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        CounterLabels[size_t(i)] = new QLabel("---", PanelStat);
        CounterLabels[size_t(i)]->setObjectName(kCounters[i].Name);
        stats->addWidget(heading, i, 0);
        stats->addWidget(CounterLabels[size_t(i)], i, 1);
    }
    stats->setRowStretch(cCount, 1);

    PanelBottom = new QWidget(this);
    PanelBottom->setObjectName("PanelBottom");
    PanelBottom->setMinimumHeight(40);
    ButtonOK = new QPushButton(PanelBottom);
    ButtonOK->setObjectName("ButtonOK");
    ButtonOK->setDefault(true);
    connect(ButtonOK, &QPushButton::clicked, this, [this] { done(mrOk); });

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    pmClear = PopupMenu1->addAction(QString());
    pmClear->setObjectName("pmClear");
    pmRestart = PopupMenu1->addAction("Restart MIDI In");
    pmRestart->setObjectName("pmRestart");
    pmReadXGmem = PopupMenu1->addAction("Read XG memory");
    pmReadXGmem->setObjectName("pmReadXGmem");
    pmXgBulkDump = PopupMenu1->addAction("XG BULK Dump");
    pmXgBulkDump->setObjectName("pmXgBulkDump");
    connect(pmClear, &QAction::triggered, this, &TFormTestMidiIn::pmClearClick);
    connect(pmRestart, &QAction::triggered, this, &TFormTestMidiIn::pmRestartClick);
    connect(pmReadXGmem, &QAction::triggered, this, &TFormTestMidiIn::pmReadXGmemClick);
    connect(pmXgBulkDump, &QAction::triggered, this, &TFormTestMidiIn::pmXgBulkDumpClick);
    ListBox1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ListBox1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(ListBox1->viewport()->mapToGlobal(at)); });

    auto* middle = new QHBoxLayout;
    middle->addWidget(ListBox1, 1);
    middle->addWidget(PanelStat);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LabelName);
    layout->addLayout(middle, 1);
    layout->addWidget(PanelBottom);

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(kTimerMs);
    connect(Timer1, &QTimer::timeout, this, &TFormTestMidiIn::Timer1Timer);
    Timer1->start();

    ApplyWindowScale(*this);
    setWindowTitle(QString::fromStdString(LangText(318, "Test") + " MIDI In"));
    ButtonOK->setText(QString::fromStdString(LangText(80, "&OK")));
    pmClear->setText(QString::fromStdString(LangText(615, "Clear")));
}

TFormTestMidiIn::~TFormTestMidiIn()
{
    // A caller that deletes the window without closing it must not leave
    // MidiIn writing into the freed queue.
    if (MidiIn.Queue() == &Queue)
        StopListening();
}

void TFormTestMidiIn::Listen()
{
    MidiIn.SetErrorHandler([this](int code) { ErrorReport(code); });
    MidiIn.SetQueue(&Queue);
    MidiIn.SetActive(true);
}

void TFormTestMidiIn::StopListening()
{
    MidiIn.SetQueue(nullptr);
    MidiIn.SetActive(false);
    MidiIn.SetShortHandler(nullptr);
    MidiIn.SetLongHandler(nullptr);
    MidiIn.SetErrorHandler(nullptr);
}

void TFormTestMidiIn::FormShow()
{
    LoadFormPos(*this);
    ListBox1->setFont(font());
    rowDelegate_->RowHeight = QFontMetrics(font()).boundingRect("Yg").height() + 4;
    LabelName->setText(QString::fromStdString(MidiIn.DeviceName()));
    Listen();
}

void TFormTestMidiIn::FormClose()
{
    SaveFormPos(*this);
    StopListening();
    if (MidiOut.IsOpen())
        MidiOut.SetActive(false);
}

void TFormTestMidiIn::FormResize()
{
    ButtonOK->move((PanelBottom->width() - ButtonOK->width()) / 2, (PanelBottom->height() - ButtonOK->height()) / 2);
}

void TFormTestMidiIn::ErrorReport(int code)
{
    std::lock_guard<std::mutex> guard(errorLock_);
    errors_.push_back(code);
}

void TFormTestMidiIn::Timer1Timer()
{
    std::vector<int> errors;
    {
        std::lock_guard<std::mutex> guard(errorLock_);
        errors.swap(errors_);
    }
    for (int code : errors)
        AddLine("ERROR: " + std::to_string(code));
    while (std::unique_ptr<MIDI_BUF_ITEM> item = Queue.Pop()) {
        if (item->IsLong())
            ShowSysEx(*item);
        else
            ShowShortMessage(*item);
    }
}

void TFormTestMidiIn::Count(Counter counter)
{
    ++Counters[counter];
    CounterLabels[counter]->setText(QString::number(Counters[counter]));
}

void TFormTestMidiIn::ShowShortMessage(const MIDI_BUF_ITEM& item)
{
    if (item.status == 0xF8) {
        Count(cF8);
        return;
    }
    if (item.status == 0xFE) {
        Count(cFE);
        return;
    }
    switch (item.status & 0xF0) {
    case 0x80: Count(cNoteOff); break;
    case 0x90: Count(cNoteOn); break;
    case 0xB0: Count(cControlChange); break;
    case 0xC0: Count(cProgramChange); break;
    default: break;
    }
    Count(cEvents);
    AddLine(ShortMessageLine(item.time, item.status, item.data1, item.data2));
}

void TFormTestMidiIn::ShowSysEx(const MIDI_BUF_ITEM& item)
{
    Count(cEvents);
    Count(cSysEx);
    AddLine(SysExLine(item.time, item.data.get(), item.length));
}

void TFormTestMidiIn::AddLine(const std::string& line)
{
    ListBox1->addItem(QString::fromStdString(line));
    ListBox1->setCurrentRow(ListBox1->count() - 1);
    if (ListBox1->count() - 1 >= kMaxLines)
        delete ListBox1->takeItem(0);
}

void TFormTestMidiIn::pmClearClick()
{
    ListBox1->clear();
}

void TFormTestMidiIn::pmRestartClick()
{
    MidiIn.SetActive(false);
    Counters.fill(0);
    Listen();
}

void TFormTestMidiIn::pmReadXGmemClick()
{
    SendXgRequest(kParameterRequest);
}

void TFormTestMidiIn::pmXgBulkDumpClick()
{
    SendXgRequest(kBulkDumpRequest);
}

void TFormTestMidiIn::SendXgRequest(uint8_t kind)
{
    auto* dialog = new TFormXgAdr(this);
    FormXgAdr = dialog;
    if (Dialogs().ExecModal(*dialog) == mrOk) {
        const uint8_t request[] = {0xF0,
                                   0x43,
                                   static_cast<uint8_t>(kind | (dialog->Device() & 0x0F)),
                                   0x4C,
                                   static_cast<uint8_t>(dialog->AddressH() & 0xFF),
                                   static_cast<uint8_t>(dialog->AddressM() & 0xFF),
                                   static_cast<uint8_t>(dialog->AddressL() & 0xFF),
                                   0xF7};
        if (!MidiOut.IsOpen())
            MidiOut.SetActive(true);
        // A request the output refused is not reported as sent.
        if (MidiOut.IsOpen() && MidiOut.SendLong(request, sizeof request))
            AddLine("SENT: " + HexBytesLine(request, sizeof request));
        else
            AddLine("MIDI OUT is not open ...");
    }
    delete dialog;
    FormXgAdr = nullptr;
}

void TFormTestMidiIn::showEvent(QShowEvent* event)
{
    FormShow();
    QDialog::showEvent(event);
    FormResize();
}

void TFormTestMidiIn::done(int result)
{
    FormClose();
    QDialog::done(result);
}

void TFormTestMidiIn::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    FormResize();
}
