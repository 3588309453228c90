#pragma once
// Note-on counts per note number and sets of MIDI channels, the summaries
// the event list gives the channel and statistics views.
#include <cstdint>
#include <string>

struct NOTE_STAT {
    uint32_t Count[128] = {};

    void Clear();
    // Sum of the counters divided by the number of non-zero counters
    // (integer division); 0 when every counter is 0.
    uint32_t MeanHits() const;
    uint32_t MaxHits() const;
    uint32_t Total() const;
};

struct CHANNEL_SET {
    uint8_t Channels[16] = {};

    void Clear();
    // Channels 16 and above are ignored.
    void Set(unsigned channel);
    bool Has(unsigned channel) const { return channel < 16 && Channels[channel] != 0; }
};

// The set's channels counted from 1, in ascending order, as runs of
// consecutive channels joined by ", ": one channel is its number, two are
// both numbers joined by ", ", a longer run is "first-last". Channels 1, 2,
// 5 and 9 to 16 give "1, 2, 5, 9-16"; an empty set gives "".
std::string ChannelSetText(const CHANNEL_SET& set);
