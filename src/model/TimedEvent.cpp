#include "model/TimedEvent.h"

#include <cstring>

void TMidiEvent::SetShort(int32_t delta, int32_t tick, uint8_t status, uint8_t data1, uint8_t data2)
{
    Delta = delta;
    Tick = tick;
    Message = uint32_t(status) | (uint32_t(data1) << 8) | (uint32_t(data2) << 16);
    Block.reset();
    BlockLength = 0;
}

void TMidiEvent::SetLong(int32_t delta, int32_t tick, uint8_t status, uint32_t n, const uint8_t* bytes)
{
    Delta = delta;
    Tick = tick;
    Message = status;
    Block.reset();
    BlockLength = 0;
    if (n == 0 || n > 0x7FFF || !bytes) return;
    Block = std::make_unique<uint8_t[]>(n);
    std::memcpy(Block.get(), bytes, n);
    BlockLength = static_cast<int16_t>(n);
}

int32_t MidiEventsEndTime(const TMidiEventList& list)
{
    return list.empty() ? 0 : list.back().Tick;
}
