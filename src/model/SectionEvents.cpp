#include "model/SectionEvents.h"

#include "model/MidiEvent.h"

#include <array>

namespace {

bool IsLayoutMarker(const MIDI_EVENT& event)
{
    return event.IsMarker("SFF1") || event.IsMarker("SFF2") || event.IsMarker("SInt");
}

// The tempo's three bytes above the status FF.
uint32_t PackedTempo(const MIDI_EVENT& event)
{
    const uint8_t* body = event.Body();
    if (!body || event.BodyLength() < 3)
        return 0xFF;
    return 0xFFu | uint32_t(body[0]) << 8 | uint32_t(body[1]) << 16 | uint32_t(body[2]) << 24;
}

}  // namespace

void CollectSectionEvents(const MIDI_EVENT_LIST& list, TMidiEventList& out, const std::optional<std::string>& name,
                          uint8_t channel)
{
    const int start = name ? list.FindMarker(*name) + 1 : 0;
    int32_t tick = 0;
    std::array<uint8_t, 257> body{};  // F0 and a body of at most 256 bytes
    for (int i = start; i < list.Count(); ++i) {
        const MIDI_EVENT& event = *list.Get(i);
        tick += event.Delta;
        if (event.Status == 0xFF && event.Data1 == 0x06) {
            if (!IsLayoutMarker(event))
                return;
        } else if (event.Status < 0xF0) {
            if (channel == 255 || event.Channel() == channel)
                out.emplace_back().SetShort(event.Delta, tick, event.Status, event.Data1, event.Data2);
        } else if (event.Status == 0xF0) {
            const uint32_t length = event.GetSysExData(body.data() + 1, uint32_t(body.size() - 1));
            if (length > 0) {
                body[0] = 0xF0;
                out.emplace_back().SetLong(event.Delta, tick, 0xF0, length + 1, body.data());
            }
        } else if (name && event.Status == 0xFF && event.Data1 == 0x51) {
            TMidiEvent& tempo = out.emplace_back();
            tempo.SetShort(event.Delta, tick, 0xFF, 0, 0);
            tempo.Message = PackedTempo(event);
        }
    }
}
