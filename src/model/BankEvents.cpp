#include "model/BankEvents.h"

#include "model/MidiEvent.h"

#include <array>
#include <vector>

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

std::vector<int> BankEventRowsToRemove(MIDI_EVENT_LIST& events)
{
    std::array<bool, 16> keep{};
    std::vector<int> rows;
    int32_t waiting = 0;  // the time of deleted events, for the next kept one
    for (int i = 0; i < events.Count(); ++i) {
        MIDI_EVENT& e = *events.Get(i);
        if (IsDeletedBankSelect(e, keep)) {
            waiting += e.Delta;
            rows.push_back(i);
            continue;
        }
        // The time the deleted events waited is kept by the next one, so
        // nothing after them moves.
        e.Delta += waiting;
        waiting = 0;
    }
    return rows;
}

int RemoveBankEvents(MIDI_EVENT_LIST& events)
{
    // The rows go in one pass over the list; deleting them one by one from
    // the middle would move the rest of the list each time.
    return events.DeleteRows(BankEventRowsToRemove(events));
}
