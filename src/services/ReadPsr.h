#pragma once
// The read state of the windows that read XG values back from the
// instrument: a millisecond stopwatch and the request being waited for.
#include <cstdint>
#include <functional>

// The system's millisecond tick count; wraps around after 49.7 days.
uint32_t GetTickCountMs();
// Lets tests drive the tick count (null: back to the system's clock).
void SetTickCountSource(std::function<uint32_t()> source);

struct TICK_TIMER {
    uint32_t StartTime = 0;  // tick count when the last request was sent
    int32_t Phase = 0;       // 0 idle; the windows number their own phases
    void* Data = nullptr;    // free for the window's use
    int32_t ItemIndex = 1000;
    uint8_t AddressH = 0;    // requested address
    uint8_t AddressM = 0;
    uint8_t AddressL = 0;

    // Every field 0, the item index 1000.
    void Reset() { *this = TICK_TIMER(); }
    void Start() { StartTime = GetTickCountMs(); }
    // Milliseconds since Start, in unsigned arithmetic so a wrap of the
    // tick count does no harm.
    uint32_t Elapsed() const { return GetTickCountMs() - StartTime; }
};
