#include "model/BankEvents.h"

#include "model/MidiEvent.h"

#include <array>

namespace {

constexpr uint8_t kControlChange = 0xB0;
constexpr uint8_t kBankMsb = 0;
constexpr uint8_t kBankLsb = 32;

bool IsBankSelect(const MIDI_EVENT& e)
{
    return (e.Status & 0xF0) == kControlChange && (e.Data1 == kBankMsb || e.Data1 == kBankLsb);
}

// Whether the bank select is deleted; updates its channel's flag.
bool IsDeletedBankSelect(const MIDI_EVENT& e, std::array<bool, 16>& keep)
{
    if (!IsBankSelect(e))
        return false;
    const uint8_t channel = e.Channel();
    if (e.Data1 == kBankLsb)
        return !keep[channel];
    if (e.Data2 == 0)
        return true;
    keep[channel] = true;
    return false;
}

}  // namespace

int RemoveBankEvents(MIDI_EVENT_LIST& events)
{
    // One pass: every kept event is swapped forward to the end of the kept
    // ones, so the deleted ones gather at the end of the list and go from
    // there, where deleting moves nothing. Deleting one by one from the
    // middle would move the rest of the list each time.
    std::array<bool, 16> keep{};
    const uint32_t changesBefore = events.ChangeCounter;
    const int count = events.Count();
    int kept = 0;
    int32_t waiting = 0;  // the time of deleted events, for the next kept one
    for (int i = 0; i < count; ++i) {
        MIDI_EVENT& e = *events.Get(i);
        if (IsDeletedBankSelect(e, keep)) {
            waiting += e.Delta;
            continue;
        }
        // The time the deleted events waited is kept by the next one, so
        // nothing after them moves.
        e.Delta += waiting;
        waiting = 0;
        if (kept != i)
            events.Exchange(kept, i);
        ++kept;
    }
    while (events.Count() > kept)
        events.Delete(events.Count() - 1);
    const int deleted = count - kept;
    // Counted like deleting one by one: the swaps are no change of the track.
    events.ChangeCounter = changesBefore + static_cast<uint32_t>(deleted);
    return deleted;
}
