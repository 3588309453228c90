#pragma once
// The receive queue a listening window registers with MidiIn: the input
// driver's thread appends, the window's user-interface timer takes out.
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>

// One received message: a long message (System Exclusive) owns a copy of its
// bytes in data; a short message has no data and keeps status, data1, data2.
struct MIDI_BUF_ITEM {
    std::unique_ptr<uint8_t[]> data;  // null for a short message
    uint16_t length = 0;              // bytes in data
    uint8_t status = 0;
    uint8_t data1 = 0;
    uint8_t data2 = 0;
    uint32_t time = 0;  // milliseconds since the input was opened

    bool IsLong() const { return data != nullptr; }
};

// First in, first out, guarded by one lock so the driver's thread and the
// user-interface thread may use it at the same time.
class MIDI_BUF {
public:
    MIDI_BUF() = default;
    ~MIDI_BUF();
    MIDI_BUF(const MIDI_BUF&) = delete;
    MIDI_BUF& operator=(const MIDI_BUF&) = delete;

    void AddShort(uint32_t time, uint8_t status, uint8_t data1, uint8_t data2);
    // Queues a copy of the bytes; false (nothing queued) when memory for the
    // copy cannot be had.
    bool AddLong(uint32_t time, const uint8_t* bytes, uint16_t length);
    // The oldest item, now the caller's; null when the queue is empty.
    std::unique_ptr<MIDI_BUF_ITEM> Pop();
    // Frees every queued item.
    void Clear();
    size_t Count() const;

private:
    mutable std::mutex lock_;
    std::deque<std::unique_ptr<MIDI_BUF_ITEM>> items_;
};
