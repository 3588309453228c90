#include "model/NoteStat.h"

void NOTE_STAT::Clear()
{
    for (uint32_t& c : Count) c = 0;
}

uint32_t NOTE_STAT::MeanHits() const
{
    uint32_t sum = 0, notes = 0;
    for (uint32_t c : Count) {
        sum += c;
        if (c != 0) ++notes;
    }
    return notes == 0 ? 0 : sum / notes;
}

uint32_t NOTE_STAT::MaxHits() const
{
    uint32_t best = 0;
    for (uint32_t c : Count)
        if (c > best) best = c;
    return best;
}

uint32_t NOTE_STAT::Total() const
{
    uint32_t sum = 0;
    for (uint32_t c : Count) sum += c;
    return sum;
}

void CHANNEL_SET::Clear()
{
    for (uint8_t& c : Channels) c = 0;
}

void CHANNEL_SET::Set(unsigned channel)
{
    if (channel < 16) Channels[channel] = 1;
}

std::string ChannelSetText(const CHANNEL_SET& set)
{
    std::string text;
    unsigned ch = 0;
    while (ch < 16) {
        if (!set.Has(ch)) {
            ++ch;
            continue;
        }
        unsigned last = ch;
        while (last + 1 < 16 && set.Has(last + 1)) ++last;
        if (!text.empty()) text += ", ";
        text += std::to_string(ch + 1);
        if (last > ch) {
            text += last == ch + 1 ? ", " : "-";
            text += std::to_string(last + 1);
        }
        ch = last + 1;
    }
    return text;
}
