#pragma once
// What a System Exclusive message may carry: between its F0 and its closing
// F7 only data bytes, 00 to 7F. A byte above 7F there ends the message early
// at the receiver, and MIDI file readers refuse the whole file for it. Every
// path that writes a SysEx event or sends one checks its bytes here.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// The body is the bytes after F0, its closing F7 included when it has one.
// The index in the body of the first byte above 7F that is not the closing
// F7; none when every byte fits.
std::optional<size_t> FindNonDataSysExByte(const uint8_t* body, size_t length);
inline bool IsSysExBodySendable(const uint8_t* body, size_t length)
{
    return !FindNonDataSysExByte(body, length).has_value();
}
// The message for that byte, counted from 1 after the F0.
std::string NonDataSysExByteText(const uint8_t* body, size_t index);
