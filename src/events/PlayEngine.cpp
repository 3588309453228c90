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
    tempo_ = TempoOfBpm(Bpm.load());
    elapsedMs_ = 0;
    tickOffset_ = 0;
    currentTick_ = 0;
    nextIndex_ = 0;
    playingInit_ = true;
    ShownTick.store(0);
    ShownIndex.store(0);
    RefreshDue.store(false);
    playing_.store(true);
}

void TPlayEngine::TimerStep(uint32_t periodMs)
{
    elapsedMs_ += periodMs;
    PlayTick();
}

void TPlayEngine::PlayTick()
{
    if (!playing_.load(std::memory_order_relaxed) || Division == 0)
        return;
    currentTick_ = uint64_t(Division) * elapsedMs_ / (tempo_ / 1000) + tickOffset_;
    if (elapsedMs_ % RefreshEveryMs == 0)
        RefreshDue.store(true, std::memory_order_relaxed);
    for (;;) {
        const TMidiEventList& list = playingInit_ ? InitEvents : SectionEvents;
        if (nextIndex_ >= list.size()) {
            EndOfPass();
            break;
        }
        const TMidiEvent& event = list[nextIndex_];
        if (static_cast<int64_t>(event.Tick) > static_cast<int64_t>(currentTick_))
            break;
        Dispatch(event);
        ++nextIndex_;
    }
    ShownTick.store(currentTick_, std::memory_order_relaxed);
    ShownIndex.store(nextIndex_, std::memory_order_relaxed);
}

void TPlayEngine::Dispatch(const TMidiEvent& event)
{
    const uint32_t message = event.Message;
    if (message == 0)
        return;  // the end marker only holds the end of the pass
    if (message == SysExStatus) {
        if (SysExOn.load(std::memory_order_relaxed) && event.Block)
            output_.SendHeader(MIDI_HEADER{event.Block.get(), static_cast<uint32_t>(event.BlockLength)});
        return;
    }
    if ((message & 0xFF) == TempoMark) {
        ApplyTempoEvent(message);
        return;
    }
    if (ChannelOn[message & 0x0F].load(std::memory_order_relaxed))
        output_.SendShortMsg(message);
}

void TPlayEngine::ApplyTempoEvent(uint32_t message)
{
    // Bytes 1..3 of the packed message are the tempo, the first the highest.
    const uint32_t tempo = (message >> 8 & 0xFF) << 16 | (message >> 16 & 0xFF) << 8 | (message >> 24 & 0xFF);
    tempo_ = std::max(tempo, MinPlayTempo);
    events_.TempoChanged(tempo_);
    elapsedMs_ = 0;
    tickOffset_ = currentTick_;
}

void TPlayEngine::EndOfPass()
{
    elapsedMs_ = 0;
    nextIndex_ = 0;
    tempo_ = TempoOfBpm(Bpm.load(std::memory_order_relaxed));
    events_.TempoChanged(tempo_);
    tickOffset_ = 0;
    if (!playingInit_ && !LoopMode.load(std::memory_order_relaxed)) {
        // The window hears of the end before the engine reads as stopped, so
        // whoever sees it stopped finds the window's stop already on its way.
        events_.SectionPassEnded();
        playing_.store(false);
        return;
    }
    playingInit_ = InitEveryLoop.load(std::memory_order_relaxed) ? !playingInit_ : false;
}
