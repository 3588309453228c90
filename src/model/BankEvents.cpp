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

}  // namespace

int RemoveBankEvents(MIDI_EVENT_LIST& events)
{
    std::array<bool, 16> keep{};
    int deleted = 0;
    for (int i = 0; i < events.Count();) {
        MIDI_EVENT& e = *events.Get(i);
        if (!IsBankSelect(e)) {
            ++i;
            continue;
        }
        const uint8_t channel = e.Channel();
        bool remove;
        if (e.Data1 == kBankMsb) {
            remove = e.Data2 == 0;
            if (!remove)
                keep[channel] = true;
        } else {
            remove = !keep[channel];
        }
        if (!remove) {
            ++i;
            continue;
        }
        // The time the deleted event waited is kept by the next one, so
        // nothing after it moves.
        if (MIDI_EVENT* next = events.Get(i + 1))
            next->Delta += e.Delta;
        events.Delete(i);
        ++deleted;
    }
    return deleted;
}
