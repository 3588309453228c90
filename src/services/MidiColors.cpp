#include "services/MidiColors.h"

const std::array<EVENT_COLORS, kEventKindCount> DefaultEventColors = {{
    {0xFFFFFF, 0x000000},  //  0 any other event
    {0xE8E8E8, 0xFF0000},  //  1 note off
    {0xFFC8FF, 0x000000},  //  2 key after-touch
    {0xDBB7FF, 0x000000},  //  3 control change
    {0x00FFFF, 0x000000},  //  4 program change
    {0x4080FF, 0x000000},  //  5 channel after-touch
    {0x00FF00, 0x000000},  //  6 pitch wheel
    {0xFFFF00, 0xFF0000},  //  7 System Exclusive
    {0x000000, 0xFFFFFF},  //  8 sequence number
    {0x9799FF, 0x000000},  //  9 texts other than markers
    {0x0000FF, 0xFFFFFF},  // 10 marker
    {0xFF8080, 0xFFFFFF},  // 11 channel and port prefix
    {0xE2E2E2, 0x0000FF},  // 12 end of track
    {0x7FC7C7, 0x000000},  // 13 tempo
    {0xA74FFF, 0x000000},  // 14 SMPTE offset
    {0x0080FF, 0x000000},  // 15 time signature
    {0xFF0000, 0xFFFFFF},  // 16 key signature
    {0xC0C0C0, 0xFF0000},  // 17 sequencer-specific
    {0xF0F0FF, 0x000000},  // 18 note on
}};

std::array<EVENT_COLORS, kEventKindCount> EventColors = DefaultEventColors;

void ResetEventColors()
{
    EventColors = DefaultEventColors;
}

namespace {

int MetaKind(uint8_t type)
{
    switch (type) {
    case 0x00: return 8;
    case 0x01: case 0x02: case 0x03: case 0x04: case 0x05: case 0x07: return 9;
    case 0x06: return 10;
    case 0x20: case 0x21: return 11;
    case 0x2F: return 12;
    case 0x51: return 13;
    case 0x54: return 14;
    case 0x58: return 15;
    case 0x59: return 16;
    case 0x7F: return 17;
    default: return 0;  // program and device names, pseudo-meta events
    }
}

}  // namespace

int EventKind(uint8_t status, uint8_t data1)
{
    switch (status & 0xF0) {
    case 0x80: return 1;
    case 0x90: return 18;
    case 0xA0: return 2;
    case 0xB0: return 3;
    case 0xC0: return 4;
    case 0xD0: return 5;
    case 0xE0: return 6;
    case 0xF0:
        if (status == 0xF0 || status == 0xF7)
            return 7;
        if (status == 0xFF)
            return MetaKind(data1);
        return 0;
    default: return 0;
    }
}

int GetEventColors(uint8_t status, uint8_t data1, uint32_t& textColor, uint32_t& backgroundColor)
{
    int kind = EventKind(status, data1);
    textColor = EventColors[kind].Pen;
    backgroundColor = EventColors[kind].Brush;
    return kind;
}
