#pragma once
// The kinds of MIDI events the event grids tell apart, each with a background
// and a text colour. Colours are kept as the settings file stores them:
// 0x00BBGGRR.
#include <array>
#include <cstdint>

constexpr int kEventKindCount = 19;

struct EVENT_COLORS {
    uint32_t Brush;  // background
    uint32_t Pen;    // text
};

// The colours in force, by kind (settings keys "Brush<n>" and "Pen<n>").
extern std::array<EVENT_COLORS, kEventKindCount> EventColors;
// The built-in colours.
extern const std::array<EVENT_COLORS, kEventKindCount> DefaultEventColors;
void ResetEventColors();

// The kind 0..18 of an event by its status and (for FF events) meta type.
int EventKind(uint8_t status, uint8_t data1);
// The kind, with its text and background colour from EventColors.
int GetEventColors(uint8_t status, uint8_t data1, uint32_t& textColor, uint32_t& backgroundColor);
