#pragma once
// The lines of the MIDI input monitor: one readable line per received
// message, the time stamp (milliseconds since the input was opened) first.
#include <cstddef>
#include <cstdint>
#include <string>

// "t> Ch c " and the message: "Note On: C3  v=0 OFF", "Pitch Wheel:  v=8192" ...
std::string ShortMessageLine(uint32_t time, uint8_t status, uint8_t data1, uint8_t data2);
// "t> SYSEX: F0 43 ... F7".
std::string SysExLine(uint32_t time, const uint8_t* bytes, size_t length);
// The bytes as two upper-case hex digits each, separated by single blanks.
std::string HexBytesLine(const uint8_t* bytes, size_t length);
