#include "events/UFMPlayer.h"

#include "model/MidiEvent.h"
#include "services/FastIni.h"
#include "services/Func.h"
#include "services/Lang.h"
#include "services/MidiBackend.h"
#include "services/MidiOut.h"
#include "services/PlayClock.h"
#include "ui/DialogService.h"
#include "ui/FormPersist.h"
#include "ui/PlayerHost.h"
#include "ui/SmallDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdio>

TFormMMPlayer* FormMMPlayer = nullptr;

namespace {

const char* const SettingsSection = "FormMMPlayer";
constexpr int DisplayEveryMs = 50;
constexpr uint8_t AllChannels = 255;
constexpr uint8_t ChannelCount = 16;
constexpr uint8_t AllNotesOffController = 123;
const char* const IdlePosition = "00:00:0000";
// The position as event numbers, for sections of up to 99,999 events.
const char* const WidestIndexText = "00000 (00000)";
const char* const OutputNotOpenText = "MIDI OUT is not open ...";

// The lamps' colours: on, off while the channel plays, off while unused.
const QColor LampOn(0, 255, 0);
const QColor LampUsedOff(0, 128, 64);
const QColor LampUnused(128, 128, 128);

// A hint is its text followed by " ...".
QString Hint(int number, const char* english)
{
    return LangQ(number, english) + " ...";
}

class TClickLabel : public QLabel {
public:
    using QLabel::QLabel;
    std::function<void()> OnClick;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (OnClick)
            OnClick();
        event->accept();
    }
};

// The picture of the button that restores the style's tempo: an arrow
// bending back to the left.
QIcon UndoIcon()
{
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0, 90, 160), 2));
    QPainterPath bend;
    bend.moveTo(4, 7);
    bend.cubicTo(9, 2, 15, 5, 13, 12);
    painter.drawPath(bend);
    painter.setBrush(QColor(0, 90, 160));
    painter.setPen(Qt::NoPen);
    painter.drawPolygon(QPolygonF({QPointF(1, 7), QPointF(7, 3), QPointF(7, 11)}));
    return QIcon(picture);
}

}  // namespace

TFormMMPlayer::TFormMMPlayer(QWidget* owner, TPlayerHost& host, CHANNEL_INFO* channelInfo)
    : QDialog(owner),
      ChannelInfo(channelInfo),
      Engine(MidiOut, *this),
      InitEvents(Engine.InitEvents),
      SectionEvents(Engine.SectionEvents),
      Host(host)
{
    setObjectName(SettingsSection);
    Division = Host.GetTicksPerQuarter();
    OriginalTempo = Host.StyleTempo();
    BeatsPerBar = Host.StyleBeatsPerBar();
    CreateControls();
    SetTexts();
    Host.ApplyFontScale(*this);

    if (OriginalTempo == 0)
        OriginalTempo = DefaultStyleTempo;
    if (BeatsPerBar == 0)
        BeatsPerBar = 4;
    Engine.Division = Division;
    UpDownBpm->setValue(static_cast<int>(std::min<uint32_t>(BpmOfTempo(OriginalTempo), MaxBpm)));
    // The hidden tempo's place is as high as its text will be.
    ShowTempo(OriginalTempo);
    LoadOptions();
    KeepOptionsForSteps();
}

TFormMMPlayer::~TFormMMPlayer()
{
    if (IsPlaying())
        EndRun();
    if (FormMMPlayer == this)
        FormMMPlayer = nullptr;
}

// ------------------------------------------------------------ controls

void TFormMMPlayer::CreateControls()
{
    auto* right = new QVBoxLayout;
    LabelPos = new TClickLabel(IdlePosition, this);
    LabelPos->setObjectName("LabelPos");
    QFont big = LabelPos->font();
    big.setPointSize(big.pointSize() * 2);
    big.setBold(true);
    LabelPos->setFont(big);
    LabelPos->setAlignment(Qt::AlignCenter);
    LabelPos->setFrameShape(QFrame::Panel);
    LabelPos->setFrameShadow(QFrame::Sunken);
    static_cast<TClickLabel*>(LabelPos)->OnClick = [this] { LabelPosClick(); };
    LabelTempo = new QLabel(this);
    LabelTempo->setObjectName("LabelTempo");
    LabelTempo->setAlignment(Qt::AlignCenter);
    // The tempo shows only while playing, in a place kept for it: what lies
    // below it (Start and Stop) must not move when play starts or stops.
    QSizePolicy keptPlace = LabelTempo->sizePolicy();
    keptPlace.setRetainSizeWhenHidden(true);
    LabelTempo->setSizePolicy(keptPlace);
    LabelTempo->hide();
    right->addWidget(LabelPos);
    right->addWidget(LabelTempo);

    auto* buttons = new QHBoxLayout;
    ButtonStart = new QPushButton(this);
    ButtonStart->setObjectName("ButtonStart");
    ButtonStop = new QPushButton(this);
    ButtonStop->setObjectName("ButtonStop");
    ButtonStop->setEnabled(false);
    // Nothing is chosen yet: Start would do nothing.
    ButtonStart->setEnabled(false);
    buttons->addWidget(ButtonStart);
    buttons->addWidget(ButtonStop);
    right->addLayout(buttons);
    connect(ButtonStart, &QPushButton::clicked, this, [this] { ButtonStartClick(); });
    connect(ButtonStop, &QPushButton::clicked, this, [this] { ButtonStopClick(); });

    CheckBoxLoop = new QCheckBox(this);
    CheckBoxLoop->setObjectName("CheckBoxLoop");
    CheckBoxLoop->setChecked(true);
    CheckBoxEvery = new QCheckBox(this);
    CheckBoxEvery->setObjectName("CheckBoxEvery");
    CheckBoxSysEx = new QCheckBox("Sysex Event", this);
    CheckBoxSysEx->setObjectName("CheckBoxSysEx");
    for (QCheckBox* box : {CheckBoxLoop, CheckBoxEvery, CheckBoxSysEx}) {
        right->addWidget(box);
        connect(box, &QCheckBox::toggled, this, [this] { KeepOptionsForSteps(); });
    }
    right->addWidget(CreateTempoGroup());
    right->addStretch();

    auto* top = new QHBoxLayout;
    top->addWidget(CreateSectionGroup(), 1);
    top->addLayout(right);

    ButtonOK = new QPushButton(this);
    ButtonOK->setObjectName("ButtonOK");
    connect(ButtonOK, &QPushButton::clicked, this, [this] { done(mrOk); });
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(ButtonOK);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(CreateLampGroup());
    layout->addLayout(bottom);

    Timer1 = new QTimer(this);
    Timer1->setInterval(DisplayEveryMs);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    Timer1->start();

    // The S key works wherever the focus is.
    for (QWidget* child : findChildren<QWidget*>())
        filtered_.Watch(child);
}

QWidget* TFormMMPlayer::CreateSectionGroup()
{
    RGSection = new QGroupBox(this);
    RGSection->setObjectName("RGSection");
    new QGridLayout(RGSection);
    SectionButtons = new QButtonGroup(this);
    connect(SectionButtons, &QButtonGroup::idClicked, this, [this] { RGSectionClick(); });
    return RGSection;
}

QWidget* TFormMMPlayer::CreateTempoGroup()
{
    GroupBoxBPM = new QGroupBox(this);
    GroupBoxBPM->setObjectName("GroupBoxBPM");
    UpDownBpm = new QSpinBox(GroupBoxBPM);
    UpDownBpm->setObjectName("UpDownBpm");
    UpDownBpm->setRange(MinBpm, MaxBpm);
    connect(UpDownBpm, &QSpinBox::valueChanged, this, [this](int bpm) { Engine.Bpm.store(bpm); });
    SpeedButtonUndo = new QToolButton(GroupBoxBPM);
    SpeedButtonUndo->setObjectName("SpeedButtonUndo");
    SpeedButtonUndo->setIcon(UndoIcon());
    SpeedButtonAdd10 = new QToolButton(GroupBoxBPM);
    SpeedButtonAdd10->setObjectName("SpeedButtonAdd10");
    SpeedButtonAdd10->setText("+10");
    SpeedButtonSub10 = new QToolButton(GroupBoxBPM);
    SpeedButtonSub10->setObjectName("SpeedButtonSub10");
    SpeedButtonSub10->setText("-10");
    connect(SpeedButtonUndo, &QToolButton::clicked, this, [this] { SpeedButtonUndoClick(); });
    connect(SpeedButtonAdd10, &QToolButton::clicked, this, [this] { SpeedButtonAdd10Click(); });
    connect(SpeedButtonSub10, &QToolButton::clicked, this, [this] { SpeedButtonSub10Click(); });
    auto* layout = new QHBoxLayout(GroupBoxBPM);
    layout->addWidget(UpDownBpm);
    layout->addWidget(SpeedButtonUndo);
    layout->addWidget(SpeedButtonSub10);
    layout->addWidget(SpeedButtonAdd10);
    return GroupBoxBPM;
}

QWidget* TFormMMPlayer::CreateLampGroup()
{
    auto* group = new QWidget(this);
    auto* grid = new QGridLayout(group);
    auto* heading = new QLabel("On/Off", group);
    heading->setObjectName("LabelOnOff");
    grid->addWidget(heading, 0, 0, 1, 8);
    for (int channel = 0; channel < ChannelCount; ++channel) {
        auto* lamp = new TLED(group);
        lamp->setObjectName(QString("LED%1").arg(channel));
        lamp->SetOnColor(LampOn);
        lamp->SetOffColor(LampUnused);
        lamp->OnMouseDown = [this, channel] { LabelClick(channel); };
        auto* label = new TClickLabel(group);
        label->setObjectName(QString("Label%1").arg(channel));
        label->OnClick = [this, channel] { LabelClick(channel); };
        const int row = 1 + channel / 8 * 2;
        const int column = channel % 8;
        grid->addWidget(lamp, row, column, Qt::AlignHCenter);
        grid->addWidget(label, row + 1, column, Qt::AlignHCenter);
        Leds[channel] = lamp;
        ChanLabels[channel] = label;
    }
    return group;
}

void TFormMMPlayer::SetTexts()
{
    setWindowTitle(LangQ(295, "Style Player"));
    ButtonOK->setText(LangQ(80, "&OK"));
    ButtonOK->setToolTip(Hint(418, "Close player"));
    RGSection->setTitle(LangQ(296, "Section"));
    RGSection->setToolTip(Hint(415, "Select the section to play"));
    CheckBoxLoop->setText(LangQ(297, "Loop mode"));
    CheckBoxEvery->setText(LangQ(298, "Init every loop"));
    ButtonStart->setText(LangQ(299, "Start"));
    ButtonStart->setToolTip(Hint(416, "Press 'S' to start"));
    ButtonStop->setText(LangQ(300, "Stop"));
    ButtonStop->setToolTip(Hint(417, "Press 'S' to stop"));
    for (int channel = 0; channel < ChannelCount; ++channel)
        ChanLabels[channel]->setText(LangQ(301, "Chan") + " " + QString::number(channel + 1));
    GroupBoxBPM->setTitle(LangQ(341, "BPM"));
    LabelPos->setToolTip(Hint(412, "Click to change"));
    SpeedButtonUndo->setToolTip(Hint(414, "Restore original BPM"));
}

// The steps read plain copies of the options and the BPM setting.
void TFormMMPlayer::KeepOptionsForSteps()
{
    Engine.LoopMode.store(CheckBoxLoop->isChecked());
    Engine.InitEveryLoop.store(CheckBoxEvery->isChecked());
    Engine.SysExOn.store(CheckBoxSysEx->isChecked());
    Engine.Bpm.store(UpDownBpm->value());
}

void TFormMMPlayer::LoadOptions()
{
    if (!SettingsIni)
        return;
    CheckBoxLoop->setChecked(SettingsIni->ReadBool(SettingsSection, "Loop", true));
    CheckBoxEvery->setChecked(SettingsIni->ReadBool(SettingsSection, "Init", true));
    CheckBoxSysEx->setChecked(SettingsIni->ReadBool(SettingsSection, "SysEx", true));
}

void TFormMMPlayer::SaveOptions()
{
    if (!SettingsIni)
        return;
    SettingsIni->WriteBool(SettingsSection, "Loop", CheckBoxLoop->isChecked());
    SettingsIni->WriteBool(SettingsSection, "Init", CheckBoxEvery->isChecked());
    SettingsIni->WriteBool(SettingsSection, "SysEx", CheckBoxSysEx->isChecked());
}

// ------------------------------------------------------------ sections

void TFormMMPlayer::AddSection(const std::string& name)
{
    const int index = SectionCount();
    auto* item = new QRadioButton(QString::fromStdString(name), RGSection);
    item->setObjectName(QString("Section%1").arg(index));
    filtered_.Watch(item);
    SectionButtons->addButton(item, index);
    // One column, in the order the names come.
    static_cast<QGridLayout*>(RGSection->layout())->addWidget(item, index, 0);
}

int TFormMMPlayer::SectionCount() const
{
    return static_cast<int>(SectionButtons->buttons().size());
}

int TFormMMPlayer::SectionIndex() const
{
    return SectionButtons->checkedId();
}

std::string TFormMMPlayer::SectionName(int index) const
{
    const QAbstractButton* item = SectionButtons->button(index);
    return item ? item->text().toStdString() : std::string();
}

void TFormMMPlayer::ChooseSection(int index)
{
    QAbstractButton* item = SectionButtons->button(index);
    if (!item)
        return;
    item->setChecked(true);
    RGSectionClick();
}

void TFormMMPlayer::RGSectionClick()
{
    const int index = SectionIndex();
    if (index == ChosenSection)
        return;  // the same item clicked again changes nothing
    ChosenSection = index;
    const bool wasPlaying = IsPlaying();
    if (wasPlaying)
        ButtonStopClick();
    if (index < 0 || !Host.GetSectionChannels(SectionName(index)))
        return;
    ShowSectionChannels();
    if (ButtonStop->isEnabled())
        return;
    bool anyUsed = false;
    for (int channel = 0; channel < ChannelCount; ++channel)
        anyUsed = anyUsed || ChannelInfo[channel].Used;
    ButtonStart->setEnabled(anyUsed && Division != 0);
    if (anyUsed && wasPlaying)
        ButtonStartClick();
}

void TFormMMPlayer::ShowSectionChannels()
{
    for (int channel = 0; channel < ChannelCount; ++channel) {
        const bool used = ChannelInfo[channel].Used != 0;
        TLED& lamp = *Leds[channel];
        lamp.SetState(used);
        lamp.SetOffColor(used ? LampUsedOff : LampUnused);
        lamp.setEnabled(used);
        ChanLabels[channel]->setEnabled(used);
        SetLampHint(channel);
    }
}

void TFormMMPlayer::SetLampHint(int channel)
{
    TLED& lamp = *Leds[channel];
    if (lamp.OffColor() == LampUnused)
        lamp.setToolTip(Hint(413, "No notes"));
    else if (lamp.State())
        lamp.setToolTip(Hint(410, "Notes are played") + "\n" + Hint(412, "Click to change"));
    else
        lamp.setToolTip(Hint(411, "Notes are muted") + "\n" + Hint(412, "Click to change"));
}

void TFormMMPlayer::LabelClick(int channel)
{
    if (channel < 0 || channel >= ChannelCount)
        return;
    TLED& lamp = *Leds[channel];
    lamp.SetState(!lamp.State());
    if (lamp.OffColor() != LampUnused)
        SetLampHint(channel);
    ApplyChannelMutes();
}

void TFormMMPlayer::ApplyChannelMutes()
{
    for (int channel = 0; channel < ChannelCount; ++channel)
        Engine.ChannelOn[channel].store(Leds[channel]->State());
}

// ------------------------------------------------------------ start and stop

void TFormMMPlayer::ButtonStartClick()
{
    const int index = SectionIndex();
    // Division 0 would divide by zero in every step.
    if (index < 0 || Division == 0 || IsPlaying())
        return;
    SectionEvents.clear();
    Host.CollectSectionEvents(SectionEvents, SectionName(index), AllChannels);
    if (BeatsPerBar == 0)
        BeatsPerBar = 4;
    AppendEndMarker(SectionEvents, Division, BeatsPerBar);
    ApplyChannelMutes();
    if (SectionEvents.size() < 2)
        return;

    // A run whose output is closed would play on and send nothing: say so
    // and stay idle instead.
    if (MidiOut.SetActive(true) != MIDI_OK) {
        Host.ShowErrorMessage(this, OutputNotOpenText, LangText(366, "Error"));
        return;
    }
    Engine.BeginRun();
    ShowTempo(Engine.Tempo());
    LabelTempo->show();
    LabelPos->setText("0");
    ++RunNumber;
    if (!Thread.Start(Engine, GetPlayClock())) {
        Engine.EndRun();
        MidiOut.SetActive(false);
        ShowIdle();
        Host.ShowErrorMessage(this, LangText(402, "Multimedia Timer is not found..."), LangText(366, "Error"));
        return;
    }
    ButtonStart->setEnabled(false);
    ButtonStop->setEnabled(true);
}

void TFormMMPlayer::ButtonStopClick()
{
    const bool wasPlaying = IsPlaying();
    EndRun();
    if (wasPlaying)
        ShowIdle();
}

void TFormMMPlayer::EndRun()
{
    // The thread goes first: once it is joined nothing else sends, so All
    // Notes Off is the last thing the output hears before it closes.
    Engine.EndRun();
    Thread.Stop();
    AllNotesOff();
    MidiOut.SetActive(false);
}

void TFormMMPlayer::ShowIdle()
{
    LabelPos->setText(IdlePosition);
    LabelTempo->hide();
    ButtonStop->setEnabled(false);
    ButtonStart->setEnabled(SectionIndex() >= 0 && Division != 0);
}

void TFormMMPlayer::AllNotesOff()
{
    if (!MidiOut.IsOpen())
        return;
    for (uint8_t channel = 0; channel < ChannelCount; ++channel)
        MidiOut.SendShort(0xB0 | channel, AllNotesOffController, 0);
}

// What the steps hand out arrives on the play thread; the window's part
// runs later on the user-interface thread.
void TFormMMPlayer::TempoChanged(uint32_t tempo)
{
    QMetaObject::invokeMethod(this, [this, tempo] { ShowTempo(tempo); }, Qt::QueuedConnection);
}

void TFormMMPlayer::SectionPassEnded()
{
    const uint32_t run = RunNumber;
    QMetaObject::invokeMethod(
        this,
        [this, run] {
            // The user may have stopped, or stopped and started again, meanwhile.
            if (run == RunNumber && IsPlaying())
                ButtonStopClick();
        },
        Qt::QueuedConnection);
}

void TFormMMPlayer::ShowTempo(uint32_t tempo)
{
    LabelTempo->setText("BPM = " + QString::number(BpmOfTempo(tempo)));
}

// ------------------------------------------------------------ display

void TFormMMPlayer::Timer1Timer()
{
    if (!Engine.RefreshDue.exchange(false))
        return;
    if (IsPlaying())
        ShowPosition();
}

void TFormMMPlayer::ShowPosition()
{
    if (ShowIndex) {
        LabelPos->setText(QString("%1 (%2)").arg(Engine.ShownIndex.load()).arg(SectionEvents.size()));
        return;
    }
    // The display counts four beats to a bar whatever the time signature.
    const uint64_t tick = Engine.ShownTick.load();
    const uint64_t beats = tick / Division;
    char text[48];
    std::snprintf(text, sizeof text, "%02llu:%02llu:%04llu", static_cast<unsigned long long>(beats / 4),
                  static_cast<unsigned long long>(beats % 4), static_cast<unsigned long long>(tick % Division));
    LabelPos->setText(text);
}

void TFormMMPlayer::LabelPosClick()
{
    ShowIndex = !ShowIndex;
    if (!IsPlaying())
        LabelPos->setText(ShowIndex ? "0 (0)" : IdlePosition);
}

// ------------------------------------------------------------ tempo

void TFormMMPlayer::SpeedButtonUndoClick()
{
    UpDownBpm->setValue(static_cast<int>(std::min<uint32_t>(BpmOfTempo(OriginalTempo), MaxBpm)));
}

void TFormMMPlayer::SpeedButtonAdd10Click()
{
    StepBpm(10);
}

void TFormMMPlayer::SpeedButtonSub10Click()
{
    StepBpm(-10);
}

void TFormMMPlayer::StepBpm(int by)
{
    UpDownBpm->setValue(UpDownBpm->value() + by);
}

// ------------------------------------------------------------ window

void TFormMMPlayer::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (Shown)
        return;
    Shown = true;
    KeepPositionWidth();
    LoadFormPos(*this);
    if (SectionCount() > 0)
        ChooseSection(0);
}

void TFormMMPlayer::KeepPositionWidth()
{
    // The position's texts differ in width (the time, or event numbers
    // that grow as the section plays): the label is as wide as the widest
    // of them in the font it shows in, whatever it shows, so nothing beside
    // it moves.
    const QString shown = LabelPos->text();
    int widest = 0;
    for (const QString& text : {QString(IdlePosition), QString(WidestIndexText)}) {
        LabelPos->setText(text);
        widest = std::max(widest, LabelPos->sizeHint().width());
    }
    LabelPos->setText(shown);
    LabelPos->setMinimumWidth(widest);
    LabelPos->setSizePolicy(QSizePolicy::Ignored, LabelPos->sizePolicy().verticalPolicy());
}

void TFormMMPlayer::done(int result)
{
    if (!Closed) {
        Closed = true;
        SaveFormPos(*this);
        EndRun();
        SaveOptions();
    }
    QDialog::done(result);
}

void TFormMMPlayer::FormKeyDown(QKeyEvent& event)
{
    // S with any modifier keys.
    if (event.key() != Qt::Key_S)
        return;
    event.accept();
    // The key does what the button would; a disabled Start stays off.
    if (IsPlaying())
        ButtonStopClick();
    else if (ButtonStart->isEnabled())
        ButtonStartClick();
}

void TFormMMPlayer::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_S)
        FormKeyDown(*event);
    else
        QDialog::keyPressEvent(event);
}

bool TFormMMPlayer::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto& key = static_cast<QKeyEvent&>(*event);
        if (key.key() == Qt::Key_S) {
            FormKeyDown(key);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
