#include "events/PlayEngine.h"

#include "services/MidiOut.h"

#include <algorithm>
#include <limits>

namespace {

constexpr uint32_t MicrosecondsPerMinute = 60000000;
constexpr uint32_t RefreshEveryMs = 50;
constexpr uint8_t SysExStatus = 0xF0;
constexpr uint8_t TempoMark = 0xFF;

}  // namespace

uint32_t TempoOfBpm(int bpm)
{
    return MicrosecondsPerMinute / static_cast<uint32_t>(std::clamp(bpm, MinBpm, MaxBpm));
}

uint32_t BpmOfTempo(uint32_t tempo)
{
    return MicrosecondsPerMinute / std::max<uint32_t>(tempo, 1);
}

bool AppendEndMarker(TMidiEventList& events, uint16_t division, uint8_t beatsPerBar)
{
    if (division == 0 || beatsPerBar == 0)
        return false;
    const uint64_t length = static_cast<uint64_t>(std::max<int32_t>(MidiEventsEndTime(events), 0));
    const uint64_t beats = (length + division - 1) / division;
    const uint64_t end = uint64_t(division) * (beats / beatsPerBar * beatsPerBar);
    if (length >= end || end > uint64_t(std::numeric_limits<int32_t>::max()))
        return false;
    TMidiEvent& marker = events.emplace_back();
    marker.Delta = static_cast<int32_t>(end - length);
    marker.Tick = static_cast<int32_t>(end);
    return true;
}

TPlayEngine::TPlayEngine(CMIDIOUT& output, TPlayEvents& events) : output_(output), events_(events)
{
    for (auto& on : ChannelOn)
        on.store(true);
}

void TPlayEngine::BeginRun()
{
    clock_ = nullptr;
    manualNow_ = TimePoint{};
    tempo_ = toldTempo_ = TempoOfBpm(Bpm.load());
    currentTick_ = 0;
    playingInit_ = true;
    runStart_ = lastStep_ = manualNow_;
    refreshSlot_ = 0;
    StartPass(runStart_);
    ShownTick.store(0);
    ShownIndex.store(0);
    RefreshDue.store(false);
    playing_.store(true);
}

void TPlayEngine::UseClock(TPlayClock& clock)
{
    clock_ = &clock;
    runStart_ = lastStep_ = clock.Now();
    StartPass(runStart_);
}

TPlayEngine::TimePoint TPlayEngine::Now() const
{
    return clock_ ? clock_->Now() : manualNow_;
}

void TPlayEngine::StartPass(TimePoint start)
{
    passStart_ = tempoStart_ = portFreeAt_ = start;
    tickOffset_ = 0;
    nextIndex_ = 0;
}

TPlayEngine::TimePoint TPlayEngine::DueTime(int64_t tick) const
{
    // (ticks × tempo µs) / division, in nanoseconds rounded up, without
    // leaving 64 bits for any tick and tempo a style can hold.
    const uint64_t ticks = static_cast<uint64_t>(std::max<int64_t>(tick - static_cast<int64_t>(tickOffset_), 0));
    const uint64_t quarterMicros = ticks * tempo_;
    const uint64_t nanos = quarterMicros / Division * 1000 + (quarterMicros % Division * 1000 + Division - 1) / Division;
    return tempoStart_ + std::chrono::nanoseconds(nanos);
}

TPlayEngine::TimePoint TPlayEngine::NextDue() const
{
    const TMidiEventList& list = PassEvents();
    if (!playing_.load(std::memory_order_relaxed) || Division == 0 || nextIndex_ >= list.size())
        return lastStep_;
    return DueTime(list[nextIndex_].Tick);
}

uint64_t TPlayEngine::ElapsedMs() const
{
    if (lastStep_ <= passStart_)
        return 0;
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(lastStep_ - passStart_).count());
}

void TPlayEngine::TimerStep(uint32_t periodMs)
{
    if (!clock_)
        manualNow_ += std::chrono::milliseconds(periodMs);
    PlayTick();
}

void TPlayEngine::RaiseRefresh(TimePoint now)
{
    const auto slot = static_cast<uint64_t>((now - runStart_) / std::chrono::milliseconds(RefreshEveryMs));
    if (slot > refreshSlot_) {
        refreshSlot_ = slot;
        RefreshDue.store(true, std::memory_order_relaxed);
    }
}

void TPlayEngine::PlayTick()
{
    if (!playing_.load(std::memory_order_relaxed) || Division == 0)
        return;
    TimePoint now = Now();
    lastStep_ = now;
    RaiseRefresh(now);
    // The events before the section, the section and the next pass's
    // first events can all fall in one step; a pass that takes no time
    // at all (a looped section of one tick) gets a step of its own.
    int passEnds = 0;
    for (;;) {
        const TMidiEventList& list = PassEvents();
        if (nextIndex_ >= list.size()) {
            const TimePoint musicalEnd = list.empty() ? passStart_ : DueTime(list.back().Tick);
            EndOfPass(std::max(musicalEnd, portFreeAt_));
            if (!playing_.load(std::memory_order_relaxed) || ++passEnds == 3)
                break;
            continue;
        }
        const TMidiEvent& event = list[nextIndex_];
        const TimePoint due = DueTime(event.Tick);
        if (due > now) {
            // A send may have taken long: what came due meanwhile goes now.
            now = Now();
            if (due > now)
                break;
        }
        Dispatch(event, due);
        ++nextIndex_;
    }
    if (tempoStart_ <= now) {
        const auto nanos = static_cast<uint64_t>(std::chrono::nanoseconds(now - tempoStart_).count());
        currentTick_ = tickOffset_ + nanos / 1000 * Division / tempo_;
    }
    ShownTick.store(currentTick_, std::memory_order_relaxed);
    ShownIndex.store(nextIndex_, std::memory_order_relaxed);
    TellTempo();
}

void TPlayEngine::TellTempo()
{
    // Once a step at most, and only a change: a looped section that takes
    // no time ends passes every step, each setting the tempo again.
    if (tempo_ == toldTempo_)
        return;
    toldTempo_ = tempo_;
    events_.TempoChanged(tempo_);
}

void TPlayEngine::NoteSend(TimePoint due, TimePoint began)
{
    // Had every send begun at its due time, the port would be free again
    // this long after the later of that time and the send before it.
    portFreeAt_ = std::max(portFreeAt_, due) + (Now() - began);
}

void TPlayEngine::Dispatch(const TMidiEvent& event, TimePoint due)
{
    const uint32_t message = event.Message;
    if (message == 0)
        return;  // the end marker only holds the end of the pass
    if ((message & 0xFF) == TempoMark) {
        ApplyTempoEvent(event);
        return;
    }
    const TimePoint began = Now();
    if (message == SysExStatus) {
        if (!SysExOn.load(std::memory_order_relaxed) || !event.Block)
            return;
        output_.SendHeader(MIDI_HEADER{event.Block.get(), static_cast<uint32_t>(event.BlockLength)});
    } else {
        if (!ChannelOn[message & 0x0F].load(std::memory_order_relaxed))
            return;
        output_.SendShortMsg(message);
    }
    NoteSend(due, began);
}

void TPlayEngine::ApplyTempoEvent(const TMidiEvent& event)
{
    // Bytes 1..3 of the packed message are the tempo, the first the highest.
    const uint32_t message = event.Message;
    const uint32_t tempo = (message >> 8 & 0xFF) << 16 | (message >> 16 & 0xFF) << 8 | (message >> 24 & 0xFF);
    // The new tempo counts from the event's own tick and due time, however
    // late the step that meets it.
    tempoStart_ = DueTime(event.Tick);
    tickOffset_ = static_cast<uint64_t>(std::max<int32_t>(event.Tick, 0));
    tempo_ = std::max(tempo, MinPlayTempo);
}

void TPlayEngine::EndOfPass(TimePoint end)
{
    tempo_ = TempoOfBpm(Bpm.load(std::memory_order_relaxed));
    StartPass(end);
    if (!playingInit_ && !LoopMode.load(std::memory_order_relaxed)) {
        TellTempo();
        // The window hears of the end before the engine reads as stopped, so
        // whoever sees it stopped finds the window's stop already on its way.
        events_.SectionPassEnded();
        playing_.store(false);
        return;
    }
    playingInit_ = InitEveryLoop.load(std::memory_order_relaxed) ? !playingInit_ : false;
}
